// The advanced search dialog on the test database: what its transaction
// keeps and drops, Save and Save as new, the lines' order, the enabled
// states, the add button and the run-only use, and what other views write
// on the shared connection meanwhile.
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTimer>
#include <QtTest>

#include "selection/zlcadvsearchparamsdlg.h"
#include "selection/zlcadvsearchsavedlg.h"
#include "selection/zlcsearchclock.h"

#include "selection/advsearchfixture.h"

using namespace AdvSearchFixture;

namespace {

// Both questions are compared as whole strings with what the answerer caught, so any change of
// wording in the dialog has to be made here too.
const char kCloseQuestion[] = "The advanced search has unsaved changes. Close and lose changes?";
const char kAddQuestion[] =
    "The search has unsaved changes. Add the units to the Selected Units window without saving the search?";

// Names the search in the save dialog and saves it for all users.
void answerSave(ModalAnswerer &driver, const QString &sName)
{
    // This only queues the step. It has to be called before the click that opens the save dialog,
    // because that click does not return until the modal dialog is closed. The name is captured by
    // value since the step runs after this function has returned.
    driver.then<ZlcAdvSearchSaveDlg>([sName](ZlcAdvSearchSaveDlg *pDialog) {
        QTest::qWait(40); // its controls are set up once its event loop runs
        pDialog->findChild<QLineEdit *>(QStringLiteral("lne_SearchName"))->setText(sName);
        QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
}

// Reads one column of a stored search over the shared connection, so changes the dialog has not
// yet saved don't show. The column name becomes part of the SQL text and can't be a bound value.
// NULL and an empty text both come back as an empty string.
QString stored(const QString &sColumn, quint32 nId)
{
    return TestDb::scalar(QStringLiteral("SELECT %1 FROM Clients_Advs WHERE ID = %2").arg(sColumn).arg(nId),
                          TestDb::sharedConnection())
        .toString();
}

} // namespace

// The tests share one session, and the rows of one must not reach the next. Each test therefore
// stores the searches it needs and checks either its own connection, for unsaved work, or the
// shared one, for what was saved.
class tst_ZlcAdvSearchDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls the private slots by name: initTestCase once at the start, init before each
    // test and each data row, and a slot ending in _data to fill the table for its test. A new
    // test has to be a private slot to be run.
    void initTestCase();
    void init();
    void unsavedNewSearchLeavesNothing();
    void saveAsNewOfNewSearch();
    void deleteAndMoveKeepOrder();
    void saveAsNewOfExistingAssisted();
    void saveAsNewOfExistingSql();
    void modeOfStoredSearch_data();
    void modeOfStoredSearch();
    void enabledStates();
    void switchToSqlAnsweredNo();
    void addWithUnsavedChangesRunsLastTest();
    void addWithoutTestFindsNothing();
    void runOnlyBuildsAsksAndRuns();
    void otherViewsWritesSurviveRollback();

private:
    Session m_session;
    QString m_sDatabase;
    ZlcGlobal *m_pGlobal = nullptr;
};

void tst_ZlcAdvSearchDlg::initTestCase()
{
    TESTDB_REQUIRE();
    // A failed check here makes Qt Test skip all the tests, so none of them runs without an open
    // session.
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();
}

void tst_ZlcAdvSearchDlg::init()
{
    // Tests compare absolute row counts, such as 1 search after a save or 0 after a close, so they
    // depend on starting from a reset database.
    QVERIFY(m_session.reset());
}

void tst_ZlcAdvSearchDlg::unsavedNewSearchLeavesNothing()
{
    // Id 0 opens a new search. The dialog is held by pointer so that it can be destroyed in the
    // middle of the test and the tables read once more afterwards.
    std::unique_ptr<ZlcAdvSearchDlg> dialog(new ZlcAdvSearchDlg(nullptr, 0, true));
    ZlcAdvSearchDlg *pDialog = dialog.get();
    pDialog->show();
    QVERIFY(!button(pDialog, "btn_SaveAsNew")->isEnabled());
    QTest::mouseClick(button(pDialog, "btn_AddCond"), Qt::LeftButton);
    QTest::mouseClick(button(pDialog, "btn_AddCond"), Qt::LeftButton);
    QCOMPARE(conditionsView(pDialog)->rowCount(), 2);
    QVERIFY(choose(pDialog, 0, "FieldName", QStringLiteral("Model")));
    QVERIFY(choose(pDialog, 0, "Operator", QStringLiteral("CONTAINS")));
    QVERIFY(type(pDialog, 0, "SearchValue", QStringLiteral("abc")));
    // Read over the dialog's own connection, which sees its open transaction. Each text is the
    // line number, a colon and the fields split by bars, so "0:|Model|CONTAINS|abc||" is the first
    // line with field, operator and value filled. The untouched second line is there too: adding a
    // line stores it at once, even when it is empty.
    QCOMPARE(linesSeenBy(pDialog->connectionName(), pDialog->searchId()),
             QStringList({"0:|Model|CONTAINS|abc||", "1:|||||"}));
    QVERIFY(button(pDialog, "btn_SaveAsNew")->isEnabled());
    QVERIFY(!button(pDialog, "btn_Save")->isEnabled()); // a new search is saved as new
    // Nothing of it is seen outside the dialog's session before a save.
    QCOMPARE(rowCount("Clients_Advs"), 0);

    ModalAnswerer yes;

    // The answer must be set up before the click, since the click blocks while the question is
    // open.
    yes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(button(pDialog, "btn_Close"), Qt::LeftButton);
    QCOMPARE(yes.texts(), QStringList{kCloseQuestion});
    QVERIFY(!pDialog->isVisible());
    // Asked over the dialog's own connection while the dialog still exists, which shows that
    // closing drops the lines and that this doesn't wait for the destructor.
    QCOMPARE(rowCount("Clients_Advsl", pDialog->connectionName()), 0);
    dialog.reset();
    QCOMPARE(rowCount("Clients_Advs"), 0);
    QCOMPARE(rowCount("Clients_Advsl"), 0);
}

void tst_ZlcAdvSearchDlg::saveAsNewOfNewSearch()
{
    ZlcAdvSearchDlg dialog(nullptr, 0, true);
    dialog.show();
    QTest::mouseClick(button(&dialog, "btn_AddCond"), Qt::LeftButton);
    QTest::mouseClick(button(&dialog, "btn_AddCond"), Qt::LeftButton);
    QVERIFY(choose(&dialog, 1, "FieldName", QStringLiteral("Grade")));
    // The id exists before the first save because the row is already written inside the dialog's
    // transaction. Saving keeps this id, so the checks below can look the row up by it.
    const quint32 nId = dialog.searchId();
    QVERIFY(nId > 0);

    ModalAnswerer driver;
    answerSave(driver, QStringLiteral("Grades"));
    QTest::mouseClick(button(&dialog, "btn_SaveAsNew"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(rowCount("Clients_Advs"), 1);
    QCOMPARE(stored(QStringLiteral("Name"), nId), QStringLiteral("Grades"));
    QCOMPARE(stored(QStringLiteral("User"), nId), QString(""));
    // The helper above returns an empty string for NULL as well, so a separate query proves that a
    // search for all users holds an empty user and not NULL.
    QVERIFY(!TestDb::scalar(QStringLiteral("SELECT User IS NULL FROM Clients_Advs"), TestDb::sharedConnection()).toBool());
    QCOMPARE(stored(QStringLiteral("SType"), nId), QStringLiteral("1"));
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nId), QStringList({"0:|||||", "1:|Grade||||"}));
    QVERIFY(!button(&dialog, "btn_Save")->isEnabled());

    // Still the same row: a new search stays new while the dialog is open.
    QVERIFY(!button(&dialog, "btn_SaveAsNew")->isEnabled());
    QVERIFY(choose(&dialog, 0, "FieldName", QStringLiteral("Model")));
    QVERIFY(button(&dialog, "btn_SaveAsNew")->isEnabled());
    // The same driver is used again: its first step is done, so finished() below speaks for this
    // second one.
    answerSave(driver, QStringLiteral("Grades again"));
    QTest::mouseClick(button(&dialog, "btn_SaveAsNew"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(rowCount("Clients_Advs"), 1);
    QCOMPARE(stored(QStringLiteral("Name"), nId), QStringLiteral("Grades again"));
    QCOMPARE(dialog.searchId(), nId);
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nId), QStringList({"0:|Model||||", "1:|Grade||||"}));
}

void tst_ZlcAdvSearchDlg::deleteAndMoveKeepOrder()
{
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("three"), 1, QString(),
                                    {"|Model|||", "|Grade|||", "|Chassis|||"});
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    GridTableView *pView = conditionsView(&dialog);
    const QString sOwn = dialog.connectionName();

