// The "Selected units" tab over the test database, offscreen: units added,
// rows selected and removed, the quick search typed and sent with Return,
// editors opened, cell buttons and links clicked, boxes answered.
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcdevicesdlg.h"
#include "lots/zlcselectlotdlg.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"

#include "lots/defectdialogseen.h"
#include "support/modalanswerer.h"
#include "selunitsfixture.h"
#include "platform/zlcsettings.h"

using namespace SelUnitsFixture;

namespace {

// Runs a change on the shared test connection. QVERIFY2 returns from this helper alone: when the
// statement fails, the test is marked failed but the calling test function carries on with its
// next line.
void exec(const QString &sSql)
{
    QVERIFY2(TestDb::exec(sSql, TestDb::sharedConnection()), qPrintable(sSql));
}

// Turns the recorded OnChangeTabTitle signals into readable pairs. Argument 0 is the old title and
// argument 1 the new one, so one signal becomes for example "Selected units -> Selected units
// (3)". The order of the list is the order of the signals, so a doubled or skipped title change
// shows up in a plain comparison.
QStringList titles(const QSignalSpy &spy)
{
    QStringList list;
    for (const QList<QVariant> &args : spy)
        list << args.at(0).toString() + QStringLiteral(" -> ") + args.at(1).toString();
    return list;
}

// Answers a move to a lot as the user does: lot L-1003 chosen, every
// question answered Yes.
ModalAnswerer &answerMoveToL1003(ModalAnswerer &answerer)
{
    // Both handlers must be in place before the button is clicked, because the dialog and the
    // boxes appear while the click is being handled. The reference is returned so that calls can
    // be chained as with ModalAnswerer itself.
    return answerer.pressOnEveryBox(QMessageBox::Yes).onEveryDialog("ZlcSelectLotDlg", [](QDialog *pDialog) {
        auto *pLots = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Lots"));
        // The lot is looked up by part of its text, so the position of L-1003 and the rest of the
        // entry do not matter. If no entry matches, the current choice stays and the dialog is
        // still confirmed.
        for (int i = 0; i < pLots->count(); ++i)
            if (pLots->itemText(i).contains(QStringLiteral("L-1003")))
                pLots->setCurrentIndex(i);
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
    });
}

// The rows of a combo editor's list model, column 0.
QStringList listOf(QAbstractItemModel *pList)
{
    // Reads the model rather than the combo box, so the list can be checked while no editor exists
    // as well as during editing.
    QStringList items;
    for (int row = 0; row < pList->rowCount(); ++row)
        items << pList->index(row, 0).data().toString();
    return items;
}

} // namespace

// The test functions share one session and one database, and Qt Test runs them in the order of
// declaration. The data is built once in initTestCase(), so a test that changes units has to put
// them back itself, while a test about saved searches first fills their table as it needs it.
// init() runs before each function and before each row of its data, which gives a fresh login but
// not fresh tables.
class tst_ZlcSelUnitsView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void titlesFollowTheList();
    void entriesThatAreNoNumbers();
    void focusAfterReload();
    void listedUnitsKeepToTheLimit();
    void unitsStatement();
    void quickSearch_data();
    void quickSearch();
    void quickSearchTimeLimit();
    void quickSearchShowsWhatAReloadShows_data();
    void quickSearchShowsWhatAReloadShows();
    void returnDuringReloadIsIgnored();
    void editability_data();
    void editability();
    void closedLotPermission();
    void lookupLists();
    void groupingAndSecondAudit_data();
    void groupingAndSecondAudit();
    void gridSettings();
    void userColumnsStayHidden();
    void observationCodes_data();
    void observationCodes();
    void acceptedCodesReload();
    void codeLinks_data();
    void codeLinks();
    void devicesDialog_data();
    void devicesDialog();
    void moveToLot();
    void siteButtons_data();
    void siteButtons();
    void savedSearchList_data();
    void savedSearchList();
    void savedSearchActions_data();
    void savedSearchActions();
    void runningASavedSearch();
    void deletingASavedSearch();
    void missingSearchColumnsAreAdded();
    void pictureButtonsShowPictures();

private:
    // Opened in initTestCase() and closed in cleanupTestCase(). A test that needs another user or
    // double auditing calls login() on it before it creates its Tab.
    Session m_session;
};

void tst_ZlcSelUnitsView::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    qRegisterMetaType<kUsageType>();
    qRegisterMetaType<kExpFileType>();
    QVERIFY(m_session.open());
    // seq_1_to_12 is a table of MariaDB's Sequence engine, which makes the units 3001 to 3012 in
    // lot 2000. The expected lists of the quick search and the count of 12 in moveToLot() depend
    // on exactly these units.
    QVERIFY(TestDb::rootExec(QStringLiteral("INSERT INTO Units (UnitID, LotID, User, Audited) SELECT 3000 + seq, "
                                            "2000, 'ann', '2024-01-01 00:00:00' FROM seq_1_to_12;"),
                             m_session.databaseName()));
    // A stored function that reads lots of every owner.
    QVERIFY(TestDb::rootExec(QStringLiteral("CREATE FUNCTION fOtherLots() RETURNS INT READS SQL DATA "
                                            "RETURN (SELECT COUNT(*) FROM Units WHERE LotID = 1000 AND Model LIKE 'xAb%')"),
                             m_session.databaseName()));
}

void tst_ZlcSelUnitsView::init()
{
    // Zoom, hidden columns or a time limit stored by one test would otherwise reach the tabs of
    // the next, since a new tab reads the stored settings.
    Session::forgetSettings();
    m_session.login("admin");
}

void tst_ZlcSelUnitsView::cleanupTestCase()
{
    m_session.close();
}

// ---- the list and its title ------------------------------------------------

