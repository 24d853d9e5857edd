/*
 * Checks the rich text item from reading its content to printing it, along with frames and images
 * that share a report with it. Some tests read a definition and question the item or its
 * QTextDocument directly; others run a whole report into a temporary directory and examine the
 * PDF, HTML or Excel file. Small helpers nest the XML: textElement goes into detail, and detail
 * into pageReport. initTestCase registers the item types and the two data sources first, and the
 * reports depend on both.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrextextdata.h"
#include "report/items/pagrextextitem.h"

#include "imagetestsupport.h"
#include "support/report/testhttpserver.h"
#include "itemstestsupport.h"
#include "support/report/pagrextestdatasource.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QtTest>

using namespace ItemsTest;

namespace {

// The content is escaped, so HTML passed in becomes the text of the element instead of child
// elements. The attributes go in as they are and must be valid XML.
QString textElement(const QString &attributes, const QString &content, double x = 0, double y = 0,
                    double width = 80, double height = 10)
{
    return QStringLiteral("<text id=\"memo\" posX=\"%1\" posY=\"%2\" width=\"%3\" height=\"%4\" fontName=\"Liberation Sans\" "
                          "fontSize=\"10\" %5>%6</text>")
        .arg(x).arg(y).arg(width).arg(height).arg(attributes, content.toHtmlEscaped());
}

// Searches the details in order and returns null when there is no text item, so callers check the
// result before using it.
PagrexTextItem *firstText(PagrexDef &definition)
{
    for (PagrexSection *detail : definition.details()) {
        for (PagrexItem *item : detail->reportItems()) {
            if (auto *text = dynamic_cast<PagrexTextItem *>(item))
                return text;
        }
    }
    return nullptr;
}

// Gives "L1" to "L<count>" with no line feed after the last, so a plain text item made from it has
// exactly count lines.
QString numberedLines(int count)
{
    QStringList lines;
    for (int n = 1; n <= count; ++n)
        lines << QStringLiteral("L%1").arg(n);
    return lines.join(QLatin1Char('\n'));
}

// The "L<n>" numbers pdftotext finds on one page, in reading order.
QList<int> pageLines(const QString &file, int page)
{
    // First and last page are set to the same number, which limits the output to that one page.
    const QString text = ItemsTest::run(QStringLiteral("pdftotext"),
                                        {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                         QString::number(page), file, QStringLiteral("-")});
    QList<int> numbers;
    // The word boundaries keep an L inside a longer word from counting; "L12" gives 12.
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\bL(\\d+)\\b")).globalMatch(text);
    while (it.hasNext())
        numbers << it.next().captured(1).toInt();
    return numbers;
}

// A report of the given kind on a 100 x 60 mm page without margins.
QString pageReport(const QString &type, const QString &sections, const QString &options = QString())
{
    // The type is "report" or "textdoc" in these tests. Extra options land inside the options
    // element, after the margins. Both data sources are declared whichever one the detail uses.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"texts\" type=\"%1\">"
                          "<options><pagesize width=\"100\" height=\"60\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin>%3</options>"
                          "<datasources><datasource id=\"ds\" type=\"custom\"/>"
                          "<datasource id=\"files\" type=\"custom\"/></datasources>%2</Pagrex>")
        .arg(type, sections, options);
}

// One detail zone, bound by default to the source "ds" and 12 mm high. Attributes passed in
// replace that default height, so they have to bring their own.
QString detail(const QString &items, const QString &attributes = QStringLiteral("height=\"12\""),
               const QString &source = QStringLiteral("ds"))
{
    return QStringLiteral("<details><detail datasource=\"%1\" %2><items>%3</items></detail></details>")
        .arg(source, attributes, items);
}

} // namespace

class TestPagrexTextItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the output files, so that a test can keep an earlier file and compare it with a
    // later one, as pagesContinueTheText does.
    int m_runs = 0;

    // The suffix selects the output: "html", "xls" for Excel HTML, and PDF for anything else. The
    // caller supplies the Pagrex so that it can change run settings first. A failed run logs its
    // message and returns an empty string.
    QString runTo(Pagrex &pagrex, const QString &xml, const QString &suffix = QStringLiteral("pdf"))
    {
        const QString file = m_dir.filePath(QStringLiteral("text%1.%2").arg(++m_runs).arg(suffix));
        pagrex.setReportXml(xml);
        if (suffix == QLatin1String("html"))
            pagrex.runReportToHtml(file);
        else if (suffix == QLatin1String("xls"))
            pagrex.runReportToExcelHtml(file);
        else
            pagrex.runReportToPdf(file);
        if (!pagrex.lastRunSucceeded()) {
            qWarning() << pagrex.lastErrorMessage();
            return QString();
        }
        return file;
    }
    // For tests that need no settings; the Pagrex lives just for this run.
    QString runTo(const QString &xml, const QString &suffix = QStringLiteral("pdf"))
    {
        Pagrex pagrex;
        return runTo(pagrex, xml, suffix);
    }
    // A file that cannot be opened gives an empty string, which then fails the caller's search for
    // its markup.
    static QString readAll(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // One record, so the detail prints once.
        PagrexTestDataSource::registerSource(QStringLiteral("ds"), {QStringLiteral("n")}, {{1}});
        // The column holds the path of a file that the tests never create, which
        // missingSourcesShowAMessage needs. The directory must be valid before the path is built.
        PagrexTestDataSource::registerSource(QStringLiteral("files"), {QStringLiteral("name")},
                                             {{m_dir.filePath(QStringLiteral("missing.txt"))}});
    }

    // Content.

    void plainText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("bold");
        // U+2028 is the line separator, which breaks the line without starting a new paragraph.
        QTest::newRow("line feed is a line break") << "a\nb" << QStringLiteral("a\u2028b") << false;
        QTest::newRow("markup keeps its meaning") << "<b>x</b>" << "x" << true;
    }
    void plainText()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(bool, bold);
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(textElement(QStringLiteral("plain=\"true\""), text))));
        PagrexTextItem *item = firstText(definition);
        QVERIFY(item);
        QTextDocument *doc = item->document();
        // A line feed turned into a paragraph would give two blocks. pieceHoldsTheLinesThatFit
        // also depends on plain text staying in a single block.
        QCOMPARE(doc->blockCount(), 1);
        // toRawText leaves the line separator as it is, whereas toPlainText would turn it into a
        // line feed and hide the difference.
        QCOMPARE(doc->toRawText(), shown);
        QTextCursor cursor(doc);
        // charFormat describes the character before the cursor, so position 1 asks about the first
        // character.
        cursor.setPosition(1);
        QCOMPARE(cursor.charFormat().fontWeight() > QFont::Normal, bold);
    }

    void attributesWritten_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QStringList>("absent");
        // The font and a black colour are written even when the element names no colour, while
        // switches that are not set leave no attribute behind.
        QTest::newRow("defaults") << QString()
            << QStringList{"useFont=\"true\"", "fontName=", "forecolor=\"#000000\""}
            << QStringList{"sizeFix", "defPosAndSize", "plain", "markdown"};
        // textElement always names a font, yet with useFont off neither that name nor the red
        // colour is written back.
        QTest::newRow("without its font") << "useFont=\"false\" forecolor=\"#ff0000\""
            << QStringList{"useFont=\"false\""} << QStringList{"fontName=", "forecolor"};
        // A switch given as "1" is read as on too, and comes back as "true".
        QTest::newRow("every switch on")
            << "sizeFix=\"true\" defPosAndSize=\"1\" plain=\"true\" markdown=\"true\""
            << QStringList{"sizeFix=\"true\"", "defPosAndSize=\"true\"", "plain=\"true\"", "markdown=\"true\""}
            << QStringList();
        // Off is expressed by leaving the attribute out, not by writing "false".
        QTest::newRow("switches off") << "sizeFix=\"false\" plain=\"false\"" << QStringList{"useFont=\"true\""}
                                      << QStringList{"sizeFix", "plain"};
    }
    void attributesWritten()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(textElement(attributes, QStringLiteral("<p>hi</p>")))));
        const QString xml = written(&definition);
        // Just the opening tag of the text element is searched, so an equal attribute on another
        // element cannot satisfy or spoil a check. Without a match the capture is empty, which the
        // next check reports.
        const QString element =
            QRegularExpression(QStringLiteral("<text [^>]*>")).match(xml).captured(0);
        QVERIFY2(!element.isEmpty(), qPrintable(xml));
        for (const QString &part : present)
            QVERIFY2(element.contains(part), qPrintable(element));
        for (const QString &part : absent)
            QVERIFY2(!element.contains(part), qPrintable(element));
        // XML requires < to be escaped in text but leaves > to the writer, so both spellings are
        // accepted.
        QVERIFY(xml.contains(QStringLiteral("&lt;p>hi&lt;/p>")) || xml.contains(QStringLiteral("&lt;p&gt;hi")));
    }

    // A URL is fetched with the definition; a URL column only names its column.
    void urlSources_data()
    {
        QTest::addColumn<QString>("resource");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QString>("shown");
        // One request exactly: a second fetch of the same page would fail the test as well.
        QTest::newRow("url") << "url" << 1 << "fetched text";
        QTest::newRow("url column") << "urlfromds" << 0 << QString();
    }
    void urlSources()
    {
        QFETCH(QString, resource);
        QFETCH(int, requests);
        QFETCH(QString, shown);
        TestHttpServer server;
        TestHttpServer::Reply reply;
        reply.body = "<p>fetched text</p>";
        // The reply has to be in place before the definition is read, because reading is what
        // sends the request.
        server.setReply("/page", reply);
        PagrexDef definition;
        const QString url = server.url(QStringLiteral("/page"));
        QVERIFY(readInto(&definition, report(textElement("resource=\"" + resource + "\"", url))));
        PagrexTextItem *item = firstText(definition);
        QVERIFY(item);
        // The item's data keeps the URL and the fetched text goes into the document alone, so the
        // address is not replaced by the content it led to.
        QCOMPARE(item->itemData()->text, url);
        QCOMPARE(server.requestCount(), requests);
        QCOMPARE(item->document()->toPlainText(), shown);
    }

    void missingSourcesShowAMessage_data()
    {
        QTest::addColumn<QString>("element");
        QTest::addColumn<QString>("shown");
        // One string carries both the attributes and the content of the element, split at the bar
        // by the test. Here the content names data source and column.
        QTest::newRow("file named by a column")
            << QStringLiteral("resource=\"filefromds\"") + QStringLiteral("|files.name")
            << "File not found: " + m_dir.filePath(QStringLiteral("missing.txt"));
        QTest::newRow("parameter") << QStringLiteral("resource=\"param\"|NoSuchParameter")
                                   << "Parameter not found: NoSuchParameter";
    }
    void missingSourcesShowAMessage()
    {
        QFETCH(QString, element);
        QFETCH(QString, shown);
        const QStringList parts = element.split(QLatin1Char('|'));
        const QString file = runTo(pageReport(QStringLiteral("report"),
                                              detail(textElement(parts.at(0), parts.at(1), 0, 0, 100, 12),
                                                     QStringLiteral("height=\"12\""), QStringLiteral("files"))));
        // A missing source does not fail the run; the message is printed in place of the text.
        QVERIFY(!file.isEmpty());
        // simplified turns line breaks into single spaces, so a message that wraps between words
        // is still found.
        const QString text = ItemsTest::run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")}).simplified();
        QVERIFY2(text.contains(shown), qPrintable(text));
    }

    // Breaking across pages.

    void pieceHoldsTheLinesThatFit()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(textElement(QStringLiteral("plain=\"true\""), numberedLines(50)))));
        PagrexTextItem *item = firstText(definition);
        QVERIFY(item);
        PagrexNullOutput output(nullptr);
        // Lays the document out, so that the line count and the line heights read below are those
        // the breaking works with.
        item->adjustSize(&output);
        const PagrexUnitConverter &converter = output.unitConverter();
        const QTextLayout *layout = item->document()->firstBlock().layout();
        QCOMPARE(layout->lineCount(), 50);
        // Heights of the first 20 lines, converted one by one to millimetres.
        double twenty = 0;
        for (int n = 0; n < 20; ++n)
            twenty += converter.pixelToMm(layout->lineAt(n).height());
        const double margin = converter.pixelToMm(item->document()->documentMargin());
        const double room = twenty + margin + converter.pixelToMm(layout->lineAt(20).height()) / 2;
        QVERIFY(qAbs(item->nextPieceHeight(room, &output) - (twenty + margin)) < 1e-9);
        QVERIFY(item->hasContinuation());
        // Painting the piece moves the start of the text past it. Lines count from 0, so startLine
        // 20 is the line reading L21, and the block stays 0 because the plain text is a single
        // block.
        item->paintContinuation(&output, QPointF());
        QCOMPARE(item->startBlock(), 0);
        QCOMPARE(item->startLine(), 20);
        // 1000 mm hold the remaining 30 lines, so this is the last piece, and painting it ends the
        // continuation.
        QVERIFY(item->nextPieceHeight(1000, &output) > 0);
        item->paintContinuation(&output, QPointF());
        QVERIFY(!item->hasContinuation());
        QCOMPARE(item->nextPieceHeight(-1, &output), -1.0);
    }

    // Every line once, in order; a page left out advances the text all the same.
    void pagesContinueTheText()
    {
        const QString xml = pageReport(
            QStringLiteral("report"),
            detail(textElement(QStringLiteral("plain=\"true\" canBreak=\"true\" autoHeight=\"true\""), numberedLines(50)),
                   QStringLiteral("height=\"12\" autoHeight=\"true\"")),
            QStringLiteral("<zoneBreak>true</zoneBreak>"));
        const QString whole = runTo(xml);
        QVERIFY(!whole.isEmpty());
        const int pages = pdfPageCount(whole);
        // The run with a page range further down asks for page 3, so there must be at least three.
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        QList<int> seen;
        for (int page = 1; page <= pages; ++page) {
            const QList<int> lines = pageLines(whole, page);
            QVERIFY(!lines.isEmpty());
            seen += lines;
        }
        QList<int> expected;
        for (int n = 1; n <= 50; ++n)
            expected << n;
        // Comparing with 1 to 50 in order catches a line lost at a page break as well as one
        // printed twice.
        QCOMPARE(seen, expected);

        Pagrex ranged;
        // The file made with this range has two pages, and its second is page 3 of the whole
        // report. If the skipped page 2 did not use up its lines, they would turn up there
        // instead.
        ranged.runSettings().pageRange = QStringLiteral("1,3");
        const QString skipping = runTo(ranged, xml);
        QVERIFY(!skipping.isEmpty());
        QCOMPARE(pdfPageCount(skipping), 2);
        QCOMPARE(pageLines(skipping, 1), pageLines(whole, 1));
        QCOMPARE(pageLines(skipping, 2), pageLines(whole, 3));
    }

    // A rectangle and a line fitted to the zone of a breaking text frame
    // its piece on every page, not only on the first.
    void framesFollowTheText()
    {
        // The text takes the first 50 mm, the rectangle 60 to 80 mm and the line stands at 90 mm,
        // so the ink of the three can be measured in separate strips.
        const QString frames = QStringLiteral(
            "<rectangle id=\"box\" posX=\"60\" posY=\"0\" width=\"20\" height=\"10\" autoHeight=\"true\" "
            "fitTo=\"zone\"/>"
            "<line id=\"bar\" fromX=\"90\" fromY=\"0\" toX=\"90\" toY=\"10\" autoHeight=\"true\" fitTo=\"zone\"/>");
        // The text is allowed to break and both it and the detail grow, so the 12 mm zone extends
        // over several pages.
        const QString xml = pageReport(
            QStringLiteral("report"),
            detail(textElement(QStringLiteral("plain=\"true\" canBreak=\"true\" autoHeight=\"true\""),
                               numberedLines(50), 0, 0, 50) + frames,
                   QStringLiteral("height=\"12\" autoHeight=\"true\"")),
            QStringLiteral("<zoneBreak>true</zoneBreak>"));
        const QString file = runTo(xml);
        QVERIFY(!file.isEmpty());
        const int pages = pdfPageCount(file);
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        const double pixelsPerMm = 72 / 25.4;
        // Cuts a full-height strip from the page and returns the box of its ink. As the strip
        // starts at the page's top edge, top and bottom are page coordinates and can be compared
        // between strips; left and right count from the strip's own edge.
        const auto band = [pixelsPerMm](const QImage &page, double fromMm, double toMm) {
            const QRect columns(int(fromMm * pixelsPerMm), 0, int((toMm - fromMm) * pixelsPerMm), page.height());
            return inkBox(page.copy(columns));
        };
        for (int page = 1; page <= pages; ++page) {
            const QImage image = pdfPageImage(file, page, 72);
            QVERIFY(!image.isNull());
            const QRect text = band(image, 0, 50);
            // The strips for the rectangle and the line are 2 mm wider on either side than the
            // shapes, so their outlines are not cut off.
            const QRect box = band(image, 58, 82);
            const QRect bar = band(image, 88, 92);
            const QString where = QStringLiteral("page %1: text %2..%3, box %4..%5, line %6..%7")
                                      .arg(page).arg(text.top()).arg(text.bottom()).arg(box.top())
                                      .arg(box.bottom()).arg(bar.top()).arg(bar.bottom());
            QVERIFY2(!text.isEmpty(), qPrintable(where));
            // Both reach from the piece's top to its bottom (a few pixels of
            // line spacing around the glyphs aside).
            for (const QRect &frame : {box, bar}) {
                QVERIFY2(!frame.isEmpty(), qPrintable(where));
                // Two pixels at 72 dots an inch are about 0.7 mm.
                QVERIFY2(frame.top() <= text.top() + 2 && frame.bottom() >= text.bottom() - 2, qPrintable(where));
            }
            // The rectangle is drawn, not filled: its middle stays white.
            QVERIFY2(qGray(image.pixel(int(70 * pixelsPerMm), (box.top() + box.bottom()) / 2)) > 200,
                     qPrintable(where));
        }
    }

    // Preview fonts.

    void previewScalesFontSizes_data()
    {
        QTest::addColumn<QString>("size");
        QTest::addColumn<QString>("scaled");
        // The expected sizes are the whole points times 1.25: 10 * 1.25 = 12.5 and 11 * 1.25 =
        // 13.75. Scaling with the fraction would give 13.125 for 10.50.
        QTest::newRow("10.50") << "10.50" << "12.5";
        QTest::newRow("11.25") << "11.25" << "13.75";
    }
    void previewScalesFontSizes()
    {
        QFETCH(QString, size);
        QFETCH(QString, scaled);
        const QString html = QStringLiteral("<p><span style=\"font-size:%1pt\">sized</span></p>").arg(size);
        PagrexDef definition;
        QVERIFY(readInto(&definition, report(textElement(QString(), html))));
        PagrexTextItem *item = firstText(definition);
        QVERIFY(item);
        PagrexPreviewOutput preview;
        // The output is a local variable here and must not delete itself.
        preview.setAutoDelete(false);
        // Sets the ratio to the screen resolution at 1.25, whatever the screen of the machine is.
        preview.unitConverter().setDpi(1.25 * PagrexUnitConverter::screenDpi());
        preview.begin();
        // Painting again must not scale what is already scaled: taking 12.5 as the new size would
        // make the text grow with each round.
        for (int paint = 0; paint < 3; ++paint) {
            item->adjustSize(&preview);
            item->paintToOutput(&preview, QPointF());
            QVERIFY2(item->document()->toHtml().contains("font-size:" + scaled + "pt"),
                     qPrintable(item->document()->toHtml()));
        }
        preview.end();

        PagrexPdfOutput pdf(0, 300, 1);
        // The document still holds the sizes scaled for the preview, so the content is set afresh.
        // For the PDF the sizes stay as given, with "10.50" written as "10.5".
        item->setDocumentContent(html);
        item->scaleHtmlFontSizes(&pdf);
        QVERIFY(item->document()->toHtml().contains("font-size:" + QString::number(size.toDouble()) + "pt"));
    }

    // Text documents.

    void textDocumentTakesTheFirstTextItemsPlace()
    {
        // This is the first text item, from 25 to 75 mm. The text in the detail asks for 60 to 80
        // mm and the image for 0, and neither place may show in the result.
        const QString header = QStringLiteral("<reportheader height=\"10\">%1</reportheader>")
                                   .arg(textElement(QString(), QStringLiteral("<p>Heading words here</p>"), 25, 0, 50));
        const QString items = textElement(QString(), QStringLiteral("<p>Body text in the detail</p>"), 60, 0, 20)
            + QStringLiteral("<image id=\"pic\" posX=\"0\" posY=\"0\" width=\"10\" height=\"10\">%1</image>")
                  .arg(base64Picture(Qt::green, "PNG", 40, 20));
        const QString file = runTo(pageReport(QStringLiteral("textdoc"), header + detail(items)));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QStringList texts;
        // Start values beyond the page's edges, so that the first word replaces both.
        double left = 1000;
        double right = 0;
        for (const PdfWord &word : words) {
            texts << word.text;
            left = std::min(left, word.box.left());
            right = std::max(right, word.box.right());
        }
        // The texts of header and detail follow each other in one flow.
        QCOMPARE(texts.join(' '), QStringLiteral("Heading words here Body text in the detail"));
        QVERIFY2(left >= 25 && left < 28, qPrintable(QString::number(left)));
        // The body text would pass 75 mm if it kept its own place; half a millimetre is tolerance.
        QVERIFY2(right <= 75.5, qPrintable(QString::number(right)));
        const QRect picture = colourBox(pdfPageImage(file, 1, 100), Qt::green);
        QVERIFY(!picture.isEmpty());
        // The image starts at the text's left edge of 25 mm instead of its own 0, give or take a
        // pixel.
        QVERIFY(picture.left() >= pagePixels(25, 100) - 1);
    }

    void previewDrawsThickBordersThin_data()
    {
        QTest::addColumn<bool>("preview");
        QTest::addColumn<QString>("border");
        // The preview shows a fifth of the given border, 3 / 5 = 0.6, while the PDF keeps the full
        // 3.
        QTest::newRow("preview") << true << "0.6";
        QTest::newRow("pdf") << false << "3";
    }
    void previewDrawsThickBordersThin()
    {
        QFETCH(bool, preview);
        QFETCH(QString, border);
        const QString table = QStringLiteral("<table BORDER=\"3\"><tr><td>cell</td></tr></table>");
        Pagrex pagrex;
        QString documentHtml;
        // The document is looked up among the children of the Pagrex while the run reports its
        // pages, and its HTML is copied at that moment. If none is found the string stays empty
        // and the check on the border fails.
        connect(&pagrex, qOverload<int>(&Pagrex::pageProgress), this, [&] {
            if (auto *document = pagrex.findChild<QTextDocument *>())
                documentHtml = document->toHtml();
        });
        pagrex.setReportXml(pageReport(QStringLiteral("textdoc"), detail(textElement(QString(), table))));
        if (preview)
            pagrex.runReportToPreview();
        else
            pagrex.runReportToPdf(m_dir.filePath(QStringLiteral("border.pdf")));
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        QVERIFY2(documentHtml.contains("border=\"" + border + "\""), qPrintable(documentHtml));
        // The preview output is still there after the run, so the test deletes it itself.
        if (preview)
            delete pagrex.output();
    }

    // Markup outputs.

    void markupOutputsWriteTheText_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<QString>("opening");
        QTest::newRow("html") << "html" << "<div class=\"textmemo\">";
        QTest::newRow("excel") << "xls" << "<div width=\"";
    }
    void markupOutputsWriteTheText()
    {
        QFETCH(QString, suffix);
        QFETCH(QString, opening);
        // A complete HTML page as content: what stands inside its body must be written, but not
        // the html and body tags around it.
        const QString content = QStringLiteral("<html><head></head><body><p>Rich <b>words</b></p></body></html>");
        const QString file = runTo(pageReport(QStringLiteral("report"), detail(textElement(QString(), content))), suffix);
        QVERIFY(!file.isEmpty());
        const QString document = readAll(file);
        const int at = document.indexOf(opening);
        QVERIFY2(at >= 0, qPrintable(document));
        // Just the table cell with the text is examined, because the report's own page may have
        // html and body tags of its own.
        const QString written = document.mid(at, document.indexOf(QStringLiteral("</td>"), at) - at);
        QVERIFY2(written.contains(QStringLiteral("<div><p>Rich <b>words</b></p></div>")), qPrintable(written));
        QVERIFY(!written.contains(QStringLiteral("<body")));
        QVERIFY(!written.contains(QStringLiteral("<html>")));
    }

    // Sized by the paint rectangle: 40 x 20 kept in 30 x 30 mm is 30 x 15 mm.
    void markupOutputsWriteTheImage_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("html") << "html";
        QTest::newRow("excel") << "xls";
    }
    void markupOutputsWriteTheImage()
    {
        QFETCH(QString, suffix);
        const QString image = QStringLiteral("<image id=\"pic\" posX=\"0\" posY=\"0\" width=\"30\" height=\"30\">%1</image>")
                                  .arg(base64Picture(Qt::green, "PNG", 40, 20));
        Pagrex pagrex;
        const QString file = runTo(pagrex, pageReport(QStringLiteral("report"), detail(image, "height=\"32\"")), suffix);
        QVERIFY(!file.isEmpty());
        const QString document = readAll(file);
        // The pattern fixes the order of the attributes and accepts whole pixels only.
        const QRegularExpressionMatch tag = QRegularExpression(
            QStringLiteral("<img width=\"(\\d+)\" height=\"(\\d+)\" src=\"([^\"]+)\"/>")).match(document);
        QVERIFY2(tag.hasMatch(), qPrintable(document));
        const int width = tag.captured(1).toInt();
        const int height = tag.captured(2).toInt();
        QVERIFY(width > 0);
        // The picture is twice as wide as high. One pixel of difference is allowed for rounding:
        // at 96 pixels an inch, 30 x 15 mm would be 113 x 57, and 2 * 57 is 114.
        QVERIFY2(qAbs(width - 2 * height) <= 1, qPrintable(tag.captured(0)));
        // HTML carries the picture inside the tag as base64 data, whereas the Excel output stores
        // a PNG in a directory named after the report file and refers to it by path.
        if (suffix == QLatin1String("html")) {
            QVERIFY(tag.captured(3).startsWith(QStringLiteral("data:image/png;base64,")));
        } else {
            QCOMPARE(tag.captured(3), file + QStringLiteral("_files/image0001.png"));
            QImage written(tag.captured(3));
            // The stored picture keeps its own 40 x 20 pixels; the scaling shows in the tag's
            // width and height alone.
            QCOMPARE(written.size(), QSize(40, 20));
        }
    }
};

// The moc output is included after the class because the class with Q_OBJECT is defined in this
// source file.
QTEST_MAIN(TestPagrexTextItem)
#include "tst_pagrextextitem.moc"
