// Deleting a lot from the lots pane: which lots may go, the questions, and
// the safe delete's wait for the server's in-use answer, which the test
// gives through the tab as the main window would (free, in use, late, never).
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "binfixture.h"
#include "lotsfixture.h"
#include "support/modalanswerer.h"

using namespace BinFixture;

namespace {

// The tests compare box texts exactly, so a reworded question in the view needs the same change
// here. %1 takes the lot number through arg().
const QString kDeleteQuestion = QStringLiteral("Delete lot %1, its units and its devices. Are you sure?");
const QString kAuditedQuestion =
    QStringLiteral("Warning: This lot has units that have been audited.\nAre you sure you want to delete the lot?");

// Asks the database itself, so a row that merely vanished from the lots pane does not count as
// deleted.
bool lotExists(uint nLotId)
{
    return scalar(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE LotID = %1").arg(nLotId)).toInt() == 1;
}

} // namespace

// Qt Test calls init before each test function and each data row. The rows depend on that reset:
// "closed, audited" deletes lot 3001 and the next row needs it back, and lot 3005 is used by
// several tests.
class tst_ZlcLotsViewDelete : public TestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void gate_data();
    void gate();
    void safeDeleteAnswer_data();
    void safeDeleteAnswer();
    void safeDeleteWithoutAnswer();
    void safeDeleteCancelThenLateAnswer();

private:
    // Starts a safe delete of lot 3005; the tab's in-use requests go to pSpy.
    void startSafeDelete(Tab &tab, QSignalSpy &spy, ModalAnswerer &answerer);
};

void tst_ZlcLotsViewDelete::initTestCase()
{
    startRun();
}

void tst_ZlcLotsViewDelete::init()
{
    // A failed check in init makes Qt Test skip the test function, so no test runs on data that
    // was not reset.
    QVERIFY(resetRun());
}

void tst_ZlcLotsViewDelete::cleanupTestCase()
{
    endRun();
}

// The column texts lists every box expected, in order, while answer is the one button pressed on
// all of them. The button travels as an int and is cast back in gate().
void tst_ZlcLotsViewDelete::gate_data()
{
    QTest::addColumn<uint>("lot");
    QTest::addColumn<int>("answer");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("deleted");
    const QString notClosed = QStringLiteral("Only closed Lots can be deleted. Please close the Lot before deleting.");
    // The answer is Yes, yet one box is expected: a lot that is not closed is turned down before
    // the delete question is put.
    QTest::newRow("open") << 3002u << int(QMessageBox::Yes) << QStringList{notClosed} << false;
    QTest::newRow("pending") << 3003u << int(QMessageBox::Yes) << QStringList{notClosed} << false;
    QTest::newRow("closed, nothing audited") << 3005u << int(QMessageBox::Yes)
                                             << QStringList{kDeleteQuestion.arg(3005)} << true;
    // An audited lot brings a second question after the first, and both need a Yes.
    QTest::newRow("closed, audited") << 3001u << int(QMessageBox::Yes)
                                     << QStringList{kDeleteQuestion.arg(3001), kAuditedQuestion} << true;
    // No to the first question ends it, so the audit warning must not appear although lot 3001 has
    // audited units.
    QTest::newRow("closed, refused") << 3001u << int(QMessageBox::No) << QStringList{kDeleteQuestion.arg(3001)}
                                     << false;
}

void tst_ZlcLotsViewDelete::gate()
{
    QFETCH(uint, lot);
    QFETCH(int, answer);
    QFETCH(QStringList, texts);
    QFETCH(bool, deleted);
    Tab tab;
    tab.focusLot(lot);
    // The button acts on the focused lot, so a focus that did not move would make the rest of the
    // row test the wrong lot.
    QCOMPARE(tab.pLots->focusedLotId(), lot);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::StandardButton(answer));
    tab.clickLots("btn_RemLots");
    Tab::settle(100);
    QCOMPARE(answerer.texts(), texts);
    QCOMPARE(lotExists(lot), !deleted);
    // A negative row means the pane no longer lists the lot; pane and database must agree.
    QCOMPARE(tab.rowOf(lot) < 0, deleted);
}

