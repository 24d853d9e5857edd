/*
 * Checks both ends of barcode output: the SVG that a barcode element holds once its definition is
 * read, and the painter that puts such a document on a paint device. Plotter tests pass attributes
 * through drawingOf, or a zint symbol straight to plotSvg, and take the SVG apart with elements
 * and the filters built on it. Painter tests write small documents by hand with document and
 * textElement, render them onto a white image and compare ink boxes or whole images. The two
 * groups share no drawings, so a failure in one does not depend on the other.
 */
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"
#include "report/items/barcodesvgpainter.h"
#include "report/items/pagrexbarcodedata.h"
#include "report/items/pagrexbarcodeitem.h"
#include "report/items/pagrexitemsregistration.h"

#include "itemstestsupport.h"
#include "support/testenv.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <zint.h>

using namespace ItemsTest;

namespace {

// The drawing of a barcode element read through the definition reader.
QByteArray drawingOf(const QString &attributes)
{
    // The attributes go into the XML as they stand, so a caller has to write markup characters in
    // a code as entities.
    PagrexDef definition;
    const QString xml = report(QStringLiteral("<barcode id=\"b\" posX=\"0\" posY=\"0\" width=\"60\" height=\"20\" ")
                               + attributes + QStringLiteral("/>"));
    // The word returned here is not XML, so elements gives an empty list for it and the golden
    // comparison shows it in the failure message.
    if (!readInto(&definition, xml))
        return QByteArray("unreadable");
    auto *item = static_cast<PagrexBarcodeItem *>(definition.details().first()->reportItems().first());
    // The definition ends with this function, so the drawing has to leave it by value.
    return item->barcodeData()->svg;
}

// One start tag copied out of the reader. The text stays empty for everything but text and desc
// elements.
struct Element
{
    QString name;
    QXmlStreamAttributes attributes;
    QString text;
};

// Every element of the drawing with its attributes and trimmed text.
QList<Element> elements(const QByteArray &svg)
{
    QList<Element> found;
    QXmlStreamReader reader(svg);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        // Name and attributes are taken first, because readElementText below moves the reader on
        // to the closing tag.
        Element element{reader.name().toString(), reader.attributes(), QString()};
        // These two hold plain text. On svg or g the same call would raise an error at the first
        // child element.
        if (element.name == QLatin1String("text") || element.name == QLatin1String("desc"))
            element.text = reader.readElementText().trimmed();
        found << element;
    }
    // An XML error anywhere discards what was found so far, so no test judges the intact beginning
    // of a broken drawing.
    return reader.hasError() ? QList<Element>() : found;
}

QList<Element> named(const QByteArray &svg, const QString &name)
{
    QList<Element> found;
    for (const Element &element : elements(svg))
        if (element.name == name)
            found << element;
    return found;
}

double number(const Element &element, const char *attribute)
{
    // A missing attribute gives 0 just like a written zero, so an expected 0 does not prove that
    // the attribute is there.
    return element.attributes.value(QLatin1String(attribute)).toDouble();
}

// x of every guard extension: a one-module rectangle five modules high.
QList<double> guards(const QByteArray &svg)
{
    QList<double> xs;
    // Exact comparison of doubles is fine here, since 1 and 5 are whole numbers and parse without
    // rounding.
    for (const Element &rect : named(svg, QStringLiteral("rect")))
        if (number(rect, "width") == 1 && number(rect, "height") == 5)
            xs << number(rect, "x");
    return xs;
}

QList<double> textXs(const QByteArray &svg)
{
    QList<double> xs;
    for (const Element &text : named(svg, QStringLiteral("text")))
        xs << number(text, "x");
    return xs;
}

bool wellFormed(const QByteArray &svg, const QString &file)
{
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly))
        return false;
    out.write(svg);
    // Closing flushes the file, so that xmllint, a separate process, reads the whole drawing.
    out.close();
    // The call waits for xmllint and returns its exit code. A program that can't be started gives
    // a negative code, so a machine without xmllint fails here as well.
    return QProcess::execute(QStringLiteral("xmllint"), {QStringLiteral("--noout"), file}) == 0;
}

QByteArray golden(const QString &name)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/report/items/data/") + name));
    // A file that can't be opened gives an empty array, which then differs from the drawing in the
    // comparison.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QImage blank(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels; without the fill, leftover memory could count as ink.
    image.fill(Qt::white);
    return image;
}

