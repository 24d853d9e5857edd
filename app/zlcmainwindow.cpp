#include "app/zlcmainwindow.h"

#include "app/zlcmainwindow_p.h"

#include "core/userentry.h"
#include "lots/zlcclientview.h"
#include "lots/zlcerasabledevsview.h"
#include "core/zlcglobal.h"
#include "app/zlcformatexchangepart.h"
#include "app/zlcloginmain.h"
#include "app/zlcpluginpart.h"
#include "app/zlcreportruns.h"
#include "app/zlcserverlinkpart.h"
#include "app/zlcstatusstrip.h"
#include "app/zlcupdatecheck.h"
#include "lots/zlcpackagesview.h"
#include "admin/zlcpwddlg.h"
#include "app/zlcstartupscripts.h"
#include "core/zlcusers.h"
#include "platform/zlcsettings.h"

#include "server/zlbmainsrvview.h"

#include <QAction>
#include <QCoreApplication>
#include <QMessageBox>
#include <QSqlQuery>
#include <QTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenuBar>
#include <QStackedWidget>
#include <QTabBar>
#include <QVBoxLayout>

#include <curl/curl.h>

using namespace ZlcMainWindowNames;

static void initProgramResources()
{
    Q_INIT_RESOURCE(zlcmain);
}

ZlcMainWindow::ZlcMainWindow(QMenuBar *pMenuBar, QWidget *parent)
    : QWidget(parent)
{
    buildForm();
    initResources();
    m_pMenuBar = pMenuBar;
    initGlobals();
    createPluginPart();
    connectServerLink();
    createUpdateCheck();
    m_pRuns = new ZlcReportRuns(m_pGlobal, m_pPlugins, this);
    m_pFormats = new ZlcFormatExchangePart(this);
    showLoginView();
}

ZlcMainWindow::~ZlcMainWindow()
{
    closeWorkspace();
    m_pLink->shutDown();
    // libcurl is cleaned up once, at the end of the run: a log-out is
    // followed by another login that still needs it.
    curl_global_cleanup();
}

void ZlcMainWindow::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("ZlcMainWindow"));
    resize(568, 376);
    setWindowTitle(QStringLiteral("MainWindow"));

    m_pVerticalLayout = new QVBoxLayout(this);
    m_pVerticalLayout->setObjectName(QStringLiteral("verticalLayout"));
    m_pVerticalLayout->setSpacing(0);
    m_pVerticalLayout->setContentsMargins(0, 0, 0, 0);

    m_pFrmHeader = new QFrame(this);
    m_pFrmHeader->setObjectName(QStringLiteral("frm_Header"));
    m_pFrmHeader->setFixedHeight(35);
    m_pFrmHeader->setStyleSheet(QStringLiteral("border: 0px;\nbackground-color: #0063B1;"));
    m_pFrmHeader->setFrameShape(QFrame::NoFrame);
    m_pFrmHeader->setFrameShadow(QFrame::Plain);
    m_pVerticalLayout->addWidget(m_pFrmHeader);

    m_pWgtMainArea = new QStackedWidget(this);
    m_pWgtMainArea->setObjectName(QStringLiteral("wgt_MainArea"));
    m_pWgtMainArea->setFrameShape(QFrame::NoFrame);
    m_pVerticalLayout->addWidget(m_pWgtMainArea);

    m_pStrip = new ZlcStatusStrip(this);
    m_pVerticalLayout->addWidget(m_pStrip);
    QMetaObject::connectSlotsByName(this);
}

void ZlcMainWindow::initResources()
{
    // The designer, preview and grid bundles join here as those parts arrive.
    initProgramResources();
}

void ZlcMainWindow::initGlobals()
{
    m_pGlobal = new ZlcGlobal(this);
    m_pLoginView = nullptr;
    m_bClosing = false;
    m_nSelUnitsCount = 1;
    QCoreApplication::addLibraryPath(
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("plugins")));
    curl_global_init(CURL_GLOBAL_ALL);
    createTabBar();
}

