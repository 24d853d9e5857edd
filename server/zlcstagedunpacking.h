#pragma once

// An update archive unpacked so that its destination changes only once the
// whole archive has been accepted: every entry is written into a fresh
// folder beside the destination (on the same file system, so that moving is
// renaming), and only then is what it holds moved into the destination,
// folder by folder and file by file; a file of the same name already there
// is renamed aside first, and removed once everything is in place. A
// refusal or a failure, while unpacking or while moving, leaves the
// destination as it was, byte for byte: what was moved in goes back out,
// what was renamed aside comes back.
//
// A name that leads outside the destination (absolute, a drive letter, a
// ".." element) is refused, and so are more entries or more bytes than the
// bounds given; files are written 0644, and missing parent folders of a file
// are made. A folder of the destination that a symbolic link stands for is
// not entered: an entry there is refused.

#include <QString>
#include <QStringList>

#include <memory>

class QTemporaryDir;

class ZlcStagedUnpacking
{
public:
    ZlcStagedUnpacking(const QString &sDestination, int nMaxEntries, qint64 nMaxBytes);
    ~ZlcStagedUnpacking();
    ZlcStagedUnpacking(const ZlcStagedUnpacking &) = delete;
    ZlcStagedUnpacking &operator=(const ZlcStagedUnpacking &) = delete;

    // Unpacks the archive into the destination; false when it is refused or
    // anything fails, the destination then unchanged.
    bool unpack(const QString &sArchivePath);

private:
    struct Move
    {
        QString sFrom;
        QString sTo;
    };

    bool stage(const QString &sArchivePath);
    bool moveInto(const QString &sFrom, const QString &sTo);
    bool rename(const QString &sFrom, const QString &sTo);
    bool takeBack();

    QString m_sDestination;
    int m_nMaxEntries;
    qint64 m_nMaxBytes;
    std::unique_ptr<QTemporaryDir> m_pStaging;
    QString m_sEntries;
    QString m_sReplaced;
    // Every rename done so far, in order, so that a failure undoes them last
    // first.
    QList<Move> m_lMoves;
};