void tst_ZlcSelUnitsView::titlesFollowTheList()
{
    Tab tab;
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units"));
    // Even a narrow tab shows the saved searches' caption whole.
    tab.pView->resize(700, 500);
    // The resize only posts a layout request. Without delivering it here, the width measured below
    // would be the one from before the resize.
    QCoreApplication::sendPostedEvents();
    auto *pCaption = tab.pView->findChild<QFrame *>(QStringLiteral("frm_AdvSearch"))->findChild<QLabel *>();
    QCOMPARE(pCaption->text(), QStringLiteral("Advanced search:"));
    // Compares the width with what the label's own font needs for the text, so the check holds for
    // whatever font the platform supplies.
    QVERIFY2(pCaption->width() >= pCaption->fontMetrics().horizontalAdvance(pCaption->text()),
             qPrintable(QString::number(pCaption->width())));
    // Three units in one add() must give one title change with the final count, not one for each
    // unit.
    QSignalSpy spy(tab.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    tab.add({"1001", "1002", "1003"});
    QCOMPARE(titles(spy), QStringList{"Selected units -> Selected units (3)"});

    Tab second;
    // Renamed before the spy is attached, so the renaming itself cannot be recorded. The title
    // ends in a digit on purpose: the count in brackets has to be replaced, while the 2 that
    // belongs to the name must stay.
    second.pView->setWindowTitle(QStringLiteral("Selected units 2"));
    QSignalSpy spy2(second.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    second.add({"1001", "1002", "1003", "1004", "1005"});
    second.add({"1006"});
    // Listed again: reloaded, retitled with the same count.
    second.add({"1001", "1006"});
    // One empty entry: nothing at all.
    second.add({QString()});
    // Traced: five new units give (5), unit 1006 makes (6), and listing 1001 and 1006 again leaves
    // (6) but still signals. The empty entry adds no fourth signal.
    QCOMPARE(titles(spy2), (QStringList{"Selected units 2 -> Selected units 2 (5)",
                                        "Selected units 2 (5) -> Selected units 2 (6)",
                                        "Selected units 2 (6) -> Selected units 2 (6)"}));
    QCOMPARE(second.shownUnits().size(), 6);

    // Cleared so that the comparison further down holds just the two removals.
    spy2.clear();
    // Replace drops whatever selection the reloads left behind, and Add keeps 1002 while taking
    // 1005. Two rows are therefore removed by one click, and the count goes from 6 to 4 in a
    // single title change.
    second.pGrid->selectRow(second.rowOf(1002), GridSelectMode::Replace);
    second.pGrid->selectRow(second.rowOf(1005), GridSelectMode::Add);
    QTest::mouseClick(second.button("btn_RemUnit"), Qt::LeftButton);
    second.settle();
    // The list kept by the tab and the rows shown by the grid are checked separately, because they
    // can differ: an entry may be listed and counted without having a row.
    QCOMPARE(sorted(second.pView->unitIds()), (QStringList{"1001", "1003", "1004", "1006"}));
    QCOMPARE(sorted(second.shownUnits()), (QStringList{"1001", "1003", "1004", "1006"}));
    QTest::mouseClick(second.button("btn_RemAll"), Qt::LeftButton);
    second.settle();
    QCOMPARE(titles(spy2), (QStringList{"Selected units 2 (6) -> Selected units 2 (4)",
                                        "Selected units 2 (4) -> Selected units 2 (0)"}));
    QCOMPARE(second.pGrid->rowCount(), 0);
    // 0 stands for no focused unit, which is the state an emptied grid must fall back to.
    QCOMPARE(second.pView->focusedUnitId(), 0u);
}

void tst_ZlcSelUnitsView::entriesThatAreNoNumbers()
{
    Tab tab;
    // A list handed over from outside: an entry that would widen a
    // statement counts, but only the numbers are looked up.
    tab.add({"1001", "0) OR (1=1", "abc"});
    // The title counts the three entries of the list, while the grid shows the single row that was
    // found for them.
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (3)"));
    QCOMPARE(tab.shownUnits(), QStringList{"1001"});
    // A further add() looks up the whole list again, so the two entries that are no numbers must
    // be left out this time too.
    tab.add({"1004"});
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1001", "1004"}));
    // Only non-numbers: the statement gets the list "0" and shows nothing.
    Tab other;
    other.add({"x"});
    QCOMPARE(other.pGrid->rowCount(), 0);
    QCOMPARE(other.pView->windowTitle(), QStringLiteral("Selected units (1)"));
    // The two buttons follow different things. Printing needs a row in the grid, whereas removing
    // everything needs just an entry in the list; otherwise the user could not get rid of an entry
    // that has no row.
    QVERIFY(!other.button("btn_PrtUnits")->isEnabled());
    QVERIFY(other.button("btn_RemAll")->isEnabled());
}

// Units handed to the tab from outside its searches, by a user limited to
// owner 3: those of other owners' lots are listed and counted as units that
// do not exist; the grid, a quick search and the move to a lot leave them
// alone.
void tst_ZlcSelUnitsView::listedUnitsKeepToTheLimit()
{
    // The login comes before the Tab, as the limit belongs to the user. Of the four units listed
    // below, 1001 lies in lot 1000 and 3001 in lot 2000, both outside owner 3, so two rows remain
    // under a title that says 4.
    m_session.login("chief");
    Tab tab;
    tab.add({"1001", "1003", "1005", "3001"});
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (4)"));
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1003", "1005"}));

    // A quick search adds its units; the listed ones of other lots stay out.
    QTest::keyClicks(tab.searchLine(), QStringLiteral("tab"));
    QTest::keyClick(tab.searchLine(), Qt::Key_Return);
    tab.settle();
    // The search finds 1006 and adds it to the four listed units, hence 5 in the title, but the
    // grid gains one row and shows 3.
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (5)"));
    QCOMPARE(sorted(tab.shownUnits()), (QStringList{"1003", "1005", "1006"}));

    ModalAnswerer answerer;
    answerMoveToL1003(answerer);
    QTest::mouseClick(tab.button("btn_MoveToLot"), Qt::LeftButton);
    // Two boxes are expected: the question before the move and the report after it. Waiting for
    // both makes sure that the move is over before the lots are read.
    QTRY_COMPARE(answerer.texts().size(), 2);
    tab.settle();
    // The lots are read into a string first, then unit 1003 is put back, and the comparison comes
    // last. QCOMPARE leaves the function when it fails, so comparing earlier would leave 1003 in
    // the wrong lot for the tests that follow.
    const QString sLots = SelUnitsFixture::scalar(QStringLiteral(
        "SELECT GROUP_CONCAT(UnitID, ':', LotID ORDER BY UnitID) FROM Units WHERE UnitID IN (1001, 1003, 1005, 1006, "
        "3001)")).toString();
    exec(QStringLiteral("UPDATE Units SET LotID = 1002 WHERE UnitID = 1003"));
    // Unit 1003 has moved from lot 1002 to 1003, and 1005 and 1006 were in lot 1003 already. Units
    // 1001 and 3001 keep their lots 1000 and 2000 although they are on the tab's list.
    QCOMPARE(sLots, QStringLiteral("1001:1000,1003:1003,1005:1003,1006:1003,3001:2000"));
}

void tst_ZlcSelUnitsView::focusAfterReload()
{
    Tab tab;
    tab.add({"1001", "1002", "1003"});
    // The first fill must give the focus to some row without a click by the user.
    QVERIFY(tab.pView->focusedUnitId() != 0);
    tab.focus(1003);
    // The reload may shift rows, so the focus has to be found again by unit number. Both the unit
    // and its present row are compared, as either could be right while the other is stale.
    tab.add({"1004"});
    QCOMPARE(tab.pView->focusedUnitId(), 1003u);
    QCOMPARE(tab.pGrid->focusedRow(), tab.rowOf(1003));
    // The focused unit removed: row 0 takes the focus.
    tab.pGrid->selectRow(tab.rowOf(1003), GridSelectMode::Replace);
    QTest::mouseClick(tab.button("btn_RemUnit"), Qt::LeftButton);
    tab.settle();
    // Waits, because the focus may settle only after the reload. The unit in row 0 is then read
    // from the grid instead of being written here, so the test does not depend on the sort order.
    QTRY_COMPARE(tab.pGrid->focusedRow(), 0);
    QCOMPARE(tab.pView->focusedUnitId(), tab.shownUnits().first().toUInt());
    // These buttons must still work after the removal, because another unit has taken the focus.
    for (const char *pName : {"btn_RemUnit", "btn_ExpUnits", "btn_PrtUnits", "btn_Devices"})
        QVERIFY2(tab.button(pName)->isEnabled(), pName);
    QTest::mouseClick(tab.button("btn_RemAll"), Qt::LeftButton);
    tab.settle();
    QCOMPARE(tab.pView->focusedUnitId(), 0u);
    // With the list empty there is nothing left to act on, so the buttons that work on units, the
    // focused unit or its lot must be off. The name is passed as the message so that a failure
    // tells which button it was.
    for (const char *pName : {"btn_RemUnit", "btn_ExpUnits", "btn_PrtUnits", "btn_Devices", "btn_PrtLabels",
                              "btn_RemAll", "btn_MoveToLot", "btn_EditClosedLots"})
        QVERIFY2(!tab.button(pName)->isEnabled(), pName);
}

void tst_ZlcSelUnitsView::unitsStatement()
{
    Tab tab;
    tab.add({"1001", "1002", "1003", "1006"});
    // Reads the columns of the executed statement, not of the grid. The code addresses cells by
    // column number, so the statement must deliver the fields in the very order of kColumns; two
    // swapped fields would put values under the wrong captions without any error.
    const QSqlRecord record = tab.pView->unitsModel()->record();
    QStringList names;
    for (int i = 0; i < record.count(); ++i)
        names << record.fieldName(i);
    QStringList expected;
    for (const UnitsGridSql::ColumnSpec &spec : UnitsGridSql::kColumns)
        expected << QLatin1String(spec.pName);
    // The fixed number makes a column added to or dropped from kColumns fail here, which the
    // comparison of the two lists alone would not notice as long as both change together.
    QCOMPARE(names.size(), 34);
    QCOMPARE(names, expected);
    // Second audit: its devices; first audit only: the first audit's.
    QCOMPARE(tab.cell(1002, ZlcUnitsModel::ColDiskSize), QStringLiteral("1TB"));
    // Unit 1002 has a second audit and so shows i9, and unit 1001 has none and shows the i5 of its
    // first audit.
    QCOMPARE(tab.cell(1002, ZlcUnitsModel::ColProcessor), QStringLiteral("i9"));
    QCOMPARE(tab.cell(1002, ZlcUnitsModel::ColVideocard2), QStringLiteral("gt2"));
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColDiskSize), QStringLiteral("500GB"));
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColProcessor), QStringLiteral("i5"));
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColRam), QStringLiteral("8GB"));
    // IMEI only for phones and tablets.
    QCOMPARE(tab.cell(1003, ZlcUnitsModel::ColImei), QStringLiteral("356000"));
    // 1003 and 1006 show an IMEI, whereas the field of 1001 must come back empty.
    QCOMPARE(tab.cell(1006, ZlcUnitsModel::ColImei), QStringLiteral("imeiAB12"));
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColImei), QString());
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColManufacturer), QStringLiteral("HP"));
    QCOMPARE(tab.column("IMEI")->caption(), QStringLiteral("IMEI"));
    QCOMPARE(tab.column("Videocard1")->caption(), QStringLiteral("Videocard 1"));
    QCOMPARE(tab.pGrid->footerText(tab.column("UnitID")), QStringLiteral("Count: 4"));
}

// ---- quick search -----------------------------------------------------------