QByteArray document(int width, int height, const QByteArray &content)
{
    // No background rectangle is written, unlike in the plotted drawings, so ink found later comes
    // from the content alone. The size on the root is what the painter scales from.
    return "<?xml version=\"1.0\" standalone=\"no\"?>\n<svg width=\"" + QByteArray::number(width) + "\" height=\""
        + QByteArray::number(height) + "\" version=\"1.1\" xmlns=\"http://www.w3.org/2000/svg\">\n"
        "<desc>test</desc>\n<g id=\"barcode\" fill=\"#000000\">\n" + content + "</g>\n</svg>\n";
}

QByteArray textElement(double x, double y, double size, const QString &text)
{
    // The text is not escaped, so it must hold no markup characters. With the middle anchor, x is
    // the centre of the text, not its left edge.
    return "<text x=\"" + QByteArray::number(x) + "\" y=\"" + QByteArray::number(y)
        + "\" text-anchor=\"middle\" font-family=\"Helvetica\" font-size=\"" + QByteArray::number(size)
        + "\" fill=\"#000000\" >" + text.toUtf8() + "</text>\n";
}

QImage painted(const QByteArray &svg, const QSize &size, const QRectF &rect, bool withText = true,
               bool *result = nullptr, const QString &filter = QString())
{
    QImage image = blank(size.width(), size.height());
    QPainter painter(&image);
    BarcodeSvgPainter svgPainter(svg, &painter, rect);
    // The filter has to be in place before paint runs. An empty string leaves the painter without
    // one.
    if (!filter.isEmpty())
        svgPainter.setTextFilter(QRegularExpression(filter));
    const bool ok = svgPainter.paint(withText, true);
    if (result)
        *result = ok;
    return image;
}

} // namespace

