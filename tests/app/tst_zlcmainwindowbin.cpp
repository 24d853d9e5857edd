// Deleting lots and units with SafeDelete and the recycle bin on, through
// the whole road: the panes of the main window's lots tab, the main window,
// its server link and the test peer, which answers the in-use checks.

#include "support/linktesthelpers.h"
#include "support/mainwindowfixture.h"
#include "support/peerwindowfixture.h"

#include "lots/binfixture.h"

#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "lots/zlcunitsview.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"

#include <QPushButton>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;
using PeerWindowFixture::TestCase;

namespace {

const char kOffline[] = "127.0.0.1:1";
// The peer hands this id out in acceptedInfo(), and inUseCheck() expects it back at the head of
// the request, so both must use the same constant.
const char kServerId[] = "MS-7";
const quint32 kKindLot = 1;
const quint32 kKindUnit = 2;
const quint32 kActionRemoved = 2;
// The units 701 to 703 of init() belong to this lot, and the unit tests count rows by it.
const uint kUnitsLot = 1603;

// Only the server id is set. openLinkedWindow() waits until this id shows up in ZlcGlobal.
NsvConnectionInfo acceptedInfo()
{
    NsvConnectionInfo info;
    info.mainServerId = QLatin1String(kServerId);
    return info;
}

// Builds the body the peer should receive: server id, kind, object id, in that order. The tests
// compare it byte for byte; for lot 1601 it is the packed id, then 1, then 1601.
QByteArray inUseCheck(quint32 nKind, quint32 nId)
{
    return packString32(QLatin1String(kServerId)) + packUInt32(nKind) + packUInt32(nId);
}

int count(const QString &sSql)
{
    return BinFixture::scalar(sSql).toInt();
}

} // namespace