void ZlcMainWindow::createPluginPart()
{
    m_pPlugins = new ZlcPluginPart(m_pGlobal, this);
    connect(m_pPlugins, &ZlcPluginPart::OnSetBAData, this, &ZlcMainWindow::OnSetBAData);
    connect(m_pPlugins, &ZlcPluginPart::OnUploadLotUpdated, this, &ZlcMainWindow::OnUploadLotUpdated);
}

ZqmPluginInterface *ZlcMainWindow::pluginByName(const QString &sName) const
{
    return m_pPlugins->pluginByName(sName);
}

QList<ZqmPluginInterface *> ZlcMainWindow::pluginsOfType(int nKind) const
{
    return m_pPlugins->pluginsOfType(nKind);
}

QStringList ZlcMainWindow::pluginDescriptions(int nKind) const
{
    return m_pPlugins->pluginDescriptions(nKind);
}

void ZlcMainWindow::OnGetBAData(const QString &sIdentifier, const QByteArray &baData)
{
    m_pPlugins->OnGetBAData(sIdentifier, baData);
}

void ZlcMainWindow::connectServerLink()
{
    m_pLink = new ZlcServerLinkPart(m_pGlobal, m_pStrip->statusLabel(), this);
    connect(m_pLink, &ZlcServerLinkPart::OnRecvSID, this, &ZlcMainWindow::OnRecvSID);
    connect(m_pLink, &ZlcServerLinkPart::OnLotInUse, this, &ZlcMainWindow::OnLotInUse);
    connect(m_pLink, &ZlcServerLinkPart::OnUnitInUse, this, &ZlcMainWindow::OnUnitInUse);
    connect(m_pLink, &ZlcServerLinkPart::detachedDevicesAvailable, m_pActDetached, &QAction::setEnabled);
    connect(m_pLink, &ZlcServerLinkPart::passwordCheckDue, this, &ZlcMainWindow::OnCheckPwChange);
    connect(m_pLink, &ZlcServerLinkPart::linkAccepted, this, &ZlcMainWindow::enableServerConsole);

    connect(m_pLink, &ZlcServerLinkPart::uploadTargetDue, m_pPlugins, &ZlcPluginPart::OnGetITADUploadData);
    connect(m_pLink, &ZlcServerLinkPart::linkDropped, this, [this]() {
        m_pActServer->setEnabled(false);
        if (m_pServerView)
            emit m_pServerView->OnCloseServerView();
    });
}

void ZlcMainWindow::OnExport(QString sFormatName, kUsageType pUsageType, QString sParams, bool bZip, bool bOpenFile,
                             kExpFileType expFileType, bool bOnly1stAudit, bool bOnly2ndAudit)
{
    m_pRuns->OnExport(sFormatName, pUsageType, sParams, bZip, bOpenFile, expFileType, bOnly1stAudit, bOnly2ndAudit);
}

void ZlcMainWindow::OnViewExport()
{
    m_pFormats->OnViewExport();
}

void ZlcMainWindow::OnViewImport()
{
    m_pFormats->OnViewImport();
}

void ZlcMainWindow::createUpdateCheck()
{
    m_pUpdates = new ZlcUpdateCheck(m_pGlobal, m_pLink, this);
    connect(m_pLink, &ZlcServerLinkPart::updateCheckDue, m_pUpdates, &ZlcUpdateCheck::OnCheckForUpdates);
    connect(m_pUpdates, &ZlcUpdateCheck::exitRequested, this, &ZlcMainWindow::OnApplExit);
}

const char *const ZlcMainWindow::kUpdateDbKey = ZlcUpdateCheck::kUpdateDbKey;

bool ZlcMainWindow::startUpdateCheck(bool bManual)
{
    return m_pUpdates->startUpdateCheck(bManual);
}

bool ZlcMainWindow::handOverToUpdater()
{
    return m_pUpdates->handOverToUpdater();
}

void ZlcMainWindow::OnViewUpdates()
{
    m_pUpdates->OnViewUpdates();
}

void ZlcMainWindow::OnCheckForOldVersion()
{
    m_pUpdates->OnCheckForOldVersion();
}

