#pragma once

#include <QObject>

#include <functional>
#include <initializer_list>
#include <memory>

class QAction;
class QMenuBar;
class UserEntry;
class ZlcGlobal;

// The main window's menus and their actions, and the one place that decides,
// from the logged-in user's kind and rights and the server's facts, which of
// them he may use. The window says what each entry runs; the set builds the
// entries on the frame's menu bar and keeps them.
class ZlcMenuSet : public QObject
{
    Q_OBJECT
public:
    enum Entry {
        Logout, Exit,
        Lots, Units, Erasable, Packages, Detached, RunExport, Options, Upass,
        Report, ExpDesigner, Import, Export, Edpics, Server, Monitoring,
        Users, Owners, Tables, CustFields, Params,
        Updates, InstallPlugins, Aboutksm, AboutQt, Aboutplg,
        EntryCount,
        Separator = EntryCount
    };
    enum Menu { FileMenu, OptionsMenu, UtilitiesMenu, AdminMenu, HelpMenu, MenuCount };

    // One line of a menu: the entry, its text, icon and object name, and what
    // it runs. A line of Separator is a separator.
    struct Line {
        Entry entry = Separator;
        const char *text = nullptr;
        const char *icon = nullptr;
        const char *objectName = nullptr;
        std::function<void()> run;
    };

    // linkUp tells whether the server has accepted the link, which the
    // server console needs.
    ZlcMenuSet(QMenuBar *pMenuBar, ZlcGlobal *pGlobal, std::function<bool()> linkUp, QObject *parent);
    ~ZlcMenuSet() override;

    // The menus are added to the bar in the order they are built.
    void addMenu(Menu menu, const QString &sTitle, std::initializer_list<Line> lines);
    QAction *action(Entry entry) const;

    // Before a login and in the recycle bin: everything but Exit and the
    // about boxes is off.
    void disableAll();
    void applyUserRights();
    void enableServerConsole();
    // The tool plug-ins' entries, before "Configuration" in the Options menu.
    void addToolEntries(const QStringList &lDescriptions, const std::function<void(const QString &)> &run);

    // The user may see every owner's lots: the manager, a user given every
    // owner ("0"), or one whose list holds every owner there is.
    static bool userSeesAllOwners(const UserEntry *pUser);

private:
    void enableServerConsoleFor(const UserEntry *pUser);

    struct Form;
    std::unique_ptr<Form> m_form;
    ZlcGlobal *m_pGlobal = nullptr;
    std::function<bool()> m_linkUp;
};
