// A hand audit saved in the main window's detached devices tab, with the
// test peer in the server's place: the unit-created report the peer gets,
// and an overwrite under safe delete that waits for the peer's in-use
// answer and refuses when the unit is in use.

#include "support/linktesthelpers.h"
#include "support/mainwindowfixture.h"
#include "support/peerwindowfixture.h"

#include "../lots/savefixture.h"

#include "lots/zlcauditsaveddlg.h"
#include "lots/zlcdetacheddevsview.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "support/modalanswerer.h"

using namespace MainWindowFixture;
using PeerWindowFixture::TestCase;

namespace {

const char kOffline[] = "127.0.0.1:1";
// Sent by the peer as the main server's id, then expected in the unit-created report and in the
// in-use check.
const char kServerId[] = "MS-9";
const quint32 kKindUnit = 2;

NsvConnectionInfo acceptedInfo()
{
    NsvConnectionInfo info;
    info.mainServerId = QLatin1String(kServerId);
    return info;
}

// Queues a step that closes the dialog shown after a successful save. It must be queued before
// save() is called, since the dialog holds up the save.
void closeAfterSave(ModalAnswerer &script)
{
    script.then<ZlcAuditSavedDlg>([](ZlcAuditSavedDlg *pDialog) {
        pDialog->findChild<QPushButton *>(QStringLiteral("btn_Close"))->click();
    });
}

} // namespace

// Both tests go through openLinkedTab(), which does the login, the exchange with the peer, the
// reset of the units and the choice of lot and product type. They then queue the answers to the
// expected dialogs, press the save button and compare the peer's packets and the Units table with
// the fixture's known ids.
class tst_ZlcMainWindowDetached : public TestCase
{
    Q_OBJECT
private:
    // The window logged in as boss, linked to the peer, the tab open.
    ZlcDetachedDevsView *openLinkedTab()
    {
        openWindow(QLatin1String(kOffline), QSize(1400, 950));
        if (!login(*m_window, m_sDatabase, QStringLiteral("boss")) || !m_peer->waitForClient()
            || !m_peer->waitForPacket())
            return nullptr;
        // The connection info is sent only after the hello has come in as the first packet.
        if (m_peer->takePacket().code != CNSVClient::CodeHello || !m_peer->sendConnectionInfo(acceptedInfo()))
            return nullptr;
        if (!QTest::qWaitFor([] { return ZlcGlobal::instance()->mainServerId() == QLatin1String(kServerId); }, 5000))
            return nullptr;
        // init() starts just the peer, so the units are put back here, before the tab is opened. A
        // unit saved or overwritten by one data row thus does not carry over to the next.
        if (!SaveFixture::resetUnits())
            return nullptr;
        ZlcGlobal::instance()->setServerCapability(2);
        QAction *pEntry = action(*m_menuBar, "act_Detached");
        if (!pEntry)
            return nullptr;
        // The tab is looked up after the menu entry was triggered, and each lookup checks the one
        // before it for null.
        pEntry->trigger();
        auto *pTab = m_window->findChild<ZlcDetachedDevsView *>();
        auto *pLots = pTab ? pTab->findChild<QComboBox *>(QStringLiteral("cmb_Lots")) : nullptr;
        if (!pLots)
            return nullptr;
        // The lot id is in column 1 of the combo box's model, not in the text it displays, so the
        // rows are searched through the model.
        for (int row = 0; row < pLots->count(); ++row)
            if (pLots->model()->index(row, 1).data().toUInt() == SaveFixture::kPlainLot)
                pLots->setCurrentIndex(row);
        auto *pTypes = pTab->findChild<QComboBox *>(QStringLiteral("cmb_ProductType"));
        pTypes->setCurrentIndex(pTypes->findText(QStringLiteral("LAPTOP")));
        // The tab itself must report the chosen lot. Otherwise the result is null, so the callers'
        // one check of the pointer covers the whole preparation.
        return pTab->lotId() == SaveFixture::kPlainLot ? pTab : nullptr;
    }

    static void save(ZlcDetachedDevsView *pTab)
    {
        QPushButton *pSave = pTab->findChild<QPushButton *>(QStringLiteral("btn_SaveAudit"));
        QTest::mouseClick(pSave, Qt::LeftButton, {}, pSave->rect().center());
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(SaveFixture::fillDatabase(m_sDatabase));
        QVERIFY(SessionFixture::addUsers(m_sDatabase, SaveFixture::users()));
    }

    void init() { startPeer(); }
    void cleanup() { closeWindowAndPeer(); }