bool ZlcMainWindow::notifyLotChange(const QString &sText, bool bRemoved)
{
    return m_pLink->notifyLotChange(sText, bRemoved);
}

void ZlcMainWindow::createTabBar()
{
    m_pHeaderLayout = new QHBoxLayout(m_pFrmHeader);
    m_pHeaderLayout->setSpacing(1);
    m_pHeaderLayout->setContentsMargins(0, 0, 0, 0);
    m_pTabBar = new QTabBar(this);
    m_pTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    m_pTabBar->setDocumentMode(false);
    m_pTabBar->setTabsClosable(true);
    m_pTabBar->setExpanding(false);
    m_pTabBar->setMovable(true);
    m_pHeaderLayout->addWidget(m_pTabBar);

    m_pFrmHeader->hide();
    m_pStrip->hide();
    m_pStrip->statusLabel()->clear();
    connect(m_pStrip, &ZlcStatusStrip::binLinkActivated, this, &ZlcMainWindow::OnViewRecycleBin);
    createMenus();
    connect(m_pTabBar, &QTabBar::currentChanged, this, &ZlcMainWindow::OnCurrentTabChange);
    connect(m_pTabBar, &QTabBar::tabCloseRequested, this, &ZlcMainWindow::OnCurrentTabClose);
}

void ZlcMainWindow::showLoginView()
{
    m_pFrmHeader->hide();
    m_pLoginView = new ZlcLoginMain(this);
    connect(m_pLoginView, &ZlcLoginMain::OnFinished, this, &ZlcMainWindow::OnLoginFinished);
    connect(m_pLoginView, &ZlcLoginMain::OnAppExit, this, &ZlcMainWindow::OnApplExit);
    m_pWgtMainArea->addWidget(m_pLoginView);
    m_pWgtMainArea->setCurrentWidget(m_pLoginView);
    disableAllActions();
}

void ZlcMainWindow::OnLoginFinished()
{
    readDoubleAuditing();
    const QString loginTitle = m_pLoginView ? m_pLoginView->windowTitle() : QString();
    if (m_pLoginView)
        m_pWgtMainArea->removeWidget(m_pLoginView);
    m_pFrmHeader->show();
    if (ZlcSettings::value(QLatin1String(kTabsRestoreEnabled), false).toBool())
        OnAutoOpenTabs();
    else
        OnViewLots(QString());
    applyUserRights();
    if (!loginTitle.isEmpty())
        disposeView(loginTitle);
    m_pStrip->show();
    QTimer::singleShot(kConnectClientDelayMs, m_pLink, &ZlcServerLinkPart::OnConnectClient);
    if (m_pPlugins->loadOnce())
        addToolPluginActions();
    QTimer::singleShot(kStartupScriptsDelayMs, this, &ZlcMainWindow::OnStartupScripts);
}

void ZlcMainWindow::readDoubleAuditing()
{
    // The row's presence is the switch; its value is not read.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    bool on = false;
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = 'DoubleAuditing' ")) &&
        query.next())
        on = query.value(0).toLongLong() == 1;
    m_pGlobal->setDoubleAuditing(on);
}

void ZlcMainWindow::OnAutoOpenTabs()
{
    if (ZlcSettings::value(QLatin1String(kTabsRestoreEnabled), false).toBool()) {
        const QString saved = ZlcSettings::value(QLatin1String(kTabsRestoreTabs)).toString();
        if (!saved.isEmpty()) {
            const QStringList tabs = saved.split(QLatin1Char(','));
            const int kind = loggedInUserKind();
            for (const QString &tab : tabs) {
                const QString params =
                    ZlcSettings::value(QLatin1String(kTabsRestoreParams) + tab, QString()).toString();
                openRestoredTab(tab, params, kind);
            }
            const QString current = ZlcSettings::value(QLatin1String(kTabsRestoreCurrent)).toString();
            openRestoredTab(current, QString(), kind);
        }
    }
    if (ZlcSettings::value(QStringLiteral("UVKMonitoring/AutoOpenTab"), false).toBool())
        QTimer::singleShot(kBackgroundMonitoringDelayMs, this, &ZlcMainWindow::OnBgrndMonitoring);
}

