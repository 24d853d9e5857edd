// The observation-codes editor of a unit, with real widgets on the private
// database: choosing codes, saving with the picture clean-up, phone capture
// through a second connection, removing and moving pictures.
#include <QtTest>

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <memory>

#include "core/zlcglobal.h"
#include "defects/zlceditobscodesdlg.h"
#include "defectsfixture.h"
#include "editorfixture.h"
#include "platform/zlcsettings.h"

using namespace DefectsFixture;
using namespace EditorDriver;

namespace {
// Name of a second connection that plays the phone. What it writes can reach the dialog only by
// way of the database, as with a real device.
const char kPhone[] = "phone";
}

// Two databases are made once, one for single and one for double auditing. There is no init(), so
// each test has to call use() first to reset the data and connect to the database it needs.
// Triggers and settings that a test adds are removed by that test itself.
class tst_ZlcEditObsCodesDlg : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();

    void unitZeroWritesNothing();
    void unitModuleComesFirst();
    void choosingAddsEachCodeOnce();
    void descriptionsUseTextColumn_data();
    void descriptionsUseTextColumn();
    void saveWritesSortedCodes();
    void removedCodeWithPictures();
    void emptyHwIdGetsCaptureKey();
    void refusedSaveKeepsPictureRows();
    void capture_data();
    void capture();
    void removePictures();
    void movePictures_data();
    void movePictures();
    void chooserNeedsExactlyOneCode();

private:
    void use(bool bDoubleAuditing);
    std::unique_ptr<ZlcEditObsCodesDlg> open(quint32 nUnitID, bool bSecondAudit = false,
                                             const QString &sCodes = QString());
    QString picturesState() const;

    std::unique_ptr<ZlcGlobal> m_pGlobal;
    QString m_sSingle;
    QString m_sDouble;
};

void tst_ZlcEditObsCodesDlg::initTestCase()
{
    TESTDB_REQUIRE();
    m_sSingle = TestDb::createDatabase();
    m_sDouble = TestDb::createDatabase({}, QStringLiteral("_da"));
    QVERIFY(!m_sSingle.isEmpty() && !m_sDouble.isEmpty());
    QVERIFY(fillDatabase(m_sSingle, false));
    QVERIFY(fillDatabase(m_sDouble, true));
    m_pGlobal = std::make_unique<ZlcGlobal>();
}

void tst_ZlcEditObsCodesDlg::cleanupTestCase()
{
    TestDb::close(TestDb::sharedConnection());
    TestDb::close(QLatin1String(kPhone));
    m_pGlobal.reset();
}

// The shared connection and the phone's own on the single- or the
// double-auditing database, its data as at the start.
void tst_ZlcEditObsCodesDlg::use(bool bDoubleAuditing)
{
    const QString sName = bDoubleAuditing ? m_sDouble : m_sSingle;
    QVERIFY(resetData(sName));
    // Both connection names stay the same through the run and may still point to the other
    // database, so they are closed before being opened on the chosen one.
    TestDb::close(TestDb::sharedConnection());
    TestDb::close(QLatin1String(kPhone));
    QVERIFY(TestDb::open(TestDb::sharedConnection(), sName).isOpen());
    QVERIFY(TestDb::open(QLatin1String(kPhone), sName).isOpen());
    // Set before a dialog is opened, so that the dialog starts with a flag that fits the connected
    // database.
    m_pGlobal->setDoubleAuditing(bDoubleAuditing);
}

// Opens the editor on a unit and waits until its window is on screen, because the tests go on to
// send real mouse and key events. A null result means the window did not appear in time, so
// callers check the pointer before using it.
std::unique_ptr<ZlcEditObsCodesDlg> tst_ZlcEditObsCodesDlg::open(quint32 nUnitID, bool bSecondAudit,
                                                                 const QString &sCodes)
{
    // The last argument is false for the normal editor. True makes the dialog a chooser for a
    // single code, which chooserNeedsExactlyOneCode() builds itself.
    auto pDialog = std::make_unique<ZlcEditObsCodesDlg>(nullptr, nUnitID, sCodes, bSecondAudit, false);
    pDialog->show();
    if (!QTest::qWaitForWindowExposed(pDialog.get()))
        return nullptr;
    return pDialog;
}

// Puts all picture rows into one string, so that two calls can be compared to show that nothing
// changed. The pictures go in as MD5 sums of 32 characters, as GROUP_CONCAT cuts its result at a
// length limit that whole pictures would soon reach. The order by ID keeps equal data giving equal
// strings, and an empty table gives an empty string.
QString tst_ZlcEditObsCodesDlg::picturesState() const
{
    return scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', ID, UnitID, HwID, ObservCode, MD5(P1Data), "
                                 "MD5(P2Data), MD5(P3Data)) ORDER BY ID) FROM Units_Pictures"))
        .toString();
}

// ---- codes ----------------------------------------------------------------

