/*
 * Builds two grids on SQL query models, one for packages and one for the units of a package, and
 * refills them from conditions the caller passes in. The constructor gives both models a query
 * first, because the set-up code finds columns by name and needs them to exist. Set-up then lays
 * down default columns, lets a saved layout override them and makes the pack number editable.
 * Loading only replaces a model's query. Saving, restoring and loading a layout share one name per
 * grid, and a reset of the packages asks the owner for a reload by signal, since the filter is not
 * kept here.
 */
#include "lots/zlcpackagesgrids.h"

#include <QFrame>
#include <QLayout>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QStringList>
#include <QTimer>

#include "core/columnlengths.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "lots/obscodelinks.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

// Saving, restoring, loading and zooming must all use the same name for a grid; a changed name no
// longer finds the layouts users have saved.
const char kPackagesLayout[] = "packages_tbl_packages";
const char kUnitsLayout[] = "packages_tbl_units";
const int kColumnActivation = 48;
constexpr int kStylesDelayMs = 100;

// The outer join keeps packages without units, whose TotalUnits is then null. The packages tab
// reads ID, type, number and status by position (0, 1, 2 and 4), so new columns belong at the end
// of the list.
const char kPackagesStatement[] =
    "SELECT up.ID, up.PackGroupType, up.PackGroupNumber, up.WarehLocation, up.Status, up.Weight, up.Length, "
    "up.Width,  up.Height, up.Comments, TotalUnits FROM Units_Packaging up LEFT OUTER JOIN     (SELECT "
    "PackGroupNumber AS pgn, COUNT(*) AS TotalUnits     FROM Units GROUP BY pgn) b  ON b.pgN = up.PackGroupNumber "
    "WHERE %1";

// Names stay unqualified because the list is used both with plain Units and with Units u. The
// device columns are appended after it.
const char kUnitsColumns[] =
    "SELECT UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, Exported, "
    "PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, RObservNotes, "
    "WarehLocation, PackGroupType, PackGroupNumber, User, RUser, HwID, Created, Audited, RAudited";

const char kOpenPackagesStatement[] = "SELECT DISTINCT PackGroupNumber FROM Units_Packaging WHERE Status = 'Open' ";

// The seven columns read from the unit's devices of its latest audit.
struct DeviceColumn {
    // Column name in the result, which has to match kUnitsCaptions and the empty columns in the
    // constructor.
    const char *pAlias;
    // Column of Units_Devices that is read.
    const char *pField;
    const char *pCategory;
    // Compared with Didx, to tell several devices of one category apart.
    const char *pIndex;
    // Limits the lookup to smartphones and tablets; other units get null in this column.
    bool bPhonesOnly;
};

// Videocard1 and Videocard2 differ only in the index, 0 and 1, while RAM and IMEI read different
// fields of the same BOARD row. Keep the order equal to that of the empty columns in the
// constructor, so that a load does not move columns.
const DeviceColumn kDeviceColumns[] = {
    {"DiskSize", "Size", "STORAGE", "0", false}, {"RAM", "Size", "BOARD", "0", false},
    {"Optical", "Info1", "OPTICAL", "0", false}, {"Processor", "Model", "CPU", "0", false},
    {"Videocard1", "Model", "VIDEO", "0", false}, {"Videocard2", "Model", "VIDEO", "1", false},
    {"IMEI", "Info2", "BOARD", "0", true},
};

// The false argument stops Qt from opening the connection here; it must already be open when a
// query runs.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

struct ColumnCaption {
    const char *pName;
    const char *pCaption;
};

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