void ZlcMainWindow::openRestoredTab(const QString &sTabText, const QString &sParams, int nUserKind)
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

int ZlcMainWindow::loggedInUserKind() const
{
    // -1 when the user cannot be looked up: no kind-restricted tab opens.
    ZlcUsers users;
    users.load();
    const UserEntry *user = users.user(m_pGlobal->userName());
    return user ? user->kind() : -1;
}

void ZlcMainWindow::closeWorkspace()
{
    m_bClosing = true;
    if (m_pWgtMainArea->currentWidget())
        saveTabs();
    m_pStrip->statusLabel()->clear();
    m_pStrip->hide();
    closeAllViews();
    removeAllTabs();
    m_pGlobal->setDoubleAuditing(false);
    m_pGlobal->setDuplicateDeletionMode(false);
    m_pGlobal->setRecycleBinMode(false);
    m_bClosing = false;
}

void ZlcMainWindow::saveTabs()
{
    ZlcSettings::remove(QStringLiteral("TabsRestore/Params"));
    const QWidget *current = m_pWgtMainArea->currentWidget();
    const bool enabled = ZlcSettings::value(QLatin1String(kTabsRestoreEnabled), false).toBool();
    if (!enabled || current->windowTitle() == QLatin1String(kLoginTitle)) {
        ZlcSettings::remove(QLatin1String(kTabsRestoreTabs));
        ZlcSettings::remove(QLatin1String(kTabsRestoreCurrent));
        return;
    }
    QStringList tabs;
    for (int i = 0; i < m_pTabBar->count(); ++i) {
        const QString text = m_pTabBar->tabText(i);
        if (text.contains(QLatin1String(kSelUnitsTitle)))
            continue;
        tabs << text;
        ZlcSettings::setValue(QLatin1String(kTabsRestoreParams) + text, tabParamsOf(text));
    }
    ZlcSettings::setValue(QLatin1String(kTabsRestoreTabs), tabs.join(QLatin1Char(',')));
    ZlcSettings::setValue(QLatin1String(kTabsRestoreCurrent), current->windowTitle());
}

QString ZlcMainWindow::tabParamsOf(const QString &sTabText) const
{
    if (sTabText == QLatin1String(kLotsTitle))
        return m_pClientView ? m_pClientView->tabParams() : QString();
    if (sTabText == QLatin1String(kErasableTitle))
        return m_pErasableDevsView ? m_pErasableDevsView->tabParams() : QString();
    if (sTabText == QLatin1String(kPackagesTitle))
        return m_pPackagesView ? m_pPackagesView->tabParams() : QString();
    return QString();
}

void ZlcMainWindow::OnViewLogin()
{
    closeWorkspace();
    if (m_pGlobal->closeDatabase(m_pGlobal->connectionName()))
        showLoginView();
    m_pLink->disconnectFromServer();
}

void ZlcMainWindow::OnApplExit()
{
    closeWorkspace();
    m_pGlobal->closeDatabase(m_pGlobal->connectionName());
    QCoreApplication::quit();
}

void ZlcMainWindow::OnStartupScripts()
{
    runStartupScripts();
}

void ZlcMainWindow::OnCheckPwChange()
{
    if (!m_pGlobal->obsoletePassword())
        return;
    QMessageBox::information(this, QLatin1String(kBoxTitle),
                             QStringLiteral("Your current password contains 'quintel' and is obsolete. "
                                            "You must change the password before using Stalwen Manager."));
    auto *dialog = new ZlcPwdDlg(this);
    const bool changed = dialog->exec() == QDialog::Accepted;
    dialog->deleteLater();
    if (changed) {
        m_pGlobal->setObsoletePassword(false);
        return;
    }
    QMessageBox::information(this, QLatin1String(kBoxTitle),
                             QStringLiteral("Your password was not changed, you will be logged out."));
    OnViewLogin();
}