void tst_ZlcEditObsCodesDlg::unitZeroWritesNothing()
{
    use(false);
    // Taken before the dialog opens and compared after Save, to show that no unit was changed.
    const QString sUnitsBefore =
        scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', UnitID, HwID, ObservCodes)) FROM Units")).toString();
    // Unit 0 gets its codes from the caller, and the result goes back through returnCodesField()
    // instead of into the database.
    auto pDialog = open(0, false, QStringLiteral("B2 A1"));
    QVERIFY(pDialog);
    QCOMPARE(pDialog->windowTitle(), QStringLiteral("Edit observation codes for unit 0"));
    // The module name ends with a blank and the comparison is exact, so the blank has to stay in
    // the expected text.
    QCOMPARE(modules(pDialog.get()), QStringList{QStringLiteral("Detached devices ")});
    // The list keeps the order it was given, B2 before A1. Sorting shows only in the field
    // returned after Save, "A1 B2".
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), (QStringList{"B2", "A1"}));
    QCOMPARE(texts(list(pDialog.get(), "lst_Area")), (QStringList{"D - Detached", "GEN - General"}));
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("B2")));
    QCOMPARE(pDialog->selectedCode(), QStringLiteral("B2"));
    // A code is selected at this point, so it is the missing unit that keeps capturing, moving and
    // removing pictures switched off.
    QVERIFY(!button(pDialog.get(), "btn_Capture")->isEnabled());
    QVERIFY(!button(pDialog.get(), "btn_MovePics")->isEnabled());
    QVERIFY(!label(pDialog.get(), "lbl_RemPic")->isEnabled());
    // The link's colour is part of its text: this grey when disabled, and #0063B1 when usable, as
    // removePictures() checks.
    QVERIFY(label(pDialog.get(), "lbl_RemPic")->text().contains(QLatin1String("#999999")));
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(pDialog->returnCodesField(), QStringLiteral("A1 B2"));
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT_WS('|', UnitID, HwID, ObservCodes)) FROM Units"))
                 .toString(),
             sUnitsBefore);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures")).toInt(), 0);
}

void tst_ZlcEditObsCodesDlg::unitModuleComesFirst()
{
    use(false);
    auto pDialog = open(104); // a monitor by its hand-audit HwID
    QVERIFY(pDialog);
    // The unit's own module stands first and is the one selected on opening, which the area list
    // below confirms. The detached devices follow it.
    QCOMPARE(modules(pDialog.get()), (QStringList{"Monitors", "Detached devices "}));
    QCOMPARE(texts(list(pDialog.get(), "lst_Area")), QStringList{QStringLiteral("N - Monitor")});
    auto *pModules = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Modules"));
    // Changing the module replaces the areas at once; none of the monitor's areas remain.
    pModules->setCurrentIndex(1);
    QCOMPARE(texts(list(pDialog.get(), "lst_Area")), (QStringList{"D - Detached", "GEN - General"}));
}

void tst_ZlcEditObsCodesDlg::choosingAddsEachCodeOnce()
{
    use(false);
    auto pDialog = open(103);
    QVERIFY(pDialog);
    QCOMPARE(modules(pDialog.get()), (QStringList{"PC Vettor", "Detached devices "}));
    // Clicking a description is what adds its code, so this step already puts AX1 into the list of
    // chosen codes.
    QVERIFY(chooseCode(pDialog.get(), QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1")));
    // Descriptions are ordered by grade as a number, with 12 after 2. The saved codes are ordered
    // as text, where AX12 comes before AX2.
    QCOMPARE(texts(list(pDialog.get(), "lst_Desc")), (QStringList{"1 - A one", "2 - A two", "12 - A twelve"}));
    QListWidget *pDesc = list(pDialog.get(), "lst_Desc");
    QVERIFY(clickEntry(pDesc, QStringLiteral("2 - ")));
    // The second click on the same entry must not add AX2 again, and the click on grade 1 below
    // repeats a code that chooseCode() has added.
    QVERIFY(clickEntry(pDesc, QStringLiteral("2 - ")));
    QVERIFY(clickEntry(pDesc, QStringLiteral("1 - ")));
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), (QStringList{"AX1", "AX2"}));
    // Walking down with the keys adds every code passed.
    QTest::keyClick(pDesc, Qt::Key_Down);
    // The last click left grade 1 current. The first key press reaches grade 2, whose code is
    // listed already, and the second reaches 12, so AX12 is the only new code.
    QTest::keyClick(pDesc, Qt::Key_Down);
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), (QStringList{"AX1", "AX2", "AX12"}));
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    // Sorted as text, character by character: AX1 is a prefix of AX12 and comes first, and the "1"
    // in AX12 comes before the "2" in AX2.
    QCOMPARE(pDialog->returnCodesField(), QStringLiteral("AX1 AX12 AX2"));
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCodes FROM Units WHERE UnitID = 103")).toString(),
             QStringLiteral("AX1 AX12 AX2"));
}

