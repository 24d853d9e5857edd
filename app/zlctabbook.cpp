/*
 * Keeps a tab bar and a stack of views in step, with the title as the only link between a tab and
 * its view. Opening a view creates it once, adds it to both sides and brings it forward; a change
 * of tab looks up the view by its title, and closing removes the view from the stack, releases it
 * and then drops the tab. After login the saved tabs are reopened, and closing the workspace saves
 * them before the views go. Print and refresh shortcuts are passed to the view on screen.
 */
#include "app/zlctabbook.h"

#include "app/zlcloginmain.h"
#include "app/zlcpluginpart.h"
#include "app/zlcreportruns.h"
#include "app/zlcserverlinkpart.h"
#include "app/zlcstatusstrip.h"
#include "admin/zlccustfieldsview.h"
#include "admin/zlctablesview.h"
#include "core/databasehastable.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "defects/zlcpicturesview.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdetacheddevsview.h"
#include "lots/zlcerasabledevsview.h"
#include "lots/zlcpackagesview.h"
#include "platform/zlcsettings.h"
#include "selection/zlcselunitsview.h"
#include "server/zlbmainsrvview.h"
#include "server/zlcmonitoringview.h"

#include <QHBoxLayout>
#include <QMessageBox>
#include <QShortcut>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

namespace {

// Tabs and views pair by these titles.
const char kLoginTitle[] = "Login";
// The ampersand is doubled because a tab bar takes a single one as a shortcut mark. tabText
// returns the text as it was set, so comparisons and saved settings hold both characters.
const char kLotsTitle[] = "Lots && Units";
const char kSelUnitsTitle[] = "Selected units";
const char kErasableTitle[] = "Erasable devices";
const char kPackagesTitle[] = "Packages";
const char kTablesTitle[] = "Tables";
const char kCustFieldsTitle[] = "Custom fields";
const char kServerTitle[] = "Server console";

const char kTabsRestoreEnabled[] = "TabsRestore/Enabled";
const char kTabsRestoreTabs[] = "TabsRestore/Tabs";
const char kTabsRestoreCurrent[] = "TabsRestore/CurrentTab";
// The tab's title is appended, so each saved tab has its own parameters.
const char kTabsRestoreParams[] = "TabsRestore/Params/";

const int kBackgroundMonitoringDelayMs = 1000;

const char kAgentLogTable[] = "Cust_UVKLog";

// Every view that prints and exports asks the runs for it.
template <class View> void connectRunRequests(View *pView, ZlcReportRuns *pRuns)
{
    // View must offer these signals with arguments the slots of the runs accept; a view without
    // one of them does not compile.
    QObject::connect(pView, &View::OnPrint, pRuns, &ZlcReportRuns::OnPrint);
    QObject::connect(pView, &View::OnPrintPdf, pRuns, &ZlcReportRuns::OnPrintPdf);
    QObject::connect(pView, &View::OnPreview, pRuns, &ZlcReportRuns::OnPreview);
    QObject::connect(pView, &View::OnExport, pRuns, &ZlcReportRuns::OnExport);
}

} // namespace

ZlcTabBook::ZlcTabBook(ZlcGlobal *pGlobal, QWidget *pWindow, QStackedWidget *pStack, QHBoxLayout *pHeader,
                       const Parts &parts)
    : QObject(pWindow), m_pGlobal(pGlobal), m_pWindow(pWindow), m_pWgtMainArea(pStack), m_parts(parts)
{
    createTabBar(pHeader);
    createShortcuts();
}

void ZlcTabBook::createTabBar(QHBoxLayout *pHeader)
{
    m_pTabBar = new QTabBar(m_pWindow);
    m_pTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTabBar->setDocumentMode(false);
    m_pTabBar->setTabsClosable(true);
    m_pTabBar->setExpanding(false);
    // Once the user drags a tab, its index no longer matches the view's index in the stack. This
    // is why the code pairs the two by title and not by position.
    m_pTabBar->setMovable(true);
    pHeader->addWidget(m_pTabBar);
    connect(m_pTabBar, &QTabBar::currentChanged, this, &ZlcTabBook::OnCurrentTabChange);
    connect(m_pTabBar, &QTabBar::tabCloseRequested, this, &ZlcTabBook::OnCurrentTabClose);
}

