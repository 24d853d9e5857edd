// The tab's grid: its columns and editors as the tab sets them, and the
// settings the user keeps under "units_tbl_units".
#include "selection/zlcselunitsview.h"


#include "core/columnlengths.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

const char kLayoutName[] = "units_tbl_units";
const int kColumnActivation = 48;

} // namespace

GridTableColumn *ZlcSelUnitsView::column(const char *pName) const
{
    // The name is wrapped as Latin-1 without a copy, so column names passed here must be plain
    // ASCII literals.
    return m_pView->columnByName(QLatin1String(pName));
}

void ZlcSelUnitsView::setupUnitColumns()
{
    // Columns come first, since the lookup lists are then bound to the columns of this view.
    m_pColumns->setupColumns(bDoubleAuditing);
    setupColumnEditors();
}

void ZlcSelUnitsView::setupColumnEditors()
{
    // The lookup lists are created once, on the first set-up, with the tab as their parent; a
    // later reset only binds the same object to the view again.
    if (!m_pLists)
        m_pLists = new ZlcUnitsLookupLists(this);
    m_pLists->bind(m_pView, true, false);
}

void ZlcSelUnitsView::OnEditorStarting(EditorEventArgs *pArgs)
{
    // The open-package test goes along as a callback, not as a value worked out beforehand. An
    // event without arguments or without a column changes no list.
    if (pArgs && pArgs->column())
        m_pColumns->loadEditingList(m_pLists, pArgs->column()->modelColumn(),
                                    [this] { return isFocusedPackageOpen(); });
}

void ZlcSelUnitsView::OnEditorStopped(EditorEventArgs *pArgs)
{
    if (pArgs && pArgs->column())
        m_pColumns->loadRestingList(m_pLists, pArgs->column()->modelColumn());
}

// ---- settings ---------------------------------------------------------------

void ZlcSelUnitsView::OnResetUnitsGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    setupUnitColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    // The saved layout is loaded after setupUnitColumns(), so that the user's own settings are
    // applied on top of the tab's.
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    // Several rows are read at once: removal and labels.
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    OnUpdateUserCols();
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    ZlxQtitanGridCfg::resetGrid(m_pView);
    // The editors were all made read-only above; the rules give them back.
    if (!bLoading)
        updateActions();
}

void ZlcSelUnitsView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcSelUnitsView::OnRestoreDefaultGridSettings()
{
    // The reset reads the layout stored under this same name, so the defaults must be back before
    // it runs.
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnResetUnitsGrid();
}

void ZlcSelUnitsView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcSelUnitsView::OnUpdateUserCols()
{
    // The choice is kept per user: for "anna" the key is "UserColHidden/anna". With no value
    // stored it counts as false and the columns are left as they are. This method can hide the
    // columns but has no branch that shows them again.
    const QString sUser = ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
    if (!ZlcSettings::value(QStringLiteral("UserColHidden/%1").arg(sUser), false).toBool())
        return;
    m_pColumns->hideUserColumns();
}
