// The main window's menus, shortcuts and the one place that decides, from the
// logged-in user's kind and rights and the server's facts, what he may use.

#include "app/zlcmainwindow.h"
#include "app/zlcmainwindow_p.h"
#include "app/zlcpluginpart.h"
#include "app/zlcreportruns.h"
#include "app/zlcserverlinkpart.h"

#include "core/databasehastable.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "widgets/zlxthemeicon.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSqlQuery>

#include <functional>

using namespace ZlcMainWindowNames;

namespace {
const char kManagerUser[] = "manager";
}

void ZlcMainWindow::createMenus()
{
    createFileMenu();
    createOptionsMenu();
    createUtilitiesMenu();
    createAdminMenu();
    createHelpMenu();
    createShortcuts();
}

// One line of a menu: the member that keeps its action, the text, icon and
// object name, and what it runs. A line without a member is a separator.
struct ZlcMainWindow::MenuEntry
{
    QAction *ZlcMainWindow::*action;
    const char *text;
    const char *icon;
    const char *objectName;
    std::function<void()> run;
};

QAction *ZlcMainWindow::addMenuAction(QMenu *pMenu, const QString &sText, const QString &sIcon,
                                      const char *pObjectName)
{
    QAction *action = pMenu->addAction(ZlxThemeIcon::icon(sIcon), sText);
    action->setObjectName(QLatin1String(pObjectName));
    return action;
}

void ZlcMainWindow::addMenuEntries(QMenu *pMenu, std::initializer_list<MenuEntry> entries)
{
    for (const MenuEntry &entry : entries) {
        if (!entry.action) {
            pMenu->addSeparator();
            continue;
        }
        QAction *action = addMenuAction(pMenu, QString::fromLatin1(entry.text), QString::fromLatin1(entry.icon),
                                        entry.objectName);
        this->*entry.action = action;
        if (entry.run)
            connect(action, &QAction::triggered, this, entry.run);
    }
}

void ZlcMainWindow::createFileMenu()
{
    m_pMnuFile = m_pMenuBar->addMenu(QStringLiteral("&File"));
    addMenuEntries(m_pMnuFile, {
        {&ZlcMainWindow::m_pActLogout, "Log&out", ":/menu/logout.png", "act_Logout", [this] { OnViewLogin(); }},
        {},
        {&ZlcMainWindow::m_pActExit, "&Exit", ":/menu/exit.png", "act_Exit", [this] { OnApplExit(); }},
    });
}

void ZlcMainWindow::createOptionsMenu()
{
    m_pMnuOptions = m_pMenuBar->addMenu(QStringLiteral("&Options"));
    addMenuEntries(m_pMnuOptions, {
        {&ZlcMainWindow::m_pActLots, "Lots And Units", ":/menu/lots.png", "act_Lots", [this] { OnViewLots(); }},
        {&ZlcMainWindow::m_pActUnits, "Selected Units", ":/menu/units.png", "act_Units", [this] { OnViewUnits(); }},
        {&ZlcMainWindow::m_pActErasable, "Erasable devices", ":/menu/erasable.png", "act_Erasable",
         [this] { OnViewErasableDevs(); }},
        {&ZlcMainWindow::m_pActPackages, "Packages", ":/menu/packages.png", "act_Packages",
         [this] { OnViewPackages(); }},
        {&ZlcMainWindow::m_pActDetached, "Detached devices", ":/menu/detached.png", "act_Detached",
         [this] { OnViewDetachedDevs(); }},
        {},
        {&ZlcMainWindow::m_pActRunExport, "Run export", ":/btns/expforms.png", "act_RunExport",
         [this] { m_pRuns->OnRunExport(); }},
        {&ZlcMainWindow::m_pActOptions, "&Configuration", ":/menu/options.png", "act_Options",
         [this] { OnViewOptions(); }},
        {&ZlcMainWindow::m_pActUpass, "Change Password", ":/menu/upass.png", "act_Upass", [this] { OnViewUpass(); }},
    });
}

