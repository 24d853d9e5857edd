#pragma once

// The one way the program decodes a picture that came from outside (the
// database, the server, a template, a web address, a file a template names):
// the picture's size is read from its header first, and the pixels are only
// decoded when that size is known and within the pixel bound. A small file
// may claim a huge size and a damaged one may claim any; the decoder would
// take the memory for the claim before it found out.

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>

class QImageReader;

namespace PictureBound {
// The most pixels a picture from outside may have: far above any photo of a
// device, a defect, a model or a report's logo, and still a quarter of a GiB
// at four bytes a pixel.
constexpr qint64 kMaxPixels = 64LL * 1000 * 1000;
} // namespace PictureBound

// The picture, or a null one when the header names no size, a size over the
// bound, or the bytes do not decode.
QImage boundedImage(const QByteArray &baFile);
QImage boundedImageFile(const QString &sPath);
QImage boundedImageRead(QImageReader &reader);
QPixmap boundedPixmap(const QByteArray &baFile);
QPixmap boundedPixmapFile(const QString &sPath);