void tst_ZlcEditObsCodesDlg::descriptionsUseTextColumn_data()
{
    QTest::addColumn<bool>("useParam");
    QTest::addColumn<QString>("transform");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<QString>("first");
    // With the setting off the parameter has no effect, so 3 still gives the plain description.
    QTest::newRow("setting off, parameter 3") << false << "3" << 101u << "1 - A one";
    QTest::newRow("setting on, parameter 2") << true << "2" << 101u << "1 - A eins";
    // Parameter 0 gives the plain description as well, even though the setting is on.
    QTest::newRow("setting on, parameter 0") << true << "0" << 101u << "1 - A one";
    // Unit 102 belongs to an owner with a table of its own. The parameter is the same as for unit
    // 101 two rows up, but the text is read from the owner's table.
    QTest::newRow("owner's own table") << true << "2" << 102u << "1 - acme eins";
}

void tst_ZlcEditObsCodesDlg::descriptionsUseTextColumn()
{
    QFETCH(bool, useParam);
    QFETCH(QString, transform);
    QFETCH(uint, unit);
    QFETCH(QString, first);
    use(false);
    // The setting and the parameter are both in place before the dialog opens, so its lists are
    // filled under the conditions of this data row.
    ZlcSettings::setValue(QStringLiteral("Translations/UseTransformParam"), useParam);
    QVERIFY(exec(QStringLiteral("UPDATE Clients_Params SET Data = '%1' WHERE Name = 'ErrorsTransform'").arg(transform)));
    auto pDialog = open(unit);
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Area"), QStringLiteral("A - ")));
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Type"), QStringLiteral("X - Ex")));
    QCOMPARE(list(pDialog.get(), "lst_Desc")->item(0)->text(), first);
    // The setting is not part of the database that use() resets, so it is removed here. If it
    // stayed, it could change the descriptions seen by later tests.
    ZlcSettings::remove(QStringLiteral("Translations"));
}

void tst_ZlcEditObsCodesDlg::saveWritesSortedCodes()
{
    use(false);
    // A double blank gives no empty code.
    QVERIFY(exec(QStringLiteral("UPDATE Units SET RObservCodes = 'BY3  AX12 AX1' WHERE UnitID = 101")));
    // Opened for the second audit, so the dialog reads and writes RObservCodes.
    auto pDialog = open(101, true);
    QVERIFY(pDialog);
    // Three entries in stored order: the two blanks between BY3 and AX12 add no empty one. Saving
    // then writes them sorted as AX1 AX12 BY3.
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), (QStringList{"BY3", "AX12", "AX1"}));
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(scalar(QStringLiteral("SELECT RObservCodes FROM Units WHERE UnitID = 101")).toString(),
             QStringLiteral("AX1 AX12 BY3"));
    // The codes of the first audit have a column of their own, which a second-audit save leaves
    // alone.
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCodes FROM Units WHERE UnitID = 101")).toString(),
             QStringLiteral("AX1 AX12"));
}

void tst_ZlcEditObsCodesDlg::removedCodeWithPictures()
{
    // The double-auditing database lets rows of the first audit (Refurbished 0) and of the second
    // (Refurbished 1) stand side by side for the same code.
    use(true);
    const QString sRed = storedJpeg(Qt::red);
    QVERIFY(exec(QStringLiteral("UPDATE Units SET ObservCodes = 'AX1 BY3' WHERE UnitID = 101;")));
    // Three cases in one insert: BY3 with a picture for the first audit, BY3 with a picture for
    // the second, and AX1 with no picture at all. The save at the end should remove the first and
    // the last.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data, "
                                "Refurbished) VALUES (101, 'H101', 'BY3', '%1', '', '', 0),"
                                " (101, 'H101', 'BY3', '%1', '', '', 1), (101, 'H101', 'AX1', '', '', '', 0)")
                     .arg(sRed)));
    const QString sBefore = picturesState();
    auto pDialog = open(101);
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("BY3")));
    // This takes the code off the list only. The unit and its pictures stay as they are until
    // Save, which the checks after the answer No rely on.
    click(button(pDialog.get(), "btn_RemCode"));
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), QStringList{QStringLiteral("AX1")});
    {
        // Answering No stops the whole save: neither the codes column nor the picture rows change.
        // The dialog stays open and its list still lacks BY3, so the user's edit is not lost.
        ModalAnswerer no;
        no.pressOnEveryBox(QMessageBox::No);
        click(button(pDialog.get(), "btn_Save"));
        QCOMPARE(no.texts(), QStringList{QStringLiteral("There are pictures in the database linked to the code(s) that "
                                                      "have been removed. They will be deleted. Do you want to "
                                                      "proceed?")});
        QCOMPARE(no.titles(), QStringList{QStringLiteral("Stalwen Manager")});
    }
    QVERIFY(pDialog->isVisible());
    QCOMPARE(picturesState(), sBefore);
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCodes FROM Units WHERE UnitID = 101")).toString(),
             QStringLiteral("AX1 BY3"));
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), QStringList{QStringLiteral("AX1")});
    {
        ModalAnswerer yes;
        yes.pressOnEveryBox(QMessageBox::Yes);
        // The list still differs from the database, so Save asks the same question again, and Yes
        // lets it go through.
        click(button(pDialog.get(), "btn_Save"));
        QCOMPARE(yes.texts().size(), 1);
    }
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCodes FROM Units WHERE UnitID = 101")).toString(),
             QStringLiteral("AX1"));
    // The 2nd-audit row of the removed code stays; the empty row goes.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(ObservCode, ':', Refurbished)) FROM Units_Pictures"))
                 .toString(),
             QStringLiteral("BY3:1"));
}