void ZlcMainWindow::createUtilitiesMenu()
{
    m_pMnuUtilities = m_pMenuBar->addMenu(QStringLiteral("&Utilities"));
    addMenuEntries(m_pMnuUtilities, {
        {&ZlcMainWindow::m_pActReport, "Report designer", ":/menu/pagrex.png", "act_Report",
         [this] { OnViewReport(); }},
        {&ZlcMainWindow::m_pActExpDesigner, "Export designer", ":/menu/edesigner.png", "act_ExpDesigner",
         [this] { OnViewExportDesigner(); }},
        {},
        {&ZlcMainWindow::m_pActImport, "Import Formats", ":/btns/import.png", "act_Import",
         [this] { OnViewImport(); }},
        {&ZlcMainWindow::m_pActExport, "Export Formats", ":/btns/export.png", "act_Export",
         [this] { OnViewExport(); }},
        {},
        {&ZlcMainWindow::m_pActEdpics, "Edit Pictures", ":/menu/editpics.png", "act_Edpics",
         [this] { OnViewEdpics(); }},
        {},
        {&ZlcMainWindow::m_pActServer, "Server console", ":/menu/server.png", "act_Server",
         [this] { OnViewServer(); }},
        {},
        {&ZlcMainWindow::m_pActMonitoring, "Sorvel monitoring", ":/menu/checklist.png", "act_Monitoring",
         [this] { OnViewMonitoring(); }},
    });
}

void ZlcMainWindow::createAdminMenu()
{
    m_pMnuAdmin = m_pMenuBar->addMenu(QStringLiteral("&Admin"));
    addMenuEntries(m_pMnuAdmin, {
        {&ZlcMainWindow::m_pActUsers, "Users", ":/menu/user.png", "act_Users", [this] { OnViewUsers(); }},
        {&ZlcMainWindow::m_pActOwners, "Owners", ":/menu/owners.png", "act_Owners", [this] { OnViewOwners(); }},
        {&ZlcMainWindow::m_pActTables, "&Tables", ":/menu/tables.png", "act_Tables", [this] { OnViewTables(); }},
        {&ZlcMainWindow::m_pActCustFields, "&Custom fields", ":/menu/custfields.png", "act_CustFields",
         [this] { OnViewCustFields(); }},
        {&ZlcMainWindow::m_pActParams, "&Parameters", ":/menu/options.png", "act_Params",
         [this] { OnViewParams(); }},
    });
}

void ZlcMainWindow::createHelpMenu()
{
    m_pMnuHelp = m_pMenuBar->addMenu(QStringLiteral("&Help"));
    addMenuEntries(m_pMnuHelp, {
        {&ZlcMainWindow::m_pActUpdates, "Software updates", ":/menu/updatev.png", "act_Updates",
         [this] { OnViewUpdates(); }},
        {&ZlcMainWindow::m_pActInstallPlugins, "Install plugins", ":/menu/instplgn.png", "act_InstallPlugins",
         [this] { OnInstallPlugins(); }},
        {},
        {&ZlcMainWindow::m_pActAboutksm, "&About", ":/menu/aboutksm.png", "act_Aboutksm",
         [this] { OnViewAboutksm(); }},
        // Qt's own box is the application's slot, not the window's.
        {&ZlcMainWindow::m_pActAboutQt, "About &Qt", ":/menu/aboutqtt.png", "act_AboutQt", nullptr},
        {&ZlcMainWindow::m_pActAboutplg, "About &Plugins", ":/menu/aboutplg.png", "act_Aboutplg",
         [this] { OnViewAboutplg(); }},
    });
    for (QAction *about : {m_pActAboutksm, m_pActAboutQt, m_pActAboutplg})
        about->setMenuRole(QAction::ApplicationSpecificRole);
    connect(m_pActAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
}

void ZlcMainWindow::createShortcuts()
{
    const struct {
        QKeySequence key;
        void (ZlcMainWindow::*slot)();
    } shortcuts[] = {
        {QKeySequence(QStringLiteral("Ctrl+Tab")), &ZlcMainWindow::OnCtrlTab},
        {QKeySequence(Qt::Key_F5), &ZlcMainWindow::OnRefreshUnits},
        {QKeySequence(QStringLiteral("Ctrl+P")), &ZlcMainWindow::OnPrintShortcut},
        {QKeySequence(QStringLiteral("Ctrl+K")), &ZlcMainWindow::OnPrintSecondaryShortcut},
        {QKeySequence(QStringLiteral("Ctrl+L")), &ZlcMainWindow::OnPrintLabelShortcut},
    };
    for (const auto &entry : shortcuts) {
        auto *shortcut = new QShortcut(entry.key, this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, entry.slot);
    }
}

void ZlcMainWindow::disableAllActions()
{
    const QList<QAction *> keep = {m_pActExit, m_pActAboutksm, m_pActAboutQt, m_pActAboutplg};
    for (QMenu *menu : {m_pMnuFile, m_pMnuOptions, m_pMnuUtilities, m_pMnuAdmin, m_pMnuHelp}) {
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            if (!action->isSeparator() && !keep.contains(action))
                action->setEnabled(false);
        }
    }
    m_pActCustFields->setVisible(false);
}

