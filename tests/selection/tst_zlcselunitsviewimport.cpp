// Units imported into a "Selected units" tab: the stored unit lists and
// their dialog, one spreadsheet column through the import dialog, and the
// audit sheet of some sites. Workbooks are written by the program's writer
// and by openpyxl; file pickers and boxes are answered as a user would.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include "core/sqltransaction.h"
#include "support/testenv.h"
#include "selection/zlcimportcell.h"
#include "selection/zlcimpselunitsdlg.h"
#include "selection/zlcunitslistdlg.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "xlsx/xlsxreader.h"

#include "support/modalanswerer.h"
#include "support/namedchild.h"
#include "importfixture.h"
#include "importworkbooks.h"
#include "platform/zlcsettings.h"

using namespace SelUnitsFixture;
using namespace ImportFixture;

namespace {

// Checks of message boxes compare their titles with this text, so a box with another title fails
// even when its message is right.
const QString kTitle = QStringLiteral("Stalwen Manager");

// What a grid shows in one column, row by row.
QStringList columnTexts(GridTableView *pView, const char *pField)
{
    // The field must name a column of the grid, because the result of the lookup is used without a
    // null check. Rows are asked of the view, so the texts come in the order in which the grid
    // shows them, which the sort order checks rely on.
    QStringList texts;
    GridTableColumn *pColumn = pView->columnByName(QLatin1String(pField));
    for (int row = 0; row < pView->rowCount(); ++row)
        texts << pView->modelIndex(row, pColumn->modelColumn()).data().toString();
    return texts;
}

// The whole text of the cell has to match, so ListID 2 does not find list 20. The result is -1
// when the list is not shown, which the delete test uses to see that a row has gone.
int rowOfList(GridTableView *pView, uint nListId)
{
    return columnTexts(pView, "ListID").indexOf(QString::number(nListId));
}

// Picks the file in the dialog as the user does, through its file picker.
void chooseFile(ZlcImpSelUnitsDlg *pDialog, const QString &sPath)
{
    // The answerer has to exist before the click, as the caption and filters it noted are read
    // right after the click returns.
    ModalAnswerer picker;
    picker.pickEveryFile(QFileInfo(sPath).absolutePath(), sPath);
    QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_SelectFile"), Qt::LeftButton);
    // A failing QCOMPARE returns from this helper only. The calling test is marked as failed but
    // still runs its next lines.
    QCOMPARE(picker.pickerCaption, QStringLiteral("Open Excel file"));
    QCOMPARE(picker.pickerFilters, QStringList{"Excel Workbook(*.xlsx)"});
    QCOMPARE(namedChild<QLabel>(pDialog, "lbl_FileName")->text(), sPath);
}

// Column, field, start row and end row, typed and chosen as the user does.
void fillIn(ZlcImpSelUnitsDlg *pDialog, int nColumn, int nField, const QString &sStart, const QString &sEnd)
{
    // Both indexes count from an entry that means "nothing chosen": 0 is no column, 1 is column A,
    // 2 is column B; for the field, 1 is the UnitID, 2 the serial number and 3 the asset tag.
    namedChild<QComboBox>(pDialog, "cmb_ExcelCol")->setCurrentIndex(nColumn);
    namedChild<QComboBox>(pDialog, "cmb_WbField")->setCurrentIndex(nField);
    QLineEdit *pStart = namedChild<QComboBox>(pDialog, "cmb_StartRow")->lineEdit();
    // Typed keys are added to whatever text is there, so without clearing, a row number already in
    // the box would run together with the new one.
    pStart->clear();
    QTest::keyClicks(pStart, sStart);
    // An empty sEnd leaves this field blank, and the import then reads down to the first empty
    // cell.
    auto *pEnd = namedChild<QLineEdit>(pDialog, "lne_EndRow");
    pEnd->clear();
    QTest::keyClicks(pEnd, sEnd);
}

// The dialog shown on the file, column A read as UnitIDs from row 2.
void prepareUnitIdImport(ZlcImpSelUnitsDlg *pDialog, const QString &sPath)
{
    pDialog->show();
    chooseFile(pDialog, sPath);
    fillIn(pDialog, 1, 1, QStringLiteral("2"), QString());
}

// Selected units > Import from Excel with column A of the file as UnitIDs
// from row 2, as the user fills the dialog in.
void importThroughTab(const Tab &tab, const QString &sPath)
{
    ModalAnswerer script;
    // The steps are queued before the button is clicked, because they have to run while the dialog
    // is open. The path is captured by value, so the step does not depend on the caller's string.
    script.then<ZlcImpSelUnitsDlg>([sPath](ZlcImpSelUnitsDlg *pDialog) {
        chooseFile(pDialog, sPath);
        fillIn(pDialog, 1, 1, QStringLiteral("2"), QString());
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Import"), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_ImpExcel"), Qt::LeftButton);
    // The dialog's step may end after the click has returned, so this waits for it. Callers read
    // the title and the rows right after this helper, which is why the tab is settled before it
    // returns.
    QTRY_VERIFY(script.finished());
    tab.settle();
}

// For units found through database lookups, whose order the tests do not fix. The fixture's
// sorting goes by number rather than by text: the row limit test expects "10010" after "1236".
QStringList sortedIds(QStringList list)
{
    return sorted(std::move(list));
}

} // namespace

// Qt Test runs the private slots in the order they are declared, and runs a test once for each row
// of the slot with the same name and "_data". All tests share one session and one database, so a
// test that adds lists or a trigger has to take them away again, or the fixed lists of IDs
// expected elsewhere no longer match.
class tst_ZlcSelUnitsViewImport : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void listsDialogShowsTheLists();
    void listsDialogKeepsItsSize();
    void deletingAList();
    void deletingStopsAtTheFirstFailure();
    void loadingAListIntoTheTab();

    void importChecks_data();
    void importChecks();
    void importColumn_data();
    void importColumn();
    void unitIdColumnTakesDecimalsOnly();
    void refusedWorkbookIsNamed();
    void noWorkbookIsNamed();
    void importThroughTheTab();
    void importedSpellingsAreOneUnit();

    void auditSheet_data();
    void auditSheet();
    void auditSheetStopsAtRow65535();
    void auditSheetThroughTheSiteButton();

    void limitedUserSeesOwnUnitsOnly_data();
    void limitedUserSeesOwnUnitsOnly();

