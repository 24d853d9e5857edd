/*
 * Tests start-up and the main window, from settings applied before the QApplication exists to a
 * run of the built program as a separate process. The high-DPI step has to be tried before the
 * application is constructed, so main() runs it first and keeps the outcome in g_highDpi for a
 * test slot to judge later. The window tests each construct their own ZlcMainWindow, bare or
 * inside a ZlxMainWindow frame, and look up its parts by object name or type. An idle login screen
 * is also held to a CPU limit.
 */
#include "core/zlcglobal.h"
#include "app/zlcloginmain.h"
#include "app/zlcmainwindow.h"
#include "app/zlcstartup.h"
#include "widgets/zlxmainwindow.h"

#include <QFrame>
#include <QMenuBar>
#include <QProcess>
#include <QSettings>
#include <QStackedWidget>
#include <QStyle>
#include <QTabBar>
#include <QTemporaryDir>
#include <QtTest>

#include <ctime>

namespace {
// Spelled out by hand because the probe needs the path before the organisation and application
// names are set. XDG_CONFIG_HOME must be set, or the path would start at the file system root.
QString iniPath()
{
    return qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kelvaro/KelvaroZQM.conf");
}

// What the high-DPI step did before the application existed.
struct HighDpiSeen {
    // Each field starts with the opposite of what highDpiSetting() expects, so a probe that never
    // ran makes that test fail.
    bool readWhenFalse = true;
    bool attributeWhenFalse = true;
    bool readWhenAbsent = false;
    bool attributeWhenAbsent = false;
} g_highDpi;

void probeHighDpiSetting()
{
    {
        // The inner scope matters: destroying the QSettings writes the file, so the value is on
        // disk before the start-up step reads it.
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.setValue(QStringLiteral("Display/HighDpiScaling"), false);
    }
    g_highDpi.readWhenFalse = ZlcStartup::applyHighDpiSetting();
    g_highDpi.attributeWhenFalse = QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling);
    {
        QSettings ini(iniPath(), QSettings::IniFormat);
        ini.remove(QStringLiteral("Display"));
    }
    // Runs after the false case, so the attribute has to change from off to on when the setting is
    // absent.
    g_highDpi.readWhenAbsent = ZlcStartup::applyHighDpiSetting();
    g_highDpi.attributeWhenAbsent = QCoreApplication::testAttribute(Qt::AA_EnableHighDpiScaling);
}
} // namespace

