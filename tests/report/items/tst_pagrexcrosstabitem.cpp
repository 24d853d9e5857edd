/*
 * Tests the cross table at three levels: the model that aggregates pivot records, the settings
 * read from and written to definition XML, and the printed table. Printing tests register a
 * source, build the XML with crossTab and report, run it through runToPdf and examine the words or
 * pixels of the PDF. cellOf and printedRow turn word positions into grid cells, so an expected row
 * can be written as texts joined by bars. The printed table is turned against its source: a source
 * column prints as a row, a source record as a column. The sources that several tests share are
 * registered in initTestCase.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexcrosstabdata.h"
#include "report/items/pagrexcrosstabitem.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrexpivottablemodel.h"

#include "itemstestsupport.h"
#include "support/report/pagrextestdatasource.h"
#include "support/testdb.h"
#include "support/testenv.h"

#include <QImage>
#include <QStandardItemModel>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

using namespace ItemsTest;

namespace {


// One input record of the pivot: the row and column it falls under and the value to aggregate.
struct Record {
    QString row;
    QString column;
    double value;
};
// A/x occurs twice, with 1 and 4, so that the aggregations give different results; B/y does not
// occur, which covers a pair without records.
const QList<Record> kRecords = {{"A", "x", 1}, {"A", "y", 2}, {"B", "x", 3}, {"A", "x", 4}};

// A page without margins holding a detail over the one-row source "one"
// with the items; sources "ct" and the others named are custom sources.
QString report(const QString &items, double width, double height, const QString &sections = QString(),
               const QString &sources = QStringLiteral("<datasource id=\"ct\" type=\"custom\"/>"))
{
    // The last arg call fills three places in one pass, so a percent sign followed by a digit
    // inside the items is not taken for a place marker. The detail is just 10 mm high, lower than
    // most of the tables put in it.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"ct\" type=\"report\">"
                          "<options><pagesize width=\"%1\" height=\"%2\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin>"
                          "<doublePass>true</doublePass></options>"
                          "<datasources><datasource id=\"one\" type=\"custom\"/>%5</datasources>%4"
                          "<details><detail datasource=\"one\" height=\"%3\"><items>%6</items></detail></details>"
                          "</Pagrex>")
        .arg(width).arg(height).arg(10).arg(sections, sources, items);
}

QString fixedText(int kind, const QString &text)
{
    // The small font keeps a word well inside a 24 x 7 mm cell, which cellOf relies on when it
    // goes by the centre of the word.
    return QStringLiteral("<cell ct=\"%1\" fontName=\"Liberation Sans\" fontSize=\"8\"><text>%2</text></cell>")
        .arg(kind).arg(text);
}

// A cross table over "ct" at the given place, in a small font, with fixed
// header texts "Corner", "Total" and "Sum".
QString crossTab(const QString &attributes, double x = 0, double y = 0, const QString &cells = QString())
{
    QString children = fixedText(0, QStringLiteral("Corner")) + fixedText(2, QStringLiteral("Total"))
        + fixedText(6, QStringLiteral("Sum"));
    // Together with the three fixed texts this gives all nine kinds, 0 to 8, the same small font.
    for (int kind : {1, 3, 4, 5, 7, 8})
        children += QStringLiteral("<cell ct=\"%1\" fontName=\"Liberation Sans\" fontSize=\"8\"/>").arg(kind);
    // XML does not allow an attribute twice in one element, so the default source is left out when
    // the caller names one.
    const QString source = attributes.contains(QLatin1String("datasource=")) ? QString()
                                                                             : QStringLiteral("datasource=\"ct\" ");
    // The caller's cells come last and can therefore set a kind again that was already given
    // above, as roundTrip does with kind 4.
    return QStringLiteral("<crosstab id=\"ct1\" posX=\"%1\" posY=\"%2\" width=\"100\" height=\"10\" "
                          "%3%4>%5%6</crosstab>")
        .arg(x).arg(y).arg(source, attributes, children, cells);
}

// Where a word was printed: the column and row of 24 x 7 mm cells its
// centre lies in, counted from the given top.
QPoint cellOf(const PdfWord &word, double top = 0, double width = 24, double height = 7)
{
    const QPointF c = word.box.center();
    // A centre at 60, 10.5 lies in column 2, row 1. floor matters for words above the given top: 3
    // mm above it gives row -1, where plain truncation would give 0 and mix them into the first
    // row.
    return QPoint(int(std::floor(c.x() / width)), int(std::floor((c.y() - top) / height)));
}

QStringList texts(const QList<PdfWord> &words)
{
    QStringList out;
    for (const PdfWord &word : words)
        out << word.text;
    return out;
}

const PdfWord *find(const QList<PdfWord> &words, const QString &text, int nth = 0)
{
    for (const PdfWord &word : words) {
        // The count goes down only on a matching text, because the right side of the condition is
        // not evaluated otherwise; 0 asks for the first match.
        if (word.text == text && nth-- == 0)
            return &word;
    }
    return nullptr;
}

// The cell's text, or "-" when nothing printed there: one row as a list.
QStringList printedRow(const QList<PdfWord> &words, int row, int columns, double top = 0, int page = 1)
{
    QStringList cells;
    for (int column = 0; column < columns; ++column) {
        QStringList here;
        for (const PdfWord &word : words) {
            // Uses the default cell size and counts columns from the left page edge, so it suits
            // tables that start at x 0 and keep 24 x 7 mm cells.
            if (word.page == page && cellOf(word, top) == QPoint(column, row))
                here << word.text;
        }
        // Several words in one cell are joined by a space, in the order in which the PDF listed
        // them.
        cells << (here.isEmpty() ? QStringLiteral("-") : here.join(QLatin1Char(' ')));
    }
    return cells;
}

} // namespace

class TestPagrexCrossTabItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the output files, so that a second run within a test does not overwrite the first.
    int m_runs = 0;
    // Name of the test database; it stays empty when no database server is available.
    QString m_database;

    // Runs the report and returns the path of the PDF, or an empty string when the run failed. A
    // caller that passes error gets the message there, empty on success; otherwise a failure is
    // printed as a warning. A model is made known under the name "grid", which the report XML has
    // to use as its modelID.
    QString runToPdf(const QString &xml, QString *error = nullptr, QAbstractItemModel *model = nullptr,
                     const QString &range = QString())
    {
        const QString file = m_dir.filePath(QStringLiteral("ct%1.pdf").arg(++m_runs));
        Pagrex pagrex;
        // An empty range, the default, prints all pages.
        pagrex.runSettings().pageRange = range;
        if (model)
            pagrex.reportDef()->lookups().addItemModel(QStringLiteral("grid"), model);
        // The private connection is the one initTestCase opens, so SQL sources marked as internal
        // find the test data.
        pagrex.setProgramContext(QString(), QByteArray(), TestDb::privateConnection());
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        if (error)
            *error = pagrex.lastRunSucceeded() ? QString() : pagrex.lastErrorMessage();
        else if (!pagrex.lastRunSucceeded())
            qWarning() << pagrex.lastErrorMessage();
        return pagrex.lastRunSucceeded() ? file : QString();
    }

    // The item read from a definition holding just it.
    PagrexCrossTabItem *readItem(PagrexDef &definition, const QString &element)
    {
        if (!readInto(&definition, report(element, 200, 100)))
            return nullptr;
        const QList<PagrexItem *> items = definition.details().value(0)->reportItems();
        return items.isEmpty() ? nullptr : dynamic_cast<PagrexCrossTabItem *>(items.first());
    }

    static void registerTable(const QString &id, int rows)
    {
        PagrexTestDataSource::Rows values;
        // Row i holds "Ti", i and 10 * i, so three rows sum to 6 and 60 and the sums are easy to
        // check by hand.
        for (int i = 1; i <= rows; ++i)
            values.append(QVariantList{QStringLiteral("T%1").arg(i), i, 10 * i});
        PagrexTestDataSource::registerSource(id, {QStringLiteral("title"), QStringLiteral("a"), QStringLiteral("b")},
                                             values);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // A single row makes the detail, and with it the cross table, print once.
        PagrexTestDataSource::registerSource(QStringLiteral("one"), {QStringLiteral("n")}, {{1}});
        registerTable(QStringLiteral("ct"), 3);
        PagrexTestDataSource::Rows records;
        for (const Record &record : kRecords)
            records.append(QVariantList{record.row, record.column, record.value});
        PagrexTestDataSource::registerSource(QStringLiteral("records"),
                                             {QStringLiteral("r"), QStringLiteral("c"), QStringLiteral("v")}, records);
        PagrexTestDataSource::registerSource(QStringLiteral("numbers"),
                                             {QStringLiteral("r"), QStringLiteral("c"), QStringLiteral("v")},
                                             {{10, QStringLiteral("x"), 1}, {9, QStringLiteral("x"), 2},
                                              {10, QStringLiteral("x"), 3}});
        // Without a database the other tests still run; only pivotOfUnits needs these rows.
        if (TestDb::available()) {
            m_database = TestDb::createDatabase();
            QVERIFY(!m_database.isEmpty());
            QVERIFY(TestDb::open(TestDb::privateConnection(), m_database).isOpen());
            QVERIFY(TestDb::exec(QStringLiteral(
                "INSERT INTO Units (UnitID, LotID, Grade) VALUES (1, 7, 'A'), (2, 7, 'B'), (3, 7, 'A'), "
                "(4, 8, 'A'), (5, 9, 'C'), (6, 9, 'A')"), TestDb::privateConnection()));
        }
    }

    // The pivot model.

    void pivotAggregates_data()
    {
        QTest::addColumn<int>("aggregation");
        QTest::addColumn<QVariantList>("cells"); // A/x, A/y, B/x, B/y
        // The unused pair B/y gives a number, 0, and not an invalid value.
        QTest::newRow("sum") << 1 << QVariantList{5.0, 2.0, 3.0, 0.0};
        // Counts are integers while the other results are doubles. The test compares the types
        // too, so the literals have to be written that way.
        QTest::newRow("count") << 0 << QVariantList{2, 1, 1, 0};
        QTest::newRow("average") << 2 << QVariantList{2.5, 2.0, 3.0, 0.0};
        // Divides by the number of records: 1 and 4 lie 1.5 from their mean of 2.5, which gives
        // 1.5. Dividing by one less would give about 2.12. A single record deviates by 0.
        QTest::newRow("standard deviation") << 3 << QVariantList{1.5, 0.0, 0.0, 0.0};
        QTest::newRow("minimum") << 4 << QVariantList{1.0, 2.0, 3.0, 0.0};
        QTest::newRow("maximum") << 5 << QVariantList{4.0, 2.0, 3.0, 0.0};
        QTest::newRow("unknown is sum") << 7 << QVariantList{5.0, 2.0, 3.0, 0.0};
    }
    void pivotAggregates()
    {
        QFETCH(int, aggregation);
        QFETCH(QVariantList, cells);
        PagrexPivotTableModel model;
        // The aggregation is chosen before the first record is added.
        model.setAggregation(aggregation);
        for (const Record &record : kRecords)
            QVERIFY(model.addValue(record.row, record.column, record.value));
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.columnCount(), 2);
        // Rows and columns are listed in the order in which they first appear in the records.
        QCOMPARE(model.headerData(0, Qt::Vertical), QVariant(QStringLiteral("A")));
        QCOMPARE(model.headerData(1, Qt::Vertical), QVariant(QStringLiteral("B")));
        QCOMPARE(model.headerData(1, Qt::Horizontal, Qt::EditRole), QVariant(QStringLiteral("y")));
        for (int i = 0; i < 4; ++i) {
            // i / 2 is the row and i % 2 the column, so i = 2 is B/x, in the order of the expected
            // list.
            const QVariant value = model.data(model.index(i / 2, i % 2));
            QCOMPARE(value.userType(), cells.at(i).userType());
            QVERIFY2(std::fabs(value.toDouble() - cells.at(i).toDouble()) < 1e-9,
                     qPrintable(QStringLiteral("cell %1: %2").arg(i).arg(value.toDouble())));
        }
        // Beyond the last row or column, and for roles without content, the model answers with an
        // invalid value instead of 0.
        QVERIFY(!model.data(model.index(2, 0)).isValid());
        QVERIFY(!model.data(model.index(0, 0), Qt::ToolTipRole).isValid());
        QVERIFY(!model.headerData(2, Qt::Horizontal).isValid());
    }

    // Sorting orders by text and still aggregates each pair's records.
    void pivotBuild_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("sorted");
        QTest::addColumn<int>("aggregation");
        QTest::addColumn<QVariantList>("rows");
        QTest::addColumn<QVariantList>("firstColumn");
        // Unsorted headers keep the type of the source value, here the integers 10 and 9. The two
        // records of 10 add up to 1 + 3 = 4.
        QTest::newRow("first appearance") << "numbers" << false << 1 << QVariantList{10, 9} << QVariantList{4.0, 2.0};
        // Sorted headers are texts, and "10" comes before "9" because the first characters are
        // compared. A numeric order would put 9 first.
        QTest::newRow("sorted as texts") << "numbers" << true << 1 << QVariantList{"10", "9"} << QVariantList{4.0, 2.0};
        QTest::newRow("sorted count") << "numbers" << true << 0 << QVariantList{"10", "9"} << QVariantList{2, 1};
        // A has 1 and 4 in column x, so the maximum is 4 although another record of A stands
        // between the two.
        QTest::newRow("sorted maximum") << "records" << true << 5 << QVariantList{"A", "B"} << QVariantList{4.0, 3.0};
        QTest::newRow("sorted pair without records")
            << "records" << true << 1 << QVariantList{"A", "B"} << QVariantList{5.0, 3.0};
    }
    void pivotBuild()
    {
        QFETCH(QString, source);
        QFETCH(bool, sorted);
        QFETCH(int, aggregation);
        QFETCH(QVariantList, rows);
        QFETCH(QVariantList, firstColumn);
        PagrexDef definition;
        PagrexCrossTabItem *item = readItem(
            definition, crossTab(QStringLiteral("isPivot=\"1\" ptRow=\"r\" ptColumn=\"c\" ptValue=\"v\" ptAgg=\"%1\" %2")
                                     .arg(aggregation).arg(sorted ? "ptSort=\"1\"" : "")));
        QVERIFY(item);
        // This source is filled here and passed to buildPivot directly, so nothing needs to be
        // printed to see the model.
        PagrexTestDataSource input;
        if (source == QLatin1String("numbers"))
            input.setData({"r", "c", "v"}, {{10, "x", 1}, {9, "x", 2}, {10, "x", 3}});
        else
            input.setData({"r", "c", "v"}, {{"A", "x", 1}, {"A", "y", 2}, {"B", "x", 3}, {"A", "x", 4}});
        // Errors of the source go to the definition, which was declared earlier and therefore
        // outlives it.
        input.setErrorSink(&definition.error());
        // The source has to be open before its records can be read.
        QVERIFY(input.open());
        QVERIFY(item->buildPivot(&input));
        const PagrexPivotTableModel *model = item->crossTabData()->pivotModel;
        QVERIFY(model);
        QCOMPARE(model->rowCount(), rows.size());
        for (int r = 0; r < rows.size(); ++r) {
            QCOMPARE(model->headerData(r, Qt::Vertical), rows.at(r));
            const QVariant value = model->data(model->index(r, 0));
            QCOMPARE(value, firstColumn.at(r));
        }
        if (source == QLatin1String("records"))
            QCOMPARE(model->data(model->index(1, 1)).toDouble(), 0.0);
        // Without the three columns named the source prints unchanged.
        item->crossTabData()->ptValue.clear();
        QVERIFY(!item->buildPivot(&input));
    }

    // Definition XML.

    void readCrossTab_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("cells");
        QTest::addColumn<QString>("expected");
        // Gives kind, alignment, background mode, colour and border bits for each of the nine
        // kinds, then the default column width and row height.
        QTest::newRow("no cells: nine defaults") << "" << ""
            << "0:129:0:#000000:0|1:129:0:#000000:0|2:129:0:#000000:0|3:129:0:#000000:0|4:129:0:#000000:0|"
               "5:129:0:#000000:0|6:129:0:#000000:0|7:129:0:#000000:0|8:129:0:#000000:0 w24 h7";
        // A column width of 0 falls back to the default of 24, while the row height of 5 is taken
        // as given.
        QTest::newRow("cell without ct is the corner")
            << "colWidth=\"0\" rowHeight=\"5\"" << "<cell foreColor=\"#ff0000\" alignment=\"34\"/>"
            << "0:34:0:#ff0000:0|1:129:0:#000000:0|2:129:0:#000000:0|3:129:0:#000000:0|4:129:0:#000000:0|"
               "5:129:0:#000000:0|6:129:0:#000000:0|7:129:0:#000000:0|8:129:0:#000000:0 w24 h5";
        // Kind 4 reads alignment 1, not 129: a cell that is written without an alignment differs
        // from a kind that is not written at all. Its border bits are 2, from position 1; position
        // 5 and the unknown nested elements leave no trace.
        QTest::newRow("ct 9 and pos 5 skipped")
            << "" << "<cell ct=\"9\" foreColor=\"#ff0000\"><border pos=\"0\" enabled=\"1\"/></cell>"
                     "<cell ct=\"4\" bgMode=\"2\"><border pos=\"5\" enabled=\"1\"/><border pos=\"1\" enabled=\"1\"/>"
                     "<deep><deeper/></deep></cell>"
            << "0:129:0:#000000:0|1:129:0:#000000:0|2:129:0:#000000:0|3:129:0:#000000:0|4:1:2:#000000:2|"
               "5:129:0:#000000:0|6:129:0:#000000:0|7:129:0:#000000:0|8:129:0:#000000:0 w24 h7";
    }
    // Per kind: alignment, bgMode, colour and the enabled borders as bits.
    void readCrossTab()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, cells);
        QFETCH(QString, expected);
        PagrexDef definition;
        PagrexCrossTabItem *item = readItem(
            definition, QStringLiteral("<crosstab id=\"c\" posX=\"0\" posY=\"0\" width=\"50\" height=\"10\" %1>%2"
                                       "</crosstab><label id=\"after\" posX=\"0\" posY=\"0\" width=\"5\" height=\"5\"/>")
                            .arg(attributes, cells));
        QVERIFY(item);
        QStringList kinds;
        for (int kind = 0; kind < 9; ++kind) {
            const PagrexCrossTabCell &cell = item->cellStyle(kind);
            QCOMPARE(cell.kind, kind);
            int borders = 0;
            // Position b sets bit b, so a cell with just border 1 enabled shows 2.
            for (int b = 0; b < 4; ++b)
                borders |= cell.borders[b].enabled ? 1 << b : 0;
            kinds << QStringLiteral("%1:%2:%3:%4:%5").arg(kind).arg(cell.alignment).arg(cell.bgMode)
                         .arg(cell.foreColor.name()).arg(borders);
        }
        QCOMPARE(kinds.join('|') + QStringLiteral(" w%1 h%2").arg(item->crossTabData()->colWidth)
                     .arg(item->crossTabData()->rowHeight), expected);
        // The rest of the section is still read.
        QCOMPARE(definition.details().value(0)->reportItems().size(), 2);
    }

    void roundTrip()
    {
        PagrexDef definition;
        PagrexCrossTabItem *item = readItem(
            definition, crossTab(QStringLiteral("hiddenColumns=\",a,,b,\" cellSpacing=\"1.5\" breakTable=\"0\" "
                                                "isPivot=\"1\" ptAgg=\"3\" ptRow=\"r\" dataRowHeight=\"9\""),
                                 0, 0,
                                 QStringLiteral("<cell ct=\"4\" dt=\"1\" formatNum=\"1\" precision=\"2\" "
                                                "fieldWidth=\"8\" format=\"e\"/>"
                                                "<cell ct=\"5\" dt=\"1\" precision=\"3\" format=\"e\"/>"
                                                "<cell ct=\"7\" bgMode=\"2\" rotation=\"90\">"
                                                "<border pos=\"2\" enabled=\"1\" lineColor=\"#00ff00\"/></cell>")));
        QVERIFY(item);
        // Empty entries in the list of hidden columns are dropped on reading.
        QCOMPARE(item->hiddenColumns(), QStringLiteral("a,b"));
        // Kind 4 switches number formatting on with formatNum. Kind 5 has a precision and a format
        // without it, which are read here but do not come through the writing below.
        QVERIFY(item->cellStyle(4).formatting);
        QCOMPARE(item->cellStyle(4).precision, 2);
        QCOMPARE(item->cellStyle(5).precision, 3);
        // A border without a width reads as 0.
        QCOMPARE(item->cellStyle(7).borders[2].width, 0.0);
        // A style copied from another slot keeps the target's kind.
        PagrexCrossTabCell copied = item->cellStyle(7);
        copied.foreColor = QColor(0, 0, 255);
        // The copy still says kind 7. Writing it to slot 1 has to change that, or two slots would
        // claim the same kind.
        item->setCellStyle(copied, 1);
        QCOMPARE(item->cellStyle(1).kind, 1);

        PagrexDef again;
        // From here on everything is checked on a second definition, read from the written text,
        // so a value that either the writer or the reader loses shows up.
        const QString text = written(&definition);
        QVERIFY(readInto(&again, text));
        auto *read = dynamic_cast<PagrexCrossTabItem *>(again.details().value(0)->reportItems().value(0));
        QVERIFY(read);
        const PagrexCrossTabItemData *data = read->crossTabData();
        QCOMPARE(read->hiddenColumns(), QStringLiteral("a,b"));
        QCOMPARE(data->cellSpacing, 1.5);
        QCOMPARE(data->breakTable, false);
        QCOMPARE(data->isPivot, true);
        QCOMPARE(int(data->ptAgg), 3);
        QCOMPARE(data->ptRow, QStringLiteral("r"));
        QCOMPARE(read->sectionSize(PagrexCrossTabItem::DataRowHeight), 9.0);
        // A height that was never set stays -1, which keeps it apart from a real size such as the
        // 9 above.
        QCOMPARE(read->sectionSize(PagrexCrossTabItem::TotalRowHeight), -1.0);
        QCOMPARE(read->cellStyle(4).precision, 2);
        QCOMPARE(read->cellStyle(4).fieldWidth, 8);
        QCOMPARE(read->cellStyle(4).format, 'e');
        // Formatting off: the number options are gone.
        QCOMPARE(read->cellStyle(5).precision, -1);
        QCOMPARE(read->cellStyle(5).format, 'f');
        // The background mode 2 given above is not kept by the round trip; it comes back as 0.
        QCOMPARE(read->cellStyle(7).bgMode, 0);
        QCOMPARE(read->cellStyle(7).rotation, 90.0);
        QVERIFY(read->cellStyle(7).borders[2].enabled);
        QCOMPARE(read->cellStyle(7).borders[2].pen.color(), QColor(0, 255, 0));
        // Both the copy and its source survived, each in its slot.
        QCOMPARE(read->cellStyle(1).foreColor, QColor(0, 0, 255));
        QVERIFY(read->cellStyle(1).borders[2].enabled);
        QCOMPARE(read->cellStyle(7).foreColor, QColor(Qt::black));
        for (int kind = 0; kind < 9; ++kind)
            QCOMPARE(read->cellStyle(kind).kind, kind);
        QCOMPARE(read->cellStyle(0).text, QStringLiteral("Corner"));
        QCOMPARE(read->cellStyle(6).text, QStringLiteral("Sum"));
    }

    // Layout on the page.

    void layout_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("item-model source")
            << "columnTitleSource=\"title\" datasource=\"grid\""
            << QStringList{"Corner|T1|T2|T3|Total", "a|1|2|3|6", "b|10|20|30|60", "Sum|11|22|33|66"};
        QTest::newRow("everything on")
            << "columnTitleSource=\"title\""
            << QStringList{"Corner|T1|T2|T3|Total", "a|1|2|3|6", "b|10|20|30|60", "Sum|11|22|33|66"};
        QTest::newRow("hidden column")
            << "columnTitleSource=\"title\" hiddenColumns=\"a\""
            << QStringList{"Corner|T1|T2|T3|Total", "b|10|20|30|60", "Sum|10|20|30|60", "-|-|-|-|-"};
        QTest::newRow("no side summary")
            << "columnTitleSource=\"title\" showSideSummary=\"0\""
            << QStringList{"Corner|T1|T2|T3|-", "a|1|2|3|-", "b|10|20|30|-", "Sum|11|22|33|-"};
        QTest::newRow("titles from the source's row titles")
            << "" << QStringList{"Corner|-|-|-|Total", "title|T1|T2|T3|0", "a|1|2|3|6", "b|10|20|30|60"};
    }
    void layout()
    {
        QFETCH(QString, attributes);
        QFETCH(QStringList, rows);
        // Holds the same values as the registered source "ct", so the first two rows of the test
        // data can expect the same table from both kinds of source.
        QStandardItemModel model(3, 3);
        model.setHorizontalHeaderLabels({QStringLiteral("title"), QStringLiteral("a"), QStringLiteral("b")});
        for (int r = 0; r < 3; ++r) {
            model.setData(model.index(r, 0), QStringLiteral("T%1").arg(r + 1));
            model.setData(model.index(r, 1), r + 1);
            model.setData(model.index(r, 2), 10 * (r + 1));
        }
        const QString file = runToPdf(
            report(crossTab(attributes), 200, 100, QString(),
                   QStringLiteral("<datasource id=\"ct\" type=\"custom\"/>"
                                  "<datasource id=\"grid\" type=\"model\" modelID=\"grid\"/>")),
            nullptr, &model);
        // Five columns of 24 mm take 120 of the 200 mm, so the table fits in one band.
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        for (int r = 0; r < rows.size(); ++r)
            QCOMPARE(printedRow(words, r, 5).join('|'), rows.at(r));
    }

    // Ten columns of 24 mm: six fit beside the row titles in 180 mm, the
    // rest go to a second band below.
    void bands()
    {
        registerTable(QStringLiteral("ten"), 10);
        // Seven columns, the row titles included, take 168 mm; an eighth would need 192.
        const QString file = runToPdf(report(
            crossTab(QStringLiteral("datasource=\"ten\" columnTitleSource=\"title\" tableSpacing=\"5\"")), 180, 100,
            QString(), QStringLiteral("<datasource id=\"ten\" type=\"custom\"/>")));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QCOMPARE(printedRow(words, 0, 8).join('|'), QStringLiteral("Corner|T1|T2|T3|T4|T5|T6|-"));
        QCOMPARE(printedRow(words, 1, 8).join('|'), QStringLiteral("a|1|2|3|4|5|6|-"));
        QCOMPARE(printedRow(words, 3, 8).join('|'), QStringLiteral("Sum|11|22|33|44|55|66|-"));
        // The first band is four rows of 7 mm, and tableSpacing adds 5, so the second starts at 33
        // mm.
        const double second = 4 * 7 + 5;
        // Corner and row titles are repeated in the second band, while the total column is printed
        // just once, after the last record.
        QCOMPARE(printedRow(words, 0, 7, second).join('|'), QStringLiteral("Corner|T7|T8|T9|T10|Total|-"));
        // The total covers both bands: 1 to 10 add up to 55, not just the 34 of the columns
        // printed here.
        QCOMPARE(printedRow(words, 1, 7, second).join('|'), QStringLiteral("a|7|8|9|10|55|-"));
        QCOMPARE(printedRow(words, 2, 7, second).join('|'), QStringLiteral("b|70|80|90|100|550|-"));
        QCOMPARE(printedRow(words, 3, 7, second).join('|'), QStringLiteral("Sum|77|88|99|110|605|-"));
        // Nothing may follow directly below the second band.
        QCOMPARE(printedRow(words, 4, 7, second).join('|'), QStringLiteral("-|-|-|-|-|-|-"));
        QCOMPARE(texts(words).count(QStringLiteral("Total")), 1);
        QCOMPARE(texts(words).count(QStringLiteral("605")), 1);
    }

    // Low on the page with breakTable on: the rows that do not fit go on
    // right below the next page's header; the counting pass agrees.
    void pages_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<QString>("firstPage");
        QTest::addColumn<QString>("secondPageTop");
        QTest::newRow("rows continue") << "breakTable=\"1\"" << "Corner T1 T2 T3 Total a 1 2 3 6"
                                       << "b";
        // With breakTable off the table does not start on a page where it can't be finished, so
        // the first page holds none of it.
        QTest::newRow("band moves whole") << "breakTable=\"0\"" << "" << "Corner";
    }
    void pages()
    {
        QFETCH(QString, attributes);
        QFETCH(QString, firstPage);
        QFETCH(QString, secondPageTop);
        const QString sections = QStringLiteral(
            "<pageheader height=\"12\"><label id=\"ph\" posX=\"150\" posY=\"0\" width=\"40\" height=\"5\" "
            "fontName=\"Liberation Sans\" fontSize=\"8\">head</label></pageheader>"
            "<pagefooter height=\"10\"><field id=\"pf\" posX=\"150\" posY=\"0\" width=\"40\" height=\"5\" "
            "fontName=\"Liberation Sans\" fontSize=\"8\" ftype=\"tpl\">P$V{pageno}/$V{pagecount}</field></pagefooter>");
        // 12 mm header, 82 mm to the footer: the table starts at 67 mm,
        // where two of its rows fit.
        const QString xml = report(crossTab(QStringLiteral("columnTitleSource=\"title\" ") + attributes, 0, 55),
                                   200, 92, sections);
        QString file = runToPdf(xml);
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QStringList first;
        for (const PdfWord &word : words) {
            // Words of the header and footer are left out. The footer text begins with P so that
            // it can be told from the cells, none of which does.
            if (word.page == 1 && word.text != QLatin1String("head") && !word.text.startsWith('P'))
                first << word.text;
        }
        QCOMPARE(first.join(' '), firstPage);
        const PdfWord *top = nullptr;
        for (const PdfWord &word : words) {
            // Looks for the highest word on the second page; of words at the same height the one
            // listed first is kept.
            if (word.page == 2 && word.text != QLatin1String("head") && (!top || word.box.top() < top->box.top()))
                top = &word;
        }
        QVERIFY(top);
        QCOMPARE(top->text, secondPageTop);
        // The first row has to lie within the 7 mm right below the 12 mm header, so no gap is left
        // where the table goes on.
        QVERIFY2(top->box.top() > 12 && top->box.bottom() < 12 + 7, qPrintable(QString::number(top->box.top())));
        QCOMPARE(pdfPageCount(file), 2);
        // The total in the footer is known only after a counting pass, so a pass that broke the
        // table differently would print another number.
        QVERIFY(find(words, QStringLiteral("P2/2")));
        QVERIFY(find(words, QStringLiteral("Sum")));

        // Only the second page output: the first is laid out, not painted.
        file = runToPdf(xml, nullptr, nullptr, QStringLiteral("2"));
        QVERIFY(!file.isEmpty());
        QCOMPARE(pdfPageCount(file), 1);
        QStringList only;
        for (const PdfWord &word : pdfBoxes(file)) {
            if (word.text != QLatin1String("head") && !word.text.startsWith('P'))
                only << word.text;
        }
        QCOMPARE(only.value(0), secondPageTop);
        // The corner is printed on the second page only if the whole table moved there. Rows that
        // go on from the first page do so without a repeated header row.
        QCOMPARE(only.count(QStringLiteral("Corner")), firstPage.isEmpty() ? 1 : 0);
    }

    // A cell wider than the page beside the row titles ends the table.
    void overWideCellEndsTable()
    {
        // The row titles take 24 of the 200 mm and leave 176, too little for a column of 190. The
        // run still has to succeed and must not keep starting new bands: the corner appears once
        // and no record is printed.
        const QString file = runToPdf(report(
            crossTab(QStringLiteral("columnTitleSource=\"title\" dataColumnWidth=\"190\"")), 200, 100));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QCOMPARE(texts(words).count(QStringLiteral("Corner")), 1);
        QVERIFY(!find(words, QStringLiteral("T1")));
    }

    // Cells.

    void markers_data()
    {
        QTest::addColumn<QString>("cell");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("printed");
        QTest::newRow("NB for negatives")
            << "<cell ct=\"4\" dt=\"1\" fontName=\"Liberation Sans\" fontSize=\"8\"><text>NB</text></cell>"
            << QVariantList{-3, 3} << "N.B.|3";
    }
    void markers()
    {
        QFETCH(QString, cell);
        QFETCH(QVariantList, values);
        QFETCH(QString, printed);
        PagrexTestDataSource::Rows rows;
        for (const QVariant &value : values)
            rows.append(QVariantList{value});
        PagrexTestDataSource::registerSource(QStringLiteral("marks"), {QStringLiteral("m")}, rows);
        // With headers and sums turned off, row 0 holds the row title and the two values.
        const QString file = runToPdf(report(
            crossTab(QStringLiteral("datasource=\"marks\" showColHeader=\"0\" showBottomSummary=\"0\" "
                                    "showSideSummary=\"0\""), 0, 0, cell),
            200, 100, QString(), QStringLiteral("<datasource id=\"marks\" type=\"custom\"/>")));
        QVERIFY(!file.isEmpty());
        // Drops the row title, so that the values alone are compared.
        QCOMPARE(printedRow(pdfBoxes(file), 0, 3).mid(1).join('|'), printed);
    }

    // A dot for true, nothing for false; a thin border and a fill.
    void paintedCells()
    {
        PagrexTestDataSource::registerSource(QStringLiteral("flags"), {QStringLiteral("f")}, {{true}, {false}});
        const QString cells = QStringLiteral(
            "<cell ct=\"4\" dt=\"5\"><text>.</text></cell>"
            "<cell ct=\"3\" bgMode=\"1\" fillColor=\"#0000ff\" fillStyle=\"solid\"/>"
            "<cell ct=\"5\"><border pos=\"3\" enabled=\"1\" lineColor=\"#ff0000\"/></cell>");
        // The cells are 20 mm square: row title from 0, true from 20, false from 40 and the side
        // total from 60 mm.
        const QString file = runToPdf(report(
            crossTab(QStringLiteral("datasource=\"flags\" showColHeader=\"0\" showBottomSummary=\"0\" "
                                    "colWidth=\"20\" rowHeight=\"20\""), 0, 0, cells),
            200, 100, QString(), QStringLiteral("<datasource id=\"flags\" type=\"custom\"/>")));
        QVERIFY(!file.isEmpty());
        const QImage page = pdfImage(file, 254); // 10 pixels a millimetre
        QVERIFY(!page.isNull());
        auto count = [&page](const QRect &mm, auto test) {
            int n = 0;
            // Adds the height to the top because QRect::bottom is one less than that sum, which
            // would leave out the last millimetre.
            for (int y = mm.top() * 10; y < (mm.top() + mm.height()) * 10; ++y)
                for (int x = mm.left() * 10; x < (mm.left() + mm.width()) * 10; ++x)
                    n += test(page.pixel(x, y)) ? 1 : 0;
            return n;
        };
        const auto dark = [](QRgb p) { return qGray(p) < 100; };
        const auto blue = [](QRgb p) { return qBlue(p) > 200 && qRed(p) < 60 && qGreen(p) < 60; };
        const auto red = [](QRgb p) { return qRed(p) > 150 && qGreen(p) < 120 && qBlue(p) < 120; };
        // The row title cell is filled blue all over.
        QVERIFY(count(QRect(2, 2, 16, 16), blue) > 16 * 16 * 100 * 9 / 10);
        // A dot of 1.5 mm in the middle of the true cell, none in the false one.
        const int dot = count(QRect(28, 8, 4, 4), dark);
        QVERIFY2(dot > 100 && dot < 260, qPrintable(QString::number(dot)));
        // Stays 2 mm away from the cell edges so that a neighbouring border does not count.
        QCOMPARE(count(QRect(42, 2, 16, 16), dark), 0);
        // The side total's left border: one output pixel wide, a thin red line.
        int redColumns = 0;
        // The border is expected at 60 mm, pixel 600. One pixel row halfway down the cell is
        // searched 10 pixels to either side, and a second column is allowed for smoothing.
        for (int x = 590; x < 610; ++x)
            redColumns += qRed(page.pixel(x, 100)) > 150 && qGreen(page.pixel(x, 100)) < 150 ? 1 : 0;
        QVERIFY2(redColumns >= 1 && redColumns <= 2, qPrintable(QString::number(redColumns)));
        QVERIFY(count(QRect(59, 0, 2, 20), red) > 0);
    }

    // Turned text stays inside its 20 x 60 mm cell.
    void rotatedText_data()
    {
        QTest::addColumn<int>("rotation");
        // Both quarter turns stand the text upright but run in opposite directions, so each needs
        // its own offset to stay in the cell.
        QTest::newRow("90") << 90;
        QTest::newRow("270") << 270;
    }
    void rotatedText()
    {
        QFETCH(int, rotation);
        PagrexTestDataSource::registerSource(QStringLiteral("turned"), {QStringLiteral("t")},
                                             {{QStringLiteral("WWWWW")}});
        const QString cells = QStringLiteral("<cell ct=\"4\" rotation=\"%1\" alignment=\"132\" fontName=\"Liberation Sans\" "
                                             "fontSize=\"14\"/>").arg(rotation);
        // Headers and sums are off, so the one data cell fills the whole table and its place on
        // the page is the place of the table.
        const QString file = runToPdf(report(
            crossTab(QStringLiteral("datasource=\"turned\" showColHeader=\"0\" showBottomSummary=\"0\" "
                                    "showRowHeader=\"0\" showSideSummary=\"0\" colWidth=\"20\" rowHeight=\"60\""),
                     30, 10, cells),
            200, 100, QString(), QStringLiteral("<datasource id=\"turned\" type=\"custom\"/>")));
        QVERIFY(!file.isEmpty());
        const QImage page = pdfImage(file, 127); // 5 pixels a millimetre
        const QRect ink = inkBox(page, 128);
        QVERIFY(!ink.isEmpty());
        // The same cell in pixels: 30, 10, 20 and 60 mm times 5.
        const QRect cell(30 * 5, 10 * 5, 20 * 5, 60 * 5);
        QVERIFY2(cell.contains(ink), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(ink.x()).arg(ink.y())
                                                    .arg(ink.width()).arg(ink.height())));
        // Turned: taller than wide.
        QVERIFY(ink.height() > 2 * ink.width());
    }

    // Through the cross table, the lots (ptRow) title the printed columns
    // and the grades (ptColumn) the printed rows.
    void pivotOfUnits()
    {
        // Needs the rows that initTestCase puts into Units.
        TESTDB_REQUIRE();
        const QString sources = QStringLiteral(
            "<datasource id=\"units\" type=\"sql\" connection=\"internal\">"
            "SELECT LotID, Grade, UnitID FROM Units ORDER BY UnitID</datasource>");
        const QString file = runToPdf(report(
            crossTab(QStringLiteral("datasource=\"units\" isPivot=\"1\" ptRow=\"LotID\" ptColumn=\"Grade\" "
                                    "ptValue=\"UnitID\" ptAgg=\"0\"")),
            200, 100, QString(), sources));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QCOMPARE(printedRow(words, 0, 5).join('|'), QStringLiteral("Corner|7|8|9|Total"));
        // Aggregation 0 counts records: grade A has units 1 and 3 in lot 7, unit 4 in lot 8 and
        // unit 6 in lot 9, four in all.
        QCOMPARE(printedRow(words, 1, 5).join('|'), QStringLiteral("A|2|1|1|4"));
        QCOMPARE(printedRow(words, 2, 5).join('|'), QStringLiteral("B|1|0|0|1"));
        QCOMPARE(printedRow(words, 3, 5).join('|'), QStringLiteral("C|0|0|1|1"));
        // The corner sum of 6 is the number of units inserted, so no record was lost or counted
        // twice.
        QCOMPARE(printedRow(words, 4, 5).join('|'), QStringLiteral("Sum|3|1|2|6"));
    }
};

// The tests draw and measure text, which needs the application object that this macro creates in
// main.
QTEST_MAIN(TestPagrexCrossTabItem)
#include "tst_pagrexcrosstabitem.moc"