private:
    // Opened once in initTestCase() and closed in cleanupTestCase(). The user in it can change
    // from test to test, and init() puts it back.
    Session m_session;
};

void tst_ZlcSelUnitsViewImport::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    // Set before the session opens, so that what is stored below the home directory goes to the
    // test output and not to the home of whoever runs the tests.
    qputenv("HOME", TestEnv::outputPath(QStringLiteral("home")).toUtf8());
    QVERIFY(m_session.open());
    // The session must be open by now, since its database name says where the rows go. The unit,
    // list and serial numbers expected throughout the tests are those of the fixture's rows.
    QVERIFY(addRows(m_session.databaseName()));
}

// Runs before each test and before each of its data rows, so no row depends on what the one before
// it left in the settings.
void tst_ZlcSelUnitsViewImport::init()
{
    // Dialog sizes, the import folder and the last used directory are stored by the program
    // itself. Left in place, the size kept by one test would decide how the dialog opens in the
    // next.
    Session::forgetSettings();
    for (const char *pKey : {"UnitsListDlg", "ImpSelUnits", "LastExpDir"})
        ZlcSettings::remove(QLatin1String(pKey));
    // A stored grid layout could change how the lists are shown, and the tests compare their order
    // exactly.
    ZlxQtitanGridCfg::removeLayout(QStringLiteral("units_lists_tbllists"));
    // The owner limit test logs in as "clerk". Logging in afresh here gives the next test all
    // units again.
    m_session.login("admin");
}

void tst_ZlcSelUnitsViewImport::cleanupTestCase()
{
    m_session.close();
}

// ---- unit lists ---------------------------------------------------------------

void tst_ZlcSelUnitsViewImport::listsDialogShowsTheLists()
{
    ZlcUnitsListDlg dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Units Lists"));
    GridTableView *pView = dialog.listsTableView();
    // Newest first; of two made at the same time the higher ListID.
    QCOMPARE(columnTexts(pView, "ListID"), (QStringList{"5", "3", "2", "4", "1"}));
    QCOMPARE(columnTexts(pView, "IDorSerial"),
             (QStringList{"Unit ID", "Unit ID", "Serial Number", "Serial Number", "Unit ID"}));
    // The counts line up with the ListIDs above: list 5 has 2 units, list 3 has 1, list 2 has 3,
    // list 4 none and list 1 has 2. List 4 must appear with a 0, so a query that drops lists
    // without units would fail here.
    QCOMPARE(columnTexts(pView, "CntUnits"), (QStringList{"2", "1", "3", "0", "2"}));
    QCOMPARE(columnTexts(pView, "Description").first(), QStringLiteral("Newest"));
    QCOMPARE(columnTexts(pView, "UserName").at(1), QStringLiteral("op2"));

    QStringList captions;
    // Columns are looked up by field name, so the captions are checked whatever order the columns
    // stand in.
    for (const char *pField : {"ListID", "Description", "DateCreated", "UserName", "IDorSerial", "CntUnits"})
        captions << pView->columnByName(QLatin1String(pField))->caption();
    QCOMPARE(captions, (QStringList{"List ID", "Description", "Created", "User", "Scan type", "Unit count"}));
    // The mask leaves just the horizontal part, so a vertical alignment flag does not disturb the
    // comparison.
    QCOMPARE(pView->columnByName(QStringLiteral("CntUnits"))->alignment() & Qt::AlignHorizontal_Mask,
             Qt::Alignment(Qt::AlignHCenter));
    // With the stored size removed by init(), this is the size the dialog takes by itself; it may
    // be larger but not smaller.
    QVERIFY(dialog.width() >= 951 && dialog.height() >= 473);
    auto *pLoad = namedChild<QPushButton>(&dialog, "btn_Load");
    QCOMPARE(pLoad->text(), QStringLiteral("Load Units from selected list "));
    // A button narrower than its size hint would cut off its caption.
    QVERIFY(pLoad->width() >= pLoad->sizeHint().width());

    // Loading without a chosen list asks for one and stays open.
    pView->clearSelection();
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QTest::mouseClick(pLoad, Qt::LeftButton);
        QCOMPARE(answerer.texts(), QStringList{"Please select a List"});
        QCOMPARE(answerer.titles(), QStringList{kTitle});
    }
    QVERIFY(dialog.isVisible());
    // 0 stands for no list chosen, which is also how the dialog starts.
    QCOMPARE(dialog.listId(), 0u);

    // The list without units can be chosen too.
    pView->selectRow(rowOfList(pView, 4));
    QTest::mouseClick(pLoad, Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.listId(), 4u);
}

void tst_ZlcSelUnitsViewImport::listsDialogKeepsItsSize()
{
    {
        // The dialog lives in its own block because the stored size is read after it has been
        // destroyed.
        ZlcUnitsListDlg dialog(nullptr);
        dialog.show();
        dialog.resize(1210, 655);
        // A window system may apply a resize later than the call, so the size is waited for.
        // Closing too early could store the old one.
        QTRY_COMPARE(dialog.size(), QSize(1210, 655));
    }
    QCOMPARE(storedSetting(QStringLiteral("UnitsListDlg/width")).toInt(), 1210);
    QCOMPARE(storedSetting(QStringLiteral("UnitsListDlg/height")).toInt(), 655);
    ZlcUnitsListDlg again(nullptr);
    again.show();
    // The new dialog takes the stored size as soon as it is shown. 1210 x 655 lies above the
    // default of 951 x 473, so a dialog that ignored the settings and kept its default would be
    // noticed.
    QCOMPARE(again.size(), QSize(1210, 655));
}

