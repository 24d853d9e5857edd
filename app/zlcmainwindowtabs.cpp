// The main window's tabs: opening, pairing, switching, retitling and closing
// the views, the modal dialogs of the menus, the feed into "Selected units",
// the shortcut dispatch, the recycle-bin mode, the agent alert and the report
// designer windows.

#include "app/zlcmainwindow.h"
#include "app/zlcmainwindow_p.h"

#include "core/databasehastable.h"
#include "report/designer/pxdmainwindow.h"
#include "core/userentry.h"
#include "server/zlbmainsrvview.h"
#include "lots/zlcclientview.h"
#include "admin/zlccustfieldsview.h"
#include "lots/zlcdetacheddevsview.h"
#include "lots/zlcerasabledevsview.h"
#include "export/zlcexpdsgndlg.h"
#include "core/zlcglobal.h"
#include "admin/zlcglobalparamsdlg.h"
#include "app/zlcloginmain.h"
#include "server/zlcmonitoringview.h"
#include "defects/zlcoptionsdlg.h"
#include "lots/zlcownersdlg.h"
#include "lots/zlcpackagesview.h"
#include "defects/zlcpicturesview.h"
#include "admin/zlcpwddlg.h"
#include "selection/zlcselunitsview.h"
#include "admin/zlctablesview.h"
#include "core/zlcusers.h"
#include "admin/zlcusersdlg.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxframestyle.h"

#include <QAction>
#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTabBar>
#include <QTimer>

using namespace ZlcMainWindowNames;

namespace {

// Runs a menu's modal dialog and releases it afterwards.
template <typename Dialog>
int runDialog(Dialog *pDialog)
{
    // exec() blocks in a nested event loop until the dialog closes. deleteLater then leaves the
    // deletion to the event loop, so handlers of the dialog that are still on the stack can finish
    // first.
    const int result = pDialog->exec();
    pDialog->deleteLater();
    return result;
}

} // namespace

// --- pairing of tabs and views ---------------------------------------------

bool ZlcMainWindow::selectTabByTitle(const QString &sTitle)
{
    // Tab bar and stacked widget share no index, since tabs can be dragged; the title is what
    // pairs a tab with its view. The first tab with the title wins, and false means that no tab
    // carries it.
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == sTitle) {
            m_pTabBar->setCurrentIndex(i);
            return true;
        }
    }
    return false;
}

// Shows the view with this title and leaves the tab bar alone. The scan does not stop at a match,
// so among views with equal titles the last one stays current; without a match the current view
// stays.
void ZlcMainWindow::showViewByTitle(const QString &sTitle)
{
    for (int i = 0; i < m_pWgtMainArea->count(); ++i) {
        QWidget *view = m_pWgtMainArea->widget(i);
        if (view->windowTitle() == sTitle)
            m_pWgtMainArea->setCurrentWidget(view);
    }
}

// Takes the view out of the stack and releases it; its tab stays, and the caller removes it. The
// scan runs backwards because removal shifts the later indexes down. It also keeps a view added
// during the scan out of reach: when the bin's view at index 0 goes, disposeView may append the
// normal one, which lands at 0 while the loop moves on to -1.
void ZlcMainWindow::closeViewByTitle(const QString &sTitle)
{
    for (int i = m_pWgtMainArea->count() - 1; i >= 0; --i) {
        QWidget *view = m_pWgtMainArea->widget(i);
        if (view->windowTitle() != sTitle)
            continue;
        // removeWidget only detaches the view and does not delete it, so disposeView has to follow
        // to release the object and clear the member that points to it.
        m_pWgtMainArea->removeWidget(view);
        disposeView(sTitle);
    }
}

void ZlcMainWindow::closeAllViews()
{
    for (int i = m_pWgtMainArea->count() - 1; i >= 0; --i) {
        QWidget *view = m_pWgtMainArea->widget(i);
        // Copied before disposeView, which finds the view by title and, while the workspace
        // closes, may delete it on the spot.
        const QString title = view->windowTitle();
        m_pWgtMainArea->removeWidget(view);
        disposeView(title);
    }
}

// Removes tabs only, so closeAllViews has to deal with the views. Counting down keeps the
// remaining indexes valid.
void ZlcMainWindow::removeAllTabs()
{
    for (int i = m_pTabBar->count() - 1; i >= 0; --i)
        m_pTabBar->removeTab(i);
}