// Both holders must already have a layout, since the grids are added through layout(). The grids
// are made without a parent and belong to the holders once added, while this object belongs to the
// packages holder.
ZlcPackagesGrids::ZlcPackagesGrids(QFrame *pPackagesHolder, QFrame *pUnitsHolder, bool bDoubleAuditing)
    : QObject(pPackagesHolder), m_bDoubleAuditing(bDoubleAuditing)
{
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pPackagesGrid = new Grid;
    m_pPackagesGrid->setObjectName(QStringLiteral("grd_Packages"));
    m_pPackagesGrid->setViewType(Grid::TableView);
    m_pUnitsGrid = new Grid;
    m_pUnitsGrid->setObjectName(QStringLiteral("grd_Units"));
    m_pUnitsGrid->setViewType(Grid::TableView);

    m_pPackagesModel = new QSqlQueryModel(m_pPackagesGrid);
    // A condition meant to match no package: the query still delivers the columns that
    // setupPackagesGrid() looks up by name.
    m_pPackagesModel->setQuery(QLatin1String(kPackagesStatement).arg(QStringLiteral(" ID = 0")), database());
    m_pUnitsModel = new ZlcUnitsModel(m_pUnitsGrid, m_bDoubleAuditing);
    // The empty texts take the places of the device sub-selects in loadUnits(), so captions and a
    // saved layout find these columns before any unit is loaded.
    m_pUnitsModel->setQuery(QLatin1String(kUnitsColumns)
                                + QStringLiteral(", '' AS DiskSize, '' AS RAM, '' AS Optical, '' AS Processor, "
                                                 "'' AS Videocard1, '' AS Videocard2, '' AS IMEI FROM Units "
                                                 "WHERE UnitID IS NULL"),
                            database());
    m_pOpenPackageList = new QSqlQueryModel(this);

    pPackagesHolder->layout()->addWidget(m_pPackagesGrid);
    pUnitsHolder->layout()->addWidget(m_pUnitsGrid);
    setupPackagesGrid();
    setupUnitsGrid();
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pPackagesGrid, this, &ZlcPackagesGrids::OnResetPackagesGrid,
                                    &ZlcPackagesGrids::OnSavePackagesGridSettings,
                                    &ZlcPackagesGrids::OnRestoreDefaultPackagesGridSettings);
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pUnitsGrid, this, &ZlcPackagesGrids::OnResetUnitsGrid,
                                    &ZlcPackagesGrids::OnSaveUnitsGridSettings,
                                    &ZlcPackagesGrids::OnRestoreDefaultUnitsGridSettings);
    QTimer::singleShot(kStylesDelayMs, this, &ZlcPackagesGrids::OnSetGridStyles);
    // A change in the model controller may bring the user columns back into view, so the hiding is
    // applied again each time.
    connect(unitsView()->modelController(), &GridModelController::changed, this,
            &ZlcPackagesGrids::OnUpdateUserCols);
}

GridTableView *ZlcPackagesGrids::packagesView() const
{
    return m_pPackagesGrid->tableView();
}

GridTableView *ZlcPackagesGrids::unitsView() const
{
    return m_pUnitsGrid->tableView();
}

// ---- loading --------------------------------------------------------------

void ZlcPackagesGrids::reloadOpenPackageList()
{
    m_pOpenPackageList->setQuery(QLatin1String(kOpenPackagesStatement), database());
}

void ZlcPackagesGrids::loadPackages(const QString &sFilter)
{
    // The set of open packages can change for the same reasons as the packages themselves, so the
    // choices for a unit's pack number are read again with them.
    reloadOpenPackageList();
    m_pPackagesModel->setQuery(QLatin1String(kPackagesStatement).arg(sFilter), database());
}

void ZlcPackagesGrids::loadUnits(const QString &sFilter)
{
    // One scalar sub-select per device column, so LIMIT 1 is needed: a second matching row would
    // make the statement fail. For Videocard2 it selects Model where Category is 'VIDEO' and Didx
    // is '1'. The if() picks the rows with Refurbished 0 when RAudited holds the fixed date, and
    // those with 1 otherwise.
    const QString sDevice = QStringLiteral(
        "(SELECT %1 FROM Units_Devices d WHERE d.UnitID = u.UnitID%2 AND d.Category = '%3' AND d.Didx = '%4' "
        "AND d.Refurbished = if(u.RAudited = '2001-01-01 00:00:00', 0, 1) LIMIT 1) AS %5");
    QStringList devices;
    for (const DeviceColumn &device : kDeviceColumns)
        devices << sDevice.arg(QLatin1String(device.pField),
                               device.bPhonesOnly ? QStringLiteral(" AND u.ProductType IN ('SMARTPHONE', 'TABLET')")
                                                  : QString(),
                               QLatin1String(device.pCategory), QLatin1String(device.pIndex),
                               QLatin1String(device.pAlias));
    // The keys are set before the query, so they are there when the new rows are shown. The filter
    // goes into this statement, which has no alias, and into the one below, which has u; it must
    // therefore name its columns bare, as in " PackGroupNumber = 15".
    m_pUnitsModel->setDefectPictureKeys(ObsCodeLinks::readPictureKeys(
        QStringLiteral("SELECT UnitID FROM Units WHERE %1").arg(sFilter), m_bDoubleAuditing));
    m_pUnitsModel->setQuery(QLatin1String(kUnitsColumns) + QStringLiteral(", ") + devices.join(QStringLiteral(", "))
                                + QStringLiteral(" FROM Units u WHERE %1").arg(sFilter),
                            database());
}


