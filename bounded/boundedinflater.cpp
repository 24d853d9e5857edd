#include "bounded/boundedinflater.h"

#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace {

constexpr int kLengthSize = 4;
// First buffer when the length in front is smaller.
constexpr int kSmallestBuffer = 4096;
// The most bytes deflate's longest matches make of one byte of stream.
constexpr qint64 kMostRatio = 1032;

QByteArray failed(bool *pOk)
{
    if (pOk)
        *pOk = false;
    return QByteArray();
}

} // namespace

QByteArray boundedUncompress(const QByteArray &packed, int nCap, bool *pOk)
{
    if (pOk)
        *pOk = true;
    if (packed.size() < kLengthSize || nCap < 0)
        return failed(pOk);
    const quint32 nClaimed = qFromBigEndian<quint32>(packed.constData());
    // qCompress writes empty data as a zero length alone.
    if (packed.size() == kLengthSize)
        return nClaimed == 0 ? QByteArray() : failed(pOk);

    z_stream stream{};
    if (inflateInit(&stream) != Z_OK)
        return failed(pOk);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(packed.constData())) + kLengthSize;
    stream.avail_in = uInt(packed.size() - kLengthSize);

    // One byte more than the cap tells a stream that passes it from one
    // that ends exactly at it. The claimed length sizes the first buffer
    // only, and never past that.
    const int nLimit = nCap == INT_MAX ? nCap : nCap + 1;
    // Nor past what the stream can hold: deflate packs at most kMostRatio
    // bytes into one, so a few bytes claiming gigabytes get a small buffer.
    const qint64 nMostPossible = qint64(stream.avail_in) * kMostRatio + kSmallestBuffer;
    QByteArray out(int(std::min<qint64>({std::max<qint64>(nClaimed, kSmallestBuffer), nMostPossible, qint64(nLimit)})),
                   Qt::Uninitialized);
    int nDone = 0;
    int result = Z_OK;
    while (result == Z_OK) {
        if (nDone == out.size()) {
            // The stream holds more than it claimed. One buffer of the limit
            // takes the rest: only the pages written to are ever used, and
            // nothing is copied twice on the way.
            if (out.size() >= nLimit)
                break;
            out.reserve(nLimit);
            out.resize(nLimit);
        }
        stream.next_out = reinterpret_cast<Bytef *>(out.data()) + nDone;
        stream.avail_out = uInt(out.size() - nDone);
        // With room left, Z_BUF_ERROR means the input ended before the
        // stream did; the loop ends on it like on any other error.
        result = inflate(&stream, Z_NO_FLUSH);
        nDone = out.size() - int(stream.avail_out);
    }
    inflateEnd(&stream);
    if (result != Z_STREAM_END || nDone > nCap)
        return failed(pOk);
    out.resize(nDone);
    out.squeeze();
    return out;
}