bool ZlcMainWindow::hasAgentLogTable() const
{
    return databaseHasTable(QLatin1String(kAgentLogTable));
}

// The view needs its title before it comes here, because the tab copies it and later lookups
// compare the two. The view enters the stack before its tab exists, so a tab change raised while
// the tab is added can already find it.
void ZlcMainWindow::addViewTab(QWidget *pView, bool bMakeCurrent)
{
    m_pWgtMainArea->addWidget(pView);
    const int index = m_pTabBar->addTab(pView->windowTitle());
    if (bMakeCurrent) {
        m_pWgtMainArea->setCurrentWidget(pView);
        m_pTabBar->setCurrentIndex(index);
    }
}

// Switches the stack first and the tab second, both by title, so a view whose tab text has fallen
// out of step would be shown without its tab being selected.
void ZlcMainWindow::bringForward(const QString &sTitle)
{
    showViewByTitle(sTitle);
    selectTabByTitle(sTitle);
}

// --- releasing views --------------------------------------------------------

void ZlcMainWindow::releaseView(QWidget *pView)
{
    // A tab's models read the shared connection: when the workspace closes,
    // the connection goes right after, so the views must go before it. The
    // login view reads nothing and may be the one whose signal runs this.
    if (m_bClosing && pView != m_pLoginView)
        delete pView;
    else
        pView->deleteLater();
}

// Releases the view with this title and clears the pointer to it, which is how the OnView methods
// know that they must build a new one. Only the first match in the chain is released per call.
// Stack and tab bar are not touched here; callers take the view out of the stack beforehand.
void ZlcMainWindow::disposeView(const QString &sTitle)
{
    auto matches = [&sTitle](QWidget *pView) { return pView && pView->windowTitle() == sTitle; };
    auto release = [this](QWidget *pView) { releaseView(pView); };

    if (matches(m_pLoginView)) {
        release(m_pLoginView);
        m_pLoginView = nullptr;
    } else if (matches(m_pClientView)) {
        // The Lots view has its own path because closing it in recycle-bin mode also means leaving
        // the bin.
        disposeLotsView();
    } else if (matches(m_pSelUnitsView)) {
        release(m_pSelUnitsView);
        m_pSelUnitsView = nullptr;
    } else if (matches(m_pErasableDevsView)) {
        release(m_pErasableDevsView);
        m_pErasableDevsView = nullptr;
    } else if (matches(m_pPackagesView)) {
        release(m_pPackagesView);
        m_pPackagesView = nullptr;
    } else if (matches(m_pPicturesView)) {
        release(m_pPicturesView);
        m_pPicturesView = nullptr;
    } else if (matches(m_pTablesView)) {
        release(m_pTablesView);
        m_pTablesView = nullptr;
    } else if (matches(m_pServerView)) {
        release(m_pServerView);
        m_pServerView = nullptr;
    } else if (matches(m_pCustFieldsView)) {
        release(m_pCustFieldsView);
        m_pCustFieldsView = nullptr;
    } else if (matches(m_pMonitoringView)) {
        release(m_pMonitoringView);
        m_pMonitoringView = nullptr;
    } else if (matches(m_pDetachedDevsView)) {
        release(m_pDetachedDevsView);
        m_pDetachedDevsView = nullptr;
    } else {
        for (int i = m_lMoreSelUnitsViews.size() - 1; i >= 0; --i) {
            if (!matches(m_lMoreSelUnitsViews.at(i)))
                continue;
            // Released before removeAt, since the list entry is the pointer used for it; the break
            // then ends the scan right after the list has changed.
            release(m_lMoreSelUnitsViews.at(i));
            m_lMoreSelUnitsViews.removeAt(i);
            break;
        }
        // Numbering restarts only when no extra view is left. With "Selected units 2" and "3"
        // open, closing 2 keeps the count at 3 and the next view becomes 4, so no title is used
        // twice; after the last one closes, the next is 2 again.
        if (m_lMoreSelUnitsViews.isEmpty())
            m_nSelUnitsCount = 1;
    }
}

