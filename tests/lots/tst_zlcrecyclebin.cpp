// Lots and units going into the recycle bin and out of it for good, through
// the lots pane's buttons and the tab's unit removal: whole rows compared
// between live and bin tables, failures forced half-way by a trigger.
#include <QRegularExpression>
#include <QtTest>

#include <memory>

#include "core/sqltransaction.h"
#include "lots/zlcrecyclebin.h"

#include "binfixture.h"
#include "lotsfixture.h"
#include "support/modalanswerer.h"

using namespace BinFixture;

// The tests act through the tab and its buttons, or call ZlcRecycleBin directly, and then compare
// whole rows or the counts of the live and the bin tables. rowCounts() lists lots, units, devices
// and pictures, first live and then in the bin.
class tst_ZlcRecycleBin : public TestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void removeLotCopiesEveryRow_data();
    void removeLotCopiesEveryRow();
    void lotWithoutUnitsMovesOnlyItsRow();
    void removedUnitsKeepTheFirstLotCopy();
    void duplicateInBinChangesNothing();
    void failureHalfWayChangesNothing_data();
    void failureHalfWayChangesNothing();
    void removeUnitsWithinCallerTransaction_data();
    void removeUnitsWithinCallerTransaction();
    void purgeLot();
    void emptyBin();
    void emptyBinFailureRollsAllBack_data();
    void emptyBinFailureRollsAllBack();
};

void tst_ZlcRecycleBin::initTestCase()
{
    startRun();
}

void tst_ZlcRecycleBin::init()
{
    // The data is set up again before each test and each data row, since the tests delete from it.
    // Double auditing goes back to off, because removeLotCopiesEveryRow turns it on.
    QVERIFY(resetRun());
    m_pGlobal->setDoubleAuditing(false);
}

void tst_ZlcRecycleBin::cleanupTestCase()
{
    endRun();
}

void tst_ZlcRecycleBin::removeLotCopiesEveryRow_data()
{
    QTest::addColumn<bool>("binOn");
    QTest::addColumn<bool>("doubleAuditing");
    QTest::newRow("bin") << true << false;
    QTest::newRow("bin, double auditing") << true << true;
    QTest::newRow("no bin") << false << false;
}

void tst_ZlcRecycleBin::removeLotCopiesEveryRow()
{
    QFETCH(bool, binOn);
    QFETCH(bool, doubleAuditing);
    setParam(QStringLiteral("RecycleBin"), binOn ? QStringLiteral("1") : QStringLiteral("0"));
    m_pGlobal->setDoubleAuditing(doubleAuditing);
    // The rows are read before the removal, as they are gone from the live tables afterwards.
    QStringList expected = lotRows(3001, false);
    // One lot, three units, three devices and two pictures. The check keeps a change in the test
    // data from turning the comparisons below into empty against empty.
    QCOMPARE(expected.size(), 1 + 3 + 3 + 2);
    if (!doubleAuditing) // the mark is left to the bin table's default
        expected.replaceInStrings(QRegularExpression(QStringLiteral("^(301\\|HW1\\|.*)\\|1$")), QStringLiteral("\\1|0"));

    Tab tab;
    tab.focusLot(3001);
    QCOMPARE(tab.pLots->focusedLotId(), 3001u);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    tab.clickLots("btn_RemLots");
    Tab::settle(100);

    // The second question comes only for lots with audited units; lot 3005 in purgeLot gets by
    // with the first.
    QCOMPARE(answerer.texts(),
             (QStringList{QStringLiteral("Delete lot 3001, its units and its devices. Are you sure?"),
                          QStringLiteral("Warning: This lot has units that have been audited.\n"
                                         "Are you sure you want to delete the lot?")}));
    // The live rows go in each case. Without the bin they must not turn up there either, so the
    // delete is final.
    QCOMPARE(lotRows(3001, false), QStringList());
    QCOMPARE(lotRows(3001, true), binOn ? expected : QStringList());
    QCOMPARE(tab.rowOf(3001), -1);
    QVERIFY(tab.rowOf(3002) >= 0);
}

