#pragma once

// Pictures as the database keeps them (defect, package and model pictures):
// lower-case hexadecimal text of the qCompress stream of the picture file.

#include <QByteArray>

// The picture file's bytes; empty for an empty column, or when the stream
// is damaged or inflates past the picture cap.
QByteArray unpackStoredPicture(const QByteArray &hexColumn);
