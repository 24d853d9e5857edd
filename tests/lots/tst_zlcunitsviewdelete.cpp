// Deleting units from the units pane: the selection, the users' rights, the
// questions, and the safe delete's one request per unit with the server's
// answers given through the tab as the main window would.
#include <QElapsedTimer>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

#include "binfixture.h"
#include "lotsfixture.h"
#include "support/modalanswerer.h"

using namespace BinFixture;

namespace {

using IdList = QList<uint>;

// The audited question covers the whole selection as soon as one audited unit is in it: the
// administrator gets it for 301, 302 and 303 together, though 303 alone brings the plain question.
const QString kAuditedQuestion =
    QStringLiteral("One or more of the selected units have been audited.\nAre you sure you want to delete them?");
const QString kPlainQuestion = QStringLiteral("Delete the selected unit(s), are you sure?");

// Counts how many of the given units still have a row in Units, so 0 means all were deleted and
// ids.size() means none were. Callers pass at least one id, since the ids form the IN list.
int liveUnits(const IdList &ids)
{
    QStringList list;
    for (uint id : ids)
        list << QString::number(id);
    return scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID IN (%1)").arg(list.join(','))).toInt();
}

} // namespace

// QTest stores column values by metatype, so addColumn and QFETCH need IdList known to it. The
// macro must stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(IdList)

class tst_ZlcUnitsViewDelete : public TestCase
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanupTestCase();

    void noSelection();
    void rightsAndQuestions_data();
    void rightsAndQuestions();
    void safeDeleteAnswers_data();
    void safeDeleteAnswers();
    void safeDeleteSilence();
    void safeDeleteCancelled();

private:
    // Selects 301, 302 and 303 and confirms; returns when all three requests left.
    void startSafeDelete(Tab &tab, ModalAnswerer &answerer, QList<qint64> *pSentAt = nullptr);
};

void tst_ZlcUnitsViewDelete::initTestCase()
{
    startRun();
}

void tst_ZlcUnitsViewDelete::init()
{
    // Runs before every data row too, so units deleted by one row are back for the next and the
    // exact counts hold.
    QVERIFY(resetRun());
    // Units are deleted from open lots; a closed lot's units are read-only.
    QVERIFY(exec(QStringLiteral("UPDATE Lots SET Status = 0 WHERE LotID IN (3001, 3005)")));
}

void tst_ZlcUnitsViewDelete::cleanupTestCase()
{
    endRun();
}

void tst_ZlcUnitsViewDelete::noSelection()
{
    Tab tab;
    tab.focusLot(3001);
    tab.selectUnits({});
    ModalAnswerer answerer;
    // Yes is pressed on whatever box appears, so a confirmation shown by mistake would go through
    // and be caught by the text list and the unit count.
    answerer.pressOnEveryBox(QMessageBox::Yes);
    tab.clickUnits("btn_RemUnits");
    Tab::settle(100);
    QCOMPARE(answerer.texts(),
             QStringList{QStringLiteral("Please select one or more units before choosing this option.")});
    QCOMPARE(liveUnits({301, 302, 303}), 3);
}

void tst_ZlcUnitsViewDelete::rightsAndQuestions_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<uint>("lot");
    QTest::addColumn<IdList>("units");
    // The complete sequence of boxes expected, compared as a whole, so an extra question fails the
    // row as well as a missing one.
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<bool>("deleted");
    const QString refused = QStringLiteral("One or more of the selected units have not been audited by the current "
                                           "user, and cannot be deleted.\nPlease unselect those units and try again.");
    // 302 was audited first by ann, last by bob.
    QTest::newRow("user, one unit of another") << "ann" << 3001u << IdList{301, 302} << QStringList{refused} << false;
    QTest::newRow("user, own audited unit") << "ann" << 3001u << IdList{301} << QStringList{kAuditedQuestion} << true;
    // The same unit 302 that is refused to ann is allowed to bob, because the latest audit decides
    // whose unit it is.
    QTest::newRow("user, latest audit counts") << "bob" << 3001u << IdList{302} << QStringList{kAuditedQuestion}
                                               << true;
    QTest::newRow("user, own pending unit") << "ann" << 3005u << IdList{351} << QStringList{kPlainQuestion} << true;
    QTest::newRow("administrator, others' units") << "admin" << 3001u << IdList{301, 302, 303}
                                                  << QStringList{kAuditedQuestion} << true;
    QTest::newRow("administrator, pending only") << "admin" << 3001u << IdList{303} << QStringList{kPlainQuestion}
                                                 << true;
}

