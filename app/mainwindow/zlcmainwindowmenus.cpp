// The main window's menus, shortcuts and the one place that decides, from the
// logged-in user's kind and rights and the server's facts, what he may use.

#include "app/mainwindow/zlcmainwindow.h"
#include "app/mainwindow/zlcmainwindow_p.h"

#include "app/databasehastable.h"
#include "app/userentry.h"
#include "app/zlcglobal.h"
#include "app/zlcusers.h"

#include <QAction>
#include <QApplication>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSqlQuery>

using namespace ZlcMainWindowNames;

namespace {
// userSeesAllOwners lets this account see every owner, whatever its stored owner list says.
const char kManagerUser[] = "manager";
}

// The order of the calls is the order in the menu bar. It must run before disableAllActions,
// applyUserRights and addToolPluginActions, which use the menu and action pointers set here
// without testing them.
void ZlcMainWindow::createMenus()
{
    createFileMenu();
    createOptionsMenu();
    createUtilitiesMenu();
    createAdminMenu();
    createHelpMenu();
    createShortcuts();
}

// The menu owns the new action and deletes it with itself, so the returned pointer is for use
// only. The object name gives the action a fixed handle that does not depend on its caption.
QAction *ZlcMainWindow::addMenuAction(QMenu *pMenu, const QString &sText, const QString &sIcon,
                                      const char *pObjectName)
{
    QAction *action = pMenu->addAction(QIcon(sIcon), sText);
    action->setObjectName(QLatin1String(pObjectName));
    return action;
}

void ZlcMainWindow::createFileMenu()
{
    m_pMnuFile = m_pMenuBar->addMenu(QStringLiteral("&File"));
    m_pActLogout = addMenuAction(m_pMnuFile, QStringLiteral("Log&out"), QStringLiteral(":/menu/logout.png"),
                                 "act_Logout");
    m_pMnuFile->addSeparator();
    m_pActExit = addMenuAction(m_pMnuFile, QStringLiteral("&Exit"), QStringLiteral(":/menu/exit.png"), "act_Exit");
    // Logging out goes through the same slot that shows the login.
    connect(m_pActLogout, &QAction::triggered, this, &ZlcMainWindow::OnViewLogin);
    connect(m_pActExit, &QAction::triggered, this, &ZlcMainWindow::OnApplExit);
}

void ZlcMainWindow::createOptionsMenu()
{
    QMenu *menu = m_pMenuBar->addMenu(QStringLiteral("&Options"));
    m_pMnuOptions = menu;
    m_pActLots = addMenuAction(menu, QStringLiteral("Lots And Units"), QStringLiteral(":/menu/lots.png"), "act_Lots");
    m_pActUnits = addMenuAction(menu, QStringLiteral("Selected Units"), QStringLiteral(":/menu/units.png"),
                                "act_Units");
    m_pActErasable = addMenuAction(menu, QStringLiteral("Erasable devices"), QStringLiteral(":/menu/erasable.png"),
                                   "act_Erasable");
    m_pActPackages = addMenuAction(menu, QStringLiteral("Packages"), QStringLiteral(":/menu/packages.png"),
                                   "act_Packages");
    m_pActDetached = addMenuAction(menu, QStringLiteral("Detached devices"), QStringLiteral(":/menu/detached.png"),
                                   "act_Detached");
    menu->addSeparator();
    m_pActRunExport = addMenuAction(menu, QStringLiteral("Run export"), QStringLiteral(":/btns/expforms.png"),
                                    "act_RunExport");
    // addToolPluginActions uses this action as its anchor and inserts the plug-in entries in front
    // of it.
    m_pActOptions = addMenuAction(menu, QStringLiteral("&Configuration"), QStringLiteral(":/menu/options.png"),
                                  "act_Options");
    m_pActUpass = addMenuAction(menu, QStringLiteral("Change Password"), QStringLiteral(":/menu/upass.png"),
                                "act_Upass");
    // qOverload<>() picks the overload without parameters where a slot has several; without it the
    // address would be ambiguous and the connect would not compile. The checked flag that
    // triggered carries is dropped.
    connect(m_pActLots, &QAction::triggered, this, qOverload<>(&ZlcMainWindow::OnViewLots));
    connect(m_pActUnits, &QAction::triggered, this, &ZlcMainWindow::OnViewUnits);
    connect(m_pActErasable, &QAction::triggered, this, qOverload<>(&ZlcMainWindow::OnViewErasableDevs));
    connect(m_pActPackages, &QAction::triggered, this, qOverload<>(&ZlcMainWindow::OnViewPackages));
    connect(m_pActDetached, &QAction::triggered, this, &ZlcMainWindow::OnViewDetachedDevs);
    connect(m_pActRunExport, &QAction::triggered, this, &ZlcMainWindow::OnRunExport);
    connect(m_pActOptions, &QAction::triggered, this, &ZlcMainWindow::OnViewOptions);
    connect(m_pActUpass, &QAction::triggered, this, &ZlcMainWindow::OnViewUpass);
}