void tst_ZlcEditObsCodesDlg::emptyHwIdGetsCaptureKey()
{
    use(false);
    auto pDialog = open(103);
    QVERIFY(pDialog);
    const QString sKey = pDialog->captureKey();
    // The key is the unit number followed by ten capital letters or digits, 13 characters for unit
    // 103.
    QVERIFY2(QRegularExpression(QStringLiteral("^103[A-Z0-9]{10}$")).match(sKey).hasMatch(), qPrintable(sKey));
    // The unit has no HwID of its own, so the capture key takes its place for as long as the
    // dialog is open.
    QCOMPARE(pDialog->hwId(), sKey);
    QVERIFY(chooseCode(pDialog.get(), QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2")));
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("AX2")));
    click(button(pDialog.get(), "btn_Capture"));
    QVERIFY(pDialog->isCapturing());
    // The new picture row waits with UnitID 0 and the key as its HwID. It belongs to no unit yet,
    // so Cancel can still drop it without touching the unit's own rows.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT(UnitID, '|', HwID) FROM Units_Pictures WHERE ObservCode = 'AX2'"))
                 .toString(),
             QStringLiteral("0|") + sKey);
    // A picture arrives in the pending row, as a capture puts it there.
    QVERIFY(exec(QStringLiteral("UPDATE Units_Pictures SET P1Data = '%1' WHERE UnitID = 0").arg(storedJpeg(Qt::red))));
    // Save is pressed while the capture is still running. It has to end the capture, delete the
    // capture row and bind the waiting picture to the unit.
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(pDialog->result(), int(QDialog::Accepted));
    QVERIFY(!pDialog->isCapturing());
    // The key becomes the unit's stored HwID. Without this the picture row, which carries the key,
    // would no longer match its unit.
    QCOMPARE(scalar(QStringLiteral("SELECT HwID FROM Units WHERE UnitID = 103")).toString(), sKey);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Data")).toInt(), 0);
    // The same row has gone from UnitID 0 to 103 and kept its key and code.
    QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(CONCAT(UnitID, '|', HwID, '|', ObservCode)) "
                                   "FROM Units_Pictures")).toString(),
             QStringLiteral("103|%1|AX2").arg(sKey));
}

void tst_ZlcEditObsCodesDlg::refusedSaveKeepsPictureRows()
{
    use(false);
    // The trigger makes any update of Units fail. The two rows are ones that a successful save
    // would change: the bound row for AX1 has no picture and would be deleted, and the waiting row
    // for AX12 would be bound or cleared away. If both survive, the refused codes update has held
    // back the picture clean-up as well.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER refuse_codes BEFORE UPDATE ON Units FOR EACH ROW "
                                            "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Codes are frozen here';"
                                            "INSERT INTO Units_Pictures (UnitID, HwID, ObservCode) VALUES"
                                            " (101, 'H101', 'AX1'), (0, 'H101', 'AX12');"),
                             m_sSingle));
    const QString sBefore = picturesState();
    auto pDialog = open(101);
    QVERIFY(pDialog);
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    click(button(pDialog.get(), "btn_Save"));
    QCOMPARE(ok.titles(), QStringList{QStringLiteral("Stalwen Manager")});
    // The box shows the server's message alone, so the whole text is compared.
    QCOMPARE(ok.texts(), QStringList{QStringLiteral("Codes are frozen here")});
    QVERIFY(pDialog->isVisible());
    QCOMPARE(picturesState(), sBefore);
    // Other tests update Units themselves, and each of those updates would fail if the trigger
    // stayed.
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER refuse_codes;"), m_sSingle));
}

// ---- capture ----------------------------------------------------------------

void tst_ZlcEditObsCodesDlg::capture_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<bool>("boundRow"); // the code has a row of the unit already
    QTest::addColumn<QString>("end");   // "stop", "cancel" or "save"
    QTest::newRow("new row, stop, save binds it") << false << false << "save";
    QTest::newRow("new row, cancel drops it") << false << false << "cancel";
    QTest::newRow("bound row survives cancel") << false << true << "cancel";
    QTest::newRow("double auditing, 2nd audit, save") << true << false << "save";
}

