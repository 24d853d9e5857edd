// A user under an owner limit learns nothing of the lots outside it from
// the searches he writes: the advanced search in SQL mode and the quick
// search's "sql:" give the same rows, counts and messages whatever a hidden
// lot holds, also with conditions built to fail on the units they are
// tested on; the server tests them on the user's own units only, as its
// plans of the statements that ran show. Users without a limit search as
// before.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScopeGuard>
#include <QtTest>

#include <functional>

#include "selection/zlcadvsearchdlg.h"
#include "selection/advsearchfixture.h"
#include "selection/selunitsfixture.h"
#include "support/generallog.h"
#include "support/modalanswerer.h"

using SelUnitsFixture::Tab;

namespace {

// Lot 500 of the owner the clerk may see, lot 900 of one he may not; each
// holds kUnits units: UnitID 5000 + n (serial OWN-n, asset tag OWNTAG-n,
// grade A) and 9000 + n (serial SECRET-n, asset tag HIDDEN-n, grade Z).
const int kUnits = 300;

QString layHiddenLot()
{
    return QStringLiteral("DELETE FROM Units WHERE LotID = 900;"
                          "INSERT INTO Units (UnitID, LotID, SerialNumber, AssetTag, Grade, Model)"
                          " SELECT 9000 + seq, 900, CONCAT('SECRET-', seq), CONCAT('HIDDEN-', seq), 'Z', 'm'"
                          " FROM seq_1_to_%1;")
        .arg(kUnits);
}

bool fillDatabase(const QString &sName)
{
    return TestDb::rootExec(
        QStringLiteral("INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'OPEN'), (2, 'HIDDEN');"
                       "INSERT INTO Lots (LotID, Number, Owner, Status) VALUES (500, 'L-500', 'OPEN', 0),"
                       " (900, 'L-900', 'HIDDEN', 0);"
                       "INSERT INTO Units (UnitID, LotID, SerialNumber, AssetTag, Grade, Model)"
                       " SELECT 5000 + seq, 500, CONCAT('OWN-', seq), CONCAT('OWNTAG-', seq), 'A', 'm'"
                       " FROM seq_1_to_%1;")
                .arg(kUnits)
            + layHiddenLot() + QStringLiteral("ANALYZE TABLE Units;"),
        sName);
}

QList<SessionFixture::User> users()
{
    return {{"clerk", 2, "1"}, {"admin", 1, "0"}};
}

// The units of a lot whose number (n of the serial) starts with sDigits.
QStringList unitsNumbered(int nBase, const QString &sDigits)
{
    QStringList units;
    for (int n = 1; n <= kUnits; ++n)
        if (QString::number(n).startsWith(sDigits))
            units << QString::number(nBase + n);
    return units;
}

const char kSerialFact[] =
    "UPDATE Units SET SerialNumber = CONCAT('GONE-', UnitID) WHERE LotID = 900 AND SerialNumber LIKE 'SECRET-4%'";
const char kAssetTagFact[] =
    "UPDATE Units SET AssetTag = CONCAT('GONE-', UnitID) WHERE LotID = 900 AND AssetTag LIKE 'HIDDEN-7%'";
const char kGradeFact[] = "UPDATE Units SET Grade = 'Y' WHERE LotID = 900";

// Pairs of searches that differ only in a fact about the hidden lot: the
// condition, the change of the hidden lot, the units found, and what the
// server's message says ("" for none).
void addPairs()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("fact");
    QTest::addColumn<QStringList>("units");
    QTest::addColumn<QString>("error");
    QTest::newRow("a serial prefix, EXP") << "SerialNumber LIKE 'SECRET-4%' AND EXP(LENGTH(SerialNumber) * 100) > 0"
                                          << kSerialFact << QStringList() << "";
    QTest::newRow("a serial prefix, POW")
        << "SerialNumber LIKE 'SECRET-4%' AND POW(10, LENGTH(SerialNumber) * 40) > 0" << kSerialFact
        << QStringList() << "";
    QTest::newRow("a serial prefix, unsigned overflow")
        << "SerialNumber LIKE 'SECRET-4%' AND ~0 + LENGTH(SerialNumber) > 0" << kSerialFact << QStringList() << "";
    QTest::newRow("a serial range, CAST")
        << "SerialNumber >= 'SECRET-4' AND SerialNumber < 'SECRET-5' AND ~0 + CAST(RIGHT(SerialNumber, 1) AS "
           "UNSIGNED) > 0"
        << kSerialFact << QStringList() << "";
    QTest::newRow("an asset tag range, EXP")
        << "AssetTag BETWEEN 'HIDDEN-7' AND 'HIDDEN-8' AND EXP(LENGTH(AssetTag) * 100) > 0" << kAssetTagFact
        << QStringList() << "";
    QTest::newRow("an asset tag, POW") << "AssetTag = 'HIDDEN-77' AND POW(LENGTH(AssetTag), 400) > 0"
                                       << kAssetTagFact << QStringList() << "";
    QTest::newRow("a grade, EXP") << "Grade = 'Z' AND EXP(LENGTH(Grade) * 1000) > 0" << kGradeFact << QStringList()
                                  << "";
    QTest::newRow("a grade, CAST") << "Grade = 'Z' AND ~0 + CAST(LENGTH(Grade) AS UNSIGNED) > 0" << kGradeFact
                                   << QStringList() << "";
    // The same functions still work, and still fail, on the user's own units.
    QTest::newRow("own units found") << "SerialNumber LIKE 'OWN-2%' AND POW(2, LENGTH(SerialNumber)) > 0"
                                     << kSerialFact << unitsNumbered(5000, QStringLiteral("2")) << "";
    QTest::newRow("an own unit fails") << "SerialNumber LIKE 'OWN-4%' AND EXP(LENGTH(SerialNumber) * 1000) > 0"
                                       << kSerialFact << QStringList() << "DOUBLE value is out of range";
}

