#pragma once

#include "core/zlcpluginhost.h"
#include "core/zlctypes.h"

#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class QAction;
class QFrame;
class QHBoxLayout;
class QLabel;
class QMenu;
class QMenuBar;
class QStackedWidget;
class QTabBar;
class QVBoxLayout;
class PxdMainWindow;
class UserEntry;
class ZlbMainsrvView;
class ZlcClientView;
class ZlcCustFieldsView;
class ZlcDetachedDevsView;
class ZlcErasableDevsView;
class ZlcFormatExchangePart;
class ZlcGlobal;
class ZlcLoginMain;
class ZlcMonitoringView;
class ZlcPackagesView;
class ZlcPluginPart;
class ZlcReportRuns;
class ZlcPicturesView;
class ZlcSelUnitsView;
class ZlcServerLinkPart;
class ZlcStatusStrip;
class ZlcTablesView;
class ZlcUpdateCheck;
class ZqmPluginInterface;

// The widget that fills the frame: a tab bar in the blue header, the stacked
// area with one view per tab, and the status strip. It starts on the login
// view with the header and the status strip hidden and the menus locked; a
// login opens the user's tabs and applies his rights. Tabs and views pair by
// equality of the tab text and the view's window title.
class ZlcMainWindow : public QWidget, public ZlcPluginHost
{
    Q_OBJECT
public:
    // The menus are built on pMenuBar, which the frame's title bar owns.
    ZlcMainWindow(QMenuBar *pMenuBar, QWidget *parent = nullptr);
    ~ZlcMainWindow() override;

    // Rights (menus and actions).
    void applyUserRights();
    bool userSeesAllOwners(const UserEntry *pUser) const;

    // Tabs and views.
    bool selectTabByTitle(const QString &sTitle);
    void showViewByTitle(const QString &sTitle);
    void closeViewByTitle(const QString &sTitle);
    bool hasAgentLogTable() const;

    // Plug-in host of the views, which find it on their parent: the
    // plug-ins that the plug-in part loaded at the first login.
    ZqmPluginInterface *pluginByName(const QString &sName) const override;
    QList<ZqmPluginInterface *> pluginsOfType(int nKind) const override;
    QStringList pluginDescriptions(int nKind) const override;
    ZlcPluginPart *pluginPart() const { return m_pPlugins; }
    // Prints, previews and exports that the views ask for.
    ZlcReportRuns *reportRuns() const { return m_pRuns; }
    // The server and user text, the agent alert and the recycle-bin link.
    ZlcStatusStrip *statusStrip() const { return m_pStrip; }

    // The lots pane asks by name: its change notices ("Lots-<LotID>") go
    // out while the server has not refused the link; false when it has.
    Q_INVOKABLE bool notifyLotChange(const QString &sText, bool bRemoved);
    ZlcServerLinkPart *linkPart() const { return m_pLink; }

    // The update check's settings key of the update database's record.
    static const char *const kUpdateDbKey;
    // The update check and the hand-over to the updater (ZlcUpdateCheck).
    bool startUpdateCheck(bool bManual);
    bool handOverToUpdater();

signals:
    void OnUploadLotUpdated();
    void OnSetBAData(QString sIdentifier, QByteArray baData);
    void OnRecvSID();
    void OnLotInUse(quint32 nLotID);
    void OnUnitInUse(quint32 nUnitID);

public slots:
    // Login hand-over, log-out and exit.
    void OnLoginFinished();
    void OnAutoOpenTabs();
    void OnApplExit();
    void OnViewLogin();
    void OnCheckPwChange();
    void OnStartupScripts();

    // Tabs and view slots.
    void OnCurrentTabChange(int nIndex);
    void OnCurrentTabClose(int nIndex);
    void OnChangeTabTitle(QString sOldTitle, QString sNewTitle);
    void OnCtrlTab();
    void OnLotsTabShowing(bool bShowing);
    void OnRefreshUnits();
    void OnRefreshLots();
    void OnPrintShortcut();
    void OnPrintSecondaryShortcut();
    void OnPrintLabelShortcut();
    void OnAddLotToSelectedUnits(quint32 nLotID);
    void OnAddUnitsToSelectedUnits(const QStringList &lUnitList);
    void OnViewLots(const QString &sParams);
    void OnViewLots();
    void OnViewUnits();
    void OnViewServer();
    void OnServerViewClose();
    void OnViewRecycleBin();
    void OnViewErasableDevs(const QString &sParams);
    void OnViewErasableDevs();
    void OnViewPackages(const QString &sParams);
    void OnViewPackages();
    void OnViewOptions();
    void OnViewUpass();
    void OnViewEdpics();
    void OnViewReport();
    void OnDeleteReport();
    void OnViewExportDesigner();
    void OnViewCustFields();
    void OnBgrndMonitoring();
    void OnViewMonitoring(bool bOpenTab);
    void OnViewMonitoring();
    void OnViewDetachedDevs();
    void OnViewUsers();
    void OnViewOwners();
    void OnViewTables();
    void OnViewParams();
    void OnUpdsParams();

    // About boxes and the plug-in installer.
    void OnViewAboutksm();
    void OnViewAboutplg();
    void OnInstallPlugins();

