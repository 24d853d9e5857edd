/*
 * Builds the entries of the menu bar and switches them on or off by who is logged in. addMenu
 * fills the menu and action tables in Form that the other methods index, so the menus must be
 * built before any state is set. disableAll puts the set in its locked state; applyUserRights then
 * works out each entry anew from the user's record, the database and the server's capability. Tool
 * entries join later through addToolEntries and follow the same two methods.
 */
#include "app/zlcmenuset.h"

#include "app/zlctabbook.h"

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "widgets/zlxthemeicon.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QMenuBar>
#include <QSqlQuery>

namespace {
const char kManagerUser[] = "manager";

// On means a stored Type of exactly 1; a failed query or a missing row reads as off.
bool customFieldsOn()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT Type FROM Clients_Params WHERE Name = 'CustomFields'")) || !query.next())
        return false;
    return query.value(0).toULongLong() == 1;
}
} // namespace

struct ZlcMenuSet::Form {
    QMenuBar *menuBar = nullptr;
    QMenu *menus[MenuCount] = {};
    QAction *actions[EntryCount] = {};
    QList<QAction *> toolActions;
};

ZlcMenuSet::ZlcMenuSet(QMenuBar *pMenuBar, ZlcGlobal *pGlobal, std::function<bool()> linkUp, QObject *parent)
    : QObject(parent)
    , m_form(new Form)
    , m_pGlobal(pGlobal)
    , m_linkUp(std::move(linkUp))
{
    m_form->menuBar = pMenuBar;
}

// Defaulted here and not in the header, because unique_ptr needs the complete Form to delete it.
ZlcMenuSet::~ZlcMenuSet() = default;

void ZlcMenuSet::addMenu(Menu menu, const QString &sTitle, std::initializer_list<Line> lines)
{
    QMenu *pMenu = m_form->menuBar->addMenu(sTitle);
    m_form->menus[menu] = pMenu;
    for (const Line &line : lines) {
        // Separator equals EntryCount, one past the end of the actions array, so it has to be
        // caught before the entry serves as an index.
        if (line.entry == Separator) {
            pMenu->addSeparator();
            continue;
        }
        QAction *pAction = pMenu->addAction(ZlxThemeIcon::icon(QString::fromLatin1(line.icon)),
                                            QString::fromLatin1(line.text));
        pAction->setObjectName(QLatin1String(line.objectName));
        m_form->actions[line.entry] = pAction;
        if (line.run)
            connect(pAction, &QAction::triggered, this, line.run);
    }
}

QAction *ZlcMenuSet::action(Entry entry) const
{
    return m_form->actions[entry];
}

// Walks the menus themselves and not the actions table, so inserted tool entries are switched off
// too. All menus must have been added first, as each pointer in the table is followed.
void ZlcMenuSet::disableAll()
{
    const QList<QAction *> keep = {action(Exit), action(Aboutksm), action(AboutQt), action(Aboutplg)};
    for (QMenu *pMenu : m_form->menus) {
        const QList<QAction *> actions = pMenu->actions();
        for (QAction *pAction : actions) {
            if (!pAction->isSeparator() && !keep.contains(pAction))
                pAction->setEnabled(false);
        }
    }
    action(CustFields)->setVisible(false);
}

void ZlcMenuSet::applyUserRights()
{
    ZlcUsers users;
    users.load();
    const UserEntry *user = users.user(m_pGlobal->userName());
    // Without a record for the name every entry stays as it was, which after disableAll means
    // locked.
    if (!user)
        return;
    const bool customFields = customFieldsOn();
    const bool agentLog = ZlcTabBook::hasAgentLogTable();
    const int kind = user->kind();

    for (Entry always : {Logout, Lots, Units, Erasable, RunExport, Options, Upass, Updates})
        action(always)->setEnabled(true);
    for (QAction *tool : qAsConst(m_form->toolActions))
        tool->setEnabled(true);
    action(Packages)->setEnabled(userSeesAllOwners(user));
    action(Monitoring)->setEnabled(agentLog && user->canViewAgentMonitoring());
    // Only above capability 1 does the server offer detached devices; the
    // slot refuses below that, so the action must not look usable there.
    action(Detached)->setEnabled(m_pGlobal->serverCapability() > 1);
    // Kind 1 sits between the two groups: it gets these entries but not the ones reserved for kind
    // 0 below.
    for (Entry notForUsers : {Edpics, Report, Import, Export, ExpDesigner})
        action(notForUsers)->setEnabled(kind != 2);
    for (Entry masterOnly : {Users, Owners, Tables, Params, InstallPlugins})
        action(masterOnly)->setEnabled(kind == 0);
    // With the setting on, a kind 1 user sees this entry greyed; with it off the entry is hidden
    // from every kind.
    action(CustFields)->setVisible(customFields);
    action(CustFields)->setEnabled(customFields && kind == 0);
    enableServerConsoleFor(user);
}

void ZlcMenuSet::enableServerConsole()
{
    ZlcUsers users;
    users.load();
    enableServerConsoleFor(users.user(m_pGlobal->userName()));
}

void ZlcMenuSet::enableServerConsoleFor(const UserEntry *pUser)
{
    // The console needs the accepted link; in the bin only Logout is on.
    action(Server)->setEnabled(m_linkUp() && !m_pGlobal->recycleBinMode() && pUser && pUser->canViewServerConsole());
}

bool ZlcMenuSet::userSeesAllOwners(const UserEntry *pUser)
{
    if (!pUser)
        return false;
    if (pUser->userName() == QLatin1String(kManagerUser))
        return true;
    // "0" grants everything only in first place. Otherwise the list is checked against the table:
    // owners 3 and 7 with table IDs 3, 7 and 9 fail at 9, while a table without rows passes.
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

void ZlcMenuSet::addToolEntries(const QStringList &lDescriptions, const std::function<void(const QString &)> &run)
{
    QMenu *pOptions = m_form->menus[OptionsMenu];
    QAction *pBefore = action(Options);
    for (const QString &description : lDescriptions) {
        auto *pAction = new QAction(description, this);
        // Tools are open to every logged-in user, like "Run export".
        pAction->setEnabled(action(RunExport)->isEnabled());
        // Inserting before the same action keeps the list's order: tools A and B give A, B,
        // separator, Options.
        pOptions->insertAction(pBefore, pAction);
        // The lambda copies run and description, since it is called long after both arguments are
        // gone.
        connect(pAction, &QAction::triggered, this, [run, description]() { run(description); });
        m_form->toolActions << pAction;
    }
    pOptions->insertSeparator(pBefore);
}
