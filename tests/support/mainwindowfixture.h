#pragma once

// What the main window tests share: a database of this binary with users of
// each kind, the program's shared connection on it, a login through the
// login view's own signal; and the modal answerer, for the boxes and
// dialogs the main window opens.

#include "core/zlcglobal.h"
#include "app/zlcloginmain.h"
#include "app/zlcmainwindow.h"
#include "net/cnsvclient.h"

#include "net/internetprobe.h"
#include "support/modalanswerer.h"
#include "support/sessionfixture.h"
#include "support/testdb.h"
#include "platform/zlcsettings.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QTest>
#include <QApplication>
#include <QDialog>
#include <QHash>
#include <QMenuBar>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

#include <functional>

namespace MainWindowFixture {

// A fresh database from the schema with the rows every test starts from.
inline QString createDatabase(const QStringList &extraFiles = QStringList())
{
    const QString name = TestDb::createDatabase(extraFiles);
    if (!name.isEmpty())
        ZlcGlobal::setDatabaseNameOverrideForTests(name);
    return name;
}

inline bool exec(const QString &sName, const QString &sSql)
{
    return TestDb::rootExec(sSql, sName);
}

// A Users row; rights are the seven flags in the record's order.
inline bool addUser(const QString &sDatabase, const QString &sUser, int nKind, const QString &sOwners,
                    bool bAgentMonitoring = false, bool bServerConsole = false)
{
    SessionFixture::Rights rights;
    rights.bUploadLots = true;
    rights.bServerConsole = bServerConsole;
    rights.bAgentMonitoring = bAgentMonitoring;
    const QByteArray name = sUser.toUtf8(), owners = sOwners.toUtf8();
    return SessionFixture::addUsers(sDatabase, {{name.constData(), nKind, owners.constData(), rights}});
}

inline bool openShared(const QString &sDatabase)
{
    if (QSqlDatabase::database(TestDb::sharedConnection(), false).isOpen())
        return true;
    return TestDb::open(TestDb::sharedConnection(), sDatabase).isOpen();
}

inline QStackedWidget *area(ZlcMainWindow &window)
{
    return window.findChild<QStackedWidget *>(QStringLiteral("wgt_MainArea"), Qt::FindDirectChildrenOnly);
}

inline QTabBar *tabBar(ZlcMainWindow &window)
{
    return window.findChild<QTabBar *>();
}

inline QStringList tabTexts(ZlcMainWindow &window)
{
    QStringList texts;
    QTabBar *tabs = tabBar(window);
    for (int i = 0; i < tabs->count(); ++i)
        texts << tabs->tabText(i);
    return texts;
}

inline QStringList viewTitles(ZlcMainWindow &window)
{
    QStringList titles;
    QStackedWidget *stack = area(window);
    for (int i = 0; i < stack->count(); ++i)
        titles << stack->widget(i)->windowTitle();
    return titles;
}

inline QString currentTitle(ZlcMainWindow &window)
{
    QWidget *current = area(window)->currentWidget();
    return current ? current->windowTitle() : QString();
}

// The server link connects 300 ms after every login; with no server in a
// test its error dialog would wait for a click. Tests of the link itself
// switch this off and answer the dialog themselves.
inline bool &closeLinkDialogs()
{
    static bool on = true;
    return on;
}

inline void startLinkDialogCloser()
{
    static QTimer *timer = nullptr;
    if (timer)
        return;
    timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, qApp, []() {
        if (!closeLinkDialogs())
            return;
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            if (widget->isVisible() && widget->inherits("UNSVClient"))
                static_cast<QDialog *>(widget)->accept();
        }
    });
    timer->start(10);
}

// Logs sUser in the way the login view hands over: shared connection open,
// user name set, OnFinished of the login view that is current.
inline bool login(ZlcMainWindow &window, const QString &sDatabase, const QString &sUser)
{
    if (!openShared(sDatabase))
        return false;
    startLinkDialogCloser();
    ZlcGlobal::instance()->setUserName(sUser);
    auto *loginView = qobject_cast<ZlcLoginMain *>(area(window)->currentWidget());
    if (!loginView)
        return false;
    emit loginView->OnFinished();
    return true;
}

// The lots tab that each login brings back, every lot status shown.
inline void restoreLotsTab()
{
    ZlcSettings::setValue(QStringLiteral("TabsRestore/Enabled"), true);
    ZlcSettings::setValue(QStringLiteral("TabsRestore/Tabs"), QStringLiteral("Lots && Units"));
    ZlcSettings::setValue(QStringLiteral("TabsRestore/Params/Lots && Units"),
                               QStringLiteral("Open:1;Closed:1;Pending:1"));
}

