#pragma once

// Picture files made in the tests, and their stored form in the database.

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QString>

namespace TestPictures {

// A plain picture of one colour, as a file of the given format.
inline QByteArray encodedImage(const QColor &colour, const char *pFormat, int width = 60, int height = 40)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, pFormat);
    return bytes;
}

// A picture file as the picture columns store it: lower-case hex of qCompress.
inline QString stored(const QByteArray &baFile)
{
    return QString::fromLatin1(qCompress(baFile).toHex());
}

} // namespace TestPictures
