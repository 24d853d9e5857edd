// The lot data-exchange dialog between two sites: site A's lot written to a
// file (read back with Python's zipfile and json), imported into site B as
// a new lot, refused in every way the file can be wrong, numbered into
// UnitID ranges, and rolled back whole when a row is refused or the
// connection dies half-way. The dialog is driven through its widgets, its
// file dialogs and message boxes offscreen.
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "lots/zlcdataexchangedlg.h"
#include "lots/zlclotexchangefile.h"
#include "lots/zlcrangechooser.h"
#include "lots/zlcunitidrange.h"
#include "widgets/grid/grid.h"

#include "exchangefixture.h"
#include "platform/zlcsettings.h"

using namespace ExchangeFixture;

namespace {

// Each site name serves both as the name of the reading connection and, after an underscore, as
// the suffix of the site's database.
const char kSiteA[] = "siteA";
const char kSiteB[] = "siteB";
const char kSiteC[] = "siteC";
// A second connection into site B's database. The KILL has to come from a connection other than
// the one that is to die.
const char kKiller[] = "killer";
// The setting in which the dialog remembers its folder. init() removes it, so a test that depends
// on the folder sets it first.
const char kFolderKey[] = "LastBSDXDir/Location";
// The leading W: is the mark that Conversation puts before the text of a warning box.
const QString kFailed = QStringLiteral("W:The import failed. Please contact Kelvaro support.");
const QString kFilter = QStringLiteral("Kelvaro Stalwen Data Exchange(*.bsdx)");

// The number is part of the expected text, so a comparison with this line also proves which LotID
// the import picked.
QString succeeded(quint32 nLotId)
{
    return QStringLiteral("I:Import successful. The new LotID is %1").arg(nLotId);
}

// Lot 1042 with two units, their devices and pictures; lot 1043 without
// units. Unit 501 was never created (NULL), 502 is not audited yet.
QString siteSql(bool bDoubleAuditing)
{
    // Starts with deletes, so it can run again on a site that already holds these rows. The lot
    // number passes through C++ and then SQL escaping: four backslashes here are one in the table,
    // A/B\7. Long Data and picture texts, a umlaut, Chinese characters and quotes inside JSON are
    // there to show losses on the way through the file.
    QString sql = QStringLiteral(
        "DELETE FROM Lots; DELETE FROM Units; DELETE FROM Units_Devices; DELETE FROM Units_Pictures;"
        "DELETE FROM Zap_Lots; DELETE FROM Clients_Params;"
        "INSERT INTO Lots (LotID, Number, Owner, Customer, Description, Status, Params, Created, Uploaded) VALUES"
        " (1042, 'A/B\\\\7', 'ALPHA', 'Kunde', 'Prüfung – 检查 ✓', 1, '{\"rules\":[1,2]}',"
        "  '2024-05-06 07:08:09', '2001-01-01 00:00:00'),"
        " (1043, 'EMPTY', 'ALPHA', 'C', 'no units', 0, '', '2024-05-07 10:00:00', '2024-06-01 11:12:13');"
        "INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, "
        "Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
        "RObservNotes, RUser, RAudited, WarehLocation, PackGroupType, PackGroupNumber, User, HwID, Created, Audited) "
        "VALUES"
        " (501, 1042, 'DESKTOP', 'hp', 'z2 G4', 'PN1', 'SN-501', 'Tower', 1, 17, 'AT1', 'A', 'SCR1', 'Kratzer ä',"
        "  'win10', 'B', 'X', 'r', 'bob', '2024-03-01 09:00:00', 'W1', 'Box', 7, 'ann', 'HW1', NULL,"
        "  '2024-02-01 09:00:00'),"
        " (502, 1042, 'LAPTOP', 'dell', 'e7', 'PN2', 'SN-502', 'Laptop', 0, 0, 'AT2', '', '', '', '', '', '', '',"
        "  '', '2001-01-01 00:00:00', 'W2', '', 0, 'ann', 'HW2', '2024-01-01 08:00:00', '2001-01-01 00:00:00');"
        "INSERT INTO Units_Devices (UnitID, Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, "
        "Didx, Refurbished, Erased, Tested, Type, Data) VALUES"
        " (501, 'STORAGE', 'wd', 'blue', 'S1', '500GB', '7200', 'i1', 'i2', 'i3', 0, 0, 1, 3, 5,"
        "  REPEAT('9F3A', 300)),"
        " (501, 'CPU', 'intel', 'i5', '', '', '3GHz', '', '', '', 0, 1, 0, 2, 0, ''),"
        " (502, 'STORAGE', 'wd', 'red', 'S2', '1TB', '', '', '', '', 1, 0, 2, 1, 9, '{\"Erasure\":\"Pass\"}');");
    // Only a double-auditing site has the column Refurbished in Units_Pictures. Unit 501's picture
    // gets 1 and 502's gets 0, so a mark that is lost or swapped shows up.
    if (bDoubleAuditing)
        sql += QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, "
                              "Refurbished) VALUES (501, 'HW1', 'SCR1', REPEAT('0123456789ABCDEF', 200), '', '', 1),"
                              " (502, 'HW2', 'X', 'AB01', 'CD02', 'EF03', 0);");
    else
        sql += QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) VALUES"
                              " (501, 'HW1', 'SCR1', REPEAT('0123456789ABCDEF', 200), '', ''),"
                              " (502, 'HW2', 'X', 'AB01', 'CD02', 'EF03');");
    return sql;
}

// Leaves the tables and clears their rows. Clients_Params is among them because one test stores a
// UnitID range there that must not reach the next one.
QString emptySql()
{
    return QStringLiteral("DELETE FROM Lots; DELETE FROM Units; DELETE FROM Units_Devices; "
                          "DELETE FROM Units_Pictures; DELETE FROM Zap_Lots; DELETE FROM Clients_Params;");
}

// Looks the widget up by its object name. The result is null when there is no such button, and the
// callers use it unchecked, so a renamed widget stops the test run.
QPushButton *button(QWidget *pDialog, const char *pName)
{
    return pDialog->findChild<QPushButton *>(QLatin1String(pName));
}

QProgressBar *progress(QWidget *pDialog)
{
    return pDialog->findChild<QProgressBar *>(QStringLiteral("pgb_Progress"));
}

// A change of the document of a good file.
using Change = std::function<void(QJsonObject &root)>;

// Hands out a copy: a change to it reaches the document only when the caller inserts it again.
QJsonObject firstUnit(const QJsonObject &root)
{
    return root.value(QStringLiteral("Lot")).toObject().value(QStringLiteral("Units")).toArray().at(0).toObject();
}

// Sets one value of the lot object or of its metadata.
void setIn(QJsonObject &root, const char *pObject, const char *pKey, const QJsonValue &value)
{
    // Qt's JSON classes are values, so the object is taken out, changed and put back. If the root
    // has no object of that name, a new one holding just this key is inserted.
    QJsonObject object = root.value(QLatin1String(pObject)).toObject();
    object.insert(QLatin1String(pKey), value);
    root.insert(QLatin1String(pObject), object);
}

