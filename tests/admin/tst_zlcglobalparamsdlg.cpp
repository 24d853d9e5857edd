// The global parameters dialog, shown offscreen over the real tables: what
// it lists and inserts when it opens, the rules of the editing boxes, the
// "Mode" drop-down, and Save and Cancel with both tables, a failing save
// included.
#include "admin/zlcglobalparamsdlg.h"

#include "admin/globalparamsfixture.h"
#include "lots/zlcclientview.h"
#include "support/modalanswerer.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QtTest>

#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

#include <memory>

namespace {

// The box text AutoLoginUser gives when it is switched on and Save finds no user chosen. The rows
// that provoke it list it once for each refused Save.
const char kUserRequired[] = "If AutoLoginUser is enabled you must select a user from the list";

} // namespace

// QObject stands first among the bases because moc requires it. Qt Test runs init and cleanup
// around every row of a data-driven test, so each row starts from refilled tables and without a
// dialog.
class tst_ZlcGlobalParamsDLg : public QObject, public GlobalParamsFixture
{
    Q_OBJECT

private slots:
    // A QSKIP here skips all tests of the class, so a machine without the server reports them as
    // skipped, not failed.
    void initTestCase()
    {
        if (!openDatabase(this))
            QSKIP("no test database server (run the test through ctest)");
    }
    // The tests write to real tables, so the parameter rows are filled again before each one. A
    // failed fill fails the test before its body runs.
    void init() { QVERIFY(fillParamRows()); }
    // Runs after a failed check as well. A check that fails leaves its test at once, so whatever
    // the test made has to be removed here.
    void cleanup()
    {
        m_pDialog.reset();
        // Only one test creates this trigger, and it drops the trigger itself when all goes well,
        // so IF EXISTS keeps the statement harmless elsewhere. A trigger left behind would refuse
        // every later update of Clients_Config.
        TestDb::rootExec(QStringLiteral("DROP TRIGGER IF EXISTS config_frozen"), m_sDatabase);
    }
    void cleanupTestCase() { closeDatabase(); }