// Releases the Lots view and, in recycle-bin mode, turns the window back to normal. The pointer is
// cleared before OnViewLots runs, or that method would take the released view for an open one.
void ZlcMainWindow::disposeLotsView()
{
    releaseView(m_pClientView);
    m_pClientView = nullptr;
    // Only leaving the bin brings the normal tab back: closing the normal
    // tab closes it, and the bin's own entry closes it before it opens.
    if (!m_pGlobal->recycleBinMode())
        return;
    // Switched off before the normal tab opens, because OnLotsTabShowing keeps the recycle-bin
    // link hidden as long as the mode is on.
    m_pGlobal->setRecycleBinMode(false);
    if (m_pBinBanner) {
        m_pHeaderLayout->removeWidget(m_pBinBanner);
        m_pBinBanner->deleteLater();
        m_pBinBanner = nullptr;
    }
    // While the workspace closes, no new view may be opened, as it would read a connection that is
    // about to go. Otherwise the rights are applied again, because entering the bin disabled the
    // actions.
    if (!m_bClosing) {
        applyUserRights();
        OnViewLots(QString());
    }
}

// --- tab bar ----------------------------------------------------------------

void ZlcMainWindow::OnCurrentTabChange(int nIndex)
{
    // The index is -1 once the last tab is gone; tabText then returns an empty string and nothing
    // is switched.
    const QString title = m_pTabBar->tabText(nIndex);
    if (!title.isEmpty())
        showViewByTitle(title);
}

void ZlcMainWindow::OnCurrentTabClose(int nIndex)
{
    const QString title = m_pTabBar->tabText(nIndex);
    if (title.isEmpty())
        return;
    // Removed by identity: leaving the bin may add a new tab while this runs.
    const QString key = QStringLiteral("%1").arg(nIndex);
    // The index, as text, marks the tab for the search below. Closing the bin's tab at 0 marks it
    // "0", the normal tab is appended without a mark, and only the marked one is removed. The mark
    // disappears with its tab.
    m_pTabBar->setTabData(nIndex, key);
    closeViewByTitle(title);
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabData(i).toString() == key) {
            m_pTabBar->removeTab(i);
            break;
        }
    }
}

// Changes only the tab's text, so the view must take the same new title itself, or the lookups by
// title no longer pair the two. An unknown old title changes nothing.
void ZlcMainWindow::OnChangeTabTitle(QString sOldTitle, QString sNewTitle)
{
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == sOldTitle) {
            m_pTabBar->setTabText(i, sNewTitle);
            return;
        }
    }
}

// Steps through the views in stacked order and wraps around: with three views and the last one
// current, (2 + 1) % 3 gives 0. The early return also keeps an empty stack from causing a division
// by zero.
void ZlcMainWindow::OnCtrlTab()
{
    const int count = m_pWgtMainArea->count();
    if (count < 2)
        return;
    const int next = (m_pWgtMainArea->currentIndex() + 1) % count;
    QWidget *view = m_pWgtMainArea->widget(next);
    m_pWgtMainArea->setCurrentIndex(next);
    // The tab of that view, wherever the user dragged it: an index taken
    // from the stacked order would name another view's tab.
    selectTabByTitle(view->windowTitle());
}

// --- single-instance views --------------------------------------------------

void ZlcMainWindow::connectLotsView(ZlcClientView *pView)
{
    // Called once for each new view; a second call would make every slot run twice per signal. The
    // connections end with the view, so closing it needs no disconnect.
    connect(pView, &ZlcClientView::OnAddLotToSelectedUnits, this, &ZlcMainWindow::OnAddLotToSelectedUnits);
    connect(pView, &ZlcClientView::OnAddUnitsToSelectedUnits, this, &ZlcMainWindow::OnAddUnitsToSelectedUnits);
    connect(pView, &ZlcClientView::OnPrint, this, &ZlcMainWindow::OnPrint);
    connect(pView, &ZlcClientView::OnPrintPdf, this, &ZlcMainWindow::OnPrintPdf);
    connect(pView, &ZlcClientView::OnPreview, this, &ZlcMainWindow::OnPreview);
    connect(pView, &ZlcClientView::OnExport, this, &ZlcMainWindow::OnExport);
    connect(pView, &ZlcClientView::OnLotsTabShowing, this, &ZlcMainWindow::OnLotsTabShowing);
    connect(pView, &ZlcClientView::OnGetBAData, this, &ZlcMainWindow::OnGetBAData);
    connect(pView, &ZlcClientView::OnCheckLotInUse, this, &ZlcMainWindow::OnCheckLotInUse);
    connect(pView, &ZlcClientView::OnCheckUnitInUse, this, &ZlcMainWindow::OnCheckUnitInUse);
    // This one runs the other way: the window emits and the view listens.
    connect(this, &ZlcMainWindow::OnSetBAData, pView, &ZlcClientView::OnSetBAData);
}

