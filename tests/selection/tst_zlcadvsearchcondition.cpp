// How searches become conditions and what their tests and runs find: the
// translation of assisted lines (text and bound values), the date keywords
// by the workstation's and by the server's date, the refusals, SQL mode
// with its date placeholders, the test's result display, and the owner
// limit around every condition.
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QtTest>

#include "selection/zlcadvsearchcondition.h"
#include "selection/zlcadvsearchparamsdlg.h"
#include "selection/zlcconditioncheck.h"
#include "selection/zlcsearchclock.h"

#include "selection/advsearchfixture.h"
#include "platform/zlcsettings.h"

using namespace AdvSearchFixture;

// Opens searches in the dialog as a user would, presses its test button and compares the message
// boxes, the condition text, the bound values and the units found. Data functions supply rows;
// assisted lines and most SQL conditions are first stored as root and then loaded by their id,
// while a few tests type the SQL into a new dialog. All tests share one database and one set of
// globals, so what a test finds depends on the user, the clock and the audit mode, which init()
// puts back before each row. The owner limit and the time limit are also checked on a second
// dialog that is never shown and runs the search directly.
Q_DECLARE_METATYPE(QVariantList)

namespace {

// Compared as a whole with the box the dialog shows, so a changed wording there has to be changed
// here too.
const char kWithinRefusal[] = "Audit Date <WITHIN RANGE> can only be <TODAY>, <CURRENT WEEK>, <LAST WEEK>, "
                              "<CURRENT MONTH>, <LAST MONTH> or <CURRENT YEAR>";
const char kWordRefusal[] = "Tokens like insert, update, delete, alter etc. are not allowed.";
// A unit list of just this entry makes translation() return after the text and the values. An
// empty list is different: it demands that the search finds no unit.
const char kSkip[] = "*"; // units not compared

// The tests state which units are found, not in which order, so the ids are put in numeric order
// first: as text "10" would come before "9". The list is taken by value, and the caller's copy
// keeps its order.
QStringList sorted(QStringList list)
{
    std::sort(list.begin(), list.end(), [](const QString &a, const QString &b) { return a.toInt() < b.toInt(); });
    return list;
}

// Replaces the whole text at once, so nothing of an earlier condition remains. The editor is found
// by its object name and the pointer is not checked: renaming ted_SQL in the dialog crashes the
// tests here.
void setSqlText(QWidget *pDialog, const QString &sText)
{
    pDialog->findChild<QPlainTextEdit *>(QStringLiteral("ted_SQL"))->setPlainText(sText);
}

} // namespace

class tst_ZlcAdvSearchCondition : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void translation_data();
    void translation();
    void refusals_data();
    void refusals();
    void sqlDates_data();
    void sqlDates();
    void sqlRefusedWords();
    void failingAndGoodTest_data();
    void failingAndGoodTest();
    void ownerLimit_data();
    void ownerLimit();
    void sqlTimeLimit();

private:
    // Lives as long as the test object, because the database and the globals it provides are used
    // by every test.
    Session m_session;
    // storeSearch() needs the name because it writes as root to a named database, not through the
    // session of a dialog.
    QString m_sDatabase;
    // Borrowed from m_session and not deleted here; null until initTestCase() has run.
    ZlcGlobal *m_pGlobal = nullptr;
};

// The name and the globals are read only once open() has succeeded. A failed QVERIFY returns from
// here, and Qt Test then runs none of the test functions.
void tst_ZlcAdvSearchCondition::initTestCase()
{
    TESTDB_REQUIRE();
    QVERIFY(m_session.open());
    m_sDatabase = m_session.databaseName();
    m_pGlobal = m_session.global();
}

// Qt Test calls this before every data row, not just once per function. A row may therefore change
// the user, the clock or the stored searches without undoing it.
void tst_ZlcAdvSearchCondition::init()
{
    QVERIFY(m_session.reset());
}

