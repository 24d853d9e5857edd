#include "bounded/picturecanvas.h"

#include "bounded/svgcanvas.h"

#include <QIODevice>
#include <QtEndian>

#include <algorithm>

namespace {

// The decoding libraries' own tables, line buffers and state, whatever the
// picture: measured well below this for every format.
constexpr qint64 kDecoderOverhead = 4 * 1024 * 1024;
// Garbage a JPEG decoder skips between two markers before it gives up
// looking for the frame header here.
constexpr qint64 kMaxJpegGarbage = 1024 * 1024;
// What is read of a JPEG's markers in all before its first scan (the
// frame header may follow large application segments, which are skipped).
constexpr int kMaxJpegMarkers = 1000;
// Sizes past this are no picture any decoder here builds; it keeps the
// sums below far from overflowing.
constexpr qint64 kMaxSide = 1 << 20;

// Reads the picture's bytes by offset from where it starts, and puts the
// device back where it found it.
class PictureBytes
{
public:
    explicit PictureBytes(QIODevice &device) : m_device(device), m_nStart(device.pos()) {}
    ~PictureBytes() { m_device.seek(m_nStart); }
    PictureBytes(const PictureBytes &) = delete;
    PictureBytes &operator=(const PictureBytes &) = delete;

    // nLength bytes at nOffset, or fewer where the file ends first.
    QByteArray at(qint64 nOffset, qint64 nLength)
    {
        if (nOffset < 0 || nLength < 0 || !m_device.seek(m_nStart + nOffset))
            return QByteArray();
        return m_device.read(nLength);
    }
    qint64 size() const { return m_device.size() - m_nStart; }
    QIODevice &device() { return m_device; }
    qint64 start() const { return m_nStart; }

private:
    QIODevice &m_device;
    qint64 m_nStart;
};

quint16 le16(const QByteArray &ba, int n) { return qFromLittleEndian<quint16>(ba.constData() + n); }
quint32 le32(const QByteArray &ba, int n) { return qFromLittleEndian<quint32>(ba.constData() + n); }
quint16 be16(const QByteArray &ba, int n) { return qFromBigEndian<quint16>(ba.constData() + n); }
quint32 be32(const QByteArray &ba, int n) { return qFromBigEndian<quint32>(ba.constData() + n); }
quint8 byteAt(const QByteArray &ba, int n) { return quint8(ba.at(n)); }

bool saneSize(qint64 nWidth, qint64 nHeight)
{
    return nWidth > 0 && nHeight > 0 && nWidth <= kMaxSide && nHeight <= kMaxSide;
}

// A QImage of nBits a pixel: its rows are padded to 32 bits.
qint64 imageBytes(qint64 nWidth, qint64 nHeight, int nBits)
{
    return (nWidth * nBits + 31) / 32 * 4 * nHeight;
}

// --- PNG ----------------------------------------------------------------------

// The bits a pixel of the picture the PNG decoder builds: 1 (mono) for one
// bit a sample of grey or palette, 8 for other grey and palette pictures,
// 16 for 16-bit grey, 32 for colour or alpha, 64 for 16-bit colour or alpha;
// 0 for a combination the format does not allow.
int pngPictureBits(int nColourType, int nDepth)
{
    switch (nColourType) {
    case 0:
        return nDepth == 1 ? 1 : (nDepth == 2 || nDepth == 4 || nDepth == 8) ? 8 : nDepth == 16 ? 16 : 0;
    case 3:
        return nDepth == 1 ? 1 : (nDepth == 2 || nDepth == 4 || nDepth == 8) ? 8 : 0;
    case 2:
    case 4:
    case 6:
        return nDepth == 8 ? 32 : nDepth == 16 ? 64 : 0;
    default:
        return 0;
    }
}

int pngSamples(int nColourType)
{
    static const int samples[] = {1, 0, 3, 1, 2, 0, 4};
    return samples[nColourType];
}

PictureCanvas readPng(PictureBytes &bytes, qint64 nOffset = 0)
{
    const QByteArray head = bytes.at(nOffset, 29);
    if (head.size() < 29 || head.mid(12, 4) != "IHDR" || be32(head, 8) != 13)
        return PictureCanvas();
    const qint64 width = be32(head, 16);
    const qint64 height = be32(head, 20);
    const int depth = byteAt(head, 24);
    const int colourType = byteAt(head, 25);
    const int bits = pngPictureBits(colourType, depth);
    if (bits == 0)
        return PictureCanvas();
    // Two rows as they are stored and a pointer to every row of the picture.
    const qint64 row = (width * depth * pngSamples(colourType) + 7) / 8 + 1;
    return pictureCanvasOf("png", width, height, bits, 2 * row + 8 * height);
}

// --- JPEG ---------------------------------------------------------------------

struct JpegFrame
{
    qint64 width = 0;
    qint64 height = 0;
    int components = 0;
    int sampling[4][2] = {};
    bool progressive = false;
    int firstScanComponents = 0;
};

bool isJpegFrameMarker(quint8 nMarker, bool *pProgressive)
{
    // Baseline, extended sequential, progressive, and their arithmetic-coded
    // forms; lossless and hierarchical frames the decoder refuses anyway.
    switch (nMarker) {
    case 0xc0:
    case 0xc1:
    case 0xc9:
        *pProgressive = false;
        return true;
    case 0xc2:
    case 0xca:
        *pProgressive = true;
        return true;
    default:
        return false;
    }
}

bool parseJpegFrame(const QByteArray &body, bool bProgressive, JpegFrame &frame)
{
    if (body.size() < 6)
        return false;
    frame.height = be16(body, 1);
    frame.width = be16(body, 3);
    frame.components = byteAt(body, 5);
    frame.progressive = bProgressive;
    if (frame.components != 1 && frame.components != 3 && frame.components != 4)
        return false;
    if (body.size() < 6 + 3 * frame.components)
        return false;
    for (int c = 0; c < frame.components; ++c) {
        const int factors = byteAt(body, 6 + 3 * c + 1);
        frame.sampling[c][0] = factors >> 4;
        frame.sampling[c][1] = factors & 15;
        if (frame.sampling[c][0] < 1 || frame.sampling[c][0] > 4 || frame.sampling[c][1] < 1
            || frame.sampling[c][1] > 4)
            return false;
    }
    return true;
}

// The markers up to the first scan: the frame header, and how many
// components that scan holds.
bool readJpegFrame(PictureBytes &bytes, JpegFrame &frame)
{
    qint64 offset = 2;
    bool haveFrame = false;
    for (int markers = 0; markers < kMaxJpegMarkers; ++markers) {
        // The decoder skips anything up to the next 0xff, and fill bytes.
        qint64 skipped = 0;
        QByteArray two = bytes.at(offset, 2);
        while (two.size() == 2 && (byteAt(two, 0) != 0xff || byteAt(two, 1) == 0xff)) {
            if (++skipped > kMaxJpegGarbage)
                return false;
            two = bytes.at(++offset, 2);
        }
        if (two.size() < 2)
            return haveFrame;
        const quint8 marker = byteAt(two, 1);
        offset += 2;
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7))
            continue;
        if (marker == 0xd9)
            return haveFrame;
        const QByteArray lengthBytes = bytes.at(offset, 2);
        if (lengthBytes.size() < 2 || be16(lengthBytes, 0) < 2)
            return false;
        const int length = be16(lengthBytes, 0);
        bool progressive = false;
        if (isJpegFrameMarker(marker, &progressive)) {
            if (haveFrame || !parseJpegFrame(bytes.at(offset + 2, length - 2), progressive, frame))
                return false;
            haveFrame = true;
        } else if (marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc) {
            return false;
        } else if (marker == 0xda) {
            const QByteArray scan = bytes.at(offset + 2, 1);
            if (!haveFrame || scan.isEmpty())
                return false;
            frame.firstScanComponents = byteAt(scan, 0);
            return true;
        }
        offset += length;
    }
    return false;
}