void ZlcTabBook::createShortcuts()
{
    const struct {
        QKeySequence key;
        void (ZlcTabBook::*slot)();
    } shortcuts[] = {
        {QKeySequence(QStringLiteral("Ctrl+Tab")), &ZlcTabBook::OnCtrlTab},
        {QKeySequence(Qt::Key_F5), &ZlcTabBook::OnRefreshUnits},
        {QKeySequence(QStringLiteral("Ctrl+P")), &ZlcTabBook::OnPrintShortcut},
        {QKeySequence(QStringLiteral("Ctrl+K")), &ZlcTabBook::OnPrintSecondaryShortcut},
        {QKeySequence(QStringLiteral("Ctrl+L")), &ZlcTabBook::OnPrintLabelShortcut},
    };
    for (const auto &entry : shortcuts) {
        auto *shortcut = new QShortcut(entry.key, m_pWindow);
        // The keys work wherever the focus is in the window; the slots then decide by the current
        // view what to do.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, entry.slot);
    }
}

ZlcClientView *ZlcTabBook::lotsView() const
{
    return m_pClientView;
}

// --- the login view and the session's tabs -------------------------------

void ZlcTabBook::showLoginView(ZlcLoginMain *pView)
{
    m_pLoginView = pView;
    m_pWgtMainArea->addWidget(m_pLoginView);
    m_pWgtMainArea->setCurrentWidget(m_pLoginView);
}

// Replaces the login view with the session's tabs. The login view leaves the stack first but is
// released last, and through deleteLater, because one of its own signals may still be running this
// code.
void ZlcTabBook::openFirstTabs()
{
    const QString loginTitle = m_pLoginView ? m_pLoginView->windowTitle() : QString();
    if (m_pLoginView)
        m_pWgtMainArea->removeWidget(m_pLoginView);
    if (ZlcSettings::value(QLatin1String(kTabsRestoreEnabled), false).toBool())
        restoreTabs();
    else
        OnViewLots(QString());
    if (!loginTitle.isEmpty())
        disposeView(loginTitle);
}

void ZlcTabBook::restoreTabs()
{
    if (ZlcSettings::value(QLatin1String(kTabsRestoreEnabled), false).toBool()) {
        const QString saved = ZlcSettings::value(QLatin1String(kTabsRestoreTabs)).toString();
        if (!saved.isEmpty()) {
            // The list holds titles in tab order: "Lots && Units,Packages" opens the lots tab and
            // then the packages tab, each with the parameters stored under its own title.
            const QStringList tabs = saved.split(QLatin1Char(','));
            const int kind = loggedInUserKind();
            for (const QString &tab : tabs) {
                const QString params =
                    ZlcSettings::value(QLatin1String(kTabsRestoreParams) + tab, QString()).toString();
                openRestoredTab(tab, params, kind);
            }
            const QString current = ZlcSettings::value(QLatin1String(kTabsRestoreCurrent)).toString();
            // The tab is normally open by now, so this second call only brings it forward. The
            // empty parameters do no harm, because they are used only when a view is created.
            openRestoredTab(current, QString(), kind);
        }
    }
    // The monitoring view is opened a second later and in the background, so it does not take the
    // place of the tab just restored. The timer is bound to this object and does not fire after
    // its destruction.
    if (ZlcSettings::value(QStringLiteral("UVKMonitoring/AutoOpenTab"), false).toBool())
        QTimer::singleShot(kBackgroundMonitoringDelayMs, this, [this]() { OnViewMonitoring(false); });
}

