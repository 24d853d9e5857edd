#pragma once

// What a picture file's own header says its decoder will build, read before
// a single pixel is: the image handler that must decode it, the canvas (a
// GIF's logical screen rather than its first frame, the picture inside an
// icon rather than the icon's directory), and the memory the decode holds at
// its peak, the decoder's own buffers included (a progressive JPEG keeps
// every coefficient of the picture until its last scan; a picture of fewer
// than 32 bits a pixel is copied whole when it becomes a pixmap).
//
// The figures are upper bounds for this platform's decoders: they may be
// above what a decode takes, never below. A format without a reader here, a
// header that does not parse, or a size the decoder would take from
// elsewhere than the header (an SVG sized by its content) gives no canvas.

#include <QByteArray>
#include <QSize>

class QIODevice;

struct PictureCanvas
{
    // The image handler's format name ("png", "jpeg", "gif", "bmp", "ico",
    // "cur", "svg", "pbm", "pgm", "ppm"); empty when there is no canvas.
    QByteArray format;
    // The size of the picture that a read gives.
    QSize size;
    // The most pixels any picture of the file has (every entry of an icon).
    qint64 nPixels = 0;
    // Bytes held at the decode's peak: the picture and the decoder's buffers.
    qint64 nImagePeak = 0;
    // The same for a decode that goes on to make a pixmap of the picture.
    qint64 nPixmapPeak = 0;
    // An SVG's drawing work: its elements, each reached through every
    // reference to it, times the canvas's pixels, as if each covered it all.
    qint64 nPaintedPixels = 0;

    bool isValid() const { return !format.isEmpty() && !size.isEmpty() && nPixels > 0; }
};

// The canvas of the picture that starts at the device's current position;
// the position is put back afterwards. A device that cannot seek has none.
PictureCanvas readPictureCanvas(QIODevice &device);

// The canvas of a picture that a decoder builds at nWidth x nHeight with
// nBits a pixel, holding nDecoderBytes of its own beside it; none for a side
// of 0 or one no decoder here builds.
PictureCanvas pictureCanvasOf(const char *pFormat, qint64 nWidth, qint64 nHeight, int nBits, qint64 nDecoderBytes);