    // Moving the first line up and the last line down must change nothing, so the order is checked
    // only after both clicks.
    pView->setFocusedRow(0);
    QTest::mouseClick(button(&dialog, "btn_MoveUp"), Qt::LeftButton);
    pView->setFocusedRow(2);
    QTest::mouseClick(button(&dialog, "btn_MoveDown"), Qt::LeftButton);
    QCOMPARE(linesSeenBy(sOwn, nId), QStringList({"0:|Model||||", "1:|Grade||||", "2:|Chassis||||"}));

    pView->setFocusedRow(2);
    QTest::mouseClick(button(&dialog, "btn_MoveUp"), Qt::LeftButton);
    // The focus follows the moved line: Chassis goes from row 2 to row 1 and Grade takes number 2.
    // Repeated clicks thus keep moving the same line.
    QCOMPARE(pView->focusedRow(), 1);
    QCOMPARE(linesSeenBy(sOwn, nId), QStringList({"0:|Model||||", "1:|Chassis||||", "2:|Grade||||"}));

    // Deleting the middle line must leave no gap in the numbers: Chassis held 1, so Grade drops
    // from 2 to 1.
    pView->setFocusedRow(1);
    QTest::mouseClick(button(&dialog, "btn_DelCondition"), Qt::LeftButton);
    QCOMPARE(linesSeenBy(sOwn, nId), QStringList({"0:|Model||||", "1:|Grade||||"}));
    QCOMPARE(pView->rowCount(), 2);

