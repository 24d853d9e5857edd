// Saving a hand audit from the detached devices tab, offscreen over the
// test database: the checks of the form, the rows the save writes for each
// kind of device, where the UnitID comes from (a new one, the lot's lowest
// pending unit, one taken by another station in between), the question
// about an audit of the same serial and who may overwrite it, and what
// follows the commit.
#include <QtTest>

#include <QCheckBox>
#include <QLabel>
#include <QRadioButton>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlQuery>

#include "core/zlcglobal.h"
#include "lots/zlcauditsaveddlg.h"
#include "lots/zlcdetachedauditsave.h"
#include "lots/zlcdetacheddevsview.h"
#include "widgets/grid/gridtableview.h"

#include "support/modalanswerer.h"
#include "savefixture.h"
#include "support/namedchild.h"

using namespace SaveFixture;

namespace {

// Name of a second connection to the same database. What the pending unit hook runs over it lies
// outside any transaction of the save, as the work of another station would.
const char kOther[] = "other station";
// CONCAT_WS leaves out NULL arguments, so a NULL column would shorten the joined text instead of
// showing as an empty cell. A match with dev() therefore also proves that the blank columns hold
// empty strings.
const char kDeviceRow[] =
    "CONCAT_WS('|', Category, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Erased, Tested, Type, "
    "Data)";

// Returns the first column of the result, one entry per row. A failing query comes back as one
// entry with its SQL, so the comparison in the caller fails and prints the statement instead of
// seeing an empty list.
QStringList column(const QString &sSql)
{
    QStringList values;
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    if (!query.exec(sSql))
        return {QStringLiteral("query failed: ") + sSql};
    while (query.next())
        values << (query.isNull(0) ? QStringLiteral("NULL") : query.value(0).toString());
    return values;
}

// The order by ID makes the comparisons check the order in which the save inserted the rows as
// well as their contents.
QStringList deviceRows(quint32 nUnitId)
{
    return column(QStringLiteral("SELECT %1 FROM Units_Devices WHERE UnitID = %2 ORDER BY ID")
                      .arg(QLatin1String(kDeviceRow))
                      .arg(nUnitId));
}

// One device row as deviceRows() reads it: the category, the named text
// columns, Erased, Tested and Type 0, and the Data.
QString dev(const char *pCategory, const QMap<QString, QString> &values = {})
{
    QStringList cells{QLatin1String(pCategory)};
    // The order has to match kDeviceRow. A column the map lacks gives an empty cell, so
    // dev("BOARD") is BOARD, eight empty cells, three zeros and an empty Data:
    // "BOARD|||||||||0|0|0|". A key that is neither listed here nor Data is dropped without
    // notice.
    for (const char *pColumn : {"Manufacturer", "Model", "Serial", "Size", "Speed", "Info1", "Info2", "Info3"})
        cells << values.value(QLatin1String(pColumn));
    cells << QStringLiteral("0") << QStringLiteral("0") << QStringLiteral("0") << values.value(QStringLiteral("Data"));
    return cells.join(QLatin1Char('|'));
}

// The custom fields' rows with their defaults: a text, a list, a check
// box, radio buttons and one that stores nowhere.
QStringList customRows()
{
    // The default lands in a different column for each kind: the list in Model, the check box in
    // Info1, the radio buttons in Serial. USED is the default that init() puts back before each
    // row. In the expected lists these rows follow those of the hardware.
    return {dev("BINLOC"), dev("COND", {{"Model", "USED"}}), dev("SEALED", {{"Info1", "Y"}}),
            dev("COLOUR", {{"Serial", "WHT"}}), dev("NEVER")};
}

// A fresh tab in a window of its own. The tab is a child of the window, so it goes when the Tab
// leaves scope and needs no delete.
struct Tab {
    QWidget window;
    ZlcDetachedDevsView *pTab;