QString joined(QStringList units)
{
    return SelUnitsFixture::sorted(std::move(units)).join(QLatin1Char(','));
}

// What a search showed the user: the dialog's count and result list (an
// advanced search only), the messages, the tab's units and its grid's.
struct Outcome {
    QString sCount;
    QString sResults;
    QStringList messages;
    QString sTabUnits;
    QString sShownUnits;

    QStringList lines() const
    {
        return QStringList{sCount, sResults} + messages + QStringList{sTabUnits, sShownUnits};
    }
};

// The advanced search as a user writes one in a Selected units tab: a new
// search in SQL mode, the condition typed, tested, and its units added to
// the tab without saving it.
Outcome advancedSearch(const QString &sCondition)
{
    Tab tab;
    ModalAnswerer answers;
    answers.pressOnEveryBox(QMessageBox::Yes);
    Outcome outcome;
    answers.then<ZlcAdvSearchDlg>([&](ZlcAdvSearchDlg *pDialog) {
        auto *pSql = pDialog->findChild<QRadioButton *>(QStringLiteral("rbt_SQL"));
        QTest::mouseClick(pSql, Qt::LeftButton, {}, QPoint(8, pSql->height() / 2));
        QTest::keyClicks(pDialog->findChild<QPlainTextEdit *>(QStringLiteral("ted_SQL")), sCondition);
        QTest::mouseClick(AdvSearchFixture::button(pDialog, "btn_TestFullCondition"), Qt::LeftButton);
        outcome.sCount = AdvSearchFixture::resultText(pDialog);
        outcome.sResults = joined(AdvSearchFixture::resultUnits(pDialog));
        QTest::mouseClick(AdvSearchFixture::button(pDialog, "btn_AddToSelected"), Qt::LeftButton);
    });
    QTest::mouseClick(tab.button("btn_NewAdvSearch"), Qt::LeftButton);
    if (!QTest::qWaitFor([&] { return answers.finished(); }, 30000))
        outcome.messages << QStringLiteral("(the dialog was not left)");
    tab.settle();
    // The search was not saved: the dialog asks before it adds the units.
    for (const QString &sText : answers.texts())
        if (!sText.startsWith(QLatin1String("The search has unsaved changes.")))
            outcome.messages << sText;
    outcome.sTabUnits = joined(tab.pView->unitIds());
    outcome.sShownUnits = joined(tab.shownUnits());
    return outcome;
}

