// The demo's stand-in server as ./run starts it: its own process on
// loopback, which the main window links to after login. It names itself,
// hands over the demo's key, finds nothing in use and lets the features
// that need a capable server come on.
#include "net/internetprobe.h"
#include "support/mainwindowfixture.h"

#include "lots/zlcclientview.h"
#include "net/cnsvclient.h"
#include "platform/zlcsettings.h"

#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <memory>

using namespace MainWindowFixture;

namespace {

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class tst_NsvStandin : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Users")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("admin"), 1, QStringLiteral("0")));
        restoreLotsTab();
        closeLinkDialogs() = false;
    }

    void init()
    {
        m_nPort = freePort();
        m_standin.setProcessChannelMode(QProcess::MergedChannels);
        m_standin.start(QStringLiteral(NSVSTANDIN),
                        {QStringLiteral("--port"), QString::number(m_nPort), QStringLiteral("--server-id"),
                         QStringLiteral("MS-STANDIN"), QStringLiteral("--key"), QStringLiteral("demo-key")});
        QVERIFY(m_standin.waitForStarted());
        QByteArray output;
        QTRY_VERIFY((output += m_standin.readAll()).contains("listening") || m_standin.state() != QProcess::Running);
        QCOMPARE(m_standin.state(), QProcess::Running);
        CNSVClient::setServerPortOverride(m_nPort);
    }

    void cleanup()
    {
        m_window.reset();
        m_menuBar.reset();
        CNSVClient::setServerPortOverride(0);
        TestDb::close(TestDb::sharedConnection());
        m_standin.terminate();
        QVERIFY(m_standin.waitForFinished());
    }

    void loginLinksToTheStandin()
    {
        ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey), QStringLiteral("127.0.0.1:1"));
        m_menuBar = std::make_unique<QMenuBar>();
        m_window = std::make_unique<ZlcMainWindow>(m_menuBar.get());
        m_window->resize(1200, 800);
        m_window->show();
        ZlcGlobal::instance()->setServerAddress(QStringLiteral("127.0.0.1"));
        QVERIFY(login(*m_window, m_sDatabase, QStringLiteral("admin")));

        // The status bar's own label: the login view has one of that name too.
        auto *strip = m_window->findChild<QFrame *>(QStringLiteral("frm_Status"));
        QVERIFY(strip);
        QLabel *status = strip->findChild<QLabel *>(QStringLiteral("lbl_Status"));
        QVERIFY(status);
        QTRY_VERIFY_WITH_TIMEOUT(status->text().startsWith(QLatin1String("Main Server ID: MS-STANDIN")), 10000);
        QCOMPARE(ZlcGlobal::instance()->mainServerId(), QStringLiteral("MS-STANDIN"));
        QCOMPARE(ZlcGlobal::instance()->cipherKey(), QByteArray("demo-key"));
        QVERIFY(ZlcGlobal::instance()->serverCapability() > 1);
        // No error about the link was shown.
        for (QWidget *widget : QApplication::topLevelWidgets())
            QVERIFY2(!(widget->isVisible() && widget->inherits("UNSVClient")), "the link reported an error");
    }

private:
    QString m_sDatabase;
    QProcess m_standin;
    quint16 m_nPort = 0;
    std::unique_ptr<QMenuBar> m_menuBar;
    std::unique_ptr<ZlcMainWindow> m_window;
};

QTEST_MAIN(tst_NsvStandin)
#include "tst_nsvstandin.moc"