// Applies fn to the last device of the last unit.
void changeLastDevice(QJsonObject &root, const std::function<void(QJsonObject &)> &fn)
{
    // Takes out each level on the way down to the device. The document needs at least one unit,
    // and its last unit at least one device, because last() may not be called on an empty array.
    QJsonObject lot = root.value(QStringLiteral("Lot")).toObject();
    QJsonArray units = lot.value(QStringLiteral("Units")).toArray();
    QJsonObject unit = units.last().toObject();
    QJsonArray devices = unit.value(QStringLiteral("Units_Devices")).toArray();
    QJsonObject device = devices.last().toObject();
    fn(device);
    // From here each changed copy goes back into its parent, innermost first. Skipping one level
    // would leave the old device in the document.
    devices.replace(devices.size() - 1, device);
    unit.insert(QStringLiteral("Units_Devices"), devices);
    units.replace(units.size() - 1, unit);
    lot.insert(QStringLiteral("Units"), units);
    root.insert(QStringLiteral("Lot"), lot);
}

} // namespace

// Lets the test tables hold a Change as a column and QFETCH read it back. The macro specialises a
// Qt template and so has to stand outside the unnamed namespace, before the first use in
// addColumn.
Q_DECLARE_METATYPE(Change)

class tst_ZlcDataExchangeDlg : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls initTestCase and cleanupTestCase once each, and init and cleanup round each
    // data row, so every row starts from freshly filled sites.
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    // QtTest pairs a test with its table by name: roundTrip runs once for each row that
    // roundTrip_data adds.
    void roundTrip_data();
    void roundTrip();
    void fileAsOutsideReadersSeeIt_data();
    void fileAsOutsideReadersSeeIt();
    void nullsTravelAsTheFileSays();
    void refusals_data();
    void refusals();
    void documentReadUnderCap();
    void doubleAuditSite_data();
    void doubleAuditSite();
    void clashingUnitIdsGoIntoRange();
    void rangeChosen_data();
    void rangeChosen();
    void realRangeDialogGivesFirstFreeId();
    void lotWithoutUnits_data();
    void lotWithoutUnits();
    void duplicateNumber_data();
    void duplicateNumber();
    void refusedDeviceRollsBackAll();
    void lostConnectionLeavesSiteUnchanged_data();
    void lostConnectionLeavesSiteUnchanged();
    void exportWithoutLot();
    void exportChoices_data();
    void exportChoices();
    void pickFile();
    void buttonsWaitWhileRunning();

private:
    void useSite(const char *pSite);
    QString databaseOf(const char *pSite) const;
    // Exports lot nLotId of the site to sPath (empty: cancel); the lines seen.
    QStringList exportLot(const char *pSite, quint32 nLotId, const QString &sPath);
    // Imports sPath into the site; the lines seen. bRange picks the range choice.
    QStringList importFile(const char *pSite, const QString &sPath, bool bRange = false,
                           QMessageBox::StandardButton answer = QMessageBox::Yes, quint32 *pNewLot = nullptr,
                           const std::function<void(ZlcRangeSelectDlg *)> &onRange = {});
    QString goodFile(const Change &change = Change());

    // Built in initTestCase() before the first dialog and released at the very end, after the
    // connections are closed.
    std::unique_ptr<ZlcGlobal> m_pGlobal;
    // Site name to database name, filled in initTestCase(). The killer connection has no entry, as
    // it shares site B's database.
    QMap<QString, QString> m_databases;
    // Holds the files the tests write and removes them with the test object.
    QTemporaryDir m_dir;
    QString m_sExportA; // site A's lot 1042, exported once per test run
    // Counts the files made by goodFile(), so that no changed document overwrites an earlier one.
    int m_nFiles = 0;
};

// Prepares what outlasts the single tests: three databases, their reading connections and site A's
// file. The order matters, since the export at the end needs the tables altered, the user and
// server set and the site filled.
void tst_ZlcDataExchangeDlg::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    QVERIFY(m_dir.isValid());
    for (const char *pSite : {kSiteA, kSiteB, kSiteC}) {
        const QString sName = TestDb::createDatabase({}, QLatin1Char('_') + QLatin1String(pSite));
        QVERIFY(!sName.isEmpty());
        m_databases.insert(QLatin1String(pSite), sName);
        QVERIFY(TestDb::open(QLatin1String(pSite), sName).isOpen());
    }
    // Site A keeps a nullable integer; site C audits twice.
    QVERIFY(TestDb::rootExec(QStringLiteral("ALTER TABLE Units MODIFY PictureID INT UNSIGNED NULL DEFAULT 0"),
                             databaseOf(kSiteA)));
    // With this column site C can take the rows of siteSql(true); sites A and B lack it.
    QVERIFY(TestDb::rootExec(QStringLiteral("ALTER TABLE Units_Pictures ADD COLUMN Refurbished INT NOT NULL DEFAULT 0"),
                             databaseOf(kSiteC)));
    // Opened ahead of time, so the connection is ready when the statement hook asks for a kill in
    // the middle of an import.
    QVERIFY(TestDb::open(QLatin1String(kKiller), databaseOf(kSiteB)).isOpen());
    m_pGlobal = std::make_unique<ZlcGlobal>();
    // The user name and server ID are looked for again in the metadata of the exported file.
    m_pGlobal->setUserName(QStringLiteral("ann"));
    m_pGlobal->setMainServerId(QStringLiteral("SRV-7"));
    QVERIFY(TestDb::rootExec(siteSql(false), databaseOf(kSiteA)));
    m_sExportA = m_dir.filePath(QStringLiteral("siteA.bsdx"));
    QCOMPARE(exportLot(kSiteA, 1042, m_sExportA).value(1), QStringLiteral("I:Export successful."));
}

// Undoes whatever the row before changed, in the tables as well as in the program's settings.
// Since site B is empty again, a plain import gets LotID 1000 in each test.
void tst_ZlcDataExchangeDlg::init()
{
    QVERIFY(TestDb::rootExec(siteSql(false), databaseOf(kSiteA)));
    QVERIFY(TestDb::rootExec(emptySql(), databaseOf(kSiteB)));
    QVERIFY(TestDb::rootExec(emptySql(), databaseOf(kSiteC)));
    m_pGlobal->setDoubleAuditing(false);
    ZlcSettings::remove(QLatin1String(kFolderKey));
}

// Runs after a failed test too. The chooser and the hook are lambdas that refer to local variables
// of their test, so one left installed would reach into a stack frame that is gone.
void tst_ZlcDataExchangeDlg::cleanup()
{
    ZlcRangeChooser::setChooser({});
    SqlTransaction::setStatementHook({});
}

void tst_ZlcDataExchangeDlg::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    for (const char *pSite : {kSiteA, kSiteB, kSiteC, kKiller})
        TestDb::close(QLatin1String(pSite));
    m_pGlobal.reset();
}

QString tst_ZlcDataExchangeDlg::databaseOf(const char *pSite) const
{
    // An unknown name gives an empty string, not an error.
    return m_databases.value(QLatin1String(pSite));
}

