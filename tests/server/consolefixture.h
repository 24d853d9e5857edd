#pragma once

// What the server console tests share: the program's globals, its shared
// connection on a database of this binary seeded with users, images and four
// free session slots, a test peer on loopback with a real link client
// connected to it, and the console on that client. Requests are read back
// from the peer as whole packets (family and code included).

#include "core/zlcglobal.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "peer/nsvtestpeer.h"
#include "server/zlbmainsrvview.h"
#include "server/zlbmaintabview.h"
#include "server/zlbsessionview.h"

#include "support/namedchild.h"
#include "support/testdb.h"
#include "support/testpictures.h"

#include <QAbstractItemView>
#include <QStackedWidget>
#include <QTableView>
#include <QComboBox>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace ConsoleFixture {

// The imaging server the console works for, and its images.
const char kService[] = "10.20.30.40";
const char kFreeDate[] = "2001-01-01 00:00:00";

inline QByteArray whole(const NsvPeerPacket &packet)
{
    return packUInt32(packet.family) + packUInt32(packet.code) + packet.body;
}

// A status packet's payload with the full status.
inline QByteArray fullStatus(const QStringList &lStates, quint32 nKind, const QByteArray &baPicture,
                             const QByteArray &baBlock)
{
    QByteArray payload = packUInt32(1) + packString32(QStringLiteral("srv")) + packString32(QStringLiteral("1.0"));
    for (const QString &state : lStates)
        payload += packString32(state);
    return payload + packUInt32(nKind) + packBytes32(baPicture) + baBlock;
}

// A small PNG in the form the server sends it.
inline QByteArray packedPicture(const QColor &colour = Qt::red)
{
    return qCompress(TestPictures::encodedImage(colour, "PNG", 24, 16));
}

// Chooses the entry as a user does: opens the popup and clicks it.
inline void chooseEntry(QComboBox *pCombo, const QString &sText)
{
    const int index = pCombo->findText(sText);
    QVERIFY2(index >= 0, qPrintable(sText));
    pCombo->showPopup();
    QAbstractItemView *view = pCombo->view();
    QTRY_VERIFY(view->isVisible());
    const QRect rect = view->visualRect(view->model()->index(index, 0));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(pCombo->currentText(), sText);
}

class TestCase : public QObject
{
protected:
    void prepareDatabase()
    {
        m_pGlobal = new ZlcGlobal(this);
        m_pGlobal->setServiceId(QLatin1String(kService));
        m_sDatabase = TestDb::createDatabase({QStringLiteral("tests/server/console.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(TestDb::open(m_pGlobal->connectionName(), m_sDatabase).isOpen());
    }

    void freeAllSlots()
    {
        QVERIFY(sql(QStringLiteral("UPDATE OSImages_Sessions SET IMID = 0, SIPA = '', Date = '%1'")
                        .arg(QLatin1String(kFreeDate))));
    }

    bool sql(const QString &sStatement) { return TestDb::exec(sStatement, m_pGlobal->connectionName()); }
    QVariant value(const QString &sStatement) { return TestDb::scalar(sStatement, m_pGlobal->connectionName()); }

    // "IMID|SIPA|Date" of a slot.
    QString slotRow(const QString &sId)
    {
        return value(QStringLiteral("SELECT CONCAT_WS('|', IMID, SIPA, DATE_FORMAT(Date, '%Y-%m-%d %H:%i:%s')) "
                                    "FROM OSImages_Sessions WHERE ID = '%1'")
                         .arg(sId))
            .toString();
    }

    // A peer, a client linked to it and the console on the client; the
    // console's first request is the full status, read here.
    void openConsole()
    {
        m_peer = std::make_unique<NsvTestPeer>();
        QVERIFY(m_peer->listen());
        CNSVClient::setServerPortOverride(m_peer->port());
        m_client = std::make_unique<CNSVClient>(6);
        m_client->connectToServer(QStringLiteral("127.0.0.1"), QStringLiteral("127.0.0.1"),
                                  QStringLiteral("20250101000000000"));
        QVERIFY(m_peer->waitForClient());
        QVERIFY(m_peer->waitForPacket());
        QCOMPARE(m_peer->takePacket().code, quint32(CNSVClient::CodeHello));
        m_console = std::make_unique<ZlbMainsrvView>(m_client.get(), nullptr);
        m_console->resize(1100, 760);
        m_console->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_console.get()));
        QByteArray first;
        QVERIFY(nextRequest(first));
        QCOMPARE(first.toHex(), QByteArray("0000a2000000a20100000001"));
    }

    void closeConsole()
    {
        m_console.reset();
        m_client.reset();
        m_peer.reset();
        CNSVClient::setServerPortOverride(0);
    }

    // The next request the peer got, whole.
    bool nextRequest(QByteArray &baRequest, int nTimeoutMs = 5000)
    {
        if (!m_peer->waitForPacket(nTimeoutMs))
            return false;
        baRequest = whole(m_peer->takePacket());
        return true;
    }

    // Proves that nothing was sent before it: asks for the services and
    // checks that this request is the next one the peer reads.
    bool nothingSentBefore()
    {
        m_console->findChild<ZlbMaintabView *>()->OnRefreshServices();
        QByteArray request;
        return nextRequest(request) && request.toHex() == "0000a2000000a20100000003";
    }

    ZlbMaintabView *mainTab() const { return m_console->findChild<ZlbMaintabView *>(); }
    QTabBar *consoleTabs() const { return m_console->findChild<QTabBar *>(QStringLiteral("SMainTab")); }
    QStringList consoleTabTexts() const
    {
        QStringList texts;
        for (int i = 0; i < consoleTabs()->count(); ++i)
            texts << consoleTabs()->tabText(i);
        return texts;
    }
    QWidget *currentPage() const
    {
        return m_console->findChild<QStackedWidget *>(QStringLiteral("wgt_MainArea"))->currentWidget();
    }
    ZlbSessionView *session(const QString &sName) const
    {
        const QList<ZlbSessionView *> pages = m_console->findChildren<ZlbSessionView *>();
        for (ZlbSessionView *page : pages) {
            if (page->sessionName() == sName)
                return page;
        }
        return nullptr;
    }

    ZlcGlobal *m_pGlobal = nullptr;
    QString m_sDatabase;
    std::unique_ptr<NsvTestPeer> m_peer;
    std::unique_ptr<CNSVClient> m_client;
    std::unique_ptr<ZlbMainsrvView> m_console;
};

} // namespace ConsoleFixture
