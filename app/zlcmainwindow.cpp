/*
 * Runs the main window as a hub between the parts that do the work: plug-ins, server link,
 * reports, formats, tabs, menus and updates. The constructor builds and wires them, then shows the
 * login page. A finished login shows header, tabs and strip, applies the user's rights and sets
 * two delayed jobs; a log-out closes the workspace and the database and leads back to the login
 * page. m_nSession ties the delayed jobs to their login. Many slots just pass the call on, so the
 * order in which the parts are made and closed needs the most care.
 */
#include "app/zlcmainwindow.h"
#include "app/zlcboxtitle.h"

#include "admin/zlcglobalparamsdlg.h"
#include "admin/zlcpwddlg.h"
#include "admin/zlcusersdlg.h"
#include "app/zlcaboutplgnsdlg.h"
#include "app/zlcformatexchangepart.h"
#include "app/zlcloginmain.h"
#include "app/zlcmenuset.h"
#include "app/zlcpluginpart.h"
#include "app/zlcrecyclebinmode.h"
#include "app/zlcreportdesignerpart.h"
#include "app/zlcreportruns.h"
#include "app/zlcserverlinkpart.h"
#include "app/zlcstartup.h"
#include "app/zlcstartupscripts.h"
#include "app/zlcstatusstrip.h"
#include "app/zlctabbook.h"
#include "app/zlcupdatecheck.h"
#include "core/zlcglobal.h"
#include "defects/zlcoptionsdlg.h"
#include "export/zlcexpdsgndlg.h"
#include "lots/zlcownersdlg.h"
#include "platform/zlcplatform.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QDate>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMenuBar>
#include <QMessageBox>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTime>
#include <QTimer>
#include <QVBoxLayout>

#include <curl/curl.h>

using ZlcBoxTitle::kBoxTitle;

namespace {
// After a login the link and the start-up scripts start once the first tabs
// are up, from the event loop.
constexpr int kConnectClientDelayMs = 300;
constexpr int kStartupScriptsDelayMs = 500;

// Runs a menu's modal dialog and releases it afterwards.
template <typename Dialog>
int runDialog(Dialog *pDialog)
{
    // exec() runs its own event loop and returns when the dialog closes. Without the release
    // below, each use would leave one more dialog alive until the window that is its parent goes.
    const int result = pDialog->exec();
    pDialog->deleteLater();
    return result;
}

// The installer is started detached; the program quits just after it.
constexpr int kQuitAfterInstallerMs = 100;
const char kCompanyName[] = "Kelvaro";
const char kNoticeLine[] = "Part of Stalwen Manager by Kelvaro.";
const char kInstallerProgram[] = "zlbpluginutil";

} // namespace

// Stands outside the unnamed namespace because Q_INIT_RESOURCE declares a function that it expects
// to find in the global one.
static void initProgramResources()
{
    Q_INIT_RESOURCE(zlcmain);
}

// The order matters, as later parts take earlier ones as pointers. initGlobals() also builds the
// menus, so it needs the header and strip from buildForm() and the menu bar. The link is connected
// to menus and plug-ins, the update check takes the link, and the tab book takes runs, link,
// plug-ins and strip. The login page comes last because it is handed to the tab book.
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
    m_pDesigner = new ZlcReportDesignerPart(m_pGlobal, this);
    createTabBook();
    showLoginView();
}

