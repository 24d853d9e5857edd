#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

class QHBoxLayout;
class QStackedWidget;
class QTabBar;
class QWidget;
class ZlbMainsrvView;
class ZlcClientView;
class ZlcCustFieldsView;
class ZlcDetachedDevsView;
class ZlcErasableDevsView;
class ZlcGlobal;
class ZlcLoginMain;
class ZlcMonitoringView;
class ZlcPackagesView;
class ZlcPicturesView;
class ZlcPluginPart;
class ZlcReportRuns;
class ZlcSelUnitsView;
class ZlcServerLinkPart;
class ZlcStatusStrip;
class ZlcTablesView;

// The main window's tabs: a tab bar in the window's header and one view per
// tab in the window's stack, paired by equality of the tab text and the
// view's window title. It opens the views (one of each, except "Selected
// units", which numbers its further tabs), brings an open one forward,
// follows a retitled view, closes and releases views, saves the open tabs
// at the end of a session and brings them back at the next login, feeds
// units into "Selected units", and sends the window's shortcuts (Ctrl+Tab,
// F5, Ctrl+P, Ctrl+K, Ctrl+L) to the view they concern. Views are made as
// children of pWindow, which they talk to; their requests go to the parts
// given: prints and exports to the runs, in-use checks and notices to the
// link, deciphering to the plug-ins, the agent alert to the status strip.
class ZlcTabBook : public QObject
{
    Q_OBJECT
public:
    struct Parts {
        ZlcReportRuns *pRuns;
        ZlcServerLinkPart *pLink;
        ZlcPluginPart *pPlugins;
        ZlcStatusStrip *pStrip;
    };

    ZlcTabBook(ZlcGlobal *pGlobal, QWidget *pWindow, QStackedWidget *pStack, QHBoxLayout *pHeader,
               const Parts &parts);

    bool selectTabByTitle(const QString &sTitle);
    void showViewByTitle(const QString &sTitle);
    void closeViewByTitle(const QString &sTitle);
    void closeAllViews();
    void removeAllTabs();

    // The login view fills the stack until openFirstTabs() takes it away.
    void showLoginView(ZlcLoginMain *pView);
    // At login: the saved tabs when the user keeps them, else "Lots && Units".
    void openFirstTabs();
    // The saved tabs, and the monitoring tab behind them a moment later when
    // the user keeps it open.
    void restoreTabs();
    // At the end of a session: the tabs are saved (unless the login view is
    // current) and every view and tab goes, the views at once.
    void closeWorkspace();

    // Null while the tab is not open.
    ZlcClientView *lotsView() const;
    // The agent log that the monitoring tab reads is there.
    static bool hasAgentLogTable();

signals:
    void OnLotsTabShowing(bool bShowing);
    // The lots view went; bClosing while the workspace closes.
    void lotsViewDisposed(bool bClosing);

public slots:
    void OnCurrentTabChange(int nIndex);
    void OnCurrentTabClose(int nIndex);
    void OnChangeTabTitle(QString sOldTitle, QString sNewTitle);
    void OnCtrlTab();

    void OnViewLots(const QString &sParams = QString());
    void OnViewUnits();
    void OnViewErasableDevs(const QString &sParams = QString());
    void OnViewPackages(const QString &sParams = QString());
    void OnViewDetachedDevs();
    void OnViewEdpics();
    void OnViewTables();
    void OnViewCustFields();
    void OnViewServer();
    void OnServerViewClose();
    // The link went: an open server console closes itself.
    void OnServerLinkDropped();
    // bOpenTab false: the tab is added behind the current one.
    void OnViewMonitoring(bool bOpenTab = true);

    void OnAddLotToSelectedUnits(quint32 nLotID);
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitList);

    void OnPrintShortcut();
    void OnPrintSecondaryShortcut();
    void OnPrintLabelShortcut();
    void OnRefreshUnits();
    void OnRefreshLots();
    // The global parameters were saved: the lots tab reads them again.
    void OnUpdsParams();

private:
    void createTabBar(QHBoxLayout *pHeader);
    void createShortcuts();
    void addViewTab(QWidget *pView, bool bMakeCurrent = true);
    void bringForward(const QString &sTitle);
    void releaseView(QWidget *pView);
    void disposeView(const QString &sTitle);
    void disposeLotsView();
    void connectLotsView(ZlcClientView *pView);
    void connectSelUnitsView(ZlcSelUnitsView *pView);
    ZlcSelUnitsView *feedSelectedUnits(const QStringList &lUnits);
    void openRestoredTab(const QString &sTabText, const QString &sParams, int nUserKind);
    void saveTabs();
    QString tabParamsOf(const QString &sTabText) const;
    int loggedInUserKind() const;

    ZlcGlobal *m_pGlobal = nullptr;
    QWidget *m_pWindow = nullptr;
    QStackedWidget *m_pWgtMainArea = nullptr;
    QTabBar *m_pTabBar = nullptr;
    Parts m_parts;

    bool m_bClosing = false;
    int m_nSelUnitsCount = 1;

    // One reference per single-instance view, null while it is not open.
    QPointer<ZlcLoginMain> m_pLoginView;
    QPointer<ZlcClientView> m_pClientView;
    QPointer<ZlcSelUnitsView> m_pSelUnitsView;
    QPointer<ZlcErasableDevsView> m_pErasableDevsView;
    QPointer<ZlcPackagesView> m_pPackagesView;
    QPointer<ZlcPicturesView> m_pPicturesView;
    QPointer<ZlcTablesView> m_pTablesView;
    QPointer<ZlcCustFieldsView> m_pCustFieldsView;
    QPointer<ZlbMainsrvView> m_pServerView;
    QPointer<ZlcMonitoringView> m_pMonitoringView;
    QPointer<ZlcDetachedDevsView> m_pDetachedDevsView;
    QList<QPointer<ZlcSelUnitsView>> m_lMoreSelUnitsViews;
};
