/*
 * Fills a grid with the newest audited units whose HwID matches a fixed pattern, optionally
 * narrowed by product type and manufacturer. reload() builds and runs the query into m_pModel,
 * which the grid displays and selectedUnitId() reads. The column set-up finds columns by their
 * database names, so the constructor runs a first reload() before it. Saving, loading and
 * resetting the layout share one layout name.
 */
#include "lots/zlcdetachedunitslist.h"

#include <QFrame>
#include <QLayout>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QStringList>
#include <QTimer>

#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

constexpr int kGridStylesDelayMs = 5;

// Key under which the layout is loaded, saved and reset; with another value, layouts already saved
// would no longer be found.
const char kLayoutName[] = "detached_tbl_units";
const bool kScrollBarAlwaysOn = true;

// Ends inside a where clause so that reload() can append " and ..." conditions. UnitID must stay
// the first column, because selectedUnitId() reads column 0.
const char kUnits[] = "select UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Audited "
                      "from Units where HwID like '%DT20%'";

struct ColumnSpec {
    const char *pName;
    const char *pCaption;
    int width;
    GridEditorKind kind;
};

// The captions are only marked for translation here; tr() translates them when the columns are set
// up, so the context string must remain the class name.
const ColumnSpec kColumns[] = {
    {"UnitID", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Unit ID"), 100, GridEditorKind::Text},
    {"LotID", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Lot ID"), 100, GridEditorKind::Text},
    {"ProductType", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Product type"), 200, GridEditorKind::Text},
    {"Manufacturer", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Manufacturer"), 200, GridEditorKind::Text},
    {"Model", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Model"), 200, GridEditorKind::Text},
    {"PartNumber", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Part number"), 150, GridEditorKind::Text},
    {"SerialNumber", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Serial number"), 150, GridEditorKind::Text},
    {"Audited", QT_TRANSLATE_NOOP("ZlcDetachedUnitsList", "Audited"), 150, GridEditorKind::DateTime},
};

} // namespace

ZlcDetachedUnitsList::ZlcDetachedUnitsList(QFrame *pHolder, int nLimit)
    : QObject(pHolder), m_nLimit(nLimit)
{
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    pHolder->layout()->addWidget(m_pGrid);
    m_pModel = new QSqlQueryModel(m_pGrid);
    // The columns are set up over the first list read.
    reload(QString(), QString());
    OnInitializeUnitsTable();
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcDetachedUnitsList::OnInitializeUnitsTable,
                                    &ZlcDetachedUnitsList::OnSaveUnitsGridSettings,
                                    &ZlcDetachedUnitsList::OnRestoreDefaultUnitsGridSettings);
    // Runs from the event loop, after the constructor has returned.
    QTimer::singleShot(kGridStylesDelayMs, this, &ZlcDetachedUnitsList::OnSetGridStyles);
}

GridTableView *ZlcDetachedUnitsList::view() const
{
    return m_pGrid->tableView();
}

// An empty argument means no filter on that column. With only a manufacturer given and a limit of
// 500, the statement ends "and Manufacturer = ? order by Audited desc limit 500".
void ZlcDetachedUnitsList::reload(const QString &sProductType, const QString &sManufacturer)
{
    QString sStatement = QLatin1String(kUnits);
    QStringList lValues;
    if (!sProductType.isEmpty()) {
        sStatement += QStringLiteral(" and ProductType = ?");
        lValues << sProductType;
    }
    if (!sManufacturer.isEmpty()) {
        sStatement += QStringLiteral(" and Manufacturer = ?");
        lValues << sManufacturer;
    }
    sStatement += QStringLiteral(" order by Audited desc limit %1").arg(m_nLimit);
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(sStatement);
    // Placeholders are positional, so the values must be bound in the order their conditions were
    // appended.
    for (const QString &sValue : lValues)
        query.addBindValue(sValue);
    query.exec();
    m_pModel->setQuery(query);
    // QSqlQueryModel may fetch rows in batches; the loop brings in all of them, up to the limit,
    // at once.
    while (m_pModel->canFetchMore())
        m_pModel->fetchMore();
}

void ZlcDetachedUnitsList::clearSelection()
{
    view()->clearSelection();
    view()->clearFocusedRow();
}

bool ZlcDetachedUnitsList::hasSelection() const
{
    return !view()->selection()->modelRows().isEmpty();
}

quint32 ZlcDetachedUnitsList::selectedUnitId() const
{
    const QList<int> rows = view()->selection()->modelRows();
    // Of several selected rows the first in the list counts; 0 means no selection.
    return rows.isEmpty() ? 0 : m_pModel->index(rows.first(), 0).data().toUInt();
}

// ---- the grid -------------------------------------------------------------

void ZlcDetachedUnitsList::OnInitializeUnitsTable()
{
    GridTableView *pView = view();
    pView->setModel(nullptr);
    pView->setModel(m_pModel);
    OnInitializeUnitsTableColumns();
    ZlxQtitanGridCfg::setupGridOptions(pView, false, kScrollBarAlwaysOn, kScrollBarAlwaysOn);
    // Loaded after the default captions and widths, so that a saved layout is applied over them
    // and not overwritten by them.
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::resetColumnEditors(pView);
    ZlxQtitanGridCfg::setupColumns(pView, GridEditTrigger::Standard);
    ZlcGridSettings::applyZoomAndPinning(pView, kLayoutName);
}

void ZlcDetachedUnitsList::OnInitializeUnitsTableColumns()
{
    for (const ColumnSpec &spec : kColumns) {
        // A column the model lacks is skipped, as when the first query failed.
        if (GridTableColumn *pColumn = view()->columnByName(QLatin1String(spec.pName))) {
            pColumn->setCaption(tr(spec.pCaption));
            pColumn->setWidth(spec.width);
            pColumn->setEditorKind(spec.kind);
        }
    }
}

void ZlcDetachedUnitsList::OnSetGridStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(view());
}

void ZlcDetachedUnitsList::OnSaveUnitsGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcDetachedUnitsList::OnRestoreDefaultUnitsGridSettings()
{
    // The stored settings are reset first, because the set-up that follows loads the layout again
    // under the same name.
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnInitializeUnitsTable();
}