// Goes through the delete button three times: with nothing chosen, with the question answered No,
// and with Yes. List 20 is made here and removed by the last step, which leaves the fixture's five
// lists as they were.
void tst_ZlcSelUnitsViewImport::deletingAList()
{
    QVERIFY(TestDb::exec(QStringLiteral("INSERT INTO Units_Lists (ListID, Description, DateCreated, UserName) "
                                        "VALUES (20, 'To go', '2023-01-01 10:00:00', 'op1')"),
                         TestDb::sharedConnection()));
    QVERIFY(TestDb::exec(QStringLiteral("INSERT INTO Units_ListsData (ListID, UnitID) VALUES (20, 1001), (20, 1002)"),
                         TestDb::sharedConnection()));
    // Created after the inserts, so that list 20 is there when the dialog fills its grid.
    ZlcUnitsListDlg dialog(nullptr);
    dialog.show();
    GridTableView *pView = dialog.listsTableView();
    auto *pDelete = namedChild<QPushButton>(&dialog, "btn_DelList");

    // Nothing chosen: no question, nothing gone.
    pView->clearSelection();
    {
        ModalAnswerer answerer;
        // Any question would be answered with Yes here, so the empty list of texts shows that none
        // was asked, not that one was refused.
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(pDelete, Qt::LeftButton);
        QVERIFY(answerer.texts().isEmpty());
    }
    pView->selectRow(rowOfList(pView, 20));
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::No);
        QTest::mouseClick(pDelete, Qt::LeftButton);
        QCOMPARE(answerer.texts(), QStringList{"Delete List with ListID 20, are you sure?"});
    }
    // After No, both the stored units and the row in the grid have to be there still.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_ListsData WHERE ListID = 20")).toInt(), 2);
    QVERIFY(rowOfList(pView, 20) >= 0);

    // The units go first: when the list itself is deleted they are gone already.
    QStringList seenAtStatement;
    // The hook runs after each statement of the transaction and asks on the connection it is
    // given, so it sees deletions that are not committed yet. After statement 1 the two units are
    // gone and the list is still there, "1: 0 units, 1 list"; after statement 2 both are gone, "2:
    // 0 units, 0 list".
    SqlTransaction::setStatementHook([&seenAtStatement](const QSqlDatabase &db, int nStatement) {
        QSqlQuery query(db);
        query.exec(QStringLiteral("SELECT (SELECT COUNT(*) FROM Units_ListsData WHERE ListID = 20), "
                                  "(SELECT COUNT(*) FROM Units_Lists WHERE ListID = 20)"));
        query.next();
        seenAtStatement << QStringLiteral("%1: %2 units, %3 list")
                               .arg(nStatement)
                               .arg(query.value(0).toInt())
                               .arg(query.value(1).toInt());
    });
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(pDelete, Qt::LeftButton);
        QCOMPARE(answerer.texts(), QStringList{"Delete List with ListID 20, are you sure?"});
    }
    // The hook holds a reference to the local string list, so it must be taken out before this
    // function ends. Otherwise a later transaction would write to a list that no longer exists.
    SqlTransaction::setStatementHook(SqlTransaction::StatementHook());
    QCOMPARE(seenAtStatement, (QStringList{"1: 0 units, 1 list", "2: 0 units, 0 list"}));
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_ListsData WHERE ListID = 20")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Lists WHERE ListID = 20")).toInt(), 0);
    // The same open dialog must have dropped the row, so the grid is brought up to date after the
    // deletion.
    QCOMPARE(rowOfList(pView, 20), -1);
    QCOMPARE(columnTexts(pView, "ListID"), (QStringList{"5", "3", "2", "4", "1"}));
}

void tst_ZlcSelUnitsViewImport::deletingStopsAtTheFirstFailure()
{
    // The trigger makes each delete from Units_Lists fail, while deletes from Units_ListsData
    // still work. The first statement of the transaction therefore succeeds and the second fails,
    // which is the one case where units could be lost while their list stays.
    QVERIFY(TestDb::rootExec(
        QStringLiteral("INSERT INTO Units_Lists (ListID, Description, DateCreated) VALUES (21, 'Kept', "
                       "'2023-01-01 10:00:00');"
                       "INSERT INTO Units_ListsData (ListID, UnitID) VALUES (21, 1001), (21, 1003);"
                       "CREATE TRIGGER keep_list BEFORE DELETE ON Units_Lists FOR EACH ROW "
                       "SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'kept';"),
        m_session.databaseName()));
    {
        ZlcUnitsListDlg dialog(nullptr);
        dialog.show();
        GridTableView *pView = dialog.listsTableView();
        pView->selectRow(rowOfList(pView, 21));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_DelList"), Qt::LeftButton);
        QCOMPARE(answerer.texts(), QStringList{"Delete List with ListID 21, are you sure?"});
        // The list could not go, so its units stay with it.
        QVERIFY(rowOfList(pView, 21) >= 0);
        QCOMPARE(columnTexts(pView, "CntUnits").at(rowOfList(pView, 21)), QStringLiteral("2"));
    }
    // The grid could show an old count, so the table itself is asked. Two rows mean that the
    // deletion of the units was rolled back.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_ListsData WHERE ListID = 21")).toInt(), 2);
    // The trigger has to go first, because it would stop the deletion of list 21 as well, and
    // every later deletion of a list.
    QVERIFY(TestDb::rootExec(QStringLiteral("DROP TRIGGER keep_list; DELETE FROM Units_ListsData WHERE ListID = 21;"
                                            "DELETE FROM Units_Lists WHERE ListID = 21;"),
                             m_session.databaseName()));
}

