/*
 * Deletes folder trees and computes file digests directly on disk; the two functions are
 * independent and keep no state between calls.
 */
#include "platform/zlcfiles.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace ZlcFiles {

bool removeFolder(const QString &sPath)
{
    QDir dir(sPath);
    if (!dir.exists())
        return true;
    // Hidden and system entries must be listed too, because rmdir() at the end takes only an empty
    // folder and one skipped entry would make it fail.
    const QFileInfoList entries = dir.entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo &entry : entries) {
        // A link to a folder is removed as a link, never followed.
        const bool removed = entry.isDir() && !entry.isSymLink()
                                 ? removeFolder(entry.absoluteFilePath())
                                 : QFile::remove(entry.absoluteFilePath());
        if (!removed)
            return false;
    }
    return dir.rmdir(dir.absolutePath());
}

QByteArray fileDigestHex(const QString &sPath)
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // Reads the open file to its end; a read error gives the empty result, not the digest of a
    // part.
    if (!hash.addData(&file))
        return QByteArray();
    return hash.result().toHex();
}

} // namespace ZlcFiles