    Tab()
    {
        window.resize(1300, 950);
        pTab = new ZlcDetachedDevsView(&window);
        pTab->resize(1300, 950);
        window.show();
        // Only a warning: a failing QVERIFY would return from this constructor, but the test
        // function would carry on with the object.
        if (!QTest::qWaitForWindowExposed(&window))
            qWarning("the tab was not exposed");
    }
    template <class T> T *child(const char *pName) const { return namedChild<T>(pTab, pName); }
    // Looks the lot up by its ID in the second column of the combo's model and selects that row as
    // a user would. False means that the lot is not listed or that the tab did not take it over.
    bool chooseLot(quint32 nLotID) const
    {
        auto *pLots = child<QComboBox>("cmb_Lots");
        for (int row = 0; row < pLots->count(); ++row)
            if (pLots->model()->index(row, 1).data().toUInt() == nLotID) {
                pLots->setCurrentIndex(row);
                return pTab->lotId() == nLotID;
            }
        return false;
    }
    // Fills the form: "name=value" for line edits and combos (typed as
    // shown), "cbx_Webcam" alone ticks the box.
    void fill(const QStringList &lInputs) const
    {
        // The inputs are applied in list order, so a row can rely on an earlier one being set when
        // a later one is entered.
        for (const QString &sInput : lInputs) {
            const QString sName = sInput.section(QLatin1Char('='), 0, 0);
            // Takes everything after the first equals sign, blanks included, so that rows can test
            // trimming: "lne_AssetTag=   " types three spaces.
            const QString sValue = sInput.section(QLatin1Char('='), 1);
            QWidget *pWidget = pTab->findChild<QWidget *>(sName);
            // Check boxes come first and ignore any value, so this helper can tick a box but not
            // clear it.
            if (auto *pBox = qobject_cast<QCheckBox *>(pWidget)) {
                pBox->setChecked(true);
            } else if (auto *pCombo = qobject_cast<QComboBox *>(pWidget)) {
                // A listed text is selected by its index, an unlisted one such as GADGET is typed
                // into the edit field. Both ways are needed, as the rows cover listed and unlisted
                // product types and chassis.
                const int nIndex = pCombo->findText(sValue);
                if (nIndex >= 0)
                    pCombo->setCurrentIndex(nIndex);
                else
                    pCombo->setEditText(sValue);
            } else if (auto *pEdit = qobject_cast<QLineEdit *>(pWidget)) {
                // Key by key, so that the edit sees the same input events as from a user. Clearing
                // first keeps a text already there from being prefixed to the value.
                pEdit->clear();
                QTest::keyClicks(pEdit, sValue);
            } else {
                // A misspelt name does not stop the test by itself. The warning is the hint to
                // look for when a later comparison fails oddly.
                qWarning("no input %s", qPrintable(sName));
            }
        }
    }
    // The answers for the dialogs have to be queued in a ModalAnswerer before this call, as the
    // click can open a modal dialog that nobody else would close.
    void save() const
    {
        QPushButton *pSave = child<QPushButton>("btn_SaveAudit");
        QTest::mouseClick(pSave, Qt::LeftButton, {}, pSave->rect().center());
    }
};

// Closes the after-save dialog (not required: its Close button).
void closeAfterSave(ModalAnswerer &script)
{
    script.then<ZlcAuditSavedDlg>([](ZlcAuditSavedDlg *pDialog) {
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Close"))->click();
    });
}

// Presses a button of the duplicate question by its text.
void answerDuplicate(ModalAnswerer &script, const QString &sButton)
{
    // The step runs later, during the save, so the button text is captured by value and the script
    // by reference, which must outlive it. The handler adds the box to script.boxes itself,
    // because duplicateSerial() compares the texts of the boxes in the order they came.
    script.then<QMessageBox>([&script, sButton](QMessageBox *pBox) {
        script.boxes.append({pBox->windowTitle(), pBox->text()});
        // A text that fits no button clicks nothing and leaves the question open, so the texts in
        // the data rows must be those on the buttons.
        for (QAbstractButton *pButton : pBox->buttons())
            if (pButton->text() == sButton)
                pButton->click();
    });
}

} // namespace

// Qt Test runs the private slots in the order they are declared, takes the rows of a test from the
// slot of the same name ending in _data, and calls init() and cleanup() around each row. The rows
// share one database, so what a row changes must be put back before the next one, there or in the
// test itself.
class tst_ZlcDetachedDevsViewSave : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void mandatoryChecks_data();
    void mandatoryChecks();
    void rowsWritten_data();
    void rowsWritten();
    void unitIds_data();
    void unitIds();
    void firstUnitOfAnEmptyTable();
    void duplicateSerial_data();
    void duplicateSerial();
    void afterCommit_data();
    void afterCommit();
    void afterSaveDialogLooks_data();
    void afterSaveDialogLooks();

private:
    int unitsCount() const { return scalar(QStringLiteral("SELECT COUNT(*) FROM Units")).toInt(); }

    SessionFixture m_session;
    // Borrowed from m_session and set in initTestCase(). The tests use it to switch the user who
    // saves.
    ZlcGlobal *m_pGlobal = nullptr;
    // Needed wherever a statement does not go over the shared connection: for the second
    // connection, the root statements and the refusing of device rows.
    QString m_sDatabase;
};

void tst_ZlcDetachedDevsViewSave::initTestCase()
{
    TESTDB_REQUIRE();
    // The session has to be open before the next lines, which ask it for the database name and the
    // global object. When a check fails here, Qt Test does not run the test functions.
    QVERIFY(m_session.open(SaveFixture::users(), SaveFixture::fillDatabase));
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();
    QVERIFY(TestDb::open(QLatin1String(kOther), m_sDatabase).isOpen());
}

void tst_ZlcDetachedDevsViewSave::cleanupTestCase()
{
    // The second connection is closed before the session whose database it uses, the reverse of
    // the order in initTestCase().
    TestDb::close(QLatin1String(kOther));
    m_session.close();
}

void tst_ZlcDetachedDevsViewSave::init()
{
    QVERIFY(resetUnits());
    // Rows of mandatoryChecks() make custom fields mandatory. Left that way, the saves of the
    // later tests would stop at the custom field message.
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Custom SET Mandatory = 0")));
    // The row for a list without a default clears Def for all values of field 2. Setting USED
    // again restores the default that customRows() expects.
    QVERIFY(exec(QStringLiteral("UPDATE Clients_CustomData SET Def = 1 WHERE FieldID = 2 AND Value = 'USED'")));
    // duplicateSerial() saves as other users. The Units row in rowsWritten() and the signal in
    // afterCommit() both expect boss.
    m_pGlobal->setUserName(QStringLiteral("boss"));
}

void tst_ZlcDetachedDevsViewSave::cleanup()
{
    // The hook is set on the class and not on a tab, and the one from unitIds() holds a reference
    // to a Tab that no longer exists here. It has to go before the next save, also when the row
    // failed halfway.
    ZlcDetachedAuditSave::setPendingUnitHook({});
    // Runs after each row, though just one row of duplicateSerial() sets up a refusal, so it must
    // also succeed when there is nothing to drop.
    QVERIFY(dropRefusal(m_sDatabase));
}

// ---- the checks -------------------------------------------------------------

