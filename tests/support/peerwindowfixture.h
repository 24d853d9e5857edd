#pragma once

// What the tests of the main window on its server link share: a test peer
// listening for each test, the window that links to it, and the tidy-up
// that leaves the next test a closed window, no peer and no shared
// connection. Test classes derive from it and call these from their slots.

#include "net/internetprobe.h"
#include "support/mainwindowfixture.h"

#include "lots/zlcclientview.h"
#include "net/cnsvclient.h"
#include "peer/nsvtestpeer.h"
#include "platform/zlcsettings.h"

#include <QElapsedTimer>
#include <QMenuBar>
#include <QSize>
#include <QtTest>

#include <memory>

namespace PeerWindowFixture {

class TestCase : public QObject
{
protected:
    // A peer for this test, where the link connects instead of the server.
    void startPeer()
    {
        m_peer = std::make_unique<NsvTestPeer>();
        QVERIFY(m_peer->listen());
        CNSVClient::setServerPortOverride(m_peer->port());
    }

    void closeWindowAndPeer()
    {
        m_window.reset();
        m_menuBar.reset();
        m_peer.reset();
        CNSVClient::setServerPortOverride(0);
        TestDb::close(TestDb::sharedConnection());
    }

    // A shown window whose globals look for the internet at sResolver.
    ZlcMainWindow &openWindow(const QString &sResolver, const QSize &size = QSize(1200, 800))
    {
        ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey), sResolver);
        m_menuBar = std::make_unique<QMenuBar>();
        m_window = std::make_unique<ZlcMainWindow>(m_menuBar.get());
        m_window->resize(size);
        m_window->show();
        ZlcGlobal::instance()->setServerAddress(QStringLiteral("127.0.0.1"));
        return *m_window;
    }

    ZlcClientView *lotsTab() const { return m_window->findChild<ZlcClientView *>(); }

    // The next packet of the given code; others sent meanwhile are passed by.
    bool nextPacket(quint32 nCode, NsvPeerPacket &packet, int nTimeoutMs = 5000)
    {
        QElapsedTimer timer;
        timer.start();
        while (timer.elapsed() < nTimeoutMs) {
            if (!m_peer->pendingPackets() && !m_peer->waitForPacket(int(nTimeoutMs - timer.elapsed())))
                return false;
            packet = m_peer->takePacket();
            if (packet.code == nCode)
                return true;
        }
        return false;
    }

    QString m_sDatabase;
    std::unique_ptr<NsvTestPeer> m_peer;
    std::unique_ptr<QMenuBar> m_menuBar;
    std::unique_ptr<ZlcMainWindow> m_window;
};

} // namespace PeerWindowFixture