    QVERIFY(button(&dialog, "btn_Save")->isEnabled());
    QTest::mouseClick(button(&dialog, "btn_Save"), Qt::LeftButton);
    // The same two lines are now read over the shared connection, which proves that the save
    // committed them.
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nId), QStringList({"0:|Model||||", "1:|Grade||||"}));
    QVERIFY(!button(&dialog, "btn_Save")->isEnabled());
}

void tst_ZlcAdvSearchDlg::saveAsNewOfExistingAssisted()
{
    const quint32 nOriginal = storeSearch(m_sDatabase, QStringLiteral("models"), 1, QString(),
                                          {"|Model|EQUAL TO|a||AND", "|Grade|EQUAL TO|A||"});
    ZlcAdvSearchDlg dialog(nullptr, nOriginal, true);
    dialog.show();
    // This edit is still unsaved when the copy is made. It has to end up in the copy only: the
    // copy gets "b" while the original keeps "a".
    QVERIFY(type(&dialog, 0, "SearchValue", QStringLiteral("b")));
    ModalAnswerer driver;
    answerSave(driver, QStringLiteral("copy"));
    QTest::mouseClick(button(&dialog, "btn_SaveAsNew"), Qt::LeftButton);
    QVERIFY(driver.finished());
    // The id is read again after the save, because the dialog has moved on to the new row. For a
    // search that was new when opened, the id stays the same instead.
    const quint32 nCopy = dialog.searchId();
    QVERIFY(nCopy != nOriginal);
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nCopy),
             QStringList({"0:|Model|EQUAL TO|b||AND", "1:|Grade|EQUAL TO|A||"}));
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nOriginal),
             QStringList({"0:|Model|EQUAL TO|a||AND", "1:|Grade|EQUAL TO|A||"}));
    QCOMPARE(stored(QStringLiteral("Name"), nCopy), QStringLiteral("copy"));
    QCOMPARE(stored(QStringLiteral("SType"), nCopy), QStringLiteral("1"));

    // From now on the dialog edits the copy.
    QVERIFY(type(&dialog, 1, "SearchValue", QStringLiteral("C")));
    // No step is queued for a name here: a plain save writes to the copy under the name it already
    // has.
    QTest::mouseClick(button(&dialog, "btn_Save"), Qt::LeftButton);
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nCopy),
             QStringList({"0:|Model|EQUAL TO|b||AND", "1:|Grade|EQUAL TO|C||"}));
    QCOMPARE(linesSeenBy(TestDb::sharedConnection(), nOriginal).value(1), QStringLiteral("1:|Grade|EQUAL TO|A||"));
}