void tst_ZlcSelUnitsViewImport::loadingAListIntoTheTab()
{
    Tab tab;
    tab.add({"1001"});
    // Attached after 1001 has been added, so only title changes caused by the load are counted.
    QSignalSpy titles(tab.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    ModalAnswerer script;
    // The first step presses Load with nothing chosen. That brings up a message box over the open
    // dialog, thenAnswer() closes it, and the next step meets the dialog again and chooses list 5.
    script.then<ZlcUnitsListDlg>([](ZlcUnitsListDlg *pDialog) {
        pDialog->listsTableView()->clearSelection();
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Load"), Qt::LeftButton);
    });
    script.thenAnswer();
    script.then<ZlcUnitsListDlg>([](ZlcUnitsListDlg *pDialog) {
        GridTableView *pView = pDialog->listsTableView();
        pView->selectRow(rowOfList(pView, 5));
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Load"), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_ImpList"), Qt::LeftButton);
    QTRY_VERIFY(script.finished());
    tab.settle();
    QCOMPARE(script.boxes.size(), 1);
    QCOMPARE(script.boxes.first().text, QStringLiteral("Please select a List"));
    // The list is added to what the tab holds: 1001 from before plus 1004 and 1005 from list 5
    // make 3.
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (3)"));
    // One signal for the whole load, not one for each unit.
    QCOMPARE(titles.count(), 1);
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1001", "1004", "1005"}));

    // Cancelled: the tab is left alone.
    ModalAnswerer cancel;
    cancel.then<ZlcUnitsListDlg>([](ZlcUnitsListDlg *pDialog) {
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Cancel"), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_ImpList"), Qt::LeftButton);
    QTRY_VERIFY(cancel.finished());
    // Still the one signal from the load above, so cancelling does not even set the same title
    // again.
    QCOMPARE(titles.count(), 1);
}

// ---- one spreadsheet column ---------------------------------------------------

void tst_ZlcSelUnitsViewImport::importChecks_data()
{
    QTest::addColumn<bool>("withFile");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("focus");

    // The first two values say whether a file is chosen and which column is picked. The last two
    // are the message expected and the name of the widget that has the focus afterwards; an empty
    // message means that the import goes through.
    QTest::newRow("no file") << false << 1 << 1 << "2" << "" << "Please select a file" << "btn_SelectFile";
    QTest::newRow("no column") << true << 0 << 1 << "2" << "" << "Please choose an Excel source column"
                               << "cmb_ExcelCol";
    QTest::newRow("no field") << true << 1 << 0 << "2" << "" << "Please choose a Stalwen field" << "cmb_WbField";
    QTest::newRow("start row no number") << true << 1 << 1 << "two" << ""
                                         << "Please select/enter a valice start row value." << "lne_EndRow";
    QTest::newRow("end row no number") << true << 1 << 1 << "2" << "5x"
                                       << "Please enter a valid end row value (or leave blank for end of file)."
                                       << "lne_EndRow";
    // Blanks around the end row are dropped, so " 5 " counts as 5. The sheet holds only A2 below
    // its heading, so the result is still the single unit 1001.
    QTest::newRow("end row with blanks") << true << 1 << 1 << "2" << " 5 " << "" << "";
}

// Each row leaves out or spoils one entry of the dialog and presses Import. The dialog must name
// that entry, stay open and set the focus.
void tst_ZlcSelUnitsViewImport::importChecks()
{
    QFETCH(bool, withFile);
    QFETCH(int, column);
    QFETCH(int, field);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QString, message);
    QFETCH(QString, focus);

    // In the cell texts used by these tests, "#" marks a number cell and "_" an empty one;
    // anything else is written as text.
    const QString sPath = ImportWorkbooks::write(QStringLiteral("checks.xlsx"),
                                                 ImportWorkbooks::cells(QStringLiteral("A1=UnitID;A2=#1001")));
    QVERIFY(!sPath.isEmpty());
    ZlcImpSelUnitsDlg dialog(nullptr);
    dialog.show();
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Import to selected units"));
    if (withFile)
        chooseFile(&dialog, sPath);
    fillIn(&dialog, column, field, start, end);
    // Made only now, after chooseFile() has finished with its own answerer, and still before the
    // click that may bring up a box.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Import"), Qt::LeftButton);
    if (message.isEmpty()) {
        QVERIFY(answerer.texts().isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.unitIds(), QStringList{"1001"});
        return;
    }
    QCOMPARE(answerer.texts(), QStringList{message});
    QCOMPARE(answerer.titles(), QStringList{kTitle});
    QVERIFY(dialog.isVisible());
    // Rejected is also the result of a dialog that has not been closed, so it says something only
    // together with the visibility check before it.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    // Checked by itself, since the name on the next line is read through this pointer.
    QVERIFY(dialog.focusWidget());
    QCOMPARE(dialog.focusWidget()->objectName(), focus);
}

// "statements" says whether the import asks the database. UnitIDs are taken straight from the
// sheet, while serials and asset tags have to be looked up, even when they find nothing.
void tst_ZlcSelUnitsViewImport::importColumn_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("end");
    QTest::addColumn<QStringList>("unitIds");
    QTest::addColumn<bool>("statements");
    QTest::addColumn<QString>("message");

    const QString sUnits = QStringLiteral("A1=Unit ID;A2=#1001;A3=#1002;A4=_;A5=#1003;A6=#1004");
    const int kUnitId = 1;
    const int kSerial = 2;
    const int kAssetTag = 3;
    // A4 is empty, so reading stops there and 1003 and 1004 below it are not taken.
    QTest::newRow("to the first empty cell") << sUnits << 1 << kUnitId << "2" << "" << QStringList{"1001", "1002"}
                                              << false << "";
    // A given end row changes the rule: the empty A4 is passed over, A5 is still read because the
    // end row is included, and A6 is not.
    QTest::newRow("to the end row over empty cells")
        << sUnits << 1 << kUnitId << "2" << "5" << QStringList{"1001", "1002", "1003"} << false << "";
    // No row lies between 3 and 2. That is an import of nothing, accepted without a message.
    QTest::newRow("end row below start row") << sUnits << 1 << kUnitId << "3" << "2" << QStringList() << false << "";
    // Text in the very first cell read refuses the whole column, as it suggests that the heading
    // or the wrong column was chosen.
    QTest::newRow("heading in the start row") << sUnits << 1 << kUnitId << "1" << "" << QStringList() << false
                                              << "The column containing UnitID's must only contain numbers.";
    // Here the first cell is a number, so the import goes on. The text in B3 is left out and the
    // closing message counts 1 imported and 1 skipped.
    QTest::newRow("later text skipped and counted")
        << "B2=#1234;B3=  0) OR (1=1 " << 2 << kUnitId << "2" << "" << QStringList{"1234"} << false
        << ZlcImportCell::skippedCellsText(1, 1);
    QTest::newRow("serial trimmed") << "C1=Serial;C2=  ABC123 " << 3 << kSerial << "2" << ""
                                    << QStringList{"1234"} << true << "";
    // One serial can belong to several units: DUP-SN brings 1235 and 1236, and ABC123 brings 1234.
    QTest::newRow("serial of two units") << "A2=DUP-SN;A3=ABC123" << 1 << kSerial << "2" << ""
                                         << QStringList{"1234", "1235", "1236"} << true << "";
    QTest::newRow("serial of no unit") << "A2=NO-SUCH-SERIAL" << 1 << kSerial << "2" << "" << QStringList() << true
                                       << "";
    QTest::newRow("asset tag of two units") << "A2=TAG-SHARED" << 1 << kAssetTag << "2" << ""
                                            << QStringList{"1234", "1235"} << true << "";
    // In a serial column the number 1001 is compared as a serial and finds no unit, though a unit
    // with that UnitID exists. Only S4 matches, which is unit 1004.
    QTest::newRow("serial typed as a number") << "A2=#1001;A3=S4" << 1 << kSerial << "2" << "" << QStringList{"1004"}
                                              << true << "";
}

