#pragma once

// Picture files built byte by byte for the tests and the fuzz seeds, with
// canvases far beyond what their bytes hold: in every format the platform
// decodes, a header that names a size and pixel data that stops or packs
// to almost nothing (rows of zeros deflated piece by piece, never held; run
// lengths; scans without data, which the JPEG decoder fills with grey).

#include "tests/net/hostilestreams.h"

#include <QByteArray>
#include <QList>
#include <QSize>
#include <QtEndian>

#include <zlib.h>

namespace HostilePictures {

inline QByteArray bigEndian(quint32 nValue)
{
    QByteArray out(4, '\0');
    qToBigEndian<quint32>(nValue, out.data());
    return out;
}

inline QByteArray bigEndian16(quint16 nValue)
{
    QByteArray out(2, '\0');
    qToBigEndian<quint16>(nValue, out.data());
    return out;
}

inline QByteArray littleEndian(quint32 nValue)
{
    QByteArray out(4, '\0');
    qToLittleEndian<quint32>(nValue, out.data());
    return out;
}

inline QByteArray littleEndian16(quint16 nValue)
{
    QByteArray out(2, '\0');
    qToLittleEndian<quint16>(nValue, out.data());
    return out;
}

// --- PNG ---------------------------------------------------------------------

inline QByteArray chunk(const char *pType, const QByteArray &baData)
{
    const QByteArray body = QByteArray(pType, 4) + baData;
    const quint32 crc = quint32(crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size())));
    return bigEndian(quint32(baData.size())) + body + bigEndian(crc);
}

// Colour type 0 is grey, 2 RGB, 3 a palette, 4 grey with alpha, 6 RGBA.
inline QByteArray png(quint32 nWidth, quint32 nHeight, int nDepth, int nColourType, const QByteArray &baZlibRows)
{
    const QByteArray header = bigEndian(nWidth) + bigEndian(nHeight) + char(nDepth) + char(nColourType)
        + QByteArray(3, '\0');
    const QByteArray palette = nColourType == 3 ? chunk("PLTE", QByteArray(6, '\0')) : QByteArray();
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + palette + chunk("IDAT", baZlibRows)
        + chunk("IEND", QByteArray());
}

// A few hundred bytes whose header claims nWidth x nHeight RGBA pixels; the
// pixel data stops after its first rows.
inline QByteArray claimingPng(quint32 nWidth, quint32 nHeight)
{
    return png(nWidth, nHeight, 8, 6, qCompress(QByteArray(256, '\0')).mid(4));
}

// A complete, valid picture of nWidth x nHeight black pixels, nDepth bits
// per sample: every row is its filter byte and zeros.
inline QByteArray blankPng(quint32 nWidth, quint32 nHeight, int nDepth, int nColourType = 0)
{
    static const int samples[] = {1, 0, 3, 1, 2, 0, 4};
    const qint64 rowBytes = 1 + (qint64(nWidth) * nDepth * samples[nColourType] + 7) / 8;
    return png(nWidth, nHeight, nDepth, nColourType,
               HostileStreams::deflatedFill(rowBytes * nHeight, 0, '\0').mid(4));
}

// --- JPEG --------------------------------------------------------------------

inline QByteArray jpegSegment(quint8 nMarker, const QByteArray &baBody)
{
    return QByteArray("\xff", 1) + char(nMarker) + bigEndian16(quint16(baBody.size() + 2)) + baBody;
}

// A JPEG of nComponents (1 grey, 3 YCbCr) whose first component is sampled
// nSampling x nSampling times as finely as the others, baseline or
// progressive, with one scan of all components and no entropy-coded data at
// all: the decoder warns and builds the whole canvas from zeros.
inline QByteArray jpeg(quint16 nWidth, quint16 nHeight, int nComponents, bool bProgressive, int nSampling = 2)
{
    QByteArray frame = QByteArray(1, char(8)) + bigEndian16(nHeight) + bigEndian16(nWidth) + char(nComponents);
    QByteArray scan(1, char(nComponents));
    for (int c = 0; c < nComponents; ++c) {
        const int sampling = c == 0 ? nSampling : 1;
        frame += QByteArray(1, char(c + 1)) + char(sampling << 4 | sampling) + char(0);
        scan += QByteArray(1, char(c + 1)) + char(0);
    }
    scan += bProgressive ? QByteArray("\x00\x00\x00", 3) : QByteArray("\x00\x3f\x00", 3);
    // One code of one bit in each table: DC difference 0, and end of block.
    QByteArray oneCode(16, '\0');
    oneCode[0] = 1;
    const QByteArray tables = QByteArray(1, '\x00') + oneCode + char(0) + QByteArray(1, '\x10') + oneCode + char(0);
    return QByteArray("\xff\xd8", 2) + jpegSegment(0xdb, QByteArray(1, '\0') + QByteArray(64, '\1'))
        + jpegSegment(bProgressive ? 0xc2 : 0xc0, frame) + jpegSegment(0xc4, tables) + jpegSegment(0xda, scan)
        + QByteArray("\xff\xd9", 2);
}