bool ZlcMainWindow::customFieldsOn() const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT Type FROM Clients_Params WHERE Name = 'CustomFields'")) || !query.next())
        return false;
    return query.value(0).toULongLong() == 1;
}

void ZlcMainWindow::applyUserRights()
{
    ZlcUsers users;
    users.load();
    const UserEntry *user = users.user(m_pGlobal->userName());
    if (!user)
        return;
    const bool customFields = customFieldsOn();
    const bool agentLog = hasAgentLogTable();
    const int kind = user->kind();

    for (QAction *always : {m_pActLogout, m_pActLots, m_pActUnits, m_pActErasable, m_pActRunExport, m_pActOptions,
                            m_pActUpass, m_pActUpdates})
        always->setEnabled(true);
    for (QAction *tool : qAsConst(m_lToolActions))
        tool->setEnabled(true);
    m_pActPackages->setEnabled(userSeesAllOwners(user));
    m_pActMonitoring->setEnabled(agentLog && user->canViewAgentMonitoring());
    // Only above capability 1 does the server offer detached devices; the
    // slot refuses below that, so the action must not look usable there.
    m_pActDetached->setEnabled(m_pGlobal->serverCapability() > 1);
    for (QAction *notForUsers : {m_pActEdpics, m_pActReport, m_pActImport, m_pActExport, m_pActExpDesigner})
        notForUsers->setEnabled(kind != 2);
    for (QAction *masterOnly : {m_pActUsers, m_pActOwners, m_pActTables, m_pActParams, m_pActInstallPlugins})
        masterOnly->setEnabled(kind == 0);
    m_pActCustFields->setVisible(customFields);
    m_pActCustFields->setEnabled(customFields && kind == 0);
    enableServerConsole();
}

void ZlcMainWindow::enableServerConsole()
{
    ZlcUsers users;
    users.load();
    const UserEntry *user = users.user(m_pGlobal->userName());
    // The console needs the accepted link; in the bin only Logout is on.
    m_pActServer->setEnabled(m_pLink->isLinkUp() && !m_pGlobal->recycleBinMode() && user
                             && user->canViewServerConsole());
}

bool ZlcMainWindow::userSeesAllOwners(const UserEntry *pUser) const
{
    if (!pUser)
        return false;
    if (pUser->userName() == QLatin1String(kManagerUser))
        return true;
    const QStringList owners = pUser->owners();
    if (!owners.isEmpty() && owners.first() == QLatin1String("0"))
        return true;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A list that could not be read proves nothing: no grant on an error.
    if (!query.exec(QStringLiteral("SELECT ID FROM Lots_Owners")))
        return false;
    while (query.next()) {
        if (!owners.contains(QString::number(query.value(0).toULongLong())))
            return false;
    }
    return true;
}

void ZlcMainWindow::addToolPluginActions()
{
    const QStringList tools = m_pPlugins->pluginDescriptions(ZlcPluginPart::kToolPluginKind);
    for (const QString &description : tools) {
        auto *action = new QAction(description, this);
        // Tools are open to every logged-in user, like "Run export".
        action->setEnabled(m_pActRunExport->isEnabled());
        m_pMnuOptions->insertAction(m_pActOptions, action);
        connect(action, &QAction::triggered, this, [this, description]() { m_pPlugins->runToolPlugin(description); });
        m_lToolActions << action;
    }
    m_pMnuOptions->insertSeparator(m_pActOptions);
}