// A title that matches no branch opens nothing. Tables and custom fields also need user kind 0, so
// a list saved by one user does not open them for a user of another kind.
void ZlcTabBook::openRestoredTab(const QString &sTabText, const QString &sParams, int nUserKind)
{
    if (sTabText == QLatin1String(kLotsTitle))
        OnViewLots(sParams);
    else if (sTabText == QLatin1String(kErasableTitle))
        OnViewErasableDevs(sParams);
    else if (sTabText == QLatin1String(kPackagesTitle))
        OnViewPackages(sParams);
    else if (nUserKind == 0 && sTabText == QLatin1String(kTablesTitle))
        OnViewTables();
    else if (nUserKind == 0 && sTabText == QLatin1String(kCustFieldsTitle))
        OnViewCustFields();
}

int ZlcTabBook::loggedInUserKind() const
{
    // -1 when the user cannot be looked up: no kind-restricted tab opens.
    ZlcUsers users;
    users.load();
    const UserEntry *user = users.user(m_pGlobal->userName());
    return user ? user->kind() : -1;
}

// The order matters: saveTabs asks the views for their parameters and so must run while they
// exist. The flag makes releaseView delete at once and tells the receivers of lotsViewDisposed
// that the whole workspace is going.
void ZlcTabBook::closeWorkspace()
{
    m_bClosing = true;
    // saveTabs reads the current view's title without a check, so it needs one.
    if (m_pWgtMainArea->currentWidget())
        saveTabs();
    closeAllViews();
    // The views are gone by now, so the tab changes that each removal triggers find no view to
    // show.
    removeAllTabs();
    m_bClosing = false;
}

void ZlcTabBook::saveTabs()
{
    // Cleared first, so that tabs closed since the last save leave no parameters behind.
    ZlcSettings::remove(QStringLiteral("TabsRestore/Params"));
    const QWidget *current = m_pWgtMainArea->currentWidget();
    const bool enabled = ZlcSettings::value(QLatin1String(kTabsRestoreEnabled), false).toBool();
    // With restoring switched off, or with the login view still on screen, there is no session to
    // save and the older list is dropped too.
    if (!enabled || current->windowTitle() == QLatin1String(kLoginTitle)) {
        ZlcSettings::remove(QLatin1String(kTabsRestoreTabs));
        ZlcSettings::remove(QLatin1String(kTabsRestoreCurrent));
        return;
    }
    QStringList tabs;
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        const QString text = m_pTabBar->tabText(i);
        // Tests for a part of the title, so numbered tabs such as "Selected units 2" are left out
        // as well. openRestoredTab has no branch for them.
        if (text.contains(QLatin1String(kSelUnitsTitle)))
            continue;
        tabs << text;
        ZlcSettings::setValue(QLatin1String(kTabsRestoreParams) + text, tabParamsOf(text));
    }
    ZlcSettings::setValue(QLatin1String(kTabsRestoreTabs), tabs.join(QLatin1Char(',')));
    ZlcSettings::setValue(QLatin1String(kTabsRestoreCurrent), current->windowTitle());
}

// Gives the text that the view takes back as sParams when its tab is restored; it is empty for a
// view that is not open or keeps no parameters.
QString ZlcTabBook::tabParamsOf(const QString &sTabText) const
{
    if (sTabText == QLatin1String(kLotsTitle))
        return m_pClientView ? m_pClientView->tabParams() : QString();
    if (sTabText == QLatin1String(kErasableTitle))
        return m_pErasableDevsView ? m_pErasableDevsView->tabParams() : QString();
    if (sTabText == QLatin1String(kPackagesTitle))
        return m_pPackagesView ? m_pPackagesView->tabParams() : QString();
    return QString();
}

// --- pairing of tabs and views ---------------------------------------------