    void openingInsertsAssetTagWarningOnce();
    void listsAllButHiddenRows();
    void userListDescending();
    void parameterRules_data();
    void parameterRules();
    void modeDropDown_data();
    void modeDropDown();
    void saveWritesBothAndReloadsUnitsPane();
    void cancelLeavesTables();
    void failedSaveShowsTextAndKeepsEdits();

private:
    // Shows the dialog with show() and not exec(), so the test keeps control and reads result()
    // afterwards. Calling it again builds the new dialog before the old one is destroyed. The
    // returned pointer is borrowed: m_pDialog stays the owner.
    ZlcGlobalParamsDLg *openDialog()
    {
        m_pDialog = std::make_unique<ZlcGlobalParamsDLg>(nullptr);
        m_pDialog->show();
        // Qt gives a widget keyboard focus only in the active window, and the typing steps depend
        // on focus moving. A window that stays inactive only leaves a warning, which helps to
        // explain checks that fail later.
        QApplication::setActiveWindow(m_pDialog.get());
        if (!QTest::qWaitForWindowActive(m_pDialog.get()))
            qWarning("the dialog did not become active");
        return m_pDialog.get();
    }
    template <class W>
    W *child(const char *pName) const
    {
        // findChild matches both the class and the object name and gives null when nothing fits,
        // so the names used in the tests must be kept in step with the dialog.
        return m_pDialog->findChild<W *>(QLatin1String(pName));
    }
    // Looked up at each call and not stored, because every openDialog() builds new grids and a
    // kept pointer would outlive its dialog.
    GridTableView *paramsView() const { return child<Grid>("grd_ClientsParams")->tableView(); }
    GridTableView *fieldsView() const { return child<Grid>("grd_FieldEdition")->tableView(); }
    // Collects the names in the order the view shows them, duplicates included, which lets a test
    // count how often a parameter appears. The row passed to modelIndex is a view row, and 1 is
    // the model column of Name.
    QStringList listedParams() const
    {
        QStringList names;
        GridTableView *pView = paramsView();
        for (int nRow = 0; nRow < pView->rowCount(); ++nRow)
            names << pView->modelIndex(nRow, 1).data().toString();
        return names;
    }
    // Focuses the first row with that name. The QFAIL for a missing row leaves only this helper
    // and the caller runs on, which is why parameterRules checks focusedParam() right afterwards.
    void focusParam(const QString &sName)
    {
        GridTableView *pView = paramsView();
        for (int nRow = 0; nRow < pView->rowCount(); ++nRow) {
            if (pView->modelIndex(nRow, 1).data().toString() == sName) {
                pView->setFocusedRow(nRow);
                return;
            }
        }
        QFAIL(qPrintable(QStringLiteral("no row ") + sName));
    }
    QString focusedParam() const
    {
        GridTableView *pView = paramsView();
        return pView->modelIndex(pView->focusedRow(), 1).data().toString();
    }
    // Toggles with the space bar as a user would, so the dialog sees a real click signal. Nothing
    // is sent when the box is already in the wanted state: "on" for a ticked box is no step at
    // all, not a switch off.
    void setChecked(bool bOn)
    {
        auto *pBox = child<QCheckBox>("chk_Enable");
        if (pBox->isChecked() != bOn)
            QTest::keyClick(pBox, Qt::Key_Space);
    }
    // Runs "on", "off", "focus:<name>", "type:<text>", "user:<name>" and
    // "save" in order, while message boxes are answered and kept.
    void runScript(const QString &sScript, ModalAnswerer &answerer)
    {
        // Nothing here uses the answerer. As a parameter it means that no script can be run
        // without one in place, and the caller reads the texts from it afterwards.
        Q_UNUSED(answerer)
        const QStringList steps = sScript.split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (const QString &sStep : steps) {
            // Takes everything after the first colon: "type:12" gives "12", while "user:" and
            // plain "on" give an empty text. An argument may hold a colon but not a semicolon,
            // since that separates the steps.
            const QString sArgument = sStep.section(QLatin1Char(':'), 1);
            if (sStep == QLatin1String("on") || sStep == QLatin1String("off")) {
                setChecked(sStep == QLatin1String("on"));
            } else if (sStep.startsWith(QLatin1String("focus:"))) {
                focusParam(sArgument);
            } else if (sStep.startsWith(QLatin1String("type:"))) {
                auto *pEdit = child<QLineEdit>("lne_Value");
                // QLineEdit reports the end of editing when it loses focus, and with a validator
                // only for acceptable text. It therefore needs the focus first, so that a later
                // step can take it away.
                pEdit->setFocus();
                pEdit->clear();
                // Typed key by key, so the length limit and the validator of the box apply. With
                // setText() a validator would be passed by, and the out-of-range rows would prove
                // nothing.
                QTest::keyClicks(pEdit, sArgument);
            } else if (sStep.startsWith(QLatin1String("user:"))) {
                auto *pCombo = child<QComboBox>("cmb_AutoLoginUser");
                // An empty argument finds the blank first entry and so takes the choice back. An
                // unknown name gives -1, which leaves the combo box with no current entry.
                pCombo->setCurrentIndex(pCombo->findText(sArgument, Qt::MatchExactly | Qt::MatchCaseSensitive));
            } else if (sStep == QLatin1String("save")) {
                QTest::mouseClick(child<QPushButton>("btn_Save"), Qt::LeftButton);
            }
        }
    }

    // Null until openDialog() and again after cleanup(), and the helpers above use it without a
    // check. A dialog closed by Save or Cancel is only hidden, so its result and boxes can still
    // be read.
    std::unique_ptr<ZlcGlobalParamsDLg> m_pDialog;
};

// The row is written while the dialog opens, not by Save: the count goes from 0 to 1 although the
// dialog is cancelled. The second opening finds the row and adds none, so the count stays 1.
void tst_ZlcGlobalParamsDLg::openingInsertsAssetTagWarningOnce()
{
    const QString count = QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = 'AssetTagWarning'");
    QCOMPARE(scalar(count).toInt(), 0);
    openDialog();
    QVERIFY(listedParams().contains(QStringLiteral("AssetTagWarning")));
    child<QPushButton>("btn_Cancel")->click();
    QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    QCOMPARE(scalar(count).toInt(), 1);
    // CONCAT_WS leaves out NULL values, so a NULL in one of the three columns would shorten the
    // text and fail the comparison.
    QCOMPARE(scalar(QStringLiteral("SELECT CONCAT_WS('|', Type, Data, Clients) FROM Clients_Params "
                                   "WHERE Name = 'AssetTagWarning'"))
                 .toString(),
             QStringLiteral("0|0|PCX,HWX,MBX"));
    openDialog();
    QCOMPARE(listedParams().count(QStringLiteral("AssetTagWarning")), 1);
    QCOMPARE(scalar(count).toInt(), 1);
}