void ZlcMainWindow::createUtilitiesMenu()
{
    QMenu *menu = m_pMenuBar->addMenu(QStringLiteral("&Utilities"));
    m_pMnuUtilities = menu;
    m_pActReport = addMenuAction(menu, QStringLiteral("Report designer"), QStringLiteral(":/menu/pagrex.png"),
                                 "act_Report");
    m_pActExpDesigner = addMenuAction(menu, QStringLiteral("Export designer"),
                                      QStringLiteral(":/menu/edesigner.png"), "act_ExpDesigner");
    menu->addSeparator();
    m_pActImport = addMenuAction(menu, QStringLiteral("Import Formats"), QStringLiteral(":/btns/import.png"),
                                 "act_Import");
    m_pActExport = addMenuAction(menu, QStringLiteral("Export Formats"), QStringLiteral(":/btns/export.png"),
                                 "act_Export");
    menu->addSeparator();
    m_pActEdpics = addMenuAction(menu, QStringLiteral("Edit Pictures"), QStringLiteral(":/menu/editpics.png"),
                                 "act_Edpics");
    menu->addSeparator();
    m_pActServer = addMenuAction(menu, QStringLiteral("Server console"), QStringLiteral(":/menu/server.png"),
                                 "act_Server");
    menu->addSeparator();
    m_pActMonitoring = addMenuAction(menu, QStringLiteral("Sorvel monitoring"),
                                     QStringLiteral(":/menu/checklist.png"), "act_Monitoring");
    connect(m_pActReport, &QAction::triggered, this, &ZlcMainWindow::OnViewReport);
    connect(m_pActExpDesigner, &QAction::triggered, this, &ZlcMainWindow::OnViewExportDesigner);
    connect(m_pActImport, &QAction::triggered, this, &ZlcMainWindow::OnViewImport);
    connect(m_pActExport, &QAction::triggered, this, &ZlcMainWindow::OnViewExport);
    connect(m_pActEdpics, &QAction::triggered, this, &ZlcMainWindow::OnViewEdpics);
    // The two lambdas swallow the checked flag and call the slots with no argument, so the flag
    // cannot end up in a parameter.
    connect(m_pActServer, &QAction::triggered, this, [this](bool) { OnViewServer(); });
    connect(m_pActMonitoring, &QAction::triggered, this, [this](bool) { OnViewMonitoring(); });
}

// The entries are created for every user; applyUserRights decides after the login who may use
// them.
void ZlcMainWindow::createAdminMenu()
{
    QMenu *menu = m_pMenuBar->addMenu(QStringLiteral("&Admin"));
    m_pMnuAdmin = menu;
    m_pActUsers = addMenuAction(menu, QStringLiteral("Users"), QStringLiteral(":/menu/user.png"), "act_Users");
    m_pActOwners = addMenuAction(menu, QStringLiteral("Owners"), QStringLiteral(":/menu/owners.png"), "act_Owners");
    m_pActTables = addMenuAction(menu, QStringLiteral("&Tables"), QStringLiteral(":/menu/tables.png"), "act_Tables");
    // Unlike its neighbours, this entry can also be hidden: disableAllActions hides it and
    // applyUserRights shows it when custom fields are switched on.
    m_pActCustFields = addMenuAction(menu, QStringLiteral("&Custom fields"), QStringLiteral(":/menu/custfields.png"),
                                     "act_CustFields");
    m_pActParams = addMenuAction(menu, QStringLiteral("&Parameters"), QStringLiteral(":/menu/options.png"),
                                 "act_Params");
    connect(m_pActUsers, &QAction::triggered, this, &ZlcMainWindow::OnViewUsers);
    connect(m_pActOwners, &QAction::triggered, this, &ZlcMainWindow::OnViewOwners);
    connect(m_pActTables, &QAction::triggered, this, &ZlcMainWindow::OnViewTables);
    connect(m_pActCustFields, &QAction::triggered, this, &ZlcMainWindow::OnViewCustFields);
    connect(m_pActParams, &QAction::triggered, this, &ZlcMainWindow::OnViewParams);
}