void tst_ZlcAdvSearchDlg::saveAsNewOfExistingSql()
{
    const quint32 nOriginal = storeSearch(m_sDatabase, QStringLiteral("sql"), 2, QStringLiteral("LotID = 1001"), {});
    ZlcAdvSearchDlg dialog(nullptr, nOriginal, true);
    dialog.show();
    auto *pText = dialog.findChild<QPlainTextEdit *>(QStringLiteral("ted_SQL"));
    QCOMPARE(pText->toPlainText(), QStringLiteral("LotID = 1001"));
    // The blanks in front and the line break at the end are there to be trimmed. The copy must
    // hold exactly "LotID = 1002".
    pText->setPlainText(QStringLiteral("  LotID = 1002\n"));
    ModalAnswerer driver;
    answerSave(driver, QStringLiteral("sql copy"));
    QTest::mouseClick(button(&dialog, "btn_SaveAsNew"), Qt::LeftButton);
    QVERIFY(driver.finished());
    const quint32 nCopy = dialog.searchId();
    QVERIFY(nCopy != nOriginal);
    QCOMPARE(stored(QStringLiteral("SType"), nCopy), QStringLiteral("2"));
    QCOMPARE(stored(QStringLiteral("SSQL"), nCopy), QStringLiteral("LotID = 1002"));
    QCOMPARE(stored(QStringLiteral("SSQL"), nOriginal), QStringLiteral("LotID = 1001"));

    // The word check comes first, on Save and Save as new alike.
    pText->setPlainText(QStringLiteral("Model = 'updated'"));
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(button(&dialog, "btn_Save"), Qt::LeftButton);
    QTest::mouseClick(button(&dialog, "btn_SaveAsNew"), Qt::LeftButton);
    const QString sRefusal = QStringLiteral("Tokens like insert, update, delete, alter etc. are not allowed. ");
    // One refusal for each click, and no name dialog in between. The text has "update" only as
    // part of a word inside a quoted value, and that is enough to be refused. The trailing blank
    // belongs to the message and is compared as well.
    QCOMPARE(ok.texts(), QStringList({sRefusal, sRefusal}));
    QCOMPARE(stored(QStringLiteral("SSQL"), nCopy), QStringLiteral("LotID = 1002"));
    // The original and the first copy make two. The refused Save as new added no third row.
    QCOMPARE(rowCount("Clients_Advs"), 2);
}

void tst_ZlcAdvSearchDlg::modeOfStoredSearch_data()
{
    // The column names and types must match the QFETCH lines of the test, or the fetch fails at
    // run time.
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("assisted");
    QTest::newRow("0 is SQL") << 0 << false;
    QTest::newRow("1 is assisted") << 1 << true;
    QTest::newRow("2 is SQL") << 2 << false;
}