    void unitCreatedReachesTheServer()
    {
        ZlcDetachedDevsView *pTab = openLinkedTab();
        QVERIFY(pTab);
        ModalAnswerer script;
        closeAfterSave(script);
        save(pTab);
        QTRY_VERIFY(script.finished());
        // Unit 7001 is not a new row: the refusal case below reads its old audit time. The save
        // fills in this waiting unit.
        QCOMPARE(pTab->savedUnitId(), 7001u);
        NsvPeerPacket packet;
        QVERIFY(nextPacket(CNSVClient::CodeUnitCreated, packet));
        // The report is compared byte for byte, so the order counts: client address, server id,
        // user, lot, unit and four more numbers.
        const QByteArray expected = packString32(m_peer->clientAddress()) + packString32(QLatin1String(kServerId))
                                    + packString32(QStringLiteral("boss")) + packUInt32(SaveFixture::kPlainLot)
                                    + packUInt32(7001) + packUInt32(1) + packUInt32(0) + packUInt32(1) + packUInt32(1);
        QCOMPARE(packet.body.toHex(), expected.toHex());
    }

    void overwriteAsksTheServer_data()
    {
        QTest::addColumn<uint>("answer");
        QTest::newRow("free") << 0u;
        // The answer is the id of the unit to be overwritten, which the refusal message then
        // repeats.
        QTest::newRow("in use") << 8001u;
    }

    void overwriteAsksTheServer()
    {
        QFETCH(uint, answer);
        ZlcDetachedDevsView *pTab = openLinkedTab();
        QVERIFY(pTab);
        // An UPDATE that matches no row also succeeds, so the fixture must already have stored
        // this option.
        QVERIFY(TestDb::exec(QStringLiteral("UPDATE Clients_Params SET Data = '1' WHERE Name = 'SafeDelete'"),
                             TestDb::sharedConnection()));
        // This serial number belongs to unit 8001, so saving it for unit 7001 brings up the
        // question about the duplicate.
        pTab->findChild<QLineEdit *>(QStringLiteral("lne_SerialNumber"))->setText(QStringLiteral("DUP-ANN"));
        ModalAnswerer script;
        // The button is found by its text, since a custom button has no standard role to look for.
        script.then<QMessageBox>([](QMessageBox *pBox) {
            for (QAbstractButton *pButton : pBox->buttons())
                if (pButton->text() == QLatin1String("Overwrite the existing unit"))
                    pButton->click();
        });
        // The second step depends on the answer: a free unit leads to the dialog of a finished
        // save, a unit in use to a message box. The script is finished only after both steps have
        // run.
        if (answer == 0)
            closeAfterSave(script);
        else
            script.thenAnswer();
        save(pTab);
        NsvPeerPacket check;
        QVERIFY(nextPacket(CNSVClient::CodeInUseCheck, check));
        // The check asks about 8001, the unit to be removed, not about 7001, the unit being saved.
        QCOMPARE(check.body.toHex(),
                 (packString32(QLatin1String(kServerId)) + packUInt32(kKindUnit) + packUInt32(8001)).toHex());
        // Nothing is removed before the answer.
        QCOMPARE(SaveFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = 8001")).toInt(), 1);
        QVERIFY(m_peer->sendInUseAnswer(kKindUnit, answer));
        QTRY_VERIFY_WITH_TIMEOUT(script.finished(), 8000);
        if (answer == 0) {
            // The old unit is gone and 7001 now carries its serial number.
            QTRY_COMPARE(SaveFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = 8001")).toInt(),
                         0);
            QCOMPARE(pTab->savedUnitId(), 7001u);
            QCOMPARE(SaveFixture::scalar(QStringLiteral("SELECT SerialNumber FROM Units WHERE UnitID = 7001")).toString(),
                     QStringLiteral("DUP-ANN"));
            return;
        }
        QCOMPARE(script.boxes.last().text, QStringLiteral("Unit 8001 is currently in use and cannot be deleted."));
        QCOMPARE(SaveFixture::scalar(QStringLiteral("SELECT COUNT(*) FROM Units WHERE UnitID = 8001")).toInt(), 1);
        // The fixture's audit time is still in place, so the refused save did not stamp unit 7001.
        QCOMPARE(SaveFixture::scalar(QStringLiteral("SELECT Audited FROM Units WHERE UnitID = 7001")).toDateTime(),
                 QDateTime(QDate(2001, 1, 1), QTime(0, 0)));
    }
};

QTEST_MAIN(tst_ZlcMainWindowDetached)
#include "tst_zlcmainwindowdetached.moc"
