/*
 * Runs the export writers for workbook, spreadsheet XML and CSV against a filled test database and
 * reads the files back by separate means, such as Python's CSV reader and xmllint. A test builds
 * an XML definition from small helpers, parses it and hands it to the writers together with a
 * query. An ExportAnswers object, which must exist before the export starts, answers the dialogs
 * and records their texts. ZlcExportRun carries the folder, file and archive paths from the
 * writers to the packing step. Packing deletes the export folder, so loose files have to be
 * checked before it.
 */
#include <QJsonArray>
#include <QFile>
#include <QImage>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

#include "core/zlcglobal.h"
#include "export/zlcexportcolumns.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportwriters.h"
#include "export/zlcexportxmlreader.h"
#include "exportfixture.h"
#include "support/testenv.h"
#include "zip/ziparchive.h"
#include "platform/zlcsettings.h"

namespace {

// The expected values in the tests come from here. Unit 1001 gives the price 2.5 * 1001 = 2502.5,
// and Ctl holds a tab and a line feed that must vanish, leaving "abc". ORDER BY keeps unit 1001 in
// the first data row.
const QString kQuery = "SELECT UnitID, SerialNumber, ObservCodes, 2.5 * UnitID AS Price, DATE(Created) AS CDate,"
                       " Created, CONCAT('a', CHAR(9), 'b', CHAR(10), 'c') AS Ctl FROM Units WHERE LotID = 501"
                       " ORDER BY UnitID";

// name, desc, type, transform, flags ("T" test, "E" erasure), fixed text
QString item(const QString &sName, const QString &sType, const QString &sTransform = QString(),
             const QString &sFlags = QString(), const QString &sText = QString(),
             const QString &sWidth = "80", const QString &sDecimals = "Yes")
{
    // All eight values go into one arg call, which replaces them in a single pass, so a percent
    // sign in a value is not taken for a placeholder. The values are not escaped: a caller passes
    // ready XML, such as "m&amp;ouml;". The heading is the name followed by " head".
    return QString("<Item Name=\"%1\" Desc=\"%1 head\" Type=\"%2\" Width=\"%6\" Alignment=\"Center\""
                   " HasDecimals=\"%7\" Transform=\"%3\" IsTest=\"%4\" IsErasure=\"%5\">%8</Item>")
        .arg(sName, sType, sTransform, sFlags.contains('T') ? "1" : "0", sFlags.contains('E') ? "1" : "0",
             sWidth, sDecimals, sText);
}

QString definition(const QString &sItems, bool bLogo = false, const QString &sColor = "#ff0000",
                   bool bHeader = true)
{
    // Query stays empty because the tests hand their SQL directly to the writers.
    return QString("<TovikExport version=\"1.0\"><Config><Name>F</Name><Query/><HeaderVisible>%1</HeaderVisible>"
                   "<HeaderColor>%2</HeaderColor><ShowCompanyLogo>%3</ShowCompanyLogo></Config>"
                   "<Items>%4</Items></TovikExport>")
        .arg(bHeader ? "true" : "false", sColor, bLogo ? "true" : "false", sItems);
}

QString allColumns()
{
    // The order fixes the cell letters in xlsxColumns: UnitID is column A, observcodes H and
    // Missing M. A new column in the middle would shift the checks after it. The lower-case
    // observcodes must still find ObservCodes from the query.
    return item("UnitID", "Int") + item("SerialNumber", "String") + item("Price", "Double")
           + item("Price", "Double", "", "", "", "80", "No") + item("CDate", "Date") + item("Created", "Datetime")
           + item("Ctl", "String") + item("observcodes", "String", "1") + item("Values total", "Double", "Values total")
           + item("TStorage", "String", "", "T") + item("ErsEResult2", "String", "", "E")
           + item("ErsEID2", "String", "", "E") + item("Missing", "String");
}

QByteArray readFile(const QString &sPath)
{
    // Opened without text mode, so line ends arrive as written and the \r\n checks mean something.
    // A file that cannot be opened gives an empty array, which makes the content checks fail.
    QFile file(sPath);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class tst_ZlcExportWriters : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void xlsxColumns();
    void controlCharactersStripped_data();
    void controlCharactersStripped();
    void xlsxLogoAndNoRows();
    void spreadsheetMl();
    void csv();
    void csvUnwritable();
    void zipForLots();
    void zipForPackages();
    void pictureNamesAndFailedArchive();
    void destinationCancelAndExistingFolder_data();
    void destinationCancelAndExistingFolder();
    void clientKinds_data();
    void clientKinds();

private:
    // Frees the column items, which the reader leaves to its user. The destructor body runs before
    // the reader member is destroyed, so items() is still valid there. A copy would free the same
    // items twice, which is why read() passes the object on by unique_ptr.
    struct Reader
    {
        ZlcExportXMLReader reader;
        ~Reader() { qDeleteAll(reader.items()); }
    };
    std::unique_ptr<Reader> read(const QString &sXml);

    std::unique_ptr<ZlcGlobal> m_pGlobal;
    // Output folder of the running test, emptied and made anew by init.
    QString m_sFolder;
};

std::unique_ptr<tst_ZlcExportWriters::Reader> tst_ZlcExportWriters::read(const QString &sXml)
{
    auto pReader = std::make_unique<Reader>();
    pReader->reader.read(nullptr, sXml);
    return pReader;
}

void tst_ZlcExportWriters::initTestCase()
{
    TESTDB_REQUIRE();
    const QString sName = TestDb::createDatabase();
    QVERIFY(!sName.isEmpty());
    QVERIFY(ExportFixture::fillDatabase(sName));
    m_pGlobal = std::make_unique<ZlcGlobal>();
    m_pGlobal->setCipherKey(Fixture::key());
    // The writers get SQL text but no connection, so the shared one has to be open before the
    // first test. It is opened after the fixture has filled the database.
    QVERIFY(TestDb::open(TestDb::sharedConnection(), sName).isOpen());
}

void tst_ZlcExportWriters::init()
{
    m_sFolder = TestEnv::outputPath(QTest::currentTestFunction());
    // The folder is named after the test function, so its data rows share it. A TovikOutput folder
    // left by the row before would bring up the overwrite question and spoil rows that expect no
    // box.
    QDir(m_sFolder).removeRecursively();
    QVERIFY(QDir().mkpath(m_sFolder));
    // destinationCancelAndExistingFolder checks whether the Location key exists, so no earlier
    // export may have left it behind.
    ZlcSettings::remove("LastExpDir");
}

void tst_ZlcExportWriters::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
}