void tst_ZlcRecycleBin::lotWithoutUnitsMovesOnlyItsRow()
{
    const QStringList expected = lotRows(3004, false);
    Tab tab;
    tab.focusLot(3004);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    tab.clickLots("btn_RemLots");
    Tab::settle(100);
    QCOMPARE(answerer.texts().size(), 1);
    QCOMPARE(lotRows(3004, true), expected);
    // One lot went from live to bin, and the units, devices and pictures of the other lots kept
    // their counts.
    QCOMPARE(rowCounts(), (QList<int>{4, 4, 4, 2, 1, 0, 0, 0}));
}

void tst_ZlcRecycleBin::removedUnitsKeepTheFirstLotCopy()
{
    // Removing units puts a copy of their lot in the bin as well, so that they have a lot there.
    // The copy is made with the first units and must not be written again.
    const QStringList firstLot = rows(QStringLiteral("Lots"), kLotColumns, QStringLiteral("LotID = 3001"));
    Tab tab;
    tab.focusLot(3001);
    tab.pTab->OnRemUnits(QStringLiteral("301"));
    QCOMPARE(rows(QStringLiteral("Zap_Lots"), kLotColumns), firstLot);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Zap_Units_Devices WHERE UnitID = 301")).toInt(), 2);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = 3001")).toInt(), 2);

    // Changing the live row between the two removals makes a second copy show: it would either add
    // a row or replace the description in the bin.
    exec(QStringLiteral("UPDATE Lots SET Description = 'changed later' WHERE LotID = 3001"));
    tab.pTab->OnRemUnits(QStringLiteral("302,303"));
    QCOMPARE(rows(QStringLiteral("Zap_Lots"), kLotColumns), firstLot);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Zap_Units WHERE LotID = 3001")).toInt(), 3);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = 3001")).toInt(), 0);
    // The lot itself stays live: only its units went.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE LotID = 3001")).toInt(), 1);
}

void tst_ZlcRecycleBin::duplicateInBinChangesNothing()
{
    // The same UnitID lies in the bin under another lot, 2999. The clash therefore goes by UnitID
    // alone.
    exec(QStringLiteral("INSERT INTO Zap_Units (UnitID, LotID) VALUES (302, 2999)"));
    const QList<int> before = rowCounts();
    Tab tab;
    tab.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Ok);
    tab.pTab->OnRemUnits(QStringLiteral("301,302"));
    QCOMPARE(answerer.texts(), (QStringList{QStringLiteral(
                                 "One or more units with the same UnitID's already exist in in the Recycle bin.\n"
                                 "Please open the Recycle Bin and delete them first.")}));
    // 301 is free of any clash but stays live too: the request is carried out as a whole or not at
    // all.
    QCOMPARE(rowCounts(), before);
}

void tst_ZlcRecycleBin::failureHalfWayChangesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<bool>("wholeLot");
    QTest::newRow("lot: units") << "Units" << true;
    QTest::newRow("lot: the lot row") << "Lots" << true;
    QTest::newRow("units: pictures") << "Units_Pictures" << false;
}

void tst_ZlcRecycleBin::failureHalfWayChangesNothing()
{
    QFETCH(QString, table);
    QFETCH(bool, wholeLot);
    // One condition serves both columns: 3001 matches the LotID of the lot, 302 the UnitID of a
    // unit. As 302 is one of several units, others can already have been handled when the delete
    // is refused.
    QVERIFY(refuseDelete(m_sDatabase, table, QStringLiteral("OLD.%1 IN (3001, 302)")
                                                  .arg(table == QLatin1String("Lots") ? "LotID" : "UnitID")));
    const QStringList live = lotRows(3001, false);
    const QList<int> before = rowCounts();
    Tab tab;
    tab.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    if (wholeLot)
        tab.clickLots("btn_RemLots");
    else
        tab.pTab->OnRemUnits(QStringLiteral("301,302"));
    Tab::settle(100);
    // The last text is the trigger's own message, so the error of the database reaches the user.
    QCOMPARE(answerer.texts().last(), QStringLiteral("refused by test"));
    // The counts include the bin tables, so copies made before the failure have to be gone again
    // as well.
    QCOMPARE(rowCounts(), before);
    QCOMPARE(lotRows(3001, false), live);
}

