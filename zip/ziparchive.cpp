/*
 * Reads and writes ZIP archives through libzip, with a size bound on each entry read. openEntry()
 * gives a device that inflates an entry piece by piece, and readEntry() drains such a device into
 * memory. In writing mode the add methods only register sources; libzip writes the archive in
 * close(), and without that call the destructor drops everything added. The archive lists its open
 * devices and releases them before its own handle goes, so a device may outlive the archive but
 * then fails to read on. Failures of the archive leave their text in m_sError.
 */
#include "zip/ziparchive.h"

#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QSaveFile>

#include <zip.h>

#include <cstdlib>
#include <cstring>

namespace {

// Bytes kept ready before the first read of a whole entry.
constexpr qint64 kInitialReserve = 16 * 1024 * 1024;
constexpr qint64 kReadChunk = 256 * 1024;

// A failed zip_open() leaves only a code and no archive to ask, so an error object is built around
// the code. The text is copied before zip_error_fini() frees it.
QString openErrorText(int code)
{
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    const QString text = QString::fromUtf8(zip_error_strerror(&error));
    zip_error_fini(&error);
    return text;
}

} // namespace

// An entry is read through libzip up to the archive's size bound, whatever
// the directory said: a forged size field must not let an entry inflate past
// it.
ZipEntryDevice::ZipEntryDevice(ZipArchive *pArchive, zip_file_t *pFile)
    : m_pArchive(pArchive)
    , m_pFile(pFile)
    , m_sArchivePath(pArchive->m_sPath)
    , m_maxSize(pArchive->m_maxEntrySize)
{
    // From here on the device owns the file handle, and the archive can reach the device through
    // the list to release it.
    m_pArchive->m_openDevices.append(this);
    open(QIODevice::ReadOnly | QIODevice::Unbuffered);
}

ZipEntryDevice::~ZipEntryDevice()
{
    release();
}

bool ZipEntryDevice::atEnd() const
{
    // The end is known only after a read has brought 0 bytes, so right after the last byte this is
    // still false. The base class's test counts bytes that were peeked at or put back.
    return (m_bAtEnd || !m_pFile) && QIODevice::atEnd();
}

// Runs at the end of the entry, on failure, on destruction and when the archive closes. Both
// pointers are cleared, so a repeated call does nothing.
void ZipEntryDevice::release()
{
    if (m_pFile)
        zip_fclose(m_pFile);
    m_pFile = nullptr;
    if (m_pArchive)
        m_pArchive->m_openDevices.removeOne(this);
    m_pArchive = nullptr;
}

qint64 ZipEntryDevice::failWith(const QString &sError)
{
    m_bFailed = true;
    setErrorString(sError);
    release();
    return -1;
}

qint64 ZipEntryDevice::readData(char *pData, qint64 maxSize)
{
    // Must come before the test of m_pFile: release() clears the handle at the normal end too, and
    // a finished entry would otherwise be reported as closed.
    if (m_bAtEnd)
        return 0;
    if (!m_pFile)
        return m_bFailed ? -1 : failWith(QStringLiteral("The archive %1 was closed").arg(m_sArchivePath));
    const zip_int64_t n = zip_fread(m_pFile, pData, zip_uint64_t(maxSize));
    if (n < 0) {
        // The error belongs to the file handle, so its text is fetched before failWith() closes
        // that handle.
        zip_error_t *pError = zip_file_get_error(m_pFile);
        return failWith(QStringLiteral("Entry of %1 is damaged: %2")
                            .arg(m_sArchivePath, QString::fromUtf8(zip_error_strerror(pError))));
    }
    // With a bound of 100 and 60 bytes read, 40 more pass, while 50 more make 110 and fail without
    // being counted as read.
    if (m_read + n > m_maxSize)
        return failWith(QStringLiteral("Entry of %1 is larger than %2 bytes").arg(m_sArchivePath).arg(m_maxSize));
    m_read += n;
    if (n == 0) {
        m_bAtEnd = true;
        release();
    }
    return qint64(n);
}

ZipArchive::ZipArchive() = default;

ZipArchive::~ZipArchive()
{
    discard();
}

bool ZipArchive::open(const QString &sPath, OpenMode mode)
{
    // An archive still open for writing is dropped here unwritten; call close() first to keep it.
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
        // An entry without a name is left out, so a position in the list need not be libzip's
        // index.
        if (pName)
            names.append(QString::fromUtf8(pName));
    }
    return names;
}

bool ZipArchive::hasEntry(const QString &sName) const
{
    return m_pZip && zip_name_locate(m_pZip, sName.toUtf8().constData(), 0) >= 0;
}

