#pragma once

// Pictures as the database keeps them (defect, package and model pictures):
// lower-case hexadecimal text of the qCompress stream of the picture file
// (a 4-byte big-endian length, then a zlib stream). Pictures reach the
// database from phones and other stations, so unpacking goes through the
// bounded inflater and never trusts the length in front.

#include <QByteArray>
#include <QString>

class QPixmap;

// The picture file's bytes; empty for an empty column, or when the stream
// is damaged or inflates past the picture cap.
QByteArray unpackStoredPicture(const QByteArray &hexColumn);
// The stored form of a picture file's bytes; empty bytes give empty text.
QString packStoredPicture(const QByteArray &baFile);
// The stored form of a picture saved as JPEG at the default quality.
QString packJpegPicture(const QPixmap &picture);