// The expected text is compared blank for blank, so the runs of spaces in it matter. Values that
// the user entered appear as ? and are listed in "values"; dates worked out from a period keyword
// stand in the text itself.
void tst_ZlcAdvSearchCondition::translation_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QDate>("today");     // the workstation's
    QTest::addColumn<QString>("serverNow"); // the server's, empty: as it is
    QTest::addColumn<QString>("text");
    QTest::addColumn<QVariantList>("values");
    QTest::addColumn<QStringList>("units");

    const QDate someDay(2025, 6, 10);
    // The value is upper-cased and gets a % only at its end. So 'abc100', 'ABC-2' and 'abcd' match
    // whatever their case, while unit 2 with 'xabc' does not.
    QTest::newRow("CONTAINS begins with, upper-cased")
        << QStringList{"|Model|CONTAINS|abc||"} << someDay << QString() << " Model LIKE ?  "
        << QVariantList{"ABC%"} << QStringList{"1", "3", "5"};
    // The second line adds three blanks to the text, but no condition and no value, so the units
    // are those of the row before.
    QTest::newRow("an empty line adds blanks only")
        << QStringList{"|Model|CONTAINS|abc||", "|||||"} << someDay << QString() << " Model LIKE ?     "
        << QVariantList{"ABC%"} << QStringList{"1", "3", "5"};
    // Lot 1001 gives units 1, 2, 6 and 7, and the second line adds unit 8. The brackets are copied
    // into the text, while both numbers are bound as strings.
    QTest::newRow("brackets and connectors")
        << QStringList{"((|Lot ID|EQUAL TO|1001||OR", "|Unit ID|GREATER THAN|7|))|"} << someDay << QString()
        << " ((LotID = ? OR  UnitID > ?))  " << QVariantList{"1001", "7"}
        << QStringList{"1", "2", "6", "7", "8"};
    // A unit never audited carries the date 2001-01-01 00:00:00 instead of NULL. The question thus
    // becomes a plain comparison with that date, which only unit 2 has.
    QTest::newRow("IS AUDITED equal to NO")
        << QStringList{"|<IS AUDITED [YES/NO]>|EQUAL TO|<NO>||"} << someDay << QString()
        << " Audited = '2001-01-01 00:00:00'   " << QVariantList() << QStringList{"2"};
    QTest::newRow("IS AUDITED not equal to NO")
        << QStringList{"|<IS AUDITED [YES/NO]>|NOT EQUAL TO|<NO>||"} << someDay << QString()
        << " Audited <> '2001-01-01 00:00:00'   " << QVariantList() << QStringList{"1", "3", "4", "5", "6", "7", "8"};
    // Only RAudited is looked at, and unit 3 alone has a second audit. Unit 2 is therefore found
    // as well, although it has no first audit either.
    QTest::newRow("1st audit only, never audited too")
        << QStringList{"|<AUDIT NUMBER [1st/2nd]>|EQUAL TO|<1st AUDIT>||"} << someDay << QString()
        << " RAudited = '2001-01-01 00:00:00'   " << QVariantList() << QStringList{"1", "2", "4", "5", "6", "7", "8"};
    // From January the period goes back into the year before. Both ends are included: unit 6 at
    // 00:00:00 on 1 December and unit 3 at 23:59:59 on 31 December are found, unit 7 one second
    // before and unit 8 one second after are not.
    QTest::newRow("previous month on 15 January")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<PREVIOUS MONTH>||"} << QDate(2025, 1, 15) << QString()
        << " Audited BETWEEN '2024-12-01 00:00:00' AND '2024-12-31 23:59:59'  " << QVariantList()
        << QStringList{"1", "3", "4", "6"};
    // February has no 31st, so the period cannot come from changing the month number of today's
    // date. It has to reach the real last day, here the 29th, on which unit 5 was audited.
    QTest::newRow("previous month on 31 March of a leap year")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<PREVIOUS MONTH>||"} << QDate(2024, 3, 31) << QString()
        << " Audited BETWEEN '2024-02-01 00:00:00' AND '2024-02-29 23:59:59'  " << QVariantList()
        << QStringList{"5"};
    QTest::newRow("previous month on 31 March")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<PREVIOUS MONTH>||"} << QDate(2023, 3, 31) << QString()
        << " Audited BETWEEN '2023-02-01 00:00:00' AND '2023-02-28 23:59:59'  " << QVariantList() << QStringList();
    QTest::newRow("current month and year")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<CURRENT MONTH>||OR",
                       "|Audit Date|WITHIN TIME PERIOD|<CURRENT YEAR>||"}
        << QDate(2024, 11, 20) << QString()
        << " Audited BETWEEN '2024-11-01 00:00:00' AND '2024-11-30 23:59:59' OR  Audited BETWEEN "
           "'2024-01-01 00:00:00' AND '2024-12-31 23:59:59'  "
        << QVariantList() << QStringList{"1", "3", "4", "5", "6", "7"};
    // The week is the server's: the workstation's date is in June. Mode 3 of YEARWEEK counts weeks
    // from Monday and keeps a week whole across the year's end, so 2 January 2025 lies in the week
    // from 30 December to 5 January, with units 4, 3 and 8.
    QTest::newRow("current week across New Year")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<CURRENT WEEK>||"} << someDay
        << "2025-01-02 12:00:00" << "  ( YEARWEEK(Audited, 3) = YEARWEEK(CURDATE(), 3) )   " << QVariantList()
        << QStringList{"3", "4", "8"};
    // One week before 8 January is 1 January 2025, which lies in the same week as in the row above
    // and gives the same units.
    QTest::newRow("last week")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<LAST WEEK>||"} << someDay << "2025-01-08 12:00:00"
        << "  ( YEARWEEK(Audited, 3) = YEARWEEK(DATE_ADD(CURDATE(), INTERVAL -1 WEEK ), 3) )   " << QVariantList()
        << QStringList{"3", "4", "8"};
    QTest::newRow("today by the server")
        << QStringList{"|Audit Date|WITHIN TIME PERIOD|<TODAY>||"} << someDay << "2024-12-30 18:00:00"
        << " DATE(Audited) = CURDATE()   " << QVariantList() << QStringList{"4"};
    // Whole days are compared, so unit 5, audited at noon of that very day, is not before today.
    // Unit 2 is found because its date for "never audited" is earlier than any real one.
    QTest::newRow("audit date before today")
        << QStringList{"|Audit Date|LESS THAN|<TODAY>||"} << someDay << "2024-02-29 18:00:00"
        << " DATE(Audited)  <  CURDATE()  " << QVariantList() << QStringList{"2"};
    // Under Audit Date this keyword is bound as it stands. The next row shows the contrast:
    // another field turns it into the first moment of the workstation's year, 2025-01-01 00:00:00.
    QTest::newRow("audit date keeps a keyword as text")
        << QStringList{"|Audit Date|GREATER THAN|<BEG. OF YEAR>||"} << someDay << QString()
        << " DATE(Audited) > ?  " << QVariantList{"<BEG. OF YEAR>"} << QStringList{kSkip};
    QTest::newRow("a plain field expands a keyword")
        << QStringList{"|Serial Number|GREATER THAN|<BEG. OF YEAR>||"} << someDay << QString()
        << " SerialNumber > ?  " << QVariantList{"2025-01-01 00:00:00"} << QStringList();
    QTest::newRow("end of month")
        << QStringList{"|Warehouse loc.|LESS THAN OR EQUAL TO|<END OF MONTH>||"} << QDate(2024, 2, 3) << QString()
        << " WarehLocation <= ?  " << QVariantList{"2024-02-29 23:59:59"} << QStringList{kSkip};
    // The label is understood although this test never turns double auditing on, so a search
    // stored under one mode still works under the other. Only unit 3, audited again on 2025-01-05,
    // is late enough.
    QTest::newRow("second audit date, double auditing's label")
        << QStringList{"|2nd Audit Date|GREATER THAN|2025-01-01||"} << someDay << QString()
        << " DATE(RAudited) > ?  " << QVariantList{"2025-01-01"} << QStringList{"3"};
}