void tst_ZlcSelUnitsView::quickSearch_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("devices");
    QTest::addColumn<QStringList>("found");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("textKept");
    // The expected lists are in numeric order to match sorted(): 10010 comes last, where sorting
    // as text would put it right after 1001. The list holds the 19 units of the test database.
    const QStringList all = {"1001", "1002", "1003", "1004", "1005", "1006", "3001", "3002", "3003", "3004",
                             "3005", "3006", "3007", "3008", "3009", "3010", "3011", "3012", "10010"};
    // The units whose lots belong to owner 3. They are the widest result that the limited user
    // clerk can get, whatever he types.
    const QStringList gamma = {"1003", "1005", "1006"};
    // UnitID, serial, asset tag or model, in any case.
    QTest::newRow("ab12") << "admin" << "ab12" << false << QStringList{"1001", "1002", "1003"} << "" << false;
    QTest::newRow("ab12, owner 3") << "clerk" << "ab12" << false << QStringList{"1003"} << "" << false;
    // The blanks around the text must be dropped before the search. With the device serials
    // included, 1005 and 1006 are found in addition to the three units of the first row.
    QTest::newRow("ab12, devices") << "admin" << " AB12 " << true
                                   << QStringList{"1001", "1002", "1003", "1005", "1006"} << "" << false;
    // Values are matched as parts of a text, which is why 1001 also brings up unit 10010.
    QTest::newRow("two values") << "admin" << "1001, 1002" << false << QStringList{"1001", "1002", "10010"} << ""
                                << false;
    // The comma leaves an empty second value, and an empty value matches each unit. So the search
    // returns the whole list and not just the units that contain 1001.
    QTest::newRow("trailing comma") << "admin" << "1001," << false << all << "" << false;
    // No unit needs to match zz here: the empty value after the comma matches everything, and the
    // owner limit cuts that down to the three units of owner 3.
    QTest::newRow("trailing comma, owner 3") << "clerk" << "zz," << false << gamma << "" << false;
    QTest::newRow("blanks") << "admin" << "   " << false << all << "" << false;
    // After the prefix sql: the text is a condition and is no longer split at commas. Unit 1001 is
    // the one in lot 1000 that was audited in 2024.
    QTest::newRow("sql") << "admin" << "sql: LotID = 1000 and year(Audited) = 2024" << false
                         << QStringList{"1001"} << "" << false;
    QTest::newRow("SQL: in capitals") << "admin" << "SQL: LotID = 1003" << false << QStringList{"1005", "1006"}
                                      << "" << false;
    // AND binds more tightly than OR in SQL. The condition has to be put in brackets before the
    // limit is added, or the limit would hold for one side of the OR only, and unit 1001 of lot
    // 1000 would appear.
    QTest::newRow("sql, owner 3") << "clerk" << "sql: LotID = 1000 or year(Audited) = 2024" << false
                                  << QStringList{"1005", "1006"} << "" << false;
    QTest::newRow("always true stays inside") << "clerk" << "sql: LotID = 5 or 1=1" << false << gamma << ""
                                              << false;
    // The text has two closing and two opening brackets, so comparing the totals would find
    // nothing wrong. The depth has to be followed from left to right: it falls below zero at the
    // first closing bracket, which would end the bracket around the condition.
    QTest::newRow("brackets that widen") << "clerk" << "sql: 1=1)) OR ((1=1" << false << QStringList()
                                         << "The condition may not contain ';', comments or unbalanced brackets."
                                         << true;
    QTest::newRow("second statement") << "admin" << "sql: 1=1; DROP TABLE Lots" << false << QStringList()
                                      << "The condition may not contain ';', comments or unbalanced brackets."
                                      << true;
    // The words that change data are refused in any mixture of capitals, even inside a quoted
    // value. The user gets a message and keeps his text.
    QTest::newRow("update in quotes") << "admin" << "sql: Model = 'UpDaTe me'" << false << QStringList()
                                      << "Tokens like insert, update, delete, alter etc. are not allowed." << true;
    // This condition passes the checks and fails at the server. The line is emptied then, whereas
    // a condition refused by the checks stays in it, so that the user can correct it.
    QTest::newRow("rejected by the server") << "admin" << "sql: NoSuchColumn = 1" << false << QStringList()
                                            << "Unknown column 'NoSuchColumn'" << false;
    // A user under an owner limit may not learn about other owners' lots
    // through the condition: whatever would read them is refused.
    const QString otherRows = QStringLiteral("For a user limited to owners a condition may not read other rows: ");
    // Unit 1005 is the clerk's own and has the model plain. Whether it appeared would depend on
    // the subquery, so the result would tell him if lot 1000 holds a model that begins with xAb,
    // although no foreign unit is ever shown.
    QTest::newRow("a subquery into another owner's lot")
        << "clerk" << "sql: Model = 'plain' AND EXISTS (SELECT 1 FROM Units u WHERE u.LotID = 1000 AND u.Model LIKE 'xAb%')"
        << false << QStringList() << otherRows + "a subquery (SELECT) is not allowed." << true;
    // The outer rows would still keep to the limit here, but the choice among them would rest on
    // the owners of lots read by the inner statement. The message is the one for SELECT, with no
    // separate rule for joins.
    QTest::newRow("a join in a subquery")
        << "clerk" << "sql: UnitID IN (SELECT u.UnitID FROM Units u JOIN Lots l ON l.LotID = u.LotID WHERE l.Owner = 'ALPHA')"
        << false << QStringList() << otherRows + "a subquery (SELECT) is not allowed." << true;
    // There is no SELECT in this condition; the function reads the units itself. Looking for
    // subqueries is therefore not enough, and functions are judged by their names.
    QTest::newRow("a stored function") << "clerk" << "sql: Model = 'plain' AND fOtherLots() > 0" << false
                                       << QStringList() << otherRows + "the function fOtherLots is not allowed."
                                       << true;
    // The name is recognised despite the back-quoted database and the blanks around the dot. The
    // message gives the function without its database.
    QTest::newRow("a function of another database") << "clerk" << "sql: Model = 'plain' AND `mysql` . f(1)" << false
                                                    << QStringList() << otherRows + "the function f is not allowed."
                                                    << true;
    // Back quotes and the blank before the bracket must not hide that this is a function call.
    QTest::newRow("a back-quoted function") << "clerk" << "sql: `fOtherLots` () > 0" << false << QStringList()
                                            << otherRows + "the function fOtherLots is not allowed." << true;
    QTest::newRow("sleep tells by its time") << "clerk" << "sql: Model = 'plain' AND SLEEP(0) = 0" << false
                                             << QStringList() << otherRows + "the function SLEEP is not allowed."
                                             << true;
    // EXP(1000) is beyond the range of a double, but IF reaches it only for the model xAb12y,
    // which belongs to unit 1001. The clerk must get his three units and no error, because an
    // error would reveal that such a unit exists elsewhere. So the condition may be evaluated only
    // for rows inside the limit.
    QTest::newRow("an error only another owner's unit would raise")
        << "clerk" << "sql: IF(Model = 'xAb12y', EXP(1000), 0) = 0" << false << gamma << "" << false;
    // Counterpart to the refused conditions above: it shows that 1005 is found by its model, so
    // the refusals come from the part that was added to it.
    QTest::newRow("the same condition without that part") << "clerk" << "sql: Model = 'plain'" << false
                                                          << QStringList{"1005"} << "" << false;
    // Function names are accepted in small and capital letters. The word select stands in quotes
    // and is a plain value, so it must not count as a subquery; the words for changing data are
    // treated more strictly, as the row with the quoted update shows.
    QTest::newRow("the server's own functions on values")
        << "clerk" << "sql: upper(Model) = 'PLAIN' and year(Audited) = 2024 AND IFNULL(Grade, '') <> 'select'"
        << false << QStringList{"1005"} << "" << false;
    // Without an owner limit the same function is allowed. It counts unit 1001 in lot 1000, gives
    // a number above 0, and so lets 1005 through.
    QTest::newRow("the stored function, unlimited") << "admin" << "sql: Model = 'plain' AND fOtherLots() > 0"
                                                    << false << QStringList{"1005"} << "" << false;
    // Three states of the owner list that are easy to confuse: no list finds all units, an empty
    // list finds none, and a list with 0 finds all again.
    QTest::newRow("manager, no owners") << "manager" << "," << false << all << "" << false;
    QTest::newRow("empty owner list") << "nobody" << "," << false << QStringList() << "" << false;
    QTest::newRow("owner list 0") << "ann" << "sql: 1=1" << false << all << "" << false;
}