ZlcMainWindow::~ZlcMainWindow()
{
    // QWidget deletes child objects only after this body, so parts that have the window as parent
    // can still be called here. After OnApplExit() this is a second closeWorkspace(), whose steps
    // therefore have to bear being repeated.
    closeWorkspace();
    deleteServerLink();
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
    // Makes Qt look for its plug-ins in the folder beside the program as well: a program in
    // /opt/app adds /opt/app/plugins.
    QCoreApplication::addLibraryPath(
        QStringLiteral("%1/%2").arg(QCoreApplication::applicationDirPath(), QStringLiteral("plugins")));
    // One call for the whole run, paired with curl_global_cleanup() in the destructor and made
    // before the link and the update check are created.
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

void ZlcMainWindow::createServerLink()
{
    m_pLink = new ZlcServerLinkPart(m_pGlobal, m_pStrip->statusLabel(), this);
}

void ZlcMainWindow::deleteServerLink()
{
    m_pLink->shutDown();
}

void ZlcMainWindow::setDetachedDevicesEnabled(bool bEnabled)
{
    m_pMenus->action(ZlcMenuSet::Detached)->setEnabled(bEnabled);
}

// Needs the menus and the plug-in part to exist, since both are receivers here. m_pTabBook is
// still unset at this point; the lambda below reads it only when the link drops.
void ZlcMainWindow::connectServerLink()
{
    createServerLink();
    connect(m_pLink, &ZlcServerLinkPart::OnRecvSID, this, &ZlcMainWindow::OnRecvSID);
    connect(m_pLink, &ZlcServerLinkPart::OnLotInUse, this, &ZlcMainWindow::OnLotInUse);
    connect(m_pLink, &ZlcServerLinkPart::OnUnitInUse, this, &ZlcMainWindow::OnUnitInUse);
    connect(m_pLink, &ZlcServerLinkPart::detachedDevicesAvailable, this, &ZlcMainWindow::setDetachedDevicesEnabled);
    connect(m_pLink, &ZlcServerLinkPart::passwordCheckDue, this, &ZlcMainWindow::OnCheckPwChange);
    connect(m_pLink, &ZlcServerLinkPart::linkAccepted, m_pMenus, &ZlcMenuSet::enableServerConsole);

    connect(m_pLink, &ZlcServerLinkPart::uploadTargetDue, m_pPlugins, &ZlcPluginPart::OnGetITADUploadData);
    // The counterpart of linkAccepted: greys the server console entry and lets the tab book react
    // to the loss.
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
    // A check that wants the program to end goes through OnApplExit(), so workspace and database
    // are closed as on an exit from the menu.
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

    // Header and strip stay out of sight until OnLoginFinished() shows them.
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
    // Keeps the menus from being used without a login; applyUserRights() sets the entries again
    // once the user is known.
    disableAllActions();
}

void ZlcMainWindow::disableAllActions()
{
    m_pMenus->disableAll();
}

void ZlcMainWindow::OnAutoOpenTabs()
{
    m_pTabBook->restoreTabs();
}

void ZlcMainWindow::OnBgrndMonitoring()
{
    m_pTabBook->OnViewMonitoring(false);
}

void ZlcMainWindow::OnLoginFinished()
{
    // The flag is read first, from the database that has just been opened, so that the first tabs
    // find it set.
    readDoubleAuditing();
    m_pFrmHeader->show();
    m_pTabBook->openFirstTabs();
    m_pMenus->applyUserRights();
    m_pStrip->show();
    // A log-out before the timers fire ends the session they were set for:
    // the link is not opened and the scripts do not run on a closed database.
    const int nSession = ++m_nSession;
    // Say this login makes m_nSession 5, which the lambda keeps. A log-out within the 300 ms
    // raises the member to 6 and the next login to 7, so the old timer finds no match and does
    // nothing, while the new one holds 7 and runs. With m_pLink as context, the call is also
    // dropped if the link object is gone.
    QTimer::singleShot(kConnectClientDelayMs, m_pLink, [this, nSession] {
        if (nSession == m_nSession)
            m_pLink->OnConnectClient();
    });
    // The menus outlive a log-out, so tool entries must not be added at every login; the result of
    // loadPlugins() decides.
    if (loadPlugins())
        addToolPluginActions();
    QTimer::singleShot(kStartupScriptsDelayMs, this, [this, nSession] {
        if (nSession == m_nSession)
            OnStartupScripts();
    });
}

bool ZlcMainWindow::loadPlugins()
{
    return m_pPlugins->loadOnce();
}

void ZlcMainWindow::addToolPluginActions()
{
    m_pMenus->addToolEntries(m_pPlugins->pluginDescriptions(ZlcPluginPart::kToolPluginKind),
                             [this](const QString &sTool) { m_pPlugins->runToolPlugin(sTool); });
}

void ZlcMainWindow::readDoubleAuditing()
{
    // The row's presence is the switch; its value is not read.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    bool on = false;
    // COUNT gives a row even when nothing matches. A count of 1 turns the mode on; 0, 2 or more,
    // or a failed query leave it off.
    if (query.exec(QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = 'DoubleAuditing' ")) &&
        query.next())
        on = query.value(0).toLongLong() == 1;
    m_pGlobal->setDoubleAuditing(on);
}

void ZlcMainWindow::closeWorkspace()
{
    // Raised first, so that timers set by the last login no longer match, even if closing the tabs
    // lets the event loop run.
    ++m_nSession;
    m_pStrip->statusLabel()->clear();
    m_pStrip->hide();
    m_pTabBook->closeWorkspace();
    // These modes belong to the session and are cleared once the tabs are closed, so the next
    // login does not start with those of the last user. Double auditing is then read anew; the
    // other two start off.
    m_pGlobal->setDoubleAuditing(false);
    m_pGlobal->setDuplicateDeletionMode(false);
    m_pGlobal->setRecycleBinMode(false);
}

void ZlcMainWindow::OnViewLogin()
{
    // The workspace goes before the database, so that no open tab is left on a closed connection.
    closeWorkspace();
    // The login page appears only if the close is reported as successful; the server link is
    // dropped in either case.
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
        // Without this the next passwordCheckDue would ask for a new password again.
        m_pGlobal->setObsoletePassword(false);
        return;
    }
    QMessageBox::information(this, QLatin1String(kBoxTitle),
                             QStringLiteral("Your password was not changed, you will be logged out."));
    // Takes the ordinary log-out, so tabs, database and link are closed just as from the menu.
    OnViewLogin();
}

// --- menus: what each entry runs --------------------------------------------

void ZlcMainWindow::createMenus()
{
    // The link does not exist yet while the menus are built, so its state is passed as a function
    // that reads m_pLink when asked. The menu bar comes from the constructor's argument and must
    // be set by now.
    m_pMenus = new ZlcMenuSet(m_pMenuBar, m_pGlobal, [this] { return m_pLink->isLinkUp(); }, this);
    using M = ZlcMenuSet;
    // A filled row gives entry id, text, icon, object name and handler. The lambdas capture this
    // and look up m_pTabBook, m_pRuns and the other parts at the click, as these are still unset
    // here; capturing the pointers themselves would freeze the unset values.
    m_pMenus->addMenu(M::FileMenu, QStringLiteral("&File"), {
        {M::Logout, "Log&out", ":/menu/logout.png", "act_Logout", [this] { OnViewLogin(); }},
        {},
        {M::Exit, "&Exit", ":/menu/exit.png", "act_Exit", [this] { OnApplExit(); }},
    });
    m_pMenus->addMenu(M::OptionsMenu, QStringLiteral("&Options"), {
        {M::Lots, "Lots And Units", ":/menu/lots.png", "act_Lots", [this] { m_pTabBook->OnViewLots(); }},
        {M::Units, "Selected Units", ":/menu/units.png", "act_Units", [this] { m_pTabBook->OnViewUnits(); }},
        {M::Erasable, "Erasable devices", ":/menu/erasable.png", "act_Erasable",
         [this] { m_pTabBook->OnViewErasableDevs(); }},
        {M::Packages, "Packages", ":/menu/packages.png", "act_Packages", [this] { m_pTabBook->OnViewPackages(); }},
        {M::Detached, "Detached devices", ":/menu/detached.png", "act_Detached",
         [this] { m_pTabBook->OnViewDetachedDevs(); }},
        {},
        {M::RunExport, "Run export", ":/btns/expforms.png", "act_RunExport", [this] { m_pRuns->OnRunExport(); }},
        {M::Options, "&Configuration", ":/menu/options.png", "act_Options", [this] { OnViewOptions(); }},
        {M::Upass, "Change Password", ":/menu/upass.png", "act_Upass", [this] { OnViewUpass(); }},
    });
    m_pMenus->addMenu(M::UtilitiesMenu, QStringLiteral("&Utilities"), {
        {M::Report, "Report designer", ":/menu/pagrex.png", "act_Report", [this] { m_pDesigner->OnViewReport(); }},
        {M::ExpDesigner, "Export designer", ":/menu/edesigner.png", "act_ExpDesigner",
         [this] { OnViewExportDesigner(); }},
        {},
        {M::Import, "Import Formats", ":/btns/import.png", "act_Import", [this] { OnViewImport(); }},
        {M::Export, "Export Formats", ":/btns/export.png", "act_Export", [this] { OnViewExport(); }},
        {},
        {M::Edpics, "Edit Pictures", ":/menu/editpics.png", "act_Edpics", [this] { m_pTabBook->OnViewEdpics(); }},
        {},
        {M::Server, "Server console", ":/menu/server.png", "act_Server", [this] { m_pTabBook->OnViewServer(); }},
        {},
        {M::Monitoring, "Sorvel monitoring", ":/menu/checklist.png", "act_Monitoring",
         [this] { m_pTabBook->OnViewMonitoring(); }},
    });
    m_pMenus->addMenu(M::AdminMenu, QStringLiteral("&Admin"), {
        {M::Users, "Users", ":/menu/user.png", "act_Users", [this] { OnViewUsers(); }},
        {M::Owners, "Owners", ":/menu/owners.png", "act_Owners", [this] { OnViewOwners(); }},
        {M::Tables, "&Tables", ":/menu/tables.png", "act_Tables", [this] { m_pTabBook->OnViewTables(); }},
        {M::CustFields, "&Custom fields", ":/menu/custfields.png", "act_CustFields",
         [this] { m_pTabBook->OnViewCustFields(); }},
        {M::Params, "&Parameters", ":/menu/options.png", "act_Params", [this] { OnViewParams(); }},
    });
    m_pMenus->addMenu(M::HelpMenu, QStringLiteral("&Help"), {
        {M::Updates, "Software updates", ":/menu/updatev.png", "act_Updates", [this] { OnViewUpdates(); }},
        {M::InstallPlugins, "Install plugins", ":/menu/instplgn.png", "act_InstallPlugins",
         [this] { OnInstallPlugins(); }},
        {},
        {M::Aboutksm, "&About", ":/menu/aboutksm.png", "act_Aboutksm", [this] { OnViewAboutksm(); }},
        // Qt's own box is the application's slot, not the window's.
        {M::AboutQt, "About &Qt", ":/menu/aboutqtt.png", "act_AboutQt", nullptr},
        {M::Aboutplg, "About &Plugins", ":/menu/aboutplg.png", "act_Aboutplg", [this] { OnViewAboutplg(); }},
    });
    // On macOS Qt would otherwise guess from texts such as "About" where an entry goes. Setting
    // the role by hand places all three in the application menu.
    for (M::Entry about : {M::Aboutksm, M::AboutQt, M::Aboutplg})
        m_pMenus->action(about)->setMenuRole(QAction::ApplicationSpecificRole);
    connect(m_pMenus->action(M::AboutQt), &QAction::triggered, qApp, &QApplication::aboutQt);
}

// --- menu dialogs -----------------------------------------------------------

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
    // Connected before exec(), which returns only when the dialog is closed, so that changes made
    // meanwhile reach the link at once.
    connect(dialog, &ZlcUsersDlg::OnAddRemUser, m_pLink, &ZlcServerLinkPart::OnServiceUserUpdated);
    runDialog(dialog);
}