// The program's shared connection, as if it had logged in at that site.
void tst_ZlcDataExchangeDlg::useSite(const char *pSite)
{
    // Closes first, because the same connection name is used again for another database. A failed
    // open only prints a warning; the test then fails at its first comparison.
    TestDb::close(TestDb::sharedConnection());
    if (!TestDb::open(TestDb::sharedConnection(), databaseOf(pSite)).isOpen())
        qWarning("cannot open the shared connection on %s", pSite);
}

// The shared connection is moved before the dialog is built, so the dialog meets the chosen site
// from its constructor on. An empty sPath makes the file dialog answer with cancel.
QStringList tst_ZlcDataExchangeDlg::exportLot(const char *pSite, quint32 nLotId, const QString &sPath)
{
    // A file of that name would first be confirmed in the file dialog.
    if (!sPath.isEmpty())
        QFile::remove(sPath);
    useSite(pSite);
    ZlcDataExchangeDlg dialog(nullptr, nLotId);
    dialog.show();
    // Has to exist before the click: the click does not return until the dialogs opened by the
    // export have been answered.
    Conversation conversation;
    conversation.fileChoice = sPath;
    QTest::mouseClick(button(&dialog, "btn_Export"), Qt::LeftButton);
    return conversation.lines;
}

// Writes the path straight into the line edit, so a normal import shows no file dialog and the
// result holds message boxes only.
QStringList tst_ZlcDataExchangeDlg::importFile(const char *pSite, const QString &sPath, bool bRange,
                                               QMessageBox::StandardButton answer, quint32 *pNewLot,
                                               const std::function<void(ZlcRangeSelectDlg *)> &onRange)
{
    useSite(pSite);
    ZlcDataExchangeDlg dialog(nullptr, 0);
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_ImportFile"))->setText(sPath);
    // Without bRange the dialog's own preset choice stays, which keeps the UnitIDs of the file as
    // long as none is taken.
    if (bRange)
        QTest::mouseClick(dialog.findChild<QRadioButton *>(QStringLiteral("rbt_UnitsNewRange")), Qt::LeftButton);
    Conversation conversation;
    conversation.answer = answer;
    conversation.onRange = onRange;
    QTest::mouseClick(button(&dialog, "btn_Import"), Qt::LeftButton);
    // Read while the dialog still exists, as it is a local variable of this function.
    if (pNewLot)
        *pNewLot = dialog.newLotId();
    return conversation.lines;
}

// Site A's file, its document changed.
QString tst_ZlcDataExchangeDlg::goodFile(const Change &change)
{
    // Starts from the file as site A wrote it, so a test differs from a good import by its one
    // change. An empty Change rewrites the document unaltered.
    QJsonObject root = readDocument(m_sExportA);
    if (change)
        change(root);
    // The path is returned even if writing failed, with only a warning printed. The import of it
    // then fails the test.
    const QString sPath = m_dir.filePath(QStringLiteral("changed%1.bsdx").arg(++m_nFiles));
    if (!writeDocument(sPath, root))
        qWarning("cannot write %s", qPrintable(sPath));
    return sPath;
}

// ---- round trip -------------------------------------------------------------

void tst_ZlcDataExchangeDlg::roundTrip_data()
{
    // An SQL text to run on site B before the import, or empty for nothing.
    QTest::addColumn<QString>("siteB");
    QTest::addColumn<uint>("newLot");
    // An empty site numbers its first lot 1000.
    QTest::newRow("empty site") << QString() << 1000u;
    // The new ID is one above the highest of both tables. Lots ends at 1200 and Zap_Lots at 1500,
    // hence 1501: a search in Lots alone would give 1201, a number below that of a binned lot.
    QTest::newRow("live and binned lots")
        << QStringLiteral("INSERT INTO Lots (LotID, Number) VALUES (1200, 'x');"
                          "INSERT INTO Zap_Lots (LotID, Number) VALUES (1500, 'y');")
        << 1501u;
}

void tst_ZlcDataExchangeDlg::roundTrip()
{
    QFETCH(QString, siteB);
    QFETCH(uint, newLot);
    if (!siteB.isEmpty())
        QVERIFY(TestDb::rootExec(siteB, databaseOf(kSiteB)));
    const QString sFile = m_dir.filePath(QStringLiteral("round.bsdx"));
    QCOMPARE(exportLot(kSiteA, 1042, sFile).value(1), QStringLiteral("I:Export successful."));

    quint32 nNewLot = 0;
    // The list has exactly one entry, which also rules out a question or warning before the
    // success message.
    QCOMPARE(importFile(kSiteB, sFile, false, QMessageBox::Yes, &nNewLot), QStringList{succeeded(newLot)});
    QCOMPARE(nNewLot, newLot);
    const QStringList imported = lotRows(QLatin1String(kSiteB), newLot);
    // Compares lot, units, devices and pictures column by column. LotIDs and the IDs given by the
    // database are left out, because those differ between the sites by design.
    QCOMPARE(imported, lotRows(QLatin1String(kSiteA), 1042));
    // The comparison leaves the LotID out: the units carry the new one.
    QCOMPARE(rows(QLatin1String(kSiteB), QStringLiteral("Units"), QStringLiteral("LotID = %1").arg(newLot),
                  {QStringLiteral("LotID")})
                 .size(),
             2);
    // The comparison above would also pass if both sides had lost the same thing. These two checks
    // pin the Unicode text and the NULL date as really present in the imported rows.
    QVERIFY(imported.join(QLatin1Char('\n')).contains(QStringLiteral("Description=Prüfung – 检查 ✓")));
    QVERIFY(imported.join(QLatin1Char('\n')).contains(QStringLiteral("Created=NULL")));
}

// ---- the file ---------------------------------------------------------------

void tst_ZlcDataExchangeDlg::fileAsOutsideReadersSeeIt_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::newRow("single audit") << false;
    QTest::newRow("double audit") << true;
}

