/*
 * Works in two stages that share the staging folder: stage checks the names and sizes and writes
 * the entries into m_sEntries, then moveInto renames them into the destination. Each move goes
 * through rename, which logs it in m_lMoves; takeBack replays that log backwards if moving fails.
 * The destination is not touched before stage has succeeded. Destroying the object removes the
 * staging folder, and with it the replaced files, unless unpack has turned that off.
 */
#include "server/zlcstagedunpacking.h"

#include "zip/ziparchive.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {

const int kCopyBufferSize = 64 * 1024;

const QFileDevice::Permissions kFilePermissions =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;

const QDir::Filters kEverything = QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot;

// A name stays below the destination: relative, no drive, no "..".
bool isInsideName(const QString &sName)
{
    if (sName.isEmpty() || sName.startsWith(QLatin1Char('/')) || sName.startsWith(QLatin1Char('\\')))
        return false;
    if (sName.size() >= 2 && sName.at(1) == QLatin1Char(':'))
        return false;
    // Any ".." element refuses the name, so "a/../b" fails although it would stay inside, while
    // "a..b" is fine. Both separators count.
    const QStringList parts = sName.split(QRegularExpression(QStringLiteral("[/\\\\]")));
    return !parts.contains(QStringLiteral(".."));
}

// A file, folder or link at the path, a link that leads nowhere included.
bool isPresent(const QFileInfo &info)
{
    return info.exists() || info.isSymLink();
}

bool isRealFolder(const QFileInfo &info)
{
    return info.isDir() && !info.isSymLink();
}

// The sizes the archive declares, before anything is written.
bool declaredWithin(ZipArchive &zip, const QStringList &names, int nMaxEntries, qint64 nMaxBytes)
{
    if (names.size() > nMaxEntries)
        return false;
    qint64 nDeclared = 0;
    for (const QString &name : names) {
        // A name ending in a slash is a folder: it counts as an entry but adds no bytes.
        if (name.endsWith(QLatin1Char('/')))
            continue;
        qint64 nSize = 0;
        if (!zip.openEntry(name, &nSize))
            return false;
        nDeclared += nSize;
        if (nDeclared > nMaxBytes)
            return false;
    }
    return true;
}

bool makeFolder(const QString &sPath)
{
    return QFileInfo(sPath).isDir() || QDir().mkpath(sPath);
}

// The declared sizes are the archive's word only: the bytes written count.
bool extractFile(ZipArchive &zip, const QString &sName, const QString &sTarget, qint64 nMaxBytes, qint64 &nWritten)
{
    std::unique_ptr<ZipEntryDevice> pEntry = zip.openEntry(sName);
    if (!pEntry || !makeFolder(QFileInfo(sTarget).absolutePath()))
        return false;
    QFile file(sTarget);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || !file.setPermissions(kFilePermissions))
        return false;
    char buffer[kCopyBufferSize];
    for (;;) {
        const qint64 n = pEntry->read(buffer, sizeof buffer);
        // Checked before the zero test, so that a failed read is not taken for the end of the
        // entry.
        if (n < 0 || pEntry->hasFailed())
            return false;
        if (n == 0)
            break;
        // nWritten runs on over all files of the archive and is tested before the write: with a
        // bound of 100, a file of 60 bytes followed by one of 50 is refused at 110.
        nWritten += n;
        if (nWritten > nMaxBytes || file.write(buffer, n) != n)
            return false;
    }
    // Closing flushes what is still buffered, so the error is read only afterwards; a full disk
    // may show no sooner.
    file.close();
    return file.error() == QFileDevice::NoError;
}

} // namespace

// An absolute, cleaned path lets unpack split it into parent and name: "/srv/up/" becomes
// "/srv/up", staged in "/srv/.up-unpacking-" plus six random characters.
ZlcStagedUnpacking::ZlcStagedUnpacking(const QString &sDestination, int nMaxEntries, qint64 nMaxBytes)
    : m_sDestination(QDir::cleanPath(QDir(sDestination).absolutePath())), m_nMaxEntries(nMaxEntries),
      m_nMaxBytes(nMaxBytes)
{
}