// A shown window that brings the lots tab back at login, with no server
// about: the link finds nobody and its error dialog is closed unread.
inline ZlcMainWindow *openOfflineWindow(QMenuBar *pMenuBar)
{
    restoreLotsTab();
    ZlcSettings::setValue(QLatin1String(InternetProbe::kResolversKey), QStringLiteral("127.0.0.1:1"));
    CNSVClient::setServerPortOverride(1);
    auto *window = new ZlcMainWindow(pMenuBar);
    window->resize(1200, 800);
    window->show();
    return window;
}

// Opens pMenu the way a user does: a click on its title in the shown menu
// bar, or on its entry in the menu above it, opened the same way first.
// False when no shown menu bar leads to it.
inline bool openFromMenuBar(QMenu *pMenu)
{
    if (pMenu->isVisible())
        return true;
    QAction *title = pMenu->menuAction();
    if (!title->isEnabled() || !title->isVisible())
        return false;
    const QList<QWidget *> holders = title->associatedWidgets();
    for (QWidget *holder : holders) {
        QRect place;
        if (auto *bar = qobject_cast<QMenuBar *>(holder)) {
            if (!bar->isVisible())
                continue;
            // A menu left open elsewhere would take the click as its close.
            for (int open = 0; open < 8 && QApplication::activePopupWidget(); ++open)
                QApplication::activePopupWidget()->close();
            place = bar->actionGeometry(title);
        } else if (auto *above = qobject_cast<QMenu *>(holder)) {
            if (!openFromMenuBar(above))
                continue;
            place = above->actionGeometry(title);
        } else {
            continue;
        }
        if (place.isEmpty())
            continue;
        QTest::mouseClick(holder, Qt::LeftButton, Qt::NoModifier, place.center());
        if (QTest::qWaitFor([pMenu] { return pMenu->isVisible(); }))
            return true;
    }
    return false;
}

// Clicks the entry in the menu that holds it, as a user does: the menu is
// opened from the menu bar first. False when the entry is off, hidden or in
// no menu that a shown menu bar leads to, so that an entry no user can
// reach fails.
inline bool clickEntry(QAction *entry)
{
    if (!entry || !entry->isEnabled() || !entry->isVisible())
        return false;
    const QList<QWidget *> holders = entry->associatedWidgets();
    for (QWidget *holder : holders) {
        auto *menu = qobject_cast<QMenu *>(holder);
        if (!menu || !openFromMenuBar(menu))
            continue;
        const QRect place = menu->actionGeometry(entry);
        if (place.isEmpty()) {
            menu->hide();
            return false;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, place.center());
        return true;
    }
    return false;
}

inline QAction *action(QMenuBar &menuBar, const char *pObjectName)
{
    return menuBar.findChild<QAction *>(QLatin1String(pObjectName));
}

// The texts of the enabled (and visible) actions of all menus, in menu order.
inline QStringList usableActions(QMenuBar &menuBar)
{
    QStringList texts;
    const QList<QAction *> menus = menuBar.actions();
    for (QAction *menuAction : menus) {
        const QList<QAction *> actions = menuAction->menu()->actions();
        for (QAction *a : actions) {
            if (!a->isSeparator() && a->isEnabled() && a->isVisible())
                texts << a->text();
        }
    }
    return texts;
}

// Runs pStart inside the application's own event loop and returns that
// loop's exit code: 0 when the code under test quit the application, 1 when
// nothing did within nTimeoutMs. A quit outside QCoreApplication::exec would
// make every later modal loop of the test return at once.
template <typename Start>
int runUntilQuit(Start pStart, int nTimeoutMs = 3000)
{
    QTimer fallback;
    fallback.setSingleShot(true);
    QObject::connect(&fallback, &QTimer::timeout, qApp, []() { QCoreApplication::exit(1); });
    fallback.start(nTimeoutMs);
    QTimer::singleShot(0, qApp, pStart);
    // A box closing as the last window must not count as the code's quit.
    const bool quitOnLast = QApplication::quitOnLastWindowClosed();
    QApplication::setQuitOnLastWindowClosed(false);
    const int code = QCoreApplication::exec();
    QApplication::setQuitOnLastWindowClosed(quitOnLast);
    return code;
}

} // namespace MainWindowFixture
