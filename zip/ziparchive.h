#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class ZipArchive;
typedef struct zip zip_t;
typedef struct zip_file zip_file_t;

// One entry of an archive opened for reading, as a sequential read-only
// device (see ZipArchive::openEntry).
class ZipEntryDevice : public QIODevice
{
public:
    ~ZipEntryDevice() override;

    bool isSequential() const override { return true; }
    bool atEnd() const override;
    // True once a read met damaged data or passed the size bound; the
    // reason is in errorString().
    bool hasFailed() const { return m_bFailed; }

protected:
    qint64 readData(char *pData, qint64 maxSize) override;
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    friend class ZipArchive;
    ZipEntryDevice(ZipArchive *pArchive, zip_file_t *pFile);
    void release();
    qint64 failWith(const QString &sError);

    ZipArchive *m_pArchive;
    zip_file_t *m_pFile;
    QString m_sArchivePath;
    qint64 m_maxSize;
    qint64 m_read = 0;
    bool m_bAtEnd = false;
    bool m_bFailed = false;
};

// A ZIP archive on disk, opened either to read its entries or as a new
// archive that replaces the file when it is closed. Every failure comes back
// as false or an empty result, with the reason in errorString(); a damaged
// archive never crashes the reader.
//
// Changes reach the disk only through close(). Destroying an archive that
// was not closed discards what was added, so an interrupted export never
// leaves half an archive behind.
class ZipArchive
{
public:
    enum OpenMode {
        ReadOnly,  // an existing archive, entries are read
        New        // an empty archive; an existing file is replaced on close()
    };

    // Entries larger than this are refused by readEntry(), so that an archive
    // that claims or inflates to an enormous size cannot exhaust memory.
    static constexpr qint64 kDefaultMaxEntrySize = qint64(512) * 1024 * 1024;

    ZipArchive();
    ~ZipArchive();
    ZipArchive(const ZipArchive &) = delete;
    ZipArchive &operator=(const ZipArchive &) = delete;

    // Opens sPath; an archive already open is discarded first.
    bool open(const QString &sPath, OpenMode mode);
    bool isOpen() const { return m_pZip != nullptr; }
    OpenMode mode() const { return m_mode; }
    QString path() const { return m_sPath; }

    // Entry names as stored, in archive order.
    QStringList entryNames() const;
    // Exact, case-sensitive look-up.
    bool hasEntry(const QString &sName) const;
    // The whole uncompressed entry. Empty (and *pOk false) when the entry is
    // missing, damaged or larger than maxEntrySize().
    QByteArray readEntry(const QString &sName, bool *pOk = nullptr);
    // The entry as a device, for readers that take their input piece by
    // piece instead of holding it whole. A read that would pass
    // maxEntrySize() or meets damaged data fails (read() gives -1,
    // hasFailed() is set). Null when the entry is missing or declared too
    // large, the reason in errorString(). Discarding the archive ends the
    // devices still open.
    std::unique_ptr<ZipEntryDevice> openEntry(const QString &sName, qint64 *pDeclaredSize = nullptr);
    qint64 maxEntrySize() const { return m_maxEntrySize; }
    void setMaxEntrySize(qint64 maxBytes) { m_maxEntrySize = maxBytes; }

    // Adds an entry with the default compression; an entry of the same name
    // is replaced. The file is read when the archive is closed.
    bool addFile(const QString &sEntryName, const QString &sFilePath);
    bool addData(const QString &sEntryName, const QByteArray &data);
    // Adds a folder entry; its stored name ends in "/".
    bool addFolder(const QString &sFolderName);

    // Writes a new archive (also when it holds no entry) and closes it.
    bool close();
    // Closes without writing anything.
    void discard();

    QString errorString() const { return m_sError; }

private:
    bool checkWritable(const QString &sEntryName);
    bool addSource(const QString &sEntryName, struct zip_source *pSource);
    friend class ZipEntryDevice;
    bool writeEmptyArchive();
    bool fail(const QString &sError);
    QString zipError() const;

    zip_t *m_pZip = nullptr;
    OpenMode m_mode = ReadOnly;
    QString m_sPath;
    QString m_sError;
    qint64 m_maxEntrySize = kDefaultMaxEntrySize;
    int m_nAdded = 0;
    QList<ZipEntryDevice *> m_openDevices;
};