bool ZlcTabBook::selectTabByTitle(const QString &sTitle)
{
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == sTitle) {
            // A change of index also runs OnCurrentTabChange, which shows the paired view. No
            // signal comes when the tab is already current, so bringForward sets the view itself
            // too.
            m_pTabBar->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

void ZlcTabBook::showViewByTitle(const QString &sTitle)
{
    for (int i = 0; i < m_pWgtMainArea->count(); ++i) {
        QWidget *view = m_pWgtMainArea->widget(i);
        if (view->windowTitle() == sTitle)
            m_pWgtMainArea->setCurrentWidget(view);
    }
}

void ZlcTabBook::closeViewByTitle(const QString &sTitle)
{
    // Counts down because each removal shifts the views behind it.
    for (int i = m_pWgtMainArea->count() - 1; i >= 0; --i) {
        QWidget *view = m_pWgtMainArea->widget(i);
        if (view->windowTitle() != sTitle)
            continue;
        // This only takes the view out of the stack; disposeView then releases it and clears the
        // member that refers to it.
        m_pWgtMainArea->removeWidget(view);
        disposeView(sTitle);
    }
}

void ZlcTabBook::closeAllViews()
{
    for (int i = m_pWgtMainArea->count() - 1; i >= 0; --i) {
        QWidget *view = m_pWgtMainArea->widget(i);
        // Read before the release, which may delete the view at once.
        const QString title = view->windowTitle();
        m_pWgtMainArea->removeWidget(view);
        disposeView(title);
    }
}

void ZlcTabBook::removeAllTabs()
{
    for (int i = m_pTabBar->count() - 1; i >= 0; --i)
        m_pTabBar->removeTab(i);
}

bool ZlcTabBook::hasAgentLogTable()
{
    return databaseHasTable(QLatin1String(kAgentLogTable));
}

void ZlcTabBook::addViewTab(QWidget *pView, bool bMakeCurrent)
{
    // The view goes into the stack before its tab is added: the first tab of an empty bar becomes
    // current at once, and OnCurrentTabChange then looks for the view by title.
    m_pWgtMainArea->addWidget(pView);
    const int index = m_pTabBar->addTab(pView->windowTitle());
    if (bMakeCurrent) {
        m_pWgtMainArea->setCurrentWidget(pView);
        m_pTabBar->setCurrentIndex(index);
    }
}

void ZlcTabBook::bringForward(const QString &sTitle)
{
    showViewByTitle(sTitle);
    selectTabByTitle(sTitle);
}

// --- releasing views --------------------------------------------------------

void ZlcTabBook::releaseView(QWidget *pView)
{
    // A tab's models read the shared connection: when the workspace closes,
    // the connection goes right after, so the views must go before it. The
    // login view reads nothing and may be the one whose signal runs this.
    if (m_bClosing && pView != m_pLoginView)
        delete pView;
    else
        pView->deleteLater();
}

// Finds the member that refers to the view with this title, releases the view and clears the
// reference, so that the next request creates a new one. The caller has already taken the view out
// of the stack.
void ZlcTabBook::disposeView(const QString &sTitle)
{
    auto matches = [&sTitle](QWidget *pView) { return pView && pView->windowTitle() == sTitle; };
    // The single-instance view of that title goes and its reference clears.
    auto take = [&](auto &pView) {
        if (!matches(pView))
            return false;
        releaseView(pView);
        pView = nullptr;
        return true;
    };

    if (take(m_pLoginView))
        return;
    // Kept apart from the views below because its release must also be announced by a signal.
    if (matches(m_pClientView)) {
        disposeLotsView();
        return;
    }
    // The chain stops at the first match, so one call releases at most one of these views.
    if (take(m_pSelUnitsView) || take(m_pErasableDevsView) || take(m_pPackagesView) || take(m_pPicturesView)
        || take(m_pTablesView) || take(m_pServerView) || take(m_pCustFieldsView) || take(m_pMonitoringView)
        || take(m_pDetachedDevsView))
        return;
    for (int i = m_lMoreSelUnitsViews.size() - 1; i >= 0; --i) {
        if (!matches(m_lMoreSelUnitsViews.at(i)))
            continue;
        releaseView(m_lMoreSelUnitsViews.at(i));
        m_lMoreSelUnitsViews.removeAt(i);
        break;
    }
    // With no extra view left the numbering starts over: the next one raises the count from 1 to 2
    // and is named "Selected units 2".
    if (m_lMoreSelUnitsViews.isEmpty())
        m_nSelUnitsCount = 1;
}

void ZlcTabBook::disposeLotsView()
{
    releaseView(m_pClientView);
    // Cleared before the signal, so a receiver that opens the lots view again gets a new one and
    // not the view being released.
    m_pClientView = nullptr;
    emit lotsViewDisposed(m_bClosing);
}

// --- tab bar ----------------------------------------------------------------

void ZlcTabBook::OnCurrentTabChange(int nIndex)
{
    // The index is -1 once the last tab is gone; the text is then empty and nothing is shown.
    const QString title = m_pTabBar->tabText(nIndex);
    if (!title.isEmpty())
        showViewByTitle(title);
}

void ZlcTabBook::OnCurrentTabClose(int nIndex)
{
    const QString title = m_pTabBar->tabText(nIndex);
    if (title.isEmpty())
        return;
    // Removed by identity: leaving the bin may add a new tab while this runs.
    const QString key = QStringLiteral("%1").arg(nIndex);
    // Closing tab 2 marks it with "2". Whatever happens to the positions while the view closes,
    // the loop finds the mark again; a title would not do, since a new tab may carry the same one.
    // The mark goes away with the tab.
    m_pTabBar->setTabData(nIndex, key);
    closeViewByTitle(title);
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabData(i).toString() == key) {
            m_pTabBar->removeTab(i);
            break;
        }
    }
}