void tst_ZlcDataExchangeDlg::fileAsOutsideReadersSeeIt()
{
    QFETCH(bool, doubleAuditing);
    const char *pSite = doubleAuditing ? kSiteC : kSiteA;
    // init() has emptied site C, so it is filled here, with the marks that its extra column can
    // take.
    QVERIFY(TestDb::rootExec(siteSql(doubleAuditing), databaseOf(pSite)));
    // Set before the export, because the flag goes into the metadata and the pictures then carry a
    // Refurbished key.
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    const QString sFile = m_dir.filePath(QStringLiteral("facts.bsdx"));
    QCOMPARE(exportLot(pSite, 1042, sFile).value(1), QStringLiteral("I:Export successful."));

    QString sError;
    // Read by Python rather than by the program's own classes, so a mistake shared by writer and
    // reader cannot hide itself.
    const QJsonObject facts = pythonFacts(sFile, &sError);
    QVERIFY2(!facts.isEmpty(), qPrintable(sError));
    QCOMPARE(facts.value(QStringLiteral("names")).toArray(), QJsonArray{QStringLiteral("Lot.json")});
    QVERIFY(facts.value(QStringLiteral("indented")).toBool());
    // The flag in the metadata is the only value that is not a string. Numbers, dates and IDs
    // travel as text, which the checks below rely on when they compare with "1042" or "1".
    QCOMPARE(facts.value(QStringLiteral("nonStrings")).toArray(),
             QJsonArray{QStringLiteral(".Metadata.DoubleAuditing:bool")});

    const QJsonObject document = facts.value(QStringLiteral("document")).toObject();
    const QJsonObject metadata = document.value(QStringLiteral("Metadata")).toObject();
    QCOMPARE(metadata.value(QStringLiteral("Version")).toString(), QStringLiteral("1.0"));
    QCOMPARE(metadata.value(QStringLiteral("DoubleAuditing")).toBool(), doubleAuditing);
    QCOMPARE(metadata.value(QStringLiteral("User")).toString(), QStringLiteral("ann"));
    QCOMPARE(metadata.value(QStringLiteral("ServerID")).toString(), QStringLiteral("SRV-7"));
    // Two digits for day and month, four for the year, then the time. Only the form is checked, as
    // the moment of the export is not known here.
    QVERIFY(QRegularExpression(QStringLiteral("^\\d\\d-\\d\\d-\\d{4} \\d\\d:\\d\\d:\\d\\d$"))
                .match(metadata.value(QStringLiteral("ExportTime")).toString())
                .hasMatch());

    const QJsonObject lot = document.value(QStringLiteral("Lot")).toObject();
    QCOMPARE(lot.value(QStringLiteral("LotID")).toString(), QStringLiteral("1042"));
    // One backslash in the value; the literal doubles it for C++ only.
    QCOMPARE(lot.value(QStringLiteral("Number")).toString(), QStringLiteral("A/B\\7"));
    QCOMPARE(lot.value(QStringLiteral("Status")).toString(), QStringLiteral("1"));
    // The table holds 2024-05-06, so the file writes the day first: 06-05-2024.
    QCOMPARE(lot.value(QStringLiteral("Created")).toString(), QStringLiteral("06-05-2024 07:08:09"));
    QCOMPARE(lot.value(QStringLiteral("Uploaded")).toString(), QStringLiteral("01-01-2001 00:00:00"));
    const QJsonArray units = lot.value(QStringLiteral("Units")).toArray();
    QCOMPARE(units.size(), 2);
    for (const QJsonValue &value : units) {
        const QJsonObject unit = value.toObject();
        // The 27 columns that siteSql() fills, plus the two nested arrays Units_Devices and
        // Units_Pictures.
        QCOMPARE(unit.keys().size(), 29);
        // Expectations go by UnitID, so this loop does not depend on the order of the units in the
        // file.
        const bool b501 = unit.value(QStringLiteral("UnitID")).toString() == QLatin1String("501");
        // Unit 501 has NULL here, which the file shows as an empty string. The date 2001-01-01 of
        // an audit not yet made is written out like a normal date.
        QCOMPARE(unit.value(QStringLiteral("Created")).toString(),
                 b501 ? QString() : QStringLiteral("01-01-2024 08:00:00"));
        QCOMPARE(unit.value(QStringLiteral("Audited")).toString(),
                 b501 ? QStringLiteral("01-02-2024 09:00:00") : QStringLiteral("01-01-2001 00:00:00"));
        QCOMPARE(unit.value(QStringLiteral("Units_Devices")).toArray().size(), b501 ? 2 : 1);
        for (const QJsonValue &device : unit.value(QStringLiteral("Units_Devices")).toArray())
            QCOMPARE(device.toObject().keys().size(), 17);
        const QJsonArray pictures = unit.value(QStringLiteral("Units_Pictures")).toArray();
        QCOMPARE(pictures.size(), 1);
        const QJsonObject picture = pictures.at(0).toObject();
        QStringList expectedKeys{"HwID", "ID", "ObservCode", "P1Data", "P2Data", "P3Data", "UnitID"};
        if (doubleAuditing)
            expectedKeys << QStringLiteral("Refurbished");
        // keys() returns the names sorted, so the expected list needs the same order after
        // Refurbished is appended.
        expectedKeys.sort();
        QCOMPARE(picture.keys(), expectedKeys);
        if (b501) {
            // 16 characters 200 times, 3200 in all: a picture cut short on the way would differ.
            QCOMPARE(picture.value(QStringLiteral("P1Data")).toString(),
                     QStringLiteral("0123456789ABCDEF").repeated(200));
            if (doubleAuditing)
                QCOMPARE(picture.value(QStringLiteral("Refurbished")).toString(), QStringLiteral("1"));
        }
    }
}

void tst_ZlcDataExchangeDlg::nullsTravelAsTheFileSays()
{
    // Possible only because initTestCase() made PictureID nullable at site A. The next init()
    // brings the old row back.
    QVERIFY(TestDb::exec(QStringLiteral("UPDATE Units SET PictureID = NULL WHERE UnitID = 502"),
                         QLatin1String(kSiteA)));
    const QString sFile = m_dir.filePath(QStringLiteral("nulls.bsdx"));
    QCOMPARE(exportLot(kSiteA, 1042, sFile).value(1), QStringLiteral("I:Export successful."));
    QString sError;
    const QJsonObject facts = pythonFacts(sFile, &sError);
    QVERIFY2(!facts.isEmpty(), qPrintable(sError));
    const QJsonArray units = facts.value(QStringLiteral("document"))
                                 .toObject()
                                 .value(QStringLiteral("Lot"))
                                 .toObject()
                                 .value(QStringLiteral("Units"))
                                 .toArray();
    // Keyed by UnitID, because unit 502 stands before 501 in the file.
    QMap<QString, QJsonObject> byId;
    for (const QJsonValue &unit : units)
        byId.insert(unit.toObject().value(QStringLiteral("UnitID")).toString(), unit.toObject());
    // The two kinds of NULL part ways here: an integer NULL becomes "0", a date NULL an empty
    // string.
    QCOMPARE(byId.value(QStringLiteral("502")).value(QStringLiteral("PictureID")).toString(), QStringLiteral("0"));
    QCOMPARE(byId.value(QStringLiteral("501")).value(QStringLiteral("Created")).toString(), QString());

    QCOMPARE(importFile(kSiteB, sFile), QStringList{succeeded(1000)});
    // The integer stays 0 after the import, so its NULL does not survive the trip; the empty date
    // below is read back as NULL.
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT PictureID FROM Units WHERE UnitID = 502")).toInt(),
             0);
    QVERIFY(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT Created FROM Units WHERE UnitID = 501")).isNull());
    // Exactly one row, so the valid Created of unit 502 was not turned into NULL as well.
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT COUNT(*) FROM Units WHERE Created IS NULL")).toInt(),
             1);
}

// ---- refusals ---------------------------------------------------------------