// The caller must have connected the spy and told the answerer to press Yes beforehand, since the
// click raises the question at once. On success the wait is running, the progress dialog is open
// and the lot still exists.
void tst_ZlcLotsViewDelete::startSafeDelete(Tab &tab, QSignalSpy &spy, ModalAnswerer &answerer)
{
    setParam(QStringLiteral("SafeDelete"), QStringLiteral("1"));
    tab.focusLot(3005);
    tab.clickLots("btn_RemLots");
    QTRY_COMPARE(spy.count(), 1);
    QCOMPARE(spy.first().first().toUInt(), 3005u);
    QCOMPARE(answerer.texts(), QStringList{kDeleteQuestion.arg(3005)});
    QProgressDialog *pProgress = Tab::progress(tab.pLots);
    QVERIFY(pProgress);
    QCOMPARE(pProgress->labelText(), QStringLiteral("Checking if the lot is in use, please wait..."));
    QCOMPARE(pProgress->windowModality(), Qt::WindowModal);
    // The range 1 to 4 matches the four one-second ticks that safeDeleteWithoutAnswer() follows.
    QCOMPARE(pProgress->minimum(), 1);
    QCOMPARE(pProgress->maximum(), 4);
    QVERIFY(lotExists(3005));
}

// An answer of 0 means free. Any other number appears in the message as it came: the lot deleted
// is 3005, but an answer of 7 gives "Lot 7".
void tst_ZlcLotsViewDelete::safeDeleteAnswer_data()
{
    QTest::addColumn<uint>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("free") << 0u << QStringList{} << true;
    QTest::newRow("in use") << 7u << QStringList{QStringLiteral("Lot 7 is currently in use and cannot be deleted.")}
                            << false;
}

void tst_ZlcLotsViewDelete::safeDeleteAnswer()
{
    QFETCH(uint, answer);
    QFETCH(QStringList, messages);
    QFETCH(bool, deleted);
    Tab tab;
    QSignalSpy spy(tab.pTab, &ZlcClientView::OnCheckLotInUse);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    startSafeDelete(tab, spy, answerer);
    QTest::qWait(1500); // within the four seconds, after a tick
    tab.pTab->OnPreventLotDelete(answer);
    Tab::settle(100);
    // mid(1) drops the delete question, which startSafeDelete() has already checked.
    QCOMPARE(answerer.texts().mid(1), messages);
    QCOMPARE(lotExists(3005), !deleted);
    QCOMPARE(Tab::progress(tab.pLots), nullptr);
    // The wait is over: a second answer changes nothing.
    tab.pTab->OnPreventLotDelete(0);
    Tab::settle(100);
    // The "in use" row matters most here: its lot still exists, so a late 0 that was still heeded
    // would delete it.
    QCOMPARE(lotExists(3005), !deleted);
    QCOMPARE(answerer.texts().size(), 1 + messages.size());
}

void tst_ZlcLotsViewDelete::safeDeleteWithoutAnswer()
{
    Tab tab;
    QSignalSpy spy(tab.pTab, &ZlcClientView::OnCheckLotInUse);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    startSafeDelete(tab, spy, answerer);
    QProgressDialog *pProgress = Tab::progress(tab.pLots);
    QList<int> values;
    for (int tick = 1; tick <= 3; ++tick) {
        // The longer first wait puts the samples at about 1.2, 2.2 and 3.2 seconds, each some 200
        // ms after a tick, so small timer delays do not change the values 1, 2, 3.
        QTest::qWait(tick == 1 ? 1200 : 1000);
        QVERIFY(pProgress->isVisible());
        values << pProgress->value();
    }
    QCOMPARE(values, (QList<int>{1, 2, 3}));
    // The fourth tick is due about 0.8 seconds after the last sample and ends the wait with the
    // second box.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts().size(), 2, 2000);
    QCOMPARE(answerer.texts().last(), QStringLiteral("The selected lot seems to be in use and cannot be deleted."));
    QCOMPARE(Tab::progress(tab.pLots), nullptr);
    QVERIFY(lotExists(3005));
    // A "free" that arrives after the time-out must not revive the delete.
    tab.pTab->OnPreventLotDelete(0);
    Tab::settle(100);
    QVERIFY(lotExists(3005));
}

void tst_ZlcLotsViewDelete::safeDeleteCancelThenLateAnswer()
{
    Tab tab;
    QSignalSpy spy(tab.pTab, &ZlcClientView::OnCheckLotInUse);
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    startSafeDelete(tab, spy, answerer);
    QProgressDialog *pProgress = Tab::progress(tab.pLots);
    QPushButton *pCancel = pProgress->findChild<QPushButton *>();
    QVERIFY(pCancel);
    QCOMPARE(pCancel->text(), QStringLiteral("Cancel"));
    QTest::mouseClick(pCancel, Qt::LeftButton);
    Tab::settle(100);
    QCOMPARE(Tab::progress(tab.pLots), nullptr);
    tab.pTab->OnPreventLotDelete(0);
    QTest::qWait(4500); // past the four ticks: no time-out message either
    QVERIFY(lotExists(3005));
    // The single text is the delete question; neither the cancel nor the late answer adds a box.
    QCOMPARE(answerer.texts().size(), 1);
}

QTEST_MAIN(tst_ZlcLotsViewDelete)
#include "tst_zlclotsviewdelete.moc"