void tst_ZlcExportWriters::xlsxColumns()
{
    auto pReader = read(definition(allColumns()));
    ZlcExportRun run;
    run.reset(false, false);
    ExportFixture::ExportAnswers driver;
    driver.path = m_sFolder + "/out.xlsx";
    QVERIFY(ZlcExportWriters(run).exportXlsx(pReader->reader, "F", kQuery, kUsageType::Lots, "501", "ACME", false));
    // One message for the missing column, although two units are exported: the warning comes once
    // per column and not once per row.
    QCOMPARE(driver.boxes, QStringList({"Excel export|Field Missing not valid"}));
    QCOMPARE(driver.dialogs.size(), 1);
    QVERIFY(driver.dialogs.first().startsWith("Save to Excel Workbook|Excel Workbook(*.xlsx)|"));
    // Both erasure columns of the definition, ErsEResult2 and ErsEID2, end in 2.
    QCOMPARE(run.maxErasureIndex, 2);

    const QJsonObject book = ExportFixture::readWorkbook(driver.path);
    const QJsonObject cells = book.value("cells").toObject();
    // Shows the reader's own error text when the workbook could not be read, instead of a row of
    // unclear cell failures below.
    QVERIFY2(!cells.isEmpty(), qPrintable(book.value("error").toString()));
    // A cell is an array of value, type and number format. An absent cell gives an empty array and
    // thus "" or 0 without failing, so absence has to be checked with contains.
    auto cell = [&cells](const char *pRef) { return cells.value(pRef).toArray(); };
    QCOMPARE(cell("A1").at(0).toString(), QString("UnitID head"));
    QCOMPARE(cell("A2").at(0).toInt(), 1001);
    QCOMPARE(cell("A2").at(1).toString(), QString("int"));
    QCOMPARE(cell("B2").at(0).toString(), QString("SN-1"));
    QCOMPARE(cell("C2").at(0).toDouble(), 2502.5);
    // Columns C and D hold the same price. HasDecimals changes only the number format, from two
    // decimals to none.
    QCOMPARE(cell("C2").at(2).toString(), QString("#,##0.00"));
    QCOMPARE(cell("D2").at(2).toString(), QString("#,##0"));
    QCOMPARE(cell("E2").at(1).toString(), QString("datetime"));
    // A date is stored as a datetime at midnight; the type in the cell is the same as for Created.
    QCOMPARE(cell("E2").at(0).toString(), QString("2024-03-05T00:00:00"));
    QCOMPARE(cell("F2").at(0).toString(), QString("2024-03-05T14:07:09"));
    QCOMPARE(cell("G2").at(0).toString(), QString("abc"));
    // The owner's own table; A01 falls back to the detached-device entry.
    QCOMPARE(cell("H2").at(0).toString(), QString("T1-det T1-acme T1-genpc"));
    QCOMPARE(cell("I2").at(0).toDouble(), 1000.25);  // GEN01 under HWX-DET, A01 not under PCX
    // One entry per disk joined into a single text, including the space after the last one.
    QCOMPARE(cell("J2").at(0).toString(), QString("DISK 1: Pass DISK 2: Fail "));
    // The expected result and ID of the second disk are worked out from the same fixture data
    // instead of being written out here.
    const ZlcErasureInfo disk2 = Fixture::readErasure(7, ExportFixture::storage("Fail", "SER-2"));
    QCOMPARE(cell("K2").at(0).toString(), disk2.result);
    QCOMPARE(cell("L2").at(0).toString(), disk2.uid);
    // Without this check an empty ID would match an absent cell L2, and the comparison above would
    // prove nothing.
    QVERIFY(!disk2.uid.isEmpty());
    QVERIFY(!cells.contains("M2") && !cells.contains("M3"));
    // The smartphone: a T column stays empty, the detached kind translates A01.
    QCOMPARE(cell("H3").at(0).toString(), QString("T1-det"));
    QVERIFY(!cells.contains("J3"));
    // One heading row and the two units of lot 501.
    QCOMPARE(book.value("maxRow").toInt(), 3);
}