PictureCanvas readJpeg(PictureBytes &bytes)
{
    JpegFrame frame;
    if (!readJpegFrame(bytes, frame))
        return PictureCanvas();
    int maxH = 1;
    int maxV = 1;
    for (int c = 0; c < frame.components; ++c) {
        maxH = std::max(maxH, frame.sampling[c][0]);
        maxV = std::max(maxV, frame.sampling[c][1]);
    }
    const qint64 mcuColumns = (frame.width + 8 * maxH - 1) / (8 * maxH);
    const qint64 mcuRows = (frame.height + 8 * maxV - 1) / (8 * maxV);
    // A picture of more than one scan keeps every block's 64 coefficients of
    // two bytes until the last scan; one interleaved scan keeps a row of
    // blocks and the rows it upsamples from.
    const bool wholePicture = frame.progressive || frame.firstScanComponents < frame.components;
    qint64 decoder = 0;
    for (int c = 0; c < frame.components; ++c) {
        const qint64 blockColumns = mcuColumns * frame.sampling[c][0];
        const qint64 blockRows = wholePicture ? mcuRows * frame.sampling[c][1] : 2 * maxV;
        decoder += blockColumns * blockRows * 64 * 2 + blockColumns * 8 * 8 * maxV * 3;
    }
    return pictureCanvasOf("jpeg", frame.width, frame.height, frame.components == 1 ? 8 : 32, decoder);
}