void tst_ZlcDetachedDevsViewSave::mandatoryChecks_data()
{
    QTest::addColumn<quint32>("lot"); // 0: none chosen
    QTest::addColumn<QString>("setup");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("message");
    // Makes the named input mandatory through the configuration. Each row fills in the name, so
    // the same statement serves for inputs of quite different kinds.
    const QString config = QStringLiteral("INSERT INTO Clients_Config (Name, Type, Clients) VALUES ('%1', 1, 'PCX,HWX')");
    // Several things are missing at once, and the message shows that the lot is checked before the
    // asset tag.
    QTest::newRow("no lot, asset tag and observations missing too")
        << 0u << config.arg("Asset tag") << QStringList() << "Please select a lot";
    QTest::newRow("asset tag of the lot") << kAssetLot << QString() << QStringList() << "Asset tag is mandatory";
    // Three spaces count as no asset tag, so the check looks at the trimmed text. The blank model
    // further down tests the same.
    QTest::newRow("asset tag of the configuration")
        << kPlainLot << config.arg("Asset tag") << QStringList{"lne_AssetTag=   "} << "Asset tag is mandatory";
    // No setup here: the demand for observations comes with lot 1003 itself.
    QTest::newRow("observations")
        << 1003u << QString() << QStringList()
        << "Observations are mandatory. Please click on the Observations button and select at least one defect code "
           "or mark the checkbox indicating that no defects were found.";
    QTest::newRow("product type") << kPlainLot << config.arg("Product type") << QStringList()
                                  << "Product type is mandatory";
    QTest::newRow("manufacturer") << kPlainLot << config.arg("Manufacturer") << QStringList{"cmb_ProductType=LAPTOP"}
                                  << "Manufacturer is mandatory";
    QTest::newRow("model") << kPlainLot << config.arg("Model") << QStringList{"lne_Model=  "} << "Model is mandatory";
    QTest::newRow("grade") << kPlainLot << config.arg("Grade") << QStringList{"lne_Model=X1"} << "Grade is mandatory";
    QTest::newRow("main picture") << kPlainLot << config.arg("Main picture") << QStringList()
                                  << "It is mandatory to select a picture for the model.";
    // Two statements in one setup, which the test splits at the semicolon. The Grade row lists PCX
    // alone instead of PCX,HWX and must not ask for a grade, so the first message is that of the
    // mandatory text field, Bin.
    QTest::newRow("a configuration row of another kind counts not")
        << kPlainLot << QStringLiteral("INSERT INTO Clients_Config (Name, Type, Clients) VALUES ('Grade', 1, 'PCX');"
                                       "UPDATE Clients_Custom SET Mandatory = 1 WHERE FieldID = 1")
        << QStringList() << "Custom field Bin is mandatory. Please click the Custom fields button and enter a value";
    // With USED as the default the list would have a value and pass, so the default is removed
    // too. The message for a list ends in "select a value", the one for a text field in "enter a
    // value".
    QTest::newRow("a list without a default")
        << kPlainLot << QStringLiteral("UPDATE Clients_Custom SET Mandatory = 1 WHERE FieldID = 2;"
                                       "UPDATE Clients_CustomData SET Def = 0 WHERE FieldID = 2")
        << QStringList() << "Custom field Condition is mandatory. Please click the Custom fields button and select a value";
}

void tst_ZlcDetachedDevsViewSave::mandatoryChecks()
{
    QFETCH(quint32, lot);
    QFETCH(QString, setup);
    QFETCH(QStringList, inputs);
    QFETCH(QString, message);
    // The settings are written before the tab is made, so it cannot have read older ones. An empty
    // setup gives no parts and runs nothing.
    for (const QString &sStatement : setup.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        QVERIFY(exec(sStatement));
    const int nUnits = unitsCount();
    // The number of units alone would miss a save that claims a pending unit, since that updates a
    // row and adds none. The list of units still carrying the pending date shows it.
    const QStringList pending = column(QStringLiteral("SELECT UnitID FROM Units WHERE Audited = '2001-01-01 00:00:00' "
                                                      "ORDER BY UnitID"));
    Tab tab;
    if (lot != 0)
        QVERIFY(tab.chooseLot(lot));
    tab.fill(inputs);
    ModalAnswerer script;
    script.thenAnswer();
    tab.save();
    QTRY_VERIFY(script.finished());
    // Only the first failure shows, and nothing is written.
    QTest::qWait(50);
    // The short wait before this gives a second box time to appear.
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().title, QStringLiteral("Stalwen Manager"));
    QCOMPARE(script.boxes.first().text, message);
    QCOMPARE(unitsCount(), nUnits);
    QCOMPARE(column(QStringLiteral("SELECT UnitID FROM Units WHERE Audited = '2001-01-01 00:00:00' ORDER BY UnitID")),
             pending);
    // This range holds the pending units of the test data, which have no device rows until a save
    // claims them.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID >= 7000 AND UnitID < 8000")).toInt(),
             0);
}

// ---- the rows -----------------------------------------------------------------