    // A plug-in's decipher request, which the plug-in part answers.
    void OnGetBAData(const QString &sIdentifier, const QByteArray &baData);

    // "Software updates" and the old-version notice of the update check.
    void OnViewUpdates();
    void OnCheckForOldVersion();

    // The format exchange file's menu entries.
    void OnViewImport();
    void OnViewExport();
    // An export run of the report runs.
    void OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip,
                  bool bOpenFile, kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit);

private:

    // Construction.
    void buildForm();
    void initResources();
    void initGlobals();
    void createTabBar();
    void showLoginView();

    // Menus and rights.
    void createMenus();
    void createFileMenu();
    void createOptionsMenu();
    void createUtilitiesMenu();
    void createAdminMenu();
    void createHelpMenu();
    void createShortcuts();
    QAction *addMenuAction(QMenu *pMenu, const QString &sText, const QString &sIcon,
                           const char *pObjectName);
    struct MenuEntry;
    void addMenuEntries(QMenu *pMenu, std::initializer_list<MenuEntry> entries);
    void disableAllActions();
    void addToolPluginActions();
    bool customFieldsOn() const;

    // Server link.
    void connectServerLink();
    void createUpdateCheck();
    void enableServerConsole();

    // Login hand-over and log-out.
    void readDoubleAuditing();
    void closeWorkspace();
    void saveTabs();
    QString tabParamsOf(const QString &sTabText) const;
    void openRestoredTab(const QString &sTabText, const QString &sParams, int nUserKind);

    // Tabs and views.
    void addViewTab(QWidget *pView, bool bMakeCurrent = true);
    void bringForward(const QString &sTitle);
    void closeAllViews();
    void removeAllTabs();
    void releaseView(QWidget *pView);
    void disposeView(const QString &sTitle);
    void disposeLotsView();
    void connectLotsView(ZlcClientView *pView);
    void connectSelUnitsView(ZlcSelUnitsView *pView);
    ZlcSelUnitsView *feedSelectedUnits(const QStringList &lUnits);
    void createRecycleBinBanner();
    int loggedInUserKind() const;

    void createPluginPart();
    QString buildStamp() const;

    // The form.
    QVBoxLayout *m_pVerticalLayout = nullptr;
    QFrame *m_pFrmHeader = nullptr;
    QStackedWidget *m_pWgtMainArea = nullptr;
    ZlcStatusStrip *m_pStrip = nullptr;

    ZlcGlobal *m_pGlobal = nullptr;
    QMenuBar *m_pMenuBar = nullptr;
    QHBoxLayout *m_pHeaderLayout = nullptr;
    QTabBar *m_pTabBar = nullptr;
    QLabel *m_pBinBanner = nullptr;
    ZlcPluginPart *m_pPlugins = nullptr;
    ZlcServerLinkPart *m_pLink = nullptr;
    ZlcReportRuns *m_pRuns = nullptr;
    ZlcFormatExchangePart *m_pFormats = nullptr;
    ZlcUpdateCheck *m_pUpdates = nullptr;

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
    QPointer<PxdMainWindow> m_pReportDesigner;
    QPointer<ZlbMainsrvView> m_pServerView;
    QPointer<ZlcMonitoringView> m_pMonitoringView;
    QPointer<ZlcDetachedDevsView> m_pDetachedDevsView;
    QList<QPointer<ZlcSelUnitsView>> m_lMoreSelUnitsViews;

    // Menus and actions.
    QMenu *m_pMnuFile = nullptr;
    QMenu *m_pMnuOptions = nullptr;
    QMenu *m_pMnuUtilities = nullptr;
    QMenu *m_pMnuAdmin = nullptr;
    QMenu *m_pMnuHelp = nullptr;
    QAction *m_pActLogout = nullptr;
    QAction *m_pActExit = nullptr;
    QAction *m_pActLots = nullptr;
    QAction *m_pActUnits = nullptr;
    QAction *m_pActErasable = nullptr;
    QAction *m_pActPackages = nullptr;
    QAction *m_pActDetached = nullptr;
    QAction *m_pActRunExport = nullptr;
    QAction *m_pActOptions = nullptr;
    QAction *m_pActUpass = nullptr;
    QAction *m_pActReport = nullptr;
    QAction *m_pActExpDesigner = nullptr;
    QAction *m_pActImport = nullptr;
    QAction *m_pActExport = nullptr;
    QAction *m_pActEdpics = nullptr;
    QAction *m_pActServer = nullptr;
    QAction *m_pActMonitoring = nullptr;
    QAction *m_pActUsers = nullptr;
    QAction *m_pActOwners = nullptr;
    QAction *m_pActTables = nullptr;
    QAction *m_pActCustFields = nullptr;
    QAction *m_pActParams = nullptr;
    QAction *m_pActUpdates = nullptr;
    QAction *m_pActInstallPlugins = nullptr;
    QAction *m_pActAboutksm = nullptr;
    QAction *m_pActAboutQt = nullptr;
    QAction *m_pActAboutplg = nullptr;
    QList<QAction *> m_lToolActions;
};