void tst_ZlcExportWriters::xlsxLogoAndNoRows()
{
    const QString sLogo = m_sFolder + "/logo.png";
    QImage logo(30, 44, QImage::Format_RGB32);  // 44 px / 15 = 2.93: three rows
    logo.fill(Qt::blue);
    QVERIFY(logo.save(sLogo));
    ZlcSettings::setValue("parameters/CompanyLogo", sLogo);

    auto pReader = read(definition(item("UnitID", "Int") + item("Missing", "String"), true));
    ZlcExportRun run;
    ExportFixture::ExportAnswers driver;
    driver.path = m_sFolder + "/logo.xlsx";
    QVERIFY(ZlcExportWriters(run).exportXlsx(pReader->reader, "F", kQuery, kUsageType::Lots, "501", "", false));
    QVERIFY(driver.boxes.isEmpty());  // data starts below row 2
    const QJsonObject cells = ExportFixture::readWorkbook(driver.path).value("cells").toObject();
    // The three logo rows push the heading to row 4 and the first unit to row 5. The logo is a
    // picture and not a cell, so A1 must not appear.
    QCOMPARE(cells.value("A4").toArray().at(0).toString(), QString("UnitID head"));
    QCOMPARE(cells.value("A5").toArray().at(0).toInt(), 1001);
    QVERIFY(!cells.contains("A1"));

    // The logo path is still set in the settings here, but this definition has ShowCompanyLogo
    // false, so the heading is back in A1.
    auto pEmpty = read(definition(item("UnitID", "Int")));
    driver.path = m_sFolder + "/empty.xlsx";
    // WHERE 0 selects nothing. The export still succeeds and writes a workbook with the heading
    // alone.
    QVERIFY(ZlcExportWriters(run).exportXlsx(pEmpty->reader, "F", "SELECT UnitID FROM Units WHERE 0",
                                             kUsageType::Lots, "501", "", false));
    const QJsonObject empty = ExportFixture::readWorkbook(driver.path).value("cells").toObject();
    QCOMPARE(empty.keys(), QStringList({"A1"}));
}