void tst_ZlcUnitsViewDelete::rightsAndQuestions()
{
    QFETCH(QString, user);
    QFETCH(uint, lot);
    QFETCH(IdList, units);
    QFETCH(QStringList, texts);
    QFETCH(bool, deleted);
    m_pGlobal->setUserName(user);
    Tab tab;
    tab.focusLot(lot);
    tab.selectUnits(units);
    QCOMPARE(tab.pUnits->selectedUnitIds().size(), units.size());
    // The button stays enabled even in the refused row: the rights are checked after the click and
    // reported in a box.
    QVERIFY(tab.pUnits->findChild<QPushButton *>(QStringLiteral("btn_RemUnits"))->isEnabled());
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    tab.clickUnits("btn_RemUnits");
    Tab::settle(100);
    QCOMPARE(answerer.texts(), texts);
    // Deletion is all or nothing. In the refused row ann could delete 301 alone, but with 302 also
    // selected both must remain, so the count is 2.
    QCOMPARE(liveUnits(units), deleted ? 0 : units.size());
    if (deleted) // they went through the bin
        QCOMPARE(scalar(QStringLiteral("SELECT COUNT(*) FROM Zap_Units")).toInt(), units.size());
}

// The answerer must already be set to press Yes, because the audited question comes up during the
// click. On return the progress dialog is open and no answer has been given, so the caller decides
// how the wait ends.
void tst_ZlcUnitsViewDelete::startSafeDelete(Tab &tab, ModalAnswerer &answerer, QList<qint64> *pSentAt)
{
    setParam(QStringLiteral("SafeDelete"), QStringLiteral("1"));
    tab.focusLot(3001);
    tab.selectUnits({301, 302, 303});
    QElapsedTimer clock;
    QList<uint> asked;
    QList<qint64> sentAt;
    // Connected before the click so that the first request is not missed. The lambda holds
    // references to locals of this function, so it must be disconnected before they go out of
    // scope.
    QMetaObject::Connection connection =
        connect(tab.pTab, &ZlcClientView::OnCheckUnitInUse, this, [&](quint32 nUnitId) {
            asked << nUnitId;
            sentAt << clock.elapsed();
        });
    clock.start();
    tab.clickUnits("btn_RemUnits");
    QTRY_COMPARE(asked.size(), 3);
    disconnect(connection);
    QCOMPARE(asked, (IdList{301, 302, 303})); // in list order
    QCOMPARE(answerer.texts(), QStringList{kAuditedQuestion});
    QProgressDialog *pProgress = Tab::progress(tab.pUnits);
    QVERIFY(pProgress);
    QCOMPARE(pProgress->labelText(), QStringLiteral("Checking if any of the units are in use, please wait..."));
    QCOMPARE(pProgress->windowModality(), Qt::WindowModal);
    // One step per tick of the wait: safeDeleteSilence sees 1, 2 and 3, and then the time-out
    // message.
    QCOMPARE(pProgress->maximum(), 4);
    if (pSentAt)
        *pSentAt = sentAt;
}

void tst_ZlcUnitsViewDelete::safeDeleteAnswers_data()
{
    // Values passed in turn to OnPreventUnitDelete: 0 means the unit is free, any other value is
    // the id of a unit in use.
    QTest::addColumn<IdList>("answers");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<int>("left");
    QTest::newRow("all free") << IdList{0, 0, 0} << QStringList{} << 0;
    // The last 0 arrives after the refusal and must neither add a second message nor delete
    // anything.
    QTest::newRow("one in use") << IdList{0, 302, 0}
                                << QStringList{QStringLiteral("Unit 302 is currently in use and cannot be deleted.")}
                                << 3;
    // A single refusal ends the wait while two answers are outstanding, and it may name any unit,
    // not just the first one asked about.
    QTest::newRow("first in use") << IdList{303} << QStringList{QStringLiteral(
                                                       "Unit 303 is currently in use and cannot be deleted.")}
                                  << 3;
}