void tst_ZlcDetachedDevsViewSave::rowsWritten_data()
{
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QString>("unit"); // the Units row, when checked
    // The blanks around the values must be gone in the stored rows, and some inputs reach more
    // than one place: the model goes to the Units row, the BOARD and the STORAGE row.
    const QStringList laptop = {"cmb_ProductType=LAPTOP",  "cmb_Manufacturer=DELL", "lne_Model=  Latitude 5420 ",
                                "lne_PartNumber= PN-1 ",   "lne_SerialNumber= SN-77 ", "cmb_Chassis=LAPTOP",
                                "lne_AssetTag= AT-9 ",     "cmb_Grade=B",           "cmb_COA=Windows 11 Pro",
                                "lne_RamSize= 16 GB ",     "lne_Processor= i7-8650U ", "cmb_Keyboard=ES",
                                "cbx_Webcam",              "lne_VideoCard=  ACME   GT  1030 ", "lne_LCDSize=14",
                                "lne_Resolution=1920x1080", "cmb_Optical=DVD/RW",    "lne_HDSerial= HD-5 ",
                                "lne_DiskSize=512 GB"};
    // The video text is split at its first word and its inner blanks are reduced: "  ACME   GT
    // 1030 " becomes manufacturer ACME and model "GT 1030". RAM goes to the Size of BOARD, and the
    // disk takes manufacturer and model from the device but has its own serial, HD-5.
    QTest::newRow("laptop, every input")
        << laptop
        << (QStringList{dev("BOARD", {{"Manufacturer", "DELL"}, {"Model", "Latitude 5420"}, {"Serial", "SN-77"},
                                      {"Size", "16 GB"}}),
                        dev("CPU", {{"Model", "i7-8650U"}}), dev("KEYBOARD", {{"Info1", "ES"}}), dev("WEBCAM"),
                        dev("VIDEO", {{"Manufacturer", "ACME"}, {"Model", "GT 1030"}}),
                        dev("LCD", {{"Size", "14"}, {"Info1", "1920x1080"}}), dev("OPTICAL", {{"Info1", "DVD/RW"}}),
                        dev("STORAGE", {{"Manufacturer", "DELL"}, {"Model", "Latitude 5420"}, {"Serial", "HD-5"},
                                        {"Size", "512 GB"}, {"Data", "0"}}),
                        dev("COA", {{"Model", "Windows 11 Pro"}})}
            + customRows())
        << "LAPTOP|DELL|Latitude 5420|PN-1|SN-77|LAPTOP|0|AT-9|B|DZ1||Windows 11 Pro|boss";
    // Video card and optical drive are filled in but give no rows, as a monitor gets just its LCD
    // row and the custom fields.
    QTest::newRow("monitor with a size only")
        << QStringList{"cmb_ProductType=MONITOR", "lne_LCDSize= 24 ", "lne_VideoCard=IGNORED", "cmb_Optical=BD-R"}
        << (QStringList{dev("LCD", {{"Size", "24"}})} + customRows()) << QString();
    // The RAM size is filled in but gives no row. The disk carries the device's manufacturer and
    // model, and its Data is 0 rather than empty.
    QTest::newRow("storage")
        << QStringList{"cmb_ProductType=STORAGE", "cmb_Manufacturer=ACME", "lne_Model=SN530", "lne_DiskSize=1 TB",
                       "lne_RamSize=8 GB"}
        << (QStringList{dev("STORAGE", {{"Manufacturer", "ACME"}, {"Model", "SN530"}, {"Size", "1 TB"}, {"Data", "0"}})}
            + customRows())
        << QString();
    // The chassis decides when the type is not a listed one. BOARD and CPU are written though
    // nothing was entered for them, and a video text of a single word goes to the model with no
    // manufacturer.
    QTest::newRow("unlisted type with a tower chassis is a computer")
        << QStringList{"cmb_ProductType=GADGET", "cmb_Chassis=TOWER", "lne_VideoCard=Radeon"}
        << (QStringList{dev("BOARD"), dev("CPU"), dev("VIDEO", {{"Model", "Radeon"}})} + customRows())
        << QString();
    // Neither text says what the device is, so no hardware rows are written, while the custom
    // fields still get theirs.
    QTest::newRow("unlisted type, unlisted chassis") << QStringList{"cmb_ProductType=GADGET", "cmb_Chassis=BOX"}
                                                     << customRows() << QString();
}

void tst_ZlcDetachedDevsViewSave::rowsWritten()
{
    QFETCH(QStringList, inputs);
    QFETCH(QStringList, devices);
    QFETCH(QString, unit);
    // With auto-create on, the save makes a new unit, so its number is known beforehand as the
    // highest UnitID plus one. It has to be read before the save adds that unit.
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '1' WHERE Name = 'AutoCreateUnits'")));
    const quint32 nExpected = scalar(QStringLiteral("SELECT MAX(UnitID) + 1 FROM Units")).toUInt();
    Tab tab;
    QVERIFY(tab.chooseLot(kPlainLot));
    tab.fill(inputs);
    // Codes as the codes editor leaves them.
    tab.child<QLineEdit>("lne_SelectedCodes")->setText(QStringLiteral(" DZ1 "));
    ModalAnswerer script;
    closeAfterSave(script);
    tab.save();
    QTRY_VERIFY(script.finished());
    QCOMPARE(tab.pTab->savedUnitId(), nExpected);
    QCOMPARE(deviceRows(nExpected), devices);
    // Only the laptop row gives a Units row to compare. In it the codes set as " DZ1 " appear
    // trimmed, the picture is 0, the notes are empty and the COA text stands as OSRestored.
    if (!unit.isEmpty())
        QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', ProductType, Manufacturer, Model, PartNumber, "
                                       "SerialNumber, Chassis, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, "
                                       "OSRestored, User) FROM Units WHERE UnitID = %1")
                            .arg(nExpected))
                     .toString(),
                 unit);
    // One time for both on a new unit; the device's HwID and its lot.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', LotID, Created = Audited, Audited > NOW() - INTERVAL 1 HOUR, "
                                   "HwID LIKE 'DT20%', LENGTH(HwID)) FROM Units WHERE UnitID = %1")
                        .arg(nExpected))
                 .toString(),
             QStringLiteral("1006|1|1|1|19"));
}

// ---- the UnitID ---------------------------------------------------------------

void tst_ZlcDetachedDevsViewSave::unitIds_data()
{
    QTest::addColumn<QString>("autoCreate"); // the row's Data; empty: no row
    QTest::addColumn<quint32>("lot");
    QTest::addColumn<bool>("takenFirst");
    QTest::addColumn<QString>("message");
    QTest::addColumn<quint32>("unit"); // 0: the next new one
    QTest::newRow("auto-create") << "1" << kPlainLot << false << QString() << 0u;
    QTest::newRow("no row: the lowest pending unit") << QString() << kPlainLot << false << QString() << 7001u;
    // Only "1" turns auto-create on. Other data acts like a missing row, and the save takes the
    // lowest pending unit of the lot.
    QTest::newRow("other data: the lowest pending unit") << "2" << kPlainLot << false << QString() << 7001u;
    QTest::newRow("no pending unit left")
        << "0" << kNoPendingLot << false
        << "There are no more units avaiable in the selected lot. Please create some units first." << 0u;
    // The unit column is not read when a message is expected, so 0 is just a filler here.
    QTest::newRow("another station takes it first")
        << "0" << kPlainLot << true << "There was a temporary problem getting a Unit ID. Please click save again."
        << 0u;
}

