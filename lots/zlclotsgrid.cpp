/*
 * Shows the lots query in a grid and tells the rest of the program which lot has the focus. reload
 * runs the query and, for a list with rows, puts the focus back through a short timer; from there
 * and from the view's own focus signal the row goes to evaluateFocus, which keeps the focused lot
 * and status and sends the signals. A layout reset only asks for a reload by signal, because the
 * condition and the bin flag are not kept here.
 */
#include "lots/zlclotsgrid.h"

#include <QFrame>
#include <QLayout>
#include <QSqlDatabase>
#include <QTimer>

#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "lots/lotslistsql.h"
#include "lots/zlclotsmodel.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxstatusdelegate.h"

namespace {

constexpr int kStylesDelayMs = 160;
constexpr int kFocusReportDelayMs = 10;
// A click moves the focus on press and reports its row on release; for this
// long after a focus change announced a lot, a row click announces none.
constexpr int kRowClickQuietMs = 200;

const char kLayoutName[] = "client_tbl_lots";
// The activation value every grid of the program uses (see ZlxQtitanGridCfg).
const int kColumnActivation = 48;

QSqlDatabase database()
{
    // The connection is looked up by name at each query, and false keeps the lookup from opening
    // it if it is closed.
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

} // namespace

ZlcLotsGrid::ZlcLotsGrid(QFrame *pHolder)
    : QObject(pHolder)
{
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    m_pModel = new ZlcLotsModel(m_pGrid);
    m_pStatusDelegate = new ZlxStatusDelegate(m_pGrid);
    // A condition that no lot meets gives the model its columns without rows; setupColumns needs
    // them, as it finds the columns by name.
    m_pModel->setQuery(
        LotsListSql::statement(QStringLiteral("LotID IS NULL"), false, ZlcGlobal::sharedSchemaFeatures()), database());

    pHolder->layout()->addWidget(m_pGrid);
    setupGrid();

    // Connected only after setupGrid, so a focus change during the first binding announces
    // nothing.
    connect(m_pView, &GridTableView::rowClicked, this, &ZlcLotsGrid::OnLotRowClicked);
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcLotsGrid::OnLotFocused);
    QTimer::singleShot(kStylesDelayMs, this, &ZlcLotsGrid::OnSetStyles);
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcLotsGrid::OnResetLotsGrid,
                                    &ZlcLotsGrid::OnSaveGridSettings, &ZlcLotsGrid::OnRestoreDefaultGridSettings);
}

// ---- columns and layout ---------------------------------------------------

void ZlcLotsGrid::setupGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    // Defaults first, then the saved layout over them: in the other order the fixed widths and the
    // hidden Uploaded column would replace what the user saved.
    setupColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    for (const char *pName : {"TotalUnits", "PendingUnits"}) {
        if (GridTableColumn *pColumn = m_pView->columnByName(QLatin1String(pName)))
            pColumn->setAlignment(Qt::AlignCenter);
    }
}

void ZlcLotsGrid::setupColumns()
{
    struct ColumnSpec {
        const char *pName;
        const char *pCaption; // nullptr: the field name
        int width;
        GridEditorKind kind;
    };
    static const ColumnSpec specs[] = {
        {"LotID", "Lot ID", 80, GridEditorKind::Text},
        {"Number", nullptr, 80, GridEditorKind::Text},
        {"Owner", nullptr, 100, GridEditorKind::Text},
        {"Customer", nullptr, 200, GridEditorKind::Text},
        {"Description", nullptr, 200, GridEditorKind::Text},
        {"Status", nullptr, 80, GridEditorKind::Delegate},
        {"Created", nullptr, 100, GridEditorKind::DateTime},
        {"Uploaded", nullptr, 100, GridEditorKind::DateTime},
        {"TotalUnits", "Total units", 100, GridEditorKind::Text},
        {"PendingUnits", "Pending units", 100, GridEditorKind::Text},
    };
    for (const ColumnSpec &spec : specs) {
        GridTableColumn *pColumn = m_pView->columnByName(QLatin1String(spec.pName));
        if (!pColumn)
            continue;
        pColumn->setCaption(spec.pCaption ? tr(spec.pCaption) : QLatin1String(spec.pName));
        pColumn->setWidth(spec.width);
        pColumn->setEditorKind(spec.kind);
    }
    if (GridTableColumn *pLotId = m_pView->columnByName(QStringLiteral("LotID")))
        pLotId->setFooterSummary(GridSummary::Count);
    if (GridTableColumn *pStatus = m_pView->columnByName(QStringLiteral("Status")))
        pStatus->setItemDelegate(m_pStatusDelegate);
    if (GridTableColumn *pUploaded = m_pView->columnByName(QStringLiteral("Uploaded")))
        pUploaded->setVisible(false);
    m_pView->setFooterVisible(true);
}