void tst_ZlcSelUnitsView::quickSearch()
{
    QFETCH(QString, user);
    QFETCH(QString, text);
    QFETCH(bool, devices);
    QFETCH(QStringList, found);
    QFETCH(QString, message);
    QFETCH(bool, textKept);
    // The user is set before the Tab is created, so that the tab is built with his rights and
    // limit.
    m_session.login(qPrintable(user));
    Tab tab;
    tab.pView->findChild<QCheckBox *>(QStringLiteral("cbx_DeviceSerials"))->setChecked(devices);
    QSignalSpy spy(tab.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    // Typed key by key and sent with Return, so the test takes the path of a user and not a direct
    // call of the search.
    QTest::keyClicks(tab.searchLine(), text);
    QTest::keyClick(tab.searchLine(), Qt::Key_Return);
    tab.settle();
    if (message.isEmpty()) {
        QCOMPARE(boxes.texts(), QStringList());
    } else {
        QTRY_COMPARE(boxes.texts().size(), 1);
        // Only the beginning is compared, because the server adds its own words after the name of
        // the unknown column.
        QVERIFY2(boxes.texts().first().startsWith(message), qPrintable(boxes.texts().first()));
        QCOMPARE(boxes.titles().first(), QStringLiteral("Stalwen Manager"));
    }
    QCOMPARE(sorted(tab.pView->unitIds()), found);
    QCOMPARE(sorted(tab.shownUnits()), found);
    // A search that finds units changes the title once. One that finds nothing, or is refused,
    // must leave the title alone.
    QCOMPARE(spy.count(), found.isEmpty() ? 0 : 1);
    QCOMPARE(tab.searchLine()->text(), textKept ? text : QString());
}

namespace {

// Every cell of the grid, row by row: its text and its edit value, then
// its colours.
QStringList gridTexts(const Tab &tab)
{
    // Display and edit value are both taken, as a cell can show a text that differs from the value
    // behind it.
    QStringList rows;
    for (int row = 0; row < tab.pGrid->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < ZlcUnitsModel::ColumnCount; ++column) {
            const QModelIndex index = tab.pGrid->modelIndex(row, column);
            cells << index.data(Qt::DisplayRole).toString() << index.data(Qt::EditRole).toString();
        }
        // One string for each row keeps a failure readable: QCOMPARE reports the index of the
        // first list entry that differs.
        rows << cells.join(QLatin1Char('|'));
    }
    return rows;
}

// Kept as variants and not as text, so that colours are compared by value and a cell without a
// colour stays an invalid variant.
QList<QVariantList> gridColours(const Tab &tab)
{
    QList<QVariantList> rows;
    for (int row = 0; row < tab.pGrid->rowCount(); ++row) {
        QVariantList cells;
        for (int column = 0; column < ZlcUnitsModel::ColumnCount; ++column) {
            const QModelIndex index = tab.pGrid->modelIndex(row, column);
            cells << index.data(Qt::ForegroundRole) << index.data(Qt::BackgroundRole);
        }
        rows << cells;
    }
    return rows;
}

} // namespace

void tst_ZlcSelUnitsView::quickSearchShowsWhatAReloadShows_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QStringList>("kept");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("devices");
    QTest::addColumn<int>("shown"); // rows of the grid
    // The last column is the number of rows in the grid, not of listed units.
    QTest::newRow("values") << "admin" << false << QStringList() << "ab12" << false << 3;
    QTest::newRow("second audits") << "admin" << true << QStringList() << "ab12" << false << 3;
    QTest::newRow("owner limit") << "clerk" << false << QStringList() << "," << false << 3;
    QTest::newRow("device serials") << "admin" << false << QStringList() << " AB12 " << true << 5;
    QTest::newRow("condition") << "admin" << false << QStringList() << "sql: LotID IN (1000, 1003)" << false << 5;
    // Listed units stay, whatever the search finds.
    QTest::newRow("beside listed units") << "admin" << false << QStringList{"1001", "3002", "10010"} << "plain"
                                         << false << 4;
    // Under an owner limit the listed units of other lots are not shown,
    // by the search as by a reload.
    QTest::newRow("beside listed units of other lots")
        << "clerk" << false << QStringList{"1001", "3002", "10010", "1006"} << "plain" << false << 2;
}

// The search fills the grid from its own result; the grid must show what
// reloading the same units shows, cell by cell and in the same order.
void tst_ZlcSelUnitsView::quickSearchShowsWhatAReloadShows()
{
    // Runs the search in one tab, hands its units to a second tab through add(), and compares the
    // two grids. Both tabs belong to the same login, so the same limit and the same audit mode
    // apply to both.
    QFETCH(QString, user);
    QFETCH(bool, doubleAuditing);
    QFETCH(QStringList, kept);
    QFETCH(QString, text);
    QFETCH(bool, devices);
    QFETCH(int, shown);
    m_session.login(qPrintable(user), doubleAuditing);
    Tab searched;
    if (!kept.isEmpty())
        searched.add(kept);
    searched.pView->findChild<QCheckBox *>(QStringLiteral("cbx_DeviceSerials"))->setChecked(devices);
    QTest::keyClicks(searched.searchLine(), text);
    QTest::keyClick(searched.searchLine(), Qt::Key_Return);
    searched.settle();
    const QStringList units = searched.pView->unitIds();
    // Guards against an empty success: if the search found nothing new, both tabs would hold the
    // same units anyway and the comparisons below would prove nothing. The list of the tab is used
    // here because under a limit the grid shows fewer rows: in the last data row it has 5 units
    // but shows 2.
    QVERIFY2(units.size() > kept.size(), qPrintable(units.join(QLatin1Char(','))));
    QCOMPARE(searched.shownUnits().size(), shown);

    Tab reloaded;
    reloaded.add(units);
    // Not sorted on purpose, since the order of the rows is part of what must agree.
    QCOMPARE(searched.shownUnits(), reloaded.shownUnits());
    QCOMPARE(gridTexts(searched), gridTexts(reloaded));
    // Uses QVERIFY, so a failure says only that some colour differs, without naming the cell.
    QVERIFY(gridColours(searched) == gridColours(reloaded));
    QCOMPARE(searched.pView->windowTitle(), reloaded.pView->windowTitle());
}