// --- GIF ----------------------------------------------------------------------

PictureCanvas readGif(PictureBytes &bytes)
{
    const QByteArray screen = bytes.at(6, 7);
    if (screen.size() < 7)
        return PictureCanvas();
    const qint64 screenWidth = le16(screen, 0);
    const qint64 screenHeight = le16(screen, 2);
    qint64 offset = 13;
    if (byteAt(screen, 4) & 0x80)
        offset += 3 * (2 << (byteAt(screen, 4) & 7));
    int disposal = 0;
    for (;;) {
        const QByteArray introducer = bytes.at(offset, 2);
        if (introducer.isEmpty())
            return PictureCanvas();
        if (byteAt(introducer, 0) == 0x2c)
            break;
        if (byteAt(introducer, 0) != 0x21 || introducer.size() < 2)
            return PictureCanvas();
        const bool control = byteAt(introducer, 1) == 0xf9;
        offset += 2;
        // The extension's sub-blocks, each its length and its bytes.
        for (bool first = true;; first = false) {
            const QByteArray block = bytes.at(offset, 2);
            if (block.isEmpty())
                return PictureCanvas();
            const int length = byteAt(block, 0);
            if (control && first && length >= 1 && block.size() == 2)
                disposal = (byteAt(block, 1) >> 2) & 7;
            offset += 1 + length;
            if (length == 0)
                break;
        }
    }
    const QByteArray descriptor = bytes.at(offset + 1, 8);
    if (descriptor.size() < 8)
        return PictureCanvas();
    const qint64 left = le16(descriptor, 0);
    const qint64 top = le16(descriptor, 2);
    const qint64 frameWidth = std::max<qint64>(1, le16(descriptor, 4));
    const qint64 frameHeight = std::max<qint64>(1, le16(descriptor, 6));
    // The decoder builds the whole logical screen, whatever the frames are;
    // a screen without a size takes the first frame's.
    const qint64 width = screenWidth > 0 ? screenWidth : left + frameWidth;
    const qint64 height = screenHeight > 0 ? screenHeight : top + frameHeight;
    // A frame to be restored afterwards has its part of the screen kept.
    const qint64 kept = disposal == 3 ? imageBytes(std::min(width, frameWidth), std::min(height, frameHeight), 32) : 0;
    return pictureCanvasOf("gif", width, height, 32, kept);
}

// --- BMP ----------------------------------------------------------------------

// The pixel size and bits of a device-independent bitmap's header (the form
// of a BMP file after its 14-byte file header, and of an icon's picture).
bool readDibHeader(PictureBytes &bytes, qint64 nOffset, qint64 *pWidth, qint64 *pHeight, int *pBits,
                   int *pCompression)
{
    const QByteArray head = bytes.at(nOffset, 20);
    if (head.size() < 12)
        return false;
    const quint32 headerSize = le32(head, 0);
    if (headerSize == 12) {
        *pWidth = qint16(le16(head, 4));
        *pHeight = qint16(le16(head, 6));
        *pBits = le16(head, 10);
        *pCompression = 0;
    } else if (headerSize == 40 || headerSize == 52 || headerSize == 56 || headerSize == 64 || headerSize == 108
               || headerSize == 124) {
        if (head.size() < 20)
            return false;
        *pWidth = qint32(le32(head, 4));
        *pHeight = qint32(le32(head, 8));
        *pBits = le16(head, 14);
        *pCompression = int(le32(head, 16));
    } else {
        return false;
    }
    return true;
}

