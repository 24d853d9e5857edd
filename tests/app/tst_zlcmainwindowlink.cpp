// The main window on the server link, against the test peer over loopback:
// the connection after login, what an accepted or refused link changes,
// link errors, requests and answers, notifications and the lost link.

#include "support/linktesthelpers.h"
#include "support/mainwindowfixture.h"
#include "support/peerwindowfixture.h"

#include "app/zlcpluginpart.h"
#include "app/zlcserverlinkpart.h"
#include "app/zlcsrvnotifdlg.h"
#include "app/zlctabbook.h"
#include "bounded/servertext.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "net/blowfishcipher.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "net/hostilestreams.h"
#include "peer/nsvtestpeer.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QtTest>

#include <functional>
#include <memory>

using namespace MainWindowFixture;
using PeerWindowFixture::TestCase;

namespace {

// Read-only account for the itad database. prepareItad() both creates it on the server and writes
// it into the encrypted admin record, so the two uses have to agree.
const char kItadReader[] = "itadlinkreader";
const char kItadReaderPassword[] = "Itad.Link-3";
// Endpoint handed to openWindow() instead of onlineResolver(). With it the window counts as
// offline, so the delayed itad fetch stays out of tests that are not about it.
const char kOffline[] = "127.0.0.1:1";

// Builds the details the peer sends to accept a link. The result field is left at its default,
// which stands for acceptance; refused() sets it to a nonzero value. prepareItad() encrypts with
// the cipherKey given here, so both sides of the itad setup share one key.
NsvConnectionInfo acceptedInfo(quint32 nCapability = 1)
{
    NsvConnectionInfo info;
    info.serverTextA = QStringLiteral("SVC-7");
    info.mainServerId = QStringLiteral("MS-7");
    info.serverTextB = QStringLiteral("Main site");
    info.cipherKey = QByteArrayLiteral("peer-cipher-key");
    info.serverBytesB = QByteArrayLiteral("\x05\x06");
    // After an accepted link this reaches ZlcGlobal as serverCapability(), and numberB below as
    // requiredBuild(). accepted() expects the password and build checks and the act_Detached
    // action for a value above 1.
    info.numberA = nCapability;
    info.numberB = 215;
    info.numberC = 3;
    return info;
}

// Looks the label up again at each call, so QTRY_COMPARE can poll the current text.
QString statusText(ZlcMainWindow &window)
{
    return window.findChild<QLabel *>(QStringLiteral("lbl_Status"))->text();
}

// Runs the steps one after the other, each once the previous has run and
// the dialog of the given class is open; the steps run inside its modal loop.
class WhileOpen : public QObject
{
public:
    // The timer starts at once, but a tick does nothing while no step is queued. An instance can
    // therefore be built first and given its steps afterwards, as long as they are queued before
    // the call that blocks in the dialog.
    explicit WhileOpen(const char *pClassName) : m_sClass(QLatin1String(pClassName))
    {
        connect(&m_timer, &QTimer::timeout, this, &WhileOpen::tick);
        // The gap between ticks also gives the event loop time to handle what one step caused,
        // such as notifications sent from inside it, before the next step looks at the dialog.
        m_timer.start(60);
    }
    // Consumed from the front. An empty list means the last step has started, not that its dialog
    // has closed, so tests that need the closing wait for it separately. More steps may be added
    // later to the same instance.
    QList<std::function<void(QDialog *)>> steps;
    // Each dialog a step ran in, while it lives; a new dialog at the place of
    // a released one still counts as a new one.
    QList<QPointer<QDialog>> seen;

private:
    // Runs at most one step per tick. The class name has to match exactly, so a subclass of the
    // wanted dialog is passed over, and a hidden dialog leaves the step waiting for the next
    // visible one.
    void tick()
    {
        if (steps.isEmpty())
            return;
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *dialog = qobject_cast<QDialog *>(widget);
            if (!dialog || !dialog->isVisible() || QLatin1String(dialog->metaObject()->className()) != m_sClass)
                continue;
            // Compares with the last entry alone: several steps in one dialog leave one entry, so
            // seen.size() tells how many dialogs were opened in turn.
            if (seen.isEmpty() || seen.last() != dialog)
                seen << QPointer<QDialog>(dialog);
            // The step leaves the list before it runs. Returning right after it matters, because
            // the step may have closed or destroyed widgets that the list taken above still points
            // to.
            steps.takeFirst()(dialog);
            return;
        }
    }
    QString m_sClass;
    QTimer m_timer;
};

} // namespace

