#pragma once

// The one way the program decodes a picture that came from outside (the
// database, the server, a template, a web address, a file a template names):
// the picture's canvas is read from the format's own fields first (see
// PictureCanvas), and the pixels are only decoded, by that format's handler
// and no other, when the canvas is known and within the bounds below. A
// small file may claim a huge size, a damaged one any size, and some formats
// build more than the size their reader reports (a GIF's logical screen, the
// picture inside an icon); the decoder would take the memory before it found
// out.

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
// The most memory one decode may hold at its peak: the picture, the
// decoder's own buffers, and the copy a pixmap makes. A picture at the
// pixel bound fits when it is decoded straight into its 32 bits a pixel.
constexpr qint64 kMaxDecodeBytes = 256LL * 1024 * 1024;
// The most drawing an SVG may take: its elements times its canvas, as if
// each covered all of it (some seconds of painting).
constexpr qint64 kMaxPaintedPixels = 4LL * 1024 * 1024 * 1024;
} // namespace PictureBound

// The picture, or a null one when its canvas is unknown, over a bound, or
// the bytes do not decode. The pixmap forms also bound the pixmap's copy.
QImage boundedImage(const QByteArray &baFile);
QImage boundedImageFile(const QString &sPath);
QImage boundedImageRead(QImageReader &reader);
QPixmap boundedPixmap(const QByteArray &baFile);
QPixmap boundedPixmapFile(const QString &sPath);

// Whether an SVG drawing from outside may be painted straight onto a page
// (a report's picture, a preview) over nPixels of it: the decode's own
// reading of the drawing, with the painted area standing for its canvas,
// so that a drawing naming a picture of its own, with references in a
// circle or more drawing than kMaxPaintedPixels is not painted.
bool boundedSvgPaintable(const QByteArray &baSvg, qint64 nPixels);