// Follows one capture from start to end: the dialog creates a capture row, the phone fills it over
// its own connection, the dialog's polling copies the picture into the picture row, and Save or
// Cancel settles what becomes of it.
void tst_ZlcEditObsCodesDlg::capture()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(bool, boundRow);
    QFETCH(QString, end);
    use(doubleAuditing);
    const QString sRed = storedJpeg(Qt::red);
    const QString sBlue = storedJpeg(Qt::blue);
    const QString sGreen = storedPng(Qt::green);
    // The existing row has pictures 1 and 3 and a gap at 2, which is the one the phone sends. The
    // checks below can then tell filling the gap from overwriting the row.
    if (boundRow)
        QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                    "VALUES (101, 'H101', 'AX12', '%1', '', '%2')")
                         .arg(sRed, sGreen)));
    // The second-audit dialog takes its codes from this column, so AX12 has to be there for the
    // click below to find it.
    QVERIFY(exec(QStringLiteral("UPDATE Units SET RObservCodes = 'AX1 AX12' WHERE UnitID = 101")));
    // Adds one row to PictureWrites for each update of a picture row, so repeated writes of the
    // same picture can be noticed although the data looks the same. Inserts are not counted, so
    // creating the waiting row does not disturb the number.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TABLE PictureWrites (ID INT AUTO_INCREMENT PRIMARY KEY);"
                                            "CREATE TRIGGER count_writes AFTER UPDATE ON Units_Pictures FOR EACH ROW "
                                            "INSERT INTO PictureWrites () VALUES ();"),
                             doubleAuditing ? m_sDouble : m_sSingle));
    // Selects by code alone, so the queries using it find the row both while it waits under UnitID
    // 0 and after it is bound to the unit.
    const QString sRow = QStringLiteral("ObservCode = 'AX12'");

    auto pDialog = open(101, doubleAuditing);
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("AX12")));
    QCOMPARE(button(pDialog.get(), "btn_Capture")->text(), QStringLiteral("Capture with Android device"));
    QVERIFY(!label(pDialog.get(), "lbl_CaptIDVal")->isVisible());
    click(button(pDialog.get(), "btn_Capture"));

    const QString sKey = pDialog->captureKey();
    // The three data fields have to be empty strings, not NULL. CONCAT_WS leaves out NULL values,
    // so with them the text would end at "5|5|5" without the three bars.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', HwID, Type1, Type2, Type3, Data1, Data2, Data3) "
                                   "FROM Clients_Data"))
                 .toString(),
             sKey + QStringLiteral("|5|5|5|||"));
    // This ID is shown in the dialog, and the phone uses it further down to address the capture
    // row.
    const QString sCaptureId = scalar(QStringLiteral("SELECT ID FROM Clients_Data")).toString();
    QCOMPARE(label(pDialog.get(), "lbl_CaptID")->text(), QStringLiteral("CaptureID:"));
    QVERIFY(label(pDialog.get(), "lbl_CaptIDVal")->isVisible());
    QCOMPARE(label(pDialog.get(), "lbl_CaptIDVal")->text(), sCaptureId);
    QCOMPARE(button(pDialog.get(), "btn_Capture")->text(), QStringLiteral("Stop capturing"));
    // While a capture runs the lists and the module box are locked, so the code that the pictures
    // are meant for cannot change under it.
    for (const char *pList : {"lst_Area", "lst_Type", "lst_Desc", "lst_Codes"})
        QVERIFY2(!list(pDialog.get(), pList)->isEnabled(), pList);
    QVERIFY(!pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Modules"))->isEnabled());
    // A code that already has a row of the unit is captured straight into that row. Only a code
    // without one gets a waiting row under UnitID 0.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = 0 AND ") + sRow).toInt(),
             boundRow ? 0 : 1);
    // A capture in the second audit marks its row with Refurbished 1, which keeps it apart from
    // first-audit pictures of the same code.
    if (doubleAuditing)
        QCOMPARE(scalar(QStringLiteral("SELECT Refurbished FROM Units_Pictures WHERE ") + sRow).toInt(), 1);

    // The phone writes its second picture into the capture row.
    QSqlQuery phone(QSqlDatabase::database(QLatin1String(kPhone)));
    // Only Data2 is written, so picture 2 alone should arrive and the other two should stay as
    // they were.
    phone.prepare(QStringLiteral("UPDATE Clients_Data SET Data2 = :picture WHERE ID = :id"));
    phone.bindValue(QStringLiteral(":picture"), sBlue);
    phone.bindValue(QStringLiteral(":id"), sCaptureId);
    QVERIFY(phone.exec());
    // The waiting macro keeps the event loop running, and the dialog's poll timer needs that to
    // fire. The limit allows three poll intervals and four more seconds for a slow machine.
    QTRY_COMPARE_WITH_TIMEOUT(scalar(QStringLiteral("SELECT P2Data FROM Units_Pictures WHERE ") + sRow).toString(),
                              sBlue, 3 * ZlcEditObsCodesDlg::kPollInterval + 4000);
    // Pictures 1 and 3 must come through untouched: red and green in the bound row, empty in a new
    // one. Copying the empty Data1 and Data3 as well would wipe them.
    QCOMPARE(scalar(QStringLiteral("SELECT P1Data FROM Units_Pictures WHERE ") + sRow).toString(),
             boundRow ? sRed : QString());
    QCOMPARE(scalar(QStringLiteral("SELECT P3Data FROM Units_Pictures WHERE ") + sRow).toString(),
             boundRow ? sGreen : QString());
    QCOMPARE(pDialog->storedPicture(2), sBlue.toLatin1());
    QVERIFY(!pDialog->thumbnail(2)->pixmap(Qt::ReturnByValue).isNull());
    // Two more polls read the same picture and write nothing.
    QTimer *pPoll = nullptr;
    // The poll timer is recognised among the dialog's timers by its interval. Another timer with
    // the same interval would make this choice ambiguous.
    for (QTimer *pTimer : pDialog->findChildren<QTimer *>())
        if (pTimer->interval() == ZlcEditObsCodesDlg::kPollInterval)
            pPoll = pTimer;
    QVERIFY(pPoll);
    QSignalSpy polls(pPoll, &QTimer::timeout);
    QTRY_VERIFY_WITH_TIMEOUT(polls.count() >= 2, 4 * ZlcEditObsCodesDlg::kPollInterval + 4000);
    // The single write is the one that stored the blue picture. A poll that wrote without
    // comparing first would have raised the number by now.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM PictureWrites")).toInt(), 1);

    // Polling writes into the picture row directly. Cancel therefore drops a waiting row, and the
    // query for unit 101 gives an empty string, but a picture that went into a bound row stays
    // there.
    if (end == QLatin1String("cancel")) {
        click(button(pDialog.get(), "btn_Cancel"));
        QCOMPARE(pDialog->result(), int(QDialog::Rejected));
        QCOMPARE(scalar(QStringLiteral("SELECT P2Data FROM Units_Pictures WHERE UnitID = 101 AND ") + sRow).toString(),
                 boundRow ? sBlue : QString());
    } else {
        // The same button now stops the capture, which deletes the capture row but keeps the
        // picture. Binding it to the unit is left to Save.
        click(button(pDialog.get(), "btn_Capture"));
        QVERIFY(!pDialog->isCapturing());
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Data")).toInt(), 0);
        click(button(pDialog.get(), "btn_Save"));
        QCOMPARE(pDialog->result(), int(QDialog::Accepted));
        QCOMPARE(scalar(QStringLiteral("SELECT P2Data FROM Units_Pictures WHERE UnitID = 101 AND ") + sRow).toString(),
                 sBlue);
    }
    // However the dialog ends, no waiting row and no capture row may be left over.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = 0")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Clients_Data")).toInt(), 0);
    // The next data row creates the table and the trigger again under the same names, which would
    // fail if they were still there.
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER count_writes; DROP TABLE PictureWrites;"),
                             doubleAuditing ? m_sDouble : m_sSingle));
}