void tst_ZlcAdvSearchDlg::modeOfStoredSearch()
{
    // The fetched variable hides the fixture's type() helper, so that helper can't be called by
    // its plain name in this function.
    QFETCH(int, type);
    QFETCH(bool, assisted);
    // Every row stores the same SQL text, also the assisted one, so the mode can only come from
    // the type number and not from whether a text is present.
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("kind"), type, QStringLiteral("LotID = 1"), {});
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    auto *pAssisted = dialog.findChild<QRadioButton *>(QStringLiteral("rbt_Assisted"));
    auto *pSql = dialog.findChild<QRadioButton *>(QStringLiteral("rbt_SQL"));
    QCOMPARE(pAssisted->isChecked(), assisted);
    QCOMPARE(pSql->isChecked(), !assisted);
    // The mode of a stored search can't be switched, whichever it is. A new search has this choice
    // open, as enabledStates checks.
    QVERIFY(!pAssisted->isEnabled());
    QVERIFY(!pSql->isEnabled());
    // isVisible() is true only when the parents are shown too, so these checks depend on the
    // show() call above.
    QCOMPARE(dialog.findChild<QPlainTextEdit *>(QStringLiteral("ted_SQL"))->isVisible(), !assisted);
    QCOMPARE(conditionsView(&dialog)->grid()->isVisible(), assisted);
    QCOMPARE(button(&dialog, "btn_AddCond")->isVisible(), assisted);
    // A stored search can be copied without any change, while a new one first needs something to
    // save.
    QVERIFY(button(&dialog, "btn_SaveAsNew")->isEnabled());
    QVERIFY(!button(&dialog, "btn_Save")->isEnabled());
}

void tst_ZlcAdvSearchDlg::enabledStates()
{
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("one line"), 1, QString(), {"|Model|||"});
    {
        // The inner block destroys this dialog before the line count and before the second dialog
        // is opened.
        ZlcAdvSearchDlg dialog(nullptr, nId, true);
        dialog.show();
        QVERIFY(!button(&dialog, "btn_Save")->isEnabled());
        conditionsView(&dialog)->setFocusedRow(0);
        QTest::mouseClick(button(&dialog, "btn_DelCondition"), Qt::LeftButton);
        QCOMPARE(conditionsView(&dialog)->rowCount(), 0);
        // Removing the last line counts as a change, and a search without lines can be saved.
        QVERIFY(button(&dialog, "btn_Save")->isEnabled());
        QTest::mouseClick(button(&dialog, "btn_Save"), Qt::LeftButton);
        // Closing after a save asks nothing.
        ModalAnswerer no;
        // Should a question appear after all, No answers it, so the test fails on the checks below
        // instead of hanging in a modal box.
        no.pressOnEveryBox(QMessageBox::No);
        dialog.close();
        QVERIFY(no.texts().isEmpty());
        QVERIFY(!dialog.isVisible());
    }
    QCOMPARE(rowCount("Clients_Advsl"), 0);
    ZlcAdvSearchDlg fresh(nullptr, 0, true);
    fresh.show();
    QVERIFY(fresh.findChild<QRadioButton *>(QStringLiteral("rbt_Assisted"))->isEnabled());
    QVERIFY(!button(&fresh, "btn_SaveAsNew")->isEnabled());
    QVERIFY(!button(&fresh, "btn_Save")->isEnabled());
    for (const char *pAlways : {"btn_TestFullCondition", "btn_AddToSelected", "btn_Close"})
        QVERIFY(button(&fresh, pAlways)->isEnabled());
}

void tst_ZlcAdvSearchDlg::switchToSqlAnsweredNo()
{
    ZlcAdvSearchDlg dialog(nullptr, 0, true);
    dialog.show();
    QTest::mouseClick(button(&dialog, "btn_AddCond"), Qt::LeftButton);
    auto *pSql = dialog.findChild<QRadioButton *>(QStringLiteral("rbt_SQL"));
    {
        ModalAnswerer no;
        no.pressOnEveryBox(QMessageBox::No);
        // A radio button reacts only within its indicator and label. The default click goes to the
        // middle of the widget, which can lie beyond a short label, so the click is aimed at 8
        // pixels from the left edge.
        QTest::mouseClick(pSql, Qt::LeftButton, {}, QPoint(8, pSql->height() / 2));
        QCOMPARE(no.texts(),
                 QStringList{"Changing to SQL mode will delete the existing condition lines. Continue?"});
    }
    // After No the choice has to go back to assisted, and the one line must still be there.
    QVERIFY(dialog.findChild<QRadioButton *>(QStringLiteral("rbt_Assisted"))->isChecked());
    QCOMPARE(conditionsView(&dialog)->rowCount(), 1);
    {
        ModalAnswerer yes;
        yes.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(pSql, Qt::LeftButton, {}, QPoint(8, pSql->height() / 2));
    }
    QVERIFY(pSql->isChecked());
    // After Yes the lines are gone from the dialog's transaction at once, without waiting for a
    // save.
    QCOMPARE(linesSeenBy(dialog.connectionName(), dialog.searchId()), QStringList());
    QVERIFY(dialog.findChild<QPlainTextEdit *>(QStringLiteral("ted_SQL"))->isVisible());
}

