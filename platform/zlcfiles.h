#pragma once

#include <QByteArray>
#include <QString>

// File-system chores that several features share.
namespace ZlcFiles {

// Removes a folder with everything in it, hidden entries included; a link
// inside is removed as a link, never followed. True when the folder is gone
// (or never was); false at the first entry that cannot be removed, with
// what could not be reached left in place.
bool removeFolder(const QString &sPath);

// The SHA-256 of a file's bytes in lower-case hex; empty when the file
// cannot be read.
QByteArray fileDigestHex(const QString &sPath);

} // namespace ZlcFiles
