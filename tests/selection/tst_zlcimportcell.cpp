// The imports' cell-to-text rule over what the XLSX reader gives for cells
// of workbooks made by the program's writer and by openpyxl.
#include <QtTest>

#include "selection/zlcimportcell.h"
#include "xlsx/xlsxreader.h"

#include "importworkbooks.h"

using namespace ImportWorkbooks;

// initTestCase() writes the workbooks once; each data row then names one by its label, and
// cellText() opens it with a fresh reader and reads a single cell under both spacing rules.
class tst_ZlcImportCell : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cellText_data();
    void cellText();

private:
    // Workbook label to file path.
    QHash<QString, QString> m_files;
};

void tst_ZlcImportCell::initTestCase()
{
    // Each entry is row, column and value, with rows and columns counted from 1; the empty
    // QVariant makes the blank cell.
    m_files.insert(QStringLiteral("writer"),
                   write(QStringLiteral("cells.xlsx"),
                         {{1, 1, 1234.0}, {2, 1, 12.5}, {3, 1, QStringLiteral("  1234 ")}, {4, 1, QVariant()},
                          {5, 1, -7.0}, {6, 1, 12345678901.0}, {7, 1, 0.1}, {8, 1, QStringLiteral("ABC123")},
                          {9, 1, 1e20}}));
    m_files.insert(QStringLiteral("openpyxl"), writeSecondSheetActive(QStringLiteral("second-active.xlsx")));
    m_files.insert(QStringLiteral("no workbook"), writeNoWorkbook(QStringLiteral("no-workbook.xlsx")));
    // An empty path means the workbook was not written; the label tells which one.
    for (auto it = m_files.cbegin(); it != m_files.cend(); ++it)
        QVERIFY2(!it.value().isEmpty(), qPrintable(it.key()));
}

void tst_ZlcImportCell::cellText_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("asItStands");
    QTest::addColumn<QString>("trimmed");

    QTest::newRow("whole number, no .0") << "writer" << 1 << 1 << "1234" << "1234";
    QTest::newRow("fraction") << "writer" << 2 << 1 << "12.5" << "12.5";
    QTest::newRow("text with blanks") << "writer" << 3 << 1 << "  1234 " << "1234";
    QTest::newRow("blank cell") << "writer" << 4 << 1 << "" << "";
    QTest::newRow("negative whole number") << "writer" << 5 << 1 << "-7" << "-7";
    // 12345678901 is above 4294967295, so a conversion through a 32-bit integer would spoil it.
    QTest::newRow("whole number past 32 bits") << "writer" << 6 << 1 << "12345678901" << "12345678901";
    QTest::newRow("shortest fraction") << "writer" << 7 << 1 << "0.1" << "0.1";
    QTest::newRow("text") << "writer" << 8 << 1 << "ABC123" << "ABC123";
    // 1e20 lies beyond 2^53, up to which a double holds every whole number, and is expected in
    // exponent form.
    QTest::newRow("too large to be exact") << "writer" << 9 << 1 << "1e+20" << "1e+20";
    // Cells outside the data read as empty text, just like a blank cell.
    QTest::newRow("missing row") << "writer" << 99 << 1 << "" << "";
    QTest::newRow("missing column") << "writer" << 1 << 2 << "" << "";
    // Covers two things at once: a row number above 65,536 and reading the active sheet instead of
    // the first.
    QTest::newRow("row 70,000 of the active second sheet") << "openpyxl" << 70000 << 1 << "70000" << "70000";
    QTest::newRow("text of the active second sheet") << "openpyxl" << 2 << 2 << "  SN-2 " << "SN-2";
    QTest::newRow("no workbook") << "no workbook" << 1 << 1 << "" << "";
}

void tst_ZlcImportCell::cellText()
{
    QFETCH(QString, file);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, asItStands);
    QFETCH(QString, trimmed);

    XlsxReader reader;
    // Opening must fail for "no workbook", yet the reader is still queried afterwards and must
    // give empty text.
    QCOMPARE(reader.open(m_files.value(file)), file != QLatin1String("no workbook"));
    // Without a spacing argument the blanks are kept: "  1234 " stays as it is here and becomes
    // "1234" below.
    QCOMPARE(ZlcImportCell::text(reader, row, column), asItStands);
    QCOMPARE(ZlcImportCell::text(reader, row, column, ZlcImportCell::Spacing::Trimmed), trimmed);
}

QTEST_MAIN(tst_ZlcImportCell)
#include "tst_zlcimportcell.moc"
