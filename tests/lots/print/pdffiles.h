#pragma once

// The files the print tests put into and read from a PDF folder, and the
// documents folder the panes propose.

#include <QByteArray>
#include <QFile>
#include <QStandardPaths>
#include <QString>

namespace PdfFiles {

inline void writeFile(const QString &sPath, const QByteArray &content)
{
    QFile file(sPath);
    if (!file.open(QIODevice::WriteOnly))
        qWarning("cannot write %s", qPrintable(sPath));
    file.write(content);
}

inline QByteArray readFile(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline QString documentsFolder()
{
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}

} // namespace PdfFiles