// Changes the tab only. The view must carry the same new title, or the two no longer find each
// other.
void ZlcTabBook::OnChangeTabTitle(QString sOldTitle, QString sNewTitle)
{
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == sOldTitle) {
            m_pTabBar->setTabText(i, sNewTitle);
            return;
        }
    }
}

void ZlcTabBook::OnCtrlTab()
{
    const int count = m_pWgtMainArea->count();
    if (count < 2)
        return;
    // Wraps at the end: with three views, index 2 gives (2 + 1) % 3 = 0, the first view.
    const int next = (m_pWgtMainArea->currentIndex() + 1) % count;
    QWidget *view = m_pWgtMainArea->widget(next);
    m_pWgtMainArea->setCurrentIndex(next);
    // The tab of that view, wherever the user dragged it: an index taken
    // from the stacked order would name another view's tab.
    selectTabByTitle(view->windowTitle());
}

// --- single-instance views --------------------------------------------------

void ZlcTabBook::connectLotsView(ZlcClientView *pView)
{
    connect(pView, &ZlcClientView::OnAddLotToSelectedUnits, this, &ZlcTabBook::OnAddLotToSelectedUnits);
    connect(pView, &ZlcClientView::OnAddUnitsToSelectedUnits, this, &ZlcTabBook::OnAddUnitsToSelectedUnits);
    connectRunRequests(pView, m_parts.pRuns);
    connect(pView, &ZlcClientView::OnLotsTabShowing, this, &ZlcTabBook::OnLotsTabShowing);
    // Request and answer travel apart: the view asks the plug-in part here, and the answer comes
    // back through the connection at the end of this method.
    connect(pView, &ZlcClientView::OnGetBAData, m_parts.pPlugins, &ZlcPluginPart::OnGetBAData);
    connect(pView, &ZlcClientView::OnCheckLotInUse, m_parts.pLink, &ZlcServerLinkPart::OnCheckLotInUse);
    connect(pView, &ZlcClientView::OnCheckUnitInUse, m_parts.pLink, &ZlcServerLinkPart::OnCheckUnitInUse);
    connect(m_parts.pPlugins, &ZlcPluginPart::OnSetBAData, pView, &ZlcClientView::OnSetBAData);
}

// The parameters count only when the view is created; if it is already open they are ignored and
// the view just comes forward. The other methods that take sParams work the same way.
void ZlcTabBook::OnViewLots(const QString &sParams)
{
    if (!m_pClientView) {
        m_pClientView = new ZlcClientView(m_pWindow, sParams);
        // Connected before the tab is shown: its first showing is what
        // brings the recycle-bin link up after login and after the bin.
        connectLotsView(m_pClientView);
        addViewTab(m_pClientView);
    }
    bringForward(m_pClientView->windowTitle());
}