void tst_ZlcAdvSearchCondition::translation()
{
    QFETCH(QStringList, lines);
    QFETCH(QDate, today);
    QFETCH(QString, serverNow);
    QFETCH(QString, text);
    QFETCH(QVariantList, values);
    QFETCH(QStringList, units);
    ZlcSearchClock::setTodayForTests(today);
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("t"), 1, QString(), lines);
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    // SET timestamp moves CURDATE() for one session only. It must go to the dialog's own
    // connection, thus after the dialog is built, and before the click that runs the query.
    if (!serverNow.isEmpty())
        QVERIFY(setServerNow(dialog.connectionName(), serverNow));
    // Has to exist before the click: a modal box would keep mouseClick() from returning until
    // something answers it. An empty list of texts afterwards means that no box came up.
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QCOMPARE(ok.texts(), QStringList());
    QCOMPARE(dialog.conditionText(), text);
    QCOMPARE(dialog.conditionValues(), values);
    if (units == QStringList{kSkip})
        return;
    QCOMPARE(sorted(resultUnits(&dialog)), units);
    QCOMPARE(resultText(&dialog), QStringLiteral("%1 Units").arg(units.size()));
}

// Each row is the first line of a search; refusals() adds the second. Field, operator, brackets
// and connector become part of the SQL text and cannot be bound like a value, so only entries the
// lists offer are accepted.
void tst_ZlcAdvSearchCondition::refusals_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("message");
    QTest::newRow("IS AUDITED with another operator")
        << "|<IS AUDITED [YES/NO]>|GREATER THAN|<YES>||" << "IS AUDITED can only be EQUAL/NOT EQUAL to YES/NO";
    QTest::newRow("IS AUDITED with another value")
        << "|<IS AUDITED [YES/NO]>|EQUAL TO|yes||" << "IS AUDITED can only be EQUAL/NOT EQUAL to YES/NO";
    QTest::newRow("AUDIT NUMBER with another value")
        << "|<AUDIT NUMBER [1st/2nd]>|EQUAL TO|<YES>||" << "AUDIT NUMBER can only be EQUAL/NOT EQUAL to 1st/2nd";
    QTest::newRow("a period that is no keyword")
        << "|Audit Date|WITHIN TIME PERIOD|2024-01-01||" << kWithinRefusal;
    QTest::newRow("a plain-path keyword as a period")
        << "|Audit Date|WITHIN TIME PERIOD|<BEG. OF YEAR>||" << kWithinRefusal;
    // The message counts lines from 1, while storeSearch() stores their order from 0.
    const QString sBadLine = QStringLiteral("Line 1 of the search cannot be used: its field, operator, brackets or "
                                            "AND/OR are not ones the lists offer.");
    QTest::newRow("a stored bracket with other characters") << "(x|Model|EQUAL TO|a||" << sBadLine;
    QTest::newRow("a right bracket with other characters") << "|Model|EQUAL TO|a|) OR 1=1 (|" << sBadLine;
    QTest::newRow("an unknown field") << "|Colour|EQUAL TO|red||" << sBadLine;
    QTest::newRow("a column name instead of the label") << "|SerialNumber|EQUAL TO|red||" << sBadLine;
    QTest::newRow("an unknown operator") << "|Model|LIKE|a||" << sBadLine;
    QTest::newRow("an unknown connector") << "|Model|EQUAL TO|a||XOR" << sBadLine;
    // Every cell here is one the lists offer, and with the second line the brackets even balance
    // in number. But they close before they open: inside the brackets put around a condition this
    // would read (Model = ?) OR (UnitID > ?), two separate terms.
    QTest::newRow("brackets that leave the condition")
        << "|Model|EQUAL TO|zz|)|OR" << ZlcConditionCheck::shapeMessage();
}

