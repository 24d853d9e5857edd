/*
 * Builds per-page file names from the stored output name and writes whole files. A write that
 * fails leaves its message in m_failure, which stays until clearFailure().
 */
#include "report/engine/pagrexoutputfiles.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

QString PagrexOutputFiles::numberedFileName(int page, const QString &suffix) const
{
    const QFileInfo info(m_fileName);
    return QStringLiteral("%1_p%2.%3").arg(info.path() + QLatin1Char('/') + info.baseName()).arg(page).arg(suffix);
}

bool PagrexOutputFiles::writeOutputFile(const QString &name, const QByteArray &bytes)
{
    QFile file(name);
    // The flush belongs to the test because QFile buffers: a full disk may show only when the
    // buffer is written out.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size() && file.flush())
        return true;
    recordUnwritable(name);
    return false;
}

void PagrexOutputFiles::recordFailure(const QString &message)
{
    if (m_failure.isEmpty())
        m_failure = message;
}

void PagrexOutputFiles::recordUnwritable(const QString &file)
{
    recordFailure(tr("File is not writable: %1").arg(file));
}