class tst_ZlcMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void highDpiSetting()
    {
        QVERIFY(!g_highDpi.readWhenFalse);
        QVERIFY(!g_highDpi.attributeWhenFalse);
        QVERIFY(g_highDpi.readWhenAbsent);
        QVERIFY(g_highDpi.attributeWhenAbsent);
    }

    // Local times stay what they were; only an unset TZ is set.
    void timeZoneSetting()
    {
        const QByteArray saved = qgetenv("TZ");
        const bool wasSet = qEnvironmentVariableIsSet("TZ");
        // A fixed instant in July, so zones with summer time are compared with their shifted
        // offset.
        const QDateTime utc(QDate(2026, 7, 1), QTime(12, 0), Qt::UTC);
        qunsetenv("TZ");
        // Makes the C library reread TZ after the environment has changed.
        tzset();
        const QString before = utc.toLocalTime().toString(Qt::ISODate);
        ZlcStartup::applyTimeZoneSetting();
        QCOMPARE(qgetenv("TZ"), QByteArray(":/etc/localtime"));
        QCOMPARE(utc.toLocalTime().toString(Qt::ISODate), before);
        // A value that is already set must survive the call unchanged.
        qputenv("TZ", "Europe/Berlin");
        ZlcStartup::applyTimeZoneSetting();
        QCOMPARE(qgetenv("TZ"), QByteArray("Europe/Berlin"));
        if (wasSet)
            qputenv("TZ", saved);
        else
            qunsetenv("TZ");
        tzset();
    }

    void applicationScopeAndStyle()
    {
        QApplication &app = *qApp;
        // The names and the style stay in force for the slots below, which Qt Test runs in order
        // of declaration.
        ZlcStartup::configureApplication(app);
        QCOMPARE(QCoreApplication::organizationName(), QStringLiteral("Kelvaro"));
        QCOMPARE(QCoreApplication::applicationName(), QStringLiteral("KelvaroZQM"));
        QCOMPARE(QCoreApplication::organizationDomain(), QLatin1String(ZlcStartup::kOrganisationDomain));
        QVERIFY(app.style()->inherits("ZlxFusionProxyStyle"));
        QCOMPARE(app.style()->styleHint(QStyle::SH_ComboBox_Popup), 0);
        // A default-constructed store is the program's file.
        QCOMPARE(QSettings().fileName(), iniPath());
    }

    void onlyTheLoginViewShowsAfterConstruction()
    {
        // Declared before the window that receives its address, so it is destroyed after it.
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        window.show();
        QCOMPARE(window.objectName(), QStringLiteral("ZlcMainWindow"));
        QVERIFY(ZlcGlobal::instance());
        // The window is the parent, so the global object is destroyed along with it.
        QCOMPARE(ZlcGlobal::instance()->parent(), &window);
        QVERIFY(window.findChild<QFrame *>(QStringLiteral("frm_Header"))->isHidden());
        QVERIFY(window.findChild<QFrame *>(QStringLiteral("frm_Status"))->isHidden());
        auto *area = window.findChild<QStackedWidget *>(QStringLiteral("wgt_MainArea"));
        QCOMPARE(area->count(), 1);
        QVERIFY(qobject_cast<ZlcLoginMain *>(area->currentWidget()));
        QVERIFY(area->currentWidget()->isVisible());
        QTabBar *tabs = window.findChild<QTabBar *>();
        QVERIFY(tabs && tabs->tabsClosable() && tabs->isMovable() && !tabs->expanding());
        QCOMPARE(tabs->count(), 0);
        // The program's own bundle is registered.
        QVERIFY(QFile::exists(QStringLiteral(":/logo/zqmlogo.png")));
        QVERIFY(QFile::exists(QStringLiteral(":/images/Images/login.png")));
        QVERIFY(QFile::exists(QStringLiteral(":/Images/KelvaroZQM_Logo.png")));
        QVERIFY(QFile::exists(QStringLiteral(":/stls/zlcblue_win.qss")));
    }

    void libraryPathGainsThePluginFolder()
    {
        // Qt takes only folders that exist into the search path.
        const QString plugins = QCoreApplication::applicationDirPath() + QStringLiteral("/plugins");
        const bool made = QDir().mkpath(plugins);
        // The folder must be missing from the search path at first, or the check below would not
        // show that the constructor adds it.
        QVERIFY(!QCoreApplication::libraryPaths().contains(plugins));
        {
            QMenuBar menuBar;
            ZlcMainWindow window(&menuBar);
            QVERIFY(QCoreApplication::libraryPaths().contains(plugins));
        }
        if (made)
            QDir(plugins).removeRecursively();
    }

    void loginFinishedShowsHeaderAndStatus()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        window.show();
        auto *area = window.findChild<QStackedWidget *>(QStringLiteral("wgt_MainArea"));
        // A QPointer turns null when its object is destroyed, which lets the last line detect that
        // the login page is gone.
        QPointer<ZlcLoginMain> login = qobject_cast<ZlcLoginMain *>(area->currentWidget());
        QVERIFY(login);
        // Emitted directly, so no database is needed to get past the login.
        emit login->OnFinished();
        QVERIFY(!window.findChild<QFrame *>(QStringLiteral("frm_Header"))->isHidden());
        QVERIFY(!window.findChild<QFrame *>(QStringLiteral("frm_Status"))->isHidden());
        // Without tab restore the login leaves exactly the lots tab.
        QCOMPARE(area->count(), 1);
        // The doubled ampersand is how a tab label shows a single one instead of marking a
        // shortcut key.
        QCOMPARE(area->currentWidget()->windowTitle(), QStringLiteral("Lots && Units"));
        // Retried because the page may be deleted only later, from the event loop.
        QTRY_VERIFY(login.isNull());
    }

    void frameHoldsTheMainWindow()
    {
        ZlxMainWindow frame([](QMenuBar *pMenuBar, QWidget *pParent) -> QWidget * {
            return new ZlcMainWindow(pMenuBar, pParent);
        });
        frame.show();
        QVERIFY(qobject_cast<ZlcMainWindow *>(frame.content()));
        QVERIFY(frame.content()->isVisible());
    }

    // The login screen left alone, its text cursor blinking in the focused
    // field, costs next to nothing: under 1 % of a core over 5 s.
    void idleLoginScreenUsesNoCpu()
    {
        ZlxMainWindow frame([](QMenuBar *pMenuBar, QWidget *pParent) -> QWidget * {
            return new ZlcMainWindow(pMenuBar, pParent);
        });
        frame.resize(1280, 900);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        frame.activateWindow();
        // Past the start-up single shots (the login view focuses its field).
        QTest::qWait(1500);
        timespec start {};
        // Counts the CPU time of all threads in this process, not elapsed time. The local event
        // loop keeps timers such as the cursor blink running meanwhile.
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
        QEventLoop idle;
        QTimer::singleShot(5000, &idle, &QEventLoop::quit);
        idle.exec();
        timespec end {};
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
        // The nanosecond part may be negative and still adds up: from 2 s 900000000 ns to 3 s
        // 100000000 ns gives 1 - 0.8 = 0.2 s.
        const double cpuSeconds = double(end.tv_sec - start.tv_sec) + double(end.tv_nsec - start.tv_nsec) / 1e9;
        QVERIFY2(cpuSeconds < 0.05, qPrintable(QStringLiteral("%1 s of CPU in 5 s").arg(cpuSeconds)));
    }

    void programRunsSilently()
    {
        // An empty configuration folder, so the program starts without stored settings and the
        // user's own are not touched.
        QTemporaryDir config;
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), config.path());
        env.remove(QStringLiteral("XDG_RUNTIME_DIR")); // makes Qt want to warn
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KELVARO_PROGRAM), QStringList());
        QVERIFY(program.waitForStarted(10000));
        QVERIFY(!program.waitForFinished(2500)); // still running: it started and waits for the user
        program.kill();
        // Waits for the killed process to end, so that its error output is complete before it is
        // compared.
        program.waitForFinished(5000);
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), QString());
    }
};

int main(int argc, char *argv[])
{
    // Must precede the QApplication, because Qt reads the scaling attribute while constructing it.
    // The probe ends with the attribute on, which is why it is switched off again next.
    probeHighDpiSetting();
    // The rest runs without scaling, at the offscreen 96 dpi.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, false);
    QApplication app(argc, argv);
    tst_ZlcMainWindow test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_zlcmainwindow.moc"