void tst_ZlcAdvSearchCondition::refusals()
{
    QFETCH(QString, line);
    QFETCH(QString, message);
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("r"), 1, QString(),
                                    {line, QStringLiteral("(|Unit ID|GREATER THAN|0||")});
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QCOMPARE(ok.texts(), QStringList{message});
    QCOMPARE(resultText(&dialog), QString());
    QCOMPARE(resultUnits(&dialog), QStringList());
    // The same search is refused when the methods are called directly, without the button. The
    // answerer must still be alive here, since findUnits() reports a refusal in a box too.
    QVERIFY(!dialog.buildCondition());
    QVERIFY(!dialog.findUnits());
    QVERIFY(dialog.foundUnitIds().isEmpty());
}

void tst_ZlcAdvSearchCondition::sqlDates_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<bool>("initialEnabled");
    QTest::addColumn<bool>("finalEnabled");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("units");
    // A date without a time means midnight. Unit 3, audited at 23:59:59 on 31 December, is
    // therefore outside the range, and so is unit 6 of 1 December, because the test picks the 2nd
    // as the initial date.
    QTest::newRow("both dates") << "Audited between <INITIAL DATE?> and <FINAL DATE?>" << true << true
                                << "Audited between '2024-12-02' and '2024-12-31'" << QStringList{"1", "4"};
    QTest::newRow("final date only") << "Audited < <FINAL DATE?> and LotID = 1001" << false << true
                                     << "Audited < '2024-12-31' and LotID = 1001"
                                     << QStringList{"1", "2", "6", "7"};
}