// --- GIF ---------------------------------------------------------------------

// A GIF whose logical screen is nScreenWidth x nScreenHeight, with nFrames
// frames of nFrameWidth x nFrameHeight at its top left, each a single pixel
// of data (the rest of a frame stays as the screen was); nDisposal is the
// frames' disposal method (3 keeps a copy to restore).
inline QByteArray gif(quint16 nScreenWidth, quint16 nScreenHeight, quint16 nFrameWidth = 1, quint16 nFrameHeight = 1,
                      int nFrames = 1, int nDisposal = 0)
{
    QByteArray out = QByteArray("GIF89a") + littleEndian16(nScreenWidth) + littleEndian16(nScreenHeight)
        + QByteArray("\x80\x00\x00", 3) + QByteArray("\x00\x00\x00\xff\xff\xff", 6);
    const QByteArray control = QByteArray("\x21\xf9\x04", 3) + char(nDisposal << 2) + QByteArray(4, '\0');
    const QByteArray frame = QByteArray(1, '\x2c') + littleEndian16(0) + littleEndian16(0) + littleEndian16(nFrameWidth)
        + littleEndian16(nFrameHeight) + char(0) + QByteArray("\x02\x02\x44\x01\x00", 5);
    for (int n = 0; n < nFrames; ++n)
        out += control + frame;
    return out + '\x3b';
}

// --- BMP ---------------------------------------------------------------------

// The header every BMP and every icon picture starts with
// (BITMAPINFOHEADER), for nBits per pixel.
inline QByteArray bmpInfoHeader(qint32 nWidth, qint32 nHeight, int nBits, int nCompression)
{
    return littleEndian(40) + littleEndian(quint32(nWidth)) + littleEndian(quint32(nHeight)) + littleEndian16(1)
        + littleEndian16(quint16(nBits)) + littleEndian(quint32(nCompression)) + QByteArray(20, '\0');
}

// A BMP with nBits per pixel (a grey palette below nine bits), nCompression
// 0 for plain rows, 1 for RLE8, 2 for RLE4, and its pixel data as given
// (the end-of-picture code of a run-length picture by default).
inline QByteArray bmp(qint32 nWidth, qint32 nHeight, int nBits, int nCompression = 1,
                      const QByteArray &baPixels = QByteArray("\x00\x01", 2))
{
    const int colours = nBits <= 8 ? 1 << nBits : 0;
    QByteArray palette;
    for (int n = 0; n < colours; ++n)
        palette += QByteArray(3, char(n * 255 / std::max(1, colours - 1))) + '\0';
    const quint32 offset = quint32(14 + 40 + palette.size());
    return QByteArray("BM") + littleEndian(quint32(offset + baPixels.size())) + littleEndian(0) + littleEndian(offset)
        + bmpInfoHeader(nWidth, nHeight, nBits, nCompression) + palette + baPixels;
}

// --- ICO ---------------------------------------------------------------------

// An icon file whose directory says every picture is nListedSide square
// (256 is written as 0), whatever the pictures themselves hold.
inline QByteArray ico(const QList<QByteArray> &lPictures, int nListedSide = 256)
{
    QByteArray directory = littleEndian16(0) + littleEndian16(1) + littleEndian16(quint16(lPictures.size()));
    QByteArray data;
    quint32 offset = quint32(6 + 16 * lPictures.size());
    for (const QByteArray &picture : lPictures) {
        directory += QByteArray(2, char(nListedSide & 0xff)) + QByteArray(2, '\0') + littleEndian16(1)
            + littleEndian16(32) + littleEndian(quint32(picture.size())) + littleEndian(offset + quint32(data.size()));
        data += picture;
    }
    return directory + data;
}