void ZlcMainWindow::createHelpMenu()
{
    QMenu *menu = m_pMenuBar->addMenu(QStringLiteral("&Help"));
    m_pMnuHelp = menu;
    m_pActUpdates = addMenuAction(menu, QStringLiteral("Software updates"), QStringLiteral(":/menu/updatev.png"),
                                  "act_Updates");
    m_pActInstallPlugins = addMenuAction(menu, QStringLiteral("Install plugins"),
                                         QStringLiteral(":/menu/instplgn.png"), "act_InstallPlugins");
    menu->addSeparator();
    m_pActAboutksm = addMenuAction(menu, QStringLiteral("&About"), QStringLiteral(":/menu/aboutksm.png"),
                                   "act_Aboutksm");
    m_pActAboutQt = addMenuAction(menu, QStringLiteral("About &Qt"), QStringLiteral(":/menu/aboutqtt.png"),
                                  "act_AboutQt");
    m_pActAboutplg = addMenuAction(menu, QStringLiteral("About &Plugins"), QStringLiteral(":/menu/aboutplg.png"),
                                   "act_Aboutplg");
    // On macOS Qt by default guesses an action's place from its caption, and all three captions
    // here begin with "About". The explicit role puts each of them in the application menu without
    // that guess.
    for (QAction *about : {m_pActAboutksm, m_pActAboutQt, m_pActAboutplg})
        about->setMenuRole(QAction::ApplicationSpecificRole);
    connect(m_pActUpdates, &QAction::triggered, this, &ZlcMainWindow::OnViewUpdates);
    connect(m_pActInstallPlugins, &QAction::triggered, this, &ZlcMainWindow::OnInstallPlugins);
    connect(m_pActAboutksm, &QAction::triggered, this, &ZlcMainWindow::OnViewAboutksm);
    // Qt brings this dialog itself, so no slot of the window is involved.
    connect(m_pActAboutQt, &QAction::triggered, qApp, &QApplication::aboutQt);
    connect(m_pActAboutplg, &QAction::triggered, this, &ZlcMainWindow::OnViewAboutplg);
}

// Pairs each key with a slot in a table, so a new shortcut needs one more row. The slots must be
// members that take no arguments and return nothing, or they do not fit the pointer type.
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
        // The key works while the top-level window holding this widget is active, whichever child
        // has the focus. These shortcuts are not menu actions, so disableAllActions and
        // applyUserRights do not reach them.
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, entry.slot);
    }
}

// Leaves only Exit and the three About entries usable, the state for when nobody is logged in. It
// walks through the menus instead of naming the actions, so plug-in entries inserted into Options
// are covered, and so is a new entry, unless it is added to keep.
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
    // Hidden and not just greyed, because whether custom fields are in use is only read again in
    // applyUserRights.
    m_pActCustFields->setVisible(false);
}

// The switch is the number in the Type column of the row named CustomFields, and only 1 means on.
// A failed query, a missing row and a NULL, which converts to 0, all mean off.
bool ZlcMainWindow::customFieldsOn() const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT Type FROM Clients_Params WHERE Name = 'CustomFields'")) || !query.next())
        return false;
    return query.value(0).toULongLong() == 1;
}