void tst_ZlcRecycleBin::removeUnitsWithinCallerTransaction_data()
{
    QTest::addColumn<bool>("binOn");
    QTest::addColumn<bool>("commit");
    QTest::addColumn<QString>("refusing"); // a table whose delete of unit 302 fails
    QTest::newRow("bin, committed") << true << true << QString();
    QTest::newRow("no bin, committed") << false << true << QString();
    QTest::newRow("bin, the caller rolls back") << true << false << QString();
    // In the two refusing rows the caller still tries to commit, to show that a failed removal
    // cannot be committed by mistake.
    QTest::newRow("bin, the pictures refuse") << true << true << "Units_Pictures";
    QTest::newRow("no bin, the unit refuses") << false << true << "Units";
}

void tst_ZlcRecycleBin::removeUnitsWithinCallerTransaction()
{
    QFETCH(bool, binOn);
    QFETCH(bool, commit);
    QFETCH(QString, refusing);
    setParam(QStringLiteral("RecycleBin"), binOn ? QStringLiteral("1") : QStringLiteral("0"));
    if (!refusing.isEmpty())
        QVERIFY(refuseDelete(m_sDatabase, refusing, QStringLiteral("OLD.UnitID = 302")));
    // Unit, device and picture in this order; the rows read from the bin further down are joined
    // in the same order, or the lists would not match.
    const QStringList unit302 = rows(QStringLiteral("Units"), kUnitColumns, QStringLiteral("UnitID = 302"))
                                + rows(QStringLiteral("Units_Devices"), kDeviceColumns, QStringLiteral("UnitID = 302"))
                                + rows(QStringLiteral("Units_Pictures"), kPictureColumns, QStringLiteral("UnitID = 302"));
    QCOMPARE(unit302.size(), 3);
    const QStringList live = lotRows(3001, false);
    const QList<int> before = rowCounts();

    ModalAnswerer answerer;

    answerer.pressOnEveryBox(QMessageBox::Ok);
    SqlTransaction transaction(db());
    QVERIFY(transaction.begin());
    // The caller's own statement, before the removal: it stands or falls with it.
    QSqlQuery mark(db());
    // Lot 3002 has no part in the removal. Its description later tells whether the caller's work
    // was kept or rolled back with the rest.
    QVERIFY(transaction.exec(mark, QStringLiteral("UPDATE Lots SET Description = 'by the caller' WHERE LotID = 3002")));
    ZlcRecycleBin bin(nullptr, 3001);
    const bool bRemoved = bin.removeUnitsWithin(transaction, QStringLiteral("302"));
    QCOMPARE(bRemoved, refusing.isEmpty());
    // Nothing is committed until the caller says so.
    QVERIFY(transaction.active());
    // After a refused statement the transaction is still open, but commit() has to return false,
    // so the half-done removal and the caller's UPDATE are both dropped.
    if (commit)
        QCOMPARE(transaction.commit(), bRemoved);
    else
        transaction.rollback();

    const bool bDone = bRemoved && commit;
    QCOMPARE(scalar(QStringLiteral("SELECT Description FROM Lots WHERE LotID = 3002")).toString() == "by the caller",
             bDone);
    // Rolled back by choice or by failure, the tables must look as before. Only the failure shows
    // a box; the caller's own rollback is silent.
    if (!bDone) {
        QCOMPARE(rowCounts(), before);
        QCOMPARE(lotRows(3001, false), live);
        QCOMPARE(answerer.texts(), refusing.isEmpty() ? QStringList() : QStringList{QStringLiteral("refused by test")});
        return;
    }
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = 302")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = 302")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = 302")).toInt(), 0);
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = 3001")).toInt(), 2);
    QCOMPARE(rows(QStringLiteral("Zap_Units"), kUnitColumns, QStringLiteral("UnitID = 302"))
                 + rows(QStringLiteral("Zap_Units_Devices"), kDeviceColumns, QStringLiteral("UnitID = 302"))
                 + rows(QStringLiteral("Zap_Units_Pictures"), kPictureColumns, QStringLiteral("UnitID = 302")),
             binOn ? unit302 : QStringList());
    // The bin also gets the copy of lot 3001, although just one of its three units was removed.
    QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Zap_Lots WHERE LotID = 3001")).toInt(), binOn ? 1 : 0);
    QVERIFY(answerer.texts().isEmpty());
}