// The quick search as a user types "sql:" and the condition.
Outcome quickSearch(const QString &sCondition)
{
    Tab tab;
    ModalAnswerer answers;
    answers.pressOnEveryBox(QMessageBox::Ok);
    QTest::keyClicks(tab.searchLine(), QStringLiteral("sql: ") + sCondition);
    QTest::keyClick(tab.searchLine(), Qt::Key_Return);
    tab.settle();
    Outcome outcome;
    outcome.messages = answers.texts();
    outcome.sTabUnits = joined(tab.pView->unitIds());
    outcome.sShownUnits = joined(tab.shownUnits());
    return outcome;
}

// Every table a plan reads, with the conditions the server tests on its
// rows there, lower case: "<table>: <condition>".
void collectTables(const QJsonValue &value, QStringList *pTables)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            collectTables(item, pTables);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    if (object.contains(QLatin1String("table_name"))) {
        QStringList conditions;
        for (auto it = object.begin(); it != object.end(); ++it)
            if (it.key().endsWith(QLatin1String("_condition")))
                conditions << it.value().toString().toLower();
        *pTables << object.value(QLatin1String("table_name")).toString() + QStringLiteral(": ")
                        + conditions.join(QStringLiteral(" | "));
    }
    for (auto it = object.begin(); it != object.end(); ++it)
        collectTables(it.value(), pTables);
}

} // namespace

class tst_ZlcSearchHiddenLots : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void advancedSearchPairs_data() { addPairs(); }
    void advancedSearchPairs();
    void quickSearchPairs_data() { addPairs(); }
    void quickSearchPairs();
    void conditionRunsOnOwnUnitsOnly_data();
    void conditionRunsOnOwnUnitsOnly();
    void unlimitedUserSearchesEveryLot();

private:
    // Runs the search of the data row, changes the hidden lot as the row
    // says and runs it again: the user sees the same both times, and what
    // the row expects. The first outcome goes to pOutcome.
    void comparePair(const std::function<Outcome(const QString &)> &search, Outcome *pOutcome);

    SessionFixture m_session;
};

void tst_ZlcSearchHiddenLots::initTestCase()
{
    TESTDB_REQUIRE();
    Grid::initResources();
    QVERIFY(m_session.open(users(), fillDatabase));
}

void tst_ZlcSearchHiddenLots::init()
{
    SelUnitsFixture::Session::forgetSettings();
    QVERIFY(TestDb::rootExec(layHiddenLot(), m_session.databaseName()));
    m_session.login("clerk");
}

void tst_ZlcSearchHiddenLots::cleanupTestCase()
{
    m_session.close();
}

void tst_ZlcSearchHiddenLots::comparePair(const std::function<Outcome(const QString &)> &search, Outcome *pOutcome)
{
    QFETCH(QString, condition);
    QFETCH(QString, fact);
    QFETCH(QStringList, units);
    QFETCH(QString, error);
    const Outcome before = search(condition);
    QVERIFY(TestDb::rootExec(fact, m_session.databaseName()));
    const Outcome after = search(condition);
    QCOMPARE(after.lines(), before.lines());
    *pOutcome = before;
    QCOMPARE(before.sTabUnits, joined(units));
    QCOMPARE(before.sShownUnits, joined(units));
    if (error.isEmpty()) {
        QCOMPARE(before.messages, QStringList());
    } else {
        // The advanced search tells it at its test and at its run.
        QVERIFY(!before.messages.isEmpty());
        for (const QString &sMessage : before.messages)
            QVERIFY2(sMessage.contains(error), qPrintable(sMessage));
    }
}

void tst_ZlcSearchHiddenLots::advancedSearchPairs()
{
    QFETCH(QStringList, units);
    QFETCH(QString, error);
    Outcome outcome;
    comparePair(advancedSearch, &outcome);
    if (QTest::currentTestFailed())
        return;
    // A failing test shows its message; the run that fills the tab then
    // fails the same way and adds nothing.
    QCOMPARE(outcome.sCount, error.isEmpty() ? QStringLiteral("%1 Units").arg(units.size())
                                             : QStringLiteral("ERROR IN QUERY."));
    QCOMPARE(outcome.sResults, joined(units));
}

void tst_ZlcSearchHiddenLots::quickSearchPairs()
{
    Outcome outcome;
    comparePair(quickSearch, &outcome);
}