void tst_ZlcSelUnitsViewImport::importColumn()
{
    QFETCH(QString, cells);
    QFETCH(int, column);
    QFETCH(int, field);
    QFETCH(QString, start);
    QFETCH(QString, end);
    QFETCH(QStringList, unitIds);
    QFETCH(bool, statements);
    QFETCH(QString, message);

    // The row's name goes into the file name, so each data row writes a workbook of its own.
    const QString sName = QStringLiteral("column-%1.xlsx").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    const QString sPath = ImportWorkbooks::write(sName, ImportWorkbooks::cells(cells));
    QVERIFY(!sPath.isEmpty());
    ZlcImpSelUnitsDlg dialog(nullptr);
    dialog.show();
    chooseFile(&dialog, sPath);
    fillIn(&dialog, column, field, start, end);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    // Taken after the file has been chosen and just before the click, so that only statements run
    // by the import itself are counted.
    const qlonglong nBefore = statementsRun();
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Import"), Qt::LeftButton);
    QCOMPARE(statementsRun() > nBefore, statements);
    QCOMPARE(answerer.texts(), message.isEmpty() ? QStringList() : QStringList{message});
    // Of the messages in the data, only this one stops the import. The message about skipped cells
    // comes with an accepted dialog.
    const bool bRefused = message == QLatin1String("The column containing UnitID's must only contain numbers.");
    QCOMPARE(dialog.result(), int(bRefused ? QDialog::Rejected : QDialog::Accepted));
    const QStringList found = dialog.unitIds();
    // UnitIDs keep the order of the sheet and are compared as they come; units found by a lookup
    // are sorted first.
    QCOMPARE(statements ? sortedIds(found) : found, unitIds);
    // The folder is remembered for refused imports too, so it does not depend on the outcome.
    QCOMPARE(storedSetting(QStringLiteral("ImpSelUnits/Location")).toString(), QFileInfo(sPath).absolutePath());
}

// Only decimal texts are UnitIDs: a number cell, digits between blanks or
// with leading zeros. Whatever else the column holds is skipped, and the
// message that ends the import counts it.
void tst_ZlcSelUnitsViewImport::unitIdColumnTakesDecimalsOnly()
{
    // Each cell is given as row, column and value. Rows 2, 6 and 10 give 1001, 42 and 1002. The
    // six others are skipped: a boolean, two texts with more than digits, a fraction, a negative
    // number, and 4294967296, which is one more than an unsigned 32-bit number can hold.
    const QString sPath = ImportWorkbooks::write(
        QStringLiteral("decimals.xlsx"),
        {{1, 1, QStringLiteral("Unit ID")}, {2, 1, 1001.0}, {3, 1, false}, {4, 1, QStringLiteral("1 OR 1=1")},
         {5, 1, QStringLiteral("502;DROP")}, {6, 1, QStringLiteral(" 0042 ")}, {7, 1, 12.5},
         {8, 1, QStringLiteral("-5")}, {9, 1, QStringLiteral("4294967296")}, {10, 1, 1002.0}});
    QVERIFY(!sPath.isEmpty());
    ZlcImpSelUnitsDlg dialog(nullptr);
    prepareUnitIdImport(&dialog, sPath);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    const qlonglong nBefore = statementsRun();
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Import"), Qt::LeftButton);
    // Not one statement may run, so texts such as "1 OR 1=1" never get as far as the database.
    QCOMPARE(statementsRun(), nBefore);
    QCOMPARE(answerer.texts(), QStringList{"UnitIDs imported: 3. Cells skipped, holding no UnitID: 6."});
    QCOMPARE(answerer.titles(), QStringList{kTitle});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(dialog.unitIds(), (QStringList{"1001", "42", "1002"}));
}

// A workbook past the reader's bounds is named with the reason; nothing is
// handed on and the dialog stays open for another file.
void tst_ZlcSelUnitsViewImport::refusedWorkbookIsNamed()
{
    // One string more than the limit is the smallest workbook that has to be refused.
    const QString sPath = ImportWorkbooks::writeManyStrings(QStringLiteral("too-many-strings.xlsx"),
                                                            XlsxReader::kMaxSharedStrings + 1);
    QVERIFY(!sPath.isEmpty());
    ZlcImpSelUnitsDlg dialog(nullptr);
    // Choosing the file still works, as the check of the label in chooseFile() shows. The bound is
    // met only when Import reads the sheet.
    prepareUnitIdImport(&dialog, sPath);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Import"), Qt::LeftButton);
    // %L2 writes the number with the digit grouping of the default locale, so the expected text
    // follows the locale just as the message does.
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("%1 is too large to read: it holds more than %L2 shared strings")
                             .arg(sPath)
                             .arg(XlsxReader::kMaxSharedStrings)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QVERIFY(dialog.unitIds().isEmpty());
}

