// The main window's menus: what each entry runs. The menu set builds and
// keeps them and decides what the logged-in user may use.

#include "app/zlcmainwindow.h"
#include "app/zlcmenuset.h"
#include "app/zlcpluginpart.h"
#include "app/zlcreportruns.h"
#include "app/zlctabbook.h"
#include "app/zlcserverlinkpart.h"

#include <QAction>
#include <QApplication>

// Fills the menu bar from tables, one per menu, whose rows give an entry's caption, icon and
// action name and the lambda it runs, if it has one. Rows that open a tab call the tab book, the
// export run calls the run part, and the rest call the window's own slots. The menu set must exist
// before the first addMenu, and a menu must be added before its actions can be looked up, so the
// roles and the Qt box come last.
void ZlcMainWindow::createMenus()
{
    // The link state is handed over as a question, not a value: the lambda asks m_pLink on every
    // call, so the answer is the state at that moment and not the one at menu building.
    m_pMenus = new ZlcMenuSet(m_pMenuBar, m_pGlobal, [this] { return m_pLink->isLinkUp(); }, this);
    using M = ZlcMenuSet;
    m_pMenus->addMenu(M::FileMenu, QStringLiteral("&File"), {
        {M::Logout, "Log&out", ":/menu/logout.png", "act_Logout", [this] { OnViewLogin(); }},
        {},
        {M::Exit, "&Exit", ":/menu/exit.png", "act_Exit", [this] { OnApplExit(); }},
    });
    // The lambdas capture only the window and read m_pTabBook or m_pRuns when they run, so those
    // parts must exist by the first click, not yet when this table is built.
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
        {M::Report, "Report designer", ":/menu/pagrex.png", "act_Report", [this] { OnViewReport(); }},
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
    // On macOS Qt guesses a menu role from the caption, and these three all begin with "About", so
    // they could compete for the one standard About item. The explicit role keeps them as separate
    // entries of the application menu.
    for (M::Entry about : {M::Aboutksm, M::AboutQt, M::Aboutplg})
        m_pMenus->action(about)->setMenuRole(QAction::ApplicationSpecificRole);
    // The entry's row has no callback, so this connection alone makes it do something.
    connect(m_pMenus->action(M::AboutQt), &QAction::triggered, qApp, &QApplication::aboutQt);
}