void tst_ZlcExportWriters::spreadsheetMl()
{
    // Mixes fields with fixed texts. A fixed text takes the place of the field's value, so Missing
    // causes no trouble here. After XML parsing its text is "m&ouml;", and the entity must be
    // dropped to leave "m". The last item has width 0.
    const QString sItems = item("UnitID", "Int") + item("Price", "Double") + item("CDate", "Date")
                           + item("SerialNumber", "String", "", "", "fixed") + item("Price", "Double", "", "", "9.9")
                           + item("Created", "Datetime", "", "", "when") + item("Ctl", "String")
                           + item("Values total", "Double", "Values total") + item("Missing", "String", "", "", "m&amp;ouml;")
                           + item("UnitID", "Int", "", "", "n", "0");
    auto pReader = read(definition(sItems));
    ZlcExportRun run;
    ExportFixture::ExportAnswers driver;
    driver.path = m_sFolder + "/sheet.xml";
    QVERIFY(ZlcExportWriters(run).exportExcelXml(pReader->reader, "F", kQuery, kUsageType::Units, "a/b", "ACME",
                                                 false));
    // value(0) gives an empty string if no dialog was opened, so the check fails cleanly instead
    // of reading past the end of the list.
    QVERIFY(driver.dialogs.value(0).startsWith("Save to Excel Workbook|Excel Workbook(*.xml)|"));
    QProcess lint;
    // xmllint must be installed. Its exit code 0 means the file is well-formed XML, which the text
    // searches below could not show.
    lint.start("xmllint", {"--noout", driver.path});
    QVERIFY(lint.waitForFinished(30000));
    QCOMPARE(lint.exitCode(), 0);

    const QByteArray xml = readFile(driver.path);
    // Excel allows no slash in a sheet name, so "a/b" has to become "a-b".
    QVERIFY(xml.contains("<Worksheet ss:Name=\"a-b\">"));
    QVERIFY(xml.contains("ss:ExpandedRowCount=\"3\""));
    // Width 80 is written as a number, while width 0 in the last item asks for automatic fitting.
    QVERIFY(xml.contains("<Column ss:Width=\"80.00\"/>") && xml.contains("<Column ss:AutoFitWidth=\"1\"/>"));
    QVERIFY(xml.contains("<Row ss:StyleID=\"s63\">\r\n    <Cell><Data ss:Type=\"String\">UnitID head</Data>"));
    // Cuts the text so that it starts at the first unit's number. If that cell is absent, mid
    // returns the whole file and the startsWith check fails.
    const QByteArray firstRow = xml.mid(xml.indexOf("<Data ss:Type=\"Number\">1001</Data>"));
    // Field values of number columns become Number cells without grouping, as in 2502.50. The
    // fixed text "9.9" stays a String despite its Double column, and so does the computed total,
    // written with grouping as 1,000.25.
    QVERIFY(firstRow.startsWith("<Data ss:Type=\"Number\">1001</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"Number\">2502.50</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">2024-03-05</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">fixed</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">9.9</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">when</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">abc</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">1,000.25</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">m</Data></Cell>\r\n"
                                "    <Cell><Data ss:Type=\"String\">n</Data></Cell>\r\n"));
    // Equal counts mean that each line feed follows a carriage return. A bare line feed let
    // through from Ctl would break this.
    QCOMPARE(xml.count("\n"), xml.count("\r\n"));
}

