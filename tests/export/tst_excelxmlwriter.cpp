/*
 * Drives the XML spreadsheet writer and the CSV writer and judges them by the bytes they leave on
 * disk. The tests read a written file back raw, through xmllint or through Python's csv module, so
 * the writers are not checked by their own code. The XML calls follow one order: columns and
 * styles, then open, then cells between beginRow and endRow, then close. A ModalAnswerer must
 * exist before a call that raises a message box, because the box would otherwise wait for a user.
 */
#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMessageBox>
#include <QDateTime>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QtTest>

#include <clocale>

#include "export/csvfilewriter.h"
#include "export/excelxmlwriter.h"
#include "support/modalanswerer.h"
#include "support/testenv.h"

namespace {

// A file that cannot be opened reads as empty. A check that some text is absent therefore proves
// something only beside one that finds text in the same file.
QByteArray readAll(const QString &sPath)
{
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns false and leaves *pOutput alone when xmllint does not finish within 30 seconds.
// Otherwise *pOutput holds its messages, merged in from standard error so that a failing check can
// print them.
bool xmllintAccepts(const QString &sPath, QString *pOutput)
{
    QProcess lint;
    lint.setProcessChannelMode(QProcess::MergedChannels);
    lint.start("xmllint", {"--noout", sPath});
    if (!lint.waitForFinished(30000))
        return false;
    *pOutput = QString::fromUtf8(lint.readAll());
    return lint.exitStatus() == QProcess::NormalExit && lint.exitCode() == 0;
}

} // namespace

// The two file writers of the exports, read back by outside readers.
class tst_ExcelXmlWriter : public QObject
{
    Q_OBJECT
private slots:
    void columnsStylesAndCells();
    void numbersIgnoreTheLocale();
    void manyColumnsWithoutHeader();
    void unwritablePath();
    void csvQuotingAndLineEnds();
};

void tst_ExcelXmlWriter::columnsStylesAndCells()
{
    const QString sPath = TestEnv::outputPath("cells.xml");
    ExcelXmlWriter writer;
    writer.addColumn(120);
    // Width 0 asks for a fitted column and comes out as ss:AutoFitWidth, while 75.5 comes out as a
    // fixed 75.50.
    writer.addColumn(0);
    writer.addColumn(75.5);
    writer.addStyle(ExcelXmlWriter::kLinkStyle, "#0563C1");
    writer.addStyle(ExcelXmlWriter::kHeaderStyle, "#ff0000");
    QVERIFY(writer.open(3, "a/b?c*d[e]f:g\\h and a long tail over 31", sPath));
    writer.beginRow(ExcelXmlWriter::kHeaderStyle, 0);
    writer.addStringCell("Head", -1);
    writer.endRow();
    writer.beginRow(-1, 0);
    writer.addStringCell("one &ouml; two & <three> \xc3\xa9", -1);
    writer.addDateCell(QDate(2024, 3, 5), -1);
    writer.addDateTimeCell(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)), -1);
    writer.addDateCell(QDate(), -1);
    writer.addIntCell(-42, -1);
    writer.addLinkCell("1001_A&B_2.jpg", "A&B_2", ExcelXmlWriter::kLinkStyleNumber);
    writer.endRow();
    QVERIFY(writer.close());
    // A second close has nothing left to finish and says so by returning false.
    QVERIFY(!writer.close());

    QString sLint;
    QVERIFY2(xmllintAccepts(sPath, &sLint), qPrintable(sLint));
    const QByteArray xml = readAll(sPath);
    QVERIFY(xml.contains("<Column ss:Width=\"120.00\"/>\r\n"));
    QVERIFY(xml.contains("<Column ss:AutoFitWidth=\"1\"/>\r\n"));
    QVERIFY(xml.contains("<Column ss:Width=\"75.50\"/>\r\n"));
    // The column count is the 3 added columns plus 100 spare ones. The row count is the 3 passed
    // to open, although two rows were written.
    QVERIFY(xml.contains("ss:ExpandedColumnCount=\"103\" ss:ExpandedRowCount=\"3\""));
    QVERIFY(xml.contains("<Style ss:ID=\"s63\">\r\n   <Interior ss:Color=\"#ff0000\" ss:Pattern=\"Solid\"/>"));
    QVERIFY(xml.contains("<Font ss:FontName=\"Calibri\" ss:Size=\"11\" ss:Color=\"#0563C1\" ss:Underline=\"Single\"/>"));
    QVERIFY(xml.contains("<Row ss:StyleID=\"s63\">"));
    QVERIFY(xml.contains("<Worksheet ss:Name=\"a-b-c-d-e-f-g-h and a long tail\">"));
    // The entity &ouml; is dropped, which leaves two spaces side by side, while a lone & and the
    // angle brackets are escaped.
    QVERIFY(xml.contains("<Data ss:Type=\"String\">one  two &amp; &lt;three&gt; \xc3\xa9</Data>"));
    QVERIFY(xml.contains("<Data ss:Type=\"String\">2024-03-05</Data>"));
    QVERIFY(xml.contains("<Data ss:Type=\"String\">2024-03-05 14:07:09</Data>"));
    // The invalid QDate gives an empty string cell and not a missing one, so later cells keep
    // their column.
    QVERIFY(xml.contains("<Data ss:Type=\"String\"></Data>"));
    QVERIFY(xml.contains("<Data ss:Type=\"Number\">-42</Data>"));
    QVERIFY(xml.contains("<Cell ss:StyleID=\"s65\" ss:HRef=\"1001_A&amp;B_2.jpg\"><Data ss:Type=\"String\">A&amp;B_2</Data>"));
    // Every line ends in CR LF, none in a bare LF.
    QCOMPARE(xml.count("\n"), xml.count("\r\n"));
    QVERIFY(xml.endsWith("</Workbook>\r\n"));
}

