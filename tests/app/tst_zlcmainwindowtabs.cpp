/*
 * Drives the main window from login to exit and checks its tabs, the views behind them and the
 * state that login and logout set or clear. Tests log in through the fixture, then trigger menu
 * actions, call slots of the tab book or emit signals of the views, and compare tab texts with
 * view titles. Modal boxes and dialogs are answered by a ModalAnswerer that has to be set up
 * before the step that opens them. Settings, one database and the ZlcGlobal singleton are shared
 * by the tests; init() clears the saved tabs, the report parameters and two database parameters
 * before each of them.
 */
#include "support/mainwindowfixture.h"

#include "app/zlcreportruns.h"
#include "app/zlcstatusstrip.h"
#include "app/zlctabbook.h"
#include "report/designer/pxdmainwindow.h"
#include "lots/zlcclientview.h"
#include "lots/zlcerasabledevsview.h"
#include "lots/zlcpackagesview.h"
#include "report/program/zlbreporttemplate.h"
#include "print/zlcprintdlg.h"
#include "support/modalanswerer.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "platform/zlcsettings.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QPushButton>
#include <QSignalSpy>
#include <QFrame>
#include <QLabel>
#include <QSqlQuery>
#include <QtTest>

using namespace MainWindowFixture;

namespace {

// The doubled ampersand is how Qt writes a literal one in a tab text. The same string is the
// view's title, its entry in the saved tab list and part of its settings key, so it has to match
// in all of these.
const QString kLots = QStringLiteral("Lots && Units");
const QString kUnits = QStringLiteral("Selected units");
const QString kPackages = QStringLiteral("Packages");

// Looks for the exact text, so a tab that carries a count, such as "Selected units (1)", is not
// found under its bare name. It clicks the real close button to go the way the user goes, and
// returns at once because closing shifts the tab indexes. A missing tab or button fails the test.
void clickTabClose(ZlcMainWindow &window, const QString &sText)
{
    QTabBar *tabs = tabBar(window);
    for (int i = 0; i < tabs->count(); ++i) {
        if (tabs->tabText(i) != sText)
            continue;
        auto *button = qobject_cast<QAbstractButton *>(tabs->tabButton(i, QTabBar::RightSide));
        QVERIFY(button);
        button->click();
        return;
    }
    QFAIL(qPrintable(QStringLiteral("no tab ") + sText));
}

// Searches the whole widget tree below the window and returns null when no label has that name.
QLabel *label(ZlcMainWindow &window, const char *pName)
{
    return window.findChild<QLabel *>(QLatin1String(pName));
}

} // namespace

class tst_ZlcMainWindowTabs : public QObject
{
    Q_OBJECT
private:
    QString m_sDatabase;

    // Puts the settings into the state an earlier exit would have left: sTabs is a comma-separated
    // list of tab titles and sCurrent the one to show. Parameters of single tabs are stored apart,
    // under TabsRestore/Params/ and the title. It has to run before login().
    void restoreOn(const QString &sTabs, const QString &sCurrent = QString())
    {
        ZlcSettings::setValue(QStringLiteral("TabsRestore/Enabled"), true);
        ZlcSettings::setValue(QStringLiteral("TabsRestore/Tabs"), sTabs);
        ZlcSettings::setValue(QStringLiteral("TabsRestore/CurrentTab"), sCurrent);
    }

    // Looks through a connection of its own, so the shared connection of the window under test is
    // not touched.
    bool tableExists(const QString &sTable)
    {
        QSqlQuery query(TestDb::open(QStringLiteral("probe"), m_sDatabase));
        const bool found = query.exec(QStringLiteral("SHOW TABLES LIKE '%1'").arg(sTable)) && query.next();
        // The query has to let go of the connection before it is closed; Qt complains about a
        // connection that is still in use by a query.
        query = QSqlQuery();
        TestDb::close(QStringLiteral("probe"));
        return found;
    }

private slots:
    void initTestCase()
    {
        TESTDB_REQUIRE();
        m_sDatabase = createDatabase();
        // The unique index has to go first, or the second row with the same name would be refused.
        QVERIFY(!m_sDatabase.isEmpty());
        // Two DoubleAuditing rows are a state older databases can be in.
        QVERIFY(exec(m_sDatabase, QStringLiteral("ALTER TABLE Clients_Params DROP INDEX ux_params_name;"
                                                 "DELETE FROM Users;"
                                                 "INSERT INTO Units (UnitID, LotID) VALUES (100001, 1000), (100002, 1000);")));
        // The three users share the owner list "0" and differ in kind alone, so different results
        // in the tests below come from the kind.
        QVERIFY(addUser(m_sDatabase, QStringLiteral("boss"), 0, QStringLiteral("0")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("admin"), 1, QStringLiteral("0")));
        QVERIFY(addUser(m_sDatabase, QStringLiteral("clerk"), 2, QStringLiteral("0")));
    }