void tst_ZlcAdvSearchCondition::sqlDates()
{
    QFETCH(QString, sql);
    QFETCH(bool, initialEnabled);
    QFETCH(bool, finalEnabled);
    QFETCH(QString, condition);
    QFETCH(QStringList, units);
    // The final date is proposed from this clock and the test does not change it, so the expected
    // condition depends on this day.
    ZlcSearchClock::setTodayForTests(QDate(2024, 12, 31));
    ZlcAdvSearchDlg dialog(nullptr, 0, true);
    dialog.show();
    auto *pSql = dialog.findChild<QRadioButton *>(QStringLiteral("rbt_SQL"));
    // A radio button reacts only on its indicator and label, and the default click goes to the
    // middle of the widget, which can lie beyond them. Eight pixels from the left hits the
    // indicator.
    QTest::mouseClick(pSql, Qt::LeftButton, {}, QPoint(8, pSql->height() / 2));
    QVERIFY(pSql->isChecked());
    setSqlText(&dialog, sql);
    ModalAnswerer driver;
    QString sShownInitial;
    bool bInitial = false, bFinal = false;
    QDate shownFinal;
    // Set up before the click, which does not return while the parameter dialog is open. The
    // lambda only copies what it sees: a failed QCOMPARE inside it would leave the lambda and not
    // the test.
    driver.then<ZlcAdvSearchParamsDlg>([&](ZlcAdvSearchParamsDlg *pParams) {
        auto *pInit = pParams->findChild<QDateEdit *>(QStringLiteral("dte_Init"));
        auto *pFin = pParams->findChild<QDateEdit *>(QStringLiteral("dte_Fin"));
        bInitial = pInit->isEnabled();
        bFinal = pFin->isEnabled();
        sShownInitial = pInit->text();
        shownFinal = pFin->date();
        if (bInitial)
            pInit->setDate(QDate(2024, 12, 2));
        QTest::mouseClick(pParams->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
    }, ModalAnswerer::Match::AnyWindow, QStringLiteral("Date parameters"));
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(bInitial, initialEnabled);
    QCOMPARE(bFinal, finalEnabled);
    QCOMPARE(shownFinal, QDate(2024, 12, 31));
    if (!initialEnabled)
        QCOMPARE(sShownInitial.trimmed(), QString());
    QCOMPARE(dialog.conditionText(), condition);
    QCOMPARE(sorted(resultUnits(&dialog)), units);

    // Cancelled, the test stops: the earlier result stays.
    driver.then<ZlcAdvSearchParamsDlg>([](ZlcAdvSearchParamsDlg *pParams) { pParams->reject(); }, ModalAnswerer::Match::AnyWindow);
    // If this ran despite the cancelling, it would show units 3 and 8 and not the earlier ones, so
    // an unchanged list proves that nothing was run.
    setSqlText(&dialog, QStringLiteral("LotID = 1002 and Audited > <FINAL DATE?>"));
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QVERIFY(driver.finished());
    QCOMPARE(sorted(resultUnits(&dialog)), units);
}

// The check looks at the bare text and does not parse it: "update" inside the longer word
// 'updated', and inside quotes, is enough for a refusal. Upper and lower case make no difference,
// as the texts below show.
void tst_ZlcAdvSearchCondition::sqlRefusedWords()
{
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("s"), 2, QStringLiteral("Model = 'updated'"), {});
    ZlcAdvSearchDlg dialog(nullptr, nId, true);
    dialog.show();
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QCOMPARE(ok.texts(), QStringList{kWordRefusal});
    QCOMPARE(resultText(&dialog), QString());
    for (const char *pText : {"DELETE FROM Units", "x = 'Insert'", "LotID IN (SELECT 1) AND 'alter' = 'x'"})
        QVERIFY2(!ZlcAdvSearchCondition::sqlTextAllowed(QLatin1String(pText)), pText);
    QVERIFY(ZlcAdvSearchCondition::sqlTextAllowed(QStringLiteral("Model = 'upd ate'")));
}

