// The console in the real main window on a link to the test peer: opened
// from its menu entry, and closed with its sessions' slots freed both when
// the server link is lost and when its tab is closed. Then the demo's
// stand-in server as its own process, answering the console as ./run shows.

#include "consolefixture.h"

#include "support/mainwindowfixture.h"
#include "support/peerwindowfixture.h"

#include "demo/demodefaults.h"
#include "widgets/zlxlinkbutton.h"

#include <QAbstractButton>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QRadioButton>
#include <QTcpServer>
#include <QPushButton>

using namespace MainWindowFixture;

namespace {

// What the test peer sends to accept the link. linkAccepted waits for this mainServerId to turn up
// in ZlcGlobal, and the slot test expects this serverTextA back in the SIPA column of each taken
// slot.
NsvConnectionInfo consoleServer()
{
    NsvConnectionInfo info;
    info.serverTextA = QLatin1String(ConsoleFixture::kService);
    info.mainServerId = QStringLiteral("MS-55");
    info.numberA = 1;
    info.numberB = 215;
    return info;
}

} // namespace

class tst_ZlbConsoleWindow : public PeerWindowFixture::TestCase
{
    Q_OBJECT
private:
    QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }

    // Logs in and answers as the server would: the client connects, its first packet has to be the
    // hello, and the connection info goes back only then. The first step that fails ends it with
    // false.
    bool linkAccepted()
    {
        if (!login(*m_window, m_sDatabase, QStringLiteral("boss")) || !m_peer->waitForClient()
            || !m_peer->waitForPacket() || m_peer->takePacket().code != CNSVClient::CodeHello)
            return false;
        const NsvConnectionInfo info = consoleServer();
        return m_peer->sendConnectionInfo(info)
               && QTest::qWaitFor([&] { return ZlcGlobal::instance()->mainServerId() == info.mainServerId; }, 5000);
    }

    // The console from its menu entry, two sessions open in it.
    ZlbMainsrvView *consoleWithTwoSessions()
    {
        // The entry is usable once the link is accepted, so a null or disabled one means that
        // linkAccepted has to come first.
        QAction *entry = action(*m_menuBar, "act_Server");
        if (!entry || !entry->isEnabled())
            return nullptr;
        entry->trigger();
        auto *console = m_window->findChild<ZlbMainsrvView *>();
        if (!console || currentTitle(*m_window) != QLatin1String("Server console"))
            return nullptr;
        auto *open = namedChild<QPushButton>(console, "btn_OpenImgs");
        QTest::mouseClick(open, Qt::LeftButton);
        // Puts the first tab in front again, so that the second click starts from the same page as
        // the first.
        console->findChild<QTabBar *>(QStringLiteral("SMainTab"))->setCurrentIndex(0);
        QTest::mouseClick(open, Qt::LeftButton);
        return console->heldSessions().size() == 2 ? console : nullptr;
    }

    // A free slot has the 2001 date, an empty SIPA and IMID 0. One differing column is enough to
    // count it as taken, so a result of 0 shows that all three were reset.
    int takenSlots()
    {
        return scalar(QStringLiteral("SELECT COUNT(*) FROM OSImages_Sessions WHERE Date <> '2001-01-01 00:00:00' "
                                     "OR SIPA <> '' OR IMID <> 0"))
            .toInt();
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        closeLinkDialogs() = false;
        // One database serves every test, so slots left taken by one row would spoil the exact
        // count of 2 in the next.
        m_sDatabase = createDatabase({QStringLiteral("tests/server/console.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0"), false, true));
    }

    void init() { startPeer(); }
    // Qt Test runs this after a failed test as well, so the window and peer go even when a check
    // returned early.
    void cleanup() { closeWindowAndPeer(); }

    void closingTheConsoleFreesItsSlots_data()
    {
        QTest::addColumn<bool>("linkLost");
        QTest::newRow("server link lost") << true;
        QTest::newRow("tab closed") << false;
    }

    void closingTheConsoleFreesItsSlots()
    {
        QFETCH(bool, linkLost);
        openWindow(QStringLiteral("127.0.0.1:1"));
        ModalAnswerer answerer;
        // The answers are set before the login, because a modal dialog opened during a wait would
        // hold the test up.
        answerer.pressOnEveryBox(QMessageBox::Ok);
        answerer.onEveryDialog("UNSVClient", QDialog::Accepted, ModalAnswerer::Match::AnyWindow);
        QVERIFY(linkAccepted());
        // The QPointer turns null when the view is destroyed, which tells a deleted console from
        // one that is merely hidden.
        QPointer<ZlbMainsrvView> console(consoleWithTwoSessions());
        QVERIFY(console);
        QCOMPARE(takenSlots(), 2);
        // GROUP_CONCAT joins with a comma, so two taken slots give the service text twice.
        QCOMPARE(scalar(QStringLiteral("SELECT GROUP_CONCAT(SIPA) FROM OSImages_Sessions WHERE SIPA <> ''")).toString(),
                 QStringLiteral("%1,%1").arg(QLatin1String(ConsoleFixture::kService)));

        if (linkLost) {
            m_peer->closeClient();
        } else {
            QTabBar *tabs = tabBar(*m_window);
            const int index = tabTexts(*m_window).indexOf(QStringLiteral("Server console"));
            QVERIFY(index >= 0);
            auto *close = qobject_cast<QAbstractButton *>(tabs->tabButton(index, QTabBar::RightSide));
            QVERIFY(close);
            close->click();
        }
        // The lost link has to be noticed first and a widget may be deleted late, so this runs the
        // event loop until the view is gone.
        QTRY_VERIFY(!console);
        QVERIFY(!tabTexts(*m_window).contains(QStringLiteral("Server console")));
        QVERIFY(!viewTitles(*m_window).contains(QStringLiteral("Server console")));
        // Read without a wait: once the console is gone, its slots have to be free already.
        QCOMPARE(takenSlots(), 0);
        QVERIFY(answerer.boxes.isEmpty());
        // The window goes on: the console opens again where the link allows.
        if (!linkLost) {
            QVERIFY(consoleWithTwoSessions());
            QCOMPARE(takenSlots(), 2);
        }
    }

    void standinAnswersTheConsole()
    {
        QTcpServer probe;
        QVERIFY(probe.listen(QHostAddress::LocalHost));
        const quint16 port = probe.serverPort();
        probe.close();
        QProcess standin;
        standin.setProcessChannelMode(QProcess::MergedChannels);
        standin.start(QStringLiteral(NSVSTANDIN), {QStringLiteral("--port"), QString::number(port)});
        QVERIFY(standin.waitForStarted());
        QByteArray output;
        // Output can arrive in pieces, so it is gathered before the search. The wait also ends
        // when the process stops.
        QTRY_VERIFY((output += standin.readAll()).contains("listening") || standin.state() != QProcess::Running);
        // Has to be set before the login, so that the client connects to the process and not to
        // the peer that init started.
        CNSVClient::setServerPortOverride(port);

        openWindow(QStringLiteral("127.0.0.1:1"));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QVERIFY(login(*m_window, m_sDatabase, QStringLiteral("boss")));
        QAction *entry = action(*m_menuBar, "act_Server");
        QTRY_VERIFY_WITH_TIMEOUT(entry->isEnabled(), 10000);
        QCOMPARE(ZlcGlobal::instance()->serviceId(), QLatin1String(ZlcDemo::kImagingServer));
        entry->trigger();
        auto *console = m_window->findChild<ZlbMainsrvView *>();
        QVERIFY(console);
        auto *nfs = namedChild<QLabel>(console, "lbl_ServiceNfsVal");
        // The state arrives in a packet after the console opens, hence the wait.
        QTRY_COMPARE(nfs->text(), QStringLiteral("Running"));
        QVERIFY(namedChild<QRadioButton>(console, "rbtn_SelectPCX")->isChecked());
        auto *support = namedChild<ZlxLinkButton>(console, "btn_RmtSuppt");
        QTest::mouseClick(support, Qt::LeftButton);
        QTRY_COMPARE(support->text(), QStringLiteral("Close Remote Support"));
        QCOMPARE(namedChild<QLabel>(console, "lbl_RSuppInfo")->pixmap(Qt::ReturnByValue).size(), QSize(320, 200));
        QVERIFY(answerer.boxes.isEmpty());

        // The window goes before the process, so it does not see its link break. cleanup then
        // calls this a second time.
        closeWindowAndPeer();
        standin.terminate();
        QVERIFY(standin.waitForFinished());
    }
};

QTEST_MAIN(tst_ZlbConsoleWindow)
#include "tst_zlbconsolewindow.moc"