// A file that is no workbook is named when it is chosen and is not taken;
// one that stops being a workbook before the import is named then.
void tst_ZlcSelUnitsViewImport::noWorkbookIsNamed()
{
    const QString sPath = ImportWorkbooks::writeNoWorkbook(QStringLiteral("no-workbook.xlsx"));
    QVERIFY(!sPath.isEmpty());
    const QString sMessage = QStringLiteral("Unable to open file\n%1 is not an Excel workbook (.xlsx).").arg(sPath);
    ZlcImpSelUnitsDlg dialog(nullptr);
    dialog.show();
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        // Two answerers work side by side here: this one picks the file and the other closes the
        // message box that follows. chooseFile() cannot be used, because it expects the label to
        // show the path afterwards.
        ModalAnswerer picker;
        picker.pickEveryFile(QFileInfo(sPath).absolutePath(), sPath);
        QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_SelectFile"), Qt::LeftButton);
        QTRY_COMPARE(answerer.texts(), QStringList{sMessage});
        QCOMPARE(answerer.titles(), QStringList{kTitle});
    }
    QCOMPARE(namedChild<QLabel>(&dialog, "lbl_FileName")->text(), QStringLiteral("No file selected"));
    fillIn(&dialog, 1, 1, QStringLiteral("2"), QString());
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Import"), Qt::LeftButton);
        // The file that was turned down must not be kept behind the label, so Import behaves as if
        // none had been picked.
        QCOMPARE(answerer.texts(), QStringList{"Please select a file"});
    }

    const QString sGood = ImportWorkbooks::write(QStringLiteral("replaced.xlsx"),
                                                 ImportWorkbooks::cells(QStringLiteral("A1=UnitID;A2=#1001")));
    QVERIFY(!sGood.isEmpty());
    chooseFile(&dialog, sGood);
    // QFile::copy() does not overwrite, so the good workbook has to be removed before the other
    // file can take its path. The dialog keeps a path that was valid when it was chosen.
    QVERIFY(QFile::remove(sGood));
    QVERIFY(QFile::copy(sPath, sGood));
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(namedChild<QPushButton>(&dialog, "btn_Import"), Qt::LeftButton);
    QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Unable to open file\n%1 is not an Excel workbook (.xlsx).")
                                             .arg(sGood)});
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(dialog.unitIds(), QStringList());
}

