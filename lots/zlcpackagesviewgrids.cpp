// The packages tab's two grids: columns, captions and editors, the hidden
// user columns, and each grid's saved layout, zoom and pinning.
#include "lots/zlcpackagesview.h"

#include <QSqlQueryModel>

#include "core/columnlengths.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

// Each key ties together the loading, saving, zoom, pinning and defaults of one grid; with a
// changed text, settings kept under the old key are no longer found.
const char kPackagesLayout[] = "packages_tbl_packages";
const char kUnitsLayout[] = "packages_tbl_units";
const int kColumnActivation = 48;

// pName is matched as it stands against the view's column names, while pCaption goes through tr()
// at the moment it is applied.
struct ColumnCaption {
    const char *pName;
    const char *pCaption;
};

// Entries are found by name, so their order has no effect on the grid. Columns that
// setupUnitsColumns() hides are listed too, so they carry a readable caption when a saved layout
// shows them.
const ColumnCaption kUnitsCaptions[] = {
    {"UnitID", "Unit ID"}, {"LotID", "Lot ID"}, {"ProductType", "Product type"}, {"Manufacturer", "Manufacturer"},
    {"Model", "Model"}, {"PartNumber", "Part number"}, {"SerialNumber", "Serial number"}, {"Chassis", "Chassis"},
    {"Exported", "Exported"}, {"PictureID", "Picture ID"}, {"AssetTag", "Asset tag"}, {"Grade", "Grade"},
    {"ObservCodes", "Observations"}, {"ObservNotes", "Comments"}, {"OSRestored", "OS installed"},
    {"RGrade", "Ref. Grade"}, {"RObservCodes", "Ref. Observations"}, {"RObservNotes", "Ref. Comments"},
    {"WarehLocation", "Warehouse loc."}, {"PackGroupType", "Pack type"}, {"PackGroupNumber", "Pack #"},
    {"User", "User"}, {"RUser", "Ref. User"}, {"HwID", "Hw ID"}, {"Created", "Created"}, {"Audited", "Audited"},
    {"RAudited", "Ref. Audited"}, {"DiskSize", "Disk Size"}, {"RAM", "RAM"}, {"Optical", "Optical"},
    {"Processor", "Processor"}, {"Videocard1", "Videocard 1"}, {"Videocard2", "Videocard 2"}, {"IMEI", "IMEI"},
};

} // namespace

// Callers test the result for null before using it, so a name the view does not know is skipped.
GridTableColumn *ZlcPackagesView::unitsColumn(const char *pName) const
{
    return m_pUnitsView->columnByName(QLatin1String(pName));
}

// ---- packages grid --------------------------------------------------------

void ZlcPackagesView::setupPackagesGrid()
{
    // Set-up runs again on a reset and on a return to defaults, when the view already holds this
    // model. Detaching it first means it is attached afresh each time.
    m_pPackagesView->setModel(nullptr);
    m_pPackagesView->setModel(m_pPackagesModel);
    // The built-in widths, captions and editors go in before loadLayout(), so the saved layout
    // lies on top of them. In the reverse order the fixed widths would overwrite what the user had
    // saved.
    setupPackagesColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pPackagesView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pPackagesGrid, QLatin1String(kPackagesLayout));
    ZlxQtitanGridCfg::setupColumns(m_pPackagesView, kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(m_pPackagesView);
    ZlcGridSettings::applyZoomAndPinning(m_pPackagesView, kPackagesLayout);
}

void ZlcPackagesView::setupPackagesColumns()
{
    const QList<GridTableColumn *> columns = m_pPackagesView->columns();
    // Every column first gets the common width and a text editor, and the blocks below override
    // that by name: Comments goes from 80 to 250, and Weight from text to numeric. Run last, this
    // loop would undo them.
    for (GridTableColumn *pColumn : columns) {
        pColumn->setWidth(80);
        pColumn->setEditorKind(GridEditorKind::Text);
    }
    const ColumnCaption captions[] = {{"PackGroupType", "Type"}, {"PackGroupNumber", "Number"},
                                      {"WarehLocation", "Location"}, {"TotalUnits", "Total units"}};
    for (const ColumnCaption &caption : captions)
        if (GridTableColumn *pColumn = m_pPackagesView->columnByName(QLatin1String(caption.pName)))
            pColumn->setCaption(tr(caption.pCaption));
    // The measures take numbers from 0 to 999999, so a negative weight or size is outside the
    // range.
    for (const char *pName : {"Weight", "Length", "Width", "Height"}) {
        if (GridTableColumn *pColumn = m_pPackagesView->columnByName(QLatin1String(pName))) {
            pColumn->setEditorKind(GridEditorKind::Numeric);
            pColumn->setNumericRange(0, 999999, 2);
        }
    }
    // The ID serves as a key rather than as something to read: the picture statements pick their
    // Units_Packaging row by it.
    if (GridTableColumn *pId = m_pPackagesView->columnByName(QStringLiteral("ID")))
        pId->setVisible(false);
    if (GridTableColumn *pComments = m_pPackagesView->columnByName(QStringLiteral("Comments")))
        pComments->setWidth(250);
    // The row count sits under this one column and needs the footer that is switched on just
    // below.
    if (GridTableColumn *pType = m_pPackagesView->columnByName(QStringLiteral("PackGroupType")))
        pType->setFooterSummary(GridSummary::Count);
    m_pPackagesView->setFooterVisible(true);
    applyColumnLengths(m_pPackagesView, "Units_Packaging");
}

// ---- units grid -----------------------------------------------------------