// Tests drive both ends of the link. A test opens a window, logs in, takes the hello from the peer
// and mostly answers with connection info; from then on it triggers window actions and compares
// the packets that arrive, or sends packets and watches signals, dialogs and menus. The database
// and m_resolver last for the whole run, while the peer and the window are replaced for each test.
// ZlcGlobal is where an accepted link leaves its values, so the helpers and checks read it there.
class tst_ZlcMainWindowLink : public TestCase
{
    Q_OBJECT
private:
    // Nothing in this class reads from or answers its connections; being able to connect is what
    // makes the window count as online.
    QTcpServer m_resolver;

    // The system picks the port when initTestCase() calls listen(), so the result is of use only
    // after that.
    QString onlineResolver() const { return QStringLiteral("127.0.0.1:%1").arg(m_resolver.serverPort()); }

    // Logs sUser in and waits for the link's hello 300 ms later.
    bool loginAndLink(const QString &sUser, NsvPeerPacket *pHello = nullptr)
    {
        // The order counts: the window connects only after the login, and the hello is the first
        // packet on the new connection. The first part that fails ends the chain.
        if (!login(*m_window, m_sDatabase, sUser) || !m_peer->waitForClient() || !m_peer->waitForPacket())
            return false;
        // Taking the hello off the queue lets a later waitForPacket() or pendingPackets() see just
        // what the test itself causes.
        const NsvPeerPacket hello = m_peer->takePacket();
        if (pHello)
            *pHello = hello;
        // Any other first packet makes the login count as failed, though pHello has been filled by
        // then and can still be inspected.
        return hello.code == CNSVClient::CodeHello;
    }

    // Sends the connection info and polls for up to 5 seconds until ZlcGlobal holds its main
    // server ID. That change marks acceptance, since a refused link leaves the global values
    // alone; refused() therefore uses loginAndLink() instead.
    bool linkAccepted(const QString &sUser, const NsvConnectionInfo &info)
    {
        if (!loginAndLink(sUser) || !m_peer->sendConnectionInfo(info))
            return false;
        return QTest::qWaitFor([&]() { return ZlcGlobal::instance()->mainServerId() == info.mainServerId; }, 5000);
    }

    QAction *menuAction(const char *pName) { return action(*m_menuBar, pName); }

    bool focusLot(uint nLotId) { return LinkTestHelpers::focusLot(lotsTab()->lotsView(), nLotId); }