int bmpPictureBits(int nBits)
{
    switch (nBits) {
    case 1:
        return 1;
    case 4:
    case 8:
        return 8;
    case 16:
    case 24:
    case 32:
        return 32;
    default:
        return 0;
    }
}

PictureCanvas readBmp(PictureBytes &bytes)
{
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    int compression = 0;
    if (!readDibHeader(bytes, 14, &width, &height, &bits, &compression))
        return PictureCanvas();
    // Plain rows, RLE8, RLE4 and bit fields; the decoder refuses the rest.
    const int pictureBits = bmpPictureBits(bits);
    if (pictureBits == 0 || compression < 0 || compression > 3)
        return PictureCanvas();
    return pictureCanvasOf("bmp", width, std::abs(height), pictureBits, 2 * imageBytes(width, 1, 32));
}

// --- ICO, CUR -----------------------------------------------------------------

// One picture of an icon: a PNG of its own size, or a bitmap that the
// decoder builds at the directory's size (the mask and a colour copy beside
// it); its header's size is bounded as well, since it is what the bitmap
// claims to hold.
PictureCanvas readIconPicture(PictureBytes &bytes, const QByteArray &entry)
{
    const qint64 listedWidth = byteAt(entry, 0) ? byteAt(entry, 0) : 256;
    const qint64 listedHeight = byteAt(entry, 1) ? byteAt(entry, 1) : 256;
    const qint64 stored = le32(entry, 8);
    const qint64 offset = le32(entry, 12);
    if (offset + stored > bytes.size())
        return PictureCanvas();
    if (bytes.at(offset, 8) == QByteArray("\x89PNG\r\n\x1a\n", 8)) {
        PictureCanvas canvas = readPng(bytes, offset);
        canvas.nImagePeak += stored;
        canvas.nPixmapPeak += stored;
        return canvas;
    }
    qint64 width = 0;
    qint64 height = 0;
    int bits = 0;
    int compression = 0;
    if (!readDibHeader(bytes, offset, &width, &height, &bits, &compression) || bmpPictureBits(bits) == 0)
        return PictureCanvas();
    height = std::abs(height) / 2;
    if (!saneSize(width, height))
        return PictureCanvas();
    const qint64 boundWidth = std::max(listedWidth, width);
    const qint64 boundHeight = std::max(listedHeight, height);
    PictureCanvas canvas = pictureCanvasOf("ico", listedWidth, listedHeight, 32, 0);
    const PictureCanvas claimed = pictureCanvasOf("ico", boundWidth, boundHeight, 32,
                                           imageBytes(boundWidth, boundHeight, 40) + stored);
    canvas.nPixels = claimed.nPixels;
    canvas.nImagePeak = claimed.nImagePeak;
    canvas.nPixmapPeak = claimed.nPixmapPeak;
    return canvas;
}

PictureCanvas readIco(PictureBytes &bytes, const char *pFormat)
{
    const QByteArray head = bytes.at(0, 6);
    const int count = le16(head, 4);
    if (count == 0)
        return PictureCanvas();
    const QByteArray directory = bytes.at(6, 16 * count);
    if (directory.size() < 16 * count)
        return PictureCanvas();
    // A read gives the first picture; every one is bounded, since the
    // handler may be asked for any.
    PictureCanvas canvas;
    for (int n = 0; n < count; ++n) {
        const PictureCanvas picture = readIconPicture(bytes, directory.mid(16 * n, 16));
        if (!picture.isValid())
            return PictureCanvas();
        if (n == 0)
            canvas = picture;
        canvas.nPixels = std::max(canvas.nPixels, picture.nPixels);
        canvas.nImagePeak = std::max(canvas.nImagePeak, picture.nImagePeak);
        canvas.nPixmapPeak = std::max(canvas.nPixmapPeak, picture.nPixmapPeak);
    }
    canvas.format = pFormat;
    return canvas;
}

