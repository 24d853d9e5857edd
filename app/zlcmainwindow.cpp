#include "app/zlcmainwindow.h"
#include "app/zlcboxtitle.h"

#include "core/zlcglobal.h"
#include "app/zlcformatexchangepart.h"
#include "app/zlcloginmain.h"
#include "app/zlcmenuset.h"
#include "app/zlcpluginpart.h"
#include "app/zlcrecyclebinmode.h"
#include "app/zlcreportruns.h"
#include "app/zlcserverlinkpart.h"
#include "app/zlcstatusstrip.h"
#include "app/zlctabbook.h"
#include "app/zlcupdatecheck.h"
#include "admin/zlcpwddlg.h"
#include "app/zlcstartupscripts.h"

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
#include <QVBoxLayout>

#include <curl/curl.h>

using ZlcBoxTitle::kBoxTitle;

namespace {
// After a login the link and the start-up scripts start once the first tabs
// are up, from the event loop.
constexpr int kConnectClientDelayMs = 300;
constexpr int kStartupScriptsDelayMs = 500;
} // namespace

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
    createTabBook();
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
    connect(m_pLink, &ZlcServerLinkPart::detachedDevicesAvailable, m_pMenus->action(ZlcMenuSet::Detached),
            &QAction::setEnabled);
    connect(m_pLink, &ZlcServerLinkPart::passwordCheckDue, this, &ZlcMainWindow::OnCheckPwChange);
    connect(m_pLink, &ZlcServerLinkPart::linkAccepted, m_pMenus, &ZlcMenuSet::enableServerConsole);

    connect(m_pLink, &ZlcServerLinkPart::uploadTargetDue, m_pPlugins, &ZlcPluginPart::OnGetITADUploadData);
    connect(m_pLink, &ZlcServerLinkPart::linkDropped, this, [this]() {
        m_pMenus->action(ZlcMenuSet::Server)->setEnabled(false);
        m_pTabBook->OnServerLinkDropped();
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

void ZlcMainWindow::createTabBook()
{
    m_pTabBook = new ZlcTabBook(m_pGlobal, this, m_pWgtMainArea, m_pHeaderLayout,
                                {m_pRuns, m_pLink, m_pPlugins, m_pStrip});
    m_pBin = new ZlcRecycleBinMode(m_pGlobal, m_pTabBook, m_pStrip, m_pMenus, m_pHeaderLayout, this);
    connect(m_pTabBook, &ZlcTabBook::OnLotsTabShowing, m_pBin, &ZlcRecycleBinMode::OnLotsTabShowing);
    connect(m_pTabBook, &ZlcTabBook::lotsViewDisposed, m_pBin, &ZlcRecycleBinMode::OnLotsViewDisposed);
    connect(m_pStrip, &ZlcStatusStrip::binLinkActivated, m_pBin, &ZlcRecycleBinMode::OnViewRecycleBin);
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

    m_pFrmHeader->hide();
    m_pStrip->hide();
    m_pStrip->statusLabel()->clear();
    createMenus();
}

void ZlcMainWindow::showLoginView()
{
    m_pFrmHeader->hide();
    auto *loginView = new ZlcLoginMain(this);
    connect(loginView, &ZlcLoginMain::OnFinished, this, &ZlcMainWindow::OnLoginFinished);
    connect(loginView, &ZlcLoginMain::OnAppExit, this, &ZlcMainWindow::OnApplExit);
    m_pTabBook->showLoginView(loginView);
    m_pMenus->disableAll();
}

void ZlcMainWindow::OnLoginFinished()
{
    readDoubleAuditing();
    m_pFrmHeader->show();
    m_pTabBook->openFirstTabs();
    m_pMenus->applyUserRights();
    m_pStrip->show();
    // A log-out before the timers fire ends the session they were set for:
    // the link is not opened and the scripts do not run on a closed database.
    const int nSession = ++m_nSession;
    QTimer::singleShot(kConnectClientDelayMs, m_pLink, [this, nSession] {
        if (nSession == m_nSession)
            m_pLink->OnConnectClient();
    });
    if (m_pPlugins->loadOnce())
        m_pMenus->addToolEntries(m_pPlugins->pluginDescriptions(ZlcPluginPart::kToolPluginKind),
                                 [this](const QString &sTool) { m_pPlugins->runToolPlugin(sTool); });
    QTimer::singleShot(kStartupScriptsDelayMs, this, [this, nSession] {
        if (nSession == m_nSession)
            OnStartupScripts();
    });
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

void ZlcMainWindow::closeWorkspace()
{
    ++m_nSession;
    m_pStrip->statusLabel()->clear();
    m_pStrip->hide();
    m_pTabBook->closeWorkspace();
    m_pGlobal->setDoubleAuditing(false);
    m_pGlobal->setDuplicateDeletionMode(false);
    m_pGlobal->setRecycleBinMode(false);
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

