/*
 * Converts pictures between file bytes and the text column: packing compresses and then encodes as
 * hexadecimal, and unpacking undoes the two steps in reverse order under a size cap.
 */
#include "core/storedpicture.h"

#include <QBuffer>
#include <QPixmap>

#include "bounded/boundedinflater.h"

QByteArray unpackStoredPicture(const QByteArray &hexColumn)
{
    if (hexColumn.isEmpty())
        return QByteArray();
    return boundedUncompress(QByteArray::fromHex(hexColumn), InflateCap::kPicture);
}

QString packStoredPicture(const QByteArray &baFile)
{
    // qCompress returns a four-byte header even for no bytes, so without this an empty file would
    // be stored as text.
    if (baFile.isEmpty())
        return QString();
    return QString::fromLatin1(qCompress(baFile).toHex());
}

QString packJpegPicture(const QPixmap &picture)
{
    QByteArray baJpeg;
    QBuffer buffer(&baJpeg);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "JPG");
    return packStoredPicture(baJpeg);
}
