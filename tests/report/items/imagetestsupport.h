#pragma once

// Pictures and page pixels for the image and rich-text item tests.

#include "support/testpictures.h"

#include <QColor>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

namespace ItemsTest {

// One page of a PDF rendered by pdftoppm at the given dpi.
inline QImage pdfPageImage(const QString &file, int page, int dpi)
{
    const QString prefix = file + QStringLiteral(".p%1").arg(page);
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-png"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                       QString::number(page), QStringLiteral("-l"), QString::number(page),
                       QStringLiteral("-singlefile"), file, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

// Millimetres to the pixels of a page rendered at dpi.
inline int pagePixels(double mm, int dpi)
{
    return qRound(mm * dpi / 25.4);
}

// Every pixel within tolerance of the colour.
inline QRect colourBox(const QImage &image, const QColor &colour, int tolerance = 60)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green()) + qAbs(c.blue() - colour.blue())
                <= tolerance)
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

inline QString base64Picture(const QColor &colour, const char *format, int width, int height)
{
    return QString::fromLatin1(TestPictures::encodedImage(colour, format, width, height).toBase64());
}

inline QByteArray svgRect(const QColor &colour)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"40\">"
                          "<rect width=\"40\" height=\"40\" fill=\"%1\"/></svg>")
        .arg(colour.name())
        .toUtf8();
}

} // namespace ItemsTest