void ZlcMainWindow::OnViewParams()
{
    auto *dialog = new ZlcGlobalParamsDLg(this);
    connect(dialog, &ZlcGlobalParamsDLg::OnUpdsParams, m_pTabBook, &ZlcTabBook::OnUpdsParams);
    if (dialog->exec() == QDialog::Accepted)
        m_pMenus->applyUserRights();
    // deleteLater() leaves the dialog alive until control is back in the event loop; the cut keeps
    // the tab book from hearing from it in that time.
    disconnect(dialog, nullptr, m_pTabBook, nullptr);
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

// --- about boxes and the plug-in installer ----------------------------------

QString ZlcMainWindow::buildStamp() const
{
    // The compiler writes month names in English, so the C locale is used whatever the user's
    // language is.
    const QLocale c = QLocale::c();
    const QTime time = c.toTime(QStringLiteral(__TIME__), QStringLiteral("hh:mm:ss"));
    // __DATE__ pads a one-digit day with a second blank; simplified() reduces the two to one so
    // that the "MMM d yyyy" pattern fits.
    const QDate date = c.toDate(QStringLiteral(__DATE__).simplified(), QStringLiteral("MMM d yyyy"));
    // A time of 09:07:03 becomes 090703 after the last dash. Both macros give the moment this
    // source was compiled, so the stamp moves only when this one is rebuilt.
    return QStringLiteral("%1-%2").arg(date.toString(QStringLiteral("MM-dd-yy")),
                                       time.toString(QStringLiteral("hhmmss")));
}

void ZlcMainWindow::OnViewAboutksm()
{
    const QString address = QStringLiteral("https://%1").arg(QLatin1String(ZlcStartup::kOrganisationDomain));
    const QString text = QStringLiteral("<h3>Kelvaro Stalwen Manager</h3><p>Version: %1</p><p>Build: %2</p><h3>%3</h3>")
                             .arg(m_pGlobal->versionText(), buildStamp(), QLatin1String(kCompanyName)) +
                         QStringLiteral("<a href=\"%1\">%1</a>").arg(address) +
                         QStringLiteral("<p>%1</p>").arg(QLatin1String(kNoticeLine));
    QMessageBox::about(this, QStringLiteral("About"), text);
}

void ZlcMainWindow::OnViewAboutplg()
{
    auto *dialog = new ZlcAboutPlgnsDlg(m_pPlugins->plugins(), this);
    dialog->exec();
    dialog->deleteLater();
}

void ZlcMainWindow::OnInstallPlugins()
{
    if (QMessageBox::question(this, QLatin1String(kBoxTitle),
                              QStringLiteral("Run the Plugin Utility? This will temporarily close Kelvaro Stalwen Manager"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // No separator is put in between, so appPath() has to end with one.
    const QString program = m_pGlobal->appPath() + QLatin1String(kInstallerProgram);
    // The result is compared with a threshold and not tested for zero: values up to and including
    // it count as a failed start.
    if (ZlcPlatform::startDetached(program) > ZlcPlatform::kShellSuccessThreshold) {
        // The installer starts the manager again when it is done.
        QTimer::singleShot(kQuitAfterInstallerMs, this, &ZlcMainWindow::OnApplExit);
        // The exit runs from the event loop 100 ms later, when this slot has long returned.
        return;
    }
    QMessageBox::critical(this, QLatin1String(kBoxTitle),
                          QStringLiteral("Unable to start the plugin installer application"));
}