void tst_ZlcGlobalParamsDLg::listsAllButHiddenRows()
{
    // Shown or not, whatever their state.
    QVERIFY(exec(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) "
                                "VALUES ('DoubleAuditing', 1, '', 'PCX')")));
    // DoubleAuditing was inserted beforehand with Type 1, so its absence from the list comes from
    // the dialog leaving it out and not from a missing row.
    openDialog();
    const QStringList listed = listedParams();
    for (const char *pHidden : {"DoubleAuditing", "UnitIDRanges", "MgrPwChange"})
        QVERIFY2(!listed.contains(QLatin1String(pHidden)), pHidden);
    for (const char *pShown : {"RecycleBin", "AutoCreateUnits", "QuickLogin", "USBTestBeep", "AssetTagWarning"})
        QVERIFY2(listed.contains(QLatin1String(pShown)), pShown);
    // The grid shows the names only.
    GridTableView *pView = paramsView();
    // Gathers the captions of the visible columns only. Comparing with a list of one entry also
    // fails when a further column becomes visible.
    QStringList shownColumns;
    for (GridTableColumn *pColumn : pView->columns()) {
        if (pColumn->isVisible())
            shownColumns << pColumn->caption();
    }
    QCOMPARE(shownColumns, QStringList{QStringLiteral("Parameter")});
    // The column is found by its field name, Name, though its caption is "Parameter". Its cells
    // refuse editing, so the grid only chooses which parameter the boxes work on.
    QVERIFY(!pView->isCellEditable(0, pView->columnByName(QStringLiteral("Name"))));
    // The boxes start on the first row, ready to edit it.
    QCOMPARE(pView->focusedRow(), 0);
}

void tst_ZlcGlobalParamsDLg::userListDescending()
{
    openDialog();
    auto *pCombo = child<QComboBox>("cmb_AutoLoginUser");
    QStringList items;
    for (int nItem = 0; nItem < pCombo->count(); ++nItem)
        items << pCombo->itemText(nItem);
    // The blank entry comes first and stands for no user. The "user:" script step depends on it.
    QCOMPARE(items, (QStringList{QString(), "dave", "carol", "bob", "alice"}));
    // lineEdit() is null for a combo box that is not editable, so this relies on an editable one
    // whose text is blocked: a name can be picked but not typed.
    QVERIFY(pCombo->lineEdit()->isReadOnly());
}