void tst_ZlcSelUnitsViewImport::importThroughTheTab()
{
    const QString sPath = ImportWorkbooks::write(
        QStringLiteral("through-tab.xlsx"), ImportWorkbooks::cells(QStringLiteral("A1=UnitID;A2=#1002;A3=0) OR (1=1")));
    QVERIFY(!sPath.isEmpty());
    Tab tab;
    tab.add({"1001"});
    // This one answers the message about skipped cells, while the script inside importThroughTab()
    // fills in the dialog. It has to outlive that call.
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    importThroughTab(tab, sPath);
    // The text is no UnitID: it is skipped, counted, and not in the tab.
    QCOMPARE(answerer.texts(), QStringList{ZlcImportCell::skippedCellsText(1, 1)});
    // 1001 was in the tab and 1002 comes from the sheet, so the import adds to the tab and does
    // not replace its units.
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (2)"));
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1001", "1002"}));

    // Closed: nothing changes.
    QSignalSpy titles(tab.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    ModalAnswerer close;
    close.then<ZlcImpSelUnitsDlg>([](ZlcImpSelUnitsDlg *pDialog) {
        QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Close"), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_ImpExcel"), Qt::LeftButton);
    QTRY_VERIFY(close.finished());
    QCOMPARE(titles.count(), 0);
}

// "01002" from a sheet is unit 1002, and " 1001" or "1002 " added later are
// the units already in the tab: counted once, and removed with their row.
void tst_ZlcSelUnitsViewImport::importedSpellingsAreOneUnit()
{
    // Without "#" the cell is text and keeps its leading zero; as a number cell it would arrive as
    // 1002 and test nothing.
    const QString sPath = ImportWorkbooks::write(QStringLiteral("spellings.xlsx"),
                                                 ImportWorkbooks::cells(QStringLiteral("A1=UnitID;A2=01002;A3=#1001")));
    QVERIFY(!sPath.isEmpty());
    Tab tab;
    tab.add({"1001"});
    importThroughTab(tab, sPath);
    tab.add({" 1001", "1002", "1002 "});
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (2)"));
    // The list holds the plain number and not the spelling it came with. Five entries, 1001,
    // 01002, " 1001", 1002 and "1002 ", end up as two units.
    QCOMPARE(tab.pView->unitIds(), (QStringList{"1001", "1002"}));
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1001", "1002"}));

    // Replace drops any other selection, so the remove button acts on unit 1002 alone.
    tab.pGrid->selectRow(tab.rowOf(1002), GridSelectMode::Replace);
    QTest::mouseClick(tab.button("btn_RemUnit"), Qt::LeftButton);
    tab.settle();
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (1)"));
    // Had "01002" been kept beside 1002, one of the two would still be listed and counted after
    // its row was removed.
    QCOMPARE(tab.pView->unitIds(), QStringList{"1001"});
    QCOMPARE(tab.shownUnits(), QStringList{"1001"});
}

// ---- audit sheets ---------------------------------------------------------

void tst_ZlcSelUnitsViewImport::auditSheet_data()
{
    QTest::addColumn<QString>("cells");
    QTest::addColumn<QStringList>("unitIds");
    QTest::addColumn<int>("skipped");

    // What the tab holds before the import. Expecting these IDs means that the sheet was turned
    // down, and auditSheet() decides by this, so a sheet that does import must not give exactly
    // these three.
    const QStringList kUnchanged{"1004", "1005", "1006"};
    // The scan goes from left to right and stops at the first header it knows. "Unique ID" in
    // column C wins over "Aud. UnitID" in column E, so 1003 is not read.
    QTest::newRow("first matching header")
        << "A1=Serial;B1=Model;C1=Unique ID;D1=Grade;E1=Aud. UnitID;C2=#1001;C3=#1002;E2=#1003"
        << QStringList{"1001", "1002"} << 0;
    QTest::newRow("header with blanks") << "A1=Model;B1= Aud. UnitID ;B2=#1003" << QStringList{"1003"} << 0;
    QTest::newRow("external partner id") << "A1=External partner ID;A2=#1002" << QStringList{"1002"} << 0;
    QTest::newRow("header in lower case") << "A1=aud. unitid;A2=#1001" << kUnchanged << 0;
    // The empty B1 ends the header row, so the right header in D1 is never reached.
    QTest::newRow("empty header ends the scan") << "A1=Model;B1=_;C1=Grade;D1=Aud. UnitID;D2=#1001" << kUnchanged
                                                << 0;
    // Reading ends at the empty A7. The four units below it would show up in the result if the gap
    // were passed over.
    QTest::newRow("to the first empty cell")
        << "A1=Aud. UnitID;A2=#1001;A3=#1002;A4=#1003;A5=#1004;A6=#1005;A7=_;A8=#1006;A9=#1234;A10=#1235;A11=#1236"
        << QStringList{"1001", "1002", "1003", "1004", "1005"} << 0;
    QTest::newRow("distinct values") << "A1=Unique ID;A2=#1001;A3=#1002;A4=#1001" << QStringList{"1001", "1002"}
                                     << 0;
    // " 1001 " is taken without its blanks, while "x1" and "1 OR 1=1" are left out and make the 2
    // skipped cells.
    QTest::newRow("decimal texts only") << "A1=Unique ID;A2= 1001 ;A3=x1;A4=1 OR 1=1;A5=#1002"
                                        << QStringList{"1001", "1002"} << 2;
    // An empty cell text makes auditSheet() write a file that is no workbook. It is answered with
    // the same message as a sheet without a known header.
    QTest::newRow("no workbook") << "" << kUnchanged << 0;
}

// Calls the import directly with a path, without button or file picker. A sheet with a known
// header replaces the units of the tab; any other leaves them alone and shows a message.
void tst_ZlcSelUnitsViewImport::auditSheet()
{
    QFETCH(QString, cells);
    QFETCH(QStringList, unitIds);
    QFETCH(int, skipped);

    const QString sName = QStringLiteral("audit-%1.xlsx").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-'));
    const QString sPath = cells.isEmpty() ? ImportWorkbooks::writeNoWorkbook(sName)
                                          : ImportWorkbooks::write(sName, ImportWorkbooks::cells(cells));
    QVERIFY(!sPath.isEmpty());
    Tab tab;
    tab.add({"1004", "1005", "1006"});
    const bool bFound = unitIds != QStringList{"1004", "1005", "1006"};
    QSignalSpy titles(tab.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    tab.pView->importAuditSheet(sPath);
    tab.settle();
    QCOMPARE(tab.pView->unitIds(), unitIds);
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (%1)").arg(unitIds.size()));
    if (bFound) {
        // A box appears only when cells were skipped; an import that took every cell ends
        // silently.
        QCOMPARE(answerer.texts(), skipped ? QStringList{ZlcImportCell::skippedCellsText(unitIds.size(), skipped)}
                                         : QStringList());
        QCOMPARE(titles.count(), 1);
        QStringList numbers;
        for (const QString &sId : unitIds)
            if (sId.trimmed().toUInt())
                numbers << sId.trimmed();
        QCOMPARE(sorted(tab.shownUnits()), sorted(numbers));
    } else {
        QCOMPARE(answerer.texts(), QStringList{"Invalid format. Did not find 'Aud. UnitID', 'External partner ID' or "
                                             "'Unique ID' in any column."});
        QCOMPARE(answerer.titles(), QStringList{kTitle});
        QCOMPARE(titles.count(), 0);
    }
}

// Each cell below the header holds its own row number, so the last ID in the tab tells which row
// was read last. The sheet goes on to row 65600, past the limit.
void tst_ZlcSelUnitsViewImport::auditSheetStopsAtRow65535()
{
    const QString sPath =
        ImportWorkbooks::writeColumn(QStringLiteral("audit-full.xlsx"), 1, 65600, [](int row) -> QVariant {
            return row == 1 ? QVariant(QStringLiteral("Aud. UnitID")) : QVariant(double(row));
        });
    QVERIFY(!sPath.isEmpty());
    Tab tab;
    tab.pView->importAuditSheet(sPath);
    tab.settle();
    const QStringList ids = tab.pView->unitIds();
    // Row 1 is the header, so rows 2 to 65535 give 65535 - 1 = 65534 IDs.
    QCOMPARE(ids.size(), 65534);
    QCOMPARE(ids.first(), QStringLiteral("2"));
    QCOMPARE(ids.last(), QStringLiteral("65535"));
    // The title counts the IDs listed, whether or not the database has such units; the rows shown
    // are just the ten that exist.
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (65534)"));
    // The listed numbers that are units of the database are shown.
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1001", "1002", "1003", "1004", "1005", "1006", "1234", "1235",
                                                    "1236", "10010"}));
}