// Opens the Lots tab or brings the open one forward. sParams only reaches a newly built view; if
// the tab is already open, it has no effect.
void ZlcMainWindow::OnViewLots(const QString &sParams)
{
    if (!m_pClientView) {
        m_pClientView = new ZlcClientView(this, sParams);
        // Connected before the tab is shown: its first showing is what
        // brings the recycle-bin link up after login and after the bin.
        connectLotsView(m_pClientView);
        addViewTab(m_pClientView);
    }
    bringForward(m_pClientView->windowTitle());
}

void ZlcMainWindow::OnViewLots()
{
    OnViewLots(QString());
}

void ZlcMainWindow::OnViewErasableDevs(const QString &sParams)
{
    if (!m_pErasableDevsView) {
        // The lot focused in the Lots view is read once, at creation, and is 0 when that view is
        // not open. Calling this again with the tab open passes on neither a new lot nor new
        // sParams.
        const quint32 lotId = m_pClientView ? m_pClientView->focusedLotId() : 0;
        m_pErasableDevsView = new ZlcErasableDevsView(this, lotId, sParams);
        addViewTab(m_pErasableDevsView);
        ZlcErasableDevsView *view = m_pErasableDevsView;
        connect(view, &ZlcErasableDevsView::OnAddUnitsToSelectedUnits, this,
                &ZlcMainWindow::OnAddUnitsToSelectedUnits);
        connect(view, &ZlcErasableDevsView::OnPrint, this, &ZlcMainWindow::OnPrint);
        connect(view, &ZlcErasableDevsView::OnPrintPdf, this, &ZlcMainWindow::OnPrintPdf);
        connect(view, &ZlcErasableDevsView::OnPreview, this, &ZlcMainWindow::OnPreview);
        connect(view, &ZlcErasableDevsView::OnExport, this, &ZlcMainWindow::OnExport);
    }
    bringForward(m_pErasableDevsView->windowTitle());
}

void ZlcMainWindow::OnViewErasableDevs()
{
    OnViewErasableDevs(QString());
}

// As with the Lots view, sParams counts only when the tab is first built.
void ZlcMainWindow::OnViewPackages(const QString &sParams)
{
    if (!m_pPackagesView) {
        m_pPackagesView = new ZlcPackagesView(this, sParams);
        addViewTab(m_pPackagesView);
        ZlcPackagesView *view = m_pPackagesView;
        connect(view, &ZlcPackagesView::OnPrint, this, &ZlcMainWindow::OnPrint);
        connect(view, &ZlcPackagesView::OnPrintPdf, this, &ZlcMainWindow::OnPrintPdf);
        connect(view, &ZlcPackagesView::OnPreview, this, &ZlcMainWindow::OnPreview);
        connect(view, &ZlcPackagesView::OnExport, this, &ZlcMainWindow::OnExport);
    }
    bringForward(m_pPackagesView->windowTitle());
}

void ZlcMainWindow::OnViewPackages()
{
    OnViewPackages(QString());
}

void ZlcMainWindow::OnViewDetachedDevs()
{
    // A server capability of 0 or 1 ends here without a message; the tab needs at least 2.
    if (m_pGlobal->serverCapability() <= 1)
        return;
    if (!m_pDetachedDevsView) {
        m_pDetachedDevsView = new ZlcDetachedDevsView(this);
        addViewTab(m_pDetachedDevsView);
        connect(m_pDetachedDevsView, &ZlcDetachedDevsView::OnUnitCreated, this, &ZlcMainWindow::OnUnitCreated);
        // Question and answer travel as separate signals: the view asks through OnCheckDeleteUnit,
        // and whatever the window emits as OnUnitInUse arrives in OnUnitInUseAnswer.
        connect(m_pDetachedDevsView, &ZlcDetachedDevsView::OnCheckDeleteUnit, this, &ZlcMainWindow::OnCheckUnitInUse);
        connect(this, &ZlcMainWindow::OnUnitInUse, m_pDetachedDevsView, &ZlcDetachedDevsView::OnUnitInUseAnswer);
    }
    bringForward(m_pDetachedDevsView->windowTitle());
}