// Each row is a starting state, a script and the expected end. Values are streamed in the order of
// the columns, so a new column needs a value at the same place in every row.
void tst_ZlcGlobalParamsDLg::parameterRules_data()
{
    QTest::addColumn<QString>("setup");  // SQL run before the dialog opens
    QTest::addColumn<QString>("param");  // focused first
    QTest::addColumn<QString>("script"); // see runScript
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("ticked");    // chk_Enable at the end
    QTest::addColumn<QString>("value");  // lne_Value at the end
    QTest::addColumn<QString>("stored"); // "Type|Data" of the param at the end
    QTest::addColumn<bool>("accepted");

    // Gives dave a password of his own. Without it, switching QuickLogin on stops at the shared
    // passwords of bob and dave, and the rows for the AutoLogin conflict would never reach their
    // own message. The closing semicolon lets a row append a second statement.
    const QString unique = QStringLiteral("UPDATE Users SET Password = PASSWORD('dave-1') WHERE UserName = 'dave';");
    // The refusal takes the tick back but does not stop the dialog: the save that follows is
    // accepted and stores "0|0".
    QTest::newRow("QuickLogin with shared passwords")
        << QString() << "QuickLogin" << "on;save"
        << QStringList{"The following users need to change their passwords before enabling this option:\nbob, dave"}
        << false << "0" << "0|0" << true;
    // Type 3 is how AutoLoginUser is stored when it is on, with the user name in Data. The
    // switches in the other rows store 1.
    QTest::newRow("QuickLogin against stored AutoLoginUser")
        << unique + "UPDATE Clients_Params SET Type = 3, Data = 'alice' WHERE Name = 'AutoLoginUser';"
        << "QuickLogin" << "on;save"
        << QStringList{"The parameter AutoLogin must be disabled before you can enable QuickLogin"} << false << "0"
        << "0|0" << true;
    // QuickLogin is only ticked here, not saved. The conflict is still found, so the check has to
    // look at the edits in the dialog and not just at the table.
    QTest::newRow("AutoLoginUser against unsaved QuickLogin")
        << unique << "AutoLoginUser" << "focus:QuickLogin;on;focus:AutoLoginUser;on;save"
        << QStringList{"The parameter QuickLogin must be disabled before you can enable AutoLogin"} << false << "0"
        << "0|" << true;
    // The same conflict from the other side: AutoLoginUser with carol is still unsaved when
    // QuickLogin is ticked.
    QTest::newRow("QuickLogin against unsaved AutoLoginUser")
        << unique << "QuickLogin" << "focus:AutoLoginUser;on;user:carol;focus:QuickLogin;on;save"
        << QStringList{"The parameter AutoLogin must be disabled before you can enable QuickLogin"} << false << "0"
        << "0|0" << true;
    // The first save has no user and gives the first box. Then bob is chosen and taken back
    // through the blank entry, so the second save gives the second box. With bob chosen again the
    // third save stores "3|bob".
    QTest::newRow("AutoLoginUser needs a user")
        << QString() << "AutoLoginUser" << "on;save;user:bob;user:;save;user:bob;save"
        << QStringList{kUserRequired, kUserRequired} << true << "0" << "3|bob" << true;
    // Save is pressed while RecycleBin has the focus, so the missing user must be found on a row
    // that is not the focused one. The expected tick is that of AutoLoginUser, to which the dialog
    // returns.
    QTest::newRow("AutoLoginUser on, no user, not saved")
        << QString() << "AutoLoginUser" << "on;focus:RecycleBin;save"
        << QStringList{kUserRequired} << true << "0" << "0|" << false;
    // Switching off empties Data as well as Type: "3|alice" becomes "0|".
    QTest::newRow("AutoLoginUser off forgets the user")
        << "UPDATE Clients_Params SET Type = 3, Data = 'alice' WHERE Name = 'AutoLoginUser';"
        << "AutoLoginUser" << "off;save" << QStringList() << false << "0" << "0|" << true;
    // Ticking the box again starts the value at 1, which is then stored as "1|1".
    QTest::newRow("MinPwdLength off and on again")
        << QString() << "MinPwdLength" << "off;on;save" << QStringList() << true << "1" << "1|1" << true;
    // The script has no "on" and still expects a tick, so this row depends on the parameter being
    // switched on from the start.
    QTest::newRow("MinPwdLength typed") << QString() << "MinPwdLength" << "type:12;save" << QStringList() << true
                                        << "12" << "1|12" << true;
    // Out of range the edit never finishes: the box shows what was typed,
    // the row keeps its value.
    QTest::newRow("USBTestBeep refuses 5") << QString() << "USBTestBeep" << "on;type:5;save" << QStringList()
                                           << true << "5" << "1|1" << true;
    // The tick alone stores 1, as the row before shows with its refused 5. An accepted 2 replaces
    // it in Data, while Type stays 1.
    QTest::newRow("USBTestBeep takes 2") << QString() << "USBTestBeep" << "on;type:2;save" << QStringList() << true
                                         << "2" << "1|2" << true;
    QTest::newRow("BatteryTestLimit takes 1000") << QString() << "BatteryTestLimit" << "type:1000;save"
                                                 << QStringList() << true << "1000" << "1|1000" << true;
    // The refusal is silent: no box appears and the dialog closes as accepted. The edit box keeps
    // 1500, but the row is stored with its earlier 300.
    QTest::newRow("BatteryTestLimit refuses 1500") << QString() << "BatteryTestLimit" << "type:1500;save"
                                                   << QStringList() << true << "1500" << "1|300" << true;
    // The fifth key is dropped by the box, so typing 10000 leaves 1000, a value the range allows.
    QTest::newRow("BatteryTestLimit stops at four digits") << QString() << "BatteryTestLimit" << "type:10000;save"
                                                           << QStringList() << true << "1000" << "1|1000" << true;
    // Type 0 and Data 1 disagree on purpose: the tick follows Data. The empty script never presses
    // Save, so accepted is false simply because the dialog is still open.
    QTest::newRow("CustomFields shows Data") << "UPDATE Clients_Params SET Type = 0, Data = '1' WHERE Name = "
                                                "'CustomFields';"
                                             << "CustomFields" << "" << QStringList() << true << "0" << "0|1" << false;
    QTest::newRow("CustomFields switch sets both")
        << QString() << "CustomFields" << "on;save" << QStringList() << true << "0" << "1|1" << true;
    QTest::newRow("RecycleBin plain on") << QString() << "RecycleBin" << "on;save" << QStringList() << true << "0"
                                         << "1|1" << true;
    // The opposite disagreement: Type is 1 and Data 0, and the box stays unticked.
    QTest::newRow("ImageIDToVersion reads Data")
        << "UPDATE Clients_Params SET Type = 1, Data = '0' WHERE Name = 'ImageIDToVersion';"
        << "ImageIDToVersion" << "" << QStringList() << false << "0" << "1|0" << false;
}