void tst_ZlcSelUnitsViewImport::auditSheetThroughTheSiteButton()
{
    const QString sPath = ImportWorkbooks::write(QStringLiteral("audit-site.xlsx"),
                                                 ImportWorkbooks::cells(QStringLiteral("A1=Aud. UnitID;A2=#1002")));
    QVERIFY(!sPath.isEmpty());
    // Set before the tab is made, because the ID of the main server goes with the site button,
    // whose visibility is checked below.
    m_session.global()->setMainServerId(QStringLiteral("PCVETT-01"));
    Tab tab;
    tab.add({"1001", "1003"});
    QPushButton *pButton = tab.button("btn_ImpPCVett");
    QVERIFY(pButton->isVisible());
    QCOMPARE(pButton->text(), QStringLiteral("Import from Excel"));
    {
        ModalAnswerer picker;
        picker.pickEveryFile(QFileInfo(sPath).absolutePath(), sPath);
        QTest::mouseClick(pButton, Qt::LeftButton);
        tab.settle();
        QCOMPARE(picker.pickerCaption, QStringLiteral("Open Excel Workbook"));
        QCOMPARE(picker.pickerFilters, QStringList{"Excel Workbook(*.xlsx)"});
    }
    // 1001 and 1003 are gone, so an audit sheet replaces the units of the tab, unlike the import
    // of a column.
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (1)"));
    QCOMPARE(tab.shownUnits(), QStringList{"1002"});
    QCOMPARE(storedSetting(QStringLiteral("LastExpDir/Location")).toString(), QFileInfo(sPath).absolutePath());
    // The folder is stored with forward slashes, as Qt writes paths, and not with the separators
    // of Windows.
    QVERIFY(!storedSetting(QStringLiteral("LastExpDir/Location")).toString().contains(QLatin1Char('\\')));
}

// ---- the owner limit ------------------------------------------------------

void tst_ZlcSelUnitsViewImport::limitedUserSeesOwnUnitsOnly_data()
{
    QTest::addColumn<QString>("source"); // "list", "audit sheet" or the field of a column import
    QTest::addColumn<QString>("cells"); // of the workbook; the ListID for a list
    QTest::addColumn<int>("count"); // of the title
    QTest::addColumn<QStringList>("shown");
    // The clerk sees the lots of owner 3: units 1003, 1005 and 1006. Units of
    // other lots count in the title as units that do not exist, and a serial
    // or asset tag of another lot finds nothing.
    QTest::newRow("UnitIDs of a workbook") << "Unit ID" << "A1=UnitID;A2=#1001;A3=#1003;A4=#1236;A5=#1005" << 4
                                           << QStringList{"1003", "1005"};
    // Only S3 leads to a unit the clerk may see. The other serials belong to other lots and bring
    // no UnitID at all, so the title counts 1 and not 4 or more.
    QTest::newRow("serials of a workbook") << "Serial number" << "A1=Serial;A2=S1;A3=S3;A4=DUP-SN;A5=ABC123" << 1
                                           << QStringList{"1003"};
    QTest::newRow("asset tags of a workbook") << "Asset tag" << "A1=Tag;A2=TAG-SHARED;A3=T5;A4=T1;A5=T10" << 1
                                              << QStringList{"1005"};
    // List 5 holds 1004 and 1005. Both count in the title, and 1005 alone is shown.
    QTest::newRow("a stored list") << "list" << "5" << 2 << QStringList{"1005"};
    QTest::newRow("a stored list of other lots") << "list" << "1" << 2 << QStringList();
    QTest::newRow("an audit sheet") << "audit sheet" << "A1=Aud. UnitID;A2=#1002;A3=#1006;A4=#1234" << 3
                                    << QStringList{"1006"};
}

// Brings units in by each of the three ways under a user with an owner limit, then compares the
// title, which counts the listed IDs, with the rows and the footer, which show only the units this
// user may see.
void tst_ZlcSelUnitsViewImport::limitedUserSeesOwnUnitsOnly()
{
    QFETCH(QString, source);
    QFETCH(QString, cells);
    QFETCH(int, count);
    QFETCH(QStringList, shown);
    // Replaces the admin login made by init(), and comes before the tab is made, so that the tab
    // works for this user from the start.
    m_session.login("clerk");
    m_session.global()->setMainServerId(QStringLiteral("PCXITA-01"));
    Tab tab;
    ModalAnswerer script;
    if (source == QLatin1String("list")) {
        script.then<ZlcUnitsListDlg>([cells](ZlcUnitsListDlg *pDialog) {
            GridTableView *pView = pDialog->listsTableView();
            pView->selectRow(rowOfList(pView, cells.toUInt()));
            QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Load"), Qt::LeftButton);
        });
        QTest::mouseClick(tab.button("btn_ImpList"), Qt::LeftButton);
    } else {
        const QString sPath = ImportWorkbooks::write(
            QStringLiteral("limit-%1.xlsx").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '-')),
            ImportWorkbooks::cells(cells));
        QVERIFY(!sPath.isEmpty());
        if (source == QLatin1String("audit sheet")) {
            // The site button opens a file picker and no dialog of the program, so a picker answer
            // is set up here instead of a step.
            script.pickEveryFile(QFileInfo(sPath).absolutePath(), sPath);
            QTest::mouseClick(tab.button("btn_ImpPCVett"), Qt::LeftButton);
        } else {
            script.then<ZlcImpSelUnitsDlg>([sPath, source](ZlcImpSelUnitsDlg *pDialog) {
                chooseFile(pDialog, sPath);
                // The source is also the text of the entry in the field box, so the names in the
                // data have to match that box; findText() gives -1 for a text it does not have.
                const int field = namedChild<QComboBox>(pDialog, "cmb_WbField")->findText(source);
                fillIn(pDialog, 1, field, QStringLiteral("2"), QString());
                QTest::mouseClick(namedChild<QPushButton>(pDialog, "btn_Import"), Qt::LeftButton);
            });
            QTest::mouseClick(tab.button("btn_ImpExcel"), Qt::LeftButton);
        }
    }
    QTRY_VERIFY(script.finished());
    tab.settle();
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (%1)").arg(count));
    QCOMPARE(sorted(tab.shownUnits()), shown);
    // The footer counts rows, not listed IDs: for the stored list the title says 2 and the footer
    // "Count: 1".
    QCOMPARE(tab.pGrid->footerText(tab.column("UnitID")), QStringLiteral("Count: %1").arg(shown.size()));
}

// Supplies main() with the application object that the widgets need. The include below it is
// required because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_ZlcSelUnitsViewImport)
#include "tst_zlcselunitsviewimport.moc"