void tst_ZlcDetachedDevsViewSave::unitIds()
{
    QFETCH(QString, autoCreate);
    QFETCH(quint32, lot);
    QFETCH(bool, takenFirst);
    QFETCH(QString, message);
    QFETCH(quint32, unit);
    if (autoCreate.isEmpty())
        QVERIFY(exec(QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'AutoCreateUnits'")));
    else
        QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '%1' WHERE Name = 'AutoCreateUnits'")
                         .arg(autoCreate)));
    // Taken before the save, as afterwards the maximum would already include the new unit.
    const quint32 nNext = scalar(QStringLiteral("SELECT MAX(UnitID) + 1 FROM Units")).toUInt();
    const int nUnits = unitsCount();
    Tab tab;
    QVERIFY(tab.chooseLot(lot));
    tab.fill({"cmb_ProductType=LAPTOP", "lne_Processor=i5"});
    // The device's pending picture, and in between the pick and the update
    // the other station, which takes the unit when the row says so.
    ZlcDetachedAuditSave::setPendingUnitHook([&tab, takenFirst](quint32 nUnitId) {
        // The picture waits under UnitID 0 with the HwID of the device, the state from which a
        // successful save has to move it to its unit. Coming from the other connection, it is not
        // undone when the save rolls back.
        TestDb::exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                    "VALUES (0, '%1', 'DZ1', 'pic', '', '')")
                         .arg(tab.pTab->hwId()),
                     QLatin1String(kOther));
        // A new Audited date ends the pending state of the unit the save has just picked, so its
        // own update no longer finds it free. The foreign HwID keeps this unit out of the count by
        // HwID below.
        if (takenFirst)
            TestDb::exec(QStringLiteral("UPDATE Units SET Audited = NOW(), HwID = 'ST-OTHER' WHERE UnitID = %1")
                             .arg(nUnitId),
                         QLatin1String(kOther));
    });
    ModalAnswerer script;
    // Success ends in the after-save dialog, failure in a message box. The script must expect the
    // right one, or it never finishes.
    if (message.isEmpty())
        closeAfterSave(script);
    else
        script.thenAnswer();
    tab.save();
    QTRY_VERIFY(script.finished());
    const QString sHwId = tab.pTab->hwId();
    if (!message.isEmpty()) {
        QCOMPARE(script.boxes.size(), 1);
        QCOMPARE(script.boxes.first().text, message);
        QCOMPARE(unitsCount(), nUnits);
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE HwID = '%1'").arg(sHwId)).toInt(), 0);
        // The range ends before 8001, an audited unit of the test data that has device rows of its
        // own.
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID >= 7000 AND UnitID < 8001"))
                     .toInt(),
                 0);
        // The form and the device stay, the pictures still pending.
        QVERIFY(!sHwId.isEmpty());
        QCOMPARE(tab.child<QLineEdit>("lne_Processor")->text(), QStringLiteral("i5"));
        // Without a pending unit the hook is not reached and no picture exists. When the other
        // station was faster, the picture is there and must still wait under UnitID 0.
        QCOMPARE(column(QStringLiteral("SELECT UnitID FROM Units_Pictures WHERE ObservCode = 'DZ1'")),
                 takenFirst ? QStringList{"0"} : QStringList());
        return;
    }
    const quint32 nSaved = unit ? unit : nNext;
    QCOMPARE(tab.pTab->savedUnitId(), nSaved);
    // Claiming a pending unit updates its row, so the count grows only when a new unit is made.
    QCOMPARE(unitsCount(), nUnits + (unit ? 0 : 1));
    // Just the first two rows, as those of the custom fields follow them. A laptop has a BOARD row
    // even with nothing entered for it.
    QCOMPARE(deviceRows(nSaved).mid(0, 2), (QStringList{dev("BOARD"), dev("CPU", {{"Model", "i5"}})}));
    // Created is selected too but cut off by section(), which keeps the first three parts, for lot
    // 1006 "1006|LAPTOP|1". The last 1 says that the unit is no longer pending.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', LotID, ProductType, Audited <> '2001-01-01 00:00:00', "
                                   "Created) FROM Units WHERE UnitID = %1")
                        .arg(nSaved))
                 .toString()
                 .section(QLatin1Char('|'), 0, 2),
             QStringLiteral("%1|LAPTOP|1").arg(lot));
    if (unit) {
        // A pending unit keeps the time it was made; the next one stays pending.
        QCOMPARE(scalar(QStringLiteral("SELECT Created FROM Units WHERE UnitID = 7001")).toDateTime(),
                 QDateTime(QDate(2020, 4, 4), QTime(4, 4, 4)));
        // Unit 7002 still has the pending date, so the save claimed one unit and not the lot's
        // others.
        QCOMPARE(scalar(QStringLiteral("SELECT Audited FROM Units WHERE UnitID = 7002")).toDateTime(),
                 QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
        // The picture has moved from UnitID 0 to the saved unit.
        QCOMPARE(column(QStringLiteral("SELECT UnitID FROM Units_Pictures WHERE ObservCode = 'DZ1'")),
                 QStringList{QString::number(nSaved)});
    }
}