void tst_ZlcDataExchangeDlg::refusals_data()
{
    // Says how refusals() makes the file: "-" leaves the path empty, "*" writes the content as a
    // plain file, an empty entry applies the change to site A's document, and another text is the
    // name of the archive entry for the content.
    QTest::addColumn<QString>("entry");  // empty: site A's file, changed
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<Change>("change");
    QTest::addColumn<QString>("expected");
    // True for files that open as an archive, even if the document inside is then refused; false
    // for the empty path and the plain file.
    QTest::addColumn<bool>("folderKept"); // the folder is remembered

    const QString kInvalid = QStringLiteral("I:Invalid file.");
    const QString kUnreadable = QStringLiteral("I:Unable to read Lot import file, please contact Kelvaro support.");
    const QString kVersion = QStringLiteral("I:Incorrect Data Exchange file version");
    // A good document, so in rows that use it the fault is the wrapping and not the content.
    const QByteArray goodJson = QJsonDocument(readDocument(m_sExportA)).toJson();
    QTest::newRow("empty path") << QStringLiteral("-") << QByteArray() << Change() << kInvalid << false;
    QTest::newRow("not an archive") << QStringLiteral("*") << goodJson << Change() << kInvalid << false;
    QTest::newRow("entry named in lower case")
        << QStringLiteral("lot.json") << goodJson << Change() << kUnreadable << true;
    QTest::newRow("empty entry") << QStringLiteral("Lot.json") << QByteArray() << Change() << kUnreadable << true;
    // The JSON after the zero byte is complete. The byte in front alone makes the document
    // unreadable.
    QTest::newRow("zero byte first")
        << QStringLiteral("Lot.json") << QByteArray(1, '\0') + goodJson << Change() << kUnreadable << true;
    // Broken JSON ends in the version message and not in the unreadable one, the same answer as
    // for a document without metadata.
    QTest::newRow("not JSON") << QStringLiteral("Lot.json") << QByteArray("{\"Metadata\": {") << Change() << kVersion
                              << true;
    QTest::newRow("version 1.1") << QString() << QByteArray()
                                 << Change([](QJsonObject &root) { setIn(root, "Metadata", "Version", "1.1"); })
                                 << kVersion << true;
    // The value equals the right version as a number, but the version counts only as the string
    // "1.0".
    QTest::newRow("version as a number")
        << QString() << QByteArray() << Change([](QJsonObject &root) { setIn(root, "Metadata", "Version", 1.0); })
        << kVersion << true;
    QTest::newRow("no metadata") << QString() << QByteArray()
                                 << Change([](QJsonObject &root) { root.remove(QStringLiteral("Metadata")); })
                                 << kVersion << true;
    // init() has switched double auditing off for the importing program, so a file that says it
    // was double audited does not fit.
    QTest::newRow("double-audited file")
        << QString() << QByteArray()
        << Change([](QJsonObject &root) { setIn(root, "Metadata", "DoubleAuditing", true); })
        << QStringLiteral("I:Incompatible data: The chosen import file contains data from a server where double "
                          "auditing is enabled.")
        << true;
    QTest::newRow("lot not an object")
        << QString() << QByteArray() << Change([](QJsonObject &root) { root.insert(QStringLiteral("Lot"), "x"); })
        << kFailed << true;
    // The first unit is good and the second is an empty object. The import has to refuse the whole
    // lot, not keep the unit that could be read.
    QTest::newRow("second unit not an object") << QString() << QByteArray() << Change([](QJsonObject &root) {
        QJsonObject lot = root.value(QStringLiteral("Lot")).toObject();
        lot.insert(QStringLiteral("Units"), QJsonArray{firstUnit(root), QJsonObject()});
        root.insert(QStringLiteral("Lot"), lot);
    }) << kFailed << true;
    // Lot and unit are sound and the number 7 stands where a device should be, so the refusal
    // comes from the innermost level.
    QTest::newRow("device not an object") << QString() << QByteArray() << Change([](QJsonObject &root) {
        QJsonObject unit = firstUnit(root);
        unit.insert(QStringLiteral("Units_Devices"), QJsonArray{7});
        QJsonObject lot = root.value(QStringLiteral("Lot")).toObject();
        lot.insert(QStringLiteral("Units"), QJsonArray{unit});
        root.insert(QStringLiteral("Lot"), lot);
    }) << kFailed << true;
}