// A condition that keeps the server busy is stopped at the time limit of
// the settings, and the user is told so.
void tst_ZlcSelUnitsView::quickSearchTimeLimit()
{
    // Set before the search starts. The admin login from init() has no owner limit, so SLEEP is
    // not refused here and really reaches the server.
    ZlcSettings::setValue(QStringLiteral("Search/TimeLimitSeconds"), 1);
    Tab tab;
    ModalAnswerer boxes;
    boxes.pressOnEveryBox(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    QTest::keyClicks(tab.searchLine(), QStringLiteral("sql: SLEEP(10) = 0"));
    QTest::keyClick(tab.searchLine(), Qt::Key_Return);
    tab.settle();
    // Taken back before the checks, because a failing check leaves the function at once.
    ZlcSettings::remove(QStringLiteral("Search/TimeLimitSeconds"));
    QTRY_COMPARE(boxes.texts().size(), 1);
    QCOMPARE(boxes.texts().first(),
             QStringLiteral("The search was stopped: it took longer than the time limit of 1 seconds."));
    // A single SLEEP(10) lasts 10 seconds, so less than 9 seconds shows that the server was
    // interrupted, not that the tab waited and then reported the limit. The clock also covers the
    // typing, which leaves room for a slow machine.
    QVERIFY2(clock.elapsed() < 9000, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(tab.pView->unitIds(), QStringList());
}

void tst_ZlcSelUnitsView::returnDuringReloadIsIgnored()
{
    Tab tab;
    QSignalSpy spy(tab.pView.get(), &ZlcSelUnitsView::OnChangeTabTitle);
    // Set directly and not typed, so that no key event is waiting before the timer is started.
    tab.searchLine()->setText(QStringLiteral("1004"));
    // A Return that arrives while the grid reloads (it lets events run).
    QTimer::singleShot(0, tab.searchLine(), [&] { QTest::keyClick(tab.searchLine(), Qt::Key_Return); });
    // The timer with 0 ms fires as soon as events are handled, which is in the middle of this
    // call. If the Return were obeyed, 1004 would be listed, the title would change a second time
    // and the search line would be emptied; the three checks below cover one of these effects
    // each.
    tab.add({"1001"});
    QCOMPARE(spy.count(), 1);
    QCOMPARE(tab.pView->unitIds(), QStringList{"1001"});
    QCOMPARE(tab.searchLine()->text(), QStringLiteral("1004"));
}

// ---- editing rules ----------------------------------------------------------

void tst_ZlcSelUnitsView::editability_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<QStringList>("editable");
    // 1001: lot open, ann's, package open, no second audit.
    // 1002: lot open, bob first, ann second (RGrade B), no package.
    // 1003: lot pending, ann's, package closed.  1004: lot closed, ann's.
    const QStringList admin = {"LotID", "Grade", "Model", "Exported", "User", "HwID", "Created", "Audited"};
    // What double auditing adds for an administrator, and only for a unit that has an RGrade: unit
    // 1002 gets these fields, unit 1001 does not.
    const QStringList second = {"RGrade", "RObservNotes", "RUser", "RAudited"};
    // PackGroupNumber is absent from the administrator's fields, although other users get it in
    // the rows below.
    QTest::newRow("administrator, open lot") << "admin" << false << 1001u << admin;
    QTest::newRow("master administrator") << "manager" << false << 1001u << admin;
    QTest::newRow("administrator, double audit, no RGrade") << "admin" << true << 1001u << admin;
    QTest::newRow("administrator, double audit, RGrade") << "admin" << true << 1002u << admin + second;
    QTest::newRow("administrator, RGrade, single audit") << "admin" << false << 1002u << admin;
    QTest::newRow("administrator, closed lot") << "admin" << false << 1004u << QStringList();
    QTest::newRow("own unit, package open") << "ann" << false << 1001u
                                            << QStringList{"LotID", "Grade", "Model", "PackGroupNumber"};
    // For 1002 the last audit is ann's, so the unit counts as hers. The second audit fields open
    // to her only while double auditing is on, as the next row shows.
    QTest::newRow("own latest audit, double audit") << "ann" << true << 1002u
                                                    << QStringList{"LotID", "Grade", "Model", "RGrade",
                                                                   "RObservNotes", "PackGroupNumber"};
    QTest::newRow("own latest audit, single audit") << "ann" << false << 1002u
                                                    << QStringList{"LotID", "Grade", "Model", "PackGroupNumber"};
    // The first auditor loses his fields once someone else has made the second audit. The package
    // number stays open to him, as it does not depend on who audited the unit.
    QTest::newRow("first audit only his") << "bob" << true << 1002u << QStringList{"PackGroupNumber"};
    QTest::newRow("someone else's, package open") << "bob" << false << 1001u << QStringList{"PackGroupNumber"};
    // The opposite case: her own unit keeps its fields, but the closed package locks the package
    // number.
    QTest::newRow("own, pending lot, package closed") << "ann" << false << 1003u
                                                      << QStringList{"LotID", "Grade", "Model"};
    QTest::newRow("own, closed lot") << "ann" << false << 1004u << QStringList();
    QTest::newRow("no edit right") << "reader" << true << 1001u << QStringList();
}

void tst_ZlcSelUnitsView::editability()
{
    QFETCH(QString, user);
    QFETCH(bool, doubleAuditing);
    QFETCH(uint, unit);
    QFETCH(QStringList, editable);
    // The rights depend on the user, the audit mode and the focused unit together, so the login
    // comes first and the focus is set before the cells are asked.
    m_session.login(qPrintable(user), doubleAuditing);
    Tab tab;
    tab.add({"1001", "1002", "1003", "1004"});
    tab.focus(unit);
    const QStringList probes = {"UnitID", "LotID", "Grade", "Model", "Exported", "User", "HwID", "Created",
                                "Audited", "RGrade", "RObservNotes", "RUser", "RAudited", "PackGroupNumber",
                                "ObservCodes", "RObservCodes", "Processor", "Videocard1", "Videocard2", "IMEI"};
    QStringList actual;
    for (const QString &sName : probes)
        if (tab.pGrid->isCellEditable(tab.rowOf(unit), tab.column(qPrintable(sName))))
            actual << sName;
    // The fields are collected in the order of the probes and the data rows use their own, so both
    // lists are sorted before they are compared. This makes the check cover locked fields too: a
    // probe that is editable but not expected fails the test.
    std::sort(actual.begin(), actual.end());
    std::sort(editable.begin(), editable.end());
    QCOMPARE(actual, editable);
    // The device columns never take an edit, whatever the column says.
    for (const char *pName : {"DiskSize", "RAM", "Optical"})
        QVERIFY2(!tab.pGrid->isCellEditable(tab.rowOf(unit), tab.column(pName)), pName);
}

void tst_ZlcSelUnitsView::closedLotPermission()
{
    m_session.login("ann");
    Tab tab;
    // The second tab lists the same closed lot and is left untouched until the end, to show that
    // the permission belongs to a tab and not to the user or the lot.
    Tab other;
    tab.add({"1004", "1001"});
    other.add({"1004"});
    tab.focus(1004);
    other.focus(1004);
    QVERIFY(!tab.pGrid->isCellEditable(tab.rowOf(1004), tab.column("Grade")));
    QVERIFY(tab.button("btn_EditClosedLots")->isEnabled());
    {
        // The block ends the life of this answerer before the next one is made. Two at once would
        // compete for the same box with No and Yes.
        ModalAnswerer no;
        no.pressOnEveryBox(QMessageBox::No);
        QTest::mouseClick(tab.button("btn_EditClosedLots"), Qt::LeftButton);
        QTRY_COMPARE(no.texts().size(), 1);
    }
    QVERIFY(!tab.pGrid->isCellEditable(tab.rowOf(1004), tab.column("Grade")));
    ModalAnswerer yes;
    yes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(tab.button("btn_EditClosedLots"), Qt::LeftButton);
    QTRY_COMPARE(yes.texts().size(), 1);
    QCOMPARE(yes.texts().first(), QStringLiteral("This lot is closed. Permit editing of closed lots? \n(Answer only "
                                               "applies in the current session of selected units)"));
    QCOMPARE(yes.titles().first(), QStringLiteral("Stalwen Manager"));
    QVERIFY(tab.pGrid->isCellEditable(tab.rowOf(1004), tab.column("Grade")));
    // The usual rules still hold, and the next focus change keeps the permission.
    QVERIFY(!tab.pGrid->isCellEditable(tab.rowOf(1004), tab.column("Audited")));
    // Moving to a unit in an open lot and back makes the tab work out the rights again, and the
    // answer given before must survive that.
    tab.focus(1001);
    tab.focus(1004);
    QVERIFY(tab.pGrid->isCellEditable(tab.rowOf(1004), tab.column("Grade")));
    // Once the permission is given there is nothing left to ask, so the button is off in this tab
    // while the other tab still offers it.
    QVERIFY(!tab.button("btn_EditClosedLots")->isEnabled());
    // Only in that tab.
    QVERIFY(!other.pGrid->isCellEditable(other.rowOf(1004), other.column("Grade")));
    QVERIFY(other.button("btn_EditClosedLots")->isEnabled());
}

// ---- grid ---------------------------------------------------------------

void tst_ZlcSelUnitsView::lookupLists()
{
    m_session.login("admin");
    Tab tab;
    tab.add({"1001", "1002", "1003", "1004"});
    // OLDG is a grade that is no longer offered. The cell must still show it, so the list behind
    // the column contains it as long as no editor is open.
    QCOMPARE(tab.cell(1002, ZlcUnitsModel::ColGrade), QStringLiteral("OLDG"));
    QAbstractItemModel *pGrades = tab.column("Grade")->comboList();
    QVERIFY(listOf(pGrades).contains(QStringLiteral("OLDG")));
    tab.focus(1002);
    tab.pGrid->setFocusedColumn(tab.column("Grade"));
    // Opening the editor narrows the same list model to the grades that can be chosen. That is why
    // the model is fetched once and read again at each stage.
    tab.pGrid->showEditor();
    QVERIFY(tab.pGrid->isEditing());
    auto *pCombo = tab.pView->unitsGrid()->findChild<QComboBox *>();
    QVERIFY(pCombo);
    QCOMPARE(listOf(pGrades), (QStringList{"", "A", "B"}));
    pCombo->hidePopup();
    // The popup is closed first, so that Escape ends the editor and not merely the popup. The
    // editor is left without a choice, and the old grade must survive in the list and in the
    // database.
    QTest::keyClick(pCombo, Qt::Key_Escape);
    QTRY_VERIFY(!tab.pGrid->isEditing());
    QVERIFY(listOf(pGrades).contains(QStringLiteral("OLDG")));
    QCOMPARE(SelUnitsFixture::scalar("SELECT Grade FROM Units WHERE UnitID = 1002").toString(),
             QStringLiteral("OLDG"));

    // Lots: every lot shown, only open and pending ones offered.
    QAbstractItemModel *pLots = tab.column("LotID")->comboList();
    QVERIFY(listOf(pLots).contains(QStringLiteral("1001")));
    QCOMPARE(tab.cell(1004, ZlcUnitsModel::ColLotId), QStringLiteral("1001"));
    tab.focus(1001);
    tab.pGrid->setFocusedColumn(tab.column("LotID"));
    tab.pGrid->showEditor();
    QVERIFY(tab.pGrid->isEditing());
    // Lot 1001 is closed and missing from the offer, although unit 1004 in that lot still shows it
    // in the grid. Lot 1002 is pending and remains.
    QCOMPARE(listOf(pLots), (QStringList{"1000", "1002", "1003", "2000"}));
    // This editor ends by posting its value, the one for Grade by Escape. Both ways have to bring
    // the full list back, or cells with a lot outside the offer would lose their text.
    tab.pGrid->postEditor();
    QTRY_VERIFY(!tab.pGrid->isEditing());
    QVERIFY(listOf(pLots).contains(QStringLiteral("1001")));

    // Pack #: a closed package keeps the full list, an open one narrows it.
    QAbstractItemModel *pPackages = tab.column("PackGroupNumber")->comboList();
    tab.focus(1003);
    // The slots are called directly with made-up arguments, because an administrator's editor for
    // this column would not open: the package number is not among his editable fields.
    EditorEventArgs closed(tab.rowOf(1003), tab.column("PackGroupNumber"), QModelIndex());
    tab.pView->OnEditorStarting(&closed);
    QCOMPARE(listOf(pPackages), (QStringList{"7", "8"}));
    tab.focus(1001);
    EditorEventArgs open(tab.rowOf(1001), tab.column("PackGroupNumber"), QModelIndex());
    tab.pView->OnEditorStarting(&open);
    // The package of 1001 is open, so the offer shrinks to 7 until OnEditorStopped() restores both
    // numbers.
    QCOMPARE(listOf(pPackages), QStringList{"7"});
    tab.pView->OnEditorStopped(&open);
    QCOMPARE(listOf(pPackages), (QStringList{"7", "8"}));
}

void tst_ZlcSelUnitsView::groupingAndSecondAudit_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::newRow("double auditing") << true;
    QTest::newRow("single audit") << false;
}