void tst_ZlcRecycleBin::purgeLot()
{
    {
        // Fills the bin in two ways: lot 3001 through its units, so that it stays live, and lot
        // 3005 as a whole. The block closes the live tab before the mode changes.
        Tab tab;
        tab.focusLot(3001);
        tab.pTab->OnRemUnits(QStringLiteral("301,302,303"));
        Tab::settle();
        tab.focusLot(3005);
        QCOMPARE(tab.pLots->focusedLotId(), 3005u);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        tab.clickLots("btn_RemLots");
        Tab::settle(100);
        QCOMPARE(answerer.texts(), QStringList{QStringLiteral("Delete lot 3005, its units and its devices. Are you sure?")});
    }
    // Four lots remain live, 3001 among them without units. The bin holds two lots, with the 3 + 1
    // units and 3 + 1 devices of both.
    QCOMPARE(rowCounts(), (QList<int>{4, 0, 0, 0, 2, 4, 4, 2}));

    m_pGlobal->setRecycleBinMode(true);
    Tab bin(true);
    bin.focusLot(3001);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    bin.clickLots("btn_RemLots");
    Tab::settle(100);
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Permamentely delete lot 3001, its units and its devices. Are you sure?")});
    QCOMPARE(lotRows(3001, true), QStringList());
    // Purging one lot must leave the other's lot, unit and device rows in the bin.
    QCOMPARE(lotRows(3005, true).size(), 1 + 1 + 1);
    QCOMPARE(bin.rowOf(3001), -1);
}

void tst_ZlcRecycleBin::emptyBin()
{
    {
        Tab tab;
        tab.focusLot(3001);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        tab.clickLots("btn_RemLots");
        Tab::settle(100);
    }
    // mid(4) skips the live counts and leaves the four of the bin.
    QCOMPARE(rowCounts().mid(4), (QList<int>{1, 3, 3, 2}));
    m_pGlobal->setRecycleBinMode(true);
    Tab bin(true);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    bin.clickLots("btn_EmptyBin");
    Tab::settle(100);
    QCOMPARE(answerer.texts(),
             (QStringList{QStringLiteral("Permamently delete all lots and units from the Recycle Bin? This action "
                                         "cannot be undone."),
                          QStringLiteral("Recycle Bin emptied successfully")}));
    // The live half shows that emptying the bin stays within the bin tables: four lots, one unit
    // and one device are still there.
    QCOMPARE(rowCounts(), (QList<int>{4, 1, 1, 0, 0, 0, 0, 0}));
    QCOMPARE(bin.pView->rowCount(), 0);
}

void tst_ZlcRecycleBin::emptyBinFailureRollsAllBack_data()
{
    QTest::addColumn<QString>("table");
    QTest::newRow("pictures") << "Zap_Units_Pictures";
    QTest::newRow("devices") << "Zap_Units_Devices";
    QTest::newRow("units") << "Zap_Units";
    QTest::newRow("lots") << "Zap_Lots";
}

void tst_ZlcRecycleBin::emptyBinFailureRollsAllBack()
{
    QFETCH(QString, table);
    // Copies the live rows so that the four bin tables all have some. The trigger acts on rows
    // being deleted, so on an empty table it would refuse nothing. The single argument fills both
    // places of %1.
    for (const char *pTable : {"Lots", "Units", "Units_Devices", "Units_Pictures"})
        QVERIFY(exec(QStringLiteral("INSERT INTO Zap_%1 SELECT * FROM %1").arg(QLatin1String(pTable))));
    QVERIFY(refuseDelete(m_sDatabase, table, QStringLiteral("1 = 1")));
    const QList<int> before = rowCounts();
    m_pGlobal->setRecycleBinMode(true);
    Tab bin(true);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    bin.clickLots("btn_EmptyBin");
    Tab::settle(100);
    // The question and the error make two; a success message after the failure would be a third.
    QCOMPARE(answerer.texts().size(), 2);
    QCOMPARE(answerer.texts().last(), QStringLiteral("refused by test"));
    QCOMPARE(rowCounts(), before);
}

QTEST_MAIN(tst_ZlcRecycleBin)
#include "tst_zlcrecyclebin.moc"