void tst_ZlcDataExchangeDlg::refusals()
{
    QFETCH(QString, entry);
    QFETCH(QByteArray, content);
    QFETCH(Change, change);
    QFETCH(QString, expected);
    QFETCH(bool, folderKept);

    const QString sFolder = m_dir.filePath(QStringLiteral("refused"));
    QVERIFY(QDir().mkpath(sFolder));
    QString sPath = sFolder + QStringLiteral("/file.bsdx");
    // Every row uses the same path, and QFile::rename() does not overwrite an existing file.
    QFile::remove(sPath);
    if (entry == QLatin1String("-")) {
        sPath.clear();
    } else if (entry == QLatin1String("*")) {
        QFile file(sPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    } else if (entry.isEmpty()) {
        QVERIFY(QFile::rename(goodFile(change), sPath));
    } else {
        QVERIFY(writeArchive(sPath, entry, content));
    }
    // A folder that no row uses, so an untouched setting can be told from one that was written
    // anew.
    ZlcSettings::setValue(QLatin1String(kFolderKey), QStringLiteral("/before"));
    const QStringList before = siteRows(QLatin1String(kSiteB));

    QCOMPARE(importFile(kSiteB, sPath), QStringList{expected});
    // A refused file leaves the lots, units, devices, pictures and binned lots of the site exactly
    // as they were.
    QCOMPARE(siteRows(QLatin1String(kSiteB)), before);
    QCOMPARE(ZlcSettings::value(QLatin1String(kFolderKey)).toString(),
             folderKept ? QDir(sFolder).absolutePath() : QStringLiteral("/before"));
}

void tst_ZlcDataExchangeDlg::documentReadUnderCap()
{
    ZipArchive archive;
    QVERIFY(archive.open(m_sExportA, ZipArchive::ReadOnly));
    // The cap is compared with the size of the unpacked document, so that size is measured first.
    const qint64 nDocument = archive.readEntry(QStringLiteral("Lot.json")).size();
    archive.discard();
    QVERIFY(nDocument > 0);
    QJsonObject root;
    // One byte under the size is refused and the caller's root stays empty; a cap of exactly the
    // document's size is enough, as the second call shows. The limit itself is allowed.
    QCOMPARE(ZlcLotExchangeFile::read(m_sExportA, false, root, nDocument - 1), ZlcLotExchangeFile::NoDocument);
    QVERIFY(root.isEmpty());
    QCOMPARE(ZlcLotExchangeFile::read(m_sExportA, false, root, nDocument), ZlcLotExchangeFile::Read);
    QCOMPARE(root.value(QStringLiteral("Lot")).toObject().value(QStringLiteral("LotID")).toString(),
             QStringLiteral("1042"));
}

// ---- double auditing --------------------------------------------------------

void tst_ZlcDataExchangeDlg::doubleAuditSite_data()
{
    QTest::addColumn<bool>("fromDoubleAudit");
    QTest::addColumn<QStringList>("marks"); // Refurbished of 501's and 502's picture
    // The file comes from site A, whose pictures have no mark, so both are stored as 0.
    QTest::newRow("file without marks") << false << QStringList{"0", "0"};
    QTest::newRow("file with marks") << true << QStringList{"1", "0"};
}

void tst_ZlcDataExchangeDlg::doubleAuditSite()
{
    QFETCH(bool, fromDoubleAudit);
    QFETCH(QStringList, marks);
    QString sFile = m_sExportA;
    // Site C plays both parts in this case: it exports its own lot, is emptied and then takes the
    // file back as if it were another server.
    if (fromDoubleAudit) {
        QVERIFY(TestDb::rootExec(siteSql(true), databaseOf(kSiteC)));
        m_pGlobal->setDoubleAuditing(true);
        sFile = m_dir.filePath(QStringLiteral("fromC.bsdx"));
        QCOMPARE(exportLot(kSiteC, 1042, sFile).value(1), QStringLiteral("I:Export successful."));
        // Without this the old units would clash on import and the lot number would bring up a
        // question.
        QVERIFY(TestDb::rootExec(emptySql(), databaseOf(kSiteC)));
    }
    m_pGlobal->setDoubleAuditing(true);
    QCOMPARE(importFile(kSiteC, sFile), QStringList{succeeded(1000)});
    QStringList stored;
    // In the order of the marks column: 501 first, then 502.
    for (int nUnit : {501, 502})
        stored << scalar(QLatin1String(kSiteC),
                         QStringLiteral("SELECT Refurbished FROM Units_Pictures WHERE UnitID = %1").arg(nUnit))
                      .toString();
    QCOMPARE(stored, marks);
    // Two devices of unit 501 and one of 502.
    QCOMPARE(scalar(QLatin1String(kSiteC), QStringLiteral("SELECT COUNT(*) FROM Units_Devices")).toInt(), 3);
}

// ---- UnitIDs ----------------------------------------------------------------

void tst_ZlcDataExchangeDlg::clashingUnitIdsGoIntoRange()
{
    // Lot 900 exists only as a number in this unit. Lots stays empty, so the new lot still gets
    // 1000.
    QVERIFY(TestDb::exec(QStringLiteral("INSERT INTO Units (UnitID, LotID) VALUES (502, 900)"), QLatin1String(kSiteB)));
    int nAskedFor = -1;
    // Takes the place of the range dialog. It notes how many IDs were asked for and hands back the
    // first ID of the range; the result true stands for OK.
    ZlcRangeChooser::setChooser([&](QWidget *, int nCount, quint32 &nFirst) {
        nAskedFor = nCount;
        nFirst = 7000;
        return true;
    });
    QCOMPARE(importFile(kSiteB, m_sExportA),
             (QStringList{QStringLiteral("I:One or more of the UnitIDs in the import file already exist on the "
                                         "database.\nIn the dialog that opens, please choose a range in which to "
                                         "create new UnitIDs."),
                          succeeded(1000)}));
    // Only 502 is taken, yet IDs are asked for both units: one clash moves the whole file into the
    // range.
    QCOMPARE(nAskedFor, 2);
    // Numbered upwards in the file's order; devices and pictures follow.
    const QJsonArray units = readDocument(m_sExportA).value(QStringLiteral("Lot")).toObject()
                                 .value(QStringLiteral("Units")).toArray();
    for (int i = 0; i < units.size(); ++i) {
        const QJsonObject unit = units.at(i).toObject();
        // The first unit in the file gets 7000 and the second 7001. The serial number, which
        // travels unchanged, shows which unit landed where.
        const int nNewId = 7000 + i;
        QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT SerialNumber FROM Units WHERE UnitID = %1 "
                                                              "AND LotID = 1000").arg(nNewId))
                     .toString(),
                 unit.value(QStringLiteral("SerialNumber")).toString());
        QCOMPARE(scalar(QLatin1String(kSiteB),
                        QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = %1").arg(nNewId))
                     .toInt(),
                 unit.value(QStringLiteral("Units_Devices")).toArray().size());
        QCOMPARE(scalar(QLatin1String(kSiteB),
                        QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = %1").arg(nNewId))
                     .toInt(),
                 1);
    }
    // The unit that caused the clash still belongs to its old lot and was not overwritten.
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT LotID FROM Units WHERE UnitID = 502")).toInt(), 900);
}

void tst_ZlcDataExchangeDlg::rangeChosen_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("cancelled") << false;
}

void tst_ZlcDataExchangeDlg::rangeChosen()
{
    QFETCH(bool, accepted);
    int nAskedFor = -1;
    // Sets nFirst even when it answers with cancel, so the test also shows that the number is
    // ignored in that case.
    ZlcRangeChooser::setChooser([&](QWidget *, int nCount, quint32 &nFirst) {
        nAskedFor = nCount;
        nFirst = 7000;
        return accepted;
    });
    const QStringList before = siteRows(QLatin1String(kSiteB));
    // Site B has no units here. The range is asked for because the radio button was chosen, not
    // because of a clash, hence no message about existing IDs.
    const QStringList lines = importFile(kSiteB, m_sExportA, true);
    QCOMPARE(nAskedFor, 2);
    if (!accepted) {
        // A cancel by the user is no error: no box appears and nothing is written.
        QCOMPARE(lines, QStringList());
        QCOMPARE(siteRows(QLatin1String(kSiteB)), before);
        return;
    }
    QCOMPARE(lines, QStringList{succeeded(1000)});
    QCOMPARE(rows(QLatin1String(kSiteB), QStringLiteral("Units"), QStringLiteral("1"), {}).size(), 2);
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT GROUP_CONCAT(UnitID ORDER BY UnitID) FROM Units"))
                 .toString(),
             QStringLiteral("7000,7001"));
}

void tst_ZlcDataExchangeDlg::realRangeDialogGivesFirstFreeId()
{
    // No chooser is installed in this test, so the real range dialog opens and has to find its
    // ranges in the database.
    ZlcUnitIdRange range;
    range.sDescription = QStringLiteral("imports");
    range.nStart = 8000;
    range.nEnd = 8999;
    range.nDefault = 1;
    // 8000 and 8004 are taken. The numbers between them are free, but the expected IDs below start
    // at 8005, one above the highest used in the range.
    QVERIFY(TestDb::rootExec(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES "
                                            "('UnitIDRanges', 4, '%1', 'PCX');"
                                            "INSERT INTO Units (UnitID, LotID) VALUES (8000, 900), (8004, 900);")
                                 .arg(ZlcUnitIdRange::encodeList({range})),
                             databaseOf(kSiteB)));
    // Presses OK on the range the dialog offers by itself, so the result rests on its own preset
    // and count.
    const QStringList lines = importFile(kSiteB, m_sExportA, true, QMessageBox::Yes, nullptr,
                                         [](ZlcRangeSelectDlg *pDialog) { button(pDialog, "btn_Ok")->click(); });
    QCOMPARE(lines, QStringList{succeeded(1000)});
    QCOMPARE(scalar(QLatin1String(kSiteB),
                    QStringLiteral("SELECT GROUP_CONCAT(UnitID ORDER BY UnitID) FROM Units WHERE LotID = 1000"))
                 .toString(),
             QStringLiteral("8005,8006"));
}

void tst_ZlcDataExchangeDlg::lotWithoutUnits_data()
{
    QTest::addColumn<bool>("range");
    QTest::newRow("maintain") << false;
    QTest::newRow("range") << true;
}

