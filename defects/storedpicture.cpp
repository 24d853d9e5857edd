#include "defects/storedpicture.h"

#include <QBuffer>
#include <QPixmap>

#include <zlib.h>

namespace {

// The one place that inflates stored pictures. It reads in chunks and ends
// the stream at the bound, whatever size the data claims.
QByteArray boundedInflate(const QByteArray &baStream, int nLimit)
{
    QByteArray out;
    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return out;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(baStream.constData()));
    stream.avail_in = uInt(baStream.size());
    char chunk[64 * 1024];
    int result = Z_OK;
    while (result == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        if (result != Z_OK && result != Z_STREAM_END)
            break;
        const int nProduced = int(sizeof chunk - stream.avail_out);
        if (out.size() + nProduced > nLimit) {
            result = Z_MEM_ERROR;
            break;
        }
        out.append(chunk, nProduced);
        if (result == Z_OK && nProduced == 0 && stream.avail_in == 0) {
            result = Z_DATA_ERROR; // the stream ends before its end mark
            break;
        }
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END)
        out.clear();
    return out;
}

} // namespace

QByteArray unpackStoredPicture(const QByteArray &baStored)
{
    const QByteArray baPacked = QByteArray::fromHex(baStored);
    // The length in front only sized a buffer; it is not trusted here.
    if (baPacked.size() <= 4)
        return QByteArray();
    return boundedInflate(baPacked.mid(4), kMaxStoredPictureBytes);
}

QString packStoredPicture(const QByteArray &baFile)
{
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