void tst_ZlcGlobalParamsDLg::parameterRules()
{
    QFETCH(QString, setup);
    QFETCH(QString, param);
    QFETCH(QString, script);
    QFETCH(QStringList, boxes);
    QFETCH(bool, ticked);
    QFETCH(QString, value);
    QFETCH(QString, stored);
    QFETCH(bool, accepted);

    // The setup has to run before the dialog opens, because the dialog reads its starting values
    // from the tables at that point.
    if (!setup.isEmpty())
        QVERIFY(TestDb::rootExec(setup, m_sDatabase));
    openDialog();
    focusParam(param);
    QCOMPARE(focusedParam(), param);
    {
        // The answerer lives only for the script. Its texts are compared within the block, and the
        // comparison covers the number and order of the boxes as well as their wording.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        runScript(script, answerer);
        QCOMPARE(answerer.texts(), boxes);
        for (const QString &sTitle : answerer.titles())
            QCOMPARE(sTitle, QStringLiteral("Stalwen Manager"));
    }
    // An accepted save closes the dialog, and in every other case it stays open.
    QCOMPARE(m_pDialog->isVisible(), !accepted);
    // The names below are fixed to AutoLoginUser, since it is the only parameter in the table
    // whose save ends refused. A refused row for another parameter would need these checks
    // changed.
    if (!accepted) {
        // Refused or never saved: nothing reached the table.
        if (script.endsWith(QLatin1String("save")))
            QCOMPARE(focusedParam(), QStringLiteral("AutoLoginUser"));
        QCOMPARE(child<QCheckBox>("chk_Enable")->isChecked(), ticked);
        QCOMPARE(child<QLineEdit>("lne_Value")->text(), value);
        // Rows with an empty script only look at the starting state, so the stored values must
        // still be those from their setup.
        if (script.isEmpty())
            QCOMPARE(storedParam(param), stored);
        else
            QCOMPARE(storedParam(QStringLiteral("AutoLoginUser")), QStringLiteral("0|"));
        return;
    }
    QCOMPARE(child<QCheckBox>("chk_Enable")->isChecked(), ticked);
    QCOMPARE(child<QLineEdit>("lne_Value")->text(), value);
    QCOMPARE(storedParam(param), stored);
}

// The choice is the index in the drop-down and stored is the Type written: index 0 becomes 1 and
// index 1 becomes 2. Each row starts from the opposite mode, so a save that changes nothing cannot
// pass.
void tst_ZlcGlobalParamsDLg::modeDropDown_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shownBefore");
    QTest::addColumn<int>("choice");
    QTest::addColumn<int>("stored");
    QTest::newRow("to Mandatory") << "AssetTag" << "Not mandatory" << 0 << 1;
    QTest::newRow("to Not mandatory") << "SerialNumber" << "Mandatory" << 1 << 2;
}