void tst_ZlcDataExchangeDlg::lotWithoutUnits()
{
    QFETCH(bool, range);
    const QString sFile = m_dir.filePath(QStringLiteral("empty.bsdx"));
    QCOMPARE(exportLot(kSiteA, 1043, sFile).value(1), QStringLiteral("I:Export successful."));
    int nAsked = 0;
    // Accepts only a request for zero units. Any other count is answered with cancel, and the
    // import would then not report success.
    ZlcRangeChooser::setChooser([&](QWidget *, int nCount, quint32 &nFirst) {
        ++nAsked;
        nFirst = nCount == 0 ? 7000 : 0;
        return nCount == 0;
    });
    QCOMPARE(importFile(kSiteB, sFile, range), QStringList{succeeded(1000)});
    // Only the range choice asks for a range, for no units.
    QCOMPARE(nAsked, range ? 1 : 0);
    // With no units on either side this compares the lot row alone.
    QCOMPARE(lotRows(QLatin1String(kSiteB), 1000), lotRows(QLatin1String(kSiteA), 1043));
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT COUNT(*) FROM Units")).toInt(), 0);
}

// ---- the lot ----------------------------------------------------------------

void tst_ZlcDataExchangeDlg::duplicateNumber_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("no") << false;
    QTest::newRow("yes") << true;
}

void tst_ZlcDataExchangeDlg::duplicateNumber()
{
    QFETCH(bool, yes);
    // The same number as site A's lot, and LotID 1100, so a second lot will get 1101.
    QVERIFY(TestDb::exec(QStringLiteral("INSERT INTO Lots (LotID, Number) VALUES (1100, 'A/B\\\\7')"),
                         QLatin1String(kSiteB)));
    const QStringList before = siteRows(QLatin1String(kSiteB));
    const QString kQuestion = QStringLiteral("Q:A Lot with this number already exists, create anyway?");
    const QStringList lines = importFile(kSiteB, m_sExportA, false, yes ? QMessageBox::Yes : QMessageBox::No);
    if (!yes) {
        // After No the question is the only line: no failure message follows and the site is as
        // before.
        QCOMPARE(lines, QStringList{kQuestion});
        QCOMPARE(siteRows(QLatin1String(kSiteB)), before);
        return;
    }
    QCOMPARE(lines, (QStringList{kQuestion, succeeded(1101)}));
    // Both lots keep the number; the import does not rename or replace the older one.
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT COUNT(*) FROM Lots WHERE Number = 'A/B\\\\7'"))
                 .toInt(),
             2);
}

// ---- all or nothing ---------------------------------------------------------

void tst_ZlcDataExchangeDlg::refusedDeviceRollsBackAll()
{
    // The 40 characters go into the last device of the last unit, so the server refuses the row
    // after nearly everything else has been written. The rollback then has the most to undo.
    const QString sFile = goodFile([](QJsonObject &root) {
        changeLastDevice(root, [](QJsonObject &device) {
            device.insert(QStringLiteral("Category"), QString(40, QLatin1Char('C')));
        });
    });
    const QStringList before = siteRows(QLatin1String(kSiteB));
    const QStringList lines = importFile(kSiteB, sFile);
    // First the critical box that names the refused column, then the general failure message.
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines.first().startsWith(QStringLiteral("C:")) && lines.first().contains(QStringLiteral("Category")),
             qPrintable(lines.first()));
    QCOMPARE(lines.last(), kFailed);
    QCOMPARE(siteRows(QLatin1String(kSiteB)), before);
}

void tst_ZlcDataExchangeDlg::lostConnectionLeavesSiteUnchanged_data()
{
    // Statements of site A's lot: the lot, then unit 502 (first in the
    // file) with its device and picture, then 501 with two and one.
    QTest::addColumn<int>("killedAfter");
    // Only the start of the first message is compared, since the rest may come from the server.
    QTest::addColumn<QString>("firstLine"); // what the user is told first
    // The UnitID check cannot be read: the units would go into a range,
    // whose dialog is cancelled here.
    QTest::newRow("after the lot") << 1 << QStringLiteral("I:One or more of the UnitIDs");
    // Statement 2 is the insert of unit 502. Its device is the next row to be written, and that
    // fails on the dead connection.
    QTest::newRow("after a unit") << 2 << QStringLiteral("C:");
    QTest::newRow("after the first unit's rows") << 4 << QStringLiteral("I:");
    // One lot, two units, three devices and two pictures make eight statements, so at 8 all rows
    // are written and only the commit is still to come.
    QTest::newRow("before the commit") << 8 << QStringLiteral("I:");
}

void tst_ZlcDataExchangeDlg::lostConnectionLeavesSiteUnchanged()
{
    QFETCH(int, killedAfter);
    QFETCH(QString, firstLine);
    int nStatements = 0;
    // Called with the connection and the running number of each statement. Storing the number
    // before the return lets the test see below how far the import got.
    SqlTransaction::setStatementHook([&](const QSqlDatabase &db, int nStatement) {
        nStatements = nStatement;
        if (nStatement != killedAfter)
            return;
        // The import works on a connection of its own, so its server-side ID has to be asked for
        // on that very connection before the killer can name it.
        QSqlQuery query(db);
        if (query.exec(QStringLiteral("SELECT CONNECTION_ID()")) && query.next())
            TestDb::exec(QStringLiteral("KILL CONNECTION %1").arg(query.value(0).toULongLong()),
                         QLatin1String(kKiller));
    });
    const QStringList before = siteRows(QLatin1String(kSiteB));
    useSite(kSiteB);
    ZlcDataExchangeDlg dialog(nullptr, 0);
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_ImportFile"))->setText(m_sExportA);
    {
        Conversation conversation;
        QTest::mouseClick(button(&dialog, "btn_Import"), Qt::LeftButton);
        // No statement was counted after the kill, so the import stopped there instead of going on
        // over a new connection.
        QCOMPARE(nStatements, killedAfter);
        QVERIFY2(conversation.lines.value(0).startsWith(firstLine), qPrintable(conversation.lines.value(0)));
        // No range is set in the Conversation, so it cancels the dialog and the import ends
        // without a failure message.
        if (killedAfter == 1) {
            QCOMPARE(conversation.rangeDialogs, 1);
            QCOMPARE(conversation.lines.size(), 1);
        } else {
            QCOMPARE(conversation.lines.size(), 2);
            QCOMPARE(conversation.lines.last(), kFailed);
        }
    }
    // Read over site B's own connection, which the kill did not touch.
    QCOMPARE(siteRows(QLatin1String(kSiteB)), before);
    // The shared connection was never touched, and the next import runs
    // on a new connection of the dialog's.
    SqlTransaction::setStatementHook({});
    // The block above ended the first Conversation, so only this one answers. The hook had to go
    // first, or it would kill this import as well.
    Conversation conversation;
    QTest::mouseClick(button(&dialog, "btn_Import"), Qt::LeftButton);
    // Still 1000: the lot row of the failed run left no trace that would push the number up.
    QCOMPARE(conversation.lines, QStringList{succeeded(1000)});
    QCOMPARE(lotRows(QLatin1String(kSiteB), 1000), lotRows(QLatin1String(kSiteA), 1042));
}

// ---- export -----------------------------------------------------------------

