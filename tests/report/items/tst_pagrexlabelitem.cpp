/*
 * Checks label and field items from definition XML to printed page. One group reads a definition
 * with 18 items, writes it back and compares the element texts; the other builds small reports
 * over a three-row data source, runs them to PDF files in a temporary directory and inspects the
 * words, boxes and pixels that come out. initTestCase() has to register the item types and the
 * data source before either group can work. Pixel checks count inks in areas given in millimetres,
 * so label positions in the XML and the measured areas must be changed together.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexlabelitem.h"

#include "itemstestsupport.h"
#include "support/report/pagrextestdatasource.h"
#include "support/testenv.h"

#include <QColor>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

using namespace ItemsTest;

namespace {

// The placeholder takes the z value, which in the round trip fixture is the item's index plus one.
const QString kGeometry = QStringLiteral(
    "zValue=\"%1\" posX=\"0.000\" posY=\"0.000\" width=\"10.000\" height=\"5.000\"");
const QString kFont = QStringLiteral("fontName=\"Liberation Sans\" fontSize=\"10\"");

enum class Ink { Red, Green, Blue, Dark };

// The inks exclude each other and white matches none, so a pixel counts for one ink at most. The
// limits leave room for the softened edges of letters: (200, 60, 60) is still red, (255, 128, 128)
// is not.
bool matches(QRgb pixel, Ink ink)
{
    const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
    switch (ink) {
    case Ink::Red: return r > 150 && g < 100 && b < 100;
    case Ink::Green: return g > 150 && r < 100 && b < 100;
    case Ink::Blue: return b > 150 && r < 100 && g < 100;
    case Ink::Dark: return r < 90 && g < 90 && b < 90;
    }
    return false;
}

// Pixels of the ink inside a rectangle given in millimetres of a 72 dpi page.
int inkCount(const QImage &image, const QRectF &mm, Ink ink)
{
    // The image has 72 pixels per inch of 25.4 mm, about 2.83 per millimetre, so a left edge at 5
    // mm falls on pixel 14.
    const double scale = 72 / 25.4;
    // Built from two corner points, so right and bottom are inclusive, as the loops expect. The
    // loops clip at the far edges alone, so callers must not pass negative coordinates. A null
    // image has no rows and counts 0.
    const QRect px(QPoint(qRound(mm.left() * scale), qRound(mm.top() * scale)),
                   QPoint(qRound(mm.right() * scale), qRound(mm.bottom() * scale)));
    int count = 0;
    for (int y = px.top(); y <= px.bottom() && y < image.height(); ++y)
        for (int x = px.left(); x <= px.right() && x < image.width(); ++x)
            count += matches(image.pixel(x, y), ink);
    return count;
}

// The y value is both the position and part of the id, so two labels in one report need different
// y values. It is filled in first; the two-argument arg() then replaces both remaining
// placeholders in one pass, so a placeholder inside the attributes is not filled with the content.
QString label(const QString &attributes, const QString &content, double y = 0)
{
    return QStringLiteral("<label id=\"l%1\" posX=\"5\" posY=\"%1\" width=\"60\" height=\"8\" "
                          "fontName=\"Liberation Sans\" fontSize=\"20\" %2>%3</label>")
        .arg(y).arg(attributes, content);
}

} // namespace

class TestPagrexLabelItem : public QObject
{
    Q_OBJECT

private:
    // Deleted with its contents when the test object goes, so the PDF files do not outlive the
    // run.
    QTemporaryDir m_dir;

    QString pdf(const QString &name) const { return m_dir.filePath(name + QStringLiteral(".pdf")); }

    // Runs the report text to a PDF file, in the given current language when one is given.
    bool runToPdf(Pagrex &pagrex, const QString &xml, const QString &file, const QString &language = QString())
    {
        pagrex.setReportXml(xml);
        // An empty argument leaves the language alone; languages() is the one caller that passes a
        // value.
        if (!language.isEmpty())
            pagrex.setCurrentLanguage(language);
        pagrex.runReportToPdf(file);
        // Logged here because a QVERIFY on the result in the caller shows little more than the
        // failed expression.
        if (!pagrex.lastRunSucceeded())
            qWarning() << pagrex.lastErrorMessage();
        return pagrex.lastRunSucceeded();
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Must come before the first definition is read, since reading creates label and field
        // items.
        registerPagrexItems();
        // Rows 1 to 3 hold v = 1, 2, 4 and c = red, empty, blue. Print conditions such as v == 1,
        // the expected sums and the expected inks further down are worked out from these values.
        PagrexTestDataSource::registerSource(QStringLiteral("ds"), {QStringLiteral("c"), QStringLiteral("v")},
                                             {{QStringLiteral("red"), 1}, {QString(), 2}, {QStringLiteral("blue"), 4}});
    }

    // Definition XML.

    void roundTrip_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("expected");
        const auto g = [](int z) { return kGeometry.arg(z); };
        // The # stands for a generated id, which cannot be known beforehand; roundTrip() puts the
        // same sign into the written text before comparing.
        QTest::newRow("id 0 generated") << 0 << "<label id=\"#\" zValue=\"1\" posX=\"1.000\" posY=\"2.000\" width=\"30.000\" "
                                                "height=\"5.000\" " + kFont + ">zero id</label>";
        QTest::newRow("empty id generated") << 1 << "<label id=\"#\" zValue=\"2\" posX=\"1.000\" posY=\"2.000\" "
                                                    "width=\"30.000\" height=\"5.000\" " + kFont + ">empty id</label>";
        QTest::newRow("tfile") << 2 << "<label id=\"tfile\" " + g(3) + " resource=\"file\" template=\"true\" " + kFont
                + ">a.txt</label>";
        QTest::newRow("custom") << 3 << "<label id=\"custom\" " + g(4) + " resource=\"internal\" " + kFont + ">x</label>";
        QTest::newRow("defaults dropped") << 4 << "<label id=\"style\" " + g(5) + " " + kFont + ">plain</label>";
        QTest::newRow("filled") << 5 << "<label id=\"filled\" " + g(6) + " " + kFont
                + " alignment=\"132\" rotation=\"90\" wordbreak=\"true\" forecolor=\"#0000ff\" bgMode=\"fb\" "
                  "backcolor=\"#ff0000\" fillchar=\"*\">filled</label>";
        // A lone neutral text is written as plain content without tr elements.
        // addedTranslationSwitchesToTrElements() starts from this same item.
        QTest::newRow("only neutral translation") << 6 << "<label id=\"neutral\" " + g(7) + " " + kFont
                + ">only neutral</label>";
        QTest::newRow("tr without children") << 7 << "<label id=\"notr\" " + g(8) + " " + kFont + " tr=\"1\"/>";
        QTest::newRow("translations") << 8 << "<label id=\"langs\" " + g(9) + " " + kFont
                + " tr=\"1\"><tr>neutral</tr><tr lang=\"de\">Deutsch</tr></label>";
        // A conditional format moves the text into a tr child, yet no tr attribute is written, as
        // there is just the one text.
        QTest::newRow("conditional format") << 9 << "<label id=\"cf\" " + g(10) + " " + kFont
                + " cf=\"1\"><tr>shown</tr><cf>COLOR: red</cf></label>";
        QTest::newRow("parameters and text") << 10 << "<label id=\"pars\" " + g(11) + " " + kFont
                + " hasParameters=\"true\"><par id=\"a\" type=\"int\">7</par><par id=\"b\" type=\"QString\">x</par>"
                  "text after</label>";
        const QString ds = " resource=\"datasource\" " + kFont;
        QTest::newRow("field defaults") << 11 << "<field id=\"plain\" " + g(12) + ds + " type=\"txt\" ftype=\"ds\">ds.col</field>";
        // This row and the next are written with ftype ds, the same as the field with defaults
        // above.
        QTest::newRow("ftype sql") << 12 << "<field id=\"sql\" " + g(13) + ds + " type=\"txt\" ftype=\"ds\">ds.col</field>";
        QTest::newRow("ftype unknown") << 13 << "<field id=\"xyz\" " + g(14) + ds + " type=\"num\" ftype=\"ds\">ds.col</field>";
        QTest::newRow("blankifzero alone") << 14 << "<field id=\"blank\" " + g(15) + ds
                + " type=\"num\" ftype=\"ds\" blankifzero=\"true\">ds.col</field>";
        // The placeholder inside arg stays as it is, because g() has filled the geometry text
        // before the pieces are joined.
        QTest::newRow("number options") << 15 << "<field id=\"num\" " + g(16) + ds
                + " type=\"num\" ftype=\"ds\" formatting=\"true\" numwidth=\"8\" format=\"e\" precision=\"2\" "
                  "localized=\"true\" arg=\"(%1)\" numChars=\"9\">ds.col</field>";
        // The date format is written even when it is empty, unlike the defaults that are dropped
        // above.
        QTest::newRow("date format always") << 16 << "<field id=\"date\" " + g(17) + " resource=\"param\" " + kFont
                + " type=\"date\" ftype=\"par\" dateFormat=\"\">day</field>";
        QTest::newRow("base attributes") << 17 << "<field id=\"time\" typeId=\"3\" " + g(18)
                + " description=\"Total\" printWhen=\"@ODD\" zoneID=\"2\" htmlOptions=\"h\" dynPosX=\"1\" "
                  "dynWidth=\"$P{w}\" dynOffset=\"true\" resource=\"exp\" autoHeight=\"true\" canBreak=\"true\" "
                  "pinToRight=\"true\" funcID=\"f1\" " + kFont
                + " hideRepeated=\"true\" type=\"time\" ftype=\"exp\" dateFormat=\"hh:mm|m\">1+1</field>";
    }
    void roundTrip()
    {
        QFETCH(int, index);
        QFETCH(QString, expected);
        PagrexDef definition;
        QVERIFY(readInto(&definition, fixture(QStringLiteral("roundtrip.xml"))));
        const QStringList first = itemElements(written(&definition));
        // Guards the at(index) calls below and catches an item lost in reading or writing.
        QCOMPARE(first.size(), 18);
        // Asks for five capitals or digits, so the fixture's own lower-case ids, such as the
        // five-letter "style", are not taken for generated ones.
        static const QRegularExpression kGenerated(QStringLiteral("^<(label|field) id=\"([A-Z0-9]{5})\""));
        QString item = first.at(index);
        const QRegularExpressionMatch generated = kGenerated.match(item);
        if (expected.contains(QStringLiteral("id=\"#\""))) {
            QVERIFY2(generated.hasMatch(), qPrintable(item));
            // Swaps just the five captured characters, so an id like A1B2C becomes # and the rest
            // of the element is still compared in full.
            item.replace(generated.capturedStart(2), 5, QStringLiteral("#"));
        }
        QCOMPARE(item, expected);
        // The written text reads back to the same text, generated ids included.
        PagrexDef again;
        QVERIFY(readInto(&again, written(&definition)));
        // Compares with the first text and not with item, which may hold the # by now: a generated
        // id has to survive being read back.
        QCOMPARE(itemElements(written(&again)).at(index), first.at(index));
        // Writing the same definition a second time must not produce a new id.
        QCOMPARE(itemElements(written(&definition)).at(index), first.at(index));
    }

    void addedTranslationSwitchesToTrElements()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, fixture(QStringLiteral("roundtrip.xml"))));
        PagrexItem *item = definition.details().first()->reportItems().at(6);
        // The new text joins the neutral one instead of replacing it. With two texts the item
        // changes from plain content to tr elements.
        item->setText(QStringLiteral("Hallo"), QStringLiteral("de"));
        QCOMPARE(itemElements(written(&definition)).at(6),
                 "<label id=\"neutral\" " + kGeometry.arg(7) + " " + kFont
                     + " tr=\"1\"><tr>only neutral</tr><tr lang=\"de\">Hallo</tr></label>");
    }

    void parametersReadBack()
    {
        PagrexDef definition;
        QVERIFY(readInto(&definition, fixture(QStringLiteral("roundtrip.xml"))));
        PagrexItem *item = definition.details().first()->reportItems().at(10);
        // Parameters and text share one parent element; the text must come back without the
        // parameter values 7 and x mixed in.
        QCOMPARE(item->text(), QStringLiteral("text after"));
        QCOMPARE(item->parameters().value(QStringLiteral("a")).toInt(), 7);
        QCOMPARE(item->parameters().value(QStringLiteral("b")).toString(), QStringLiteral("x"));
    }

    // Printing.

    void languages_data()
    {
        QTest::addColumn<QString>("translations");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("expected");
        QTest::newRow("current language") << "<tr lang=\"hu\">Magyar</tr><tr lang=\"en\">English</tr>" << "0" << "English";
        // The current language is en in each row. With role 0 its empty text gives way to the
        // first translation in the list.
        QTest::newRow("empty falls back to first") << "<tr lang=\"hu\">Magyar</tr><tr lang=\"en\"></tr>" << "0" << "Magyar";
        // With role 1 the empty text stands: neither the first nor the neutral translation steps
        // in, so the page has no words.
        QTest::newRow("no fallback with role 1") << "<tr lang=\"hu\">Magyar</tr><tr lang=\"en\"></tr><tr>Neutral</tr>"
                                                 << "1" << "";
    }
    void languages()
    {
        QFETCH(QString, translations);
        QFETCH(QString, role);
        QFETCH(QString, expected);
        Pagrex pagrex;
        const QString options = QStringLiteral("<language>hu,en</language><langrole>%1</langrole>").arg(role);
        // The label prints in the first row only.
        const QString xml = report(label(QStringLiteral("tr=\"1\" printWhen=\"$D{ds.v} == 1\""), translations), 10, options);
        const QString file = pdf(QStringLiteral("lang-") + QTest::currentDataTag());
        QVERIFY(runToPdf(pagrex, xml, file, QStringLiteral("en")));
        const QStringList words = pdfWords(file);
        // An empty expectation means an empty list, not a list with one empty string in it.
        QCOMPARE(words, expected.isEmpty() ? QStringList() : QStringList{expected});
    }

    void filledBackgroundLiesUnderText()
    {
        Pagrex pagrex;
        const QString file = pdf(QStringLiteral("filled"));
        QVERIFY(runToPdf(pagrex, report(label(QStringLiteral("bgMode=\"fb\" backcolor=\"#0000ff\" forecolor=\"#ff0000\" "
                                                              "printWhen=\"$D{ds.v} == 1\""),
                                              QStringLiteral("XXXX"))),
                         file));
        QCOMPARE(pdfWords(file), QStringList{QStringLiteral("XXXX")});
        const QImage image = pdfImage(file);
        // Needed because inkCount() gives 0 for a null image, which would satisfy the last check
        // below.
        QVERIFY(!image.isNull());
        // Background around the text, text on top of it.
        QVERIFY(inkCount(image, QRectF(5.5, 0.5, 58, 7), Ink::Blue) > 200);
        // Had the fill been painted after the text, it would have covered the red letters.
        QVERIFY(inkCount(image, QRectF(5.5, 0.5, 58, 7), Ink::Red) > 20);
        // The label ends at 5 + 60 = 65 mm, so blue from 70 mm on would mean that the fill runs
        // out of its box.
        QCOMPARE(inkCount(image, QRectF(70, 0, 25, 8), Ink::Blue), 0);
    }

    void rotatedTextRunsDown()
    {
        Pagrex pagrex;
        const QString plainFile = pdf(QStringLiteral("unrotated"));
        const QString rotatedFile = pdf(QStringLiteral("rotated"));
        const QString when = QStringLiteral("printWhen=\"$D{ds.v} == 1\" ");
        // The band is 50 high because the turned word runs well past the 8 mm height of its label;
        // the plain run uses the same height so that the two differ in rotation alone.
        QVERIFY(runToPdf(pagrex, report(label(when, QStringLiteral("ROTATED")), 50), plainFile));
        Pagrex rotated;
        QVERIFY(runToPdf(rotated, report(label(when + QStringLiteral("rotation=\"90\""), QStringLiteral("ROTATED")), 50),
                         rotatedFile));
        const QRect plain = inkBox(pdfImage(plainFile));
        const QRect turned = inkBox(pdfImage(rotatedFile));
        // Shows that the word is wider than high to begin with, so the opposite result below is
        // due to the rotation.
        QVERIFY(plain.width() > plain.height());
        QVERIFY2(turned.height() > turned.width(), qPrintable(QStringLiteral("%1x%2").arg(turned.width()).arg(turned.height())));
    }

    // The painter keeps font and pen from one item to the next: each label
    // must still print in its own, after a larger one, a coloured one and
    // one that fills its box.
    void eachLabelPrintsInItsOwnFontAndColour()
    {
        // A variant of label() with a font size of its own. The id again contains y, and printWhen
        // limits the line to the first data row, so each word is printed once.
        const auto line = [](int y, int size, const QString &attributes, const QString &text) {
            return QStringLiteral("<label id=\"k%1\" posX=\"5\" posY=\"%1\" width=\"80\" height=\"9\" "
                                  "fontName=\"Liberation Sans\" fontSize=\"%2\" printWhen=\"$D{ds.v} == 1\" "
                                  "%3>%4</label>")
                .arg(y).arg(size).arg(attributes, text);
        };
        // The order matters: a small label without a colour follows each large coloured one, so a
        // font or pen left over from the label before would show. The third label also fills its
        // background before writing.
        const QString xml = report(line(0, 20, QStringLiteral("forecolor=\"#ff0000\""), QStringLiteral("AAAA"))
                                       + line(12, 8, QString(), QStringLiteral("bbbb"))
                                       + line(24, 20, QStringLiteral("bgMode=\"fb\" backcolor=\"#ffffff\" "
                                                                     "forecolor=\"#0000ff\""),
                                              QStringLiteral("CCCC"))
                                       + line(36, 8, QString(), QStringLiteral("dddd")),
                                   55);
        Pagrex pagrex;
        const QString file = pdf(QStringLiteral("fonts-in-turn"));
        QVERIFY(runToPdf(pagrex, xml, file));
        QMap<QString, double> heights;
        for (const PdfWord &word : pdfBoxes(file)) {
            if (word.page == 1)
                heights.insert(word.text, word.box.height());
        }
        // QMap sorts its keys and capitals come before small letters, hence this order and not the
        // printed one.
        QCOMPARE(heights.keys(), (QStringList{"AAAA", "CCCC", "bbbb", "dddd"}));
        for (const QString &big : {QStringLiteral("AAAA"), QStringLiteral("CCCC")}) {
            // Sizes 20 and 8 give a ratio of 2.5. A factor of 2 leaves some slack in the measured
            // boxes but still fails if a small label takes over the large font.
            for (const QString &small : {QStringLiteral("bbbb"), QStringLiteral("dddd")})
                QVERIFY2(heights.value(big) > 2 * heights.value(small), qPrintable(big + QLatin1Char(' ') + small));
        }
        const QImage image = pdfImage(file);
        QVERIFY(inkCount(image, QRectF(5, 0, 80, 9), Ink::Red) > 20);
        QVERIFY(inkCount(image, QRectF(5, 24, 80, 9), Ink::Blue) > 20);
        // These are the labels without a colour, which must show dark ink and none of their
        // neighbours' red or blue. Areas are 9 mm high and labels 12 mm apart, so no ink from
        // another label falls in.
        for (const double top : {12.0, 36.0}) {
            const QRectF area(5, top, 80, 9);
            QVERIFY(inkCount(image, area, Ink::Dark) > 5);
            QCOMPARE(inkCount(image, area, Ink::Red) + inkCount(image, area, Ink::Blue), 0);
        }
    }

    void emptyLabelPrintsOnlyWithPrintWhen()
    {
        Pagrex pagrex;
        const QString file = pdf(QStringLiteral("empty"));
        // Both labels are empty and have a fill; apart from colour and position they differ in
        // printWhen alone.
        const QString xml = report(label(QStringLiteral("bgMode=\"fb\" backcolor=\"#0000ff\""), QString())
                                   + label(QStringLiteral("bgMode=\"fb\" backcolor=\"#00ff00\" printWhen=\"true\""),
                                           QString(), 30));
        QVERIFY(runToPdf(pagrex, xml, file));
        const QImage image = pdfImage(file);
        QCOMPARE(inkCount(image, QRectF(6, 1, 50, 6), Ink::Blue), 0);
        // The green box also proves that the page was rendered, so the missing blue is not just a
        // blank image.
        QVERIFY(inkCount(image, QRectF(6, 31, 50, 6), Ink::Green) > 200);
    }

    // Conditional format.

    void conditionalFormat_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("code");
        // Ink expected in the rows 1, 2 and 3 (sources "red", "", "blue").
        QTest::addColumn<QString>("inks");
        // Green is the designed colour, so G in the expected inks means that the conditional
        // format left the text as it was.
        const QString green = QStringLiteral("forecolor=\"#00ff00\"");
        QTest::newRow("colour name") << green << "COLOR: red" << "RRR";
        QTest::newRow("unknown colour is no error") << green << "color: nocolour" << "GGG";
        // The empty name in row 2 changes nothing, so the red from row 1 stays instead of falling
        // back to the designed green; row 3 then turns blue.
        QTest::newRow("style stays until changed") << green << "color: $D{ds.c}" << "RRB";
        // The colon inside the script splits the second line in the wrong place. The failure
        // discards the whole format, so the valid red of the first line does not show either.
        QTest::newRow("cut at second colon fails") << green << "color: red\nfont-bold: {1 ? true : false}" << "GGG";
        QTest::newRow("unknown tag with value fails") << green << "color: red\nfoo: 1" << "GGG";
        // Without a value the unknown tag is passed over, and the red line before it takes effect.
        QTest::newRow("unknown tag without value") << green << "color: red\nfoo:" << "RRR";
        QTest::newRow("line without colon fails") << green << "color: red\njust words" << "GGG";
        // The letters may stay green on the blue fill: for B conditionalFormat() checks blue and
        // red, not green.
        QTest::newRow("background") << green + " bgMode=\"fb\" backcolor=\"#ffffff\"" << "background-color: blue" << "BBB";
        QTest::newRow("script value") << green << "color: {'red'}" << "RRR";
        // A value brought in by a token that looks like a script stays a (bad) colour name.
        QTest::newRow("substituted value is not script") << green << "color: $P{p}" << "GGG";
    }
    void conditionalFormat()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, code);
        QFETCH(QString, inks);
        Pagrex pagrex;
        pagrex.addParameter(QStringLiteral("p"), QStringLiteral("{'red'}"));
        const QString file = pdf(QStringLiteral("cf-") + QTest::currentDataTag());
        // The code becomes element text in the XML, where a bare ampersand or opening angle
        // bracket would break the report.
        QString content = QStringLiteral("<tr>XXXX</tr><cf>%1</cf>").arg(code.toHtmlEscaped());
        QVERIFY(runToPdf(pagrex, report(label(attributes + QStringLiteral(" cf=\"1\" tr=\"1\""), content), 15), file));
        const QImage image = pdfImage(file);
        for (int row = 0; row < 3; ++row) {
            // Each data row prints a band 15 mm high, so the three labels start at 0, 15 and 30
            // mm. The area is exactly the label's box.
            const QRectF area(5, row * 15, 60, 8);
            const QChar want = inks.at(row);
            const int red = inkCount(image, area, Ink::Red);
            const int green = inkCount(image, area, Ink::Green);
            const int blue = inkCount(image, area, Ink::Blue);
            // Put together before the checks so that a failure shows the three counts and not just
            // the ink that was wanted.
            const QString seen = QStringLiteral("row %1: red %2 green %3 blue %4").arg(row).arg(red).arg(green).arg(blue);
            if (want == QLatin1Char('R'))
                QVERIFY2(red > 20 && green == 0, qPrintable(seen));
            else if (want == QLatin1Char('G'))
                QVERIFY2(green > 20 && red == 0, qPrintable(seen));
            else
                QVERIFY2(blue > 20 && red == 0, qPrintable(seen));
        }
    }

    void fontLinesOnlyChangeWhatTheySay_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("sameAs");
        // The sameAs column holds the attributes of a plain label that must look the same; here it
        // is empty, so the size has to stay at the designed 20.
        QTest::newRow("font-size 0 changes nothing") << "" << "font-size: 0" << "";
        QTest::newRow("negative size changes nothing") << "" << "font-size: -3" << "";
        // The attribute makes the text bold and the script value takes it back, so the result must
        // equal a label with no weight at all.
        QTest::newRow("bold turned normal by script") << "fontWeight=\"bold\"" << "font-bold: {false}" << "";
        // Tag names are matched without regard to case, and 1 counts as true.
        QTest::newRow("bold by tag") << "" << "FONT-BOLD: 1" << "fontWeight=\"bold\"";
    }
    void fontLinesOnlyChangeWhatTheySay()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, code);
        QFETCH(QString, sameAs);
        const QString when = QStringLiteral(" printWhen=\"$D{ds.v} == 1\" ");
        Pagrex styled;
        const QString styledFile = pdf(QStringLiteral("font-") + QTest::currentDataTag());
        // The code goes into the XML unescaped, so rows of this test must not contain an ampersand
        // or an opening angle bracket.
        QVERIFY(runToPdf(styled, report(label(attributes + when + QStringLiteral("cf=\"1\" tr=\"1\""),
                                              QStringLiteral("<tr>Wide Text</tr><cf>%1</cf>").arg(code))),
                         styledFile));
        // The second report has the same text, position and print condition, so a pixel that
        // differs comes from the conditional format or the font attributes.
        Pagrex plain;
        const QString plainFile = pdf(QStringLiteral("font-plain-") + QTest::currentDataTag());
        QVERIFY(runToPdf(plain, report(label(sameAs + when, QStringLiteral("Wide Text"))), plainFile));
        QCOMPARE(pdfImage(styledFile), pdfImage(plainFile));
    }

    void assignmentsRunWhereTheItemPrints_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("sum");
        QTest::addColumn<double>("other");
        // Rows 1 and 3 print (v = 1 and 4).
        QTest::newRow("sum of printed rows") << "$V{sum} += $D{ds.v}" << 5.0 << 0.0;
        // 2 * 3 = 6, 6 - 1 = 5, 5 / 5 = 1. The first line sets the variable anew, so the second
        // printed row ends at 1 as well.
        QTest::newRow("all operators") << "$V{sum} = 2\n$V{sum} *= 3\n$V{sum} -= 1\n$V{sum} /= 5" << 1.0 << 0.0;
        // The comparison ends the run, so other stays at 5 and never reaches 6; sum is not changed
        // by it.
        QTest::newRow("double equals stops the rest") << "$V{other} = 5\n$V{sum} == 1\n$V{other} += 1" << 0.0 << 5.0;
        // The first line names a variable that the report does not declare, so sum stays at 0 and
        // not 7.
        QTest::newRow("unknown variable stops the rest") << "$V{nothing} = 1\n$V{sum} = 7" << 0.0 << 0.0;
        // The colour line is passed over, and 2 is added in each of the two printed rows: 2 + 2 =
        // 4.
        QTest::newRow("style lines are not assignments") << "color: red\n$V{other} += 2" << 0.0 << 4.0;
    }
    void assignmentsRunWhereTheItemPrints()
    {
        QFETCH(QString, code);
        QFETCH(double, sum);
        QFETCH(double, other);
        Pagrex pagrex;
        // Variables and footer are spliced into the text made by report(). replace() silently does
        // nothing when its mark is missing, so both marks must stay in that helper's output.
        const QString xml = report(label(QStringLiteral("cf=\"1\" tr=\"1\" printWhen=\"@ODD\""),
                                         QStringLiteral("<tr>x</tr><cf>%1</cf>").arg(code)),
                                   10)
                                .replace(QStringLiteral("<datasources>"),
                                         QStringLiteral("<variables><variable id=\"sum\" funcType=\"system\"/>"
                                                        "<variable id=\"other\" funcType=\"system\"/></variables>"
                                                        "<datasources>"))
                                .replace(QStringLiteral("</details>"),
                                         QStringLiteral("</details><reportfooter height=\"20\">"
                                                        "<field id=\"s\" posX=\"0\" posY=\"0\" width=\"40\" height=\"5\" "
                                                        "ftype=\"exp\">'sum=' + $V{sum}</field>"
                                                        "<field id=\"o\" posX=\"0\" posY=\"8\" width=\"40\" height=\"5\" "
                                                        "ftype=\"exp\">'other=' + $V{other}</field>"
                                                        "</reportfooter>"));
        const QString file = pdf(QStringLiteral("assign-") + QTest::currentDataTag());
        QVERIFY(runToPdf(pagrex, xml, file));
        const QStringList words = pdfWords(file);
        // The footer comes after the detail rows, with sum above other, so the results are the
        // last two words. arg() writes 5.0 as 5, which gives "sum=5".
        QCOMPARE(words.mid(words.size() - 2), (QStringList{QStringLiteral("sum=%1").arg(sum),
                                                           QStringLiteral("other=%1").arg(other)}));
    }
};

// Creates the application object before the first test, as fonts and painting in Qt need one.
QTEST_MAIN(TestPagrexLabelItem)

#include "tst_pagrexlabelitem.moc"
