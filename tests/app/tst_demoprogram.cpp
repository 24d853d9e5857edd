// The program folder ./run builds and starts the program from (build/bin):
// this test runs from that very folder, after the build ./run asks for, so
// the program finds there what it starts and loads. Help > Install plugins
// starts the real plug-in installer, Help > About Plugins lists the ITAD
// plug-in, and the lots pane offers the upload for a lot it may send. The
// program runs on the settings ./run writes (scripts/demo-settings) and the
// ITAD rows ./run makes (scripts/gen-demo-data), with the stand-in server
// ./run starts, so the upload is ready by the program's own steps.

#include "demowindowfixture.h"

#include "plugin/zqmplugininterface.h"
#include "lots/tabfixture.h"
#include "lots/zlcclientview.h"
#include "lots/zlclotsview.h"
#include "support/loginpage.h"
#include "support/modalanswerer.h"
#include "support/testenv.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include "app/zlcloginview.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTableWidget>
#include <QUuid>
#include <QtTest>

#include <csignal>

#include <sys/types.h>

using namespace MainWindowFixture;

namespace {

// The ids of running processes of sProgram whose environment carries sMark.
QList<qint64> processesOf(const QString &sProgram, const QByteArray &sMark)
{
    QList<qint64> ids;
    const QString program = QFileInfo(sProgram).canonicalFilePath();
    for (const QString &entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool bNumber = false;
        const qint64 id = entry.toLongLong(&bNumber);
        if (!bNumber)
            continue;
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(id)).canonicalFilePath() != program)
            continue;
        QFile environment(QStringLiteral("/proc/%1/environ").arg(id));
        if (environment.open(QIODevice::ReadOnly) && environment.readAll().split('\0').contains(sMark))
            ids << id;
    }
    return ids;
}

// One of ./run's scripts with its arguments, the demo data maker taken from
// this build; false when it fails, else its standard output in pOutput.
bool runScript(const QString &sScript, const QStringList &lArguments, QString *pOutput = nullptr)
{
    QProcess script;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("STALWEN_DEMO_BLOBS"),
                       QCoreApplication::applicationDirPath() + QStringLiteral("/zlcdemoblobs"));
    script.setProcessEnvironment(environment);
    script.start(TestEnv::sourcePath(sScript), lArguments);
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0) {
        qWarning() << sScript << script.readAllStandardError();
        return false;
    }
    if (pOutput)
        *pOutput = QString::fromUtf8(script.readAllStandardOutput());
    return true;
}

// The login page's own focus comes a moment after it shows.
const int kLoginPageSettleMs = 500;

} // namespace

class tst_DemoProgram : public DemoWindowFixture::TestCase
{
    Q_OBJECT
private:
    ZlcLotsView *lotsView() const
    {
        auto *tab = m_window->findChild<ZlcClientView *>();
        return tab ? tab->lotsView() : nullptr;
    }

    ZlcLoginView *loginPage() const
    {
        QWidget *current = area(*m_window)->currentWidget();
        return current ? current->findChild<ZlcLoginView *>() : nullptr;
    }

    QLabel *loginStatus() const { return loginPage()->findChild<QLabel *>(QStringLiteral("lbl_Status")); }

    // Types the password on the login page, whose profile is the one ./run's
    // settings name last, and clicks Login.
    bool logInOnThePage(const QString &sPassword)
    {
        ZlcLoginView *page = loginPage();
        auto *password = page ? page->findChild<QLineEdit *>(QStringLiteral("lne_PassWord")) : nullptr;
        auto *login = page ? page->findChild<QPushButton *>(QStringLiteral("btn_Login")) : nullptr;
        if (!password || !login)
            return false;
        password->clear();
        QTest::keyClicks(password, sPassword);
        QTest::mouseClick(login, Qt::LeftButton);
        return true;
    }

    // What ./run does before it starts the program: the ITAD databases with
    // this server's upload target on the database's port, and the settings.
    bool prepareAsRunDoes()
    {
        const QString port = QString::number(TestDb::server().port);
        // The statements name the database itad: it is server-wide.
        if (!TestDb::rootRunFile(QStringLiteral("db/itad.sql"), QString()))
            return false;
        QString itadRows;
        if (!runScript(QStringLiteral("scripts/gen-demo-data"), {QStringLiteral("--itad-sql"), port}, &itadRows)
            || !TestDb::rootExec(itadRows))
            return false;
        const QString conf = ZlcSettings::store().fileName();
        QFile::remove(conf);
        return runScript(QStringLiteral("scripts/demo-settings"), {conf, port, QString::number(m_nStandinPort)});
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase({QStringLiteral("db/agentlog.sql"), QStringLiteral("db/demo.sql")});
        QVERIFY(!m_sDatabase.isEmpty());
        QVERIFY(startStandin(QCoreApplication::applicationDirPath() + QStringLiteral("/nsvstandin")));
        QVERIFY(prepareAsRunDoes());
        // The link finds the stand-in where the settings ./run writes say.
        CNSVClient::setServerPortOverride(0);
        restoreLotsTab();
        openWindow();
        QTRY_VERIFY(atLoginView());
        // The page's own focus has come.
        QTest::qWait(kLoginPageSettleMs);
        m_firstLoginPage = LoginPage::shown(*m_window, *m_menuBar);
        // A first try without the password leaves its message on the page.
        QVERIFY(logInOnThePage(QString()));
        QTRY_VERIFY(loginStatus()->isVisible());
        QVERIFY(logInOnThePage(QStringLiteral("Stw.Admin-1")));
        QTRY_VERIFY(lotsView());
        QTRY_VERIFY_WITH_TIMEOUT(statusText().startsWith(QLatin1String("Main Server ID: ")), 10000);
    }