    // Runs before each data row too. Removing the group TabsRestore takes the switch, the list,
    // the current tab and the tab parameters together, so a test without restoreOn() logs in with
    // restore off. Other database changes, such as a new lot or parameter, outlast the test that
    // made them.
    void init()
    {
        ZlcSettings::remove(QStringLiteral("TabsRestore"));
        ZlcSettings::remove(QStringLiteral("parameters"));
        exec(m_sDatabase, QStringLiteral("DELETE FROM Clients_Params WHERE Name IN ('DoubleAuditing', 'RecycleBin')"));
    }

    // Closes what login() opened, also when a test failed halfway; the next one opens the shared
    // connection anew.
    void cleanup()
    {
        TestDb::close(TestDb::sharedConnection());
    }

    // --- hand-over ------------------------------------------------------

    void loginWithoutRestoreOpensTheLotsTab()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QCOMPARE(tabTexts(window), QStringList{kLots});
        QCOMPARE(viewTitles(window), QStringList{kLots});
        QCOMPARE(currentTitle(window), kLots);
        // This window is never shown, so isVisible() would be false for its children in any case.
        // isHidden() tells whether the frame itself was hidden.
        QVERIFY(!window.findChild<QFrame *>(QStringLiteral("frm_Header"))->isHidden());
        QVERIFY(!window.findChild<QFrame *>(QStringLiteral("frm_Status"))->isHidden());
    }

    // Only exactly one row switches the mode on. The rows are inserted with Data '0', so it is
    // their number that counts and not their content.
    void doubleAuditing_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("on");
        QTest::newRow("no row") << 0 << false;
        QTest::newRow("one row") << 1 << true;
        QTest::newRow("two rows") << 2 << false;
    }

    void doubleAuditing()
    {
        QFETCH(int, rows);
        QFETCH(bool, on);
        for (int i = 0; i < rows; ++i)
            QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data) "
                                                     "VALUES ('DoubleAuditing', 0, '0')")));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // Starts from the opposite of the expected value, so that the check passes only if login()
        // really sets the flag, to false as well as to true.
        ZlcGlobal::instance()->setDoubleAuditing(!on);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QCOMPARE(ZlcGlobal::instance()->doubleAuditing(), on);
    }

    void startupScriptsRunHalfASecondAfterLogin()
    {
        ModalAnswerer answerer;
        // Keeps an unexpected message box from blocking the test; the check at the end then
        // reports that one came up.
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QVERIFY(exec(m_sDatabase, QStringLiteral("DROP TABLE IF EXISTS Zap_Lots")));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QElapsedTimer clock;
        // The clock starts before login(), so it reads at least as much as the time since the
        // scripts were scheduled.
        clock.start();
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QTest::qWait(250);
        // The table is looked for first and the clock read afterwards. If the clock still shows
        // less than 450 ms, the look was early as well and the table must not exist yet.
        const bool early = tableExists(QStringLiteral("Zap_Lots"));
        if (clock.elapsed() < 450) // a loaded machine may have slept longer
            QVERIFY(!early);
        QTRY_VERIFY_WITH_TIMEOUT(tableExists(QStringLiteral("Zap_Lots")), 3000);
        // The bound is 450 rather than 500 because a coarse Qt timer may fire up to five percent
        // early, here at 475 ms.
        QVERIFY(clock.elapsed() >= 450);
        QVERIFY(answerer.boxes.isEmpty());
    }

    void logoutClearsTheLoginFlags()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        ZlcGlobal *global = ZlcGlobal::instance();
        // The flags are set by hand after login, so that it is the logout that clears them and
        // they were not just false from the start.
        global->setDoubleAuditing(true);
        global->setDuplicateDeletionMode(true);
        global->setRecycleBinMode(true);
        action(menuBar, "act_Logout")->trigger();
        QVERIFY(!global->doubleAuditing());
        QVERIFY(!global->duplicateDeletionMode());
        QVERIFY(!global->recycleBinMode());
        QVERIFY(qobject_cast<ZlcLoginMain *>(area(window)->currentWidget()));
        QCOMPARE(tabBar(window)->count(), 0);
        QVERIFY(window.findChild<QFrame *>(QStringLiteral("frm_Header"))->isHidden());
        // The second argument stops Qt from opening the connection while asking for it. An invalid
        // result means that the name is no longer registered, not merely that the connection is
        // closed.
        QVERIFY(!QSqlDatabase::database(TestDb::sharedConnection(), false).isValid());
    }

    // --- tab restore ----------------------------------------------------

    void exitSavesTabsAndTheNextLoginRestoresThem()
    {
        const QString lotsParams = QStringLiteral("Open:1;Closed:0;Pending:1");
        // The packages tab keeps a lot only while it is open; this database has none.
        const QString packageParams = QStringLiteral("LotID:0;Open:1;Closed:1");
        // Restore has to be on for both logins. The first one already restores the lots tab with
        // its parameters, so the test covers restoring, saving and restoring again.
        restoreOn(kLots);
        ZlcSettings::setValue(QStringLiteral("TabsRestore/Params/") + kLots, lotsParams);
        {
            QMenuBar menuBar;
            ZlcMainWindow window(&menuBar);
            QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
            QCOMPARE(tabTexts(window), QStringList{kLots});
            action(menuBar, "act_Units")->trigger();
            window.tabBook()->OnViewPackages(packageParams);
            QCOMPARE(tabTexts(window), (QStringList{kLots, kUnits, kPackages}));
            // Makes the first tab current again, so that the saved current tab differs from the
            // one opened last.
            window.tabBook()->OnViewLots();
            // The action is triggered inside a running event loop, and the 0 is the exit code that
            // loop ends with.
            QCOMPARE(runUntilQuit([&]() { action(menuBar, "act_Exit")->trigger(); }), 0);

            // Three tabs are open but two are saved: the selected units tab is left out of the
            // list, and also out of the parameters counted below.
            QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/Tabs")).toString(),
                     QStringLiteral("Lots && Units,Packages"));
            QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/CurrentTab")).toString(), kLots);
            // Reads the stored settings directly, because the keys of the group have to be counted
            // to show that there is no third entry.
            QSettings settings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Kelvaro"),
                               QStringLiteral("KelvaroZQM"));
            settings.beginGroup(QStringLiteral("TabsRestore/Params"));
            QCOMPARE(settings.childKeys().size(), 2);
        }
        // The destructor's own closing left what "&Exit" saved.
        QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/Tabs")).toString(),
                 QStringLiteral("Lots && Units,Packages"));
        QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/Params/") + kLots).toString(), lotsParams);
        QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/Params/") + kPackages).toString(),
                 packageParams);

        // A second window stands for the next start of the program; the first one was destroyed
        // with the block above.
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QCOMPARE(tabTexts(window), (QStringList{kLots, kPackages}));
        QCOMPARE(currentTitle(window), kLots);
        QCOMPARE(tabBar(window)->tabText(tabBar(window)->currentIndex()), kLots);
        // The saved texts come back from the views unchanged, which shows that the parameters
        // reached each view and not only its tab.
        QCOMPARE(window.findChild<ZlcClientView *>()->tabParams(), lotsParams);
        QCOMPARE(window.findChild<ZlcPackagesView *>()->tabParams(), packageParams);
    }

    // The saved list is filtered by the rights of the user who logs in. Kinds 1 and 2 lose both
    // tabs and get no lots tab in their place.
    void restoredAdminTabs_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QStringList>("tabs");
        QTest::newRow("kind 0") << "boss" << QStringList{QStringLiteral("Tables"), QStringLiteral("Custom fields")};
        QTest::newRow("kind 1") << "admin" << QStringList();
        QTest::newRow("kind 2") << "clerk" << QStringList();
    }

    void restoredAdminTabs()
    {
        QFETCH(QString, user);
        QFETCH(QStringList, tabs);
        // Besides two real titles the list holds an unknown one and, after the last comma, an
        // empty one. Neither may open a tab or stop the others from being restored.
        restoreOn(QStringLiteral("Tables,Custom fields,Unknown,"), QStringLiteral("Tables"));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, user));
        QCOMPARE(tabTexts(window), tabs);
    }

    // An empty list with restore switched on differs from restore switched off: the latter opens
    // the lots tab, the former nothing. The view area is empty too, so the login view has gone.
    void emptySavedListOpensNoTab()
    {
        restoreOn(QString());
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QCOMPARE(tabBar(window)->count(), 0);
        QCOMPARE(area(window)->count(), 0);
    }

    void exitFromTheLoginViewRemovesTheSavedTabs()
    {
        restoreOn(kLots);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        action(menuBar, "act_Logout")->trigger();
        // Logging out closes the tabs but must not overwrite the saved list with an empty one.
        QCOMPARE(ZlcSettings::value(QStringLiteral("TabsRestore/Tabs")).toString(), kLots);
        // Exit is now used with the login view showing. That drops the list, the current tab and
        // the tab parameters but keeps the user's choice in TabsRestore/Enabled.
        QCOMPARE(runUntilQuit([&]() { action(menuBar, "act_Exit")->trigger(); }), 0);
        QVERIFY(!ZlcSettings::contains(QStringLiteral("TabsRestore/Tabs")));
        QVERIFY(!ZlcSettings::contains(QStringLiteral("TabsRestore/CurrentTab")));
        QVERIFY(!ZlcSettings::contains(QStringLiteral("TabsRestore/Params/") + kLots));
        QVERIFY(ZlcSettings::value(QStringLiteral("TabsRestore/Enabled")).toBool());
    }

    // --- tabs -----------------------------------------------------------

    void selectedUnitsNumbering()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QAction *units = action(menuBar, "act_Units");
        units->trigger();
        units->trigger();
        units->trigger();
        QCOMPARE(tabTexts(window), (QStringList{kLots, kUnits, kUnits + " 2", kUnits + " 3"}));
        QCOMPARE(currentTitle(window), kUnits + " 3");

        clickTabClose(window, kUnits + " 2");
        clickTabClose(window, kUnits + " 3");
        QCOMPARE(viewTitles(window), (QStringList{kLots, kUnits}));
        // With only the unnumbered tab left the next one is 2 again, so the number is taken from
        // the open tabs and not from a counter that keeps running.
        units->trigger();
        QCOMPARE(tabTexts(window).last(), kUnits + " 2");

        units->trigger(); // 3
        clickTabClose(window, kUnits + " 2");
        // Open are now the unnumbered tab and 3. The new tab becomes 4, one above the highest
        // number in use; the gap at 2 is not filled.
        units->trigger();
        QCOMPARE(tabTexts(window), (QStringList{kLots, kUnits, kUnits + " 3", kUnits + " 4"}));
        QCOMPARE(tabTexts(window), viewTitles(window));
    }

    void ctrlTabFollowsTheStackAfterTabsWereDragged()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // Qt delivers shortcuts only to an active window, so this test has to show the window and
        // wait, unlike tests that trigger actions directly.
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        action(menuBar, "act_Units")->trigger();
        action(menuBar, "act_Packages")->trigger();
        QTabBar *tabs = tabBar(window);
        // From here on the two orders differ: "Packages" is tab 0 but was opened as the third
        // view. Code that takes a tab index for a view index would show the wrong view.
        tabs->moveTab(2, 0); // the user drags "Packages" to the front
        QCOMPARE(tabTexts(window), (QStringList{kPackages, kLots, kUnits}));
        QCOMPARE(currentTitle(window), kPackages);

        // "Packages" is last in the stack, so the first step wraps round to the lots view. The
        // fourth step wraps once more.
        const QStringList expected = {kLots, kUnits, kPackages, kLots};
        for (const QString &title : expected) {
            QTest::keyClick(&window, Qt::Key_Tab, Qt::ControlModifier);
            QCOMPARE(currentTitle(window), title);
            QCOMPARE(tabs->tabText(tabs->currentIndex()), title);
        }
        // Clicking a tab shows its own view.
        tabs->setCurrentIndex(0);
        QCOMPARE(currentTitle(window), kPackages);
    }

    void reopeningAnOpenViewOnlySwitches()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // The tab restores only a lot that is open.
        QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Lots (LotID, Status) VALUES (1000, 0)")));
        window.tabBook()->OnViewErasableDevs(QStringLiteral("LotID:1000;Secured:1;NotSecured:0"));
        window.tabBook()->OnViewLots();
        QCOMPARE(currentTitle(window), kLots);
        // These parameters differ from the first call in each value and are ignored, because the
        // view is already open: the call only brings its tab to the front, and the checks below
        // still find lot 1000.
        window.tabBook()->OnViewErasableDevs(QStringLiteral("LotID:5;Secured:0;NotSecured:0"));
        QCOMPARE(tabTexts(window), (QStringList{kLots, QStringLiteral("Erasable devices")}));
        QCOMPARE(currentTitle(window), QStringLiteral("Erasable devices"));
        QCOMPARE(window.findChild<ZlcErasableDevsView *>()->tabParams(),
                 QStringLiteral("LotID:1000;Secured:1;NotSecured:0"));
        // init() does not clear Lots, so the open lot would remain for the tests that follow.
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Lots WHERE LotID = 1000")));
    }

    // Ctrl+P reaches the erasable devices tab even with its print button
    // off: the blank lot asks for the lot report of lot 0.
    void printShortcutOnErasableDevices()
    {
        // QSignalSpy can record the enum argument of OnPrint only if its type is known to the
        // meta-object system.
        qRegisterMetaType<kUsageType>();
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QVERIFY(exec(m_sDatabase, QStringLiteral("UPDATE Users SET Formats = '0' WHERE UserName = 'boss'")));
        QString sError;
        // The template has to be stored before the dialog opens, because the answerer below picks
        // it by its name.
        QVERIFY2(storeReportTemplate(TestDb::sharedConnection(), QStringLiteral("Erasures"), 3, 0,
                                     QStringLiteral("<Pagrex/>"), &sError),
                 qPrintable(sError));
        window.tabBook()->OnViewErasableDevs(QStringLiteral("LotID:0;Secured:1;NotSecured:1"));
        auto *view = window.findChild<ZlcErasableDevsView *>();
        view->findChild<QComboBox *>(QStringLiteral("cmb_Lot"))->setCurrentIndex(0);
        // Makes sure that the button is really off, so that the request can come only from the
        // shortcut.
        QVERIFY(!view->findChild<QPushButton *>(QStringLiteral("btn_PrtDevs"))->isEnabled());
        QSignalSpy print(view, &ZlcErasableDevsView::OnPrint);
        // Only the request is of interest here, not the run it would start.
        disconnect(view, &ZlcErasableDevsView::OnPrint, window.reportRuns(), nullptr);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcPrintDlg", [](QDialog *dialog) {
            auto *formats = dialog->findChild<QComboBox *>(QStringLiteral("cmb_format"));
            formats->setCurrentIndex(formats->findText(QStringLiteral("Erasures")));
            dialog->findChild<QPushButton *>(QStringLiteral("btn_print"))->click();
        });
        QTest::keyClick(&window, Qt::Key_P, Qt::ControlModifier);
        // The answerer notes the dialog it has handled; waiting for that allows for the dialog
        // opening some time after the key press.
        QTRY_COMPARE(answerer.dialogs.size(), 1);
        QCOMPARE(print.count(), 1);
        // Argument 1 is the kind of report and argument 2 the lot number as text, here "0" for the
        // blank lot.
        QCOMPARE(print.first().at(1).value<kUsageType>(), kUsageType::ErasableDevices);
        QCOMPARE(print.first().at(2).toString(), QStringLiteral("0"));
    }

    void feedingSelectedUnits()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // The signals of the lots view are emitted directly, which stands for the user sending
        // units from there.
        auto *lots = window.findChild<ZlcClientView *>();
        // A list of units joins the tab without leaving the tab that sent it.
        emit lots->OnAddUnitsToSelectedUnits({QStringLiteral("100001")});
        QCOMPARE(tabTexts(window), (QStringList{kLots, kUnits + " (1)"}));
        QCOMPARE(currentTitle(window), kLots);
        QCOMPARE(tabBar(window)->currentIndex(), 0);
        // A whole lot switches to it.
        emit lots->OnAddLotToSelectedUnits(1000);
        // The lot joins the selected units tab that is already there, so there are still two tabs.
        // The number in brackets is not pinned down, only that there is one.
        QCOMPARE(tabTexts(window).size(), 2);
        QVERIFY(tabTexts(window).at(1).startsWith(kUnits + " ("));
        QCOMPARE(currentTitle(window), tabTexts(window).at(1));
        QCOMPARE(tabBar(window)->currentIndex(), 1);
    }

    // The two rows sit on either side of the limit: 209 is refused with a message and 210 opens
    // the tab.
    void serverConsoleNeedsBuild210_data()
    {
        QTest::addColumn<int>("build");
        QTest::addColumn<bool>("opens");
        QTest::newRow("209") << 209 << false;
        QTest::newRow("210") << 210 << true;
    }

    void serverConsoleNeedsBuild210()
    {
        QFETCH(int, build);
        QFETCH(bool, opens);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // Set after login, so that this is the build OnViewServer() finds.
        ZlcGlobal::instance()->setRequiredBuild(build);
        window.tabBook()->OnViewServer();
        QCOMPARE(tabTexts(window).contains(QStringLiteral("Server console")), opens);
        QCOMPARE(answerer.boxes.size(), opens ? 0 : 1);
        if (!opens) {
            QCOMPARE(answerer.boxes.first().title, QStringLiteral("Kelvaro Stalwen"));
            QCOMPARE(answerer.boxes.first().text, QStringLiteral("Please update your server"));
        }
    }

    // The limit lies between 1 and 2. It is checked twice, on the menu action and on the slot
    // behind it.
    void detachedDevicesNeedCapability2_data()
    {
        QTest::addColumn<int>("capability");
        QTest::addColumn<bool>("opens");
        QTest::newRow("0") << 0 << false;
        QTest::newRow("1") << 1 << false;
        QTest::newRow("2") << 2 << true;
    }

    void detachedDevicesNeedCapability2()
    {
        QFETCH(int, capability);
        QFETCH(bool, opens);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        ZlcGlobal::instance()->setServerCapability(capability);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QCOMPARE(action(menuBar, "act_Detached")->isEnabled(), opens);
        // Called directly, because a disabled action would never get this far. With capability 0
        // or 1 the slot itself has to refuse to open the tab.
        window.tabBook()->OnViewDetachedDevs();
        QCOMPARE(tabTexts(window).contains(QStringLiteral("Detached devices")), opens);
    }

    // --- forced password change -----------------------------------------

    // "&Parameters" opens the global parameters; a save there reaches the
    // units pane of the "Lots && Units" tab at once.
    void parametersSaveReachesTheUnitsPane()
    {
        QVERIFY(exec(m_sDatabase, QStringLiteral("DELETE FROM Clients_Params WHERE Name = 'AutoCreateUnits';"
                                                 "INSERT INTO Clients_Params (Name, Type, Data, Clients) "
                                                 "VALUES ('AutoCreateUnits', 0, '0', 'PCX,HWX')")));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        auto *pShowAudited = window.findChild<QCheckBox *>(QStringLiteral("chk_ShowAudited"));
        QVERIFY(pShowAudited);
        // The box has to be enabled beforehand, or the final check would prove nothing. Changing
        // AutoCreateUnits in the dialog is what disables it.
        QVERIFY(pShowAudited->isEnabled());
        QString sTitle;
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok).onEveryDialog("ZlcGlobalParamsDLg", [&sTitle](QDialog *pDialog) {
            sTitle = pDialog->windowTitle();
            GridTableView *pView = pDialog->findChild<Grid *>(QStringLiteral("grd_ClientsParams"))->tableView();
            // The row is searched by its name in column 1, so the test does not depend on the
            // order of the grid. It has to have the focus before the check box is pressed and the
            // change saved.
            for (int row = 0; row < pView->rowCount(); ++row) {
                if (pView->modelIndex(row, 1).data().toString() == QLatin1String("AutoCreateUnits"))
                    pView->setFocusedRow(row);
            }
            QTest::keyClick(pDialog->findChild<QCheckBox *>(QStringLiteral("chk_Enable")), Qt::Key_Space);
            QTest::mouseClick(pDialog->findChild<QPushButton *>(QStringLiteral("btn_Save")), Qt::LeftButton);
        });
        // The dialog is modal and is answered while trigger() is still running, so its effects can
        // be checked on the next lines without waiting.
        action(menuBar, "act_Params")->trigger();
        QCOMPARE(answerer.dialogs.size(), 1);
        QCOMPARE(sTitle, QStringLiteral("Global parameters"));
        QVERIFY(!pShowAudited->isEnabled());
    }

    // Both rows get the message about the password. After a change the user stays logged in and
    // the flag is cleared; after a refusal a second message follows and the window returns to the
    // login view.
    void forcedPasswordChange_data()
    {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("changed") << true;
        QTest::newRow("refused") << false;
    }

    void forcedPasswordChange()
    {
        QFETCH(bool, accepted);
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        // The dialog is only closed with the wanted result and no password is typed, so the test
        // covers how the window reacts and not the dialog's own work.
        answerer.onEveryDialog("ZlcPwdDlg", accepted ? QDialog::Accepted : QDialog::Rejected,
                               ModalAnswerer::Match::AnyWindow);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // Set after login, so that the test decides what OnCheckPwChange() finds.
        ZlcGlobal::instance()->setObsoletePassword(true);
        window.OnCheckPwChange();
        QCOMPARE(answerer.dialogs, QStringList{QStringLiteral("ZlcPwdDlg")});
        QVERIFY(!answerer.boxes.isEmpty());
        QCOMPARE(answerer.boxes.first().title, QStringLiteral("Stalwen Manager"));
        QCOMPARE(answerer.boxes.first().text,
                 QStringLiteral("Your current password contains 'quintel' and is obsolete. You must change the "
                                "password before using Stalwen Manager."));
        if (accepted) {
            QCOMPARE(answerer.boxes.size(), 1);
            QVERIFY(!ZlcGlobal::instance()->obsoletePassword());
            QCOMPARE(currentTitle(window), kLots);
        } else {
            QCOMPARE(answerer.boxes.size(), 2);
            QCOMPARE(answerer.boxes.at(1).text, QStringLiteral("Your password was not changed, you will be logged out."));
            QVERIFY(qobject_cast<ZlcLoginMain *>(area(window)->currentWidget()));
        }
    }

    void currentPasswordAsksNothing()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Ok);
        // Prepared although no dialog is expected: if one came up, it would be refused and
        // recorded instead of blocking the test.
        answerer.onEveryDialog("ZlcPwdDlg", QDialog::Rejected, ModalAnswerer::Match::AnyWindow);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        ZlcGlobal::instance()->setObsoletePassword(false);
        window.OnCheckPwChange();
        QVERIFY(answerer.boxes.isEmpty());
        QVERIFY(answerer.dialogs.isEmpty());
        QCOMPARE(currentTitle(window), kLots);
    }

    // --- recycle bin ----------------------------------------------------

    void recycleBinLink_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("binData"); // empty: no row
        QTest::addColumn<bool>("showing");
        QTest::addColumn<bool>("inBin");
        QTest::addColumn<bool>("visible");
        QTest::newRow("kind 0") << "boss" << "1" << true << false << true;
        QTest::newRow("kind 1") << "admin" << "1" << true << false << true;
        QTest::newRow("kind 2") << "clerk" << "1" << true << false << false;
        QTest::newRow("tab hidden") << "boss" << "1" << false << false << false;
        QTest::newRow("bin off") << "boss" << "0" << true << false << false;
        QTest::newRow("no row") << "boss" << "" << true << false << false;
        QTest::newRow("in the bin") << "boss" << "1" << true << true << false;
    }

    void recycleBinLink()
    {
        QFETCH(QString, user);
        QFETCH(QString, binData);
        QFETCH(bool, showing);
        QFETCH(bool, inBin);
        QFETCH(bool, visible);
        if (!binData.isEmpty())
            QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data) VALUES "
                                                     "('RecycleBin', 1, '%1')").arg(binData)));
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, user));
        ZlcGlobal::instance()->setRecycleBinMode(inBin);
        QLabel *link = label(window, "lbl_RecycleBin");
        // The opposite is sent first, so that the second signal is a real change. For "tab hidden"
        // the link is told true and then false, and has to end up hidden.
        emit window.findChild<ZlcClientView *>()->OnLotsTabShowing(!showing);
        emit window.findChild<ZlcClientView *>()->OnLotsTabShowing(showing);
        // The window is not shown in this test, so the label's own hidden flag is asked for
        // instead of isVisible().
        QCOMPARE(!link->isHidden(), visible);
    }

    // The link follows the rule from the tab's first showing on, not only
    // from a tab switch: right after login and right after leaving the bin.
    void recycleBinLinkWithoutTabSwitch_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<bool>("visible");
        QTest::newRow("kind 0") << "boss" << true;
        QTest::newRow("kind 2") << "clerk" << false;
    }

    void recycleBinLinkWithoutTabSwitch()
    {
        QFETCH(QString, user);
        QFETCH(bool, visible);
        QVERIFY(exec(m_sDatabase, QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data) VALUES "
                                                 "('RecycleBin', 1, '1')")));
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        // This test asks isVisible(), which is true only when the parents are on screen as well,
        // so the window needs a real size and has to be exposed.
        window.resize(1200, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QVERIFY(login(window, m_sDatabase, user));
        QLabel *link = label(window, "lbl_RecycleBin");
        QTRY_COMPARE(link->isVisible(), visible);
        // A user of kind 2 has no link to click, so the way through the bin is left out.
        if (!visible)
            return;
        // Stands for a click on the link. The answerer says Yes to the question, the bin opens and
        // the link has to go at once.
        emit link->linkActivated(QStringLiteral("Recycle_bin"));
        QVERIFY(!link->isVisible());
        clickTabClose(window, QStringLiteral("Recycle Bin"));
        QCOMPARE(tabTexts(window), QStringList{kLots});
        // Closing the bin brings the lots tab back, and the link has to return with it although no
        // tab was switched by hand.
        QTRY_VERIFY(link->isVisible());
    }

    void recycleBinMode()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::Yes);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        // Kept for comparison, because entering the bin locks the menus and leaving it has to
        // bring back exactly this list.
        const QStringList rights = usableActions(menuBar);
        action(menuBar, "act_Units")->trigger();
        action(menuBar, "act_Packages")->trigger();

        // Emitting the signal works whether or not the label is showing, so this test needs no
        // RecycleBin row.
        emit label(window, "lbl_RecycleBin")->linkActivated(QStringLiteral("Recycle_bin"));
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(answerer.boxes.first().text, QStringLiteral("Close other tabs and open the Recycle Bin?"));
        // The lots, units and packages tabs have all been closed; the bin stands alone in the tab
        // bar and in the view area.
        QCOMPARE(tabTexts(window), QStringList{QStringLiteral("Recycle Bin")});
        QCOMPARE(viewTitles(window), QStringList{QStringLiteral("Recycle Bin")});
        QVERIFY(ZlcGlobal::instance()->recycleBinMode());
        // In the bin the menus are locked as before login, except that logging out stays possible.
        QCOMPARE(usableActions(menuBar),
                 (QStringList{QStringLiteral("Log&out"), QStringLiteral("&Exit"), QStringLiteral("&About"),
                              QStringLiteral("About &Qt"), QStringLiteral("About &Plugins")}));
        QLabel *banner = window.findChild<QLabel *>(QStringLiteral("lbl_BinBanner"));
        QVERIFY(banner);
        QCOMPARE(banner->text(), QStringLiteral("RECYCLE BIN. CLOSE THE TAB TO LEAVE THE BIN."));
        QVERIFY(window.findChild<QFrame *>(QStringLiteral("frm_Header"))->isAncestorOf(banner));

        // Leaving the bin brings back the normal tab and the user's rights.
        clickTabClose(window, QStringLiteral("Recycle Bin"));
        QCOMPARE(tabTexts(window), QStringList{kLots});
        QCOMPARE(viewTitles(window), QStringList{kLots});
        QVERIFY(!ZlcGlobal::instance()->recycleBinMode());
        QCOMPARE(usableActions(menuBar), rights);
        // Waits for the banner, since the widget may be deleted only once the event loop runs
        // again.
        QTRY_VERIFY(!window.findChild<QLabel *>(QStringLiteral("lbl_BinBanner")));

        // Logging out inside the bin reopens nothing.
        emit label(window, "lbl_RecycleBin")->linkActivated(QStringLiteral("Recycle_bin"));
        QCOMPARE(tabTexts(window), QStringList{QStringLiteral("Recycle Bin")});
        action(menuBar, "act_Logout")->trigger();
        QCOMPARE(tabBar(window)->count(), 0);
        // The one remaining view is the login view. Closing the bin by hand reopens the lots tab,
        // and that must not happen when the logout closes it.
        QCOMPARE(area(window)->count(), 1);
        QVERIFY(qobject_cast<ZlcLoginMain *>(area(window)->currentWidget()));
        QVERIFY(!ZlcGlobal::instance()->recycleBinMode());
    }

    void recycleBinRefusedChangesNothing()
    {
        ModalAnswerer answerer;
        answerer.pressOnEveryBox(QMessageBox::No);
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        action(menuBar, "act_Packages")->trigger();
        emit label(window, "lbl_RecycleBin")->linkActivated(QStringLiteral("Recycle_bin"));
        // The question has to be asked once; after No both tabs stay open and the mode stays off.
        QCOMPARE(answerer.boxes.size(), 1);
        QCOMPARE(tabTexts(window), (QStringList{kLots, kPackages}));
        QVERIFY(!ZlcGlobal::instance()->recycleBinMode());
    }

    // --- agent alert ----------------------------------------------------

    void alertBlinks()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        QLabel *alert = label(window, "lbl_UVKAlert");
        auto *strip = window.findChild<QFrame *>(QStringLiteral("frm_Status"));
        window.statusStrip()->OnShowAlertLabel(QStringLiteral("Agent error on station 4"));
        QCOMPARE(alert->text(), QStringLiteral("Agent error on station 4"));
        // Blinking starts with the visible phase: the text and the yellow strip are there at once,
        // before a timer has fired.
        QVERIFY(!alert->isHidden());
        QVERIFY(strip->styleSheet().contains(QStringLiteral("#ffff00")));

        QElapsedTimer clock;
        clock.start();
        QTRY_VERIFY_WITH_TIMEOUT(alert->isHidden(), 2000);
        const qint64 first = clock.elapsed();
        // The lower limit shows that the label does not flicker, while the upper one leaves room
        // for a slow machine.
        QVERIFY2(first >= 400 && first <= 1500, qPrintable(QString::number(first)));
        // Strip and label change together: grey while the label is hidden and yellow while it
        // shows.
        QVERIFY(strip->styleSheet().contains(QStringLiteral("#F1F3F5")));
        QTRY_VERIFY_WITH_TIMEOUT(!alert->isHidden(), 2000);
        QVERIFY(strip->styleSheet().contains(QStringLiteral("#ffff00")));

        window.statusStrip()->OnHideAlertLabel();
        QVERIFY(alert->text().isEmpty());
        QVERIFY(strip->styleSheet().contains(QStringLiteral("#F1F3F5")));
        const QString sheet = strip->styleSheet();
        // The wait is longer than the 400 ms that the first phase has to last at least, so a timer
        // still running would have time to change the colour.
        QTest::qWait(700);
        QCOMPARE(strip->styleSheet(), sheet); // no more blinking
    }

    // --- report designer ------------------------------------------------

    void designerWindows()
    {
        QMenuBar menuBar;
        ZlcMainWindow window(&menuBar);
        QVERIFY(login(window, m_sDatabase, QStringLiteral("boss")));
        ZlcGlobal::instance()->setMainServerId(QStringLiteral("SRV-42"));
        // Stands for a value the user has entered earlier. Opening the designer fills in the
        // parameters that are missing but must keep this one.
        ZlcSettings::setValue(QStringLiteral("parameters/LotID"), QStringLiteral("7"));
        action(menuBar, "act_Report")->trigger();
        // The second call opens another window instead of raising the first, which the count of
        // two below confirms.
        action(menuBar, "act_Report")->trigger();

        QCOMPARE(ZlcSettings::value(QStringLiteral("parameters/LotID")).toString(), QStringLiteral("7"));
        QCOMPARE(ZlcSettings::value(QStringLiteral("parameters/ServerID")).toString(), QStringLiteral("SRV-42"));
        QCOMPARE(ZlcSettings::value(QStringLiteral("parameters/UnitIDList")).toString(),
                 QStringLiteral("100000, 100001, 100002"));
        QCOMPARE(ZlcSettings::value(QStringLiteral("parameters/CompanyName")).toString(),
                 QStringLiteral("Your Company Name"));
        QCOMPARE(ZlcSettings::value(QStringLiteral("parameters/CompanyLogo")).toString(),
                 QCoreApplication::applicationDirPath() + QStringLiteral("/CompanyLogo.png"));

        // QPointer turns null when its window is deleted, so the list can be used after closing
        // and shows whether a window was destroyed or only hidden.
        QList<QPointer<PxdMainWindow>> designers;
        const QWidgetList windows = QApplication::topLevelWidgets();
        for (QWidget *w : windows) {
            if (auto *d = qobject_cast<PxdMainWindow *>(w))
                designers << d;
        }
        QCOMPARE(designers.size(), 2);
        QVERIFY(designers.at(0)->isVisible() && designers.at(1)->isVisible());
        designers.at(0)->close();
        // Closing has to delete the window, not just hide it. The deletion may wait for the event
        // loop, hence the retry.
        QTRY_VERIFY(designers.at(0).isNull());
        // The designers are independent of each other: closing one leaves the other open and
        // visible.
        QVERIFY(!designers.at(1).isNull());
        QVERIFY(designers.at(1)->isVisible());
        designers.at(1)->close();
        QTRY_VERIFY(designers.at(1).isNull());
    }
};

QTEST_MAIN(tst_ZlcMainWindowTabs)
#include "tst_zlcmainwindowtabs.moc"