// Each test opens a linked window, clicks a delete button, confirms the question and catches the
// in-use check at the peer. It makes sure the rows are still there, sends the peer's answer, and
// then checks the tables and the message boxes. The database is shared by the whole class, while
// its rows, the window and the peer are renewed for each test row.
class tst_ZlcMainWindowBin : public TestCase
{
    Q_OBJECT
private:
    // The window logged in as boss with the link accepted by the peer.
    bool openLinkedWindow()
    {
        openWindow(QLatin1String(kOffline), QSize(1400, 900));
        // The conditions run from left to right: login first, then the client's connection at the
        // peer, then its first packet.
        if (!login(*m_window, m_sDatabase, QStringLiteral("boss")) || !m_peer->waitForClient()
            || !m_peer->waitForPacket())
            return false;
        // The first packet has to be the hello; only then is the connection info sent.
        if (m_peer->takePacket().code != CNSVClient::CodeHello || !m_peer->sendConnectionInfo(acceptedInfo()))
            return false;
        // The info arrives through the event loop, which qWaitFor() keeps running for up to 5
        // seconds. A missing lots tab also counts as failure.
        return QTest::qWaitFor([]() { return ZlcGlobal::instance()->mainServerId() == QLatin1String(kServerId); },
                               5000)
               && lotsTab();
    }


private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
        restoreLotsTab();
    }

    void init()
    {
        // Two closed lots to delete, an open one with three pending units.
        QVERIFY(exec(m_sDatabase,
                     QStringLiteral(
                         "DELETE FROM Lots; DELETE FROM Units; DELETE FROM Zap_Lots; DELETE FROM Zap_Units;"
                         "DELETE FROM Clients_Params;"
                         "INSERT INTO Clients_Params (Name, Data) VALUES ('SafeDelete', '1'), ('RecycleBin', '1');"
                         "INSERT INTO Lots (LotID, Number, Owner, Status) VALUES (1601, 'F1', 'OWN', 1),"
                         " (1602, 'F2', 'OWN', 1), (%1, 'F3', 'OWN', 0);"
                         "INSERT INTO Units (UnitID, LotID, ProductType, User, Created) VALUES"
                         " (701, %1, 'DESKTOP', 'boss', NOW()), (702, %1, 'DESKTOP', 'boss', NOW()),"
                         " (703, %1, 'DESKTOP', 'boss', NOW());")
                         .arg(kUnitsLot)));
        // The peer must be running before openLinkedWindow() waits for its client.
        startPeer();
    }

    // QtTest also calls this after a failed test, so a window left open by an early return is
    // closed here.
    void cleanup() { closeWindowAndPeer(); }

    void lotSafeDelete_data()
    {
        QTest::addColumn<uint>("lot");
        QTest::addColumn<uint>("answer");
        QTest::newRow("free") << 1601u << 0u;
        // The answer is the id of the object in use, 0 for none. Here 7 answers a question about
        // lot 1602, so the message must take its id from the answer and not from the focused lot.
        QTest::newRow("lot 7 in use") << 1602u << 7u;
    }

    void lotSafeDelete()
    {
        QFETCH(uint, lot);
        QFETCH(uint, answer);
        QVERIFY(openLinkedWindow());
        ZlcLotsView *lots = lotsTab()->lotsView();
        QVERIFY(LinkTestHelpers::focusLot(lots, lot));
        ModalAnswerer answerer;
        // Set up before the click, because a modal box holds up the click until it is answered.
        // Yes goes to the confirmation as well as to the refusal.
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(lots->findChild<QPushButton *>(QStringLiteral("btn_RemLots")), Qt::LeftButton);

        NsvPeerPacket check;
        QVERIFY(nextPacket(CNSVClient::CodeInUseCheck, check));
        QCOMPARE(check.body.toHex(), inUseCheck(kKindLot, lot).toHex());
        // The check is out but not answered, so the lot must still be there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE LotID = %1").arg(lot)), 1);
        QVERIFY(m_peer->sendInUseAnswer(kKindLot, answer));

        const bool deleted = answer == 0;
        NsvPeerPacket notice;
        // A free lot gets 5 seconds for its change notice. For a lot in use the call has to come
        // back empty after 1.5 seconds.
        QCOMPARE(nextPacket(CNSVClient::CodeChangeNotice, notice, deleted ? 5000 : 1500), deleted);
        if (deleted) {
            // The notice names the client, the kind, the action and the object; for lot 1601 the
            // last part is "Lots-1601".
            const QByteArray expected = packString32(m_peer->clientAddress()) + packUInt32(kKindLot)
                                        + packUInt32(kActionRemoved) + packString32(QStringLiteral("Lots-%1").arg(lot));
            QCOMPARE(notice.body.toHex(), expected.toHex());
        } else {
            // The confirmation is the first box and the refusal the second. The refusal follows
            // the peer's answer, so it is polled for.
            QTRY_COMPARE(answerer.boxes.size(), 2);
            QCOMPARE(answerer.boxes.last().text, QStringLiteral("Lot 7 is currently in use and cannot be deleted."));
        }
        QCOMPARE(answerer.boxes.first().text, QStringLiteral("Delete lot %1, its units and its devices. Are you sure?").arg(lot));
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Lots WHERE LotID = %1").arg(lot)), deleted ? 0 : 1);
        // A deleted lot moves to Zap_Lots, while a refused one leaves no row there.
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Zap_Lots WHERE LotID = %1").arg(lot)), deleted ? 1 : 0);
    }

    void unitsSafeDelete_data()
    {
        QTest::addColumn<QList<uint>>("answers");
        QTest::addColumn<QString>("message");
        // The empty message selects the branch in which the units are deleted.
        QTest::newRow("all free") << QList<uint>{0, 0, 0} << QString();
        QTest::newRow("702 in use") << QList<uint>{0, 702, 0}
                                    << QStringLiteral("Unit 702 is currently in use and cannot be deleted.");
    }

    void unitsSafeDelete()
    {
        QFETCH(QList<uint>, answers);
        QFETCH(QString, message);
        QVERIFY(openLinkedWindow());
        QVERIFY(LinkTestHelpers::focusLot(lotsTab()->lotsView(), kUnitsLot));
        ZlcUnitsView *units = lotsTab()->unitsView();
        BinFixture::selectUnits(units, {701, 702, 703});
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QTest::mouseClick(units->findChild<QPushButton *>(QStringLiteral("btn_RemUnits")), Qt::LeftButton);

        // Each selected unit has its own check. They are collected before the first answer goes
        // out.
        QStringList checks;
        for (int i = 0; i < 3; ++i) {
            NsvPeerPacket check;
            QVERIFY(nextPacket(CNSVClient::CodeInUseCheck, check));
            checks << QString::fromLatin1(check.body.toHex());
        }
        QStringList expected;
        for (quint32 id : {701u, 702u, 703u})
            expected << QString::fromLatin1(inUseCheck(kKindUnit, id).toHex());
        // The order of arrival does not matter. The expected list is already sorted, as 701, 702
        // and 703 differ only in their lowest byte: bd, be and bf in hex.
        checks.sort();
        QCOMPARE(checks, expected);
        QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1").arg(kUnitsLot)), 3);

        for (uint answer : qAsConst(answers))
            QVERIFY(m_peer->sendInUseAnswer(kKindUnit, answer));
        if (message.isEmpty()) {
            // The units go once the answers are processed, hence the polling.
            QTRY_COMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1").arg(kUnitsLot)), 0);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Zap_Units WHERE LotID = %1").arg(kUnitsLot)), 3);
            QCOMPARE(answerer.boxes.size(), 1);
        } else {
            QTRY_COMPARE(answerer.boxes.size(), 2);
            QCOMPARE(answerer.boxes.last().text, message);
            // The answer after the refusal finds the wait over.
            QTest::qWait(300);
            // One unit in use keeps the whole selection: 701 was answered as free and still stays.
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = %1").arg(kUnitsLot)), 3);
            QCOMPARE(count(QStringLiteral("SELECT COUNT(*) FROM Zap_Units")), 0);
        }
        QCOMPARE(answerer.boxes.first().text, QStringLiteral("Delete the selected unit(s), are you sure?"));
    }
};

QTEST_MAIN(tst_ZlcMainWindowBin)
#include "tst_zlcmainwindowbin.moc"