// ---- pictures ---------------------------------------------------------------

void tst_ZlcEditObsCodesDlg::removePictures()
{
    use(false);
    // AX1 has pictures 1 and 3, so removing one leaves the row with something in it. AX12 has its
    // own row to show that only the selected code is affected.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                "VALUES (101, 'H101', 'AX1', '%1', '', '%2'), (101, 'H101', 'AX12', '%1', '', '')")
                     .arg(storedJpeg(Qt::red), storedPng(Qt::green))));
    // The same machine audited again later as another unit: not this unit's.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data, P2Data, P3Data) "
                                "VALUES (105, 'H101', 'AX1', '%1', '%1', '%1')")
                     .arg(storedJpeg(Qt::blue))));
    auto pDialog = open(101);
    QVERIFY(pDialog);
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("AX1")));
    QCOMPARE(label(pDialog.get(), "lbl_SelectedCode")->text(), QStringLiteral("AX1"));
    QVERIFY(label(pDialog.get(), "lbl_RemPic")->text().contains(QLatin1String("#0063B1")));
    QCOMPARE(pDialog->storedPicture(1), storedJpeg(Qt::red).toLatin1());
    QVERIFY(pDialog->storedPicture(2).isEmpty());
    QVERIFY(!pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    QVERIFY(!pDialog->thumbnail(3)->pixmap(Qt::ReturnByValue).isNull());
    const QString sRow = QStringLiteral("FROM Units_Pictures WHERE UnitID = 101 AND ObservCode = 'AX1'");
    {
        // Both refusals give the same message: first with no picture selected, then with the empty
        // picture 2 selected. The wait for two texts allows for a reaction to the link that comes
        // only after the click has returned.
        ModalAnswerer ok;
        ok.pressOnEveryBox(QMessageBox::Ok);
        clickLink(label(pDialog.get(), "lbl_RemPic")); // nothing selected
        click(pDialog->thumbnail(2));                   // an empty picture
        clickLink(label(pDialog.get(), "lbl_RemPic"));
        QTRY_COMPARE(ok.texts().size(), 2);
        QCOMPARE(ok.texts(), (QStringList{QStringLiteral("Please select a valid picture"), QStringLiteral("Please select a valid picture")}));
    }
    // Selecting a picture ends the selection of the one before, so the link acts on a single
    // picture.
    click(pDialog->thumbnail(1));
    QVERIFY(pDialog->thumbnail(1)->isSelected());
    QVERIFY(!pDialog->thumbnail(2)->isSelected());
    clickLink(label(pDialog.get(), "lbl_RemPic"));
    // Only the chosen picture is emptied. The row stays because picture 3 still has data.
    QTRY_COMPARE(scalar(QStringLiteral("SELECT P1Data ") + sRow).toString(), QString());
    QVERIFY(!scalar(QStringLiteral("SELECT P3Data ") + sRow).toString().isEmpty());
    QVERIFY(pDialog->storedPicture(1).isEmpty());
    click(pDialog->thumbnail(3));
    clickLink(label(pDialog.get(), "lbl_RemPic"));
    // Picture 3 was the last one, so the whole row goes instead of staying behind empty.
    QTRY_COMPARE(scalar(QStringLiteral("SELECT COUNT(*) ") + sRow).toInt(), 0);
    // Removing is done at once; the other code keeps its pictures.
    click(button(pDialog.get(), "btn_Cancel"));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) ") + sRow).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE ObservCode = 'AX12'")).toInt(), 1);
    // Unit 105 has the same HwID and the same code, so its picture survives only if the removal
    // goes by the unit number too.
    QCOMPARE(scalar(QStringLiteral("SELECT P2Data FROM Units_Pictures WHERE UnitID = 105")).toString(),
             storedJpeg(Qt::blue));
}

