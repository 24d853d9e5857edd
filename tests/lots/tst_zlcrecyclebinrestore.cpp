// Restores from the recycle bin: refused while other machines are connected
// (extra real connections of the stations' and managers' accounts), lots and
// units back under their UnitIDs or renumbered from the range selector's
// answer. Runs alone: every test binary holds manager connections.
#include <QtTest>

#include <memory>

#include "binfixture.h"
#include "lotsfixture.h"
#include "support/modalanswerer.h"
#include "lots/zlcrangechooser.h"
#include "lots/zlcrecyclebin.h"
#include "lots/zlcunitsdeletion.h"

using namespace BinFixture;

namespace {

// Compared as a whole by restoreLot() and restoreUnits(), so even the space before the line break
// has to match what the box shows.
const QString kReady = QStringLiteral("To guarantee that all the selected units can be successfully restored, please "
                                      "make sure that no machines are started from the server during the process. "
                                      "\nAre you ready to proceed?");
const QString kDone = QStringLiteral("Restore completed successfully.");

} // namespace

// Each restore here goes through two tabs: binLot() removes the lot through an ordinary tab that
// is gone when it returns, and only then is the recycle bin mode switched on and a second tab
// opened on the bin. The mode and the range chooser are shared state outside the tabs, so a new
// test has to keep this order and start from what init() sets up.
class tst_ZlcRecycleBinRestore : public TestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void refusedWhileMachinesConnected();
    void restoreLot();
    void renumbering_data();
    void renumbering();
    void restoreUnits();

private:
    // Moves lot 3001 with its units into the bin.
    void binLot();
};

void tst_ZlcRecycleBinRestore::initTestCase()
{
    startRun();
}

void tst_ZlcRecycleBinRestore::init()
{
    QVERIFY(resetRun());
    // The chooser is static and outlives a test. The one renumbering() installs refers to that
    // test's local variables, so it has to be gone before another restore can call it.
    ZlcRangeChooser::setChooser({});
}

void tst_ZlcRecycleBinRestore::cleanupTestCase()
{
    ZlcRangeChooser::setChooser({});
    endRun();
}

void tst_ZlcRecycleBinRestore::binLot()
{
    Tab tab;
    tab.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    tab.clickLots("btn_RemLots");
    // Lets the work started by the click finish before the tables are read.
    Tab::settle(100);
    // The starting point of the tests: without an emptied live side, a later check for restored
    // rows would pass with nothing restored.
    QCOMPARE(lotRows(3001, false), QStringList());
}

void tst_ZlcRecycleBinRestore::refusedWhileMachinesConnected()
{
    binLot();
    QStringList extra;
    // Two manager and three station sessions make the 5 that both the count and the text of the
    // refusal must give.
    for (int i = 0; i < 2; ++i) {
        extra << QStringLiteral("manager%1").arg(i);
        QVERIFY(TestDb::open(extra.last(), m_sDatabase).isOpen());
    }
    for (int i = 0; i < 3; ++i) {
        extra << QStringLiteral("client%1").arg(i);
        QVERIFY(TestDb::open(extra.last(), m_sDatabase, QStringLiteral("zlbcclient"), QStringLiteral("Zqm.Station-2020"))
                    .isOpen());
    }
    QCOMPARE(ZlcUnitsDeletion::connectedMachineCount(), 5);
    m_pGlobal->setRecycleBinMode(true);
    {
        Tab bin(true);
        bin.focusLot(3001);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        bin.clickLots("btn_Restore");
        Tab::settle(100);
        // The refusal takes the place of the question whether to proceed. A second text would mean
        // that the restore went on in spite of the connections.
        QCOMPARE(answerer.texts().size(), 1);
        QVERIFY2(answerer.texts().first().startsWith(
                     QStringLiteral("There are 5 machines currently connected to the server. The restoration process "
                                    "cannot be initiated until all the active connections are terminated. \n")),
                 qPrintable(answerer.texts().first()));
        QCOMPARE(lotRows(3001, false), QStringList());
    }
    for (const QString &sName : extra)
        TestDb::close(sName);
    // The server drops a closed session a little later. Waiting for 0 keeps these five from making
    // the next test's restore refuse.
    QTRY_COMPARE(ZlcUnitsDeletion::connectedMachineCount(), 0);
}

void tst_ZlcRecycleBinRestore::restoreLot()
{
    m_pGlobal->setDoubleAuditing(true); // so the pictures' mark travels too
    // Read before the lot goes into the bin, since this is what the restored rows are compared
    // with.
    const QStringList original = lotRows(3001, false);
    binLot();
    m_pGlobal->setRecycleBinMode(true);
    Tab bin(true);
    bin.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    bin.clickLots("btn_Restore");
    Tab::settle(100);
    QCOMPARE(answerer.texts(), (QStringList{kReady, kDone}));
    QCOMPARE(lotRows(3001, false), original);
    // The last four of the eight counts belong to the bin's tables: nothing of the lot may stay
    // behind there.
    QCOMPARE(rowCounts().mid(4), (QList<int>{0, 0, 0, 0}));
    m_pGlobal->setDoubleAuditing(false);
}

