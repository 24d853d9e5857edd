/*
 * Builds a table view over the units model, sets up its columns and editors, and keeps the user's
 * layout under one settings name. The constructor creates the view and model first, because the
 * columns object works on both, but leaves the columns alone until OnResetUnitsGrid runs. That
 * reset is the one path for first setup, the reset button and a return to the defaults, and it
 * ends with columnsReset so that the owner can apply its editing rules.
 */
#include "selection/zlcselunitsgrid.h"

#include <QLayout>

#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "platform/zlcsettings.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

const char kLayoutName[] = "units_tbl_units";
const int kColumnActivation = 48;

} // namespace

ZlcSelUnitsGrid::ZlcSelUnitsGrid(QWidget *pPane, QLayout *pLayout, bool bDoubleAuditing)
    : QObject(pPane)
    , bDoubleAuditing(bDoubleAuditing)
{
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    createGrid();
    pLayout->addWidget(m_pGrid);
    ZlcUnitsGridColumns::Options columns;
    columns.codeButton = GridCellButton::Always;
    columns.bShowPictureColumn = false;
    columns.bFirstCodesReadOnly = false;
    columns.pLotRestingList = UnitsGridSql::kAllLotsList;
    m_pColumns = new ZlcUnitsGridColumns(m_pView, m_pModel, columns, this);
}

void ZlcSelUnitsGrid::createGrid()
{
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pView = m_pGrid->tableView();
    // The model is a child of the grid and is destroyed with it.
    m_pModel = new ZlcUnitsModel(m_pGrid, bDoubleAuditing);
    m_pModel->setQuery(UnitsGridSql::emptyUnitsStatement(), ZlcGlobal::sharedDatabase());
}

void ZlcSelUnitsGrid::addResetButton()
{
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcSelUnitsGrid::OnResetUnitsGrid,
                                    &ZlcSelUnitsGrid::OnSaveGridSettings,
                                    &ZlcSelUnitsGrid::OnRestoreDefaultGridSettings);
}

void ZlcSelUnitsGrid::setupUnitColumns()
{
    m_pColumns->setupColumns(bDoubleAuditing);
    setupColumnEditors();
}

void ZlcSelUnitsGrid::setupColumnEditors()
{
    // Created by the first reset and bound again by later ones; loadEditingList and
    // loadRestingList pass this pointer on, so a reset must come before them.
    if (!m_pLists)
        m_pLists = new ZlcUnitsLookupLists(this);
    m_pLists->bind(m_pView, true, false);
}

void ZlcSelUnitsGrid::loadEditingList(EditorEventArgs *pArgs, const std::function<bool()> &packageOpen) const
{
    if (pArgs && pArgs->column())
        m_pColumns->loadEditingList(m_pLists, pArgs->column()->modelColumn(), packageOpen);
}

void ZlcSelUnitsGrid::loadRestingList(EditorEventArgs *pArgs) const
{
    if (pArgs && pArgs->column())
        m_pColumns->loadRestingList(m_pLists, pArgs->column()->modelColumn());
}

// ---- settings ---------------------------------------------------------------

void ZlcSelUnitsGrid::OnResetUnitsGrid()
{
    // Going through null makes the second call a real change of model instead of setting the one
    // already there.
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    setupUnitColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    // Several rows are read at once: removal and labels.
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    // Runs after loadLayout, since a stored layout could show the hidden columns again.
    OnUpdateUserCols();
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    ZlxQtitanGridCfg::resetGrid(m_pView);
    emit columnsReset();
}

void ZlcSelUnitsGrid::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcSelUnitsGrid::OnRestoreDefaultGridSettings()
{
    // The defaults must be in place first, because the reset loads the layout under the same name.
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnResetUnitsGrid();
}

void ZlcSelUnitsGrid::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcSelUnitsGrid::OnUpdateUserCols()
{
    // For a user "anna" the key is "UserColHidden/anna"; a missing key reads as false and leaves
    // the columns as they are.
    const QString sUser = ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
    if (!ZlcSettings::value(QStringLiteral("UserColHidden/%1").arg(sUser), false).toBool())
        return;
    m_pColumns->hideUserColumns();
}