void tst_ZlcDetachedDevsViewSave::firstUnitOfAnEmptyTable()
{
    // MAX(UnitID) of an empty table is NULL and gives no next number, so the first unit needs a
    // fixed start, which is 1000. The rows are set aside in a table of their own to make Units
    // empty.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TABLE kept_units AS SELECT * FROM Units; DELETE FROM Units;"),
                             m_sDatabase));
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '1' WHERE Name = 'AutoCreateUnits'")));
    {
        // The tab lives in an inner block, so it is gone before the table is looked at and filled
        // again.
        Tab tab;
        QVERIFY(tab.chooseLot(kPlainLot));
        tab.fill({"cmb_ProductType=MONITOR"});
        ModalAnswerer script;
        closeAfterSave(script);
        tab.save();
        QTRY_VERIFY(script.finished());
        QCOMPARE(tab.pTab->savedUnitId(), 1000u);
    }
    QCOMPARE(column(QStringLiteral("SELECT CONCAT_WS('|', UnitID, LotID, ProductType) FROM Units")),
             QStringList{"1000|1006|MONITOR"});
    // Unit 1000 is removed first, then the kept rows return. SELECT * fits because the copy was
    // made from Units and has its columns in the same order.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Units; INSERT INTO Units SELECT * FROM kept_units; "
                                            "DROP TABLE kept_units;"),
                             m_sDatabase));
}

// ---- the same serial ----------------------------------------------------------

void tst_ZlcDetachedDevsViewSave::duplicateSerial_data()
{
    QTest::addColumn<QString>("serial");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("button"); // empty: no question
    QTest::addColumn<bool>("binOn");
    QTest::addColumn<QString>("refusing"); // a device category whose insert fails
    QTest::addColumn<QString>("message");  // after the question
    QTest::addColumn<QString>("outcome");  // "new", "overwritten", "nothing"
    const QString refusal =
        QStringLiteral("Please have an administrator or the user that originally audited the device delete it.");
    // Blanks alone count as no serial, so no older audit is looked for.
    QTest::newRow("empty serial asks nothing") << "   " << "ann" << QString() << false << QString() << QString() << "new";
    QTest::newRow("cancel") << "DUP-ANN" << "boss" << "Cancel" << false << QString() << QString() << "nothing";
    QTest::newRow("save a new unit") << "DUP-ANN" << "ann" << "Save a new unit" << false << QString() << QString()
                                     << "new";
    // The blanks around the serial are cut before the search, so this still finds the audit of
    // DUP-ANN, and ann may replace her own work.
    QTest::newRow("the auditor overwrites") << " DUP-ANN " << "ann" << "Overwrite the existing unit" << false
                                            << QString() << QString() << "overwritten";
    QTest::newRow("another user may not") << "DUP-ANN" << "bob" << "Overwrite the existing unit" << false << QString()
                                          << refusal << "nothing";
    QTest::newRow("the second audit's user may") << "DUP-BOB" << "bob" << "Overwrite the existing unit" << false
                                                 << QString() << QString() << "overwritten";
    // DUP-BOB was audited by ann first and by bob later. The right to overwrite has passed to bob,
    // so ann is turned away like any other user.
    QTest::newRow("the first audit's user no more") << "DUP-BOB" << "ann" << "Overwrite the existing unit" << false
                                                    << QString() << refusal << "nothing";
    QTest::newRow("a user the registry lacks") << "DUP-ANN" << "ghost" << "Overwrite the existing unit" << false
                                               << QString() << refusal << "nothing";
    QTest::newRow("administrator, into the bin") << "DUP-BOB" << "chief" << "Overwrite the existing unit" << true
                                                 << QString() << QString() << "overwritten";
    // The message is the one of the refused CPU row and not the one about rights, so the save had
    // already begun writing. The old unit must be back afterwards, and with the bin on, the copies
    // in the bin must be gone too.
    QTest::newRow("a failing device row keeps the old unit")
        << "DUP-ANN" << "boss" << "Overwrite the existing unit" << true << "CPU" << "refused by test" << "nothing";
}

