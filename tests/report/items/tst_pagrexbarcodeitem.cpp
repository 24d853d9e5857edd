/*
 * Checks barcode items from their definition XML through zint to the drawn symbol. The barcode and
 * page helpers build a report as text, which is either read into a PagrexDef for inspection or run
 * to a PDF and rasterised by printed. Pictures go to an outside decoder, so a test compares the
 * content a scanner would see and not the bars. The encode function of the item is replaced once
 * for the whole run by loggedEncode, which still calls zint but notes its input in g_log; init
 * clears that log before each test row, so call counts start at zero.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexbarcodedata.h"
#include "report/items/pagrexbarcodeitem.h"
#include "report/items/pagrexitemsregistration.h"

#include "itemstestsupport.h"
#include "support/report/pagrextestdatasource.h"

#include <QPainter>
#include <QPixmap>
#include <QTemporaryDir>
#include <QtTest>

#include <zint.h>

using namespace ItemsTest;

namespace {

// At 300 dpi a millimetre is about 11.8 pixels, so a symbol 60 mm wide covers about 709 pixels.
constexpr int kPdfDpi = 300;

// What zint was handed, seen through the encoding seam.
struct EncodeLog
{
    int calls = 0;
    int option1 = 0;
    int option2 = 0;
    // Unlike the options and the primary text, this is read after the encoding.
    int symbology = 0;
    QByteArray primary;
    // An input to loggedEncode, not a record: a test sets it to make the drawing fail after the
    // encoding.
    bool spoilColour = false;
};
// Global because the encode function is a plain function that gets no context of its own.
EncodeLog g_log;

int loggedEncode(zint_symbol *symbol, const unsigned char *data, int length)
{
    ++g_log.calls;
    // Copied before the call, so the log holds what the item asked for even if the encoder changes
    // the struct.
    g_log.option1 = symbol->option_1;
    g_log.option2 = symbol->option_2;
    g_log.primary = QByteArray(symbol->primary);
    const int result = ZBarcode_Encode(symbol, data, length);
    // Read after the call to get the type that was really used: the row with type xyz is written
    // as 0 but expects 20 here.
    g_log.symbology = symbol->symbology;
    // Spoiled only after encoding, so the encoder's result stands and it is the later drawing that
    // finds a colour that is not hexadecimal.
    if (g_log.spoilColour)
        qstrncpy(symbol->fgcolour, "XYZ", sizeof symbol->fgcolour);
    return result;
}

// Keeps the fraction, for example 12 mm gives 141.7; callers cut it to whole pixels or allow a
// tolerance.
double pixels(double mm, int dpi = kPdfDpi)
{
    return mm * dpi / 25.4;
}

// The attributes go in as they are and must already be valid XML, while the text is escaped here,
// so quotes and angle brackets in it survive the reader.
QString barcode(const QString &attributes, const QRectF &mm = QRectF(20, 20, 60, 20), const QString &text = QString())
{
    return QStringLiteral("<barcode id=\"b\" posX=\"%1\" posY=\"%2\" width=\"%3\" height=\"%4\" %5>%6</barcode>")
        .arg(mm.x()).arg(mm.y()).arg(mm.width()).arg(mm.height()).arg(attributes, text.toHtmlEscaped());
}

// A 100 x 100 mm page without margins; one detail over the source.
QString page(const QString &items, const QString &source = QStringLiteral("one"), double detailHeight = 90)
{
    // The height is filled in by a later arg call, which takes the lowest marker left anywhere.
    // Items must therefore hold no text like %1, or the height would land there. The default of 90
    // mm fits one row on the page; 12 mm fits the five rows of "codes" on the first page.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"codes\" type=\"report\">"
                          "<options><pagesize width=\"100\" height=\"100\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin></options>"
                          "<datasources><datasource id=\"%2\" type=\"custom\"/></datasources>"
                          "<details><detail datasource=\"%2\" height=\"%3\"><items>%1</items></detail></details>"
                          "</Pagrex>")
        .arg(items, source)
        .arg(detailHeight);
}

// Darker than the anti-aliased edges of a PDF page.
constexpr int kInk = 160;

// The decoder needs white around a symbol, and a picture from toPixmap may be filled to its edge.
// A picture of 600 x 200 becomes 680 x 280.
QImage padded(const QImage &image, int margin = 40)
{
    QImage out(image.width() + 2 * margin, image.height() + 2 * margin, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    painter.drawImage(margin, margin, image);
    return out;
}

// The cast is unchecked and both lists must have an entry, so call it only after a page whose
// first item is a barcode was read with success. The pointer is for use while the definition
// lives.
PagrexBarcodeItem *firstBarcode(PagrexDef *definition)
{
    return static_cast<PagrexBarcodeItem *>(definition->details().first()->reportItems().first());
}

} // namespace

class TestPagrexBarcodeItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // One running number for scans and PDFs, so no test overwrites the file of another.
    int m_files = 0;

    // What the outside decoder reads from the picture, one symbol a line.
    QStringList decoded(const QImage &image)
    {
        const QString file = m_dir.filePath(QStringLiteral("scan%1.png").arg(++m_files));
        // Gives a failed save its own answer, since an empty list means that the decoder found
        // nothing.
        if (!image.save(file))
            return {QStringLiteral("unsaved")};
        // With --raw the decoder leaves out the type name before the content, so the lines compare
        // directly with the encoded value.
        return run(QStringLiteral("zbarimg"), {QStringLiteral("--nodbus"), QStringLiteral("--quiet"),
                                               QStringLiteral("--raw"), file})
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // The report on a PDF page rasterised at 300 dpi; null when the run failed.
    QImage printed(Pagrex &pagrex, const QString &xml, QString *pdf = nullptr)
    {
        const QString file = m_dir.filePath(QStringLiteral("page%1.pdf").arg(++m_files));
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        // The null image tells the caller of the failure, so tests check isNull before they
        // measure or decode; inkBox of a null image would look like an empty page.
        if (!pagrex.lastRunSucceeded()) {
            qWarning() << pagrex.lastErrorMessage();
            return QImage();
        }
        // Set only after a successful run.
        if (pdf)
            *pdf = file;
        return pdfImage(file, kPdfDpi);
    }
    QImage printed(const QString &xml, QString *pdf = nullptr)
    {
        // A new engine for each call, so parameters and errors of one run don't reach the next.
        Pagrex pagrex;
        return printed(pagrex, xml, pdf);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Registration comes before any definition is read, because the reader has to know the
        // item type to create it.
        registerPagrexItems();
        PagrexBarcodeItem::setEncodeFunction(loggedEncode);
        PagrexTestDataSource::registerSource(QStringLiteral("one"), {QStringLiteral("c")}, {{1}});
        // Repeats A and B in a row and then returns to A, which gives five rows but three changes
        // of value.
        PagrexTestDataSource::registerSource(QStringLiteral("codes"), {QStringLiteral("c")},
                                             {{QStringLiteral("A")}, {QStringLiteral("A")}, {QStringLiteral("B")},
                                              {QStringLiteral("B")}, {QStringLiteral("A")}});
        // The null string in the middle stands between two real values, so a symbol left over from
        // the row above would show.
        PagrexTestDataSource::registerSource(QStringLiteral("gaps"), {QStringLiteral("c")},
                                             {{QStringLiteral("A")}, {QString()}, {QStringLiteral("B")}});
    }
    void init()
    {
        // Runs before each data row too, and also clears spoilColour.
        g_log = EncodeLog();
    }

    // Read back by the outside decoder.

    void decodedFromThePrintedSymbol_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<int>("rotation");
        QTest::addColumn<QString>("expected");
        struct Code
        {
            const char *name;
            QString attributes;
            QString expected;
            bool linear;
        };
        // EAN-13 gets twelve digits and reads back thirteen: the weighted sum of 123456789012 is
        // 92, so the check digit is 8.
        const QList<Code> codes = {
            {"Code 128", QStringLiteral("barcodeType=\"20\" code=\"ABC-123\""), QStringLiteral("ABC-123"), true},
            {"Code 39", QStringLiteral("barcodeType=\"8\" code=\"ABC123\""), QStringLiteral("ABC123"), true},
            {"EAN-13", QStringLiteral("barcodeType=\"13\" code=\"123456789012\""), QStringLiteral("1234567890128"), true},
            {"QR Code", QStringLiteral("barcodeType=\"58\" code=\"STALWEN-42\""), QStringLiteral("STALWEN-42"), false},
        };
        // Counts over all codes and spreads the variants without a full cross product. Text falls
        // on even rows, which are 0 and 180 degrees; dark red on rows 1, 4, 7, 10 and 13; the box
        // on rows 3, 7 and 11, as row 15 is a QR code.
        int row = 0;
        for (const Code &code : codes) {
            for (int rotation : {0, 90, 180, 270}) {
                QString attributes = code.attributes;
                if (rotation != 0)
                    attributes += QStringLiteral(" rotation=\"%1\"").arg(rotation);
                const bool withText = row % 2 == 0;
                if (!withText)
                    attributes += QStringLiteral(" showText=\"false\"");
                if (row % 3 == 1)
                    attributes += QStringLiteral(" foreColor=\"#800000\"");
                // A box needs a quiet zone inside it, which zint gives linear symbols only.
                const bool box = row % 4 == 3 && code.linear;
                if (box)
                    attributes += QStringLiteral(" borderType=\"2\" borderWidth=\"1\" whiteSpace=\"10\"");
                QTest::addRow("%s, %d degrees%s%s%s", code.name, rotation, withText ? ", text" : "",
                              row % 3 == 1 ? ", dark red" : "", box ? ", box" : "")
                    << attributes << rotation << code.expected;
                ++row;
            }
        }
    }
    void decodedFromThePrintedSymbol()
    {
        QFETCH(QString, attributes);
        QFETCH(int, rotation);
        QFETCH(QString, expected);
        // True for 90 and 270 degrees, where the symbol runs down the page and needs a tall box:
        // 90 % 180 is 90, but 180 % 180 is 0.
        const bool upright = rotation % 180 != 0;
        const QRectF box = upright ? QRectF(40, 20, 20, 60) : QRectF(20, 20, 60, 20);

        PagrexDef definition;
        QVERIFY(readInto(&definition, page(barcode(attributes, box))));
        // The same 1:3 proportion as the box in millimetres.
        const QSize size = upright ? QSize(200, 600) : QSize(600, 200);
        const QImage picture = firstBarcode(&definition)->toPixmap(size).toImage();
        QCOMPARE(picture.size(), size);
        QCOMPARE(decoded(padded(picture)), QStringList{expected});

        // Second path for the same item, through the report engine and the PDF. The page itself
        // supplies the white margin here, so no padding is needed.
        const QImage sheet = printed(page(barcode(attributes, box)));
        QVERIFY(!sheet.isNull());
        QCOMPARE(decoded(sheet), QStringList{expected});
    }

    void quarterTurnsStayInTheirBox_data()
    {
        QTest::addColumn<int>("rotation");
        QTest::newRow("90") << 90;
        QTest::newRow("270") << 270;
    }
    void quarterTurnsStayInTheirBox()
    {
        QFETCH(int, rotation);
        const QRectF mm(40, 20, 20, 60);
        const QImage sheet = printed(page(barcode(
            QStringLiteral("barcodeType=\"20\" code=\"ABC-123\" heightRatio=\"15\" rotation=\"%1\"").arg(rotation), mm)));
        QVERIFY(!sheet.isNull());
        const QRect ink = inkBox(sheet, kInk);
        // Two pixels of slack on each side for rounding and soft edges: the left edge at 40 mm is
        // pixel 472.4, so ink may start from 470.4.
        const QRectF allowed(pixels(mm.x()) - 2, pixels(mm.y()) - 2, pixels(mm.width()) + 4, pixels(mm.height()) + 4);
        QVERIFY2(allowed.contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y())
                                                       .arg(ink.width()).arg(ink.height())));
        // The symbol runs along the whole height of its box.
        QVERIFY2(ink.height() >= pixels(mm.height()) - 3, qPrintable(QString::number(ink.height())));
        QCOMPARE(decoded(sheet), QStringList{QStringLiteral("ABC-123")});
    }

    // Definition XML.

    void roundTrip_data()
    {
        // The options are the values handed to zint, encodedAs the type after the encoding.
        // "written" holds whole attributes, "notWritten" bare names.
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("written");
        QTest::addColumn<QStringList>("notWritten");
        QTest::addColumn<int>("option1");
        QTest::addColumn<int>("option2");
        QTest::addColumn<int>("encodedAs");
        const QStringList optional = {"heightRatio", "heightFactor", "whiteSpace", "borderType", "borderWidth",
                                      "foreColor", "backColor", "scale", "rotation", "cols", "vers", "secure",
                                      "primary", "mode", "showText"};
        // zint's own defaults stand for options the item leaves alone: option 1 -1, option 2 0.
        QTest::newRow("defaults are not written")
            << "code=\"ABC\"" << QStringList{"barcodeType=\"13\"", "code=\"ABC\""} << optional << -1 << 0 << 13;
        QTest::newRow("heightFactor becomes heightRatio")
            << "barcodeType=\"20\" code=\"ABC\" heightFactor=\"30\"" << QStringList{"heightRatio=\"30\""}
            << QStringList{"heightFactor"} << -1 << 0 << 20;
        QTest::newRow("heightRatio wins") << "barcodeType=\"20\" code=\"ABC\" heightRatio=\"12\" heightFactor=\"30\""
                                          << QStringList{"heightRatio=\"12\""} << QStringList{"heightFactor"} << -1 << 0
                                          << 20;
        // The type may be given by name, but it is written as a number.
        QTest::newRow("EAN13 is 13") << "barcodeType=\"EAN13\" code=\"123456789012\""
                                     << QStringList{"barcodeType=\"13\""} << QStringList() << -1 << 0 << 13;
        QTest::newRow("xyz is 0, printed as Code 128") << "barcodeType=\"xyz\" code=\"ABC\""
                                                       << QStringList{"barcodeType=\"0\""} << QStringList() << -1 << 0
                                                       << 20;
        QTest::newRow("showText 0") << "barcodeType=\"20\" code=\"ABC\" showText=\"0\""
                                    << QStringList{"showText=\"false\""} << QStringList() << -1 << 0 << 20;
        QTest::newRow("scale kept") << "barcodeType=\"20\" code=\"ABC\" scale=\"2.5\"" << QStringList{"scale=\"2.50\""}
                                    << QStringList() << -1 << 0 << 20;
        // A named colour is written in hexadecimal, and a white background counts as the default
        // and is left out.
        QTest::newRow("red") << "barcodeType=\"20\" code=\"ABC\" foreColor=\"red\" backColor=\"#FFFFFF\""
                             << QStringList{"foreColor=\"#ff0000\""} << QStringList{"backColor"} << -1 << 0 << 20;
        // The two border attributes are written together, even when only one of them was given.
        QTest::newRow("border pair") << "barcodeType=\"20\" code=\"ABC\" borderType=\"1\""
                                     << QStringList{"borderType=\"1\"", "borderWidth=\"0\""} << QStringList() << -1 << 0
                                     << 20;
        // vers and cols compete for option 2, mode and secure for option 1. Here 5 beats 3 and 4
        // beats 2, yet all four are still written.
        QTest::newRow("vers wins over cols, mode over secure")
            << "barcodeType=\"58\" code=\"ABC\" cols=\"3\" vers=\"5\" secure=\"2\" mode=\"4\""
            << QStringList{"cols=\"3\"", "vers=\"5\"", "secure=\"2\"", "mode=\"4\""} << QStringList() << 4 << 5 << 58;
        QTest::newRow("cols and secure alone") << "barcodeType=\"58\" code=\"ABC\" cols=\"3\" secure=\"2\""
                                               << QStringList{"cols=\"3\"", "secure=\"2\""}
                                               << QStringList{"vers", "mode"} << 2 << 3 << 58;
    }
    void roundTrip()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, written);
        QFETCH(QStringList, notWritten);
        QFETCH(int, option1);
        QFETCH(int, option2);
        QFETCH(int, encodedAs);
        PagrexDef definition;
        QVERIFY(readInto(&definition, page(barcode(attributes, QRectF(1, 2, 30, 10), QStringLiteral("content")))));
        // Reading the definition already encodes, and does so just once.
        QCOMPARE(g_log.calls, 1);
        QCOMPARE(g_log.option1, option1);
        QCOMPARE(g_log.option2, option2);
        QCOMPARE(g_log.symbology, encodedAs);
        // The namespace is needed because the local list "written" hides the helper function.
        const QString text = ItemsTest::written(&definition);
        const QRegularExpression element(QStringLiteral("<barcode [^>]*>content</barcode>"));
        const QString item = element.match(text).captured(0);
        QVERIFY2(!item.isEmpty(), qPrintable(text));
        // The leading space makes the match start at an attribute name and not inside a longer
        // one; below, the equals sign ends it.
        for (const QString &attribute : written)
            QVERIFY2(item.contains(QLatin1Char(' ') + attribute), qPrintable(item));
        for (const QString &name : notWritten)
            QVERIFY2(!item.contains(QLatin1Char(' ') + name + QLatin1Char('=')), qPrintable(item));
        // What was written reads back to the same element and the same drawing.
        PagrexDef again;
        QVERIFY(readInto(&again, text));
        QCOMPARE(element.match(ItemsTest::written(&again)).captured(0), item);
        QCOMPARE(firstBarcode(&again)->barcodeData()->svg, firstBarcode(&definition)->barcodeData()->svg);
    }

    void scaleChangesNothingDrawn()
    {
        PagrexDef plain;
        QVERIFY(readInto(&plain, page(barcode(QStringLiteral("barcodeType=\"20\" code=\"ABC\"")))));
        PagrexDef scaled;
        QVERIFY(readInto(&scaled, page(barcode(QStringLiteral("barcodeType=\"20\" code=\"ABC\" scale=\"2.5\"")))));
        // The scale is kept for writing back, but the drawing is the same with and without it.
        QCOMPARE(firstBarcode(&scaled)->barcodeData()->scale, 2.5);
        QCOMPARE(firstBarcode(&scaled)->barcodeData()->svg, firstBarcode(&plain)->barcodeData()->svg);
    }

    void longPrimaryKeepsItsStart()
    {
        // 150 sevens and then 50 nines, so the 127 characters kept must all be sevens and a text
        // cut from the wrong end would show.
        const QString primary = QString(QLatin1Char('7')).repeated(150) + QString(QLatin1Char('9')).repeated(50);
        PagrexDef definition;
        QVERIFY(readInto(&definition, page(barcode(
            QStringLiteral("barcodeType=\"57\" code=\"STALWEN\" primary=\"%1\"").arg(primary)))));
        QCOMPARE(g_log.primary, primary.left(127).toLatin1());
        QVERIFY(ItemsTest::written(&definition).contains(QStringLiteral("primary=\"%1\"").arg(primary.left(127))));
    }

    // Per row.

    void encodedOnlyWhenTheValueChanges()
    {
        const QImage sheet = printed(page(barcode(QStringLiteral("barcodeType=\"20\" resource=\"datasource\""),
                                                  QRectF(20, 1, 60, 10), QStringLiteral("codes.c")),
                                          QStringLiteral("codes"), 12));
        QVERIFY(!sheet.isNull());
        // One call each for the first, third and fifth row. The total also shows that reading the
        // definition made no call, as no row value was known yet.
        QCOMPARE(g_log.calls, 3);
        QStringList rows;
        // Cuts the page into strips of one row each, so that a symbol is credited to the row it
        // was printed in.
        for (int row = 0; row < 5; ++row)
            rows << decoded(sheet.copy(0, int(pixels(12 * row)), sheet.width(), int(pixels(12))));
        QCOMPARE(rows, (QStringList{"A", "A", "B", "B", "A"}));
    }

    void emptyValuePaintsNothing()
    {
        const QImage sheet = printed(page(barcode(QStringLiteral("barcodeType=\"20\" resource=\"datasource\" printWhen=\"true\""),
                                                  QRectF(20, 1, 60, 10), QStringLiteral("gaps.c")),
                                          QStringLiteral("gaps"), 12));
        QVERIFY(!sheet.isNull());
        QCOMPARE(decoded(sheet.copy(0, 0, sheet.width(), int(pixels(12)))), QStringList{"A"});
        QVERIFY(inkBox(sheet.copy(0, int(pixels(12)), sheet.width(), int(pixels(12))), kInk).isNull());
        QCOMPARE(decoded(sheet.copy(0, int(pixels(24)), sheet.width(), int(pixels(12)))), QStringList{"B"});

        // An item without definition or value reports failure and draws nothing, not even an
        // error.
        PagrexBarcodeItem item(nullptr);
        QVERIFY(!item.updateBarcode());
        QVERIFY(inkBox(item.toPixmap(QSize(120, 40)).toImage()).isNull());
        // Just the rows with A and B; neither the empty row nor the bare item reached the encoder.
        QCOMPARE(g_log.calls, 2);
    }

    void sourcesWithQuotes_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("param") << "resource=\"param\"" << "q" << "a\"b'c";
        // The value holds both kinds of quote and is placed inside a quoted string of the
        // expression, so it must not end that string early.
        QTest::newRow("exp") << "resource=\"exp\"" << "'[' + '$P{q}' + ']'" << "[a\"b'c]";
        QTest::newRow("tpl") << "resource=\"tpl\"" << "[$P{q}] \"it's\"" << "[a\"b'c] \"it's\"";
    }
    void sourcesWithQuotes()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, text);
        QFETCH(QString, expected);
        Pagrex pagrex;
        // Set before the run, because all three kinds of source look up the same parameter.
        pagrex.addParameter(QStringLiteral("q"), QStringLiteral("a\"b'c"));
        const QImage sheet = printed(pagrex, page(barcode("barcodeType=\"20\" " + attributes, QRectF(5, 20, 90, 20),
                                                          text)));
        QVERIFY(!sheet.isNull());
        QCOMPARE(decoded(sheet), QStringList{expected});
    }

    void codeNinetyThreeShowsItsCode_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::newRow("check characters hidden") << QString();
        QTest::newRow("check characters on") << QStringLiteral("cols=\"1\"");
    }
    void codeNinetyThreeShowsItsCode()
    {
        QFETCH(QString, attributes);
        QString pdf;
        const QImage sheet = printed(page(barcode("barcodeType=\"25\" code=\"ABC\" " + attributes)), &pdf);
        QVERIFY(!sheet.isNull());
        // The whole word list of the page is compared, so check characters printed beside the code
        // would fail the test in both rows.
        QCOMPARE(pdfWords(pdf), QStringList{"ABC"});
        QCOMPARE(decoded(sheet), QStringList{"ABC"});
    }

    void missingDrawingShowsAnErrorOnlyWhereErrorsShow()
    {
        // Has to be set before the definition is read, since that is when the item encodes.
        g_log.spoilColour = true;
        PagrexDef definition;
        QVERIFY(readInto(&definition, page(barcode(QStringLiteral("barcodeType=\"20\" code=\"ABC\"")))));
        PagrexBarcodeItem *item = firstBarcode(&definition);
        QVERIFY(item->barcodeData()->svg.isEmpty());
        QVERIFY(!item->updateBarcode());
        // The same item with no drawing leaves ink in the pixmap, where errors show, but none on
        // the printed page below.
        QVERIFY(!inkBox(item->toPixmap(QSize(300, 100)).toImage()).isNull());
        const QImage sheet = printed(page(barcode(QStringLiteral("barcodeType=\"20\" code=\"ABC\""))));
        QVERIFY(!sheet.isNull());
        QVERIFY(inkBox(sheet, kInk).isNull());
    }

    // Designer.

    void defaultsForEditor()
    {
        PagrexBarcodeItem item(nullptr);
        item.setDefaultForEditor();
        QCOMPARE(item.itemData()->value().toString(), QStringLiteral("503102187159"));
        QCOMPARE(item.sceneSize(), QSizeF(110, 50));
        QVERIFY(!item.barcodeData()->svg.isEmpty());
        // The list is compared in order, so the order of the resources counts as well.
        QCOMPARE(item.availableResources(), (QList<int>{0, 1, 4, 11, 10}));
        QStringList names;
        // A number without a symbology gives an empty name, as 5 does below. Counting upwards
        // makes the first and last names those of the lowest and highest named types.
        for (int symbology = 0; symbology <= 143; ++symbology)
            if (!PagrexBarcodeItem::symbologyName(symbology).isEmpty())
                names << PagrexBarcodeItem::symbologyName(symbology);
        QCOMPARE(names.size(), 85);
        QCOMPARE(names.first(), QStringLiteral("Code 11"));
        QCOMPARE(PagrexBarcodeItem::symbologyName(13), QStringLiteral("EAN"));
        QCOMPARE(names.last(), QStringLiteral("UPNQR"));
        QVERIFY(PagrexBarcodeItem::symbologyName(5).isEmpty());
    }
};

// Supplies main with the application object that pixmaps need. The class is declared in a source
// file, so its moc output has to be included after it.
QTEST_MAIN(TestPagrexBarcodeItem)
#include "tst_pagrexbarcodeitem.moc"
