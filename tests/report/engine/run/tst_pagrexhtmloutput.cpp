/*
 * Runs report fixtures through the HTML and Excel-HTML outputs and checks the written files by
 * reading them back, partly as parsed documents and partly as raw bytes. Most HTML tests share one
 * path: markup() supplies the report, html() runs it into a folder of its own, and an HtmlDocument
 * answers queries about elements, classes and style rules. The items and the unit data have to be
 * registered before the first report runs, which initTestCase does. The temporary folder and the
 * run counter are shared by the tests, so each new folder name has to come from that counter.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexexcelhtmloutput.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexitemsregistration.h"

#include "outputsupport.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QUrl>
#include <QtTest>

using namespace OutputSupport;

namespace {

// A length in pixels, as expected in style rules and width attributes. Going through the converter
// keeps fixed pixel counts out of the expectations.
QString px(double mm)
{
    return QString::number(PagrexUnitConverter().mmToPixel(mm));
}

// The markup fixture with more options.
QString markup(const QString &extraOptions = QString())
{
    // The extra options go directly before the closing tag, so they become the last children of
    // the options element. With an empty argument the fixture stays as it is.
    QString xml = fixture(QStringLiteral("markup.xml"));
    return xml.replace(QLatin1String("</options>"), extraOptions + QStringLiteral("</options>"));
}

// Puts a margin of white around the picture on all four sides; with the default of 40 a picture of
// 100 x 100 becomes 180 x 180.
QImage onWhite(const QImage &picture, int margin = 40)
{
    // RGB32 has no alpha channel, so transparent parts of the picture end up white. The
    // constructor leaves the pixels uninitialised, which is why the fill has to come before
    // painting.
    QImage page(picture.width() + 2 * margin, picture.height() + 2 * margin, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter painter(&page);
    painter.drawImage(margin, margin, picture);
    return page;
}

} // namespace

// Qt Test runs the private slots in the order of their declaration on one object, and a slot
// ending in _data fills the table for the slot of the same name. The members therefore keep their
// values from one test to the next.
class TestPagrexHtmlOutput : public QObject
{
    Q_OBJECT

private:
    // Removed with its contents when the test object is destroyed, so the written files can be
    // read at any time during the tests.
    QTemporaryDir m_dir;
    // Raised before use, and shared by the folder names of several tests, so that no run finds
    // files left by an earlier one.
    int m_runs = 0;

    // Runs the markup fixture to HTML in a fresh folder; the file written.
    QString html(int strategy, const QString &css = QString(), const QString &xml = markup())
    {
        // The first call writes to html-1/r.html, and the folder has to exist before the run: a
        // missing folder makes the run fail.
        const QString folder = m_dir.filePath(QStringLiteral("html-%1").arg(++m_runs));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/r.html");
        // A new engine for each call, so options or results of one report cannot leak into the
        // next.
        Pagrex pagrex;
        pagrex.setReportXml(xml);
        pagrex.runReportToHtml(file, strategy, css);
        // A failure is only logged here, since QVERIFY returns without a value and cannot be used
        // in a function that returns a path. The callers have to notice it from the document.
        if (!pagrex.lastRunSucceeded())
            qWarning() << pagrex.lastErrorMessage();
        return file;
    }

private slots:
    void initTestCase()
    {
        // All output paths hang on this folder. If the check fails, Qt Test skips the test slots
        // instead of running them against invalid paths.
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        registerUnits();
    }

    // The strategy decides how the detail rows are spread over tables: 0 collects them in one,
    // while 1 and the unknown value 5 both give each row a table of its own.
    void detailRenderingsFormTables_data()
    {
        QTest::addColumn<int>("strategy");
        QTest::newRow("one table per block") << 0;
        QTest::newRow("one table per row") << 1;
        QTest::newRow("any other strategy is one per row") << 5;
    }
    void detailRenderingsFormTables()
    {
        QFETCH(int, strategy);
        const HtmlDocument doc(html(strategy));
        QVERIFY(doc.isValid());
        QVERIFY(doc.doctype().contains(QLatin1String("-//W3C//DTD XHTML 1.0 Transitional//EN")));
        // The section comments stand in page order, and the detail has one comment although it is
        // rendered three times.
        QCOMPARE(doc.comments(), (QStringList{" SECTION: Page_Header ", QStringLiteral(" SECTION: My_Detail "),
                                              QStringLiteral(" SECTION: Page_Footer ")}));
        // The queries return element numbers in a list. Its size is checked first because first()
        // must not be called on an empty list.
        const QList<int> blocks = doc.withClass(QStringLiteral("div"), QStringLiteral("My_Detail"));
        QCOMPARE(blocks.size(), 1);
        const QList<int> tables = doc.all(QStringLiteral("table"), blocks.first());
        // Collected across the tables, the row classes have to be the same for each strategy. Odd
        // and even go by rendering, not by row: both rows of the first rendering are odd, both
        // rows of the second are even.
        QStringList rows;
        for (int table : tables) {
            QCOMPARE(doc.attribute(table, QStringLiteral("class")), QStringLiteral("pgx section_My_Detail"));
            for (int row : doc.children(table, QStringLiteral("tr")))
                rows << doc.attribute(row, QStringLiteral("class"));
        }
        // Three renderings of two item rows each.
        QCOMPARE(rows, (QStringList{"r_My_Detail_odd", "r_My_Detail_odd", "r_My_Detail_even", "r_My_Detail_even",
                                    "r_My_Detail_odd", "r_My_Detail_odd"}));
        // Three renderings of two rows make six rows, so one table per row means six tables.
        QCOMPARE(tables.size(), strategy == 0 ? 1 : 6);
        // Page header and footer are blocks of their own, once each.
        for (const QString &section : {QStringLiteral("Page_Header"), QStringLiteral("Page_Footer")}) {
            const QList<int> block = doc.withClass(QStringLiteral("div"), section);
            QCOMPARE(block.size(), 1);
            const QList<int> sectionRows = doc.all(QStringLiteral("tr"), block.first());
            QCOMPARE(sectionRows.size(), 1);
            QCOMPARE(doc.cellTexts(sectionRows.first()),
                     QStringList{section == QLatin1String("Page_Header") ? "Unit list" : "End of list"});
        }
    }

    // Items at the same height share a table row and are ordered from left to right. Each
    // rendering gives two rows, so rows 0, 2 and 4 start with the spacer and hold serial and
    // price, and the title row follows each of them.
    void itemsFormRowsByPosition()
    {
        const HtmlDocument doc(html(0));
        const QList<int> rows = doc.all(QStringLiteral("tr"),
                                        doc.withClass(QStringLiteral("div"), QStringLiteral("My_Detail")).first());
        QCOMPARE(rows.size(), 6);
        // The serial at 25.7 mm opens its row: a spacer of 25 mm goes before it.
        QCOMPARE(doc.cellClasses(rows.at(0)), (QStringList{"My_Detail_spc_row0", "My_Detail_item_serial",
                                                           "My_Detail_item_price"}));
        // The spacer is a real cell with empty text, so it takes the first place in the list and
        // moves the serial to index 1.
        QCOMPARE(doc.cellTexts(rows.at(0)), (QStringList{"", "SN-1", "1234567.89"}));
        // The spacer class carries a row number of its own, and its width is 25 mm although the
        // serial starts at 25.7 mm.
        QCOMPARE(doc.rules().value(QStringLiteral("td.My_Detail_spc_row0")), QStringLiteral("width:%1px;").arg(px(25)));
        // The title at 0 mm opens the second row without a spacer; equal y, left to right.
        QCOMPARE(doc.cellClasses(rows.at(1)), (QStringList{"My_Detail_item_title", "My_Detail_item_note_row0",
                                                           "My_Detail_item_flag", "My_Detail_item_twin",
                                                           "My_Detail_item_twin"}));
        QCOMPARE(doc.cellTexts(rows.at(1)), (QStringList{"Unit", "<b>&", "ok", "first twin", "second twin"}));
        // Row 2 is the first row of the second rendering. The price keeps its two decimals here,
        // whereas the Excel variant writes the same value as 2.5.
        QCOMPARE(doc.cellTexts(rows.at(2)), (QStringList{"", "SN-2", "2.50"}));
        QCOMPARE(doc.cellTexts(rows.at(4)), (QStringList{"", "SN-3", "3.00"}));
    }

    // A cell's look is kept in a rule selected by its class, such as td.My_Detail_item_title, so
    // the checks compare whole declaration lists including their order.
    void labelsStyleTheirCells()
    {
        const QString file = html(0);
        const HtmlDocument doc(file);
        const QMap<QString, QString> rules = doc.rules();
        QCOMPARE(rules.value(QStringLiteral("td.My_Detail_item_title")),
                 QStringLiteral("width:%1px;text-align:center;vertical-align:middle;color:#ff0000;font-weight:bold;")
                     .arg(px(25)));
        // Both twins share the rule of the first: blue, not italic.
        QCOMPARE(rules.value(QStringLiteral("td.My_Detail_item_twin")),
                 QStringLiteral("width:%1px;vertical-align:top;color:#0000ff;").arg(px(30)));
        // The conditional format gives every row its own rule.
        QCOMPARE(rules.value(QStringLiteral("td.My_Detail_item_note_row0")),
                 QStringLiteral("width:%1px;vertical-align:top;color:#ff0000;").arg(px(30)));
        // The number at the end counts the renderings from 0. The condition colours them red,
        // blue, red, which a single shared rule could not express.
        QCOMPARE(rules.value(QStringLiteral("td.My_Detail_item_note_row1")),
                 QStringLiteral("width:%1px;vertical-align:top;color:#0000ff;").arg(px(30)));
        QCOMPARE(rules.value(QStringLiteral("td.My_Detail_item_note_row2")),
                 QStringLiteral("width:%1px;vertical-align:top;color:#ff0000;").arg(px(30)));
        // With a rule for each rendering, the plain rule without a number is not written.
        QVERIFY(!rules.contains(QStringLiteral("td.My_Detail_item_note")));
        // Texts are text: the label "<b>&" and the report name carry no markup.
        const QList<int> notes = doc.withClass(QStringLiteral("td"), QStringLiteral("My_Detail_item_note_row1"));
        // The numbered class belongs to one rendering, so just one cell carries it.
        QCOMPARE(notes.size(), 1);
        QCOMPARE(doc.text(notes.first()), QStringLiteral("<b>&"));
        // The parsed text reads the same as the label, so it cannot show whether the markup was
        // escaped. An unescaped label would have produced a b element, and there must be none.
        QVERIFY(doc.all(QStringLiteral("b")).isEmpty());
        QCOMPARE(doc.text(doc.all(QStringLiteral("title")).first()), QStringLiteral("Units <A&B>"));
        // The raw bytes are needed here because parsing turns the entities back into the
        // characters.
        QVERIFY(bytes(file).contains("<title>Units &lt;A&amp;B&gt;</title>"));
    }

    // An empty css argument keeps the rules inside the document, "@" puts them beside the output
    // under its base name, so r.html gets r.css, and another name is taken relative to the output.
    void styleSheetInlineOrInAFile_data()
    {
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("options");
        // The style sheet file expected in the output folder; empty when the rules belong in a
        // style element.
        QTest::addColumn<QString>("sheet");
        QTest::addColumn<QString>("body");
        // The body rule written when the report sets no body style. The width and the two side
        // margins add up to 175 + 15 + 20 = 210 mm.
        const QString defaults = QStringLiteral("width:%1px;font-family:Liberation Sans;font-size:10pt;"
                                                "margin-left:%2px;margin-right:%3px;margin-top:%4px;"
                                                "margin-bottom:%5px;")
                                     .arg(px(175), px(15), px(20), px(10), px(12));
        QTest::newRow("inline") << QString() << QString() << QString() << defaults;
        QTest::newRow("beside the output") << "@" << QString() << "r.css" << defaults;
        // A body style without the marker replaces the defaults completely, so neither width nor
        // margins remain.
        QTest::newRow("named, relative to the output")
            << "look.css" << "<htmlBodyStyle>color:#333333;</htmlBodyStyle>" << "look.css" << "color:#333333;";
        // The defaults come first in the result although the marker stands last in the option. As
        // CSS lets the later declaration win, the report's own style can override them.
        QTest::newRow("defaults marker in any case")
            << QString() << "<htmlBodyStyle>background:#eeeeee;{Default}</htmlBodyStyle>" << QString()
            << defaults + "background:#eeeeee;";
    }
    void styleSheetInlineOrInAFile()
    {
        QFETCH(QString, css);
        QFETCH(QString, options);
        QFETCH(QString, sheet);
        QFETCH(QString, body);
        const QString file = html(0, css, markup(options));
        const QString folder = QFileInfo(file).absolutePath();
        // Handed to the document reader so that the rule checks at the end work the same for an
        // external sheet as for inline rules.
        const QString sheetPath = sheet.isEmpty() ? QString() : folder + QLatin1Char('/') + sheet;
        const HtmlDocument doc(file, sheetPath);
        QVERIFY(doc.isValid());
        const QList<int> links = doc.all(QStringLiteral("link"));
        const QList<int> styles = doc.all(QStringLiteral("style"));
        // The document has either one style element or one link, not both.
        if (sheet.isEmpty()) {
            QVERIFY(links.isEmpty());
            QCOMPARE(styles.size(), 1);
            QCOMPARE(doc.attribute(styles.first(), QStringLiteral("type")), QStringLiteral("text/css"));
        } else {
            QVERIFY(styles.isEmpty());
            QCOMPARE(links.size(), 1);
            // The "@" form links the sheet by an absolute file URL, while a named sheet is linked
            // exactly as it was given.
            const QString href = css == QLatin1String("@") ? QUrl::fromLocalFile(sheetPath).toString() : sheet;
            QCOMPARE(doc.attribute(links.first(), QStringLiteral("href")), href);
            QCOMPARE(doc.attribute(links.first(), QStringLiteral("rel")), QStringLiteral("stylesheet"));
            QVERIFY(QFileInfo::exists(sheetPath));
        }
        // The marker is where the rules belong, and it must not remain in the document even when
        // they went to a separate file.
        QVERIFY(!bytes(file).contains("##CSS##"));
        QCOMPARE(doc.rules().value(QStringLiteral("body")), body);
        // The tables are as wide as the default body, and stay so when the report replaces the
        // body style.
        QCOMPARE(doc.rules().value(QStringLiteral("table.pgx")),
                 QStringLiteral("width:%1px;border-spacing:3px;").arg(px(175)));
        QVERIFY(doc.rules().contains(QStringLiteral("td.My_Detail_item_serial")));
    }

    // The output, the sheet and the path expected in the error message are all relative to the
    // test's folder.
    void filesThatCannotBeWrittenFailTheRun_data()
    {
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("css");
        QTest::addColumn<QString>("unwritable");
        QTest::newRow("document") << "missing/r.html" << QString() << "missing/r.html";
        QTest::newRow("style sheet") << "r.html" << "missing/look.css" << "missing/look.css";
        // Neither file can be written in this row, and the error has to name the style sheet, not
        // the document.
        QTest::newRow("style sheet beside a missing document") << "gone/r.html" << "@" << "gone/r.css";
    }
    void filesThatCannotBeWrittenFailTheRun()
    {
        QFETCH(QString, output);
        QFETCH(QString, css);
        QFETCH(QString, unwritable);
        const QString folder = m_dir.filePath(QStringLiteral("unwritable-%1").arg(++m_runs));
        // Only the outer folder is created. The subfolders "missing" and "gone" do not exist,
        // which is what makes opening a file in them fail.
        QDir().mkpath(folder);
        Pagrex pagrex;
        pagrex.setReportXml(markup());
        pagrex.runReportToHtml(folder + QLatin1Char('/') + output, 0, css);
        QVERIFY(!pagrex.lastRunSucceeded());
        // Both arguments are filled in by one arg() call, so a percent sign in the folder name is
        // not taken for a place marker.
        QCOMPARE(pagrex.lastErrorMessage(), QStringLiteral("File is not writable: %1/%2").arg(folder, unwritable));
    }

    // This variant puts the formatting into attributes and elements of each cell, where the plain
    // HTML output uses classes and style rules. It is checked on the same fixture, so the cells
    // correspond to those in the HTML tests.
    void excelHtmlCarriesItsOwnMarkup()
    {
        const QString file = m_dir.filePath(QStringLiteral("units.xls"));
        Pagrex pagrex;
        pagrex.setReportXml(markup());
        pagrex.runReportToExcelHtml(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        const QByteArray raw = bytes(file);
        // Compared as raw bytes because quoting and indentation are part of what is expected. A
        // failure reports the line that was not found.
        for (const char *line : {"<meta name=ProgId content=Excel.Sheet />",
                                 "<meta name=Generator content=\"Microsoft Excel 11\">",
                                 "<meta content='application/vnd.ms-excel;charset=UTF-8' http-equiv=Content-type />",
                                 "    <x:Name>Sheet1</x:Name>\n", "<title>Units &lt;A&amp;B&gt;</title>"})
            QVERIFY2(raw.contains(line), line);
        QVERIFY(!raw.contains("td."));
        QVERIFY(!raw.contains("##CSS##"));

        const HtmlDocument doc(file);
        QVERIFY(doc.isValid());
        const int root = doc.all(QStringLiteral("html")).first();
        QCOMPARE(doc.attribute(root, QStringLiteral("xmlns:o")), QStringLiteral("urn:schemas-microsoft-com:office:office"));
        QCOMPARE(doc.attribute(root, QStringLiteral("xmlns:x")), QStringLiteral("urn:schemas-microsoft-com:office:excel"));
        // There is no div around the section; its class sits on the table itself.
        QVERIFY(doc.withClass(QStringLiteral("div"), QStringLiteral("My_Detail")).isEmpty());
        const QList<int> tables = doc.withClass(QStringLiteral("table"), QStringLiteral("My_Detail"));
        QCOMPARE(tables.size(), 1);
        const QList<int> rows = doc.children(tables.first(), QStringLiteral("tr"));
        QCOMPARE(rows.size(), 6);
        // Without rules for cells a class would have nothing to refer to, so no cell may have one.
        for (int cell : doc.all(QStringLiteral("td")))
            QVERIFY(!doc.hasAttribute(cell, QStringLiteral("class")));

        // Spacer, serial, price.
        const QList<int> first = doc.children(rows.at(0), QStringLiteral("td"));
        QCOMPARE(first.size(), 3);
        // The spacer's 25 mm are given by a width attribute, since it has no rule to hold them.
        QCOMPARE(doc.attribute(first.at(0), QStringLiteral("width")), px(25));
        QCOMPARE(doc.attribute(first.at(1), QStringLiteral("align")), QStringLiteral("left"));
        QVERIFY(!doc.hasAttribute(first.at(1), QStringLiteral("nowrap")));
        QVERIFY(!doc.hasAttribute(first.at(1), QStringLiteral("style")));
        // The number format travels in the style while the cell holds the plain number: 1234567.89
        // stays without group separators, and the format adds them for display.
        QCOMPARE(doc.attribute(first.at(2), QStringLiteral("style")),
                 QStringLiteral("vnd.ms-excel.numberformat:#,##0.00"));
        QCOMPARE(doc.attribute(first.at(2), QStringLiteral("align")), QStringLiteral("right"));
        QCOMPARE(doc.text(first.at(2)), QStringLiteral("1234567.89"));
        // Row 2 opens the second rendering, and its third cell is the price after spacer and
        // serial. The text comes from the number itself, so 2.50 loses its last zero.
        QCOMPARE(doc.text(doc.children(rows.at(2), QStringLiteral("td")).at(2)), QStringLiteral("2.5"));

        // Title, note, flag, twins.
        const QList<int> second = doc.children(rows.at(1), QStringLiteral("td"));
        QCOMPARE(second.size(), 5);
        QCOMPARE(doc.attribute(second.at(0), QStringLiteral("nowrap")), QStringLiteral("nowrap"));
        QCOMPARE(doc.attribute(second.at(0), QStringLiteral("align")), QStringLiteral("center"));
        QCOMPARE(doc.attribute(second.at(0), QStringLiteral("style")), QStringLiteral("color:#ff0000"));
        // Bold is a b element inside the cell, not a font-weight in the style.
        QCOMPARE(doc.children(second.at(0), QStringLiteral("b")).size(), 1);
        QCOMPARE(doc.text(second.at(0)), QStringLiteral("Unit"));
        QCOMPARE(doc.text(second.at(1)), QStringLiteral("<b>&"));
        // Right-aligned red on white: only the colour is styled; it wraps.
        QCOMPARE(doc.attribute(second.at(2), QStringLiteral("align")), QStringLiteral("right"));
        QCOMPARE(doc.attribute(second.at(2), QStringLiteral("style")), QStringLiteral("color:#ff0000"));
        QVERIFY(!doc.hasAttribute(second.at(2), QStringLiteral("nowrap")));
        // The last cell is the second twin. It is italic here because each cell carries its own
        // format, while in the HTML output both twins take the rule of the first.
        QCOMPARE(doc.children(second.at(4), QStringLiteral("i")).size(), 1);
        const QMap<QString, QString> rules = doc.rules();
        // Other rules may remain in the sheet, but none that address cells or the body.
        for (auto it = rules.begin(); it != rules.end(); ++it)
            QVERIFY2(!it.key().contains(QLatin1String("td")) && !it.key().contains(QLatin1String("body")),
                     qPrintable(it.key()));
    }

    // The default format of QString::number keeps six significant digits and would turn 1234567.89
    // into 1.23457e+06. The expected texts have no exponent and no trailing zeros.
    void numbersAreWrittenInFull_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("millions") << 1234567.89 << "1234567.89";
        QTest::newRow("small") << 0.000123 << "0.000123";
        QTest::newRow("whole") << 42.0 << "42";
        QTest::newRow("negative") << -7.25 << "-7.25";
    }
    void numbersAreWrittenInFull()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(PagrexExcelHtmlOutput::numberText(value), text);
        // Reading the text back has to give the value again, within the tolerance QCOMPARE allows
        // for doubles.
        QCOMPARE(PagrexExcelHtmlOutput::numberText(value).toDouble(), value);
    }

    // Plain HTML embeds the pictures as data URLs and the Excel variant writes them to files. Both
    // ways end in a picture file that goes through the same size and decoding checks.
    void barcodesBecomePictures_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("html, embedded") << false;
        QTest::newRow("excel-html, in files") << true;
    }
    void barcodesBecomePictures()
    {
        QFETCH(bool, excel);
        // One data row gives one table row, so the two barcodes are the only pictures to expect.
        registerRows(1);
        const QString folder = m_dir.filePath(QStringLiteral("codes-%1").arg(++m_runs));
        QDir().mkpath(folder);
        const QString file = folder + (excel ? QStringLiteral("/codes.xls") : QStringLiteral("/codes.html"));
        Pagrex pagrex;
        pagrex.setReportXml(fixture(QStringLiteral("codes.xml")));
        if (excel)
            pagrex.runReportToExcelHtml(file);
        else
            pagrex.runReportToHtml(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));

        const HtmlDocument doc(file);
        QVERIFY(doc.isValid());
        // Line, rectangle and ellipse make no cell.
        const QList<int> rows = doc.all(QStringLiteral("tr"));
        QCOMPARE(rows.size(), 1);
        QCOMPARE(doc.children(rows.first(), QStringLiteral("td")).size(), 2);
        const QList<int> pictures = doc.all(QStringLiteral("img"));
        QCOMPARE(pictures.size(), 2);
        const QStringList codes{"ABC-123", "STALWEN-42"};
        // Both lists follow the order of the cells: the first symbol is 100 x 40 mm, the second 25
        // x 25 mm.
        const QList<QSize> sizes{PagrexUnitConverter().mmToPixelSize(QSizeF(100, 40)),
                                 PagrexUnitConverter().mmToPixelSize(QSizeF(25, 25))};
        for (int i = 0; i < pictures.size(); ++i) {
            const int img = pictures.at(i);
            // The img element has no width or height, so the picture has to have the right pixel
            // size by itself.
            QCOMPARE(doc.attributeNames(img), QStringList{"src"});
            const QString source = doc.attribute(img, QStringLiteral("src"));
            QString pictureFile;
            if (excel) {
                // The files are numbered from 1, so the first picture of codes.xls is
                // codes.xls_files/image0001.png, and src holds its full path.
                pictureFile = file + QStringLiteral("_files/image000%1.png").arg(i + 1);
                QCOMPARE(source, pictureFile);
            } else {
                const QString prefix = QStringLiteral("data:image/png;base64,");
                QVERIFY(source.startsWith(prefix));
                pictureFile = folder + QStringLiteral("/picture%1.png").arg(i);
                // The embedded bytes are decoded to a file so that loading works as in the Excel
                // case.
                QVERIFY(writeFile(pictureFile, QByteArray::fromBase64(source.mid(prefix.size()).toLatin1())));
            }
            const QImage picture(pictureFile);
            QCOMPARE(picture.size(), sizes.at(i));
            // Read as the page shows it: the white around the cell is the symbol's quiet zone.
            const QString onPage = folder + QStringLiteral("/onpage%1.png").arg(i);
            // The decoder takes a file, so the padded picture has to be saved first.
            QVERIFY(onWhite(picture).save(onPage));
            QCOMPARE(decodedBarcode(onPage), codes.at(i));
        }
    }

    // A table item writes its model as a table of its own, without the
    // hidden columns, with the header row in th cells; cell texts are
    // escaped like every other text.
    void tableItemsBecomeTables_data()
    {
        QTest::addColumn<bool>("excel");
        QTest::newRow("html") << false;
        QTest::newRow("excel html") << true;
    }
    void tableItemsBecomeTables()
    {
        QFETCH(bool, excel);
        // Model, view and engine are declared in this order, so the engine that looks the other
        // two up by name is destroyed first.
        QStandardItemModel model(2, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("Serial"), QStringLiteral("Grade"), QStringLiteral("Price")});
        const QStringList cells{"SN-1", "A", "10", "SN-2", "<b>B&C</b>", "20"};
        // Fills the model row by row: index 4 goes to row 4 / 3 = 1 and column 4 % 3 = 1, the
        // grade with markup in it.
        for (int i = 0; i < cells.size(); ++i)
            model.setData(model.index(i / 3, i % 3), cells.at(i));
        QTableView view;
        view.setModel(&model);
        QString xml = fixture(QStringLiteral("markup.xml"));
        // Everything from the title label up to the closing items tag gives way to the table item;
        // the closing tags themselves are kept.
        const int start = xml.indexOf(QLatin1String("<label id=\"title\""));
        const int end = xml.indexOf(QLatin1String("</items></detail>"));
        xml.replace(start, end - start,
                    QStringLiteral("<table id=\"grid\" posX=\"0\" posY=\"0\" width=\"100\" height=\"10\" "
                                   "model=\"units\" tableView=\"view\" hiddenCols=\"1\"/>"));
        // The detail is moved to a source with a single row, so it is rendered once and the table
        // appears once. From here on "units" names the item model, not a data source.
        xml.replace(QLatin1String("datasource=\"units\" height"), QLatin1String("datasource=\"one\" height"));
        xml.replace(QLatin1String("<datasource id=\"units\" type=\"custom\"/>"),
                    QLatin1String("<datasource id=\"one\" type=\"custom\"/>"));
        PagrexTestDataSource::registerSource(QStringLiteral("one"), {QStringLiteral("n")}, {{1}});
        const QString file = m_dir.filePath(excel ? QStringLiteral("grid.xls") : QStringLiteral("grid.html"));
        Pagrex pagrex;
        // Model and view are found under the names used in the item's attributes. They are
        // registered once and still serve the second report set on this engine.
        pagrex.reportDef()->lookups().addItemModel(QStringLiteral("units"), &model);
        pagrex.reportDef()->lookups().tableViews().insert(QStringLiteral("view"), &view);
        pagrex.setReportXml(xml);
        if (excel)
            pagrex.runReportToExcelHtml(file);
        else
            pagrex.runReportToHtml(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        QVERIFY(bytes(file).contains("</table> <!-- END TABLE ITEM -->\n"));
        const HtmlDocument doc(file);
        QVERIFY(doc.isValid());
        QVERIFY(doc.comments().contains(QStringLiteral(" END TABLE ITEM ")));
        const QList<int> tables = doc.withClass(QStringLiteral("table"), QStringLiteral("grid"));
        QCOMPARE(tables.size(), 1);
        // The table is nested inside the cell that the item takes up in the detail's row.
        QCOMPARE(doc.tag(doc.parent(tables.first())), QStringLiteral("td"));
        const QList<int> rows = doc.children(tables.first(), QStringLiteral("tr"));
        // One header row and two model rows.
        QCOMPARE(rows.size(), 3);
        QStringList headers;
        for (int th : doc.children(rows.first(), QStringLiteral("th")))
            headers << doc.text(th);
        // Hidden columns are counted from 0, so 1 drops the grade from header and rows alike. The
        // cell with markup is therefore not seen until the second run.
        QCOMPARE(headers, (QStringList{"Serial", "Price"}));
        QCOMPARE(doc.cellTexts(rows.at(1)), (QStringList{"SN-1", "10"}));
        QCOMPARE(doc.cellTexts(rows.at(2)), (QStringList{"SN-2", "20"}));
        // Hiding the header row and a row.
        xml.replace(QLatin1String("hiddenCols=\"1\""), QLatin1String("hiddenRows=\"0\" showHeaderH=\"0\""));
        pagrex.setReportXml(xml);
        // The second run writes plain HTML for both data rows; only the file name differs.
        pagrex.runReportToHtml(file + QStringLiteral(".2.html"));
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        const HtmlDocument second(file + QStringLiteral(".2.html"));
        // value(0) yields 0 for an empty list where first() would abort, so a missing table shows
        // up in the row count.
        const QList<int> only = second.children(second.withClass(QStringLiteral("table"), QStringLiteral("grid")).value(0),
                                                QStringLiteral("tr"));
        // Of three rows the header is switched off and model row 0 is hidden, which leaves the row
        // of SN-2.
        QCOMPARE(only.size(), 1);
        QCOMPARE(second.cellTexts(only.first()), (QStringList{"SN-2", "<b>B&C</b>", "20"}));
        QVERIFY(second.all(QStringLiteral("b")).isEmpty());
    }
};

// The table test creates a QTableView, so a QApplication is needed. The class with Q_OBJECT is
// defined in a source file, which is why its moc file has to be included after it.
QTEST_MAIN(TestPagrexHtmlOutput)
#include "tst_pagrexhtmloutput.moc"