void tst_ZlcAdvSearchCondition::failingAndGoodTest_data()
{
    QTest::addColumn<bool>("doubleAuditing");
    QTest::addColumn<QStringList>("captions"); // of Audited, Grade, User
    QTest::addColumn<bool>("secondShown");
    QTest::newRow("single audit") << false << QStringList{"Audited", "Grade", "User"} << false;
    QTest::newRow("double auditing") << true
                                     << QStringList{"1st Audit date", "1st Audit grade", "1st Audit user"} << true;
}

void tst_ZlcAdvSearchCondition::failingAndGoodTest()
{
    QFETCH(bool, doubleAuditing);
    QFETCH(QStringList, captions);
    QFETCH(bool, secondShown);
    // Set before the dialog is built. The result grid has 15 columns in both modes; the mode
    // changes captions and hides or shows the columns of the second audit.
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    ZlcAdvSearchDlg dialog(nullptr, 0, true);
    dialog.show();
    GridTableView *pResults = resultsView(&dialog);
    QCOMPARE(pResults->columns().size(), 15);
    QCOMPARE(pResults->columnByName(QStringLiteral("UnitID"))->caption(), QStringLiteral("Unit ID"));
    QCOMPARE(QStringList({pResults->columnByName(QStringLiteral("Audited"))->caption(),
                          pResults->columnByName(QStringLiteral("Grade"))->caption(),
                          pResults->columnByName(QStringLiteral("User"))->caption()}),
             captions);
    for (const char *pSecond : {"RAudited", "RGrade", "RUser"})
        QCOMPARE(pResults->columnByName(QLatin1String(pSecond))->isVisible(), secondShown);
    QTest::mouseClick(button(&dialog, "btn_AddCond"), Qt::LeftButton);
    QComboBox *pFields = openCombo(&dialog, 0, "FieldName");
    QVERIFY(pFields);
    // Double auditing offers three more fields. A field added to the dialog's list changes both
    // numbers.
    QCOMPARE(pFields->count(), doubleAuditing ? 20 : 17);
    conditionsView(&dialog)->postEditor();

    auto *pSql = dialog.findChild<QRadioButton *>(QStringLiteral("rbt_SQL"));
    {
        // Leaving assisted mode with a line in the grid may ask for a confirmation. The braces end
        // this answerer before the next one, which presses OK instead of Yes.
        ModalAnswerer yes;
        yes.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(pSql, Qt::LeftButton, {}, QPoint(8, pSql->height() / 2));
    }
    setSqlText(&dialog, QStringLiteral("LotID = 1002"));
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QCOMPARE(resultText(&dialog), QStringLiteral("4 Units"));
    QCOMPARE(resultStyle(&dialog), QStringLiteral("QLabel#lbl_ResultsVal { color: #0063B1 }"));
    QCOMPARE(sorted(resultUnits(&dialog)), QStringList({"3", "4", "5", "8"}));

    // Runs after a good test on purpose: the four units and the blue count must give way to an
    // empty list and the red error text.
    setSqlText(&dialog, QStringLiteral("LotID = = 1"));
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
    QCOMPARE(ok.texts().size(), 1);
    // Only the start, the words "SQL syntax" and the end are compared, because the server's own
    // wording stands in between. The end also shows that the condition is put in brackets of its
    // own.
    QVERIFY2(ok.texts().first().startsWith(QLatin1String("MySql returned the following error: \n")),
             qPrintable(ok.texts().first()));
    QVERIFY(ok.texts().first().contains(QLatin1String("SQL syntax")));
    QVERIFY(ok.texts().first().endsWith(
        QLatin1String("\nThe query that failed was:\nSELECT COUNT(UnitID) FROM Units WHERE (LotID = = 1)")));
    QCOMPARE(resultText(&dialog), QStringLiteral("ERROR IN QUERY."));
    QCOMPARE(resultStyle(&dialog), QStringLiteral("QLabel#lbl_ResultsVal { color: #DF0101 }"));
    QCOMPARE(resultUnits(&dialog), QStringList());
}