// Each row gives the choice made in the chooser and the state expected afterwards. An empty
// message means that the move goes through; in the other rows the codes column and the picture row
// must stay unchanged.
void tst_ZlcEditObsCodesDlg::movePictures_data()
{
    QTest::addColumn<QString>("target");     // the code chosen in the chooser: area, type, grade
    QTest::addColumn<QString>("picturesOf"); // further code with pictures of the unit
    QTest::addColumn<bool>("addFirst");      // a code was added before the move
    QTest::addColumn<bool>("refused");       // the codes update fails
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("codes");      // the codes column afterwards
    QTest::addColumn<QStringList>("listed"); // the chosen-codes list afterwards
    QTest::addColumn<QString>("rowCode");    // code of the moved picture row afterwards
    // The new code takes the place of the old one, so the result is "BY3 AX12" and is not sorted
    // as after a save.
    QTest::newRow("to a new code") << "B Y 3" << "" << false << false << ""
                                   << "BY3 AX12" << QStringList{"BY3", "AX12"} << "BY3";
    // AX12 is listed already, so AX1 disappears and AX12 still stands there once. The move is
    // allowed because AX12 has no pictures that could be mixed up with the moved ones.
    QTest::newRow("to a listed code without pictures") << "A X 12" << "" << false << false << ""
                                                       << "AX12" << QStringList{"AX12"} << "AX12";
    QTest::newRow("to a listed code with pictures")
        << "A X 12" << "AX12" << false << false << "The chosen code already exists and has pictures."
        << "AX1 AX12" << QStringList{"AX1", "AX12"} << "AX1";
    QTest::newRow("to the same code")
        << "A X 1" << "" << false << false << "The new code was identical to the old one, no changes will be made."
        << "AX1 AX12" << QStringList{"AX1", "AX12"} << "AX1";
    // No target is needed, since the dialog refuses before the chooser opens. AX2 is in the list
    // but not in the column because it has not been saved.
    QTest::newRow("after a code was added")
        << "" << "" << true << false << "Please save or cancel changes before using this function."
        << "AX1 AX12" << QStringList{"AX1", "AX12", "AX2"} << "AX1";
    // The picture row must keep AX1 when the codes cannot be written, otherwise it would point to
    // a code that the unit does not have.
    QTest::newRow("codes update refused") << "B Y 3" << "" << false << true << "Codes are frozen here"
                                          << "AX1 AX12" << QStringList{"AX1", "AX12"} << "AX1";
}