// Sets the actions from the user's kind, his rights, the server's capability and the tables
// present. Call disableAllActions first: for a name that is not in the user list this returns
// without touching any action, and the previous user's rights would otherwise remain.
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
    // The plug-in entries follow the same rule as the fixed ones above: any known user may run
    // them.
    for (QAction *tool : qAsConst(m_lToolActions))
        tool->setEnabled(true);
    m_pActPackages->setEnabled(userSeesAllOwners(user));
    // Takes both the log table in the database and the user's own right; either one alone leaves
    // the entry grey.
    m_pActMonitoring->setEnabled(agentLog && user->canViewAgentMonitoring());
    // Only above capability 1 does the server offer detached devices; the
    // slot refuses below that, so the action must not look usable there.
    m_pActDetached->setEnabled(m_pGlobal->serverCapability() > 1);
    // Kinds 0 and 1 pass this test and only kind 0 passes the next. An admin of kind 1 can
    // therefore import formats but not open Users, and a user of kind 2 can do neither.
    for (QAction *notForUsers : {m_pActEdpics, m_pActReport, m_pActImport, m_pActExport, m_pActExpDesigner})
        notForUsers->setEnabled(kind != 2);
    for (QAction *masterOnly : {m_pActUsers, m_pActOwners, m_pActTables, m_pActParams, m_pActInstallPlugins})
        masterOnly->setEnabled(kind == 0);
    // Visibility follows the switch alone, while use also takes kind 0. With custom fields on, an
    // admin of kind 1 sees the entry greyed; with them off, nobody sees it.
    m_pActCustFields->setVisible(customFields);
    m_pActCustFields->setEnabled(customFields && kind == 0);
}

// Three things grant the view of all owners, tried from cheap to costly: the manager account, an
// owner list that starts with "0", and a list that names every ID in Lots_Owners. Only the last
// one needs a query. A null user is refused.
bool ZlcMainWindow::userSeesAllOwners(const UserEntry *pUser) const
{
    if (!pUser)
        return false;
    if (pUser->userName() == QLatin1String(kManagerUser))
        return true;
    const QStringList owners = pUser->owners();
    // Looking at the first entry is enough for lists saved by the users dialog, where "0" stands
    // alone once all rows are ticked.
    if (!owners.isEmpty() && owners.first() == QLatin1String("0"))
        return true;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A list that could not be read proves nothing: no grant on an error.
    if (!query.exec(QStringLiteral("SELECT ID FROM Lots_Owners")))
        return false;
    while (query.next()) {
        // IDs are compared as decimal text, the form the owner list uses. With owners "1" and "3"
        // and table IDs 1, 2 and 3, the missing 2 ends the loop with false. Extra IDs in the list
        // do no harm, and an empty table ends in true.
        if (!owners.contains(QString::number(query.value(0).toULongLong())))
            return false;
    }
    return true;
}

// Replaces what applyUserRights set for this one action; the next applyUserRights decides again
// from the server's capability.
void ZlcMainWindow::setDetachedDevicesEnabled(bool bEnabled)
{
    m_pActDetached->setEnabled(bEnabled);
}

// Puts one entry per tool plug-in into the Options menu, just before Configuration. Tools A and B
// end up as "Run export", A, B, separator, "Configuration", since each insertion lands directly
// before the anchor and so keeps the order. Every call adds a full set and a separator, so call it
// once per menu.
void ZlcMainWindow::addToolPluginActions()
{
    const QStringList tools = pluginDescriptions(kToolPluginKind);
    for (const QString &description : tools) {
        // The state of "Run export" is copied once, which makes the result right both before and
        // after a login. Later changes reach the entry through m_lToolActions in applyUserRights
        // and through the menu walk in disableAllActions.
        auto *action = new QAction(description, this);
        // Tools are open to every logged-in user, like "Run export".
        action->setEnabled(m_pActRunExport->isEnabled());
        m_pMnuOptions->insertAction(m_pActOptions, action);
        // The description is captured as a copy, because the list it comes from is gone by the
        // time the entry is clicked.
        connect(action, &QAction::triggered, this, [this, description]() { runToolPlugin(description); });
        m_lToolActions << action;
    }
    // Added even when there are no plug-ins; it then simply divides "Run export" from
    // "Configuration".
    m_pMnuOptions->insertSeparator(m_pActOptions);
}