void tst_ExcelXmlWriter::numbersIgnoreTheLocale()
{
    // Both the C library and Qt are switched to German, where the decimal sign is a comma, since
    // number formatting may go through either.
    if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8"))
        QSKIP("de_DE.UTF-8 is not generated here (scripts/setup makes it)");
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString sPath = TestEnv::outputPath("numbers.xml");
    ExcelXmlWriter writer;
    writer.addColumn(75.5);
    QVERIFY(writer.open(1, "N", sPath));
    writer.beginRow(-1, 12.5f);
    writer.addNumberCell(2.5, -1);
    writer.addNumberCell(1234567.125, -1);
    writer.endRow();
    QVERIFY(writer.close());
    std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(previous);

    const QByteArray xml = readAll(sPath);
    QVERIFY(xml.contains("<Data ss:Type=\"Number\">2.50</Data>"));
    // 1234567.125 is exact in binary, so this is a true tie. It must go up to .13; rounding ties
    // to even would give .12.
    QVERIFY(xml.contains("<Data ss:Type=\"Number\">1234567.13</Data>"));
    QVERIFY(xml.contains("<Column ss:Width=\"75.50\"/>"));
    QVERIFY(xml.contains("<Row ss:Height=\"12.50\">"));
}

void tst_ExcelXmlWriter::manyColumnsWithoutHeader()
{
    // No column entries: the count still leaves room for 100 cells a row.
    const QString sPath = TestEnv::outputPath("nocolumns.xml");
    ExcelXmlWriter writer;
    QVERIFY(writer.open(1, "S", sPath));
    QVERIFY(writer.close());
    QVERIFY(readAll(sPath).contains("ss:ExpandedColumnCount=\"100\" ss:ExpandedRowCount=\"1\""));
    QVERIFY(!readAll(sPath).contains("<Column"));
}

void tst_ExcelXmlWriter::unwritablePath()
{
    QString sSeen;
    ModalAnswerer answerer;
    answerer.onEvery<QMessageBox>([&sSeen](QMessageBox *pBox) {
        sSeen = pBox->windowTitle() + "|" + pBox->text();
        pBox->accept();
    });
    const QString sPath = TestEnv::outputPath("no-such-folder/x.xml");
    ExcelXmlWriter writer;
    QVERIFY(!writer.open(1, "S", sPath));
    QCOMPARE(sSeen, QString("Stalwen Manager|Unable to open file: %1 \nPlease check that it is not opened by other "
                            "application")
                        .arg(sPath));
    // After a failed open there is no file to finish, so close reports false as well.
    QVERIFY(!writer.close());

    CsvFileWriter csv(',');
    csv.addField("a");
    csv.endLine();
    QVERIFY(!csv.writeToFile(sPath));
}

void tst_ExcelXmlWriter::csvQuotingAndLineEnds()
{
    const QString sPath = TestEnv::outputPath("fields.csv");
    CsvFileWriter writer(',');
    writer.addField("a");
    writer.addField("");
    writer.addField("x\"y");
    writer.endLine();
    // A line holding one empty field is written as a pair of quotes. A blank line would be read
    // back as a row with no fields.
    writer.addField("");
    writer.endLine();
    writer.addField("\xc3\xa9t\xc3\xa9, two\nlines");
    writer.endLine();
    // Without endLine this field belongs to no line, and writeToFile leaves it out.
    writer.addField("never closed");
    QVERIFY(writer.writeToFile(sPath));
    const QByteArray csv = readAll(sPath);
    QVERIFY(csv.startsWith("\"a\",\"\",\"x\"\"y\"\r\n\"\"\r\n"));
    QVERIFY(!csv.contains("never closed"));

    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c", "import csv,sys,json; f=open(sys.argv[1],newline='',encoding='utf-8');"
                        "print(json.dumps(list(csv.reader(f))))",
                  sPath});
    QVERIFY(python.waitForFinished(30000));
    QCOMPARE(python.exitCode(), 0);
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), 3);
    QCOMPARE(rows.at(0).toArray().toVariantList(), QVariantList({"a", "", "x\"y"}));
    QCOMPARE(rows.at(1).toArray().toVariantList(), QVariantList({""}));
    QCOMPARE(rows.at(2).toArray().at(0).toString(), QString::fromUtf8("\xc3\xa9t\xc3\xa9, two\nlines"));
}

QTEST_MAIN(tst_ExcelXmlWriter)
#include "tst_excelxmlwriter.moc"