void tst_ZlcDetachedDevsViewSave::duplicateSerial()
{
    QFETCH(QString, serial);
    QFETCH(QString, user);
    QFETCH(QString, button);
    QFETCH(bool, binOn);
    QFETCH(QString, refusing);
    QFETCH(QString, message);
    QFETCH(QString, outcome);
    // The user is set before the tab is made and stays until init() sets boss again.
    m_pGlobal->setUserName(user);
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '1' WHERE Name = 'AutoCreateUnits'")));
    if (binOn)
        QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '1' WHERE Name = 'RecycleBin'")));
    if (!refusing.isEmpty())
        QVERIFY(refuseDevice(m_sDatabase, refusing));
    // DUP-ANN is unit 8001 in lot 1001 and DUP-BOB unit 8002 in lot 1008. Both lie outside the
    // chosen lot, so the search for the serial must cover other lots. A blank serial falls to
    // 8001, which that row does not go on to check.
    const QString sOld = serial.trimmed() == QLatin1String("DUP-BOB") ? QStringLiteral("8002") : QStringLiteral("8001");
    const QString sOldLot = sOld == QLatin1String("8002") ? QStringLiteral("1008") : QStringLiteral("1001");
    const int nUnits = unitsCount();

    Tab tab;
    QVERIFY(tab.chooseLot(kPlainLot));
    tab.fill({"cmb_ProductType=LAPTOP", QStringLiteral("lne_SerialNumber=") + serial});
    ModalAnswerer script;
    // The steps are queued in the order the dialogs come: the question, then a message, then the
    // after-save dialog. Any other order would leave the script waiting for the wrong one.
    if (!button.isEmpty())
        answerDuplicate(script, button);
    if (!message.isEmpty())
        script.thenAnswer();
    if (outcome != QLatin1String("nothing"))
        closeAfterSave(script);
    tab.save();
    QTRY_VERIFY(script.finished());
    QTest::qWait(50);

    // Comparing the complete list also catches a box that should not have come, such as a question
    // for the blank serial.
    QStringList texts;
    for (const ModalAnswerer::Box &seen : qAsConst(script.boxes))
        texts << seen.text;
    QStringList expected;
    if (!button.isEmpty())
        expected << QStringLiteral("An audit with the same serial number already exists in the database. (Unit ID: "
                                   "%1, Lot ID: %2). What would you like to do?")
                        .arg(sOld, sOldLot);
    if (!message.isEmpty())
        expected << message;
    QCOMPARE(texts, expected);

    // The old unit's rows, known by its lot and its station's HwID: the
    // new unit may get the old UnitID once the old one is gone.
    const bool bOldThere =
        scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = %1 AND LotID = %2").arg(sOld, sOldLot)).toInt()
        == 1;
    // One device and one picture, so 2 while the old unit is whole. The patterns "old cpu%" and
    // "ST-%" match the old rows only: were the highest UnitID deleted, the maximum plus one would
    // give the new unit the same number.
    const int nOldRows = scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Units_Devices WHERE UnitID = %1 AND Model "
                                               "LIKE 'old cpu%') + (SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = "
                                               "%1 AND HwID LIKE 'ST-%')")
                                    .arg(sOld))
                             .toInt();
    // One unit, one device and one picture in the bin make 3, and 0 means that nothing was moved
    // there.
    const int nBin = scalar(QStringLiteral("SELECT (SELECT COUNT(*) FROM Zap_Units WHERE UnitID = %1) + "
                                           "(SELECT COUNT(*) FROM Zap_Units_Devices WHERE UnitID = %1) + "
                                           "(SELECT COUNT(*) FROM Zap_Units_Pictures WHERE UnitID = %1)")
                                .arg(sOld))
                         .toInt();
    if (outcome == QLatin1String("nothing")) {
        QCOMPARE(unitsCount(), nUnits);
        QVERIFY(bOldThere);
        QCOMPARE(nOldRows, 2);
        QCOMPARE(nBin, 0);
        return;
    }
    const quint32 nSaved = tab.pTab->savedUnitId();
    // The serial is stored without its blanks: " DUP-ANN " gives "1006|DUP-ANN".
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', LotID, SerialNumber) FROM Units WHERE UnitID = %1").arg(nSaved))
                 .toString(),
             QStringLiteral("1006|%1").arg(serial.trimmed()));
    if (outcome == QLatin1String("new")) {
        QCOMPARE(unitsCount(), nUnits + 1);
        // The blank serial has no older audit to keep, so only the other row needs the old unit
        // still in place.
        QVERIFY(serial.trimmed().isEmpty() || bOldThere);
        return;
    }
    // Overwritten: the old unit of the other lot is gone with its rows, into
    // the bin when that is on.
    QCOMPARE(unitsCount(), nUnits);
    // One unit deleted and one added leave the count as it was, so the old one has to be looked
    // for by its number and lot.
    QVERIFY(!bOldThere);
    QCOMPARE(nOldRows, 0);
    QCOMPARE(nBin, binOn ? 3 : 0);
}

// ---- after the commit ---------------------------------------------------------

void tst_ZlcDetachedDevsViewSave::afterCommit_data()
{
    QTest::addColumn<quint32>("lot");
    QTest::addColumn<bool>("required");
    QTest::newRow("no package or location asked: reported first") << kPlainLot << false;
    QTest::newRow("asked: reported after the dialog") << kPackLot << true;
}

