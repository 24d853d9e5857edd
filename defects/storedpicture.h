#pragma once

#include <QByteArray>
#include <QString>

class QPixmap;

// The form in which the database keeps a picture: the picture file's bytes
// compressed (4-byte big-endian length, then a zlib stream) and written as
// lower-case hexadecimal text. Pictures reach the database from phones and
// other stations, so unpacking never trusts the length in front and stops at
// kMaxStoredPictureBytes.
constexpr int kMaxStoredPictureBytes = 64 * 1024 * 1024;

// The picture file's bytes; empty for empty, damaged or oversized data.
QByteArray unpackStoredPicture(const QByteArray &baStored);
// The stored form of a picture file's bytes; empty bytes give empty text.
QString packStoredPicture(const QByteArray &baFile);
// The stored form of a picture saved as JPEG at the default quality.
QString packJpegPicture(const QPixmap &picture);
