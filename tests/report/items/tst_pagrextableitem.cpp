/*
 * Prints small reports holding a table item and checks the result, in several tests by reading
 * words and ink back from the PDF. tableReport and table put the XML together, and the ids in it
 * lead to item models and views registered under the same names before the run. Those models and
 * views are filled and shown once in initTestCase and shared by the test functions, so a test that
 * changes a cell has to put it back. Two tests skip the PDF and read a definition directly, to
 * look at recorded output and at what survives writing and reading.
 */
#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/items/pagrextabledata.h"
#include "report/items/pagrextableitem.h"

#include "itemstestsupport.h"
#include "support/report/pagrexrecordingoutput.h"
#include "support/report/pagrextestdatasource.h"
#include "support/testenv.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QTreeView>
#include <QtTest>

#include <cmath>

using namespace ItemsTest;

namespace {

constexpr int kDpi = 254; // ten output pixels a millimetre
// Column widths in screen pixels, applied to the view in initTestCase and summed again in
// naturalPixels: 240 together.
const int kWidths[] = {100, 80, 60};

// Lengths are in millimetres, and sections lands between the data sources and the details. The
// last two texts go in through one arg call, so a percent sign followed by a digit inside sections
// is not taken for a place marker.
QString tableReport(const QString &items, double pageHeight = 100, const QString &sections = QString())
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
                          "<Pagrex version=\"2.20.1\" name=\"t\" type=\"report\">"
                          "<options><pagesize width=\"200\" height=\"%1\">CUSTOM</pagesize>"
                          "<topmargin>0</topmargin><bottommargin>0</bottommargin>"
                          "<leftmargin>0</leftmargin><rightmargin>0</rightmargin><doublePass>true</doublePass>"
                          "</options><datasources><datasource id=\"one\" type=\"custom\"/></datasources>%2"
                          "<details><detail datasource=\"one\" height=\"10\"><items>%3</items></detail></details>"
                          "</Pagrex>")
        .arg(pageHeight).arg(sections, items);
}

// The attributes are pasted in unescaped just before the tag closes. Two tests build on that:
// recordedItem supplies its own model, and roundTrip closes the element early and opens others.
QString table(const QString &attributes, double width = 150, double y = 0)
{
    return QStringLiteral("<table id=\"tab\" posX=\"0\" posY=\"%1\" width=\"%2\" height=\"10\" model=\"m\" "
                          "tableView=\"v\" %3/>")
        .arg(y).arg(width).arg(attributes);
}

// Matches a whole word and returns the first one, or null. The pointer leads into the caller's
// list, so that list must stay alive and unchanged while the pointer is used.
const PdfWord *find(const QList<PdfWord> &words, const QString &text)
{
    for (const PdfWord &word : words) {
        if (word.text == text)
            return &word;
    }
    return nullptr;
}

} // namespace