std::unique_ptr<ZipEntryDevice> ZipArchive::openEntry(const QString &sName, qint64 *pDeclaredSize)
{
    if (pDeclaredSize)
        *pDeclaredSize = 0;
    if (!m_pZip) {
        fail(QStringLiteral("No archive is open"));
        return nullptr;
    }
    const QByteArray name = sName.toUtf8();
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_stat(m_pZip, name.constData(), 0, &stat) != 0) {
        fail(QStringLiteral("Archive %1 has no entry %2").arg(m_sPath, sName));
        return nullptr;
    }
    const bool sizeKnown = (stat.valid & ZIP_STAT_SIZE) != 0;
    // A declared size over the bound is refused before anything is inflated; readData() counts the
    // real bytes again.
    if (sizeKnown && stat.size > zip_uint64_t(m_maxEntrySize)) {
        fail(QStringLiteral("Entry %1 of %2 is larger than %3 bytes").arg(sName, m_sPath).arg(m_maxEntrySize));
        return nullptr;
    }
    zip_file_t *pFile = zip_fopen(m_pZip, name.constData(), 0);
    if (!pFile) {
        fail(QStringLiteral("Cannot read entry %1 of %2: %3").arg(sName, m_sPath, zipError()));
        return nullptr;
    }
    if (sizeKnown && pDeclaredSize)
        *pDeclaredSize = qint64(stat.size);
    m_sError.clear();
    return std::unique_ptr<ZipEntryDevice>(new ZipEntryDevice(this, pFile));
}

// An empty entry and a failure both return an empty array; only *pOk tells them apart.
QByteArray ZipArchive::readEntry(const QString &sName, bool *pOk)
{
    if (pOk)
        *pOk = false;
    QByteArray data;
    qint64 declaredSize = 0;
    const std::unique_ptr<ZipEntryDevice> pEntry = openEntry(sName, &declaredSize);
    if (!pEntry)
        return data;
    // The declared size is not trusted for a larger allocation.
    data.reserve(int(qBound<qint64>(0, declaredSize, kInitialReserve)));
    QByteArray chunk(int(kReadChunk), Qt::Uninitialized);
    for (;;) {
        const qint64 n = pEntry->read(chunk.data(), chunk.size());
        // Without this test a failed read would look like the end, and a cut entry would be
        // returned as whole. What was read so far is dropped.
        if (pEntry->hasFailed()) {
            fail(pEntry->errorString());
            return QByteArray();
        }
        if (n <= 0)
            break;
        data.append(chunk.constData(), int(n));
    }
    m_sError.clear();
    if (pOk)
        *pOk = true;
    return data;
}

bool ZipArchive::addFile(const QString &sEntryName, const QString &sFilePath)
{
    if (!checkWritable(sEntryName))
        return false;
    const QFileInfo info(sFilePath);
    if (!info.isFile() || !info.isReadable())
        return fail(QStringLiteral("Cannot read file %1").arg(sFilePath));
    // The range 0, -1 means the whole file. libzip reads it when the archive is written, so the
    // file must stay in place until close().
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
    // malloc(0) may return null, so asking for at least one byte keeps an empty entry from looking
    // like a lack of memory.
    if (!pCopy)
        return fail(QStringLiteral("Out of memory for entry %1").arg(sEntryName));
    std::memcpy(pCopy, data.constData(), size_t(data.size()));
    // The final 1 hands the buffer to libzip, which releases it with free(); hence malloc() above.
    // If no source is made, the buffer is still ours to free.
    zip_source_t *pSource = zip_source_buffer(m_pZip, pCopy, zip_uint64_t(data.size()), 1);
    if (!pSource) {
        std::free(pCopy);
        return fail(QStringLiteral("Cannot add entry %1: %2").arg(sEntryName, zipError()));
    }
    return addSource(sEntryName, pSource);
}

bool ZipArchive::addFolder(const QString &sFolderName)
{
    if (!checkWritable(sFolderName))
        return false;
    if (zip_dir_add(m_pZip, sFolderName.toUtf8().constData(), ZIP_FL_ENC_UTF_8) < 0)
        return fail(QStringLiteral("Cannot add folder %1: %2").arg(sFolderName, zipError()));
    ++m_nAdded;
    m_sError.clear();
    return true;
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
    // An entry of the same name is replaced, yet m_nAdded still rises: adding one name twice
    // counts 2 for a single entry.
    const zip_int64_t index = zip_file_add(m_pZip, sEntryName.toUtf8().constData(), pSource,
                                           ZIP_FL_OVERWRITE | ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        // libzip takes over the source only on success. Freeing it here also frees the buffer that
        // addData() handed to it.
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
    // Each release() takes its device off the list, which is what ends this loop.
    while (!m_openDevices.isEmpty())
        m_openDevices.first()->release();
    if (zip_close(m_pZip) != 0) {
        // A failed zip_close() leaves the archive allocated, so it must still be discarded. The
        // text is taken first because zipError() needs the handle that discard() clears.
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
    // QSaveFile replaces the target only in commit(), so a failed write leaves an earlier file at
    // this path as it was.
    QSaveFile file(m_sPath);
    if (!file.open(QIODevice::WriteOnly) || file.write(record) != record.size() || !file.commit())
        return fail(QStringLiteral("Cannot write archive %1: %2").arg(m_sPath, file.errorString()));
    return true;
}

void ZipArchive::discard()
{
    while (!m_openDevices.isEmpty())
        m_openDevices.first()->release();
    if (m_pZip) {
        zip_discard(m_pZip);
        m_pZip = nullptr;
    }
}

// Returns false so that callers can record the reason and leave in one statement.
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