void tst_ZlcRecycleBinRestore::renumbering_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("accepted") << true;
    QTest::newRow("rejected") << false;
}

void tst_ZlcRecycleBinRestore::renumbering()
{
    QFETCH(bool, accepted);
    binLot();
    // 302 went to another unit meanwhile.
    QVERIFY(exec(QStringLiteral("INSERT INTO Units (UnitID, LotID) VALUES (302, 3002)")));
    // Stays -1 if the restore does not ask for a range at all, which the comparison with 3 then
    // shows.
    int askedFor = -1;
    // Stands in for the range dialog. It fills in 5000 even when it rejects, so the rejected row
    // also shows that the number is ignored without an acceptance.
    ZlcRangeChooser::setChooser([&](QWidget *, int nCount, quint32 &nFirst) {
        askedFor = nCount;
        nFirst = 5000;
        return accepted;
    });
    // Counted after the conflicting unit was added, so that a rejected restore is compared with
    // the state it really started from.
    const QList<int> before = rowCounts();
    // The new UnitIDs follow the old ones in UnitID order.
    const QString newOf301 = QStringLiteral("5000");
    const QString newOf302 = QStringLiteral("5001");
    m_pGlobal->setRecycleBinMode(true);
    Tab bin(true);
    bin.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    bin.clickLots("btn_Restore");
    Tab::settle(100);
    // One taken UnitID is enough to renumber the whole lot: only 302 is in use, yet numbers for
    // 301, 302 and 303 are asked for.
    QCOMPARE(askedFor, 3);
    // The first text is the question whether to proceed, the second this notice. value() gives an
    // empty string when there is no second one, so the check fails instead of running past the
    // list.
    QVERIFY(answerer.texts().value(1).startsWith(
        QStringLiteral("One or more of the original Unit ID's of this Lot have been re-assigned to new Units.")));
    // A rejected range ends after the two boxes, without the success message, and leaves all eight
    // counts as they were.
    if (!accepted) {
        QCOMPARE(answerer.texts().size(), 2);
        QCOMPARE(rowCounts(), before);
        return;
    }
    QCOMPARE(answerer.texts().last(), kDone);
    QCOMPARE(rows(QStringLiteral("Units"), "UnitID", QStringLiteral("LotID = 3001")),
             (QStringList{"5000", "5001", "5002"}));
    // The serial numbers show which unit got which number: 301 became 5000 and 302 became 5001.
    QCOMPARE(rows(QStringLiteral("Units"), "SerialNumber", QStringLiteral("UnitID = ") + newOf301), QStringList{"SN1"});
    QCOMPARE(rows(QStringLiteral("Units"), "SerialNumber", QStringLiteral("UnitID = ") + newOf302), QStringList{"SN2"});
    // The device and picture rows have to take over the new UnitID as well, or they would hang on
    // to the old number, which for 302 now belongs to a unit of lot 3002.
    QCOMPARE(rows(QStringLiteral("Units_Devices"), "Tested, Data", QStringLiteral("UnitID = ") + newOf301),
             (QStringList{"2|", "3|device-data-1"}));
    QCOMPARE(rows(QStringLiteral("Units_Devices"), "Tested, Data", QStringLiteral("UnitID = ") + newOf302),
             QStringList{"1|device-data-2"});
    QCOMPARE(rows(QStringLiteral("Units_Pictures"), "P1Data", QStringLiteral("UnitID = ") + newOf302),
             QStringList{"p1-b"});
    QCOMPARE(rowCounts().mid(4), (QList<int>{0, 0, 0, 0}));
}

void tst_ZlcRecycleBinRestore::restoreUnits()
{
    binLot();
    m_pGlobal->setRecycleBinMode(true);
    Tab bin(true);
    bin.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    bin.selectUnits({301});
    bin.clickUnits("btn_Restore");
    Tab::settle(200);
    QCOMPARE(answerer.texts(), (QStringList{kReady, kDone}));
    // 351 belongs to the other lot and was live all along. Only 301 came back.
    QCOMPARE(rows(QStringLiteral("Units"), "UnitID"), (QStringList{"301", "351"}));
    QCOMPARE(rows(QStringLiteral("Lots"), "LotID", QStringLiteral("LotID = 3001")), QStringList{"3001"});
    QCOMPARE(rows(QStringLiteral("Zap_Lots"), "LotID"), QStringList{"3001"}); // 302, 303 still in the bin

    // The last bin units: the lot, already live, is not inserted again, and leaves the bin.
    bin.focusLot(3001);
    bin.selectUnits({302, 303});
    bin.clickUnits("btn_Restore");
    Tab::settle(200);
    // The same answerer served both restores, so its texts add up: two boxes from the first and
    // two from the second.
    QCOMPARE(answerer.texts().size(), 4);
    QCOMPARE(answerer.texts().last(), kDone);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = 3001")).toInt(), 3);
    QCOMPARE(rowCounts(), (QList<int>{5, 4, 4, 2, 0, 0, 0, 0}));
}

QTEST_MAIN(tst_ZlcRecycleBinRestore)
#include "tst_zlcrecyclebinrestore.moc"
