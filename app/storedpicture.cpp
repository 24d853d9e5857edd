/*
 * Decodes the hexadecimal text first, then inflates the bytes under the picture cap.
 */
#include "app/storedpicture.h"

#include "net/boundedinflater.h"

QByteArray unpackStoredPicture(const QByteArray &hexColumn)
{
    if (hexColumn.isEmpty())
        return QByteArray();
    return boundedUncompress(QByteArray::fromHex(hexColumn), InflateCap::kPicture);
}
