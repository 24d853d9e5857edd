#include "zip/ziparchive.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace {

// Bytes kept ready before the first read; an entry's declared size is not
// trusted for a larger allocation.
constexpr qint64 kInitialReserve = 16 * 1024 * 1024;
constexpr qint64 kReadChunk = 256 * 1024;

QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive()
{
    discard();
}

bool ZipArchive::open(const QString &sPath, OpenMode mode)
{
    discard();
    m_sError.clear();
    m_sPath = sPath;
    m_mode = mode;
    m_nAdded = 0;

    const int flags = mode == ReadOnly ? ZIP_RDONLY : (ZIP_CREATE | ZIP_TRUNCATE);
    int code = 0;
    m_pZip = zip_open(QFile::encodeName(sPath).constData(), flags, &code);
    if (!m_pZip)
        return fail(QStringLiteral("Cannot open archive %1: %2").arg(sPath, openErrorText(code)));
    return true;
}

QStringList ZipArchive::entryNames() const
{
    QStringList names;
    if (!m_pZip)
        return names;
    const zip_int64_t count = zip_get_num_entries(m_pZip, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        const char *pName = zip_get_name(m_pZip, zip_uint64_t(i), 0);
        if (pName)
            names.append(QString::fromUtf8(pName));
    }
    return names;
}

bool ZipArchive::hasEntry(const QString &sName) const
{
    return m_pZip && zip_name_locate(m_pZip, sName.toUtf8().constData(), 0) >= 0;
}

QByteArray ZipArchive::readEntry(const QString &sName, bool *pOk)
{
    if (pOk)
        *pOk = false;
    QByteArray data;
    if (!m_pZip) {
        fail(QStringLiteral("No archive is open"));
        return data;
    }
    const QByteArray name = sName.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_pZip, name.constData(), 0, &stat) != 0) {
        fail(QStringLiteral("Archive %1 has no entry %2").arg(m_sPath, sName));
        return data;
    }
    const bool sizeKnown = (stat.valid & ZIP_STAT_SIZE) != 0;
    if (sizeKnown && stat.size > zip_uint64_t(m_maxEntrySize)) {
        fail(QStringLiteral("Entry %1 of %2 is larger than %3 bytes").arg(sName, m_sPath).arg(m_maxEntrySize));
        return data;
    }
    zip_file_t *pFile = zip_fopen(m_pZip, name.constData(), 0);
    if (!pFile) {
        fail(QStringLiteral("Cannot read entry %1 of %2: %3").arg(sName, m_sPath, zipError()));
        return data;
    }
    const bool ok = readOpenEntry(pFile, sizeKnown ? qint64(stat.size) : 0, data);
    zip_fclose(pFile);
    if (!ok) {
        data.clear();
        return data;
    }
    m_sError.clear();
    if (pOk)
        *pOk = true;
    return data;
}

// Reads in chunks and stops at the size limit, whatever the directory said:
// a forged size field must not let an entry inflate past the bound.
bool ZipArchive::readOpenEntry(zip_file_t *pFile, qint64 declaredSize, QByteArray &data)
{
    data.reserve(int(qBound<qint64>(0, declaredSize, kInitialReserve)));
    QByteArray chunk(int(kReadChunk), Qt::Uninitialized);
    for (;;) {
        const zip_int64_t n = zip_fread(pFile, chunk.data(), zip_uint64_t(chunk.size()));
        if (n < 0) {
            zip_error_t *pError = zip_file_get_error(pFile);
            return fail(QStringLiteral("Entry of %1 is damaged: %2")
                            .arg(m_sPath, QString::fromUtf8(zip_error_strerror(pError))));
        }
        if (n == 0)
            return true;
        if (qint64(data.size()) + n > m_maxEntrySize)
            return fail(QStringLiteral("Entry of %1 is larger than %2 bytes").arg(m_sPath).arg(m_maxEntrySize));
        data.append(chunk.constData(), int(n));
    }
}

bool ZipArchive::addFile(const QString &sEntryName, const QString &sFilePath)
{
    if (!checkWritable(sEntryName))
        return false;
    const QFileInfo info(sFilePath);
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("Cannot read file %1").arg(sFilePath));
    zip_source_t *pSource = zip_source_file(m_pZip, QFile::encodeName(sFilePath).constData(), 0, -1);
    if (!pSource)
        return fail(QStringLiteral("Cannot add file %1: %2").arg(sFilePath, zipError()));
    return addSource(sEntryName, pSource);
}

bool ZipArchive::addData(const QString &sEntryName, const QByteArray &data)
{
    if (!checkWritable(sEntryName))
        return false;
    // libzip reads the buffer only when the archive is written, and frees it then.
    void *pCopy = std::malloc(size_t(qMax(1, data.size())));
    if (!pCopy)
        return fail(QStringLiteral("Out of memory for entry %1").arg(sEntryName));
    std::memcpy(pCopy, data.constData(), size_t(data.size()));
    zip_source_t *pSource = zip_source_buffer(m_pZip, pCopy, zip_uint64_t(data.size()), 1);
    if (!pSource) {
        std::free(pCopy);
        return fail(QStringLiteral("Cannot add entry %1: %2").arg(sEntryName, zipError()));
    }
    return addSource(sEntryName, pSource);
}

bool ZipArchive::checkWritable(const QString &sEntryName)
{
    if (!m_pZip || m_mode != New)
        return fail(QStringLiteral("No archive is open for writing"));
    if (sEntryName.isEmpty())
        return fail(QStringLiteral("An archive entry needs a name"));
    return true;
}

bool ZipArchive::addSource(const QString &sEntryName, zip_source_t *pSource)
{
    const zip_int64_t index = zip_file_add(m_pZip, sEntryName.toUtf8().constData(), pSource,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(pSource);
        return fail(QStringLiteral("Cannot add entry %1: %2").arg(sEntryName, zipError()));
    }
    ++m_nAdded;
    m_sError.clear();
    return true;
}

bool ZipArchive::close()
{
    if (!m_pZip)
        return fail(QStringLiteral("No archive is open"));
    if (m_mode == New && zip_get_num_entries(m_pZip, 0) == 0) {
        // libzip removes the file instead of writing an archive without
        // entries; the caller asked for an (empty) archive at this path.
        discard();
        return writeEmptyArchive();
    }
    if (zip_close(m_pZip) != 0) {
        const QString error = zipError();
        discard();
        return fail(QStringLiteral("Cannot write archive %1: %2").arg(m_sPath, error));
    }
    m_pZip = nullptr;
    return true;
}

bool ZipArchive::writeEmptyArchive()
{
    // An end-of-central-directory record alone: signature and 18 zero bytes.
    QByteArray record(22, '\0');
    record[0] = 'P';
    record[1] = 'K';
    record[2] = 5;
    record[3] = 6;
    QSaveFile file(m_sPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
        return fail(QStringLiteral("Cannot write archive %1: %2").arg(m_sPath, file.errorString()));
    return true;
}

void ZipArchive::discard()
{
    if (m_pZip) {
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
}

bool ZipArchive::fail(const QString &sError)
{
    m_sError = sError;
    return false;
}

QString ZipArchive::zipError() const
{
    if (!m_pZip)
        return QString();
    return QString::fromUtf8(zip_error_strerror(zip_get_error(m_pZip)));
}