void tst_ZlcExportWriters::csv()
{
    // Nine columns. Missing has no field and Blob is a type without a text form here; both must
    // give an empty value so that later columns stay in place.
    const QString sItems = item("UnitID", "Int") + item("Price", "Double") + item("Price", "Double", "", "", "", "9", "No")
                           + item("Missing", "String") + item("CDate", "Date") + item("Created", "Datetime")
                           + item("Ctl", "String") + item("Values total", "Double", "Values total")
                           + item("UnitID", "Blob");
    auto pReader = read(definition(sItems));
    ZlcExportRun run;
    ExportFixture::ExportAnswers driver;
    driver.path = m_sFolder + "/rows.csv";
    QVERIFY(ZlcExportWriters(run).exportCsv(pReader->reader, "F", kQuery, kUsageType::Lots, "501", "ACME"));
    QVERIFY(driver.dialogs.value(0).startsWith(
        "Save to Comma separated file (CSV)|Comma separated file(*.csv)|"));
    // The run stores the folder without the file name, and 3 is the number the export dialog reads
    // back as CSV.
    QCOMPARE(ZlcSettings::value("LastExpDir/Location").toString(), m_sFolder);
    QCOMPARE(ZlcSettings::value("LastExpDir/FileFormat").toInt(), 3);

    QProcess python;
    // newline='' leaves the line ends to the csv module, as it needs for quoted fields. Values
    // such as "2,502.50" contain the separator, so a plain split at commas would not do.
    python.start("/usr/bin/python3", {"-c", "import csv,sys,json; f=open(sys.argv[1],newline='',encoding='utf-8');"
                                            "print(json.dumps(list(csv.reader(f))))",
                                      driver.path});
    QVERIFY(python.waitForFinished(30000));
    const QJsonArray rows = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
    QCOMPARE(rows.size(), 3);
    // The heading row is counted too, so a skipped column shows up in whichever row lost it.
    for (const QJsonValue &row : rows)
        QCOMPARE(row.toArray().size(), 9);
    // The price 2502.5 appears as 2,502.50 with decimals and is rounded up to 2,503 without them.
    QCOMPARE(rows.at(1).toArray().toVariantList(),
             QVariantList({"1001", "2,502.50", "2,503", "", "2024-03-05", "2024-03-05 14:07:09", "abc",
                           "1,000.25", ""}));
    QVERIFY(readFile(driver.path).contains("\"UnitID head\",\"Price head\""));
    QVERIFY(readFile(driver.path).endsWith("\r\n"));
}

void tst_ZlcExportWriters::csvUnwritable()
{
    auto pReader = read(definition(item("UnitID", "Int")));
    ZlcExportRun run;
    ExportFixture::ExportAnswers driver;
    const QString sGone = m_sFolder + "/gone";
    QVERIFY(QDir().mkpath(sGone));
    driver.path = sGone + "/rows.csv";
    // The folder is valid while the file is being chosen and is removed afterwards, so the failure
    // comes when the writer opens the file and not in the dialog.
    driver.removeAfterAccept = sGone;
    QVERIFY(!ZlcExportWriters(run).exportCsv(pReader->reader, "F", kQuery, kUsageType::Lots, "501", ""));
    QCOMPARE(driver.boxes, QStringList({QString("Stalwen Manager|Unable to create file: %1 \nPlease check that it is "
                                                "not opened by other application")
                                            .arg(driver.path)}));
}

void tst_ZlcExportWriters::zipForLots()
{
    auto pReader = read(definition(item("UnitID", "Int") + item("SerialNumber", "String")));
    ZlcExportRun run;
    run.reset(false, false);
    ExportFixture::ExportAnswers driver;
    // The extra dot matters: the workbook in the folder is named by the part before the first dot,
    // so report.2024.zip gives report.xlsx.
    driver.path = m_sFolder + "/report.2024.zip";
    ZlcExportWriters writers(run);
    QVERIFY(writers.exportXlsx(pReader->reader, "F", kQuery, kUsageType::Lots, "501", "ACME", true));
    QVERIFY(driver.dialogs.value(0).startsWith("Save to compressed zip file|Zip (*.zip)|"));
    QVERIFY(driver.dialogs.value(0).endsWith("501.zip"));
    // The files are gathered in a TovikOutput folder beside the chosen archive, not in the archive
    // itself.
    QCOMPARE(run.exportFolder, m_sFolder + "/TovikOutput");
    QCOMPARE(run.exportFile, m_sFolder + "/TovikOutput/report.xlsx");
    QCOMPARE(ZlcSettings::value("LastExpDir/Location").toString(), m_sFolder);
    QCOMPARE(ZlcSettings::value("LastExpDir/DefectPics").toBool(), true);

    // The link cell is read before packing, from the workbook beside its picture.
    const QJsonObject book = ExportFixture::readWorkbook(run.exportFile);
    // C is one column beyond the two in the definition and holds the picture link. Unit 1001, code
    // A1B and number 2 make the file 1001_A1B_2.jpg, while the cell shows only A1B_2. The second
    // unit has no picture and therefore no cell C3.
    QCOMPARE(book.value("cells").toObject().value("C2").toArray().at(0).toString(), QString("A1B_2"));
    QCOMPARE(book.value("links").toObject().value("C2").toString(), QString("1001_A1B_2.jpg"));
    QVERIFY(!book.value("cells").toObject().contains("C3"));

    ZlcExportPictures pictures(run);
    // Packing removes the folder, so from here on the files can be read only through the archive.
    QVERIFY(pictures.packExportFolder());
    QVERIFY(!QFileInfo::exists(run.exportFolder));
    ZipArchive archive;
    QVERIFY(archive.open(run.zipFile, ZipArchive::ReadOnly));
    QStringList entries = archive.entryNames();
    // Sorted because the order of entries in the archive does not matter.
    entries.sort();
    QCOMPARE(entries, QStringList({"1001_A1B_2.jpg", "report.xlsx"}));
    QCOMPARE(archive.readEntry("1001_A1B_2.jpg"), ExportFixture::jpegBytes('a'));
}