void tst_ZlcGlobalParamsDLg::modeDropDown()
{
    QFETCH(QString, field);
    QFETCH(QString, shownBefore);
    QFETCH(int, choice);
    QFETCH(int, stored);

    openDialog();
    GridTableView *pView = fieldsView();
    GridTableColumn *pMode = pView->columnByName(QStringLiteral("Type"));
    QVERIFY(pMode);
    QCOMPARE(pMode->caption(), QStringLiteral("Mode"));
    QVERIFY(!pView->columnByName(QStringLiteral("ID"))->isVisible());
    QVERIFY(!pView->columnByName(QStringLiteral("Clients"))->isVisible());
    QCOMPARE(pView->columnByName(QStringLiteral("Name"))->caption(), QStringLiteral("Field name"));
    int nRow = -1;
    for (int nIndex = 0; nIndex < pView->rowCount(); ++nIndex) {
        if (pView->modelIndex(nIndex, 1).data().toString() == field)
            nRow = nIndex;
    }
    QVERIFY(nRow >= 0);
    // The cell holds the number, and lookupText turns it into the words the user sees. EditRole
    // fetches the raw number for that.
    QCOMPARE(pMode->lookupText(pView->modelIndex(nRow, pMode->modelColumn()).data(Qt::EditRole)), shownBefore);

    // The cell is chosen first, because F2 opens the editor on the current cell. The key goes to
    // the table view inside the grid, which is also where the editor is found.
    pView->setFocusedRow(nRow);
    pView->setFocusedColumn(pMode);
    auto *pTable = child<Grid>("grd_FieldEdition")->findChild<QTableView *>();
    QVERIFY(pTable);
    pTable->setFocus();
    QTest::keyClick(pTable, Qt::Key_F2);
    // The drop-down exists only while the cell is being edited, so it can be looked up only after
    // F2.
    auto *pCombo = pTable->findChild<QComboBox *>(QStringLiteral("lookupEditor"));
    QVERIFY(pCombo);
    QCOMPARE(pCombo->count(), 2);
    QCOMPARE(pCombo->itemText(0), QStringLiteral("Mandatory"));
    QCOMPARE(pCombo->itemText(1), QStringLiteral("Not mandatory"));
    pCombo->setCurrentIndex(choice);
    QTest::keyClick(pCombo, Qt::Key_Return);
    // The editor may close through the event loop and not within the key press, so this polls.
    // Pressing Save earlier could miss the new mode.
    QTRY_VERIFY(!pView->isEditing());

    // No box is expected. Should one appear, it is answered with Ok and then fails the comparison
    // with the empty list, where it would otherwise hold up the test.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(child<QPushButton>("btn_Save"), Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(m_pDialog->result(), int(QDialog::Accepted));
    QSqlQuery query(db());
    query.prepare(QStringLiteral("SELECT Type FROM Clients_Config WHERE Name = ?"));
    query.addBindValue(field);
    QVERIFY(query.exec() && query.next());
    QCOMPARE(query.value(0).toInt(), stored);
}

// One Save has to store both grids, send its signal once and make the open tab read the parameters
// again.
void tst_ZlcGlobalParamsDLg::saveWritesBothAndReloadsUnitsPane()
{
    // The "Lots && Units" tab as the main window relays the signal to it.
    QWidget host;
    m_pGlobal->setUserName(QStringLiteral("alice"));
    // The host owns the tab and deletes it when the test function ends. That is before cleanup()
    // destroys the dialog, and Qt drops the connection together with its receiver.
    auto *pTab = new ZlcClientView(&host, QString());
    auto *pShowAudited = pTab->findChild<QCheckBox *>(QStringLiteral("chk_ShowAudited"));
    QVERIFY(pShowAudited);
    QVERIFY(pShowAudited->isEnabled()); // AutoCreateUnits off

    openDialog();
    connect(m_pDialog.get(), &ZlcGlobalParamsDLg::OnUpdsParams, pTab, &ZlcClientView::reloadGlobalParams);
    QSignalSpy saved(m_pDialog.get(), &ZlcGlobalParamsDLg::OnUpdsParams);
    focusParam(QStringLiteral("AutoCreateUnits"));
    setChecked(true);
    GridTableView *pFields = fieldsView();
    // Writes to the model without opening an editor, since the drop-down has its own test. View
    // row 0 is the field with ID 1 that is read back after the save.
    pFields->model()->setData(pFields->modelIndex(0, pFields->columnByName(QStringLiteral("Type"))->modelColumn()), 2);

    QTest::mouseClick(child<QPushButton>("btn_Save"), Qt::LeftButton);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(m_pDialog->result(), int(QDialog::Accepted));
    QCOMPARE(storedParam(QStringLiteral("AutoCreateUnits")), QStringLiteral("1|1"));
    QCOMPARE(scalar(QStringLiteral("SELECT Type FROM Clients_Config WHERE ID = 1")).toInt(), 2);
    // The signal is delivered directly within the click on Save, so the tab has already reloaded
    // and no waiting is needed.
    QVERIFY(!pShowAudited->isEnabled());
}