// The clerk may see owner 3 only, that is lot 1002 with units 3, 4, 5 and 8. An empty owner list
// means no units for "nobody" but no limit for "manager", who is a user of another kind.
void tst_ZlcAdvSearchCondition::ownerLimit_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("condition"); // a line, or the SQL text
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("assisted, owner 3") << "clerk" << 1 << "|Model|CONTAINS|abc||" << QStringList{"3", "5"}
                                       << QString();
    QTest::newRow("assisted, every owner") << "admin" << 1 << "|Model|CONTAINS|abc||"
                                           << QStringList{"1", "3", "5"} << QString();
    QTest::newRow("assisted, manager") << "manager" << 1 << "|Model|CONTAINS|abc||"
                                       << QStringList{"1", "3", "5"} << QString();
    QTest::newRow("assisted, no owners") << "nobody" << 1 << "|Model|CONTAINS|abc||" << QStringList() << QString();
    // AND binds tighter than OR, so without brackets around the condition the owner limit would
    // cover just one side of it. With them unit 8 is left, and nothing of lot 1001.
    QTest::newRow("SQL, owner 3") << "clerk" << 2 << "LotID = 1001 or Model = 'q'" << QStringList{"8"} << QString();
    QTest::newRow("SQL, an always-true alternative") << "clerk" << 2 << "LotID > 0 or 1=1"
                                                     << QStringList{"3", "4", "5", "8"} << QString();
    QTest::newRow("SQL, brackets that leave the term")
        << "clerk" << 2 << "1=1) OR (1=1" << QStringList() << ZlcConditionCheck::shapeMessage();
    QTest::newRow("SQL, a comment") << "clerk" << 2 << "1=1 OR 1=1 -- x" << QStringList()
                                    << ZlcConditionCheck::shapeMessage();
    // This is the administrator, so the shape of a condition is checked for users without an owner
    // limit too.
    QTest::newRow("SQL, a second statement") << "admin" << 2 << "1=1; SELECT 1" << QStringList()
                                             << ZlcConditionCheck::shapeMessage();
    // What could read another owner's lots is refused for a limited user.
    const QString otherRows = QStringLiteral("For a user limited to owners a condition may not read other rows: ");
    // The units listed would all be the clerk's own, but whether unit 8 appears would tell if lot
    // 1001 holds a 'zz'. The last row runs the same text as admin and does find unit 8.
    QTest::newRow("SQL, a subquery into another owner's lot")
        << "clerk" << 2 << "Model = 'q' AND EXISTS (SELECT 1 FROM Units u WHERE u.LotID = 1001 AND u.Model = 'zz')"
        << QStringList() << otherRows + "a subquery (SELECT) is not allowed.";
    QTest::newRow("SQL, a join through a subquery")
        << "clerk" << 2 << "UnitID IN (select u.UnitID FROM Units u JOIN Lots l USING (LotID) WHERE l.Owner = 'ALPHA')"
        << QStringList() << otherRows + "a subquery (SELECT) is not allowed.";
    QTest::newRow("SQL, a function that is not the server's own")
        << "clerk" << 2 << "Model = 'q' AND fLots(1001) > 0" << QStringList()
        << otherRows + "the function fLots is not allowed.";
    // EXP(1000) is too large for a DOUBLE and raises an error, but only for 'abc100', unit 1 of
    // the other owner. The clerk must get all four units and no error, so the condition may not be
    // evaluated on rows outside the limit.
    QTest::newRow("SQL, an error only another owner's unit would raise")
        << "clerk" << 2 << "IF(Model = 'abc100', EXP(1000), 0) = 0" << QStringList{"3", "4", "5", "8"} << QString();
    QTest::newRow("SQL, the condition without that part") << "clerk" << 2 << "Model = 'q'" << QStringList{"8"}
                                                          << QString();
    QTest::newRow("SQL, a subquery of an unlimited user")
        << "admin" << 2 << "Model = 'q' AND EXISTS (SELECT 1 FROM Units u WHERE u.LotID = 1001 AND u.Model = 'zz')"
        << QStringList{"8"} << QString();
}