class TestPagrexBarcodeSvg : public QObject
{
    Q_OBJECT

private:
    // Holds the drawings handed to xmllint and is removed with the test object.
    QTemporaryDir m_dir;

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // QtTest runs this slot before the others, so the item types are registered before
        // drawingOf reads its first barcode element.
        registerPagrexItems();
    }

    // The plotter.

    void goldenDrawings_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("file");
        QTest::newRow("EAN-13 with text") << "barcodeType=\"13\" code=\"123456789012\"" << "ean13_text.svg";
        QTest::newRow("EAN-13 without text") << "barcodeType=\"13\" code=\"123456789012\" showText=\"false\""
                                             << "ean13_notext.svg";
        QTest::newRow("EAN-13 with add-on") << "barcodeType=\"13\" code=\"123456789012+12\"" << "ean13_addon.svg";
        QTest::newRow("UPC-A, whitespace 5") << "barcodeType=\"34\" code=\"12345678901+12345\" whiteSpace=\"5\""
                                             << "upca_whitespace5.svg";
        QTest::newRow("Codablock-F with binding")
            << "barcodeType=\"74\" code=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\" borderType=\"1\" borderWidth=\"1\""
            << "codablockf_binding.svg";
        QTest::newRow("MaxiCode") << "barcodeType=\"57\" code=\"STALWEN\"" << "maxicode.svg";
        QTest::newRow("escaped code, colours")
            << "barcodeType=\"20\" code=\"A&amp;B&lt;C\" foreColor=\"#80ff00\" backColor=\"#fafafa\" borderType=\"2\" "
               "borderWidth=\"2\""
            << "code128_escaped.svg";
    }
    void goldenDrawings()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, file);
        const QByteArray svg = drawingOf(attributes);
        // Both sides become strings so that a mismatch is reported as readable text.
        QCOMPARE(QString::fromUtf8(svg), QString::fromUtf8(golden(file)));
        QVERIFY(wellFormed(svg, m_dir.filePath(file)));
        // Coordinates have a full stop and two decimals, sizes are whole.
        const QRegularExpression twoDecimals(QStringLiteral("^-?[0-9]+\\.[0-9]{2}$"));
        const QList<Element> rects = named(svg, QStringLiteral("rect"));
        QVERIFY(!rects.isEmpty());
        // The first rectangle is the background, whose size is written without decimals, so the
        // check starts at the second. A decimal comma would fail the pattern.
        for (int i = 1; i < rects.size(); ++i) {
            for (const char *attribute : {"x", "y", "width", "height"})
                QVERIFY(twoDecimals.match(rects.at(i).attributes.value(QLatin1String(attribute))).hasMatch());
        }
        // Compared as strings, so the background has to match the root in notation too: 115 and
        // 115.00 would differ.
        QCOMPARE(rects.first().attributes.value(QLatin1String("width")).toString(),
                 named(svg, QStringLiteral("svg")).first().attributes.value(QLatin1String("width")).toString());
    }

    void eanThirteenLayout()
    {
        const QByteArray svg = drawingOf(QStringLiteral("barcodeType=\"13\" code=\"123456789012\""));
        const Element root = named(svg, QStringLiteral("svg")).first();
        // 95 modules and the quiet zone of 10 on either side that zint leaves at 0.
        QCOMPARE(number(root, "width"), 115.0);
        // Less the quiet zone of 10, the bars are modules 0 and 2 of the left guard, 46 and 48 of
        // the centre one, and 92 and 94 of the right one.
        QCOMPARE(guards(svg), (QList<double>{10, 12, 56, 58, 102, 104}));
        // The first digit stands at 3, inside the quiet zone, and the two groups of six are
        // centred 24 and 71 modules after it ends.
        QCOMPARE(textXs(svg), (QList<double>{3, 34, 81}));
        QStringList texts;
        for (const Element &text : named(svg, QStringLiteral("text")))
            texts << text.text;
        // The code has twelve digits and the last 8 is the check digit: 26 from the odd places
        // plus 3 times 22 from the even ones is 92, and 8 more reaches 100.
        QCOMPARE(texts, (QStringList{"1", "234567", "890128"}));
        QCOMPARE(named(svg, QStringLiteral("desc")).first().text, QStringLiteral("1234567890128"));

        const QByteArray hidden = drawingOf(QStringLiteral("barcodeType=\"13\" code=\"123456789012\" showText=\"0\""));
        // Hiding the text must not change the layout: the guards stay long and the text elements
        // keep their places, but with nothing in them.
        QCOMPARE(guards(hidden), guards(svg));
        QCOMPARE(textXs(hidden), textXs(svg));
        for (const Element &text : named(hidden, QStringLiteral("text")))
            QCOMPARE(text.text, QString());
        // The description would give the code away as well, so it falls back to a neutral
        // sentence.
        QCOMPARE(named(hidden, QStringLiteral("desc")).first().text, QStringLiteral("Pagrex generated symbol"));
    }

    void addOnSitsLowerAndShorter()
    {
        const QByteArray svg = drawingOf(QStringLiteral("barcodeType=\"13\" code=\"123456789012+12\""));
        QList<double> mainTops, addOnTops, mainHeights, addOnHeights;
        // Skips the background, which would otherwise be counted among the main bars.
        for (const Element &rect : named(svg, QStringLiteral("rect")).mid(1)) {
            if (number(rect, "height") == 5)
                continue; // a guard
            // The main symbol takes modules 0 to 94 after the quiet zone of 10, so a bar from 106
            // on belongs to the add-on.
            const bool addOn = number(rect, "x") >= 10 + 96;
            (addOn ? addOnTops : mainTops) << number(rect, "y");
            (addOn ? addOnHeights : mainHeights) << number(rect, "height");
        }
        QVERIFY(!addOnTops.isEmpty());
        // Turning the lists into sets shows that all bars of a group agree. Main bars run from 0
        // to 50, those of the add-on from 10 to 55.
        QCOMPARE(QSet<double>(mainTops.begin(), mainTops.end()), QSet<double>{0});
        QCOMPARE(QSet<double>(addOnTops.begin(), addOnTops.end()), QSet<double>{10});
        QCOMPARE(QSet<double>(mainHeights.begin(), mainHeights.end()), QSet<double>{50});
        QCOMPARE(QSet<double>(addOnHeights.begin(), addOnHeights.end()), QSet<double>{45});
        const QList<Element> texts = named(svg, QStringLiteral("text"));
        QCOMPARE(texts.last().text, QStringLiteral("12"));
        QCOMPARE(number(texts.last(), "x"), 10.0 + 114);
    }

    void upcKeepsItsWhitespace()
    {
        const QByteArray svg = drawingOf(QStringLiteral("barcodeType=\"34\" code=\"12345678901+12\" whiteSpace=\"5\""));
        const Element root = named(svg, QStringLiteral("svg")).first();
        // 95 modules, a gap of 9, an add-on of 20 and the given whitespace of 5 on both sides make
        // 134. No quiet zone of 10 comes on top.
        QCOMPARE(number(root, "width"), 95.0 + 9 + 20 + 2 * 5);
        // The centre guards; the outer bars reach down like guards as well.
        QVERIFY(guards(svg).contains(5 + 46) && guards(svg).contains(5 + 48));
        QVERIFY(guards(svg).contains(5));
        const QList<Element> texts = named(svg, QStringLiteral("text"));
        QCOMPARE(texts.last().text, QStringLiteral("12"));
        QCOMPARE(number(texts.last(), "x"), 5.0 + 116);
    }

    void codablockBindingIsInset()
    {
        const QByteArray svg = drawingOf(QStringLiteral(
            "barcodeType=\"74\" code=\"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789\" borderType=\"1\" borderWidth=\"1\""));
        // Takes off the border of 1 on either side to get the width of the symbol itself.
        const double width = number(named(svg, QStringLiteral("svg")).first(), "width") - 2;
        int separators = 0;
        for (const Element &rect : named(svg, QStringLiteral("rect"))) {
            if (number(rect, "height") != 2)
                continue;
            ++separators;
            // A separator starts 11 modules inside the symbol and is 25 shorter than it, which
            // leaves 14 free on the right.
            QCOMPARE(number(rect, "x"), 1.0 + 11);
            QCOMPARE(number(rect, "width"), width - 25);
        }
        // Without this the test would pass on a drawing that has no separators, since the loop
        // would check nothing.
        QVERIFY(separators > 0);
    }

    void maxiCodeSizeAndBullseye()
    {
        const QByteArray plain = drawingOf(QStringLiteral("barcodeType=\"57\" code=\"STALWEN\""));
        QCOMPARE(number(named(plain, QStringLiteral("svg")).first(), "width"), 740.0);
        QCOMPARE(number(named(plain, QStringLiteral("svg")).first(), "height"), 720.0);
        const QByteArray boxed =
            drawingOf(QStringLiteral("barcodeType=\"57\" code=\"STALWEN\" borderType=\"2\" borderWidth=\"3\""));
        const Element root = named(boxed, QStringLiteral("svg")).first();
        // The border counts in modules and is scaled with them: 74 plus 3 on both sides is 80
        // modules, or 800 units.
        QCOMPARE(number(root, "width"), (74.0 + 2 * 3) * 10);
        QCOMPARE(number(root, "height"), (72.0 + 2 * 3) * 10);
        const QList<Element> circles = named(boxed, QStringLiteral("circle"));
        QCOMPARE(circles.size(), 6);
        QStringList fills;
        for (const Element &circle : circles)
            fills << circle.attributes.value(QLatin1String("fill")).toString();
        // Later SVG elements cover earlier ones, so the order of the colours matters for the rings
        // to show.
        QCOMPARE(fills, (QStringList{"#000000", "#FFFFFF", "#000000", "#FFFFFF", "#000000", "#FFFFFF"}));
        QVERIFY(!named(boxed, QStringLiteral("path")).isEmpty());
    }

    void escapedTextReadsBackUnchanged()
    {
        const QByteArray svg = drawingOf(QStringLiteral("barcodeType=\"20\" code=\"A&amp;B&lt;C&gt;\" foreColor=\"#80ff00\""));
        QVERIFY(wellFormed(svg, m_dir.filePath(QStringLiteral("escaped.svg"))));
        // The reader resolves entities, so equality here means the drawing escaped the code
        // exactly once.
        QCOMPARE(named(svg, QStringLiteral("text")).first().text, QStringLiteral("A&B<C>"));
        QCOMPARE(named(svg, QStringLiteral("desc")).first().text, QStringLiteral("A&B<C>"));
        QCOMPARE(named(svg, QStringLiteral("g")).first().attributes.value(QLatin1String("fill")).toString(),
                 QStringLiteral("#80FF00"));
    }

    void malformedColourGivesNoDrawing_data()
    {
        QTest::addColumn<QByteArray>("foreground");
        QTest::addColumn<QByteArray>("background");
        QTest::addColumn<bool>("drawn");
        // This valid row shows that the symbol itself can be drawn, so the empty results below
        // come from the colour.
        QTest::newRow("lower case is fine") << QByteArray("80ff00") << QByteArray("ffffff") << true;
        QTest::newRow("not hex") << QByteArray("12345G") << QByteArray("ffffff") << false;
        QTest::newRow("with alpha") << QByteArray("000000") << QByteArray("ffffff80") << false;
        QTest::newRow("short") << QByteArray("fff") << QByteArray("ffffff") << false;
    }
    void malformedColourGivesNoDrawing()
    {
        QFETCH(QByteArray, foreground);
        QFETCH(QByteArray, background);
        QFETCH(bool, drawn);
        zint_symbol *symbol = ZBarcode_Create();
        symbol->symbology = BARCODE_CODE128;
        const QByteArray code("STALWEN");
        ZBarcode_Encode(symbol, reinterpret_cast<const unsigned char *>(code.constData()), code.size());
        // qstrncpy ends the string within the buffer whatever the length of the input. The colours
        // are set on the symbol directly, which lets malformed ones reach the plotter.
        qstrncpy(symbol->fgcolour, foreground.constData(), sizeof symbol->fgcolour);
        qstrncpy(symbol->bgcolour, background.constData(), sizeof symbol->bgcolour);
        const QByteArray svg = PagrexBarcodeItem::plotSvg(symbol);
        // The symbol stays the test's own to delete; the drawing is a separate byte array and
        // outlives it.
        ZBarcode_Delete(symbol);
        QCOMPARE(!svg.isEmpty(), drawn);
    }

    void rejectedCodeGivesBackgroundOnly()
    {
        const QByteArray svg = drawingOf(QStringLiteral("barcodeType=\"13\" code=\"abc\" borderType=\"2\" borderWidth=\"2\""));
        const Element root = named(svg, QStringLiteral("svg")).first();
        // Letters are no EAN-13 code, so there are no modules and no quiet zone: just the border
        // of 2 on each side, 4 in all.
        QCOMPARE(number(root, "width"), 4.0);
        QCOMPARE(number(root, "height"), 4.0);
        QVERIFY(named(svg, QStringLiteral("text")).isEmpty());
        // The background and the four sides of the box.
        QCOMPARE(named(svg, QStringLiteral("rect")).size(), 5);
    }

    // The painter.

    void scaledByTheNarrowerSide()
    {
        const QByteArray svg = document(20, 10, "<rect x=\"0\" y=\"0\" width=\"20\" height=\"10\" />\n");
        const QImage image = painted(svg, QSize(100, 100), QRectF(0, 0, 100, 100));
        // The width allows a factor of 5 and the height 10. The smaller one wins, so 20 by 10
        // becomes 100 by 50, placed at the top left.
        QCOMPARE(inkBox(image), QRect(0, 0, 100, 50));
    }

    void textRaisedAndCentredByTruncatedHalfWidth()
    {
        // A text whose bounding width on this device is odd.
        QImage probe = blank(200, 40);
        QFont font(QStringLiteral("Helvetica"));
        font.setPixelSize(20);
        QString text;
        for (const QString candidate : {"1", "12", "123", "A", "AB", "ABC", "W", "WX", "x1", "%"}) {
            // Only an odd width tells truncation from exact halving: 11 gives 5 instead of 5.5.
            // The widths depend on the installed font, hence the search.
            if (QFontMetrics(font, &probe).boundingRect(candidate).width() % 2 == 1) {
                text = candidate;
                break;
            }
        }
        QVERIFY(!text.isEmpty());
        const int width = QFontMetrics(font, &probe).boundingRect(text).width();
        const QImage image = painted(document(200, 40, textElement(100, 30, 20, text)), QSize(200, 40),
                                     QRectF(0, 0, 200, 40));
        const auto reference = [&](double x, double y) {
            QImage expected = blank(200, 40);
            QPainter painter(&expected);
            painter.setFont(font);
            painter.setPen(Qt::black);
            painter.drawText(QPointF(x, y), text);
            return expected;
        };
        // The document and the target are the same size, so the scale is 1 and the offsets are
        // plain pixels: half the width to the left, one pixel up.
        QCOMPARE(image, reference(100 - (width - 1) / 2, 29));
        QVERIFY(image != reference(100 - (width - 1) / 2, 30));
    }

    void textFilterRemovesItsMatches()
    {
        const QByteArray filtered = document(200, 40, textElement(100, 30, 20, QStringLiteral("ABCHK")));
        const QByteArray plain = document(200, 40, textElement(100, 30, 20, QStringLiteral("ABC")));
        const QImage image = painted(filtered, QSize(200, 40), QRectF(0, 0, 200, 40), true, nullptr,
                                     QStringLiteral(".{2}$"));
        // Equal images also show that the text is centred after the filter has run; centring the
        // five letters first would shift the remaining three.
        QCOMPARE(image, painted(plain, QSize(200, 40), QRectF(0, 0, 200, 40)));
        QVERIFY(image != painted(filtered, QSize(200, 40), QRectF(0, 0, 200, 40)));
        // Without the text flag nothing of it is drawn.
        QCOMPARE(inkBox(painted(plain, QSize(200, 40), QRectF(0, 0, 200, 40), false)), QRect());
    }

    void clippedButOnePixelRightAndBelow()
    {
        const QByteArray svg = document(50, 20, "<rect x=\"-10\" y=\"-10\" width=\"70\" height=\"40\" />\n");
        const QImage image = painted(svg, QSize(100, 60), QRectF(10, 10, 50, 20));
        // The rectangle overlaps the document by 10 on all sides, yet ink starts exactly at 10,10
        // and ends one pixel beyond the 50 by 20 target.
        QCOMPARE(inkBox(image), QRect(10, 10, 51, 21));
    }

    void foreignRootIsRefused()
    {
        bool ok = true;
        QImage image = blank(50, 50);
        QPainter painter(&image);
        BarcodeSvgPainter svgPainter("<?xml version=\"1.0\"?>\n<html><rect/></html>", &painter, QRectF(0, 0, 50, 50));
        ok = svgPainter.paint(true, true);
        QVERIFY(!ok);
        QCOMPARE(svgPainter.errorString(), QStringLiteral("Invalid SVG stream"));
        // Malformed XML ends the painting too.
        ok = true;
        // The g and svg elements are never closed. The flag was set to true before, so a false can
        // only come from paint.
        painted("<svg width=\"10\" height=\"10\"><g><rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" />",
                QSize(10, 10), QRectF(0, 0, 10, 10), true, &ok);
        QVERIFY(!ok);
    }

    void zeroWidthDocumentPaintsNothing()
    {
        bool ok = false;
        const QImage image = painted(document(0, 10, "<rect x=\"0\" y=\"0\" width=\"5\" height=\"5\" />\n"),
                                     QSize(40, 40), QRectF(0, 0, 40, 40), true, &ok);
        // A width of 0 leaves nothing to scale by. The painter counts that as success and draws
        // nothing, not even an error.
        QVERIFY(ok);
        QCOMPARE(inkBox(image), QRect());
    }

    void errorDrawings_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<bool>("showError");
        QTest::addColumn<bool>("inked");
        QTest::newRow("empty, shown") << QByteArray() << true << true;
        QTest::newRow("empty, hidden") << QByteArray() << false << false;
        QTest::newRow("error text, shown") << QByteArray("error: no data") << true << true;
        QTest::newRow("error text, hidden") << QByteArray("error: no data") << false << false;
    }
    void errorDrawings()
    {
        QFETCH(QByteArray, svg);
        QFETCH(bool, showError);
        QFETCH(bool, inked);
        QImage image = blank(120, 40);
        {
            // The inner block ends the painter before the image is examined.
            QPainter painter(&image);
            BarcodeSvgPainter svgPainter(svg, &painter, QRectF(0, 0, 120, 40));
            // Painting fails in all four rows; the flag decides only whether something is drawn in
            // place of the barcode.
            QVERIFY(!svgPainter.paint(true, showError));
        }
        QCOMPARE(!inkBox(image).isNull(), inked);
    }
};

// Supplies main with the application object that fonts and painting need. The moc file is included
// below because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestPagrexBarcodeSvg)
#include "tst_pagrexbarcodesvg.moc"