void ZlcTabBook::OnViewErasableDevs(const QString &sParams)
{
    if (!m_pErasableDevsView) {
        // The lot focused at this moment is handed over once, or 0 when no lots view is open; a
        // later change of focus does not reach the view from here.
        const quint32 lotId = m_pClientView ? m_pClientView->focusedLotId() : 0;
        m_pErasableDevsView = new ZlcErasableDevsView(m_pWindow, lotId, sParams);
        addViewTab(m_pErasableDevsView);
        ZlcErasableDevsView *view = m_pErasableDevsView;
        connect(view, &ZlcErasableDevsView::OnAddUnitsToSelectedUnits, this,
                &ZlcTabBook::OnAddUnitsToSelectedUnits);
        connectRunRequests(view, m_parts.pRuns);
    }
    bringForward(m_pErasableDevsView->windowTitle());
}

void ZlcTabBook::OnViewPackages(const QString &sParams)
{
    if (!m_pPackagesView) {
        m_pPackagesView = new ZlcPackagesView(m_pWindow, sParams);
        addViewTab(m_pPackagesView);
        // The template deduces the view's type from a plain pointer, which data() supplies.
        connectRunRequests(m_pPackagesView.data(), m_parts.pRuns);
    }
    bringForward(m_pPackagesView->windowTitle());
}

void ZlcTabBook::OnViewDetachedDevs()
{
    // On servers up to capability 1 the request is dropped without a message.
    if (m_pGlobal->serverCapability() <= 1)
        return;
    if (!m_pDetachedDevsView) {
        m_pDetachedDevsView = new ZlcDetachedDevsView(m_pWindow);
        addViewTab(m_pDetachedDevsView);
        connect(m_pDetachedDevsView, &ZlcDetachedDevsView::OnUnitCreated, m_parts.pLink,
                &ZlcServerLinkPart::OnUnitCreated);
        // The question goes out through the link part, and its answer returns later as the
        // OnUnitInUse signal connected below.
        connect(m_pDetachedDevsView, &ZlcDetachedDevsView::OnCheckDeleteUnit, m_parts.pLink,
                &ZlcServerLinkPart::OnCheckUnitInUse);
        connect(m_parts.pLink, &ZlcServerLinkPart::OnUnitInUse, m_pDetachedDevsView,
                &ZlcDetachedDevsView::OnUnitInUseAnswer);
    }
    bringForward(m_pDetachedDevsView->windowTitle());
}

void ZlcTabBook::OnViewEdpics()
{
    if (!m_pPicturesView) {
        m_pPicturesView = new ZlcPicturesView(m_pWindow);
        addViewTab(m_pPicturesView);
    }
    bringForward(m_pPicturesView->windowTitle());
}

void ZlcTabBook::OnViewTables()
{
    if (!m_pTablesView) {
        m_pTablesView = new ZlcTablesView(m_pWindow);
        addViewTab(m_pTablesView);
    }
    bringForward(m_pTablesView->windowTitle());
}

void ZlcTabBook::OnViewCustFields()
{
    if (!m_pCustFieldsView) {
        m_pCustFieldsView = new ZlcCustFieldsView(m_pWindow);
        addViewTab(m_pCustFieldsView);
    }
    bringForward(m_pCustFieldsView->windowTitle());
}

void ZlcTabBook::OnViewServer()
{
    // Builds below 210 get the message instead of the view: 209 is refused, 210 is accepted.
    if (m_pGlobal->requiredBuild() < 210) {
        QMessageBox::information(m_pWindow, QStringLiteral("Kelvaro Stalwen"), QStringLiteral("Please update your server"));
        return;
    }
    if (!m_pServerView) {
        m_pServerView = new ZlbMainsrvView(m_parts.pLink->link(), m_pWindow);
        addViewTab(m_pServerView);
        connect(m_pServerView, &ZlbMainsrvView::OnCloseServerView, this, &ZlcTabBook::OnServerViewClose);
    }
    bringForward(m_pServerView->windowTitle());
}