void tst_ZlcEditObsCodesDlg::movePictures()
{
    QFETCH(QString, target);
    QFETCH(QString, picturesOf);
    QFETCH(bool, addFirst);
    QFETCH(bool, refused);
    QFETCH(QString, message);
    QFETCH(QString, codes);
    QFETCH(QStringList, listed);
    QFETCH(QString, rowCode);
    use(false);
    // The fixed ID makes it possible to find the row again after the move has changed its code.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (ID, UnitID, HwID, ObservCode, P1Data) "
                                "VALUES (7, 101, 'H101', 'AX1', '%1')")
                     .arg(storedJpeg(Qt::red))));
    if (!picturesOf.isEmpty())
        QVERIFY(exec(QStringLiteral("INSERT INTO Units_Pictures (UnitID, HwID, ObservCode, P1Data) "
                                    "VALUES (101, 'H101', '%1', '%2')")
                         .arg(picturesOf, storedJpeg(Qt::blue))));
    if (refused)
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER refuse_codes BEFORE UPDATE ON Units FOR EACH ROW "
                                                "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Codes are frozen here';"),
                                 m_sSingle));
    auto pDialog = open(101);
    QVERIFY(pDialog);
    if (addFirst) {
        QVERIFY(chooseCode(pDialog.get(), QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("2")));
    }
    QVERIFY(clickEntry(list(pDialog.get(), "lst_Codes"), QStringLiteral("AX1")));
    QCOMPARE(pDialog->selectedCode(), QStringLiteral("AX1"));
    QVERIFY(button(pDialog.get(), "btn_MovePics")->isEnabled());

    // "B Y 3" gives the area, type and grade as three parts. The empty target gives a single empty
    // part, and value() returns an empty string for the missing ones where at() would go out of
    // range.
    const QStringList lTarget = target.split(QLatin1Char(' '));
    bool bChosen = false;
    ModalAnswerer answerer;
    // The chooser is modal and runs inside the click on btn_MovePics, so its handling has to be
    // registered beforehand. It is a dialog of the same class as the editor, and the title check
    // makes sure that it was opened as a chooser. bChosen carries the outcome out of the callback,
    // where it is compared after the click.
    answerer.pressOnEveryBox(QMessageBox::Yes).onEveryDialog("ZlcEditObsCodesDlg", [&](QDialog *pChooser) {
        bChosen = pChooser->windowTitle() == QLatin1String("Choose new code")
               && chooseCode(pChooser, lTarget.value(0), lTarget.value(1), lTarget.value(2));
        click(button(pChooser, "btn_Save"));
    });
    click(button(pDialog.get(), "btn_MovePics"));
    // With an unsaved code in the list the chooser must not appear at all, and bChosen then stays
    // false.
    QCOMPARE(answerer.dialogs.size(), addFirst ? 0 : 1);
    QCOMPARE(bChosen, !addFirst);
    if (message.isEmpty()) {
        QCOMPARE(answerer.texts().size(), 1); // the question
        QVERIFY(answerer.texts().first().startsWith(QStringLiteral("The code will be changed from AX1 to ")));
    } else {
        // Only the last box is compared, because a question may have been asked and answered
        // before the refusal appeared.
        QCOMPARE(answerer.texts().last(), message);
    }
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCodes FROM Units WHERE UnitID = 101")).toString(), codes);
    QCOMPARE(texts(list(pDialog.get(), "lst_Codes")), listed);
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCode FROM Units_Pictures WHERE ID = 7")).toString(), rowCode);
    if (message.isEmpty()) {
        // After a move the selection follows the pictures to their new code, and the thumbnail is
        // still filled without another click.
        QCOMPARE(pDialog->selectedCode(), rowCode);
        QCOMPARE(label(pDialog.get(), "lbl_SelectedCode")->text(), rowCode);
        QVERIFY(!pDialog->thumbnail(1)->pixmap(Qt::ReturnByValue).isNull());
    }
    if (refused)
        QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER refuse_codes;"), m_sSingle));
}

void tst_ZlcEditObsCodesDlg::chooserNeedsExactlyOneCode()
{
    use(false);
    const QString sBefore = picturesState();
    // Built directly because open() makes only normal editors; the true at the end asks for the
    // chooser.
    ZlcEditObsCodesDlg chooser(nullptr, 101, QString(), false, true);
    chooser.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chooser));
    QCOMPARE(chooser.windowTitle(), QStringLiteral("Choose new code"));
    QVERIFY(!chooser.findChild<QFrame *>(QStringLiteral("frm_Photos"))->isVisible());
    // Unit 101 has the codes AX1 and AX12, but the chooser starts empty so that the list holds
    // just the new choice.
    QVERIFY(texts(list(&chooser, "lst_Codes")).isEmpty());
    {
        ModalAnswerer ok;
        ok.pressOnEveryBox(QMessageBox::Ok);
        // The first Save finds no code and the second one finds two, AX1 and AX2. Both are refused
        // with the same message, which is why it is expected twice.
        click(button(&chooser, "btn_Save"));
        QVERIFY(chooseCode(&chooser, QStringLiteral("A"), QStringLiteral("X"), QStringLiteral("1")));
        QVERIFY(clickEntry(list(&chooser, "lst_Desc"), QStringLiteral("2 - ")));
        click(button(&chooser, "btn_Save"));
        QTRY_COMPARE(ok.texts(), (QStringList{QStringLiteral("Please choose exactly one code"), QStringLiteral("Please choose exactly one code")}));
    }
    QVERIFY(chooser.isVisible());
    QVERIFY(clickEntry(list(&chooser, "lst_Codes"), QStringLiteral("AX1")));
    // With AX1 taken off the list AX2 is the only code left, and Save accepts it.
    click(button(&chooser, "btn_RemCode"));
    click(button(&chooser, "btn_Save"));
    QCOMPARE(chooser.result(), int(QDialog::Accepted));
    QCOMPARE(chooser.returnCodesField(), QStringLiteral("AX2"));
    // The chooser only hands its code back. Moving the pictures and changing the unit's codes is
    // up to the dialog that opened it, so the database is as before.
    QCOMPARE(picturesState(), sBefore);
    QCOMPARE(scalar(QStringLiteral("SELECT ObservCodes FROM Units WHERE UnitID = 101")).toString(),
             QStringLiteral("AX1 AX12"));
}

// Supplies main() with a QApplication, which the real widgets need. The moc include has to follow
// the class, as that is defined in this source file.
QTEST_MAIN(tst_ZlcEditObsCodesDlg)
#include "tst_zlceditobscodesdlg.moc"