void tst_ZlcSelUnitsView::groupingAndSecondAudit()
{
    QFETCH(bool, doubleAuditing);
    m_session.login("admin", doubleAuditing);
    Tab tab;
    tab.add({"1001", "1002"});
    // The columns of the second audit are visible exactly when double auditing is on, and the
    // button in RObservCodes follows the same switch.
    for (const char *pName : {"RGrade", "RObservCodes", "RObservNotes", "RUser", "RAudited"})
        QCOMPARE(tab.column(pName)->isVisible(), doubleAuditing);
    QCOMPARE(tab.column("RObservCodes")->cellButton(),
             doubleAuditing ? GridCellButton::Always : GridCellButton::None);
    QCOMPARE(tab.column("ObservCodes")->cellButton(), GridCellButton::Always);
    const QString sLinks = tab.cell(1001, ZlcUnitsModel::ColObservCodes);
    QVERIFY2(sLinks.contains(QStringLiteral("<a href='X'")), qPrintable(sLinks));
    tab.column("Grade")->setGroupIndex(0);
    // Grouping by another column must not switch the codes to plain text.
    QVERIFY(!tab.pView->unitsModel()->isGroupedByObservations());
    tab.column("Grade")->setGroupIndex(-1);
    tab.column("ObservCodes")->setGroupIndex(0);
    QVERIFY(tab.pView->unitsModel()->isGroupedByObservations());
    // Asked from the model through modelRow(), since a row number of the grid need not be the row
    // number in the model. While grouped, the codes come as the plain text X Y, not as the links
    // read before.
    QCOMPARE(tab.pView->unitsModel()->index(tab.pGrid->modelRow(tab.rowOf(1001)), ZlcUnitsModel::ColObservCodes)
                 .data()
                 .toString(),
             QStringLiteral("X Y"));
    tab.column("ObservCodes")->setGroupIndex(-1);
    QVERIFY(!tab.pView->unitsModel()->isGroupedByObservations());
    // Ungrouping must bring back the same links, which shows that the plain form was not stored
    // over them.
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColObservCodes), sLinks);
}

void tst_ZlcSelUnitsView::gridSettings()
{
    {
        // The first tab lives in its own block, so it is gone before the second is created. What
        // the second shows can then come only from the stored settings.
        Tab tab;
        tab.add({"1001"});
        QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("units_tbl_units")));
        // Hidden column, zoom and pin are three separate things to store: the layout has its own
        // entry, and the other two have keys of their own.
        tab.column("Model")->setVisible(false);
        tab.pGrid->setZoomFactor(1.5);
        ZlxQtitanGridCfg::setPinned(tab.pGrid, true);
        tab.pView->OnSaveGridSettings();
        QVERIFY(ZlxQtitanGridCfg::layoutExists(QStringLiteral("units_tbl_units")));
        QCOMPARE(ZlcSettings::value(QStringLiteral("units_tbl_units_zoomf")).toDouble(), 1.5);
        QCOMPARE(ZlcSettings::value(QStringLiteral("units_tbl_units_pin")).toBool(), true);
    }
    // No units are added here: layout, zoom and pin must be in place as soon as the tab is built.
    Tab tab;
    QVERIFY(!tab.column("Model")->isVisible());
    QCOMPARE(tab.pGrid->zoomFactor(), 1.5);
    QVERIFY(ZlxQtitanGridCfg::isPinned(tab.pGrid));
    // Has to work in two places: the stored values go back to their defaults for later tabs, and
    // the open grid changes at once without being rebuilt.
    tab.pView->OnRestoreDefaultGridSettings();
    QVERIFY(!ZlxQtitanGridCfg::layoutExists(QStringLiteral("units_tbl_units")));
    QCOMPARE(ZlcSettings::value(QStringLiteral("units_tbl_units_zoomf")).toDouble(), 1.0);
    QCOMPARE(ZlcSettings::value(QStringLiteral("units_tbl_units_pin")).toBool(), false);
    QVERIFY(tab.column("Model")->isVisible());
    QCOMPARE(tab.pGrid->zoomFactor(), 1.0);
    QVERIFY(!ZlxQtitanGridCfg::isPinned(tab.pGrid));
}

void tst_ZlcSelUnitsView::userColumnsStayHidden()
{
    // Double auditing is needed because RUser is hidden without it, and the checks would then pass
    // for the wrong reason.
    m_session.login("admin", true);
    ZlcSettings::setValue(QStringLiteral("UserColHidden/admin"), true);
    Tab tab;
    QVERIFY(!tab.column("User")->isVisible());
    QVERIFY(!tab.column("RUser")->isVisible());
    // Shows both columns by hand, as a user could through the grid. The reload started by add()
    // has to hide them again.
    tab.column("User")->setVisible(true);
    tab.column("RUser")->setVisible(true);
    tab.add({"1001"});
    QVERIFY(!tab.column("User")->isVisible());
    QVERIFY(!tab.column("RUser")->isVisible());
    // The key contains the user's name, so the setting holds for this user alone. A new tab is
    // created because it is the one that has to pick up the changed value.
    ZlcSettings::setValue(QStringLiteral("UserColHidden/admin"), false);
    Tab shown;
    shown.add({"1001"});
    QVERIFY(shown.column("User")->isVisible());
    QVERIFY(shown.column("RUser")->isVisible());
}

// ---- codes, devices, lots ---------------------------------------------------

void tst_ZlcSelUnitsView::observationCodes_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<bool>("secondAudit");
    QTest::addColumn<bool>("opens");
    QTest::newRow("administrator") << "admin" << 1001u << false << true;
    QTest::newRow("own unit") << "ann" << 1001u << false << true;
    QTest::newRow("someone else's") << "bob" << 1001u << false << false;
    QTest::newRow("no edit right") << "reader" << 1001u << false << false;
    // Each row gives the user, the unit, whether the button of the second audit is pressed, and
    // whether the editor may open. Even an administrator gets no editor for a second audit that
    // has no RGrade.
    QTest::newRow("second audit without RGrade") << "admin" << 1001u << true << false;
    QTest::newRow("second audit with RGrade") << "admin" << 1002u << true << true;
    QTest::newRow("closed lot") << "admin" << 1004u << false << false;
}

void tst_ZlcSelUnitsView::observationCodes()
{
    QFETCH(QString, user);
    QFETCH(uint, unit);
    QFETCH(bool, secondAudit);
    QFETCH(bool, opens);
    m_session.login(qPrintable(user), true);
    Tab tab;
    // The focus is put on 1004 first, so that for 1001 and 1002 the button lies in a row without
    // focus. The editor would open for the wrong unit if it did not wait for the focus to move.
    tab.add({"1004", "1002", "1001"});
    tab.focus(1004);
    // The starting values are the opposite of what is expected, so the checks cannot pass when the
    // handler never ran.
    quint32 nUnit = 0;
    bool bSecond = !secondAudit;
    ModalAnswerer catcher;
    // Catches any dialog and not just the editor, so an unexpected one is counted as well and
    // cannot block the test. Rejecting it leaves the codes as they were.
    catcher.onEveryDialog("QDialog", [&](QDialog *pDialog) {
        if (auto *pEditor = qobject_cast<ZlcEditObsCodesDlg *>(pDialog)) {
            nUnit = pEditor->unitId();
            bSecond = pEditor->isSecondAudit();
        }
        pDialog->reject();
    });
    // The button of another row: the row takes the focus first.
    GridTableColumn *pColumn = tab.column(secondAudit ? "RObservCodes" : "ObservCodes");
    CellButtonClickEventArgs args(tab.rowOf(unit), tab.pGrid->modelRow(tab.rowOf(unit)), pColumn);
    // The signal is sent by hand with the grid row and the model row, which avoids having to find
    // the button on the screen.
    emit pColumn->buttonClicked(&args);
    QCOMPARE(tab.pView->focusedUnitId(), unit);
    if (opens) {
        // The editor may open only after the signal has returned, so its arrival is waited for.
        // For the same reason the other branch waits 400 ms before it concludes that no dialog
        // came.
        QTRY_COMPARE(catcher.dialogs.size(), 1);
        QCOMPARE(nUnit, unit);
        QCOMPARE(bSecond, secondAudit);
    } else {
        QTest::qWait(400);
        QCOMPARE(catcher.dialogs.size(), 0);
    }
}

void tst_ZlcSelUnitsView::acceptedCodesReload()
{
    Tab tab;
    tab.add({"1001"});
    // Changes the unit behind the back of the tab. The grid still shows the old model until
    // something reloads it, so the new text can serve as proof of a reload.
    exec(QStringLiteral("UPDATE Units SET Model = 'changed elsewhere' WHERE UnitID = 1001"));
    QVERIFY(tab.cell(1001, ZlcUnitsModel::ColModel) != QStringLiteral("changed elsewhere"));
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcEditObsCodesDlg", [](QDialog *pDialog) { pDialog->accept(); });
    // Works on the focused unit and returns after the dialog has been accepted, so the count can
    // be checked at once.
    tab.pView->OnEditObservCodes();
    QCOMPARE(answerer.dialogs.size(), 1);
    tab.settle();
    QCOMPARE(tab.cell(1001, ZlcUnitsModel::ColModel), QStringLiteral("changed elsewhere"));
    // Puts back the model that the owner limit cases and the function fOtherLots() count on.
    exec(QStringLiteral("UPDATE Units SET Model = 'xAb12y' WHERE UnitID = 1001"));
}