class TestPagrexTableItem : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    // Numbers the PDF files, so that one run does not overwrite the file of another.
    int m_runs = 0;
    // Both models are declared before the views that show them, so on destruction the views go
    // first.
    QStandardItemModel m_model;
    QTableView m_view;
    QStandardItemModel m_treeModel;
    QTreeView m_tree;

    // Returns the path of the PDF, or an empty string when the run failed, which callers test
    // first. The reason is logged here because the Pagrex that knows it is gone on return.
    QString runToPdf(const QString &xml)
    {
        const QString file = m_dir.filePath(QStringLiteral("t%1.pdf").arg(++m_runs));
        Pagrex pagrex;
        pagrex.runSettings().printerDpi = kDpi;
        pagrex.reportDef()->lookups().addItemModel(QStringLiteral("m"), &m_model);
        pagrex.reportDef()->lookups().tableViews().insert(QStringLiteral("v"), &m_view);
        pagrex.reportDef()->lookups().addItemModel(QStringLiteral("tm"), &m_treeModel);
        pagrex.reportDef()->lookups().tableViews().insert(QStringLiteral("tv"), &m_tree);
        pagrex.setReportXml(xml);
        pagrex.runReportToPdf(file);
        if (!pagrex.lastRunSucceeded())
            qWarning() << pagrex.lastErrorMessage();
        return pagrex.lastRunSucceeded() ? file : QString();
    }

    // Millimetres of the view's pixels printed at their natural size.
    static double naturalMm(double pixels) { return pixels / PagrexUnitConverter::screenDpi() * 25.4; }

    // 60 pixels for the row header and 240 for the columns make 300. A column hidden by the item's
    // attribute is still counted.
    double naturalPixels() const
    {
        double width = m_view.verticalHeader()->width();
        for (int w : kWidths)
            width += w;
        return width;
    }

    // Width and height of what was drawn on the first page, in millimetres.
    static QSizeF inkSize(const QString &file)
    {
        // Rendered at 254 dots an inch, ten pixels are one millimetre, hence the divisions below.
        const QRect box = inkBox(pdfImage(file, 254), 200);
        return QSizeF(box.width() / 10.0, box.height() / 10.0);
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        registerPagrexItems();
        // A single record, so the detail and its table print once.
        PagrexTestDataSource::registerSource(QStringLiteral("one"), {QStringLiteral("n")}, {{1}});
        m_model.setColumnCount(3);
        m_model.setHorizontalHeaderLabels({QStringLiteral("H0"), QStringLiteral("H1"), QStringLiteral("H2")});
        for (int r = 0; r < 6; ++r) {
            // Distinct texts such as r4c0 let find tell from a word which cell was printed. The
            // model takes ownership of the appended items.
            QList<QStandardItem *> row;
            for (int c = 0; c < 3; ++c)
                row << new QStandardItem(QStringLiteral("r%1c%2").arg(r).arg(c));
            m_model.appendRow(row);
            // The row has to exist by now: the model refuses header data for a section beyond its
            // row count.
            m_model.setHeaderData(r, Qt::Vertical, QStringLiteral("V%1").arg(r));
        }
        // A double and a bool take the place of the texts r1c1 and r1c2; cells checks how they
        // print.
        m_model.item(1, 1)->setData(15000000.0, Qt::DisplayRole);
        m_model.item(1, 2)->setData(true, Qt::DisplayRole);
        // Gives row 4 the level 2 that cells later sees as an indented row header.
        m_model.item(4, 0)->setData(2, Qt::UserRole + 1);
        m_view.setModel(&m_model);
        for (int c = 0; c < 3; ++c)
            m_view.setColumnWidth(c, kWidths[c]);
        // 30 pixels is the distance between rows that cells and pageBreak reckon with.
        for (int r = 0; r < 6; ++r)
            m_view.setRowHeight(r, 30);
        // Hidden in the view itself, whereas cells hides row 2 through the item's attribute, so
        // both ways are covered.
        m_view.setRowHidden(3, true);
        // Fixed, so that the natural width does not depend on the font of the header labels.
        m_view.verticalHeader()->setFixedWidth(60);
        m_view.resize(400, 300);
        m_view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_view));

        m_treeModel.setHorizontalHeaderLabels({QStringLiteral("Name")});
        auto *open = new QStandardItem(QStringLiteral("Open"));
        open->appendRow(new QStandardItem(QStringLiteral("Inner")));
        auto *closed = new QStandardItem(QStringLiteral("Closed"));
        closed->appendRow(new QStandardItem(QStringLiteral("Hidden")));
        m_treeModel.appendRow(open);
        m_treeModel.appendRow(closed);
        m_tree.setModel(&m_treeModel);
        m_tree.setColumnWidth(0, 200);
        m_tree.setIndentation(30);
        // The index belongs to the tree model, so the view must have been given that model before.
        // The second branch stays collapsed for tree to check.
        m_tree.expand(open->index());
        m_tree.show();
        QVERIFY(QTest::qWaitForWindowExposed(&m_tree));
    }

    // Natural size times the resolution ratio when it fits, else the
    // item's width; with forcedAspectRatio always the item's width.
    void width_data()
    {
        QTest::addColumn<QString>("attributes");
        QTest::addColumn<double>("itemWidth");
        QTest::addColumn<QString>("expected"); // "natural", "item" or "item less column 1"
        // At 96 pixels an inch, 300 pixels would be 79.4 mm: less than an item of 150 mm and more
        // than one of 40 mm.
        QTest::newRow("fits: natural size") << "" << 150.0 << "natural";
        QTest::newRow("too wide: shrunk") << "" << 40.0 << "item";
        QTest::newRow("forced: stretched") << "forcedAspectRatio=\"true\"" << 150.0 << "item";
        QTest::newRow("hidden column still counts") << "hiddenCols=\"1\"" << 40.0 << "item less column 1";
    }
    void width()
    {
        QFETCH(QString, attributes);
        QFETCH(double, itemWidth);
        QFETCH(QString, expected);
        const QString file = runToPdf(tableReport(table(attributes, itemWidth)));
        QVERIFY(!file.isEmpty());
        const double natural = naturalPixels();
        double mm = itemWidth;
        // With column 1 hidden the scale still comes from the full 300 pixels, and the hidden 80
        // then fall away: 40 * 220 / 300 = 29.3 mm.
        if (expected == QLatin1String("natural"))
            mm = naturalMm(natural);
        else if (expected == QLatin1String("item less column 1"))
            mm = itemWidth * (natural - kWidths[1]) / natural;
        const QSizeF ink = inkSize(file);
        QVERIFY2(std::fabs(ink.width() - mm) < 0.5, qPrintable(QStringLiteral("%1 mm, expected %2").arg(ink.width()).arg(mm)));
    }

    // Hidden rows leave no gap; values print by their type.
    void cells()
    {
        const QString file = runToPdf(tableReport(table(QStringLiteral("hiddenRows=\"2\""))));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QVERIFY(find(words, QStringLiteral("H0")));
        QVERIFY(!find(words, QStringLiteral("r2c0")));
        QVERIFY(!find(words, QStringLiteral("r3c0")));
        // The double 15000000.0 in the short form with an exponent; the digits written out would
        // fail here.
        QVERIFY(find(words, QStringLiteral("1.5e+07")));
        QVERIFY(!find(words, QStringLiteral("true")));
        const double pitch = 30.0 / PagrexUnitConverter::screenDpi() * 25.4;
        // Row 2 is hidden by the attribute and row 3 by the view, so row 4 must follow row 1 at
        // the distance of a single row. A gap left for either would double it.
        const PdfWord *row1 = find(words, QStringLiteral("r1c0"));
        const PdfWord *row4 = find(words, QStringLiteral("r4c0"));
        QVERIFY(row1 && row4);
        QVERIFY2(std::fabs(row4->box.top() - row1->box.top() - pitch) < 0.3,
                 qPrintable(QString::number(row4->box.top() - row1->box.top())));
        // The vertical header of row 4 carries level 2: 20 output pixels in.
        const PdfWord *v4 = find(words, QStringLiteral("V4"));
        // Row 5 has no level, so its header is the unindented reference for that of row 4.
        const PdfWord *v5 = find(words, QStringLiteral("V5"));
        QVERIFY(v4 && v5);
        QVERIFY2(std::fabs(v4->box.left() - v5->box.left() - 2.0) < 0.2, qPrintable(QString::number(v4->box.left())));
    }

    void elided()
    {
        // The model is shared, so the text is put back straight after the run and before the first
        // check, as a failing check leaves the function at once.
        m_model.item(0, 2)->setText(QStringLiteral("one two three four five six seven eight nine ten"));
        const QString file = runToPdf(tableReport(table(QStringLiteral("elidedMode=\"1\""))));
        m_model.item(0, 2)->setText(QStringLiteral("r0c2"));
        QVERIFY(!file.isEmpty());
        const QString text = run(QStringLiteral("pdftotext"), {file, QStringLiteral("-")});
        // U+2026 is the ellipsis. The text is far too long for the 60 pixels of column 2, and
        // losing the word "ten" shows that it is cut at its end.
        QVERIFY2(text.contains(QChar(0x2026)), qPrintable(text));
        QVERIFY(!text.contains(QStringLiteral("ten")));
    }

    // Rows that do not fit go below a repeated header on the next page,
    // and the page footer stays free.
    void pageBreak()
    {
        const QString footer = QStringLiteral(
            "<pagefooter height=\"20\"><field id=\"pf\" posX=\"150\" posY=\"0\" width=\"40\" height=\"5\" "
            "fontName=\"Liberation Sans\" fontSize=\"8\" ftype=\"tpl\">P$V{pageno}/$V{pagecount}</field></pagefooter>");
        // At 96 pixels an inch the pitch would be 7.94 mm and the table would start at 17.2 mm.
        // That leaves 22.8 mm above the footer, too little for the five visible rows.
        const double pitch = 30.0 / PagrexUnitConverter::screenDpi() * 25.4;
        // Room for the header and about two rows above the footer.
        const double top = 60 - 20 - 3 * pitch + 1;
        const QString file = runToPdf(tableReport(table(QString(), 150, top), 60, footer));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        QStringList pageTwo;
        int headers = 0;
        for (const PdfWord &word : words) {
            if (word.text == QLatin1String("H0"))
                ++headers;
            // Words starting with P come from the footer, as no table text does. The others must
            // end above the footer, which begins at 60 - 20 = 40 mm; 0.2 mm is tolerance.
            if (!word.text.startsWith('P'))
                QVERIFY2(word.box.bottom() <= 40.2, qPrintable(word.text));
            if (word.page == 2 && word.text.endsWith(QLatin1String("c0")))
                pageTwo << word.text;
        }
        QCOMPARE(headers, 2);
        // Checked before last(), which must not be called on an empty list.
        QVERIFY(!pageTwo.isEmpty());
        QCOMPARE(pageTwo.last(), QStringLiteral("r5c0"));
        QCOMPARE(pdfPageCount(file), 2);
        QVERIFY(find(words, QStringLiteral("P2/2")));
    }

    // An open branch prints indented, a closed one not at all.
    void tree()
    {
        // Written out in full because table() has the ids of the other model and view built in.
        const QString file = runToPdf(tableReport(QStringLiteral(
            "<table id=\"tree\" posX=\"0\" posY=\"0\" width=\"150\" height=\"10\" model=\"tm\" tableView=\"tv\"/>")));
        QVERIFY(!file.isEmpty());
        const QList<PdfWord> words = pdfBoxes(file);
        const PdfWord *outer = find(words, QStringLiteral("Open"));
        const PdfWord *inner = find(words, QStringLiteral("Inner"));
        QVERIFY(outer && inner && find(words, QStringLiteral("Closed")));
        QVERIFY(!find(words, QStringLiteral("Hidden")));
        // Inner lies one level below Open, so it is shifted by the view's indentation of 30
        // pixels.
        QVERIFY2(std::fabs(inner->box.left() - outer->box.left() - naturalMm(30)) < 0.3,
                 qPrintable(QString::number(inner->box.left() - outer->box.left())));
        const double pitch = naturalMm(25);
        QVERIFY(std::fabs(inner->box.top() - outer->box.top() - pitch) < 0.3);
    }

    // Unknown ids print nothing; the text output draws nothing but records.
    void recordedItem_data()
    {
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("outputType");
        QTest::addColumn<bool>("recorded");
        QTest::newRow("unknown model") << "nothing" << int(PagrexOutput::PreviewOutput) << false;
        QTest::newRow("text output records") << "m" << int(PagrexOutput::TextOutput) << true;
    }
    void recordedItem()
    {
        QFETCH(QString, model);
        QFETCH(int, outputType);
        QFETCH(bool, recorded);
        PagrexDef definition;
        definition.lookups().addItemModel(QStringLiteral("m"), &m_model);
        definition.lookups().tableViews().insert(QStringLiteral("v"), &m_view);
        // table() already writes a model attribute, and XML forbids the same attribute twice, so
        // the built-in one is cut out. The trailing space in the search text spares the new one,
        // which is followed directly by the end of the tag.
        QVERIFY(readInto(&definition, tableReport(table(QStringLiteral("model=\"%1\"").arg(model))
                                                 .replace(QLatin1String("model=\"m\" "), QString()))));
        auto *item = dynamic_cast<PagrexTableItem *>(definition.details().value(0)->reportItems().value(0));
        QVERIFY(item);
        PagrexRecordingOutput output(kDpi);
        output.setOutputType(outputType);
        item->paintToOutput(&output, QPointF(0, 0));
        QCOMPARE(output.count(PagrexRecordingOutput::Item), recorded ? 1 : 0);
        // The item's 150 mm at ten pixels a millimetre. The guard keeps first() from being called
        // on an empty list.
        if (recorded)
            QCOMPARE(output.items().first().rect.width(), 1500.0);
    }

    void roundTrip()
    {
        PagrexDef definition;
        definition.lookups().addItemModel(QStringLiteral("m"), &m_model);
        // The text closes the first table after giving it an unknown child, adds an unknown
        // sibling, and opens a second table for table() to close. Reading has to get past the
        // unknown elements and still deliver the first table as item 0.
        QVERIFY(readInto(&definition, tableReport(table(QStringLiteral(
            "cellPadding=\"2\" leftMargin=\"3\" topMargin=\"4\" defaultPixelRowHeight=\"40\" cellSpacing=\"1.5\" "
            "showBorder=\"0\" hiddenCols=\"2,0\" hiddenRows=\",1,\"><extra><deep/></extra></table><x/><table id=\"t2\"")))));
        auto *item = dynamic_cast<PagrexTableItem *>(definition.details().value(0)->reportItems().value(0));
        QVERIFY(item);
        QCOMPARE(item->model(), &m_model);
        // The empty parts around the commas are dropped on reading.
        QCOMPARE(item->hiddenRows(), QStringLiteral("1"));
        QCOMPARE(item->tableData()->defaultPixelRowHeight, 40);
        PagrexDef again;
        QVERIFY(readInto(&again, written(&definition)));
        auto *read = dynamic_cast<PagrexTableItem *>(again.details().value(0)->reportItems().value(0));
        QVERIFY(read);
        // Padding, margins and row height do not survive the writing: 2, 3, 4 and 40 come back as
        // 0, 0, 0 and 25. Cell spacing, border and the hidden columns, in their given order, do.
        const PagrexTableItemData *data = read->tableData();
        QCOMPARE(data->cellPadding, 0.0);
        QCOMPARE(data->leftMargin, 0.0);
        QCOMPARE(data->topMargin, 0.0);
        QCOMPARE(data->defaultPixelRowHeight, 25);
        QCOMPARE(data->cellSpacing, 1.5);
        QCOMPARE(data->showBorder, false);
        QCOMPARE(read->hiddenColumns(), QStringLiteral("2,0"));
        // The ids are kept as text, so they come through even though this definition has no model
        // to match them.
        QCOMPARE(read->modelID(), QStringLiteral("m"));
        QCOMPARE(read->tableViewID(), QStringLiteral("v"));
        QVERIFY(!read->model()); // nothing registered on the second definition
    }
};

// The class with Q_OBJECT is defined in this source file, so its moc output has to be included
// after it.
QTEST_MAIN(TestPagrexTableItem)
#include "tst_pagrextableitem.moc"