void tst_ZlcDetachedDevsViewSave::afterCommit()
{
    QFETCH(quint32, lot);
    QFETCH(bool, required);
    Tab tab;
    QVERIFY(tab.chooseLot(lot));
    // Checks the setting of the lot first, as the rest of the test depends on which of the two
    // orders applies.
    QCOMPARE(tab.pTab->packOrLocRequired(), required);
    tab.fill({"cmb_ProductType=DESKTOP", "cmb_Manufacturer=HP", "lne_Model=EliteDesk", "lne_SerialNumber=NEW-1"});
    // The spy has to be in place before the save, or the signal sent while the dialog is still
    // open would be missed.
    QSignalSpy created(tab.pTab, &ZlcDetachedDevsView::OnUnitCreated);
    // Stays at -1 if the dialog step never ran, which differs from both expected counts, 0 and 1.
    int nCreatedWhileShown = -1;
    QString sShownUnit;
    ModalAnswerer script;
    script.then<ZlcAuditSavedDlg>([&](ZlcAuditSavedDlg *pDialog) {
        nCreatedWhileShown = created.count();
        sShownUnit = pDialog->findChild<QLabel *>(QStringLiteral("lbl_UnitID"))->text();
        // The lot asks for a package or a location, so the dialog is left through Save with a
        // location entered. Otherwise Close is enough.
        if (required) {
            pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_WarehouseLocation"))->setChecked(true);
            pDialog->findChild<QLineEdit *>(QStringLiteral("lne_WarehouseLocation"))->setText(QStringLiteral("W-1"));
            pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save"))->click();
        } else {
            pDialog->findChild<QPushButton *>(QStringLiteral("btn_Close"))->click();
        }
    });
    // Saves and reads the HwID as soon as the click returns. It must be empty by then, as the
    // saved device's HwID may not pass to the next one.
    const QString sFirstHwId = [&tab] {
        tab.save();
        return tab.pTab->hwId();
    }();
    QTRY_VERIFY(script.finished());
    // Auto-create is not turned on for this first save, so each lot gives its lowest pending unit.
    const quint32 nSaved = lot == kPlainLot ? 7001u : 7101u;
    QCOMPARE(tab.pTab->savedUnitId(), nSaved);
    // The unit is reported before the dialog opens when nothing is asked, and after it when a
    // location may still be entered.
    QCOMPARE(nCreatedWhileShown, required ? 0 : 1);
    QCOMPARE(sShownUnit, QStringLiteral("Unit number: %1").arg(nSaved));
    QCOMPARE(created.count(), 1);
    QCOMPARE(created.first().value(0).toUInt(), nSaved);
    QCOMPARE(created.first().value(1).toUInt(), lot);
    QCOMPARE(created.first().value(2).toString(), QStringLiteral("boss"));
    QCOMPARE(scalar(QStringLiteral("SELECT WarehLocation FROM Units WHERE UnitID = %1").arg(nSaved)).toString(),
             required ? QStringLiteral("W-1") : QString());
    // The form is empty, the list shows the new audit first, and the next
    // device gets a HwID of its own.
    QVERIFY(sFirstHwId.isEmpty());
    QCOMPARE(tab.child<QLineEdit>("lne_Model")->text(), QString());
    QCOMPARE(tab.child<QLineEdit>("lne_SerialNumber")->text(), QString());
    QCOMPARE(tab.child<QComboBox>("cmb_ProductType")->currentText(), QString());
    QCOMPARE(tab.pTab->unitsTableView()->modelIndex(0, 0).data().toUInt(), nSaved);
    const QString sSavedHwId =
        scalar(QStringLiteral("SELECT HwID FROM Units WHERE UnitID = %1").arg(nSaved)).toString();
    // Puts a few milliseconds between the two saves, so that a HwID taken from the clock would not
    // come out the same.
    QTest::qWait(5);
    // The second save makes a new unit, so this part does not depend on the lot having another
    // pending one.
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '1' WHERE Name = 'AutoCreateUnits'")));
    ModalAnswerer second;
    second.then<ZlcAuditSavedDlg>([](ZlcAuditSavedDlg *pDialog) {
        pDialog->findChild<QLineEdit *>(QStringLiteral("lne_WarehouseLocation"))->setText(QStringLiteral("W-2"));
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save"))->click();
    });
    // The first save emptied the form, so the product type has to be entered again.
    tab.fill({"cmb_ProductType=DESKTOP"});
    tab.save();
    QTRY_VERIFY(second.finished());
    const QString sNextHwId =
        scalar(QStringLiteral("SELECT HwID FROM Units WHERE UnitID = %1").arg(tab.pTab->savedUnitId())).toString();
    // An empty HwID would also differ from the saved one, so the prefix is checked before the
    // difference.
    QVERIFY(sNextHwId.startsWith(QLatin1String("DT")));
    QVERIFY(sNextHwId != sSavedHwId);
}

// The dialog the save opens, read from its labels once it is shown and
// polished: the size, colour and alignment their style texts give them. An
// invalid colour is the dialog's own text colour.
void tst_ZlcDetachedDevsViewSave::afterSaveDialogLooks_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("pixelSize");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("audit saved") << "lbl_AuditSaved" << 25 << QColor(Qt::darkGreen);
    QTest::newRow("unit number") << "lbl_UnitID" << 20 << QColor();
    // The status label is shown for a lot that asks for a package or location, which is why the
    // test uses kPackLot for all three labels.
    QTest::newRow("required") << "lbl_Status" << 13 << QColor(Qt::red);
}

void tst_ZlcDetachedDevsViewSave::afterSaveDialogLooks()
{
    QFETCH(QString, label);
    QFETCH(int, pixelSize);
    QFETCH(QColor, colour);
    Tab tab;
    QVERIFY(tab.chooseLot(kPackLot));
    tab.fill({"cmb_ProductType=DESKTOP", "lne_SerialNumber=LOOK-1"});
    // The values are copied out while the dialog is open and checked after it has closed. A
    // failing QCOMPARE inside the handler would return from the lambda only and leave the dialog
    // standing.
    struct Seen {
        bool bVisible = false;
        int nPixelSize = 0;
        QColor text;
        QColor dialogText;
        Qt::Alignment alignment;
        QString sText;
    } seen;
    ModalAnswerer script;
    script.then<ZlcAuditSavedDlg>([&](ZlcAuditSavedDlg *pDialog) {
        // A label that is not found leaves the defaults, so the check of bVisible fails and names
        // the label.
        if (auto *pLabel = pDialog->findChild<QLabel *>(label)) {
            seen.bVisible = pLabel->isVisible();
            seen.nPixelSize = pLabel->font().pixelSize();
            // Reads the colour through the label's foreground role, the one the style text has to
            // reach, rather than from the style text itself.
            seen.text = pLabel->palette().color(pLabel->foregroundRole());
            seen.alignment = pLabel->alignment();
            seen.sText = pLabel->text();
        }
        seen.dialogText = pDialog->palette().color(QPalette::WindowText);
        // This lot requires a package or location, so one is entered for Save to close the dialog.
        pDialog->findChild<QLineEdit *>(QStringLiteral("lne_WarehouseLocation"))->setText(QStringLiteral("W-9"));
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save"))->click();
    });
    tab.save();
    QTRY_VERIFY(script.finished());
    QVERIFY2(seen.bVisible, qPrintable(label));
    QVERIFY(!seen.sText.isEmpty());
    QCOMPARE(seen.nPixelSize, pixelSize);
    // For the unit number the colour is invalid, and the label has to match the text colour read
    // from the dialog itself, so the test holds under any palette.
    QCOMPARE(seen.text, colour.isValid() ? colour : seen.dialogText);
    QCOMPARE(seen.alignment, Qt::Alignment(Qt::AlignCenter));
}

// Supplies main() with the application object that the widgets need. The moc output is included
// below because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_ZlcDetachedDevsViewSave)
#include "tst_zlcdetacheddevsviewsave.moc"