// An icon picture in BMP form: the header (its height counts the picture and
// its mask), a grey palette below nine bits, then the rows as given.
inline QByteArray icoBmp(qint32 nWidth, qint32 nHeight, int nBits, const QByteArray &baRows = QByteArray())
{
    const int colours = nBits <= 8 ? 1 << nBits : 0;
    QByteArray palette;
    for (int n = 0; n < colours; ++n)
        palette += QByteArray(3, char(n * 255 / std::max(1, colours - 1))) + '\0';
    return bmpInfoHeader(nWidth, nHeight * 2, nBits, 0) + palette + baRows;
}

// --- SVG, PBM/PGM/PPM --------------------------------------------------------

// A drawing of one rectangle whose root names the size and view box given.
inline QByteArray svg(const QByteArray &baSizeAttributes)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" " + baSizeAttributes
        + "><rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"red\"/></svg>";
}

// A drawing nDepth references deep: each level's group uses the level
// below nFanOut times, down to one rectangle over the whole canvas.
inline QByteArray svgNestedUses(int nSide, int nDepth, int nFanOut)
{
    const QByteArray side = QByteArray::number(nSide);
    QByteArray out = "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\""
        + side + "\" height=\"" + side + "\"><defs><rect id=\"g0\" width=\"" + side + "\" height=\"" + side
        + "\" fill=\"red\" fill-opacity=\"0.5\"/>";
    for (int level = 1; level <= nDepth; ++level) {
        out += "<g id=\"g" + QByteArray::number(level) + "\">";
        for (int n = 0; n < nFanOut; ++n)
            out += "<use xlink:href=\"#g" + QByteArray::number(level - 1) + "\"/>";
        out += "</g>";
    }
    return out + "</defs><use xlink:href=\"#g" + QByteArray::number(nDepth) + "\"/></svg>";
}

// A drawing that shows a picture file of its own, embedded.
inline QByteArray svgWithPicture(const QByteArray &baPicture)
{
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" xmlns:xlink=\"http://www.w3.org/1999/xlink\" width=\"10\" "
           "height=\"10\"><image width=\"10\" height=\"10\" xlink:href=\"data:image/gif;base64,"
        + baPicture.toBase64() + "\"/></svg>";
}

// A portable anymap ("P1" to "P6"), its header and then the data as given.
inline QByteArray anymap(const char *pMagic, quint32 nWidth, quint32 nHeight, const QByteArray &baData,
                         int nMaxValue = 255)
{
    QByteArray header = QByteArray(pMagic) + '\n' + QByteArray::number(nWidth) + ' ' + QByteArray::number(nHeight)
        + '\n';
    if (pMagic[1] != '1' && pMagic[1] != '4')
        header += QByteArray::number(nMaxValue) + '\n';
    return header + baData;
}

// --- the bounds, picture by picture -----------------------------------------

// A picture in one of the formats the platform decodes, just under or just
// over one of the decode's bounds (the pixel bound, the memory bound with and
// without a pixmap's copy, the drawing bound), and the size it is shown at
// as a picture and as a pixmap; an empty size: shown as missing.
struct BoundCase
{
    const char *pName;
    QByteArray file;
    QSize image;
    QSize pixmap;
};

