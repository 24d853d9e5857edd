// The shape check of conditions users write, and the owner limit put
// around them.
#include <QtTest>

#include "lots/zlcownerlimit.h"
#include "selection/zlcconditioncheck.h"

class tst_ZlcConditionCheck : public QObject
{
    Q_OBJECT

private slots:
    void singleTerm_data();
    void singleTerm();
    void ownerLimit_data();
    void ownerLimit();
};

void tst_ZlcConditionCheck::singleTerm_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<bool>("single");
    QTest::newRow("plain") << "LotID = 5 or 1=1" << true;
    QTest::newRow("balanced brackets") << "(a = 1 or (b = 2)) and c in (1, 2)" << true;
    QTest::newRow("brackets and marks inside strings") << "Model = ')' or Model = '; -- # /*'" << true;
    QTest::newRow("doubled and escaped quotes") << "Model = 'it''s' or Model = 'a\\')' or x = \"(\"" << true;
    QTest::newRow("back-quoted name") << "`Order)` = 1" << true;
    QTest::newRow("closes before it opens") << "1=1) OR (1=1" << false;
    QTest::newRow("left open") << "(1=1" << false;
    QTest::newRow("a second statement") << "1=1; DROP TABLE Units" << false;
    QTest::newRow("line comment") << "1=1 -- ) x" << false;
    QTest::newRow("hash comment") << "1=1 # x" << false;
    QTest::newRow("block comment") << "1=1 /*) x*/" << false;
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

void tst_ZlcConditionCheck::ownerLimit_data()
{
    QTest::addColumn<QStringList>("owners");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("units");
    QTest::newRow("manager without a list") << QStringList() << "manager" << "(x = 1)";
    QTest::newRow("another user without a list")
        << QStringList() << "clerk" << "(x = 1) AND LotID IN (SELECT LotID FROM Lots WHERE LotID = 0)";
    QTest::newRow("all owners") << QStringList{"0", "3"} << "clerk" << "(x = 1)";
    QTest::newRow("two owners, a bad entry dropped")
        << QStringList{" 3", "x", "5"} << "clerk"
        << "(x = 1) AND LotID IN (SELECT LotID FROM Lots WHERE Owner IN (SELECT Name FROM Lots_Owners WHERE ID IN "
           "(3,5)))";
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

QTEST_APPLESS_MAIN(tst_ZlcConditionCheck)
#include "tst_zlcconditioncheck.moc"