// --- PBM, PGM, PPM ------------------------------------------------------------

// The header's numbers: white space and comments between them, as the
// decoder reads them.
PictureCanvas readAnymap(PictureBytes &bytes)
{
    const QByteArray head = bytes.at(0, 4096);
    const char kind = head.at(1);
    const bool bitmap = kind == '1' || kind == '4';
    qint64 values[3] = {};
    int at = 2;
    for (int n = 0; n < (bitmap ? 2 : 3); ++n) {
        for (;;) {
            if (at >= head.size())
                return PictureCanvas();
            const char c = head.at(at);
            if (c == '#') {
                while (at < head.size() && head.at(at) != '\n' && head.at(at) != '\r')
                    ++at;
            } else if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++at;
            } else {
                break;
            }
        }
        if (head.at(at) < '0' || head.at(at) > '9')
            return PictureCanvas();
        for (; at < head.size() && head.at(at) >= '0' && head.at(at) <= '9'; ++at) {
            values[n] = values[n] * 10 + (head.at(at) - '0');
            if (values[n] > kMaxSide)
                return PictureCanvas();
        }
    }
    const bool grey = kind == '2' || kind == '5';
    const bool wide = !bitmap && values[2] > 255;
    const int bits = bitmap ? 1 : grey ? (wide ? 16 : 8) : (wide ? 64 : 32);
    const char *format = bitmap ? "pbm" : grey ? "pgm" : "ppm";
    return pictureCanvasOf(format, values[0], values[1], bits, 2 * imageBytes(values[0], 1, wide ? 64 : 32));
}

bool startsWith(const QByteArray &head, const char *pMagic, int nLength)
{
    return head.startsWith(QByteArray::fromRawData(pMagic, nLength));
}

} // namespace

// A pixmap of a picture under 32 bits a pixel is a converted copy; 32 and 64
// bits convert where they lie.
PictureCanvas pictureCanvasOf(const char *pFormat, qint64 nWidth, qint64 nHeight, int nBits, qint64 nDecoderBytes)
{
    PictureCanvas canvas;
    if (!saneSize(nWidth, nHeight))
        return canvas;
    const qint64 picture = imageBytes(nWidth, nHeight, nBits);
    const qint64 copy = nBits < 32 ? imageBytes(nWidth, nHeight, 32) : 0;
    canvas.format = pFormat;
    canvas.size = QSize(int(nWidth), int(nHeight));
    canvas.nPixels = nWidth * nHeight;
    canvas.nImagePeak = picture + nDecoderBytes + kDecoderOverhead;
    canvas.nPixmapPeak = std::max(canvas.nImagePeak, picture + copy + kDecoderOverhead);
    return canvas;
}

PictureCanvas readPictureCanvas(QIODevice &device)
{
    if (!device.isReadable() || device.isSequential())
        return PictureCanvas();
    PictureBytes bytes(device);
    const QByteArray head = bytes.at(0, 16);
    if (startsWith(head, "\x89PNG\r\n\x1a\n", 8))
        return readPng(bytes);
    if (startsWith(head, "\xff\xd8\xff", 3))
        return readJpeg(bytes);
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a"))
        return readGif(bytes);
    if (head.startsWith("BM"))
        return readBmp(bytes);
    if (startsWith(head, "\0\0\1\0", 4))
        return readIco(bytes, "ico");
    if (startsWith(head, "\0\0\2\0", 4))
        return readIco(bytes, "cur");
    if (head.size() >= 3 && head.at(0) == 'P' && head.at(1) >= '1' && head.at(1) <= '6'
        && QByteArray(" \t\r\n#").contains(head.at(2)))
        return readAnymap(bytes);
    // Anything else may only be a drawing, read from its first byte.
    if (!device.seek(bytes.start()))
        return PictureCanvas();
    return readSvgCanvas(device, bytes.size());
}
