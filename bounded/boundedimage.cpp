#include "bounded/boundedimage.h"

#include "bounded/picturecanvas.h"
#include "bounded/svgcanvas.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

enum class Use { Image, Pixmap };

bool withinBounds(const PictureCanvas &canvas, Use use)
{
    if (!canvas.isValid() || canvas.nPixels > PictureBound::kMaxPixels
        || canvas.nPaintedPixels > PictureBound::kMaxPaintedPixels)
        return false;
    return (use == Use::Pixmap ? canvas.nPixmapPeak : canvas.nImagePeak) <= PictureBound::kMaxDecodeBytes;
}

QImage decode(QImageReader &reader, Use use)
{
    QIODevice *device = reader.device();
    if (!device || (!device->isOpen() && !device->open(QIODevice::ReadOnly)))
        return QImage();
    const PictureCanvas canvas = readPictureCanvas(*device);
    if (!withinBounds(canvas, use))
        return QImage();
    // The handler whose canvas was read, and no other that might claim the
    // bytes and read a size of its own from them.
    reader.setFormat(canvas.format);
    reader.setAutoDetectImageFormat(false);
    QImage image;
    if (!reader.read(&image))
        return QImage();
    if (qint64(image.width()) * image.height() > canvas.nPixels)
        return QImage();
    return image;
}

QImage decodeBytes(const QByteArray &baFile, Use use)
{
    if (baFile.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(baFile);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    return decode(reader, use);
}

QImage decodeFile(const QString &sPath, Use use)
{
    if (sPath.isEmpty())
        return QImage();
    QImageReader reader(sPath);
    return decode(reader, use);
}

} // namespace

QImage boundedImageRead(QImageReader &reader)
{
    return decode(reader, Use::Image);
}

QImage boundedImage(const QByteArray &baFile)
{
    return decodeBytes(baFile, Use::Image);
}

QImage boundedImageFile(const QString &sPath)
{
    return decodeFile(sPath, Use::Image);
}

// In place of QPixmap::loadFromData, which takes the memory for whatever
// size the header claims before it finds the pixels are not there.
QPixmap boundedPixmap(const QByteArray &baFile)
{
    return QPixmap::fromImage(decodeBytes(baFile, Use::Pixmap));
}

QPixmap boundedPixmapFile(const QString &sPath)
{
    return QPixmap::fromImage(decodeFile(sPath, Use::Pixmap));
}

bool boundedSvgPaintable(const QByteArray &baSvg, qint64 nPixels)
{
    QBuffer buffer;
    buffer.setData(baSvg);
    if (!buffer.open(QIODevice::ReadOnly))
        return false;
    const qint64 drawn = readSvgDrawing(buffer, baSvg.size());
    // The area is held below any page's so that the product cannot overflow.
    const qint64 area = std::min<qint64>(std::max<qint64>(nPixels, 1), PictureBound::kMaxPaintedPixels);
    return drawn >= 0 && drawn <= PictureBound::kMaxPaintedPixels / area;
}
