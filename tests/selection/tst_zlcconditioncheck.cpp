// The shape check of conditions users write, and the owner limit put
// around them.
#include <QtTest>

#include "lots/zlcownerlimit.h"
#include "selection/zlcconditioncheck.h"

// Each test feeds strings from its data table to one function and compares the answer, with no
// database or widgets involved. The first two cover the checks on a condition's text, the third
// the SQL that ZlcOwnerLimit builds around a condition.
class tst_ZlcConditionCheck : public QObject
{
    Q_OBJECT

private slots:
    void singleTerm_data();
    void singleTerm();
    void otherRows_data();
    void otherRows();
    void ownerLimit_data();
    void ownerLimit();
};

// "single" is true when the text can be put in brackets and stay wholly inside them, which is what
// ownerLimit() relies on when it expects "(x = 1) AND ...".
void tst_ZlcConditionCheck::singleTerm_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("single");
    // Only the shape counts: a condition that is true for every row still passes.
    QTest::newRow("plain") << "LotID = 5 or 1=1" << true;
    QTest::newRow("balanced brackets") << "(a = 1 or (b = 2)) and c in (1, 2)" << true;
    QTest::newRow("brackets and marks inside strings") << "Model = ')' or Model = '; -- # /*'" << true;
    // After C++ unescaping the second string reads 'a\')', so the quote behind the backslash does
    // not end it and the bracket is still text.
    QTest::newRow("doubled and escaped quotes") << "Model = 'it''s' or Model = 'a\\')' or x = \"(\"" << true;
    QTest::newRow("back-quoted name") << "`Order)` = 1" << true;
    // The brackets balance in number, but the first one closes at depth zero. Wrapped, it would
    // read (1=1) OR (1=1), two terms, so comparing totals is not enough.
    QTest::newRow("closes before it opens") << "1=1) OR (1=1" << false;
    QTest::newRow("left open") << "(1=1" << false;
    QTest::newRow("a second statement") << "1=1; DROP TABLE Units" << false;
    // A comment running to the end of the line would swallow the closing bracket added behind the
    // condition.
    QTest::newRow("line comment") << "1=1 -- ) x" << false;
    QTest::newRow("hash comment") << "1=1 # x" << false;
    QTest::newRow("block comment") << "1=1 /*) x*/" << false;
    // The check sees 'a\' ) or (1=1, where the string never ends.
    QTest::newRow("escaped quote does not close") << "Model = 'a\\' ) or (1=1" << false;
    QTest::newRow("quote left open") << "Model = 'a" << false;
    QTest::newRow("empty") << "" << true;
}

void tst_ZlcConditionCheck::singleTerm()
{
    QFETCH(QString, condition);
    QFETCH(bool, single);
    QCOMPARE(ZlcConditionCheck::isSingleTerm(condition), single);
}

void tst_ZlcConditionCheck::otherRows_data()
{
    QTest::addColumn<QString>("condition");
    // The text expected in place of %1 in the refusal message.
    QTest::addColumn<QString>("refused"); // what the refusal names; empty: allowed
    QTest::newRow("plain comparisons") << "LotID = 5 or Model LIKE 'a%' and Grade IN ('A', 'B')" << "";
    QTest::newRow("the server's functions") << "UPPER(Model) = 'X' AND year(Audited) = 2024 AND "
                                               "CAST(UnitID AS CHAR(10)) LIKE '1%' AND DATE_SUB(NOW(), INTERVAL 1 DAY) < Audited"
                                            << "";
    // A word before a bracket is not always a function call: NOT, IN, BETWEEN and AND must pass.
    QTest::newRow("keywords before brackets") << "NOT (a = 1) AND b IN (1) OR c BETWEEN (1) AND (2)" << "";
    QTest::newRow("select inside a string") << "Model = 'select * from Lots'" << "";
    QTest::newRow("function name inside a string") << "Model = 'fOther(1)'" << "";
    QTest::newRow("subquery") << "LotID IN (SELECT LotID FROM Lots)" << "a subquery (SELECT)";
    // The message gives the keyword in capitals however it was typed, whereas function names below
    // keep their own spelling.
    QTest::newRow("subquery in lower case") << "exists (select 1)" << "a subquery (SELECT)";
    QTest::newRow("table value") << "LotID IN (VALUES (1))" << "a subquery (VALUES)";
    QTest::newRow("stored function") << "fOther(UnitID) = 1" << "the function fOther";
    // Only the last part of a qualified name is reported.
    QTest::newRow("qualified function") << "db.f(1) = 1" << "the function f";
    // UPPER passes unquoted above, but the same name in back quotes is refused.
    QTest::newRow("back-quoted function") << "`upper`(Model) = 'X'" << "the function upper";
    QTest::newRow("sleep") << "SLEEP(1) = 0" << "the function SLEEP";
    QTest::newRow("benchmark") << "BENCHMARK(9, 1)" << "the function BENCHMARK";
    QTest::newRow("reading files") << "LOAD_FILE('/etc/passwd') IS NULL" << "the function LOAD_FILE";
}

void tst_ZlcConditionCheck::otherRows()
{
    QFETCH(QString, condition);
    QFETCH(QString, refused);
    const QString refusal = ZlcConditionCheck::otherRowsRefusal(condition);
    if (refused.isEmpty())
        QCOMPARE(refusal, QString());
    else
        QCOMPARE(refusal, QStringLiteral("For a user limited to owners a condition may not read other rows: %1 is "
                                         "not allowed.")
                              .arg(refused));
}

// An empty list means no limit for "manager" but no lots at all for another user, expressed as
// LotID = 0.
void tst_ZlcConditionCheck::ownerLimit_data()
{
    QTest::addColumn<QStringList>("owners");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("units");
    QTest::newRow("manager without a list") << QStringList() << "manager" << "(x = 1)";
    QTest::newRow("another user without a list")
        << QStringList() << "clerk" << "(x = 1) AND LotID IN (SELECT LotID FROM Lots WHERE LotID = 0)";
    // An entry "0" lifts the limit even when other owners are listed beside it.
    QTest::newRow("all owners") << QStringList{"0", "3"} << "clerk" << "(x = 1)";
    // " 3" is trimmed and "x" dropped, which leaves (3,5).
    QTest::newRow("two owners, a bad entry dropped")
        << QStringList{" 3", "x", "5"} << "clerk"
        << "(x = 1) AND LotID IN (SELECT LotID FROM Lots WHERE Owner IN (SELECT Name FROM Lots_Owners WHERE ID IN "
           "(3,5)))";
    // The entry is dropped whole, not read as 3. A list with nothing usable left then gives no
    // lots, the same as an empty one.
    QTest::newRow("no whole number left")
        << QStringList{"3 OR 1=1"} << "clerk" << "(x = 1) AND LotID IN (SELECT LotID FROM Lots WHERE LotID = 0)";
}

void tst_ZlcConditionCheck::ownerLimit()
{
    QFETCH(QStringList, owners);
    QFETCH(QString, user);
    QFETCH(QString, units);
    QCOMPARE(ZlcOwnerLimit(owners, user).unitsCondition(QStringLiteral("x = 1")), units);
}

// No application object is created; these string functions are tested without one.
QTEST_APPLESS_MAIN(tst_ZlcConditionCheck)
#include "tst_zlcconditioncheck.moc"