// Null when the model has no such column, so callers test the result before using it.
GridTableColumn *ZlcPackagesGrids::unitsColumn(const char *pName) const
{
    return unitsView()->columnByName(QLatin1String(pName));
}

// ---- packages grid --------------------------------------------------------

void ZlcPackagesGrids::setupPackagesGrid()
{
    // On a reset the view already holds this very model; clearing it first makes the next call a
    // real change of model.
    packagesView()->setModel(nullptr);
    packagesView()->setModel(m_pPackagesModel);
    // Defaults come before loadLayout(), so that a saved layout has the last word on them.
    setupPackagesColumns();
    ZlxQtitanGridCfg::setupGridOptions(packagesView(), true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pPackagesGrid, QLatin1String(kPackagesLayout));
    ZlxQtitanGridCfg::setupColumns(packagesView(), kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(packagesView());
    ZlcGridSettings::applyZoomAndPinning(packagesView(), kPackagesLayout);
}

void ZlcPackagesGrids::setupPackagesColumns()
{
    const QList<GridTableColumn *> columns = packagesView()->columns();
    // Applies to all columns, so it has to precede the exceptions below, such as the numeric
    // editors and the wider comments.
    for (GridTableColumn *pColumn : columns) {
        pColumn->setWidth(80);
        pColumn->setEditorKind(GridEditorKind::Text);
    }
    const ColumnCaption captions[] = {{"PackGroupType", "Type"}, {"PackGroupNumber", "Number"},
                                      {"WarehLocation", "Location"}, {"TotalUnits", "Total units"}};
    for (const ColumnCaption &caption : captions)
        if (GridTableColumn *pColumn = packagesView()->columnByName(QLatin1String(caption.pName)))
            pColumn->setCaption(tr(caption.pCaption));
    for (const char *pName : {"Weight", "Length", "Width", "Height"}) {
        if (GridTableColumn *pColumn = packagesView()->columnByName(QLatin1String(pName))) {
            pColumn->setEditorKind(GridEditorKind::Numeric);
            pColumn->setNumericRange(0, 999999, 2);
        }
    }
    // Hidden from the user but still in the model, where the tab reads it to identify the selected
    // package.
    if (GridTableColumn *pId = packagesView()->columnByName(QStringLiteral("ID")))
        pId->setVisible(false);
    if (GridTableColumn *pComments = packagesView()->columnByName(QStringLiteral("Comments")))
        pComments->setWidth(250);
    if (GridTableColumn *pType = packagesView()->columnByName(QStringLiteral("PackGroupType")))
        pType->setFooterSummary(GridSummary::Count);
    packagesView()->setFooterVisible(true);
    applyColumnLengths(packagesView(), "Units_Packaging");
}

// ---- units grid -----------------------------------------------------------

void ZlcPackagesGrids::setupUnitsGrid()
{
    unitsView()->setModel(nullptr);
    unitsView()->setModel(m_pUnitsModel);
    setupUnitsColumns();
    ZlxQtitanGridCfg::setupGridOptions(unitsView(), true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pUnitsGrid, QLatin1String(kUnitsLayout));
    ZlxQtitanGridCfg::setupColumns(unitsView(), kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(unitsView());
    // Moving a unit to another open package is the only edit here.
    if (GridTableColumn *pPack = unitsColumn("PackGroupNumber"))
        pPack->setEditable(true);
    // Follows loadLayout(), because a saved layout could show the user columns again.
    OnUpdateUserCols();
    ZlcGridSettings::applyZoomAndPinning(unitsView(), kUnitsLayout);
}

void ZlcPackagesGrids::setupUnitsColumns()
{
    // Everything is hidden first, so a column added to the statement stays out of sight until it
    // is listed here or a saved layout shows it.
    const QList<GridTableColumn *> columns = unitsView()->columns();
    for (GridTableColumn *pColumn : columns)
        pColumn->setVisible(false);
    for (const char *pName : {"LotID", "UnitID", "PackGroupNumber", "ProductType", "SerialNumber"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setVisible(true);
    for (const ColumnCaption &caption : kUnitsCaptions)
        if (GridTableColumn *pColumn = unitsColumn(caption.pName))
            pColumn->setCaption(tr(caption.pCaption));
    for (const char *pName : {"LotID", "UnitID", "PackGroupNumber", "SerialNumber", "WarehLocation"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setWidth(100);
    for (const char *pName : {"ProductType", "Manufacturer", "Model"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setWidth(120);
    for (const char *pName : {"LotID", "UnitID", "ProductType", "Manufacturer", "Model", "SerialNumber", "WarehLocation"})
        if (GridTableColumn *pColumn = unitsColumn(pName))
            pColumn->setEditorKind(GridEditorKind::Text);
    // The codes are shown as HTML whose links the tab answers, so the cells must not be edited as
    // text.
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
    reloadOpenPackageList();
    if (GridTableColumn *pPack = unitsColumn("PackGroupNumber")) {
        pPack->setEditorKind(GridEditorKind::ComboBox);
        // The combo box keeps pointing at this one model; reloadOpenPackageList() changes its
        // query in place, so the column needs no new set-up.
        pPack->setComboList(m_pOpenPackageList, QStringLiteral("PackGroupNumber"));
        pPack->setFooterSummary(GridSummary::Count);
    }
    unitsView()->setFooterVisible(true);
}

void ZlcPackagesGrids::OnUpdateUserCols()
{
    // The choice is stored per user: for a user named admin the key is UserColHidden/admin.
    // Without a stored value nothing is hidden, and this method never shows a column again.
    const QString sUser = ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
    if (!ZlcSettings::value(QStringLiteral("UserColHidden/%1").arg(sUser), false).toBool())
        return;
    for (const char *pName : {"User", "RUser"})
        if (GridTableColumn *pColumn = unitsColumn(pName); pColumn && pColumn->isVisible())
            pColumn->setVisible(false);
}

void ZlcPackagesGrids::OnSetGridStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(packagesView());
    ZlxQtitanGridCfg::applyGridPalette(unitsView());
}

// ---- saved settings -------------------------------------------------------

void ZlcPackagesGrids::OnSavePackagesGridSettings()
{
    ZlcGridSettings::save(m_pPackagesGrid, kPackagesLayout);
}

void ZlcPackagesGrids::OnRestoreDefaultPackagesGridSettings()
{
    // The saved settings have to go first, because the set-up that follows reads them back in.
    ZlcGridSettings::restoreDefaults(kPackagesLayout);
    setupPackagesGrid();
}

void ZlcPackagesGrids::OnResetPackagesGrid()
{
    setupPackagesGrid();
    // The filter belongs to the receiver, so it has to run the load. With a direct connection the
    // rows are back before resetGrid() runs.
    emit packagesReloadRequested();
    ZlxQtitanGridCfg::resetGrid(packagesView());
}

void ZlcPackagesGrids::OnSaveUnitsGridSettings()
{
    ZlcGridSettings::save(m_pUnitsGrid, kUnitsLayout);
}

void ZlcPackagesGrids::OnRestoreDefaultUnitsGridSettings()
{
    ZlcGridSettings::restoreDefaults(kUnitsLayout);
    setupUnitsGrid();
}

void ZlcPackagesGrids::OnResetUnitsGrid()
{
    // No reload is requested here: the units model keeps its query, and so its rows, through the
    // set-up.
    setupUnitsGrid();
    ZlxQtitanGridCfg::resetGrid(unitsView());
}