void tst_ZlcAdvSearchDlg::addWithUnsavedChangesRunsLastTest()
{
    // The placeholder stands where a date goes, and running the condition opens the parameters
    // dialog to ask for it.
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("dated"), 1, QString(),
                                    {"|Audit Date|GREATER THAN OR EQUAL TO|<INITIAL DATE?>||"});
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    ModalAnswerer driver;
    driver.then<ZlcAdvSearchParamsDlg>([](ZlcAdvSearchParamsDlg *pParams) {
        pParams->findChild<QDateEdit *>(QStringLiteral("dte_Init"))->setDate(QDate(2024, 12, 30));
        QTest::mouseClick(pParams->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(resultText(&dialog), QStringLiteral("3 Units"));
    // Changed after the test run, so the line on screen and the last tested statement now differ:
    // 2030-01-01 against 2024-12-30.
    QVERIFY(type(&dialog, 0, "SearchValue", QStringLiteral("2030-01-01")));

    ModalAnswerer yes;

    yes.pressOnEveryBox(QMessageBox::Yes);
    QTest::mouseClick(button(&dialog, "btn_AddToSelected"), Qt::LeftButton);
    QCOMPARE(yes.texts(), QStringList{kAddQuestion});
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    // Going on without saving drops the edit, so the line is back to its placeholder.
    QCOMPARE(linesSeenBy(dialog.connectionName(), nId).value(0),
             QStringLiteral("0:|Audit Date|GREATER THAN OR EQUAL TO|<INITIAL DATE?>||"));
    // No second date dialog: a step for it would stay unused.
    driver.then<ZlcAdvSearchParamsDlg>([](ZlcAdvSearchParamsDlg *pParams) { pParams->reject(); }, ModalAnswerer::Match::AnyWindow);
    // The units come from the statement that was tested, with 2024-12-30 already filled in.
    // Neither the dropped 2030 date nor a new question plays a part.
    QVERIFY(dialog.findUnits());
    QVERIFY(!driver.finished());
    QStringList expected;
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    QVERIFY(query.exec(QStringLiteral("SELECT UnitID FROM Units WHERE DATE(Audited) >= '2024-12-30'")));
    while (query.next())
        expected << query.value(0).toString();
    QCOMPARE(dialog.foundUnitIds(), expected);
}

void tst_ZlcAdvSearchDlg::addWithoutTestFindsNothing()
{
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("plain"), 1, QString(), {"|Model|EQUAL TO|zz||"});
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    // No answerer is set up, because with nothing changed the button closes the dialog without
    // asking.
    QTest::mouseClick(button(&dialog, "btn_AddToSelected"), Qt::LeftButton);
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    // The stored line is complete, but no test run has left a statement behind. The dialog doesn't
    // build one from the line at this point, so the run fails with one message and no units.
    QVERIFY(!dialog.findUnits());
    // The size is checked first because first() must not be called on an empty list.
    QCOMPARE(ok.texts().size(), 1);
    QVERIFY2(ok.texts().first().contains(QLatin1String("SQL syntax")), qPrintable(ok.texts().first()));
    QVERIFY(dialog.foundUnitIds().isEmpty());
}

void tst_ZlcAdvSearchDlg::runOnlyBuildsAsksAndRuns()
{
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("between"), 2,
                                    QStringLiteral("Audited between <INITIAL DATE?> and <FINAL DATE?>"), {});
    const int before = rowCount("Clients_Advs");
    // With false as the last argument the dialog is never shown. findUnits() does all the work
    // itself: it takes the stored text, asks for the dates and runs the result.
    ZlcAdvSearchDlg dialog(nullptr, nId, false);
    ModalAnswerer driver;
    driver.then<ZlcAdvSearchParamsDlg>([](ZlcAdvSearchParamsDlg *pParams) {
        // The two dates replace their placeholders, so the condition becomes Audited between
        // '2024-12-01' and '2024-12-31', the same as in the comparison query below.
        pParams->findChild<QDateEdit *>(QStringLiteral("dte_Init"))->setDate(QDate(2024, 12, 1));
        pParams->findChild<QDateEdit *>(QStringLiteral("dte_Fin"))->setDate(QDate(2024, 12, 31));
        QTest::mouseClick(pParams->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow);
    QVERIFY(dialog.findUnits());
    QVERIFY(driver.finished());
    QVERIFY(!dialog.isVisible());
    QStringList expected;
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    QVERIFY(query.exec(QStringLiteral("SELECT UnitID FROM Units WHERE Audited between '2024-12-01' and '2024-12-31'")));
    while (query.next())
        expected << query.value(0).toString();
    // Without this check two empty lists would compare as equal and the test would prove nothing.
    QVERIFY(!expected.isEmpty());
    QCOMPARE(dialog.foundUnitIds(), expected);
    QCOMPARE(rowCount("Clients_Advs"), before);

    // A cancelled date dialog stops the run without a statement.
    driver.then<ZlcAdvSearchParamsDlg>([](ZlcAdvSearchParamsDlg *pParams) { pParams->reject(); }, ModalAnswerer::Match::AnyWindow);
    QVERIFY(!dialog.findUnits());
    QVERIFY(driver.finished());
    // The same dialog found units in the run before, so an empty list shows that a cancelled run
    // also clears the earlier result.
    QVERIFY(dialog.foundUnitIds().isEmpty());
}

void tst_ZlcAdvSearchDlg::otherViewsWritesSurviveRollback()
{
    // A row left from an earlier run would let the last check pass without this test's own write.
    QVERIFY(TestDb::exec(QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'TimerRow'"), TestDb::sharedConnection()));
    std::unique_ptr<ZlcAdvSearchDlg> dialog(new ZlcAdvSearchDlg(nullptr, 0, true));
    ZlcAdvSearchDlg *pDialog = dialog.get();
    pDialog->show();
    // Another view's timer keeps writing through the shared connection.
    QTimer timer;
    int nWrites = 0;
    connect(&timer, &QTimer::timeout, [&nWrites] {
        // Counts only a successful insert. A failed one is tried again at the next tick, and after
        // the first success the timer does nothing more, so there is a single row to look for.
        if (nWrites == 0 && TestDb::exec(QStringLiteral("INSERT INTO Clients_Params (Name, Data) VALUES "
                                                        "('TimerRow', 'kept')"),
                                         TestDb::sharedConnection()))
            ++nWrites;
    });
    timer.start(5);
    QTest::mouseClick(button(pDialog, "btn_AddCond"), Qt::LeftButton);
    // Waits with the event loop running, as the timer can't fire otherwise. The write has to be
    // done before the close below rolls the dialog's work back.
    QTRY_COMPARE(nWrites, 1);
    ModalAnswerer yes;
    yes.pressOnEveryBox(QMessageBox::Yes);
    pDialog->close();
    QCOMPARE(yes.texts(), QStringList{kCloseQuestion});
    dialog.reset();
    timer.stop();
    // The row was written over the shared connection and the rollback happens on the dialog's own
    // one, so the row must stay. If both used one connection, it would be lost along with the
    // unsaved search.
    QCOMPARE(TestDb::scalar(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'TimerRow'"),
                            TestDb::sharedConnection())
                 .toString(),
             QStringLiteral("kept"));
    QCOMPARE(rowCount("Clients_Advs"), 0);
    QCOMPARE(rowCount("Clients_Advsl"), 0);
}

// Provides main() with a QApplication, which the widgets need. The class with Q_OBJECT is declared
// in this source file, so its moc file has to be included after it.
QTEST_MAIN(tst_ZlcAdvSearchDlg)
#include "tst_zlcadvsearchdlg.moc"