void tst_ZlcSelUnitsView::codeLinks_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<QString>("column");
    QTest::addColumn<int>("picturesAudit"); // -1: the description dialog
    // Unit 1001 has pictures for the first audit only and 1002 for the second only. With double
    // auditing the link must look at its own audit and fall back to the description. With single
    // auditing any picture will do, so 1002 opens its pictures from the first column.
    QTest::newRow("first audit, pictures") << true << 1001u << "ObservCodes" << 0;
    QTest::newRow("second audit link, pictures of the first only") << true << 1001u << "RObservCodes" << -1;
    QTest::newRow("second audit link, pictures") << true << 1002u << "RObservCodes" << 1;
    QTest::newRow("first audit link, pictures of the second only") << true << 1002u << "ObservCodes" << -1;
    QTest::newRow("single audit, any picture row") << false << 1002u << "ObservCodes" << 0;
}

void tst_ZlcSelUnitsView::codeLinks()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(uint, unit);
    QFETCH(QString, column);
    QFETCH(int, picturesAudit);
    // This user has no right to edit, which shows that looking at a code does not need one.
    m_session.login("reader", doubleAuditing);
    Tab tab;
    tab.add({"1001", "1002"});
    tab.focus(unit);
    EditorLinkEventArgs args(tab.rowOf(unit), tab.pGrid->modelRow(tab.rowOf(unit)), tab.column(qPrintable(column)),
                             QStringLiteral("X"), QStringLiteral("X"));
    // Filled by the handlers that catchDefectDialogs() installs, so it has to outlive the signal
    // below.
    DefectDialogSeen seen;
    ModalAnswerer catcher;
    catchDefectDialogs(catcher, seen);
    emit tab.pGrid->editorLinkActivated(&args);
    QCOMPARE(catcher.dialogs.size(), 1);
    QCOMPARE(seen.nUnit, unit);
    QCOMPARE(seen.sCode, QStringLiteral("X"));
    // The title is checked as well as the audit, because the number alone would not show that the
    // picture dialog was the one that opened.
    if (picturesAudit >= 0) {
        QVERIFY(seen.sTitle.contains(QStringLiteral("pictures")));
        QCOMPARE(seen.nAudit, picturesAudit);
    } else {
        QCOMPARE(seen.nAudit, -1);
    }
}

void tst_ZlcSelUnitsView::devicesDialog_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<uint>("unit");
    QTest::addColumn<bool>("editable");
    // The dialog opens in each of these cases; what changes is whether its cells can be edited.
    // The rights match those for the unit itself: no change in a closed lot, even for an
    // administrator.
    QTest::newRow("administrator, open lot") << "admin" << 1001u << true;
    QTest::newRow("own unit") << "ann" << 1001u << true;
    QTest::newRow("someone else's") << "bob" << 1001u << false;
    QTest::newRow("no edit right") << "reader" << 1001u << false;
    QTest::newRow("closed lot") << "admin" << 1004u << false;
}

void tst_ZlcSelUnitsView::devicesDialog()
{
    QFETCH(QString, user);
    QFETCH(uint, unit);
    QFETCH(bool, editable);
    m_session.login(qPrintable(user));
    Tab tab;
    tab.add({"1001", "1004"});
    tab.focus(unit);
    // Starts with the opposite of the expected value, and the row count with -1, so a handler that
    // never ran cannot pass for a result. The 0 rows expected for unit 1004 differ from -1 for
    // that reason.
    bool bEditable = !editable;
    int nRows = -1;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcDevicesDlg", [&](QDialog *pDialog) {
        // The cast is unchecked and relies on the class name given to onEveryDialog().
        auto *pDevices = static_cast<ZlcDevicesDlg *>(pDialog);
        bEditable = pDevices->devicesTableView()->columnByName(QStringLiteral("Model"))->isEditable();
        nRows = pDevices->devicesTableView()->rowCount();
        pDialog->reject();
    });
    QTest::mouseClick(tab.button("btn_Devices"), Qt::LeftButton);
    QCOMPARE(answerer.dialogs.size(), 1);
    QCOMPARE(bEditable, editable);
    // Unit 1001 has three devices and 1004 none, so the dialog must also open with an empty table.
    QCOMPARE(nRows, unit == 1001u ? 3 : 0);
}

void tst_ZlcSelUnitsView::moveToLot()
{
    Tab tab;
    QStringList units;
    for (int i = 1; i <= 12; ++i)
        units << QString::number(3000 + i);
    tab.add(units);
    QVERIFY(tab.button("btn_MoveToLot")->isEnabled());
    QSignalSpy refresh(tab.pView.get(), &ZlcSelUnitsView::OnRefreshLots);
    // Held by pointer so that it can be ended in the middle of the function. Left alive, it would
    // go on answering Yes when the second part needs a No.
    auto answerer = std::make_unique<ModalAnswerer>();
    answerMoveToL1003(*answerer);
    QTest::mouseClick(tab.button("btn_MoveToLot"), Qt::LeftButton);
    QTRY_COMPARE(answerer->texts().size(), 2);
    QCOMPARE(answerer->texts(), (QStringList{"Are you sure you want to move all units in the tab (12) to lot L-1003? ",
                                           "Units moved successfully"}));
    answerer.reset();
    QCOMPARE(SelUnitsFixture::scalar("SELECT COUNT(*) FROM Units WHERE LotID = 1003 AND UnitID > 3000").toInt(), 12);
    // The rest of the program is told once for the whole move, not once for each of the 12 units.
    QCOMPARE(refresh.count(), 1);
    tab.settle();
    QCOMPARE(tab.cell(3005, ZlcUnitsModel::ColLotId), QStringLiteral("1003"));
    // Returns the units to lot 2000 directly in the database, for the second part and for later
    // tests. The tab still lists them, so the move can be started again without another add().
    exec(QStringLiteral("UPDATE Units SET LotID = 2000 WHERE UnitID > 3000 AND UnitID < 3013"));

    // Answered No: nothing moves.
    ModalAnswerer no;
    no.pressOnEveryBox(QMessageBox::No).onEveryDialog("ZlcSelectLotDlg", [](QDialog *pDialog) {
        auto *pLots = pDialog->findChild<QComboBox *>(QStringLiteral("cmb_Lots"));
        pLots->setCurrentIndex(pLots->count() - 1);
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Ok"))->click();
    });
    tab.pView->OnMoveToLot();
    // One box means that the question was asked and no success was reported. Together with the
    // unchanged refresh count it shows that nothing followed the No.
    QCOMPARE(no.texts().size(), 1);
    QCOMPARE(SelUnitsFixture::scalar("SELECT COUNT(*) FROM Units WHERE LotID = 2000").toInt(), 12);
    QCOMPARE(refresh.count(), 1);
}

void tst_ZlcSelUnitsView::siteButtons_data()
{
    QTest::addColumn<QString>("serverId");
    QTest::addColumn<bool>("shown");
    // The server name must begin with PCXITA or PCVETT in capitals. A suffix such as 01 is
    // accepted, but XPCXITA is not, because the letters stand further inside.
    QTest::newRow("PCXITA") << "PCXITA01" << true;
    QTest::newRow("PCVETT") << "PCVETT" << true;
    QTest::newRow("lower case") << "pcxita01" << false;
    QTest::newRow("other site") << "XPCXITA" << false;
    QTest::newRow("no server yet") << "" << false;
}

void tst_ZlcSelUnitsView::siteButtons()
{
    QFETCH(QString, serverId);
    QFETCH(bool, shown);
    // Set before the tab is created, as the buttons are shown or hidden according to the name
    // found then.
    m_session.global()->setMainServerId(serverId);
    Tab tab;
    QCOMPARE(tab.button("btn_TempExpTo3")->isVisible(), shown);
    QCOMPARE(tab.button("btn_ImpPCVett")->isVisible(), shown);
    if (!shown)
        return;
    tab.add({"1005", "1006"});
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(tab.button("btn_TempExpTo3"), Qt::LeftButton);
    QTRY_COMPARE(answerer.texts(), QStringList{"Units updated successfully"});
    // Unit 1004 is not listed in the tab and must keep 0, while the listed 1005 and 1006 get 3. A
    // change that ignored the list would read 3,3,3.
    QCOMPARE(SelUnitsFixture::scalar("SELECT GROUP_CONCAT(Exported ORDER BY UnitID) FROM Units WHERE UnitID IN "
                                     "(1004, 1005, 1006)")
                 .toString(),
             QStringLiteral("0,3,3"));
    // Clears the column again, since the next data row and later tests start from 0.
    exec(QStringLiteral("UPDATE Units SET Exported = 0"));
}

// ---- saved searches ---------------------------------------------------------