void tst_ZlcSearchHiddenLots::conditionRunsOnOwnUnitsOnly_data()
{
    QTest::addColumn<bool>("quick");
    QTest::addColumn<QString>("condition");
    QTest::newRow("advanced search") << false << "SerialNumber LIKE 'SECRET-4%' AND EXP(LENGTH(SerialNumber)) > 0";
    QTest::newRow("quick search") << true << "SerialNumber LIKE 'SECRET-4%' AND EXP(LENGTH(SerialNumber)) > 0";
    QTest::newRow("quick search on an asset tag")
        << true << "AssetTag BETWEEN 'HIDDEN-7' AND 'HIDDEN-8' AND EXP(LENGTH(AssetTag)) > 0";
}

// The statements that ran, as the general log has them, planned again by
// the server: the user's condition is tested on the rows of the table the
// user's units were read into, never where a table of units is read.
void tst_ZlcSearchHiddenLots::conditionRunsOnOwnUnitsOnly()
{
    QFETCH(bool, quick);
    QFETCH(QString, condition);
    GeneralLog log;
    QVERIFY(log.isOn());
    const Outcome outcome = quick ? quickSearch(condition) : advancedSearch(condition);
    QCOMPARE(outcome.messages, QStringList());
    const QStringList searches = GeneralLog::statementsWith(condition);
    QCOMPARE(searches.size(), quick ? 1 : 3);
    QVERIFY(TestDb::open(TestDb::privateConnection(), m_session.databaseName()).isOpen());
    const auto closed = qScopeGuard([] { TestDb::close(TestDb::privateConnection()); });
    for (const QString &sStatement : searches) {
        // "SET STATEMENT <settings> FOR <select>"
        const int at = sStatement.indexOf(QLatin1String(" FOR "));
        QVERIFY2(sStatement.startsWith(QLatin1String("SET STATEMENT ")) && at > 0, qPrintable(sStatement));
        const QString sExplain =
            sStatement.left(at + 5) + QStringLiteral("EXPLAIN FORMAT=JSON ") + sStatement.mid(at + 5);
        const QByteArray plan = TestDb::scalar(sExplain, TestDb::privateConnection()).toByteArray();
        QStringList tables;
        collectTables(QJsonDocument::fromJson(plan).object(), &tables);
        const QString sShown = sStatement + QLatin1Char('\n') + tables.join(QLatin1Char('\n'));
        QVERIFY2(!tables.filter(QStringLiteral("exp(")).isEmpty(), qPrintable(sShown));
        for (const QString &sTable : qAsConst(tables))
            QVERIFY2(sTable.startsWith(QLatin1String("<derived")) || !sTable.contains(QLatin1String("exp(")),
                     qPrintable(sShown));
    }
}

// Without a limit the same conditions read every lot, and fail where a
// hidden unit makes them fail.
void tst_ZlcSearchHiddenLots::unlimitedUserSearchesEveryLot()
{
    m_session.login("admin");
    const QString sHidden4 = joined(unitsNumbered(9000, QStringLiteral("4")));
    const Outcome found =
        quickSearch(QStringLiteral("SerialNumber LIKE 'SECRET-4%' AND POW(2, LENGTH(SerialNumber)) > 0"));
    QCOMPARE(found.lines(), QStringList({"", "", sHidden4, sHidden4}));
    const Outcome failed =
        quickSearch(QStringLiteral("SerialNumber LIKE 'SECRET-4%' AND EXP(LENGTH(SerialNumber) * 100) > 0"));
    QCOMPARE(failed.messages.size(), 1);
    QVERIFY2(failed.messages.first().startsWith(QLatin1String("DOUBLE value is out of range")),
             qPrintable(failed.messages.first()));
    QCOMPARE(failed.sTabUnits, QString());
    const Outcome advanced = advancedSearch(QStringLiteral("AssetTag = 'HIDDEN-77' OR AssetTag = 'OWNTAG-7'"));
    QCOMPARE(advanced.lines(), QStringList({"2 Units", "5007,9077", "5007,9077", "5007,9077"}));
}

QTEST_MAIN(tst_ZlcSearchHiddenLots)
#include "tst_zlcsearchhiddenlots.moc"