inline QList<BoundCase> boundCases()
{
    const QSize none;
    const auto square = [](int n) { return QSize(n, n); };
    const QByteArray pbmRows(8000 / 8 * 8000, '\0');
    return {
        {"PNG RGBA at the pixel bound", blankPng(8000, 8000, 8, 6), square(8000), square(8000)},
        {"PNG RGBA one row over the pixel bound", claimingPng(8000, 8001), none, none},
        {"PNG grey at the pixel bound, over the memory bound as a pixmap", blankPng(8000, 8000, 8), square(8000),
         none},
        {"PNG grey just under the memory bound as a pixmap", blankPng(7200, 7200, 8), square(7200), square(7200)},
        {"PNG grey just over the memory bound as a pixmap", blankPng(7300, 7300, 8), square(7300), none},
        {"PNG one bit at the pixel bound", blankPng(8000, 8000, 1), square(8000), square(8000)},
        {"PNG 16-bit RGBA just under the memory bound", blankPng(5700, 5700, 16, 6), square(5700), square(5700)},
        {"PNG 16-bit RGBA just over the memory bound", blankPng(5800, 5800, 16, 6), none, none},
        {"JPEG baseline at the pixel bound", jpeg(8000, 8000, 3, false), square(8000), square(8000)},
        {"JPEG baseline one column over the pixel bound", jpeg(8001, 8000, 3, false), none, none},
        {"JPEG progressive just under the memory bound", jpeg(6000, 6200, 3, true), QSize(6000, 6200),
         QSize(6000, 6200)},
        {"JPEG progressive just over the memory bound", jpeg(6000, 6400, 3, true), none, none},
        {"JPEG progressive under the pixel bound, far over the memory bound", jpeg(7999, 8000, 3, true), none, none},
        {"GIF screen at the pixel bound, 2000 frames of 1 x 1", gif(8000, 8000, 1, 1, 2000), square(8000),
         square(8000)},
        {"GIF screen one row over the pixel bound, a frame of 1 x 1", gif(8000, 8001), none, none},
        {"GIF screen of 16000 x 16000, a frame of 1 x 1", gif(16000, 16000), none, none},
        {"GIF restored frame just under the memory bound", gif(5700, 5700, 5700, 5700, 1, 3), square(5700),
         square(5700)},
        {"GIF restored frame over the memory bound", gif(8000, 8000, 8000, 8000, 1, 3), none, none},
        {"GIF without a screen size, a frame over the pixel bound", gif(0, 0, 8000, 8001), none, none},
        {"BMP RLE8 at the pixel bound, over the memory bound as a pixmap", bmp(8000, 8000, 8, 1), square(8000),
         none},
        {"BMP RLE8 just under the memory bound as a pixmap", bmp(7200, 7200, 8, 1), square(7200), square(7200)},
        {"BMP RLE4 one column over the pixel bound", bmp(8001, 8000, 4, 2), none, none},
        {"ICO listed 16 x 16 holding a grey PNG at the pixel bound", ico({blankPng(8000, 8000, 8)}, 16),
         square(8000), none},
        {"ICO listed 16 x 16 holding a grey PNG under the memory bound as a pixmap",
         ico({blankPng(7200, 7200, 8)}, 16), square(7200), square(7200)},
        {"ICO listed 256 x 256 holding an RGBA PNG of 12000 x 12000", ico({blankPng(12000, 12000, 8, 6)}), none,
         none},
        {"ICO of a small PNG and a PNG over the pixel bound", ico({blankPng(16, 16, 8, 6), claimingPng(8000, 8001)}, 16),
         none, none},
        {"ICO listed 16 x 16 holding a bitmap of 2000 x 2000", ico({icoBmp(2000, 2000, 32, QByteArray(2048, '\0'))}, 16),
         square(16), square(16)},
        {"ICO listed 16 x 16 holding a bitmap over the pixel bound",
         ico({icoBmp(8000, 8001, 32, QByteArray(2048, '\0'))}, 16), none, none},
        {"SVG at the pixel bound", svg("width=\"8000\" height=\"8000\""), square(8000), square(8000)},
        {"SVG view box one row over the pixel bound", svg("viewBox=\"0 0 8000 8001\""), none, none},
        {"SVG in millimetres just over the pixel bound", svg("width=\"2258mm\" height=\"2258mm\""), none, none},
        {"SVG sized by its content", svg(""), none, none},
        {"SVG of 900 references under the drawing bound", svgNestedUses(1000, 2, 30), square(1000), square(1000)},
        {"SVG of 27000 references over the drawing bound", svgNestedUses(1000, 3, 30), none, none},
        {"SVG showing a GIF of its own", svgWithPicture(gif(8000, 8000)), none, none},
        {"PBM at the pixel bound", anymap("P4", 8000, 8000, pbmRows), square(8000), square(8000)},
        {"PBM one row over the pixel bound", anymap("P4", 8000, 8001, pbmRows), none, none},
        {"PGM just under the memory bound as a pixmap", anymap("P5", 7200, 7200, QByteArray(7200 * 7200, '\0')),
         square(7200), square(7200)},
        {"PGM just over the memory bound as a pixmap", anymap("P5", 7300, 7300, QByteArray(7300 * 7300, '\0')),
         square(7300), none},
        {"PPM header of 20000 x 20000", anymap("P6", 20000, 20000, QByteArray()), none, none},
    };
}

} // namespace HostilePictures