void tst_ZlcAdvSearchCondition::ownerLimit()
{
    QFETCH(QString, user);
    QFETCH(int, type);
    QFETCH(QString, condition);
    QFETCH(QStringList, units);
    QFETCH(QString, refusal);
    // init() has logged in the administrator, so the row's user must be set before either dialog
    // is built.
    m_pGlobal->setUserName(user);
    const quint32 nId =
        type == 1 ? storeSearch(m_sDatabase, QStringLiteral("o"), 1, QString(), {condition})
                  : storeSearch(m_sDatabase, QStringLiteral("o"), 2, condition, {});
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    {
        ZlcAdvSearchDlg dialog(nullptr, nId, true);
        dialog.show();
        QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
        if (refusal.isEmpty()) {
            QCOMPARE(ok.texts(), QStringList());
            QCOMPARE(resultText(&dialog), QStringLiteral("%1 Units").arg(units.size()));
            QCOMPARE(sorted(resultUnits(&dialog)), units);
        } else {
            QCOMPARE(ok.texts(), QStringList{refusal});
            QCOMPARE(resultText(&dialog), QString());
        }
    }
    // Forgets the box of the first dialog, so that the last comparison sees only what the second
    // one shows.
    ok.boxes.clear();
    ZlcAdvSearchDlg runner(nullptr, nId, false);
    // True means that the search ran, not that it found something: "nobody" gets true and an empty
    // list.
    QCOMPARE(runner.findUnits(), refusal.isEmpty());
    QCOMPARE(sorted(runner.foundUnitIds()), units);
    QCOMPARE(ok.texts(), refusal.isEmpty() ? QStringList() : QStringList{refusal});
}

// A condition that keeps the server busy is stopped at the time limit of
// the settings, in the dialog's test and in the run.
void tst_ZlcAdvSearchCondition::sqlTimeLimit()
{
    // Set before the dialogs, and shorter than a single SLEEP(10), so that no evaluation of the
    // condition can finish in time.
    ZlcSettings::setValue(QStringLiteral("Search/TimeLimitSeconds"), 1);
    m_pGlobal->setUserName(QStringLiteral("admin"));
    const quint32 nId = storeSearch(m_sDatabase, QStringLiteral("slow"), 2, QStringLiteral("SLEEP(10) = 0"), {});
    const QString stopped = QStringLiteral("The search was stopped: it took longer than the time limit of 1 seconds.");
    ModalAnswerer ok;
    ok.pressOnEveryBox(QMessageBox::Ok);
    QElapsedTimer clock;
    clock.start();
    {
        ZlcAdvSearchDlg dialog(nullptr, nId, true);
        dialog.show();
        QTest::mouseClick(button(&dialog, "btn_TestFullCondition"), Qt::LeftButton);
        QCOMPARE(ok.texts(), QStringList{stopped});
        QCOMPARE(resultText(&dialog), QStringLiteral("ERROR IN QUERY."));
    }
    ok.boxes.clear();
    ZlcAdvSearchDlg runner(nullptr, nId, false);
    QVERIFY(!runner.findUnits());
    // Removed before the comparisons below, since a failing one returns at once and would leave
    // the limit in the settings.
    ZlcSettings::remove(QStringLiteral("Search/TimeLimitSeconds"));
    QCOMPARE(ok.texts(), QStringList{stopped});
    QCOMPARE(runner.foundUnitIds(), QStringList());
    // The clock covers both dialogs. Waiting out even one SLEEP(10) would take 10000 ms, so less
    // than 9000 proves that the test and the run were both cut short.
    QVERIFY2(clock.elapsed() < 9000, qPrintable(QString::number(clock.elapsed())));
}

QTEST_MAIN(tst_ZlcAdvSearchCondition)
#include "tst_zlcadvsearchcondition.moc"