void tst_ZlcUnitsViewDelete::safeDeleteAnswers()
{
    QFETCH(IdList, answers);
    QFETCH(QStringList, messages);
    QFETCH(int, left);
    Tab tab;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    QList<qint64> sentAt;
    startSafeDelete(tab, answerer, &sentAt);
    // About 5 ms apart, all well inside the first tick.
    QVERIFY2(sentAt[1] - sentAt[0] >= 4 && sentAt[2] - sentAt[1] >= 4, qPrintable(QStringLiteral("%1 %2 %3").arg(sentAt[0]).arg(sentAt[1]).arg(sentAt[2])));
    QVERIFY(sentAt[2] - sentAt[0] < 500);
    QTest::qWait(200);
    for (uint answer : answers) {
        // Checked before each answer, so with three free answers the units must survive the first
        // two and go only after the third.
        QCOMPARE(liveUnits({301, 302, 303}), 3);
        tab.pTab->OnPreventUnitDelete(answer);
    }
    Tab::settle(100);
    // Skips the audited question, which startSafeDelete has already checked.
    QCOMPARE(answerer.texts().mid(1), messages);
    QCOMPARE(liveUnits({301, 302, 303}), left);
    QCOMPARE(Tab::progress(tab.pUnits), nullptr);
    // The wait is over: later answers are ignored.
    for (int i = 0; i < 3; ++i)
        tab.pTab->OnPreventUnitDelete(0);
    Tab::settle(100);
    QCOMPARE(liveUnits({301, 302, 303}), left);
}

void tst_ZlcUnitsViewDelete::safeDeleteSilence()
{
    Tab tab;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    startSafeDelete(tab, answerer);
    QProgressDialog *pProgress = Tab::progress(tab.pUnits);
    tab.pTab->OnPreventUnitDelete(0); // two of three never answer
    QList<int> values;
    for (int tick = 1; tick <= 3; ++tick) {
        // Samples at about 1.2, 2.2 and 3.2 seconds, some 200 ms after each one-second tick, to
        // stay clear of the tick itself. The bar follows time, not answers: the one answer given
        // does not advance it.
        QTest::qWait(tick == 1 ? 1200 : 1000);
        values << pProgress->value();
    }
    QCOMPARE(values, (QList<int>{1, 2, 3}));
    // Two texts are the audited question and the time-out message, due at the fourth tick, about
    // 0.8 seconds after the last sample.
    QTRY_COMPARE_WITH_TIMEOUT(answerer.texts().size(), 2, 2000);
    QCOMPARE(answerer.texts().last(),
             QStringLiteral("One or more of the selected units are currently in use and cannot be deleted."));
    QCOMPARE(liveUnits({301, 302, 303}), 3);
}

void tst_ZlcUnitsViewDelete::safeDeleteCancelled()
{
    Tab tab;
    ModalAnswerer answerer;
    answerer.pressOnEveryBox(QMessageBox::Yes);
    startSafeDelete(tab, answerer);
    QPushButton *pCancel = Tab::progress(tab.pUnits)->findChild<QPushButton *>();
    QVERIFY(pCancel);
    QTest::mouseClick(pCancel, Qt::LeftButton);
    Tab::settle(100);
    QCOMPARE(Tab::progress(tab.pUnits), nullptr);
    // Three free answers would complete a wait that was still running, so the surviving units show
    // that cancelling really ended it.
    for (int i = 0; i < 3; ++i)
        tab.pTab->OnPreventUnitDelete(0);
    QTest::qWait(4300); // past the four ticks: no time-out message either
    QCOMPARE(answerer.texts().size(), 1);
    QCOMPARE(liveUnits({301, 302, 303}), 3);
}

// Supplies main() with an application object, which the widgets need. The moc include below is
// required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(tst_ZlcUnitsViewDelete)
#include "tst_zlcunitsviewdelete.moc"
