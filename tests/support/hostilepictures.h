#pragma once

// PNG files built byte by byte for the tests and the fuzz seeds, with sizes
// in their headers far beyond what their bytes hold: one that claims a size
// and stops, and complete ones whose rows of zeros deflate to almost
// nothing. The rows are deflated piece by piece, never held.

#include "tests/net/hostilestreams.h"

#include <QByteArray>
#include <QtEndian>

#include <zlib.h>

namespace HostilePictures {

inline QByteArray bigEndian(quint32 nValue)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(nValue, out.data());
    return out;
}

inline QByteArray chunk(const char *pType, const QByteArray &baData)
{
    const QByteArray body = QByteArray(pType, 4) + baData;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(baData.size())) + body + bigEndian(crc);
}

// Colour type 0 is grey, 6 is RGBA.
inline QByteArray png(quint32 nWidth, quint32 nHeight, int nDepth, int nColourType, const QByteArray &baZlibRows)
{
    const QByteArray header = bigEndian(nWidth) + bigEndian(nHeight) + char(nDepth) + char(nColourType)
        + QByteArray(3, '\0');
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", baZlibRows)
        + chunk("IEND", QByteArray());
}

// A few hundred bytes whose header claims nWidth x nHeight RGBA pixels; the
// pixel data stops after its first rows.
inline QByteArray claimingPng(quint32 nWidth, quint32 nHeight)
{
    return png(nWidth, nHeight, 8, 6, qCompress(QByteArray(256, '\0')).mid(4));
}

// A complete, valid grey picture of nWidth x nHeight black pixels, nDepth
// bits each: every row is its filter byte and zeros.
inline QByteArray blankPng(quint32 nWidth, quint32 nHeight, int nDepth)
{
    const qint64 rowBytes = 1 + (qint64(nWidth) * nDepth + 7) / 8;
    return png(nWidth, nHeight, nDepth, 0, HostileStreams::deflatedFill(rowBytes * nHeight, 0, '\0').mid(4));
}

} // namespace HostilePictures