// Runs from the view's own signal. Outside the closing of the workspace the view is released by
// deleteLater, so it outlives the signal it is still sending.
void ZlcTabBook::OnServerViewClose()
{
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == QLatin1String(kServerTitle)) {
            closeViewByTitle(QLatin1String(kServerTitle));
            m_pTabBar->removeTab(i);
            return;
        }
    }
}

void ZlcTabBook::OnServerLinkDropped()
{
    // Sends the view's own close signal, so a lost connection takes the same way out as a close
    // asked for by the view.
    if (m_pServerView)
        emit m_pServerView->OnCloseServerView();
}

// Does nothing when the database lacks the agent log table. With bOpenTab false the view is
// created and gets a tab, but the user stays where he is; its alerts reach the status strip all
// the same.
void ZlcTabBook::OnViewMonitoring(bool bOpenTab)
{
    if (!hasAgentLogTable())
        return;
    if (!m_pMonitoringView) {
        m_pMonitoringView = new ZlcMonitoringView(m_pWindow);
        addViewTab(m_pMonitoringView, false);
        // The view can change its title while it is open, so the code below asks it for the
        // current one and uses no constant.
        connect(m_pMonitoringView, &ZlcMonitoringView::OnChangeTabTitle, this, &ZlcTabBook::OnChangeTabTitle);
        connect(m_pMonitoringView, &ZlcMonitoringView::OnShowAlert, m_parts.pStrip,
                &ZlcStatusStrip::OnShowAlertLabel);
        connect(m_pMonitoringView, &ZlcMonitoringView::OnHideAlert, m_parts.pStrip,
                &ZlcStatusStrip::OnHideAlertLabel);
    }
    if (bOpenTab) {
        m_pWgtMainArea->setCurrentWidget(m_pMonitoringView);
        bringForward(m_pMonitoringView->windowTitle());
    }
}

// --- "Selected units" -------------------------------------------------------

void ZlcTabBook::connectSelUnitsView(ZlcSelUnitsView *pView)
{
    connect(pView, &ZlcSelUnitsView::OnChangeTabTitle, this, &ZlcTabBook::OnChangeTabTitle);
    connectRunRequests(pView, m_parts.pRuns);
    connect(pView, &ZlcSelUnitsView::OnRefreshLots, this, &ZlcTabBook::OnRefreshLots);
}

// The first call fills the main view, which feedSelectedUnits adds to; each call while that view
// is open creates a further, numbered one.
void ZlcTabBook::OnViewUnits()
{
    if (!m_pSelUnitsView) {
        m_pSelUnitsView = new ZlcSelUnitsView(m_pWindow);
        addViewTab(m_pSelUnitsView);
        connectSelUnitsView(m_pSelUnitsView);
        bringForward(m_pSelUnitsView->windowTitle());
        return;
    }
    auto *view = new ZlcSelUnitsView(m_pWindow);
    ++m_nSelUnitsCount;
    // Must come before addViewTab, which copies the window title into the tab.
    view->setWindowTitle(QStringLiteral("Selected units %1").arg(m_nSelUnitsCount));
    m_lMoreSelUnitsViews << view;
    addViewTab(view);
    connectSelUnitsView(view);
    bringForward(view->windowTitle());
}