void tst_ZlcGlobalParamsDLg::cancelLeavesTables()
{
    openDialog(); // the AssetTagWarning row is in place from here on
    // Taken after opening, because opening may itself add a row. Copies made earlier would differ
    // even when Cancel writes nothing.
    const QStringList params = tableRows(QStringLiteral("Clients_Params"));
    const QStringList config = tableRows(QStringLiteral("Clients_Config"));
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        focusParam(QStringLiteral("RecycleBin"));
        setChecked(true);
        focusParam(QStringLiteral("MinPwdLength"));
        // Leaves edits of several kinds open at once: a typed number, a switch and a chosen user,
        // besides the RecycleBin tick. None of them may reach the table.
        runScript(QStringLiteral("type:20;focus:AutoLoginUser;on;user:carol"), answerer);
    }
    GridTableView *pFields = fieldsView();
    // Changes the second grid too, so that Cancel is tested with unsaved edits for both tables.
    pFields->model()->setData(pFields->modelIndex(1, pFields->columnByName(QStringLiteral("Type"))->modelColumn()), 1);
    QTest::mouseClick(child<QPushButton>("btn_Cancel"), Qt::LeftButton);
    QCOMPARE(m_pDialog->result(), int(QDialog::Rejected));
    QCOMPARE(tableRows(QStringLiteral("Clients_Params")), params);
    QCOMPARE(tableRows(QStringLiteral("Clients_Config")), config);
}

void tst_ZlcGlobalParamsDLg::failedSaveShowsTextAndKeepsEdits()
{
    // The trigger refuses updates of Clients_Config only, while Clients_Params can still be
    // written. The unchanged parameter rows further down therefore show that a failure in one
    // table leaves the other unwritten too.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE TRIGGER config_frozen BEFORE UPDATE ON Clients_Config FOR EACH "
                                            "ROW SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'Field modes are frozen'"),
                             m_sDatabase));
    openDialog();
    const QStringList params = tableRows(QStringLiteral("Clients_Params"));
    const QStringList config = tableRows(QStringLiteral("Clients_Config"));
    QSignalSpy saved(m_pDialog.get(), &ZlcGlobalParamsDLg::OnUpdsParams);
    focusParam(QStringLiteral("RecycleBin"));
    setChecked(true);
    GridTableView *pFields = fieldsView();
    const int nMode = pFields->columnByName(QStringLiteral("Type"))->modelColumn();
    pFields->model()->setData(pFields->modelIndex(0, nMode), 2);
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QTest::mouseClick(child<QPushButton>("btn_Save"), Qt::LeftButton);
        // The box shows the server's message text exactly as the trigger sets it, with nothing
        // added.
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Field modes are frozen")});
    }
    QVERIFY(m_pDialog->isVisible());
    // The signal must not be sent for a failed save, or its listeners would reload for nothing.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(tableRows(QStringLiteral("Clients_Params")), params);
    QCOMPARE(tableRows(QStringLiteral("Clients_Config")), config);

    // The edits are still there: once the fault is gone, Save stores them.
    QCOMPARE(child<QCheckBox>("chk_Enable")->isChecked(), true);
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER config_frozen"), m_sDatabase));
    // Nothing is entered again before this second click, so the values stored afterwards can only
    // be the edits kept from the failed attempt.
    QTest::mouseClick(child<QPushButton>("btn_Save"), Qt::LeftButton);
    QCOMPARE(saved.count(), 1);
    QCOMPARE(storedParam(QStringLiteral("RecycleBin")), QStringLiteral("1|1"));
    QCOMPARE(scalar(QStringLiteral("SELECT Type FROM Clients_Config WHERE ID = 1")).toInt(), 2);
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a class with Q_OBJECT is defined in this source file.
QTEST_MAIN(tst_ZlcGlobalParamsDLg)
#include "tst_zlcglobalparamsdlg.moc"