void tst_ZlcSelUnitsView::savedSearchList_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QStringList>("names");
    // A search without a user is offered to everybody, one with a user to that user and to
    // administrators.
    QTest::newRow("plain user") << "clerk" << QStringList{"For all", "Clerk's"};
    QTest::newRow("administrator") << "admin" << QStringList{"For all", "Clerk's", "Bob's", "Quote's"};
}

void tst_ZlcSelUnitsView::savedSearchList()
{
    QFETCH(QString, user);
    QFETCH(QStringList, names);
    // The doubled quotes are SQL's way to write one quote, so the last search belongs to a user
    // called x' OR '1'='1. Such a name has to be handled as text when the list is read.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Advs; INSERT INTO Clients_Advs (Name, User, SType, "
                                            "SSQL) VALUES ('For all', '', 2, 'LotID = 1003'), ('Clerk''s', 'clerk', 2, "
                                            "'1=1'), ('Bob''s', 'bob', 2, '1=1'), ('Quote''s', 'x'' OR ''1''=''1', 2, "
                                            "'1=1');"),
                             m_session.databaseName()));
    m_session.login(qPrintable(user));
    Tab tab;
    auto *pCombo = tab.pView->findChild<QComboBox *>(QStringLiteral("cmb_AdvSearches"));
    QStringList shown;
    for (int i = 0; i < pCombo->count(); ++i)
        shown << pCombo->itemText(i);
    QCOMPARE(shown, names);
    // Nothing is chosen after loading, not even with a single entry. The buttons therefore ask for
    // a choice first, which savedSearchActions() checks.
    QCOMPARE(pCombo->currentIndex(), -1);
    QCOMPARE(pCombo->currentText(), QString());
}

void tst_ZlcSelUnitsView::savedSearchActions_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("message");
    QTest::newRow("run") << "btn_RunAdvSearch" << "Please choose an advanced search to run.";
    QTest::newRow("edit") << "btn_EditAdvSearch" << "Please choose an advanced search to edit.";
    QTest::newRow("delete") << "btn_DelAdvSearch" << "Please choose an advanced search to delete.";
}

void tst_ZlcSelUnitsView::savedSearchActions()
{
    QFETCH(QString, button);
    QFETCH(QString, message);
    Tab tab;
    ModalAnswerer answerer;
    // The search dialog is watched without an action of its own, so the count of 0 below proves
    // that the buttons stop at the message.
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcAdvSearchDlg");
    QTest::mouseClick(tab.button(qPrintable(button)), Qt::LeftButton);
    QTRY_COMPARE(answerer.texts(), QStringList{message});
    QCOMPARE(answerer.titles(), QStringList{"Stalwen Manager"});
    QCOMPARE(answerer.dialogs.size(), 0);
    QCOMPARE(tab.pView->unitIds(), QStringList());
}

void tst_ZlcSelUnitsView::runningASavedSearch()
{
    // The table is emptied first, so the new search is certain to be entry 0 in the combo box.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Advs; INSERT INTO Clients_Advs (Name, User, SType, "
                                            "SSQL) VALUES ('Gamma open', '', 2, 'LotID = 1003');"),
                             m_session.databaseName()));
    Tab tab;
    auto *pCombo = tab.pView->findChild<QComboBox *>(QStringLiteral("cmb_AdvSearches"));
    pCombo->setCurrentIndex(0);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcAdvSearchDlg");
    QTest::mouseClick(tab.button("btn_RunAdvSearch"), Qt::LeftButton);
    tab.settle();
    // A stored condition runs straight away, without opening the search dialog or asking anything,
    // and its units are listed as those of a quick search would be.
    QCOMPARE(answerer.dialogs.size(), 0);
    QCOMPARE(answerer.texts(), QStringList());
    QCOMPARE(sorted(tab.pView->unitIds()), (QStringList{"1005", "1006"}));
    QCOMPARE(tab.pView->windowTitle(), QStringLiteral("Selected units (2)"));
}

void tst_ZlcSelUnitsView::deletingASavedSearch()
{
    // The numbers 41 and 42 are set by hand because the lines in Clients_Advsl refer to them. Each
    // search gets one line, so a deletion that takes too many or too few lines is noticed.
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Advs; DELETE FROM Clients_Advsl;"
                                            "INSERT INTO Clients_Advs (ID, Name, User) VALUES (41, 'Keep', ''), "
                                            "(42, 'Drop', '');"
                                            "INSERT INTO Clients_Advsl VALUES (NULL, 42, 0, '', 'Lot ID', '=', '1', "
                                            "'', ''), (NULL, 41, 0, '', 'Lot ID', '=', '2', '', '');"),
                             m_session.databaseName()));
    Tab tab;
    auto *pCombo = tab.pView->findChild<QComboBox *>(QStringLiteral("cmb_AdvSearches"));
    // Chosen by name, as the order of the entries is not what is tested here.
    pCombo->setCurrentIndex(pCombo->findText(QStringLiteral("Drop")));
    {
        ModalAnswerer no;
        no.pressOnEveryBox(QMessageBox::No);
        QTest::mouseClick(tab.button("btn_DelAdvSearch"), Qt::LeftButton);
        QTRY_COMPARE(no.texts(), QStringList{"Delete the selected search?"});
    }
    // After No both searches must still be in the table.
    QCOMPARE(SelUnitsFixture::scalar("SELECT COUNT(*) FROM Clients_Advs").toInt(), 2);
    ModalAnswerer yes;
    yes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(tab.button("btn_DelAdvSearch"), Qt::LeftButton);
    QTRY_COMPARE(yes.texts().size(), 1);
    // The search and its lines have to go together: lines left behind with the number 42 would
    // belong to no search. Keep and its line stay.
    QCOMPARE(SelUnitsFixture::scalar("SELECT GROUP_CONCAT(ID) FROM Clients_Advs").toString(), QStringLiteral("41"));
    QCOMPARE(SelUnitsFixture::scalar("SELECT GROUP_CONCAT(AdvSearchID) FROM Clients_Advsl").toString(),
             QStringLiteral("41"));
    // The combo box must be refreshed too, or the user could still choose a search that no longer
    // exists.
    QCOMPARE(pCombo->count(), 1);
    QCOMPARE(pCombo->itemText(0), QStringLiteral("Keep"));
}

void tst_ZlcSelUnitsView::missingSearchColumnsAreAdded()
{
    QVERIFY(TestDb::rootExec(QStringLiteral("DELETE FROM Clients_Advs; ALTER TABLE Clients_Advs DROP COLUMN SSQL, "
                                            "DROP COLUMN SType;"),
                             m_session.databaseName()));
    // Makes sure that both columns are really gone, as the check after the tab is created would
    // otherwise pass without any work done.
    QCOMPARE(SelUnitsFixture::scalar("SELECT COUNT(*) FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() "
                                     "AND TABLE_NAME = 'Clients_Advs' AND COLUMN_NAME IN ('SType', 'SSQL')")
                 .toInt(),
             0);
    // Creating the tab is enough to add the columns; no button is needed. It also leaves the table
    // complete for whatever comes next.
    Tab tab;
    // Ordering by position shows that the two columns are added at the end in this order and the
    // existing ones stay where they were.
    QCOMPARE(SelUnitsFixture::scalar("SELECT GROUP_CONCAT(COLUMN_NAME ORDER BY ORDINAL_POSITION) FROM "
                                     "information_schema.COLUMNS WHERE TABLE_SCHEMA = DATABASE() AND TABLE_NAME = "
                                     "'Clients_Advs'")
                 .toString(),
             QStringLiteral("ID,Name,User,SType,SSQL"));
    // The default gives type 1 to searches that existed before the column did, whereas the rows
    // with a stored condition in these tests carry type 2.
    QCOMPARE(SelUnitsFixture::scalar("SELECT COLUMN_DEFAULT FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                     "DATABASE() AND TABLE_NAME = 'Clients_Advs' AND COLUMN_NAME = 'SType'")
                 .toString(),
             QStringLiteral("1"));
}

// The buttons without text show a picture each, so none of them is blank.
void tst_ZlcSelUnitsView::pictureButtonsShowPictures()
{
    Tab tab;
    for (const char *pName : {"btn_RunAdvSearch", "btn_EditAdvSearch", "btn_NewAdvSearch", "btn_DelAdvSearch",
                              "btn_Devices", "btn_RemUnit", "btn_RemAll", "btn_ImpList", "btn_ImpExcel",
                              "btn_MoveToLot", "btn_PrtUnits", "btn_PrtLabels", "btn_ExpUnits", "btn_EditClosedLots",
                              "btn_UVKFile"}) {
        QPushButton *pButton = tab.button(pName);
        // The pointer is tested first, so a button that was renamed fails with its name instead of
        // crashing the test.
        QVERIFY2(pButton && pButton->text().isEmpty(), pName);
        QVERIFY2(!pButton->icon().isNull(), pName);
        // An icon made from a file name is not null even when the file cannot be read. Only asking
        // for a pixmap shows that there is a picture to draw.
        QVERIFY2(!pButton->icon().pixmap(16, 16).isNull(), pName);
    }
}

// Supplies main() with a QApplication, which the widgets need. The moc file is included below
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(tst_ZlcSelUnitsView)
#include "tst_zlcselunitsview.moc"