void ZlcPackagesView::setupUnitsGrid()
{
    // The steps follow the order of setupPackagesGrid() for the same reasons, with the editable
    // pack column and the user columns settled after the layout is loaded.
    m_pUnitsView->setModel(nullptr);
    m_pUnitsView->setModel(m_pUnitsModel);
    setupUnitsColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pUnitsView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pUnitsGrid, QLatin1String(kUnitsLayout));
    ZlxQtitanGridCfg::setupColumns(m_pUnitsView, kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(m_pUnitsView);
    // Moving a unit to another open package is the only edit here.
    if (GridTableColumn *pPack = unitsColumn("PackGroupNumber"))
        pPack->setEditable(true);
    // This must follow loadLayout(), because a saved layout can make User and RUser visible again.
    // Called earlier, its hiding could be undone.
    OnUpdateUserCols();
    ZlcGridSettings::applyZoomAndPinning(m_pUnitsView, kUnitsLayout);
}

void ZlcPackagesView::setupUnitsColumns()
{
    const QList<GridTableColumn *> columns = m_pUnitsView->columns();
    // All columns start hidden and the five named next are switched on, so a column newly added to
    // the model stays out of sight until it is listed there or a saved layout shows it.
    for (GridTableColumn *pColumn : columns)
        pColumn->setVisible(false);
    for (const char *pName : {"LotID", "UnitID", "PackGroupNumber", "ProductType", "SerialNumber"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setVisible(true);
    for (const ColumnCaption &caption : kUnitsCaptions)
        if (GridTableColumn *pColumn = unitsColumn(caption.pName))
            pColumn->setCaption(tr(caption.pCaption));
    // Only the columns named in these two loops get a width here; unlike the packages grid, there
    // is no common width for the rest.
    for (const char *pName : {"LotID", "UnitID", "PackGroupNumber", "SerialNumber", "WarehLocation"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setWidth(100);
    for (const char *pName : {"ProductType", "Manufacturer", "Model"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setWidth(120);
    for (const char *pName : {"LotID", "UnitID", "ProductType", "Manufacturer", "Model", "SerialNumber", "WarehLocation"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setEditorKind(GridEditorKind::Text);
    // Both code columns are drawn as HTML and set read-only, so the markup in them is not typed
    // over in the grid.
    for (const char *pName : {"ObservCodes", "RObservCodes"}) {
        if (GridTableColumn *pColumn = unitsColumn(pName)) {
            pColumn->setEditorKind(GridEditorKind::Memo);
            pColumn->setHtml(true);
            pColumn->setEditable(false);
        }
    }
    for (const char *pName : {"Created", "Audited", "RAudited"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setEditorKind(GridEditorKind::DateTime);
    // The list is reloaded before setComboList() hands it to the pack column, so the combo starts
    // from current entries.
    reloadOpenPackageList();
    // The second argument of setComboList() names the list's column that supplies the choices,
    // here the same name as the grid column being edited.
    if (GridTableColumn *pPack = unitsColumn("PackGroupNumber")) {
        pPack->setEditorKind(GridEditorKind::ComboBox);
        pPack->setComboList(m_pOpenPackageList, QStringLiteral("PackGroupNumber"));
        pPack->setFooterSummary(GridSummary::Count);
    }
    m_pUnitsView->setFooterVisible(true);
}

// The setting is kept per user: for a user "anna" the key is "UserColHidden/anna", and without a
// ZlcGlobal instance the name part is empty. This only hides. With the setting off, which is also
// the default, it returns at once and leaves the columns as they are.
void ZlcPackagesView::OnUpdateUserCols()
{
    const QString sUser = ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
    if (!ZlcSettings::value(QStringLiteral("UserColHidden/%1").arg(sUser), false).toBool())
        return;
    for (const char *pName : {"User", "RUser"})
        if (GridTableColumn *pColumn = unitsColumn(pName); pColumn && pColumn->isVisible())
            pColumn->setVisible(false);
}

// Only the palettes are applied again; neither grid's set-up runs, so models and layouts are not
// reloaded.
void ZlcPackagesView::OnSetGridStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pPackagesView);
    ZlxQtitanGridCfg::applyGridPalette(m_pUnitsView);
}

// ---- saved settings -------------------------------------------------------

void ZlcPackagesView::OnSavePackagesGridSettings()
{
    ZlcGridSettings::save(m_pPackagesGrid, kPackagesLayout);
}

// The stored settings must be put back to defaults first, because setupPackagesGrid() reads them
// through loadLayout(). The other way round, the old layout would be loaded once more.
void ZlcPackagesView::OnRestoreDefaultPackagesGridSettings()
{
    ZlcGridSettings::restoreDefaults(kPackagesLayout);
    setupPackagesGrid();
}

// Unlike the return to defaults, this leaves the stored settings alone and loads them again. The
// filter is applied after set-up, which has just attached the model anew, and before the grid
// itself is reset.
void ZlcPackagesView::OnResetPackagesGrid()
{
    setupPackagesGrid();
    OnFilterPackages();
    ZlxQtitanGridCfg::resetGrid(m_pPackagesView);
}

void ZlcPackagesView::OnSaveUnitsGridSettings()
{
    ZlcGridSettings::save(m_pUnitsGrid, kUnitsLayout);
}

// The order matters as it does for the packages grid: defaults first, then the set-up that reads
// them.
void ZlcPackagesView::OnRestoreDefaultUnitsGridSettings()
{
    ZlcGridSettings::restoreDefaults(kUnitsLayout);
    setupUnitsGrid();
}

// The stored layout is kept and loaded again here too, but no filter step follows the set-up.
void ZlcPackagesView::OnResetUnitsGrid()
{
    setupUnitsGrid();
    ZlxQtitanGridCfg::resetGrid(m_pUnitsView);
}