void ZlcLotsGrid::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcLotsGrid::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcLotsGrid::OnRestoreDefaultGridSettings()
{
    // The saved layout has to go before setupGrid, which would otherwise load it again.
    ZlcGridSettings::restoreDefaults(kLayoutName);
    setupGrid();
    emit reloadRequested();
}

void ZlcLotsGrid::OnResetLotsGrid()
{
    setupGrid();
    emit reloadRequested();
    ZlxQtitanGridCfg::resetGrid(m_pView);
}

// ---- the list and its focus -----------------------------------------------

void ZlcLotsGrid::reload(const QString &sCondition, bool bBin)
{
    // Read before setQuery, because the model reset can take the focus away.
    m_nFocusedRow = m_pView->focusedRow();
    m_pModel->setQuery(LotsListSql::statement(sCondition, bBin, ZlcGlobal::sharedSchemaFeatures()), database());

    if (m_pModel->rowCount() > 0) {
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcLotsGrid::OnLotFocus);
        return;
    }
    // evaluateFocus returns without a signal on an empty model, so the empty list is reported
    // here, even if no lot was focused before.
    m_nFocusedLotId = 0;
    m_nFocusedStatus = 1;
    m_bForcedNotice = false;
    emit focusEvaluated();
    emit lotClicked(0);
}

void ZlcLotsGrid::OnLotFocus()
{
    // With 5 rows left, a remembered row 7 becomes 4; a remembered -1 becomes 0.
    int row = m_nFocusedRow < 0 ? 0 : m_nFocusedRow;
    // The list may have become shorter than the row remembered.
    if (row >= m_pView->rowCount())
        row = m_pView->rowCount() - 1;
    if (row >= 0)
        m_pView->setFocusedRow(row);
    // The view need not signal when the row is already the focused one, so the focus is evaluated
    // here as well. If it did signal, this second pass finds the same lot and sends no second
    // lotClicked.
    evaluateFocus(m_pView->focusedRow());
}

void ZlcLotsGrid::OnLotFocused(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    evaluateFocus(newRow);
}

void ZlcLotsGrid::evaluateFocus(int row)
{
    const quint32 nPrevious = m_nFocusedLotId;
    m_nFocusedLotId = 0;
    m_nFocusedStatus = 1;
    if (m_pModel->rowCount() < 1)
        return;
    if (row >= 0 && row < m_pView->rowCount() && m_pView->isDataRow(row)) {
        m_nFocusedLotId = m_pView->modelIndex(row, ZlcLotsModel::ColLotId).data(Qt::EditRole).toUInt();
        const int status = m_pView->modelIndex(row, ZlcLotsModel::ColStatus).data(Qt::EditRole).toInt();
        // Any status but 0 and 2, such as 5, counts as closed.
        m_nFocusedStatus = (status == 0 || status == 2) ? status : 1;
    }
    emit focusEvaluated();
    // Going from lot 12 to lot 15 announces 15; a reload that lands on 12 again sends
    // focusEvaluated alone, unless announceNextFocus was called.
    if (m_nFocusedLotId != nPrevious || m_bForcedNotice) {
        emit lotClicked(m_nFocusedLotId);
        m_bForcedNotice = false;
        m_bNoticeOnRowClick = false;
        QTimer::singleShot(kRowClickQuietMs, this, &ZlcLotsGrid::OnResetEmitOnRowClick);
    }
}

// Sends the lot already in focus, not one read from pArgs, as the press has moved the focus by
// then; clicking the focused row again thus repeats its lotClicked.
void ZlcLotsGrid::OnLotRowClicked(RowClickEventArgs *pArgs)
{
    if (m_pModel->rowCount() > 0 && pArgs && pArgs->isDataRow() && m_bNoticeOnRowClick)
        emit lotClicked(m_nFocusedLotId);
}

void ZlcLotsGrid::OnResetEmitOnRowClick()
{
    m_bNoticeOnRowClick = true;
}
