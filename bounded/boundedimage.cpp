#include "bounded/boundedimage.h"

#include <QBuffer>
#include <QImageReader>

QImage boundedImageRead(QImageReader &reader)
{
    // A handler that cannot tell the size before decoding is not trusted
    // with any picture: it would learn the size only while taking the memory.
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty() || qint64(size.width()) * size.height() > PictureBound::kMaxPixels)
        return QImage();
    QImage image;
    if (!reader.read(&image))
        return QImage();
    if (qint64(image.width()) * image.height() > PictureBound::kMaxPixels)
        return QImage();
    return image;
}

QImage boundedImage(const QByteArray &baFile)
{
    if (baFile.isEmpty())
        return QImage();
    QBuffer buffer;
    buffer.setData(baFile);
    if (!buffer.open(QIODevice::ReadOnly))
        return QImage();
    QImageReader reader(&buffer);
    return boundedImageRead(reader);
}

QImage boundedImageFile(const QString &sPath)
{
    if (sPath.isEmpty())
        return QImage();
    QImageReader reader(sPath);
    return boundedImageRead(reader);
}

QPixmap boundedPixmap(const QByteArray &baFile)
{
    return QPixmap::fromImage(boundedImage(baFile));
}

QPixmap boundedPixmapFile(const QString &sPath)
{
    return QPixmap::fromImage(boundedImageFile(sPath));
}