void ZlcMainWindow::OnViewEdpics()
{
    // The pointer doubles as the "is open" flag: disposeView sets it to null, so the next call
    // builds a fresh view instead of showing a released one.
    if (!m_pPicturesView) {
        m_pPicturesView = new ZlcPicturesView(this);
        addViewTab(m_pPicturesView);
    }
    bringForward(m_pPicturesView->windowTitle());
}

void ZlcMainWindow::OnViewTables()
{
    if (!m_pTablesView) {
        m_pTablesView = new ZlcTablesView(this);
        addViewTab(m_pTablesView);
    }
    bringForward(m_pTablesView->windowTitle());
}

void ZlcMainWindow::OnViewCustFields()
{
    if (!m_pCustFieldsView) {
        m_pCustFieldsView = new ZlcCustFieldsView(this);
        addViewTab(m_pCustFieldsView);
    }
    bringForward(m_pCustFieldsView->windowTitle());
}

void ZlcMainWindow::OnViewServer()
{
    // Checked before anything is built: a required build of 209 gets the message and no tab, 210
    // passes.
    if (m_pGlobal->requiredBuild() < 210) {
        QMessageBox::information(this, QStringLiteral("Kelvaro Stalwen"), QStringLiteral("Please update your server"));
        return;
    }
    if (!m_pServerView) {
        m_pServerView = new ZlbMainsrvView(m_pServerLink, this);
        addViewTab(m_pServerView);
        connect(m_pServerView, &ZlbMainsrvView::OnCloseServerView, this, &ZlcMainWindow::OnServerViewClose);
    }
    bringForward(m_pServerView->windowTitle());
}

// Runs when the server view itself asks to be closed, so the sender is still on the stack; outside
// a workspace close, releaseView defers its deletion for such cases. Releasing this view adds no
// tab, so index i still names the right one afterwards.
void ZlcMainWindow::OnServerViewClose()
{
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        if (m_pTabBar->tabText(i) == QLatin1String(kServerTitle)) {
            closeViewByTitle(QLatin1String(kServerTitle));
            m_pTabBar->removeTab(i);
            return;
        }
    }
}

// With bOpenTab false the view is created in the background, so its alert signals reach the status
// strip without pulling the user away from the current tab. A later call with true brings the same
// view forward. Without the agent log table nothing happens.
void ZlcMainWindow::OnViewMonitoring(bool bOpenTab)
{
    if (!hasAgentLogTable())
        return;
    if (!m_pMonitoringView) {
        m_pMonitoringView = new ZlcMonitoringView(this);
        addViewTab(m_pMonitoringView, false);
        connect(m_pMonitoringView, &ZlcMonitoringView::OnChangeTabTitle, this, &ZlcMainWindow::OnChangeTabTitle);
        connect(m_pMonitoringView, &ZlcMonitoringView::OnShowAlert, this, &ZlcMainWindow::OnShowAlertLabel);
        connect(m_pMonitoringView, &ZlcMonitoringView::OnHideAlert, this, &ZlcMainWindow::OnHideAlertLabel);
    }
    if (bOpenTab) {
        m_pWgtMainArea->setCurrentWidget(m_pMonitoringView);
        bringForward(m_pMonitoringView->windowTitle());
    }
}

void ZlcMainWindow::OnViewMonitoring()
{
    OnViewMonitoring(true);
}

void ZlcMainWindow::OnBgrndMonitoring()
{
    OnViewMonitoring(false);
}

// --- "Selected units" -------------------------------------------------------

void ZlcMainWindow::connectSelUnitsView(ZlcSelUnitsView *pView)
{
    // Shared by the main "Selected units" view and the numbered extra ones. The title connection
    // matters most: a view that renames itself without its tab following could no longer be found
    // by title.
    connect(pView, &ZlcSelUnitsView::OnChangeTabTitle, this, &ZlcMainWindow::OnChangeTabTitle);
    connect(pView, &ZlcSelUnitsView::OnPrint, this, &ZlcMainWindow::OnPrint);
    connect(pView, &ZlcSelUnitsView::OnPrintPdf, this, &ZlcMainWindow::OnPrintPdf);
    connect(pView, &ZlcSelUnitsView::OnPreview, this, &ZlcMainWindow::OnPreview);
    connect(pView, &ZlcSelUnitsView::OnExport, this, &ZlcMainWindow::OnExport);
    connect(pView, &ZlcSelUnitsView::OnRefreshLots, this, &ZlcMainWindow::OnRefreshLots);
}