void tst_ZlcExportWriters::zipForPackages()
{
    auto pReader = read(definition(item("UnitID", "Int")));
    ZlcExportRun run;
    ExportFixture::ExportAnswers driver;
    driver.path = m_sFolder + "/pack.zip";
    QVERIFY(ZlcExportWriters(run).exportExcelXml(pReader->reader, "F",
                                                 "SELECT UnitID, PackGroupNumber FROM Units WHERE PackGroupNumber = 77",
                                                 kUsageType::Packages, "9", "", true));
    // The proposed name comes from the package number 77 in the query's rows and not from the "9"
    // that is passed in.
    QVERIFY(driver.dialogs.value(0).endsWith("|77.zip"));
    // The package is listed once, however many of its units the query returns.
    QCOMPARE(run.exportedPackages, QList<uint>({77}));
    QCOMPARE(QDir(run.exportFolder).entryList(QDir::Files), QStringList({"77_1.jpg", "pack.xml"}));
    // Writing the picture again would give a newer file than the first row's.
    QVERIFY(readFile(run.exportFolder + "/pack.xml").contains("<Style ss:ID=\"s65\">"));
    QVERIFY(ZlcExportPictures(run).packExportFolder());
    ZipArchive archive;
    QVERIFY(archive.open(run.zipFile, ZipArchive::ReadOnly));
    QCOMPARE(archive.readEntry("77_1.jpg"), ExportFixture::jpegBytes('p'));
}

void tst_ZlcExportWriters::pictureNamesAndFailedArchive()
{
    ZlcExportRun run;
    // No export has run here, so the test sets and creates the folder that an export would
    // otherwise prepare.
    run.exportFolder = m_sFolder + "/TovikOutput";
    QVERIFY(QDir().mkpath(run.exportFolder));
    ZlcExportPictures pictures(run);
    // Separators in a code never lead out of the folder.
    QCOMPARE(pictures.writeDefectPicture("jpeg", 5, "../a\\b", 1), QString("5_..-a-b_1.jpg"));
    QCOMPARE(readFile(run.exportFolder + "/5_..-a-b_1.jpg"), QByteArray("jpeg"));
    // An empty picture gives an empty name, which tells the caller that there is nothing to link
    // to.
    QCOMPARE(pictures.writeDefectPicture(QByteArray(), 5, "A", 2), QString());

    // The archive's folder does not exist, so the archive cannot be created. The user gets a
    // message, and the export folder is deleted all the same.
    run.zipFile = m_sFolder + "/no-such-folder/out.zip";
    ExportFixture::ExportAnswers driver;
    QVERIFY(!pictures.packExportFolder());
    QCOMPARE(driver.boxes, QStringList({QString("Stalwen Manager|Unable to create file: %1 \nPlease check that it "
                                                "is not opened by other application")
                                            .arg(run.zipFile)}));
    QVERIFY(!QFileInfo::exists(run.exportFolder));
}

void tst_ZlcExportWriters::destinationCancelAndExistingFolder_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("existingFolder");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("chosen");
    // An empty path stands for a cancelled file dialog. The answer plays no part in this row
    // because no question is asked.
    QTest::newRow("cancelled") << "" << false << int(QMessageBox::Yes) << false;
    QTest::newRow("folder kept") << "out.zip" << true << int(QMessageBox::No) << false;
    QTest::newRow("folder replaced") << "out.zip" << true << int(QMessageBox::Yes) << true;
}