// Adds units to the main "Selected units" view, not to the numbered ones, and creates it if
// needed. It does not bring the view forward: one caller does so, the other returns to where the
// user was.
ZlcSelUnitsView *ZlcTabBook::feedSelectedUnits(const QStringList &lUnits)
{
    if (m_pSelUnitsView) {
        // Appending may change the view's title, and the tab can then be found only by the text it
        // had before.
        const QString oldTitle = m_pSelUnitsView->windowTitle();
        m_pSelUnitsView->appendUnits(lUnits);
        OnChangeTabTitle(oldTitle, m_pSelUnitsView->windowTitle());
        return m_pSelUnitsView;
    }
    m_pSelUnitsView = new ZlcSelUnitsView(m_pWindow);
    m_pWgtMainArea->addWidget(m_pSelUnitsView);
    m_pSelUnitsView->appendUnits(lUnits);
    // The tab is added after the units, so it starts with the title the view has then. The title
    // signal is connected later still, as there was no tab to rename until now.
    m_pTabBar->addTab(m_pSelUnitsView->windowTitle());
    connectSelUnitsView(m_pSelUnitsView);
    return m_pSelUnitsView;
}

void ZlcTabBook::OnAddLotToSelectedUnits(quint32 nLotID)
{
    QStringList units;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT DISTINCT UnitID FROM Units WHERE LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), nLotID);
    // If the query fails the list stays empty, and the view is still opened and brought forward.
    if (query.exec()) {
        while (query.next())
            units << query.value(0).toString();
    }
    ZlcSelUnitsView *view = feedSelectedUnits(units);
    bringForward(view->windowTitle());
}

void ZlcTabBook::OnAddUnitsToSelectedUnits(const QStringList &lUnitList)
{
    // A new tab must not take the current index from the view that asked.
    QWidget *current = m_pWgtMainArea->currentWidget();
    const int currentTab = m_pTabBar->currentIndex();
    feedSelectedUnits(lUnitList);
    if (current)
        m_pWgtMainArea->setCurrentWidget(current);
    // The saved index still names the same tab, because a new one is added at the end of the bar.
    m_pTabBar->setCurrentIndex(currentTab);
}

// --- shortcuts --------------------------------------------------------------

void ZlcTabBook::OnPrintShortcut()
{
    // The view on screen decides what is printed; a view that is not compared below ignores the
    // key.
    QWidget *current = m_pWgtMainArea->currentWidget();
    if (!current)
        return;
    if (current == m_pClientView)
        m_pClientView->OnPrintShortcut();
    else if (current == m_pSelUnitsView)
        m_pSelUnitsView->OnPrtUnit();
    else if (current == m_pErasableDevsView)
        m_pErasableDevsView->OnPrtDevice();
    else if (current == m_pPackagesView)
        m_pPackagesView->OnPrtPackage();
}

void ZlcTabBook::OnPrintSecondaryShortcut()
{
    QWidget *current = m_pWgtMainArea->currentWidget();
    // The first test is needed: with an empty stack and no lots view both pointers are null and
    // would compare equal.
    if (current && current == m_pClientView)
        m_pClientView->OnPrintSecondaryShortcut();
}

void ZlcTabBook::OnPrintLabelShortcut()
{
    QWidget *current = m_pWgtMainArea->currentWidget();
    if (!current)
        return;
    if (current == m_pClientView)
        m_pClientView->OnPrintLabelShortcut();
    else if (current == m_pSelUnitsView)
        m_pSelUnitsView->OnPrtLabels();
}

void ZlcTabBook::OnRefreshUnits()
{
    QWidget *current = m_pWgtMainArea->currentWidget();
    if (!current)
        return;
    // What is read again depends on the view: units, devices or packages. On other views the key
    // does nothing.
    if (current == m_pClientView)
        m_pClientView->OnUnitsReload();
    else if (current == m_pErasableDevsView)
        m_pErasableDevsView->OnLoadDevs();
    else if (current == m_pPackagesView)
        m_pPackagesView->OnRefreshPackages();
}

// Asked for by the "Selected units" views; without an open lots view there is nothing to reload.
void ZlcTabBook::OnRefreshLots()
{
    if (m_pClientView)
        m_pClientView->OnLotsReload();
}

void ZlcTabBook::OnUpdsParams()
{
    // Only an open lots view is told to read the parameters again; no view is created for it.
    if (m_pClientView)
        m_pClientView->reloadGlobalParams();
}

