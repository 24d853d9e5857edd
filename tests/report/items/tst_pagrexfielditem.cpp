/*
 * Runs small reports with field items to PDF and compares the words or pixels of the result with
 * what the field's options should give. The field() helper builds the item XML, report() wraps it,
 * and printed() runs it and returns the words found in the PDF. The source ds is registered once
 * in initTestCase(), and the expected word lists follow from its five rows. The tests after the
 * table of cases need a setup of their own: a taller detail, an item function that changes a
 * parameter during the run, or a Qt item model with format roles.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemfunction.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexfielditem.h"
#include "report/items/pagrexitemsregistration.h"

#include "itemstestsupport.h"
#include "support/report/pagrextestdatasource.h"

#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

using namespace ItemsTest;

namespace {

// The content is escaped here, so callers pass plain text such as <$F{f}>. The attributes go in as
// raw XML and must already be well formed.
QString field(const QString &id, const QString &attributes, const QString &content, double y = 0)
{
    // Attributes and content go in through one two-value arg() call, after the id and y. A
    // placeholder inside the attributes, like the [%1] of the "number options" case, therefore
    // survives; with separate calls the content would land in that %1.
    return QStringLiteral("<field id=\"%1\" posX=\"5\" posY=\"%2\" width=\"80\" height=\"6\" "
                          "fontName=\"Liberation Sans\" fontSize=\"12\" %3>%4</field>")
        .arg(id).arg(y).arg(attributes, content.toHtmlEscaped());
}

// Called per row by the items naming it; changes a report parameter.
class ChangeParameter : public PagrexItemFunction
{
public:
    // Sets "plain" from inside the run, so a field that takes the parameter later gets the new
    // value. Without an evaluator or a definition the call is still recorded but changes nothing.
    // The item must not be null.
    void call(PagrexItem *item, PagrexOutput *output, PagrexEvaluator *evaluator) override
    {
        ++calls;
        itemIds << item->itemData()->id();
        sawOutput = sawOutput || output;
        if (evaluator && evaluator->reportDef())
            evaluator->reportDef()->addParameter(QStringLiteral("plain"), QStringLiteral("changed"));
    }
    int calls = 0;
    // Stays true once one call has come with an output, even if others come without.
    bool sawOutput = false;
    QStringList itemIds;
};

} // namespace

class TestPagrexFieldItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

    // A failed run gives a single entry with the error message instead of words, so the caller's
    // comparison fails and shows the reason. The name becomes the PDF's file name, so runs that
    // share a name write to the same file.
    QStringList printed(Pagrex &pagrex, const QString &xml, const QString &name)
    {
        const QString file = m_dir.filePath(name + QStringLiteral(".pdf"));
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        if (!pagrex.lastRunSucceeded())
            return {QStringLiteral("failed: ") + pagrex.lastErrorMessage()};
        return pdfWords(file);
    }

    QStringList printed(const QString &xml, const QString &name)
    {
        Pagrex pagrex;
        return printed(pagrex, xml, name);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // Column s ends on a value seen earlier but not in the row just before, t is the same in
        // all five rows, and n has a fraction and a zero for the number cases. Changing a row here
        // changes the expected words of several tests.
        PagrexTestDataSource::registerSource(
            QStringLiteral("ds"), {QStringLiteral("s"), QStringLiteral("t"), QStringLiteral("n")},
            {{QStringLiteral("A"), QStringLiteral("A"), 1.5},
             {QStringLiteral("A"), QStringLiteral("A"), 0},
             {QStringLiteral("B"), QStringLiteral("A"), 3},
             {QStringLiteral("B"), QStringLiteral("A"), 4},
             {QStringLiteral("A"), QStringLiteral("A"), 5}});
    }

    void printsPerRow_data()
    {
        QTest::addColumn<QString>("items");
        QTest::addColumn<QStringList>("words");
        QTest::newRow("column") << field("f", "", "ds.s") << QStringList{"A", "A", "B", "B", "A"};
        // Hiding compares with the row before, not with all values seen so far: A, A, B, B, A
        // leaves A, B, A.
        QTest::newRow("hide repeated") << field("f", "hideRepeated=\"true\"", "ds.s") << QStringList{"A", "B", "A"};
        QTest::newRow("printWhen overrides hiding")
            << field("f", "hideRepeated=\"true\" printWhen=\"true\"", "ds.s") << QStringList{"A", "A", "B", "B", "A"};
        // Each row's t turns into "true", and the four repeats are dropped.
        QTest::newRow("bool repeat hidden too")
            << field("f", "hideRepeated=\"true\" type=\"bool\"", "ds.t") << QStringList{"true"};
        // Zero is blanked inside the argument text, so the second row prints empty brackets rather
        // than nothing. 1.5 becomes 1.50 at precision 2 and then [1.50].
        QTest::newRow("number options")
            << field("f", "type=\"num\" formatting=\"true\" precision=\"2\" blankifzero=\"true\" arg=\"[%1]\"", "ds.n")
            << QStringList{"[1.50]", "[]", "[3.00]", "[4.00]", "[5.00]"};
        // The blanked second row leaves no word in the PDF, so five rows give four words.
        QTest::newRow("blank zero without formatting")
            << field("f", "type=\"num\" blankifzero=\"true\"", "ds.n") << QStringList{"1.5", "3", "4", "5"};
        QTest::newRow("template keeps apostrophe") << field("f", "ftype=\"tpl\"", "it's $D{ds.s}")
                                                   << QStringList{"it's", "A", "it's", "A", "it's", "B", "it's", "B",
                                                                  "it's", "A"};
        QTest::newRow("expression") << field("f", "ftype=\"exp\"", "$D{ds.n} * 2")
                                    << QStringList{"3", "0", "6", "8", "10"};
        // The parameter's value is a'b\c. Pasted unescaped into the quoted literal, its apostrophe
        // would end the string early; the value must come out unchanged in front of the bar.
        QTest::newRow("expression escapes values")
            << field("f", "ftype=\"exp\"", "'$P{quote}' + '|'") << QStringList{"a'b\\c|", "a'b\\c|", "a'b\\c|",
                                                                               "a'b\\c|", "a'b\\c|"};
        QTest::newRow("variable") << field("f", "ftype=\"sys\"", "appname") << QStringList{"Pagrex", "Pagrex", "Pagrex", "Pagrex", "Pagrex"};
        // Field f is kept off the page by printWhen, yet g must still get its formatted text: the
        // 0 of the second row arrives as 0.0.
        QTest::newRow("field reference")
            << field("f", "type=\"num\" formatting=\"true\" precision=\"1\" printWhen=\"false\"", "ds.n")
                   + field("g", "ftype=\"tpl\"", "<$F{f}>", 0)
            << QStringList{"<1.5>", "<0.0>", "<3.0>", "<4.0>", "<5.0>"};
        QTest::newRow("parameter with tokens is taken afresh")
            << field("f", "ftype=\"par\"", "rowText") << QStringList{"row", "A", "row", "A", "row", "B", "row", "B",
                                                                      "row", "A"};
    }
    void printsPerRow()
    {
        QFETCH(QString, items);
        QFETCH(QStringList, words);
        Pagrex pagrex;
        pagrex.addParameter(QStringLiteral("quote"), QStringLiteral("a'b\\c"));
        pagrex.addParameter(QStringLiteral("rowText"), QStringLiteral("row $D{ds.s}"));
        QCOMPARE(printed(pagrex, report(items), QString::fromLatin1(QTest::currentDataTag())), words);
    }

    // With two rows to a page, five rows take three pages, which gives the three words expected.
    void hiddenRepeatShowsAgainAfterPageBreak()
    {
        // Two 25 mm rows fit on a 60 mm page: the same value opens each page.
        QCOMPARE(printed(report(field("f", "hideRepeated=\"true\"", "ds.t"), 25), QStringLiteral("pagebreak")),
                 (QStringList{"A", "A", "A"}));
    }

    void parameterWithoutTokensIsEvaluatedOnce()
    {
        // The second field's function changes the parameter after the first row.
        ChangeParameter change;
        // The object table takes a plain pointer to change, which is declared before pagrex and so
        // outlives it.
        Pagrex pagrex;
        pagrex.reportDef()->lookups().setObjectTable({{QStringLiteral("change"), &change}});
        pagrex.addParameter(QStringLiteral("plain"), QStringLiteral("fixed"));
        pagrex.addParameter(QStringLiteral("rowText"), QStringLiteral("row $D{ds.s}"));
        // The order of the fields matters: p takes the parameter before r has called the function,
        // m takes it afterwards. The funcID of m is not in the table, and the field must print all
        // the same.
        const QStringList words = printed(pagrex, report(field("p", "ftype=\"par\"", "plain")
                                                             + field("r", "ftype=\"par\" funcID=\"change\"", "rowText", 6)
                                                             + field("m", "ftype=\"par\" funcID=\"missing\"", "plain", 12), 20),
                                          QStringLiteral("parameter"));
        // Each field took the parameter once: the first before the change, the last after it.
        QCOMPARE(words.count(QStringLiteral("fixed")), 5);
        QCOMPARE(words.count(QStringLiteral("changed")), 5);
        QCOMPARE(words.count(QStringLiteral("row")), 5);
        // A lower bound, as a function may be called more than once for a row. It also guarantees
        // that itemIds has a first entry to compare below.
        QVERIFY(change.calls >= 5);
        QVERIFY(change.sawOutput);
        QCOMPARE(change.itemIds.first(), QStringLiteral("r"));
    }

    void formatRolesPaintTheCellStyle()
    {
        QStandardItemModel model(2, 1);
        model.setHorizontalHeaderLabels({QStringLiteral("c")});
        model.setData(model.index(0, 0), QStringLiteral("XXXX"));
        model.setData(model.index(0, 0), QBrush(Qt::red), Qt::BackgroundRole);
        model.setData(model.index(1, 0), QStringLiteral("XXXX"));
        QFont big(QStringLiteral("Liberation Sans"));
        big.setPointSize(30);
        // Only the first row gets a background and a font, so the second shows whether the field
        // goes back to its own style.
        model.setData(model.index(0, 0), big, Qt::FontRole);
        Pagrex pagrex;
        pagrex.reportDef()->lookups().addItemModel(QStringLiteral("m"), &model);
        QString xml = report(field("f", "bgMode=\"fb\" backcolor=\"#0000ff\"", "ds.c"), 20);
        // This depends on the exact text report() writes for its data source. If that text
        // changes, replace() finds nothing and the run silently keeps the custom source instead of
        // the model.
        xml.replace(QStringLiteral("<datasource id=\"ds\" type=\"custom\"/>"),
                    QStringLiteral("<datasource id=\"ds\" type=\"model\" modelID=\"m\" useFormatRoles=\"true\"/>"));
        const QString file = m_dir.filePath(QStringLiteral("roles.pdf"));
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        QVERIFY2(pagrex.lastRunSucceeded(), qPrintable(pagrex.lastErrorMessage()));
        const QImage image = pdfImage(file);
        QVERIFY(!image.isNull());
        // Pixels per millimetre at 72 dpi. The samples at x = 70 mm lie inside the field, which
        // spans 5 to 85 mm, but to the right of the four letters; y = 3 and y = 23 fall in the 6
        // mm high field of the first and second 20 mm detail.
        const double scale = 72 / 25.4;
        // Row 1 paints the cell's red, row 2 the designed blue again.
        const QRgb first = image.pixel(qRound(70 * scale), qRound(3 * scale));
        const QRgb second = image.pixel(qRound(70 * scale), qRound(23 * scale));
        QVERIFY2(qRed(first) > 200 && qBlue(first) < 80, qPrintable(QString::number(first, 16)));
        QVERIFY2(qBlue(second) > 200 && qRed(second) < 80, qPrintable(QString::number(second, 16)));
        // The cell's large font makes the first row's text taller than the second's.
        auto inkHeight = [&image, scale](double top) {
            int rows = 0;
            for (int y = qRound(top * scale); y < qRound((top + 18) * scale); ++y) {
                bool ink = false;
                for (int x = qRound(5 * scale); x < qRound(60 * scale) && !ink; ++x)
                    ink = qGray(image.pixel(x, y)) < 40;
                rows += ink;
            }
            return rows;
        };
        QVERIFY(inkHeight(0) > inkHeight(20));
    }
};

QTEST_MAIN(TestPagrexFieldItem)

#include "tst_pagrexfielditem.moc"
