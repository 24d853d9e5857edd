// The recycle bin's operations with the connection lost half-way: a second
// connection kills the shared session after a chosen statement, and every
// one of the eight tables must then hold exactly what it held before or
// exactly what the completed operation leaves. A station that adds a unit
// to a lot while the lot is removed must see the unit moved or refused.
#include <QtTest>

#include <atomic>
#include <functional>
#include <thread>

#include "core/sqltransaction.h"
#include "binfixture.h"
#include "lots/zlcrecyclebin.h"
#include "lotsfixture.h"
#include "support/modalanswerer.h"

using namespace BinFixture;

namespace {

const char kKiller[] = "killer";

qulonglong sessionOf(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    return query.exec(QStringLiteral("SELECT CONNECTION_ID()")) && query.next() ? query.value(0).toULongLong() : 0;
}

int sessionsWithId(qulonglong nId)
{
    return TestDb::scalar(QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = %1").arg(nId),
                          QLatin1String(kKiller))
        .toInt();
}

// Runs one bin operation; bins are made of the fixture's lot 3001 (units 301
// to 303) and lot 3005 (unit 351).
using Operation = std::function<bool(ZlcRecycleBin &bin3001)>;

struct Case {
    std::function<void()> prepare;
    Operation run;
};

QMap<QString, Case> cases()
{
    const auto toBin = [](quint32 nLot) { ZlcRecycleBin(nullptr, nLot).removeLot(); };
    QMap<QString, Case> all;
    all.insert(QStringLiteral("removeLot"), {[] {}, [](ZlcRecycleBin &bin) { return bin.removeLot(); }});
    all.insert(QStringLiteral("removeUnits"),
               {[] {}, [](ZlcRecycleBin &bin) { return bin.removeUnits(QStringLiteral("301,302")); }});
    all.insert(QStringLiteral("purgeLotFromBin"),
               {[=] { toBin(3001); toBin(3005); }, [](ZlcRecycleBin &bin) { return bin.purgeLotFromBin(); }});
    all.insert(QStringLiteral("emptyBin"),
               {[=] { toBin(3001); toBin(3005); }, [](ZlcRecycleBin &bin) { return bin.emptyBin(); }});
    all.insert(QStringLiteral("restoreLot"), {[=] { toBin(3001); }, [](ZlcRecycleBin &bin) { return bin.restoreLot(); }});
    all.insert(QStringLiteral("restoreUnitsFromBin"),
               {[] { ZlcRecycleBin(nullptr, 3001).removeUnits(QStringLiteral("301,302")); },
                [](ZlcRecycleBin &bin) { return bin.restoreUnitsFromBin(QStringLiteral("301,302")); }});
    return all;
}

} // namespace

class tst_ZlcRecycleBinLost : public TestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void sessionKilledHalfWay_data();
    void sessionKilledHalfWay();
    void unitAddedDuringRemoval_data();
    void unitAddedDuringRemoval();

private:
    // Statements the operation runs on a fresh fixture, and the counts it
    // leaves.
    int statementsOf(const Case &c, QList<int> &after);
    bool freshFixture(const Case &c);
};

void tst_ZlcRecycleBinLost::initTestCase()
{
    startRun();
    QVERIFY(TestDb::open(QLatin1String(kKiller), m_sDatabase).isOpen());
}

void tst_ZlcRecycleBinLost::init()
{
    QVERIFY(resetRun());
}

void tst_ZlcRecycleBinLost::cleanup()
{
    SqlTransaction::setStatementHook({});
}

void tst_ZlcRecycleBinLost::cleanupTestCase()
{
    TestDb::close(QLatin1String(kKiller));
    endRun();
}

bool tst_ZlcRecycleBinLost::freshFixture(const Case &c)
{
    if (!resetRun())
        return false;
    c.prepare();
    return true;
}

int tst_ZlcRecycleBinLost::statementsOf(const Case &c, QList<int> &after)
{
    int nCount = 0;
    if (!freshFixture(c))
        return -1;
    SqlTransaction::setStatementHook([&](const QSqlDatabase &, int nStatement) { nCount = nStatement; });
    ZlcRecycleBin bin(nullptr, 3001);
    const bool bDone = c.run(bin);
    SqlTransaction::setStatementHook({});
    after = rowCounts();
    return bDone ? nCount : -1;
}

void tst_ZlcRecycleBinLost::sessionKilledHalfWay_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("point");
    for (const QString &sOperation : cases().keys())
        for (const char *pPoint : {"first", "middle", "last"})
            QTest::newRow(qPrintable(sOperation + QLatin1Char(' ') + QLatin1String(pPoint)))
                << sOperation << QString::fromLatin1(pPoint);
}