// Defined here because the header only declares QTemporaryDir, and unique_ptr needs the whole type
// to delete it.
ZlcStagedUnpacking::~ZlcStagedUnpacking() = default;

bool ZlcStagedUnpacking::unpack(const QString &sArchivePath)
{
    if (!isRealFolder(QFileInfo(m_sDestination)))
        return false;
    // Beside the destination: the same file system, and nothing of it in
    // the destination, whatever happens.
    const QFileInfo destination(m_sDestination);
    m_pStaging.reset(new QTemporaryDir(destination.absolutePath() + QLatin1String("/.") + destination.fileName()
                                       + QLatin1String("-unpacking-XXXXXX")));
    if (!m_pStaging->isValid())
        return false;
    const QDir staging(m_pStaging->path());
    m_sEntries = staging.filePath(QStringLiteral("entries"));
    m_sReplaced = staging.filePath(QStringLiteral("replaced"));
    if (!staging.mkdir(QStringLiteral("entries")) || !staging.mkdir(QStringLiteral("replaced")))
        return false;
    if (!stage(sArchivePath))
        return false;
    if (!moveInto(m_sEntries, m_sDestination)) {
        // What could not be put back stays in the staging folder rather
        // than be lost with it.
        if (!takeBack())
            m_pStaging->setAutoRemove(false);
        return false;
    }
    return true;
}

bool ZlcStagedUnpacking::stage(const QString &sArchivePath)
{
    ZipArchive zip;
    if (!zip.open(sArchivePath, ZipArchive::ReadOnly))
        return false;
    zip.setMaxEntrySize(m_nMaxBytes);
    const QStringList names = zip.entryNames();
    if (!declaredWithin(zip, names, m_nMaxEntries, m_nMaxBytes))
        return false;
    const QDir entries(m_sEntries);
    qint64 nWritten = 0;
    for (const QString &name : names) {
        if (!isInsideName(name))
            return false;
        const QString target = entries.filePath(name);
        if (name.endsWith(QLatin1Char('/')) ? !makeFolder(target)
                                            : !extractFile(zip, name, target, m_nMaxBytes, nWritten))
            return false;
    }
    zip.discard();
    return true;
}

// A folder that is new to the destination goes in whole; one that is there
// already is entered; a file takes the place of its namesake, which is kept
// aside until everything is in.
bool ZlcStagedUnpacking::moveInto(const QString &sFrom, const QString &sTo)
{
    const QStringList names = QDir(sFrom).entryList(kEverything, QDir::Name);
    for (const QString &name : names) {
        const QString from = QDir(sFrom).filePath(name);
        const QString to = QDir(sTo).filePath(name);
        const QFileInfo present(to);
        if (QFileInfo(from).isDir()) {
            if (!isPresent(present)) {
                if (!rename(from, to))
                    return false;
            } else if (!isRealFolder(present) || !moveInto(from, to)) {
                return false;
            }
            continue;
        }
        if (isPresent(present)) {
            if (isRealFolder(present))
                return false;
            // The number of moves so far names the file set aside; each rename raises it, so
            // namesakes from different folders do not clash. Replacing two files and nothing else
            // gives "0" and "2".
            if (!rename(to, QDir(m_sReplaced).filePath(QString::number(m_lMoves.size()))))
                return false;
        }
        if (!rename(from, to))
            return false;
    }
    return true;
}

bool ZlcStagedUnpacking::rename(const QString &sFrom, const QString &sTo)
{
    if (!QDir().rename(sFrom, sTo))
        return false;
    // Logged only once done, so takeBack does not try to undo a move that did not happen.
    m_lMoves.append({sFrom, sTo});
    return true;
}

bool ZlcStagedUnpacking::takeBack()
{
    bool bAll = true;
    // Last first: a replaced file leaves two entries, old file aside and new file in, and the new
    // one must go out before the old one can return to its name.
    while (!m_lMoves.isEmpty()) {
        const Move move = m_lMoves.takeLast();
        // The rename stands before bAll, or && would skip the remaining moves after the first
        // failure.
        bAll = QDir().rename(move.sTo, move.sFrom) && bAll;
    }
    return bAll;
}