void tst_ZlcDataExchangeDlg::exportWithoutLot()
{
    useSite(kSiteB);
    // LotID 0 stands for no chosen lot. The export then stops before a file dialog opens.
    ZlcDataExchangeDlg dialog(nullptr, 0);
    dialog.show();
    dialog.findChild<QLineEdit *>(QStringLiteral("lne_ImportFile"))->setText(m_sExportA);
    {
        Conversation conversation;
        QTest::mouseClick(button(&dialog, "btn_Export"), Qt::LeftButton);
        QCOMPARE(conversation.lines,
                 QStringList{QStringLiteral("I:No Lot selected. Please select a lot before opening this dialog.")});
    }
    Conversation conversation;
    // The same dialog still imports afterwards, so the refused export did not leave it blocked.
    QTest::mouseClick(button(&dialog, "btn_Import"), Qt::LeftButton);
    QCOMPARE(conversation.lines, QStringList{succeeded(1000)});
}

void tst_ZlcDataExchangeDlg::exportChoices_data()
{
    QTest::addColumn<QString>("choice"); // relative to the test folder, or absolute
    QTest::addColumn<QString>("message");
    QTest::newRow("cancelled") << QString() << QString();
    // Files cannot be created under /proc, whatever the rights of the user who runs the test.
    QTest::newRow("unwritable folder")
        << QStringLiteral("/proc/Lot_x.bsdx")
        << QStringLiteral("W:The export file could not be created. Please try exporting to another location, or "
                          "contact Kelvaro support.");
    QTest::newRow("written") << QStringLiteral("out/Lot_x.bsdx") << QStringLiteral("I:Export successful.");
}

void tst_ZlcDataExchangeDlg::exportChoices()
{
    QFETCH(QString, choice);
    QFETCH(QString, message);
    const QString sProposedFolder = m_dir.filePath(QStringLiteral("proposed"));
    QVERIFY(QDir().mkpath(sProposedFolder));
    QVERIFY(QDir().mkpath(m_dir.filePath(QStringLiteral("out"))));
    // The dialog proposes its file in this folder. The choice lies elsewhere, so the folder
    // proposed and the folder stored afterwards can be told apart.
    ZlcSettings::setValue(QLatin1String(kFolderKey), sProposedFolder);
    // An empty choice has to stay empty, since m_dir.filePath() would turn it into a path and the
    // cancel would be lost.
    const QString sChoice = choice.isEmpty() || QDir::isAbsolutePath(choice) ? choice : m_dir.filePath(choice);
    QFile::remove(sChoice);

    // The lot number A/B\7 holds two characters that would split a path; in the proposed name both
    // are hyphens, giving Lot_A-B-7.
    QStringList expected{QStringLiteral("F:Save File|%1/Lot_A-B-7.bsdx|%2").arg(sProposedFolder, kFilter)};
    if (!message.isEmpty())
        expected << message;
    QCOMPARE(exportLot(kSiteA, 1042, sChoice), expected);
    const bool bWritten = message.startsWith(QStringLiteral("I:"));
    QCOMPARE(QFile::exists(sChoice), bWritten);
    // The folder is remembered only after a successful export. A cancel or a failed write keeps
    // the earlier one.
    QCOMPARE(ZlcSettings::value(QLatin1String(kFolderKey)).toString(),
             bWritten ? QFileInfo(sChoice).absolutePath() : sProposedFolder);
    // Nothing was written to the proposed folder, not even a file left over from a cancelled
    // export.
    QCOMPARE(QDir(sProposedFolder).entryList(QDir::Files), QStringList());
}

void tst_ZlcDataExchangeDlg::pickFile()
{
    ZlcSettings::setValue(QLatin1String(kFolderKey), m_dir.path());
    useSite(kSiteB);
    ZlcDataExchangeDlg dialog(nullptr, 0);
    dialog.show();
    Conversation conversation;
    conversation.fileChoice = m_sExportA;
    QTest::mouseClick(button(&dialog, "btn_PickFile"), Qt::LeftButton);
    QCOMPARE(conversation.lines.size(), 1);
    // The proposed file in the middle of the line is left open; title and filter are fixed.
    QVERIFY2(conversation.lines.first().startsWith(QStringLiteral("F:Open File|"))
                 && conversation.lines.first().endsWith(QLatin1Char('|') + kFilter),
             qPrintable(conversation.lines.first()));
    // Canonical paths, so a temporary folder reached through a symbolic link still compares equal.
    QCOMPARE(QFileInfo(dialog.findChild<QLineEdit *>(QStringLiteral("lne_ImportFile"))->text()).canonicalFilePath(),
             QFileInfo(m_sExportA).canonicalFilePath());
    // Picking a file only fills the line edit. Nothing is imported until the Import button is
    // clicked.
    QCOMPARE(scalar(QLatin1String(kSiteB), QStringLiteral("SELECT COUNT(*) FROM Lots")).toInt(), 0);
}

// Export, Import and Pick file stay disabled while a run goes on; the
// progress bar counts the units.
void tst_ZlcDataExchangeDlg::buttonsWaitWhileRunning()
{
    // Both runs share one init(). The export only reads site A, so site B is still empty when the
    // import follows and its lot gets 1000.
    for (const bool bImport : {false, true}) {
        useSite(bImport ? kSiteB : kSiteA);
        ZlcDataExchangeDlg dialog(nullptr, bImport ? 0 : 1042);
        dialog.show();
        dialog.findChild<QLineEdit *>(QStringLiteral("lne_ImportFile"))->setText(m_sExportA);
        QStringList states;
        QProgressBar *pProgress = progress(&dialog);
        // The whole run happens inside the mouse click further down, so the button states can be
        // sampled only from a signal sent while it goes on.
        connect(pProgress, &QProgressBar::valueChanged, &dialog, [&](int nValue) {
            QStringList enabled;
            for (const char *pName : {"btn_Export", "btn_Import", "btn_PickFile", "btn_close"})
                if (button(&dialog, pName)->isEnabled())
                    enabled << QLatin1String(pName);
            states << QStringLiteral("%1:%2").arg(nValue).arg(enabled.join(QLatin1Char(',')));
        });
        Conversation conversation;
        // Used by the export alone; the import takes its path from the line edit and opens no file
        // dialog.
        conversation.fileChoice = m_dir.filePath(QStringLiteral("busy.bsdx"));
        QFile::remove(conversation.fileChoice);
        QTest::mouseClick(button(&dialog, bImport ? "btn_Import" : "btn_Export"), Qt::LeftButton);
        QCOMPARE(conversation.lines.last(),
                 bImport ? succeeded(1000) : QStringLiteral("I:Export successful."));
        // One step for each of the two units, with only the Close button enabled at both.
        QCOMPARE(states, (QStringList{"1:btn_close", "2:btn_close"}));
        QCOMPARE(pProgress->maximum(), 2);
        QCOMPARE(pProgress->value(), 2);
        for (const char *pName : {"btn_Export", "btn_Import", "btn_PickFile"})
            QVERIFY(button(&dialog, pName)->isEnabled());
    }
}

// Creates the QApplication that the widgets need and runs the test class. The class is declared in
// a .cpp file, so its moc output is included after this line.
QTEST_MAIN(tst_ZlcDataExchangeDlg)
#include "tst_zlcdataexchangedlg.moc"
