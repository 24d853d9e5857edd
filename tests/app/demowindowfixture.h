#pragma once

// The main window on the demo as ./run sets it up: the demo database
// (schema, agent log and db/demo.sql), the stand-in server as a process of
// its own on loopback, no internet, the window shown offscreen in the
// program's own frame, whose title bar holds the menu bar. A test class
// derives from it, calls startDemo from initTestCase and stopDemo from
// cleanupTestCase, and logs the demo's users in with logInAs.

#include "net/internetprobe.h"
#include "support/mainwindowfixture.h"

#include "app/zlcloginmain.h"
#include "net/cnsvclient.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxmainwindow.h"

#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QTcpServer>
#include <QtTest>

#include <memory>

namespace DemoWindowFixture {

class TestCase : public QObject
{
protected:
    bool startDemo()
    {
        m_sDatabase = MainWindowFixture::createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
        if (m_sDatabase.isEmpty() || !startStandin(QStringLiteral(NSVSTANDIN)))
            return false;
        MainWindowFixture::restoreLotsTab();
        ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey), QStringLiteral("127.0.0.1:1"));
        return true;
    }

    // The stand-in server sProgram on a free loopback port (m_nStandinPort),
    // which the program's link is sent to.
    bool startStandin(const QString &sProgram)
    {
        {
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            m_nStandinPort = probe.serverPort();
        }
        m_standin.setProcessChannelMode(QProcess::MergedChannels);
        m_standin.start(sProgram, {QStringLiteral("--port"), QString::number(m_nStandinPort)});
        if (!m_standin.waitForStarted())
            return false;
        QByteArray output;
        if (!QTest::qWaitFor([&]() {
                output += m_standin.readAll();
                return output.contains("listening") || m_standin.state() != QProcess::Running;
            }, 10000)
            || m_standin.state() != QProcess::Running)
            return false;
        CNSVClient::setServerPortOverride(m_nStandinPort);
        return true;
    }

    void stopDemo()
    {
        closeWindow();
        CNSVClient::setServerPortOverride(0);
        if (m_standin.state() == QProcess::Running) {
            m_standin.terminate();
            m_standin.waitForFinished();
        }
    }

    void openWindow()
    {
        closeWindow();
        m_frame = std::make_unique<ZlxMainWindow>([](QMenuBar *pMenuBar, QWidget *pParent) -> QWidget * {
            return new ZlcMainWindow(pMenuBar, pParent);
        });
        m_window = qobject_cast<ZlcMainWindow *>(m_frame->content());
        m_menuBar = m_frame->findChild<QMenuBar *>();
        m_frame->resize(1400, 900);
        m_frame->show();
        ZlcGlobal::instance()->setServerAddress(QStringLiteral("127.0.0.1"));
    }

    void closeWindow()
    {
        m_frame.reset();
        m_window = nullptr;
        m_menuBar = nullptr;
        TestDb::close(TestDb::sharedConnection());
    }

    // Logs sUser in from the login view and waits for the stand-in to
    // accept the link.
    bool logInAs(const QString &sUser)
    {
        if (!MainWindowFixture::login(*m_window, m_sDatabase, sUser))
            return false;
        return QTest::qWaitFor([this]() { return statusText().startsWith(QLatin1String("Main Server ID: ")); }, 10000);
    }

    bool atLoginView() const
    {
        return qobject_cast<ZlcLoginMain *>(MainWindowFixture::area(*m_window)->currentWidget()) != nullptr;
    }

    QString statusText() const
    {
        auto *strip = m_window->findChild<QFrame *>(QStringLiteral("frm_Status"));
        auto *label = strip ? strip->findChild<QLabel *>(QStringLiteral("lbl_Status")) : nullptr;
        return label ? label->text() : QString();
    }

    QAction *action(const char *pName) const { return MainWindowFixture::action(*m_menuBar, pName); }

    // Every entry of every menu, in menu order.
    QList<QAction *> menuActions() const
    {
        QList<QAction *> all;
        for (QAction *menu : m_menuBar->actions()) {
            for (QAction *entry : menu->menu()->actions()) {
                if (!entry->isSeparator())
                    all << entry;
            }
        }
        return all;
    }

    QString m_sDatabase;
    QProcess m_standin;
    quint16 m_nStandinPort = 0;
    // The frame owns the window and, through its title bar, the menu bar.
    std::unique_ptr<ZlxMainWindow> m_frame;
    ZlcMainWindow *m_window = nullptr;
    QMenuBar *m_menuBar = nullptr;
};

} // namespace DemoWindowFixture