// The first call fills the main slot, and each call while that is taken opens a numbered extra
// view. If the main view is closed while extras remain, the next call fills the main slot again.
// Only the main view receives units through feedSelectedUnits.
void ZlcMainWindow::OnViewUnits()
{
    if (!m_pSelUnitsView) {
        m_pSelUnitsView = new ZlcSelUnitsView(this);
        addViewTab(m_pSelUnitsView);
        connectSelUnitsView(m_pSelUnitsView);
        bringForward(m_pSelUnitsView->windowTitle());
        return;
    }
    auto *view = new ZlcSelUnitsView(this);
    ++m_nSelUnitsCount;
    // Set before addViewTab, which copies the title to the tab. From a count of 1 the first extra
    // view becomes "Selected units 2".
    view->setWindowTitle(QStringLiteral("Selected units %1").arg(m_nSelUnitsCount));
    m_lMoreSelUnitsViews << view;
    addViewTab(view);
    connectSelUnitsView(view);
    bringForward(view->windowTitle());
}

// Adds the units to the main view, building it if needed, and returns it without bringing it
// forward; the callers decide whether the user is taken there.
ZlcSelUnitsView *ZlcMainWindow::feedSelectedUnits(const QStringList &lUnits)
{
    if (m_pSelUnitsView) {
        // Kept because appendUnits may change the title, and the tab can only be found by the old
        // one.
        const QString oldTitle = m_pSelUnitsView->windowTitle();
        m_pSelUnitsView->appendUnits(lUnits);
        OnChangeTabTitle(oldTitle, m_pSelUnitsView->windowTitle());
        return m_pSelUnitsView;
    }
    m_pSelUnitsView = new ZlcSelUnitsView(this);
    // addViewTab is not used here, because it would copy the title at once. The tab is added after
    // the units, so it starts with the title they lead to.
    m_pWgtMainArea->addWidget(m_pSelUnitsView);
    m_pSelUnitsView->appendUnits(lUnits);
    m_pTabBar->addTab(m_pSelUnitsView->windowTitle());
    connectSelUnitsView(m_pSelUnitsView);
    return m_pSelUnitsView;
}

void ZlcMainWindow::OnAddLotToSelectedUnits(quint32 nLotID)
{
    QStringList units;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT DISTINCT UnitID FROM Units WHERE LotID = :LotID"));
    query.bindValue(QStringLiteral(":LotID"), nLotID);
    // If the query fails, the list stays empty, but the "Selected units" tab is still opened and
    // brought forward.
    if (query.exec()) {
        while (query.next())
            units << query.value(0).toString();
    }
    ZlcSelUnitsView *view = feedSelectedUnits(units);
    bringForward(view->windowTitle());
}

void ZlcMainWindow::OnAddUnitsToSelectedUnits(const QStringList &lUnitList)
{
    // A new tab must not take the current index from the view that asked.
    QWidget *current = m_pWgtMainArea->currentWidget();
    // A tab created by the feed is appended at the end, so this index still names the same tab
    // when it is restored.
    const int currentTab = m_pTabBar->currentIndex();
    feedSelectedUnits(lUnitList);
    if (current)
        m_pWgtMainArea->setCurrentWidget(current);
    m_pTabBar->setCurrentIndex(currentTab);
}

// --- shortcuts --------------------------------------------------------------