void tst_ZlcExportWriters::destinationCancelAndExistingFolder()
{
    QFETCH(QString, path);
    QFETCH(bool, existingFolder);
    QFETCH(int, answer);
    QFETCH(bool, chosen);
    const QString sStale = m_sFolder + "/TovikOutput/stale.jpg";
    if (existingFolder) {
        QVERIFY(QDir().mkpath(m_sFolder + "/TovikOutput"));
        QFile stale(sStale);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    ZlcExportRun run;
    ExportFixture::ExportAnswers driver;
    driver.path = path.isEmpty() ? QString() : m_sFolder + "/" + path;
    driver.button = QMessageBox::StandardButton(answer);
    // Calls the run directly, without a writer, so the only files in play are those made by this
    // test.
    QCOMPARE(run.chooseExportDestination("F", kUsageType::SelectedUnits, "1,2", true, kExpFileType::ExcelWorkbook),
             chosen);
    QCOMPARE(driver.boxes, existingFolder ? QStringList({"Stalwen Manager|A temporary output folder already "
                                                         "exists. Overwrite?"})
                                          : QStringList());
    // The old file survives only if the user keeps the folder. Yes must remove the old content
    // too, otherwise stale.jpg would end up in the new archive.
    QCOMPARE(QFileInfo::exists(sStale), existingFolder && !chosen);
    // A cancelled or refused choice must not be remembered as the last location.
    QCOMPARE(ZlcSettings::contains("LastExpDir/Location"), chosen);
    QCOMPARE(QFileInfo::exists(m_sFolder + "/out.xlsx"), false);
}

void tst_ZlcExportWriters::clientKinds_data()
{
    QTest::addColumn<QString>("hwId");
    QTest::addColumn<QString>("productType");
    QTest::addColumn<QString>("kind");
    // The product type matters only in this row, where the HwID is empty. The digits count the
    // position, so the values ending in 9 have 19 characters and the DT one has 18. "FL" and "XX"
    // are both laptops yet differ in kind, so there the prefix decides.
    QTest::newRow("empty HwID phone") << "" << "SMARTPHONE" << "HWX-DET";
    QTest::newRow("FL") << "FL34567890123456789" << "LAPTOP" << "HWX-FSD";
    QTest::newRow("MN") << "MN34567890123456789" << "" << "HWX-MON";
    QTest::newRow("DT 18 chars") << "DT3456789012345678" << "TABLET" << "MBX";
    QTest::newRow("other") << "XX34567890123456789" << "LAPTOP" << "PCX";
}

void tst_ZlcExportWriters::clientKinds()
{
    QFETCH(QString, hwId);
    QFETCH(QString, productType);
    QFETCH(QString, kind);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // All rows reuse unit 3001, and REPLACE overwrites the one left by the row before. Lot 0 keeps
    // it out of the queries on lot 501.
    query.prepare("REPLACE INTO Units (UnitID, LotID, HwID, ProductType) VALUES (3001, 0, :HwID, :Type)");
    query.bindValue(":HwID", hwId);
    query.bindValue(":Type", productType);
    QVERIFY(query.exec());
    ZlcExportRun run;
    QCOMPARE(ZlcExportColumns(run).clientKindOfUnit(3001), kind);
}

// The generated main needs only the class declaration, so members may still be defined after it.
QTEST_MAIN(tst_ZlcExportWriters)
void tst_ZlcExportWriters::controlCharactersStripped_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    // The dash is outside ASCII and must stay, so the filter may not simply keep ASCII characters.
    QTest::newRow("none") << QStringLiteral("Grade A – ok") << QStringLiteral("Grade A – ok");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("line breaks and tab") << QStringLiteral("a\r\nb\tc") << QStringLiteral("abc");
    // The length is given because the text contains U+0000, which would otherwise end it early.
    QTest::newRow("only controls") << QString::fromUtf16(u"\u0001\u001f\u0000", 3) << QString();
    // Only characters below U+0020 go. The escape character is dropped but the visible "[1m" after
    // it stays, and so does U+007F.
    QTest::newRow("first and last") << QStringLiteral("\x1b[1mbold\x7f\x1f") << QStringLiteral("[1mbold\x7f");
    // Space is U+0020, the first character that is kept, so both spaces remain with nothing
    // between them.
    QTest::newRow("space stays") << QStringLiteral(" \x01 ") << QStringLiteral("  ");
    QTest::newRow("beyond Latin") << QStringLiteral("Zürich\x02日本") << QStringLiteral("Zürich日本");
}

void tst_ZlcExportWriters::controlCharactersStripped()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(ZlcExportColumns::stripControlCharacters(text), expected);
}

#include "tst_zlcexportwriters.moc"