    void cleanupTestCase() { stopDemo(); }

private:
    QStringList m_firstLoginPage;

private slots:

    void aboutPluginsListsTheItadPlugin()
    {
        QStringList rows;
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcAboutPlgnsDlg", [&rows](QDialog *pDialog) {
            auto *table = pDialog->findChild<QTableWidget *>(QStringLiteral("tbl_Plugins"));
            for (int row = 0; table && row < table->rowCount(); ++row)
                rows << table->item(row, 0)->text() + QLatin1Char('|') + table->item(row, 3)->text();
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_OK")), Qt::LeftButton);
        });
        QAction *about = action("act_Aboutplg");
        QVERIFY(about->isEnabled());
        QVERIFY(MainWindowFixture::clickEntry(about));
        QTRY_COMPARE(answerer.dialogs.size(), 1);
        QVERIFY2(rows.contains(QStringLiteral("ZLBtoITAD|ZQM -> ITAD Lots upload")), qPrintable(rows.join(QLatin1Char(','))));
    }

    // The ITAD plug-in is the lots pane's upload; once the link is up the
    // program reads this server's ITAD target through the connection the
    // settings name, and a lot of an ITAD owner may be sent.
    void uploadIsOfferedForALot()
    {
        // The lots tab asks the window for its plug-ins a moment after it opens.
        QTRY_VERIFY(lotsView()->itadPlugin());
        ZqmPluginInterface *itad = lotsView()->itadPlugin();
        QCOMPARE(itad->name(), QStringLiteral("ZLBtoITAD"));
        GridTableView *lots = lotsView()->lotsTableView();
        QTRY_VERIFY(TabFixture::rowOf(lots, 1000) >= 0);
        lots->setFocusedRow(TabFixture::rowOf(lots, 1000));
        // The target is fetched a while after the link is accepted.
        QTRY_COMPARE_WITH_TIMEOUT(ZlcGlobal::instance()->itadUploadState(), 3, 20000);
        QCOMPARE(ZlcGlobal::instance()->itadPort(), TestDb::server().port);
        QCOMPARE(ZlcGlobal::instance()->itadUser(), QStringLiteral("itad_upload"));
        QCOMPARE(ZlcGlobal::instance()->itadPassword(), QStringLiteral("Itd.Upload-2020"));
        auto *upload = lotsView()->findChild<QPushButton *>(QStringLiteral("btn_UpdLots"));
        QTRY_VERIFY(upload->isEnabled());
    }

    // File > Logout brings the login page the program started with: nothing
    // of the last login stays on it (its message, its password), and the
    // menu bar is as it was; the page logs in again.
    void logoutGivesTheFirstLoginPage()
    {
        QVERIFY(MainWindowFixture::clickEntry(action("act_Logout")));
        QTRY_VERIFY(atLoginView());
        // What follows the logout in the event loop (the link going down,
        // the page's own focus) has run.
        QTest::qWait(kLoginPageSettleMs);
        QCOMPARE(LoginPage::shown(*m_window, *m_menuBar), m_firstLoginPage);
        QVERIFY(logInOnThePage(QStringLiteral("Stw.Admin-1")));
        QTRY_VERIFY(lotsView());
        QTRY_VERIFY_WITH_TIMEOUT(statusText().startsWith(QLatin1String("Main Server ID: ")), 10000);
    }

    // Last: the manager quits once the installer has started.
    void installPluginsStartsTheInstaller()
    {
        const QString installer = QCoreApplication::applicationDirPath() + QStringLiteral("/zlbpluginutil");
        QVERIFY2(QFileInfo(installer).isExecutable(), qPrintable(installer));
        // The installer inherits this mark, by which this test alone finds it.
        const QByteArray mark = "STALWEN_DEMOPROGRAM_RUN=" + QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        const int split = mark.indexOf('=');
        qputenv(mark.left(split).constData(), mark.mid(split + 1));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QAction *install = action("act_InstallPlugins");
        QVERIFY(install->isEnabled());
        QCOMPARE(runUntilQuit([install]() { QVERIFY(MainWindowFixture::clickEntry(install)); }, 10000), 0);
        QVERIFY2(!answerer.texts().contains(QStringLiteral("Unable to start the plugin installer application")),
                 qPrintable(answerer.texts().join(QLatin1Char(','))));
        QList<qint64> started;
        QTRY_VERIFY_WITH_TIMEOUT(!(started = processesOf(installer, mark)).isEmpty(), 10000);
        for (qint64 id : qAsConst(started))
            ::kill(pid_t(id), SIGTERM);
    }
};

QTEST_MAIN(tst_DemoProgram)
#include "tst_demoprogram.moc"