void ZlcMainWindow::OnPrintShortcut()
{
    // Dispatch compares pointers, not titles, so a renamed view is still recognised. With the null
    // check done, a closed view's null member cannot match; views that are not named here ignore
    // the shortcut.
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

void ZlcMainWindow::OnPrintSecondaryShortcut()
{
    QWidget *current = m_pWgtMainArea->currentWidget();
    // The null test is needed: with no view open, both pointers would be null and equal, and the
    // call would go through a null pointer.
    if (current && current == m_pClientView)
        m_pClientView->OnPrintSecondaryShortcut();
}

void ZlcMainWindow::OnPrintLabelShortcut()
{
    QWidget *current = m_pWgtMainArea->currentWidget();
    if (!current)
        return;
    if (current == m_pClientView)
        m_pClientView->OnPrintLabelShortcut();
    else if (current == m_pSelUnitsView)
        m_pSelUnitsView->OnPrtLabels();
}

void ZlcMainWindow::OnRefreshUnits()
{
    QWidget *current = m_pWgtMainArea->currentWidget();
    if (!current)
        return;
    // Each view reloads through its own method, and only the one in front is refreshed.
    if (current == m_pClientView)
        m_pClientView->OnUnitsReload();
    else if (current == m_pErasableDevsView)
        m_pErasableDevsView->OnLoadDevs();
    else if (current == m_pPackagesView)
        m_pPackagesView->OnRefreshPackages();
}

// Reloads the Lots view even when another tab is in front, since the "Selected units" views ask
// for it from their own tabs.
void ZlcMainWindow::OnRefreshLots()
{
    if (m_pClientView)
        m_pClientView->OnLotsReload();
}

void ZlcMainWindow::OnUpdsParams()
{
    if (m_pClientView)
        m_pClientView->reloadGlobalParams();
}

// --- modal dialogs ----------------------------------------------------------

void ZlcMainWindow::OnViewOptions()
{
    runDialog(new ZlcOptionsDlg(this));
}

void ZlcMainWindow::OnViewOwners()
{
    runDialog(new ZlcOwnersDlg(this));
}

void ZlcMainWindow::OnViewUsers()
{
    auto *dialog = new ZlcUsersDlg(this);
    // Connected before the dialog runs, so users added or removed are handled while it is still
    // open.
    connect(dialog, &ZlcUsersDlg::OnAddRemUser, this, &ZlcMainWindow::OnServiceUserUpdated);
    runDialog(dialog);
}

void ZlcMainWindow::OnViewParams()
{
    auto *dialog = new ZlcGlobalParamsDLg(this);
    connect(dialog, &ZlcGlobalParamsDLg::OnUpdsParams, this, &ZlcMainWindow::OnUpdsParams);
    // runDialog is not used because the disconnect has to come between exec and deleteLater. User
    // rights are applied again only if the dialog was accepted.
    if (dialog->exec() == QDialog::Accepted)
        applyUserRights();
    // The dialog lives on until the event loop deletes it; from here on its signals no longer
    // reach the window.
    disconnect(dialog, nullptr, this, nullptr);
    dialog->deleteLater();
}

void ZlcMainWindow::OnViewUpass()
{
    runDialog(new ZlcPwdDlg(this));
}

void ZlcMainWindow::OnViewExportDesigner()
{
    runDialog(new ZlcExpDsgnDlg(this));
}

// --- recycle bin ------------------------------------------------------------

void ZlcMainWindow::OnLotsTabShowing(bool bShowing)
{
    // The link appears only if every test passes: the Lots tab is showing outside the bin, the
    // user is found with kind 0 or 1, and the RecycleBin parameter is 1. Each step runs only if
    // the one before it held.
    bool visible = bShowing && !m_pGlobal->recycleBinMode();
    if (visible) {
        ZlcUsers users;
        users.load();
        const UserEntry *user = users.user(m_pGlobal->userName());
        visible = user && (user->kind() == 0 || user->kind() == 1);
    }
    if (visible) {
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        // A failed query, a missing row or text that is not a number all leave the link hidden, as
        // toULongLong gives 0 for such text.
        visible = query.exec(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'RecycleBin' ")) &&
                  query.next() && query.value(0).toULongLong() == 1;
    }
    m_pLblRecycleBin->setVisible(visible);
}

void ZlcMainWindow::OnViewRecycleBin()
{
    if (QMessageBox::question(this, QLatin1String(kBoxTitle), QStringLiteral("Close other tabs and open the Recycle Bin?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Views are closed before the mode is switched on. In the other order disposeLotsView would
    // take the closing Lots view for leaving the bin and open the normal tab again.
    closeAllViews();
    removeAllTabs();
    m_pGlobal->setRecycleBinMode(true);
    OnViewLots(QString());
    // Needs the view that OnViewLots has just built; the old one was released with the other tabs.
    m_pClientView->enterRecycleBin();
    m_pLblRecycleBin->setVisible(false);
    disableAllActions();
    // Must follow disableAllActions, which would otherwise switch Logout off again.
    m_pActLogout->setEnabled(true);
    createRecycleBinBanner();
}

// disposeLotsView removes this banner when the bin is left, so the member must keep pointing to
// the one in the header.
void ZlcMainWindow::createRecycleBinBanner()
{
    m_pBinBanner = new QLabel(QStringLiteral("RECYCLE BIN. CLOSE THE TAB TO LEAVE THE BIN."), this);
    m_pBinBanner->setObjectName(QStringLiteral("lbl_BinBanner"));
    m_pBinBanner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_pBinBanner->setStyleSheet(QStringLiteral("color: white; font-size: 20px; qproperty-alignment: AlignCenter;"));
    m_pHeaderLayout->addWidget(m_pBinBanner);
}

// --- agent alert ------------------------------------------------------------

void ZlcMainWindow::setStatusStripColour(const QString &sColour)
{
    // setStyleSheet replaces the whole sheet, so it is built anew for each colour.
    m_pFrmStatus->setStyleSheet(ZlxFrameStyle::sheet(QStringLiteral("frm_Status"), 1, sColour));
}

void ZlcMainWindow::OnShowAlertLabel(QString sLabelCaption)
{
    m_pLblUVKAlert->setText(sLabelCaption);
    m_pLblUVKAlert->show(); // a blink may have left it hidden
    setStatusStripColour(QLatin1String(kAlertColour));
    // A further alert while one is blinking changes the caption but starts no second timer; two
    // would toggle the label against each other, and OnHideAlertLabel could stop only one.
    if (!m_pBlinkTimer) {
        m_pBlinkTimer = new QTimer(this);
        connect(m_pBlinkTimer, &QTimer::timeout, this, &ZlcMainWindow::OnAlertBlink);
        m_pBlinkTimer->start(kAlertBlinkMs);
    }
}

void ZlcMainWindow::OnAlertBlink()
{
    // isHidden: the label's own state, whether or not the strip is on screen.
    const bool show = m_pLblUVKAlert->isHidden();
    // Label and strip change together: one tick hides the label and drops the colour, the next
    // brings both back.
    m_pLblUVKAlert->setVisible(show);
    setStatusStripColour(show ? QLatin1String(kAlertColour) : QString());
}

void ZlcMainWindow::OnHideAlertLabel()
{
    if (m_pBlinkTimer) {
        // Stopped first, because deleteLater leaves the timer alive until the event loop runs. The
        // null pointer lets the next alert start a new one.
        m_pBlinkTimer->stop();
        m_pBlinkTimer->deleteLater();
        m_pBlinkTimer = nullptr;
    }
    m_pLblUVKAlert->clear();
    setStatusStripColour(QString());
}

// --- report designer --------------------------------------------------------

void ZlcMainWindow::OnViewReport()
{
    const QString logo = QStringLiteral("%1/CompanyLogo.png").arg(QCoreApplication::applicationDirPath());
    // Sample values for trying out a template in the designer. The CompanyName and CompanyLogo
    // keys are also the ones report runs read, so a default stored here shows up in real reports
    // until it is changed.
    const QPair<const char *, QString> defaults[] = {
        {"parameters/ServerID", m_pGlobal->mainServerId()},
        {"parameters/LotID", QStringLiteral("1000")},
        {"parameters/UnitID", QStringLiteral("100000")},
        {"parameters/UnitIDList", QStringLiteral("100000, 100001, 100002")},
        {"parameters/TransformID", QStringLiteral("1")},
        {"parameters/PackageID", QStringLiteral("1")},
        {"parameters/CompanyName", QStringLiteral("Your Company Name")},
        {"parameters/CompanyLogo", logo},
    };
    for (const auto &entry : defaults) {
        const QString key = QLatin1String(entry.first);
        // Tests whether the key exists, not whether it has a value, so a setting the user has
        // emptied is left alone.
        if (!ZlcSettings::contains(key))
            ZlcSettings::setValue(key, entry.second);
    }
    auto *designer = new PxdMainWindow();
    designer->setConnectionInfo(m_pGlobal->mainServerId(), m_pGlobal->cipherKey(), m_pGlobal->connectionName());
    connect(designer, &PxdMainWindow::aboutToClose, this, &ZlcMainWindow::OnDeleteReport);
    // Each call opens another window and the member follows the newest one; older windows are
    // still released through OnDeleteReport, which goes by the sender.
    m_pReportDesigner = designer;
    designer->show();
}

void ZlcMainWindow::OnDeleteReport()
{
    // The sender tells which of several designer windows is closing. Called directly rather than
    // by a signal, there is no sender and nothing happens.
    auto *designer = qobject_cast<PxdMainWindow *>(sender());
    if (!designer)
        return;
    designer->deleteLater();
    // With A opened before B, closing A leaves the member on B; only closing B clears it.
    if (m_pReportDesigner == designer)
        m_pReportDesigner = nullptr;
}