void tst_ZlcRecycleBinLost::sessionKilledHalfWay()
{
    QFETCH(QString, operation);
    QFETCH(QString, point);
    const Case c = cases().value(operation);

    QList<int> after;
    const int nStatements = statementsOf(c, after);
    QVERIFY2(nStatements > 2, qPrintable(QString::number(nStatements)));
    const int nKillAfter = point == QLatin1String("first") ? 1
                         : point == QLatin1String("last")  ? nStatements
                                                           : nStatements / 2;

    QVERIFY(freshFixture(c));
    const QList<int> before = rowCounts();
    QVERIFY(before != after);
    const qulonglong nVictim = sessionOf(db());
    QVERIFY(nVictim != 0);
    bool bKilled = false;
    SqlTransaction::setStatementHook([&](const QSqlDatabase &, int nStatement) {
        if (nStatement != nKillAfter)
            return;
        bKilled = TestDb::exec(QStringLiteral("KILL %1").arg(nVictim), QLatin1String(kKiller));
        // Gone for good before the operation goes on.
        QTRY_COMPARE(sessionsWithId(nVictim), 0);
    });
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    ZlcRecycleBin bin(nullptr, 3001);
    const bool bDone = c.run(bin);
    SqlTransaction::setStatementHook({});
    QVERIFY(bKilled);
    QVERIFY(!bDone);
    QTRY_VERIFY(!answerer.texts().isEmpty());
    QCOMPARE(rowCounts(), before);
    QVERIFY(sessionOf(db()) != nVictim);
}

void tst_ZlcRecycleBinLost::unitAddedDuringRemoval_data()
{
    QTest::addColumn<int>("point");
    QTest::newRow("before the removal") << 0;
    for (int nPoint = 1; nPoint <= 12; ++nPoint)
        QTest::newRow(qPrintable(QStringLiteral("after statement %1").arg(nPoint))) << nPoint;
}

// The station's insert checks its lot the way one statement can: it takes
// the lot's row as it inserts.
void tst_ZlcRecycleBinLost::unitAddedDuringRemoval()
{
    QFETCH(int, point);
    std::atomic<bool> bGo{false};
    std::atomic<bool> bDone{false};
    std::atomic<qulonglong> nStation{0};
    const QString sDatabase = m_sDatabase;
    std::thread station([&] {
        {
            QSqlDatabase db = TestDb::open(QStringLiteral("station"), sDatabase);
            nStation = sessionOf(db);
            while (!bGo)
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            QSqlQuery insert(db);
            insert.exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, Created) "
                                       "SELECT 399, LotID, NOW() FROM Lots WHERE LotID = 3001"));
        }
        TestDb::close(QStringLiteral("station"));
        bDone = true;
    });
    QTRY_VERIFY(nStation != 0);
    const auto runStation = [&] {
        bGo = true;
        // Until it has inserted, or its insert is on the server, where it
        // either waits for a lock the removal holds or goes through.
        const QString sRunning = QStringLiteral("SELECT COUNT(*) FROM information_schema.PROCESSLIST "
                                                "WHERE ID = %1 AND INFO LIKE 'INSERT%'")
                                     .arg(nStation.load());
        QTRY_VERIFY_WITH_TIMEOUT(bDone || TestDb::scalar(sRunning, QLatin1String(kKiller)).toInt() == 1, 20000);
    };
    if (point == 0) {
        // Before the removal means done before it: an insert that is only on
        // the server may still meet the removal's lock and be refused.
        bGo = true;
        QTRY_VERIFY_WITH_TIMEOUT(bDone, 20000);
    }
    SqlTransaction::setStatementHook([&](const QSqlDatabase &, int nStatement) {
        if (nStatement == point)
            runStation();
    });
    const bool bRemoved = ZlcRecycleBin(nullptr, 3001).removeLot();
    SqlTransaction::setStatementHook({});
    if (!bGo)
        bGo = true; // a point past the last statement: the station comes after
    station.join();
    QVERIFY(bRemoved);

    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units u LEFT JOIN Lots l ON l.LotID = u.LotID "
                                   "WHERE l.LotID IS NULL")).toInt(), 0);
    const int nMoved = scalar(QStringLiteral("SELECT COUNT(*) FROM Zap_Units WHERE UnitID = 399")).toInt();
    const int nLive = scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = 399")).toInt();
    QCOMPARE(nLive, 0);
    // Moved when it came before the lot was locked, refused after.
    QCOMPARE(nMoved, point == 0 ? 1 : 0);
}

QTEST_MAIN(tst_ZlcRecycleBinLost)
#include "tst_zlcrecyclebinlost.moc"