    // Sets up what the window needs for its itad fetch: the tables, a reader account, one client
    // row and the stored admin record. The row's password and the record are encrypted with the
    // key of acceptedInfo(), so the window can read them only after a link that brought that key.
    void prepareItad()
    {
        // The statement names the database itad: it is server-wide.
        QVERIFY(TestDb::rootRunFile(QStringLiteral("db/itad.sql"), QString()));
        // IF NOT EXISTS matters because this runs once per data row and the account outlives a
        // row. The host part '%' survives arg(), which replaces a percent sign only when a digit
        // follows it.
        QVERIFY(TestDb::rootExec(QStringLiteral("CREATE USER IF NOT EXISTS '%1'@'%' IDENTIFIED BY '%2';"
                                                "GRANT SELECT ON itad.* TO '%1'@'%'; FLUSH PRIVILEGES;")
                                     .arg(QLatin1String(kItadReader), QLatin1String(kItadReaderPassword))));
        BlowfishCipher cipher(acceptedInfo().cipherKey);
        // Packed as a length-prefixed string, then encrypted, then wrapped by packHiddenBlob().
        // The admin record below goes through the same steps, and the order has to match what the
        // window undoes.
        const QString password =
            QString::fromLatin1(packHiddenBlob(cipher.encrypt(packString16(QStringLiteral("Up.Load-7"))), 6));
        // The SID equals the mainServerId of acceptedInfo(), which ties this row to the server
        // that the test peer claims to be.
        QVERIFY(TestDb::rootExec(QStringLiteral("INSERT INTO itad.ItadClients (SID, Disabled, MIPA, MPRT, MDNM, "
                                                "MUSR, MPID) VALUES ('MS-7', 0, '10.1.2.3', 3307, 'itad_site', "
                                                "'uploader', '%1')")
                                     .arg(password)));
        const TestDb::Server server = TestDb::server();
        // The fields are read back by position: host, port, database, user, password. Each string
        // carries its own length, so changing the order or leaving one out shifts everything
        // behind it.
        const QByteArray record = packString16(server.host) + packUInt32(quint32(server.port)) +
                                  packString16(QStringLiteral("itad")) + packString16(QLatin1String(kItadReader)) +
                                  packString16(QLatin1String(kItadReaderPassword));
        ZlcSettings::setValue(QLatin1String(ZlcPluginPart::kItadAdminKey),
                                   QString::fromLatin1(packHiddenBlob(cipher.encrypt(record), 6)));
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        // Tests such as errorsShowOncePerLogin() answer and count the link dialogs themselves, so
        // the fixture must not close them first.
        closeLinkDialogs() = false;
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        // Clears the users the new database came with, so that the two added below are the whole
        // set. boss has the console right and clerk has not, which accepted() relies on.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0"), false, true));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("clerk"), 2, QStringLiteral("0"), false, false));
        // fetchAfterTheInternetTest() focuses this lot by its ID, 1501, so the number has to stay
        // the same in both places.
        QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA');"
                                                 "INSERT INTO Lots (LotID, Number, Owner, Status) VALUES "
                                                 "(1501, 'C1', 'ALPHA', 1)")));
        // Without a port given, the system assigns a free one, which onlineResolver() reads back.
        QVERIFY(m_resolver.listen(QHostAddress::LocalHost));
        // The closed lot shows in the lots pane after each login.
        restoreLotsTab();
    }

    // Starts the peer but no window, because tests choose between the online and the offline
    // resolver when they open one.
    void init()
    {
        startPeer();
    }

    // Qt Test calls this after each data row, also after a failed one, so a window or connection
    // left by a failing check does not reach the next test.
    void cleanup() { closeWindowAndPeer(); }

    // Takes the hello apart field by field. Each take call removes its field from the front of the
    // body, so the order of the checks is the order on the wire, and the final isEmpty() shows
    // that nothing follows.
    void helloAfterLogin()
    {
        openWindow(QLatin1String(kOffline));
        // Noted before the login, so the measured time covers the login itself plus the delay of
        // the link.
        const QDateTime before = QDateTime::currentDateTime();
        NsvPeerPacket hello;
        QVERIFY(loginAndLink(QStringLiteral("boss"), &hello));
        QCOMPARE(hello.family, quint32(CNSVClient::FamilyLink));
        const QString address = takeString32(hello.body);
        QVERIFY(!address.isEmpty());
        // The address in the hello is the one the peer sees for this connection. Later tests build
        // their expected packets from clientAddress() on that ground.
        QCOMPARE(address, m_peer->clientAddress());
        const QString stamp = takeString32(hello.body);
        // Seventeen digits are 4 for the year, 2 each for month, day, hour, minute and second, and
        // 3 for milliseconds, matching the format parsed in the next line.
        QVERIFY(QRegularExpression(QStringLiteral("^\\d{17}$")).match(stamp).hasMatch());
        const QDateTime sent = QDateTime::fromString(stamp, QStringLiteral("yyyyMMddhhmmsszzz"));
        // Sent by the 300 ms timer after the login.
        QVERIFY(before.msecsTo(sent) >= 250);
        // The upper bound catches a stamp in another time zone or format, which would parse but
        // lie far from the local time.
        QVERIFY(before.msecsTo(sent) < 10000);
        QCOMPARE(takeUInt32(hello.body), 6u);
        QVERIFY(hello.body.isEmpty());
    }

    // The two rows vary the server's capability and the user's right together, but the checks keep
    // them apart: the capability decides about the dialogs and act_Detached, the right about
    // act_Server.
    void accepted_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<quint32>("capability");
        QTest::addColumn<bool>("console");
        QTest::newRow("capability 1, console right") << "boss" << 1u << true;
        QTest::newRow("capability 2, no console right") << "clerk" << 2u << false;
    }

    void accepted()
    {
        QFETCH(QString, user);
        QFETCH(quint32, capability);
        QFETCH(bool, console);
        ZlcMainWindow &window = openWindow(QLatin1String(kOffline));
        ZlcGlobal *global = ZlcGlobal::instance();
        // Makes the password dialog due in both rows, so its absence at capability 1 comes from
        // the capability and not from a password that needs no change.
        global->setObsoletePassword(true);
        // Has to be in place before the link is accepted, because the dialogs open while
        // linkAccepted() or the wait below runs the event loop.
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        answerer.onEveryDialog("ZlcPwdDlg", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        const NsvConnectionInfo info = acceptedInfo(capability);
        QVERIFY(linkAccepted(user, info));

        QCOMPARE(global->serviceId(), info.serverTextA);
        QCOMPARE(global->mainServerId(), info.mainServerId);
        QCOMPARE(global->serverText(), info.serverTextB);
        QCOMPARE(global->serverCapability(), int(capability));
        QCOMPARE(global->cipherKey(), info.cipherKey);
        QCOMPARE(global->serverData(), info.serverBytesB);
        QCOMPARE(global->requiredBuild(), 215);
        QCOMPARE(statusText(window), QStringLiteral("Main Server ID: MS-7  |  Logged-in user: %1").arg(user));

        // Leaves time for the dialogs that follow acceptance. For capability 1 the same wait gives
        // an unwanted dialog the chance to appear.
        QTest::qWait(400);
        const bool checked = capability > 1;
        QCOMPARE(answerer.dialogs.contains(QStringLiteral("ZlcPwdDlg")), checked);
        // The emptiness test comes first so that first() is not called on an empty list.
        QCOMPARE(!answerer.boxes.isEmpty() && answerer.boxes.first().text.contains(QStringLiteral("'quintel'")),
                 checked);
        QCOMPARE(menuAction("act_Detached")->isEnabled(), checked);
        QCOMPARE(menuAction("act_Server")->isEnabled(), console);
    }

    void fetchAfterTheInternetTest_data()
    {
        QTest::addColumn<bool>("online");
        QTest::newRow("resolver answers") << true;
        QTest::newRow("no resolver") << false;
    }

    // With the same database and link in both rows, only the resolver differs, so the fetch and
    // everything it changes depend on the internet test.
    void fetchAfterTheInternetTest()
    {
        QFETCH(bool, online);
        prepareItad();
        openWindow(online ? onlineResolver() : QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("clerk"), acceptedInfo()));
        // Attached after the acceptance, yet in time, since the fetch waits 2000 ms from there.
        QSignalSpy fetched(m_window.get(), &ZlcMainWindow::OnUploadLotUpdated);
        QVERIFY(focusLot(1501));
        QPushButton *upload = lotsTab()->lotsView()->findChild<QPushButton *>(QStringLiteral("btn_UpdLots"));
        // Checked with the lot already focused: focus alone does not enable the button, the
        // fetched upload data does.
        QVERIFY(!upload->isEnabled());
        // The fetch runs 2000 ms after the accepted link.
        QTest::qWait(2600);
        // The wait leaves about 600 ms for the fetch itself. Offline, no signal comes, the state
        // stays 0 and the button stays disabled.
        QCOMPARE(fetched.size(), online ? 1 : 0);
        QCOMPARE(ZlcGlobal::instance()->itadUploadState(), online ? 3 : 0);
        QCOMPARE(upload->isEnabled(), online);
    }

    // Both results lead to the text "Unknown error". The second row, with result 5 and an empty
    // ID, expects a title without the " - ID" part and a second line of text.
    void refused_data()
    {
        QTest::addColumn<quint32>("result");
        QTest::addColumn<QString>("serverId");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("result 3") << 3u << "MS-9" << "SERVICE ERROR - MS-9" << "Unknown error";
        QTest::newRow("result 5, no ID") << 5u << "" << "SERVICE ERROR"
                                         << "Unknown error\nPlease contact Kelvaro support";
    }

    void refused()
    {
        QFETCH(quint32, result);
        QFETCH(QString, serverId);
        QFETCH(QString, title);
        QFETCH(QString, text);
        // Online on purpose: were the window offline, the missing fetch at the end would prove
        // nothing about the refusal.
        ZlcMainWindow &window = openWindow(onlineResolver());
        ZlcGlobal *global = ZlcGlobal::instance();
        // Marker values that differ from those the peer sends, so a refused link that wrote to
        // ZlcGlobal would show in the comparisons below.
        global->setMainServerId(QStringLiteral("KEEP"));
        global->setServiceId(QStringLiteral("KEEP-SVC"));
        global->setCipherKey(QByteArrayLiteral("keep-key"));
        QSignalSpy fetched(&window, &ZlcMainWindow::OnUploadLotUpdated);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QStringList shown;
        answerer.onEveryDialog(
            "UNSVClient",
            [&shown](QDialog *dialog) {
                shown << dialog->findChild<QLabel *>(QStringLiteral("lbl_Title"))->text()
                      << dialog->findChild<QLabel *>(QStringLiteral("lbl_Text"))->text();
                dialog->accept();
            },
            ModalAnswerer::Match::AnyWindow);

        // Capability 2 would enable act_Detached on an accepted link, so finding it disabled below
        // is the effect of the refusal.
        NsvConnectionInfo info = acceptedInfo(2);
        info.result = result;
        info.mainServerId = serverId;
        QVERIFY(loginAndLink(QStringLiteral("boss")));
        QVERIFY(m_peer->sendConnectionInfo(info));
        // Comparing the whole list also shows that one dialog appeared: a second one would have
        // added two more strings.
        QTRY_COMPARE(shown, (QStringList{title, text}));
        // The status line follows the refused server's ID although ZlcGlobal keeps its own. With
        // an empty ID the place stays blank; it does not turn into the "N/A" of a lost link.
        QTRY_COMPARE(statusText(window), QStringLiteral("Main Server ID: %1  |  Logged-in user: boss").arg(serverId));

        QCOMPARE(global->mainServerId(), QStringLiteral("KEEP"));
        QCOMPARE(global->serviceId(), QStringLiteral("KEEP-SVC"));
        QCOMPARE(global->cipherKey(), QByteArrayLiteral("keep-key"));
        // The link object keeps each received field even when refused; it is the step from there
        // to ZlcGlobal that does not happen.
        CNSVClient *link = window.linkPart()->link();
        QCOMPARE(link->serverTextA(), info.serverTextA);
        QCOMPARE(link->mainServerId(), info.mainServerId);
        QCOMPARE(link->serverTextB(), info.serverTextB);
        QCOMPARE(link->cipherKey(), info.cipherKey);
        QCOMPARE(link->serverBytesB(), info.serverBytesB);
        QCOMPARE(link->serverNumberA(), info.numberA);
        QCOMPARE(link->serverNumberB(), info.numberB);
        QCOMPARE(link->serverNumberC(), info.numberC);
        QVERIFY(!menuAction("act_Server")->isEnabled());
        QVERIFY(!menuAction("act_Detached")->isEnabled());

        // After a refusal the notice is turned down with false, and the wait below confirms that
        // nothing was sent either.
        QVERIFY(!lotsTab()->notifyLotChange(QStringLiteral("Lots-12"), true));
        QVERIFY(!m_peer->waitForPacket(300));
        // Neither the update check nor the fetch follows a refusal.
        QTest::qWait(2300);
        // The 300 ms wait for a packet and the 2300 ms here add up to at least 2600 ms since the
        // refusal, the same span in which fetchAfterTheInternetTest() sees its fetch.
        QCOMPARE(fetched.size(), 0);

        // Going back to the login drops the refused link. The second login gets a hello but no
        // connection info, and the notice still goes out: the refusal blocked it before, and it
        // does not carry over.
        window.OnViewLogin();
        QVERIFY(m_peer->waitForClientGone());
        QVERIFY(loginAndLink(QStringLiteral("boss")));
        QVERIFY(lotsTab()->notifyLotChange(QStringLiteral("Lots-12"), true));
        QVERIFY(m_peer->waitForPacket());
        NsvPeerPacket notice = m_peer->takePacket();
        QCOMPARE(notice.code, quint32(CNSVClient::CodeChangeNotice));
    }

    void errorsShowOncePerLogin()
    {
        ZlcMainWindow &window = openWindow(QLatin1String(kOffline));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        answerer.onEveryDialog("UNSVClient", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        QVERIFY(loginAndLink(QStringLiteral("boss")));
        // First error of this login: the peer hangs up, which shows one dialog and sets the ID in
        // the status line to N/A.
        m_peer->closeClient();
        QTRY_COMPARE(answerer.dialogs.size(), 1);
        QTRY_COMPARE(statusText(window), QStringLiteral("Main Server ID: N/A  |  Logged-in user: boss"));

        // No server any more: the next connect is refused, silently.
        m_peer.reset();
        // A further attempt within the same login. It fails as well, but the count stays at 1
        // because this login has already shown its error.
        window.linkPart()->OnConnectClient();
        QTest::qWait(200);
        QCOMPARE(answerer.dialogs.size(), 1);

        window.OnViewLogin();
        // Uses login() directly, since loginAndLink() would wait on m_peer, which is gone. The new
        // login may show an error again, so the failed connect brings the second dialog.
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QTRY_COMPARE(answerer.dialogs.size(), 2);
    }

    // The first column selects the case in requests(), so the numbers have to stay in step with
    // the switch; 6 is handled by its default branch.
    void requests_data()
    {
        QTest::addColumn<int>("what");
        QTest::addColumn<quint32>("code");
        QTest::newRow("unit in-use check") << 0 << quint32(CNSVClient::CodeInUseCheck);
        QTest::newRow("lot in-use check") << 1 << quint32(CNSVClient::CodeInUseCheck);
        QTest::newRow("lot removed") << 2 << quint32(CNSVClient::CodeChangeNotice);
        QTest::newRow("lot added") << 3 << quint32(CNSVClient::CodeChangeNotice);
        QTest::newRow("user changed") << 4 << quint32(CNSVClient::CodeChangeNotice);
        QTest::newRow("user removed") << 5 << quint32(CNSVClient::CodeChangeNotice);
        QTest::newRow("unit created") << 6 << quint32(CNSVClient::CodeUnitCreated);
    }

    void requests()
    {
        QFETCH(int, what);
        QFETCH(quint32, code);
        ZlcMainWindow &window = openWindow(QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo()));
        // In-use checks start with the server ID, change notices with the client's own address,
        // and the unit notice carries both, address first.
        const QByteArray own = packString32(m_peer->clientAddress());
        const QByteArray sid = packString32(QStringLiteral("MS-7"));
        QByteArray expected;
        switch (what) {
        case 0:
            window.linkPart()->OnCheckUnitInUse(5);
            // Kind, then ID: 2 stands for a unit and 1 for a lot, the same kinds that
            // inUseAnswers() sends back.
            expected = sid + packUInt32(2) + packUInt32(5);
            break;
        case 1:
            window.linkPart()->OnCheckLotInUse(7);
            expected = sid + packUInt32(1) + packUInt32(7);
            break;
        case 2:
            QVERIFY(lotsTab()->notifyLotChange(QStringLiteral("Lots-12"), true));
            // After the address come the subject, 1 for lots and 2 for users, then the action and
            // the name. A true flag gives action 2, removed, and false gives 1, so removing
            // "Lots-12" is sent as 1, 2, "Lots-12".
            expected = own + packUInt32(1) + packUInt32(2) + packString32(QStringLiteral("Lots-12"));
            break;
        case 3:
            QVERIFY(lotsTab()->notifyLotChange(QStringLiteral("Lots-13"), false));
            expected = own + packUInt32(1) + packUInt32(1) + packString32(QStringLiteral("Lots-13"));
            break;
        case 4:
            window.linkPart()->OnServiceUserUpdated(QStringLiteral("alice"), false);
            expected = own + packUInt32(2) + packUInt32(1) + packString32(QStringLiteral("alice"));
            break;
        case 5:
            window.linkPart()->OnServiceUserUpdated(QStringLiteral("alice"), true);
            expected = own + packUInt32(2) + packUInt32(2) + packString32(QStringLiteral("alice"));
            break;
        default:
            window.linkPart()->OnUnitCreated(5, 12, QStringLiteral("boss"));
            // The call's arguments travel in reverse order: the user name first, then 12, then 5.
            expected = own + sid + packString32(QStringLiteral("boss")) + packUInt32(12) + packUInt32(5) +
                       packUInt32(1) + packUInt32(0) + packUInt32(1) + packUInt32(1);
            break;
        }
        QVERIFY(m_peer->waitForPacket());
        const NsvPeerPacket packet = m_peer->takePacket();
        QCOMPARE(packet.code, code);
        // Compared as hex so that a mismatch prints readable bytes.
        QCOMPARE(packet.body.toHex(), expected.toHex());
        // One request sends exactly one packet; a duplicate would still be queued here.
        QCOMPARE(m_peer->pendingPackets(), 0);
    }

    // The users dialog of the Admin menu: the user it adds and the one it
    // deletes each reach the server as a user notice.
    void usersDialogAnnouncesUsers()
    {
        openWindow(QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo()));
        const QByteArray own = packString32(m_peer->clientAddress());
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        auto field = [](QDialog *pDialog, const char *pName) {
            return pDialog->findChild<QLineEdit *>(QLatin1String(pName));
        };
        auto press = [](QDialog *pDialog, const char *pName) {
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QLatin1String(pName)), Qt::LeftButton);
        };
        WhileOpen users("ZlcUsersDlg");
        // The first step fills in and saves a new user. A message box opened by the save is
        // answered by the ModalAnswerer while this step is still running.
        users.steps << [&](QDialog *pDialog) {
            press(pDialog, "btn_add");
            const struct {
                const char *pName;
                const char *pText;
            } texts[] = {{"lne_UserName", "op_1"}, {"lne_FullName", "Olga Operator"},
                         {"lne_Email", "olga@example.com"}, {"lne_Password", "op-pw1"},
                         {"lne_ConfirmPassword", "op-pw1"}};
            for (const auto &text : texts)
                QTest::keyClicks(field(pDialog, text.pName), QLatin1String(text.pText));
            press(pDialog, "btn_save");
        };
        // The new user is the one shown after the save.
        users.steps << [&](QDialog *pDialog) {
            // Deletes only the user just created. If another one is shown, nothing is pressed and
            // the missing second notice fails the test.
            if (field(pDialog, "lne_UserName")->text() == QLatin1String("op_1"))
                press(pDialog, "btn_delete");
        };
        users.steps << [](QDialog *pDialog) { pDialog->reject(); };
        // Blocks in the dialog's modal loop until the third step rejects it, so all steps have to
        // be queued before this line.
        menuAction("act_Users")->trigger();
        QVERIFY(users.steps.isEmpty());
        QCOMPARE(users.seen.size(), 1);

        QVERIFY(m_peer->waitForPacket());
        NsvPeerPacket packet = m_peer->takePacket();
        QCOMPARE(packet.code, quint32(CNSVClient::CodeChangeNotice));
        // Saving sends subject 2 with action 1, and deleting sends action 2, in that order and for
        // the same name.
        QCOMPARE(packet.body.toHex(), (own + packUInt32(2) + packUInt32(1) + packString32(QStringLiteral("op_1"))).toHex());
        QVERIFY(m_peer->waitForPacket());
        packet = m_peer->takePacket();
        QCOMPARE(packet.code, quint32(CNSVClient::CodeChangeNotice));
        QCOMPARE(packet.body.toHex(), (own + packUInt32(2) + packUInt32(2) + packString32(QStringLiteral("op_1"))).toHex());
        QStringList texts;
        for (const ModalAnswerer::Box &box : answerer.boxes)
            texts << box.text;
        QCOMPARE(texts, (QStringList{"Successfully created user: op_1", "Delete user op_1, are you sure?"}));
    }

    // The kind picks the signal: 1 for lots, 2 for units, and an unknown kind emits neither. An ID
    // of 0, meaning free, is still passed on as an answer.
    void inUseAnswers_data()
    {
        QTest::addColumn<quint32>("kind");
        QTest::addColumn<quint32>("id");
        QTest::addColumn<QVariantList>("lots");
        QTest::addColumn<QVariantList>("units");
        QTest::newRow("lot 7 in use") << 1u << 7u << QVariantList{7u} << QVariantList{};
        QTest::newRow("unit free") << 2u << 0u << QVariantList{} << QVariantList{0u};
        QTest::newRow("kind 3") << 3u << 9u << QVariantList{} << QVariantList{};
    }

    void inUseAnswers()
    {
        QFETCH(quint32, kind);
        QFETCH(quint32, id);
        QFETCH(QVariantList, lots);
        QFETCH(QVariantList, units);
        ZlcMainWindow &window = openWindow(QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo()));
        QSignalSpy lotAnswers(&window, &ZlcMainWindow::OnLotInUse);
        QSignalSpy unitAnswers(&window, &ZlcMainWindow::OnUnitInUse);
        QVERIFY(m_peer->sendInUseAnswer(kind, id));
        // A probe behind it shows when the answer has been handled.
        QVERIFY(m_peer->sendProbe(m_peer->clientAddress(), 6));
        // Packets on one connection are handled in order, so the reply to the probe proves that
        // the answer before it is done. The row that expects no signal thus needs no fixed wait.
        QVERIFY(m_peer->waitForPacket());
        QVariantList lotIds, unitIds;
        for (const QList<QVariant> &args : qAsConst(lotAnswers))
            lotIds << args.at(0);
        for (const QList<QVariant> &args : qAsConst(unitAnswers))
            unitIds << args.at(0);
        QCOMPARE(lotIds, lots);
        QCOMPARE(unitIds, units);
    }

    void notificationsGatherInOneDialog()
    {
        openWindow(QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo()));
        QStringList first, afterRepeats;
        QString title;
        bool openAfterEscape = false;
        WhileOpen driver("ZlcSrvNotifDlg");
        // The first step sees the three notifications and sends two more from inside the open
        // dialog. A/X repeats one already listed and adds no row, while A/W has a new message and
        // goes on top, giving A/W, C/X, B/X, A/X.
        driver.steps << [&](QDialog *dialog) {
            first = LinkTestHelpers::shownNotifications(dialog);
            title = dialog->windowTitle();
            m_peer->sendNotification(QStringLiteral("A"), QStringLiteral("X"), 1);
            m_peer->sendNotification(QStringLiteral("A"), QStringLiteral("W"), 1);
        } << [&](QDialog *dialog) {
            afterRepeats = LinkTestHelpers::shownNotifications(dialog);
            // Escape must leave the dialog open. The third step depends on that, since WhileOpen
            // runs a step only in a visible dialog.
            QTest::keyClick(dialog, Qt::Key_Escape);
        } << [&](QDialog *dialog) {
            openAfterEscape = dialog->isVisible();
            QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("btn_Close")), Qt::LeftButton);
        };
        // Three frames joined into one write, so the link has to split them itself and all are
        // listed by the time the first step looks.
        QByteArray three;
        for (const char *topic : {"A", "B", "C"})
            three += m_peer->frame(NsvTestPeer::packet(CNSVClient::FamilyItem, CNSVClient::CodeNotification,
                                                       packString32(QLatin1String(topic)) +
                                                           packString32(QStringLiteral("X")) + packUInt32(1)));
        QVERIFY(m_peer->sendRaw(three));
        QTRY_VERIFY_WITH_TIMEOUT(driver.steps.isEmpty(), 10000);
        // The step list is empty as soon as the last step starts, so the end of the dialog has to
        // be awaited on its own.
        QTRY_VERIFY(!QApplication::activeModalWidget());

        QCOMPARE(first, (QStringList{QStringLiteral("C/X"), QStringLiteral("B/X"), QStringLiteral("A/X")}));
        QCOMPARE(afterRepeats,
                 (QStringList{QStringLiteral("A/W"), QStringLiteral("C/X"), QStringLiteral("B/X"), QStringLiteral("A/X")}));
        QVERIFY(openAfterEscape);
        QCOMPARE(driver.seen.size(), 1);
        QCOMPARE(title, QStringLiteral("Server notifications"));
        // Released after its run.
        QTRY_VERIFY(!driver.seen.first());

        // Once it has closed, the next notification opens a new dialog.
        QStringList second;
        driver.steps << [&](QDialog *dialog) {
            second = LinkTestHelpers::shownNotifications(dialog);
            dialog->accept();
        };
        QVERIFY(m_peer->sendNotification(QStringLiteral("D"), QStringLiteral("M"), 2));
        QTRY_VERIFY_WITH_TIMEOUT(driver.steps.isEmpty(), 10000);
        QCOMPARE(second, QStringList{QStringLiteral("D/M")});
        QCOMPARE(driver.seen.size(), 2);
        QTRY_VERIFY(!driver.seen.last());
    }

    // A notice of 15 MiB of title and 15 MiB of message from the server
    // opens the dialog with both cut to what their places show, soon.
    void longNotificationIsCut()
    {
        openWindow(QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo()));
        QStringList shown;
        WhileOpen driver("ZlcSrvNotifDlg");
        driver.steps << [&](QDialog *dialog) {
            shown = LinkTestHelpers::shownNotifications(dialog);
            dialog->accept();
        };
        // Built before the clock starts, so that packing the two long strings is not counted as
        // the window's work.
        const QByteArray frame = m_peer->frame(NsvTestPeer::packet(
            CNSVClient::FamilyItem, CNSVClient::CodeNotification,
            packString32(QString(15 * 1024 * 1024, QLatin1Char('T')))
                + packString32(QString(15 * 1024 * 1024, QLatin1Char('M'))) + packUInt32(1)));
        // Processor time of this thread, not elapsed time, so a busy machine does not fail the
        // 2000 ms limit below.
        const qint64 startMs = HostileStreams::threadCpuMs();
        QVERIFY(m_peer->sendRaw(frame));
        QTRY_VERIFY_WITH_TIMEOUT(driver.steps.isEmpty(), 20000);
        const qint64 ms = HostileStreams::threadCpuMs() - startMs;
        QCOMPARE(shown.size(), 1);
        // The shown text is title and message joined by a slash. Neither filler letter is a slash,
        // so the first one splits them, and each part must have exactly the length of its bound.
        QCOMPARE(shown.first().section(QLatin1Char('/'), 0, 0).size(), ServerTextBound::kStatusLine);
        QCOMPARE(shown.first().section(QLatin1Char('/'), 1).size(), ServerTextBound::kNotice);
        QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms of processor time").arg(ms)));
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void lostLinkClosesTheConsole()
    {
        ZlcMainWindow &window = openWindow(QLatin1String(kOffline));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        answerer.onEveryDialog("UNSVClient", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        // Capability 2 together with boss enables both actions, so that their going off after the
        // loss can be seen.
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo(2)));
        QVERIFY(menuAction("act_Server")->isEnabled());
        QVERIFY(menuAction("act_Detached")->isEnabled());
        window.tabBook()->OnViewServer();
        QVERIFY(tabTexts(window).contains(QStringLiteral("Server console")));

        m_peer->closeClient();
        // Waits for the loss to be handled; the checks after it run without waiting, so the tab,
        // the view and the other action have to be gone by the same moment.
        QTRY_VERIFY(!menuAction("act_Server")->isEnabled());
        QVERIFY(!tabTexts(window).contains(QStringLiteral("Server console")));
        QVERIFY(!viewTitles(window).contains(QStringLiteral("Server console")));
        QVERIFY(!menuAction("act_Detached")->isEnabled());
    }

    void logoutDisconnects()
    {
        ZlcMainWindow &window = openWindow(QLatin1String(kOffline));
        QVERIFY(linkAccepted(QStringLiteral("boss"), acceptedInfo()));
        // Returning to the login is the logout, and the peer confirms it from its side by seeing
        // the connection close.
        window.OnViewLogin();
        QVERIFY(m_peer->waitForClientGone());
    }
};

QTEST_MAIN(tst_ZlcMainWindowLink)
#include "tst_zlcmainwindowlink.moc"
