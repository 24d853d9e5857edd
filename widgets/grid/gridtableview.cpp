/*
 * Ties the row model, the table widget, the columns and the helper objects of a grid together and
 * owns the state they share: focus, selection, sorting and the cell being edited. Focus, anchor
 * and selection are kept as row tokens, which outlive a new row order, and are turned into display
 * rows when needed. Operations that move rows follow one pattern: post the open editor, remember
 * the old selection and focus, change the row model, then repair the state. commitState() finally
 * compares the result with what was last reported and emits the signals for real differences.
 */
#include "widgets/grid/gridtableview.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSet>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/columngroupargs.h"
#include "widgets/grid/gridcolumnsizer_p.h"
#include "widgets/grid/gridfilterbar_p.h"
#include "widgets/grid/gridgrouppanel_p.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridfooter_p.h"
#include "widgets/grid/gridheaderview_p.h"
#include "widgets/grid/griditemdelegate_p.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridrowmodel_p.h"
#include "widgets/grid/gridtablewidget_p.h"
#include "widgets/grid/gridviewinput_p.h"
#include "widgets/grid/gridzoom_p.h"
#include "widgets/grid/rowclickeventargs.h"


// The sizer has to exist before the zoom object, which is handed its raw pointer. The zoom's
// overlay callback captures the grid, not the view.
GridTableView::GridTableView(Grid *pGrid, GridTableWidget *pWidget)
    : QObject(pGrid), m_pGrid(pGrid), m_pWidget(pWidget), m_pRows(new GridRowModel(this)),
      m_pDelegate(new GridItemDelegate(this, m_pRows, this)), m_pController(new GridModelController(this)),
      m_pSizer(std::make_unique<GridColumnSizer>(this)),
      m_pZoom(std::make_unique<GridZoom>(GridZoom::Pieces{
          pWidget, pGrid->footer(), pGrid->groupPanel(), pGrid->filterBar(), m_pSizer.get(),
          [pGrid](int percent) { pGrid->showZoomOverlay(percent); }})),
      m_pInput(std::make_unique<GridViewInput>(this)),
      m_selection(m_pRows), m_resetSelection(m_pRows)
{
    qRegisterMetaType<GridSelection *>();
    // These checks run on demand and read the current flags, which is why setReadOnly() and a
    // column's setEditable() need not tell the row model. Columns of the Delegate kind are painted
    // by their own delegate and are refused here whatever their flag says.
    m_pRows->setEditableCheck([this](int modelColumn) {
        GridTableColumn *pColumn = column(modelColumn);
        return pColumn && pColumn->isEditable() && !m_bReadOnly && pColumn->editorKind() != GridEditorKind::Delegate;
    });
    m_pRows->setCaptionProvider([this](int modelColumn) {
        GridTableColumn *pColumn = column(modelColumn);
        return pColumn ? pColumn->caption() : QString();
    });
    // The row model gets its texts from keyText(), the same conversion setFilterValues() uses. If
    // the two differed, a filter set from code would not match the rows it names.
    m_pRows->setTextProvider([this](int modelColumn, const QVariant &value) { return keyText(modelColumn, value); });
    m_pWidget->setGridView(this);
    m_pWidget->setModel(m_pRows);
    m_pWidget->setItemDelegate(m_pDelegate);
    m_pWidget->gridHeader()->setGridView(this);

    connect(m_pRows, &GridRowModel::sourceAboutToBeReset, this, &GridTableView::onSourceAboutToBeReset);
    connect(m_pRows, &GridRowModel::sourceReset, this, &GridTableView::onSourceReset);
    connect(m_pRows, &GridRowModel::sourceRowsInserted, this, &GridTableView::onSourceRowsInserted);
    connect(m_pRows, &GridRowModel::sourceRowsRemoved, this, &GridTableView::onSourceRowsRemoved);
    connect(m_pRows, &GridRowModel::sourceDataChanged, this, &GridTableView::onSourceDataChanged);
    // A change in the column structure binds the same model again. That deletes the column objects
    // and makes new ones, so settings made on the old columns are gone afterwards.
    connect(m_pRows, &GridRowModel::sourceColumnsChanged, this, [this] { setModel(model()); });
    connect(m_pRows, &GridRowModel::rowsRearranged, this, [this] { afterRearrange(m_selection, m_shownFocus); });
    QHeaderView *pHeader = m_pWidget->horizontalHeader();
    connect(pHeader, &QHeaderView::sectionResized, this,
            [this](int logical, int, int newSize) { m_pSizer->sectionResized(logical, newSize); });
    connect(pHeader, &QHeaderView::sectionClicked, this, &GridTableView::onHeaderClicked);
    // Moving a header section by hand or in code can break up the pinned blocks, so they are put
    // back after a move. The moves made while doing so arrive here again and are stopped by
    // m_bArrangingPins.
    connect(pHeader, &QHeaderView::sectionMoved, this, [this] { arrangePinnedColumns(); });

    m_pZoom->setBaseFont(m_pWidget->font());
    m_pZoom->apply();
}

GridTableView::~GridTableView() = default;

// ---- binding --------------------------------------------------------------

void GridTableView::setModel(QAbstractItemModel *pModel)
{
    // The editor and the snapshot come first, while the old model is still bound: afterwards the
    // old tokens can no longer be mapped to display rows. The sort is dropped because it is held
    // as a column number of the old model. The columns are rebuilt before finishReset(), which
    // needs them to pick the focused column.
    postEditor();
    onSourceAboutToBeReset();
    m_sortColumn = -1;
    m_sortOrder = GridSortOrder::None;
    m_pRows->setSourceModel(pModel);
    m_pSizer->forgetContent();
    rebuildColumns();
    if (hasCountSummary())
        m_pRows->fetchAll();
    finishReset();
}

QAbstractItemModel *GridTableView::model() const
{
    return m_pRows->sourceModel();
}

void GridTableView::rebuildColumns()
{
    // Column objects live only until the next binding. A pointer kept from before this call is
    // dangling after it.
    qDeleteAll(m_columns);
    m_columns.clear();
    m_byName.clear();
    QAbstractItemModel *pModel = model();
    const int count = pModel ? pModel->columnCount() : 0;
    for (int modelColumn = 0; modelColumn < count; ++modelColumn) {
        const QString sName = pModel->headerData(modelColumn, Qt::Horizontal, Qt::DisplayRole).toString();
        auto *pColumn = new GridTableColumn(this, modelColumn, sName);
        m_columns.append(pColumn);
        // With duplicate header names the first column keeps the name. The later ones can still be
        // reached by their model index.
        if (!m_byName.contains(sName))
            m_byName.insert(sName, pColumn);
    }
    m_pSizer->setUpNewColumns();
    m_focusColumn = firstVisibleColumn();
    updateSortIndicator();
}

// Receives the notification of a column setter after the value has been stored. Changes of look
// fall through to the default case, as the repaint at the end covers them.
void GridTableView::columnChanged(GridTableColumn *pColumn, int change)
{
    switch (change) {
    case GridTableColumn::CaptionChange:
        // Calls applyWidth() only if the computed width differs from the current one. In that case
        // a nested WidthChange comes back here and updates the header.
        pColumn->fitDefaultWidth(m_pSizer->captionWidth(pColumn));
        break;
    case GridTableColumn::WidthChange:
        m_pSizer->applyToHeader(pColumn);
        break;
    case GridTableColumn::VisibilityChange:
        m_pSizer->applyToHeader(pColumn);
        // The header was updated just above, so firstVisibleColumn() already skips the column that
        // has been hidden and cannot return it again.
        if (m_focusColumn == pColumn->modelColumn() && !pColumn->isVisible())
            m_focusColumn = firstVisibleColumn();
        break;
    case GridTableColumn::SortChange:
        // Setting None on a column that is not the sorted one must leave the other column's
        // sorting alone, hence the comparison.
        if (pColumn->sortOrder() == GridSortOrder::None) {
            if (m_sortColumn == pColumn->modelColumn())
                clearSorting();
        } else {
            runSort(pColumn, pColumn->sortOrder());
        }
        break;
    case GridTableColumn::PinChange:
        arrangePinnedColumns();
        break;
    case GridTableColumn::GroupChange:
        updateGroupingWidgets();
        break;
    case GridTableColumn::FooterChange:
        // A count needs the rows of a model that loads in portions. While the footer is hidden the
        // loading is put off, and setFooterVisible() makes up for it.
        if (pColumn->footerSummary() == GridSummary::Count && m_bFooterVisible)
            m_pRows->fetchAll();
        break;
    default:
        break;
    }
    m_pWidget->horizontalHeader()->viewport()->update();
    m_pWidget->viewport()->update();
    updateFooter();
}

int GridTableView::rowCount() const
{
    return m_pRows->rowCount();
}

bool GridTableView::isDataRow(int row) const
{
    return m_pRows->sourceRow(row) >= 0;
}

bool GridTableView::isGroupRow(int row) const
{
    return m_pRows->isGroupRow(row);
}

int GridTableView::modelRow(int row) const
{
    return m_pRows->sourceRow(row);
}

QModelIndex GridTableView::modelIndex(int row, int modelColumn) const
{
    return m_pRows->sourceIndex(row, modelColumn);
}

void GridTableView::scrollToRow(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    // The column at the left edge of the header is used as the target, so that bringing a row into
    // view does not also scroll the grid sideways. logicalIndexAt() gives -1 if no section lies
    // there.
    int logical = m_pWidget->horizontalHeader()->logicalIndexAt(0);
    if (logical < 0)
        logical = firstVisibleColumn();
    if (logical < 0)
        return;
    m_pWidget->scrollTo(m_pRows->index(row, logical), QAbstractItemView::EnsureVisible);
}

QRect GridTableView::cellRect(int row, GridTableColumn *pColumn) const
{
    if (!pColumn || row < 0 || row >= rowCount())
        return QRect();
    // visualRect() answers in viewport coordinates; callers get the rectangle in the coordinates
    // of the grid widget.
    const QRect rect = m_pWidget->visualRect(m_pRows->index(row, pColumn->modelColumn()));
    return QRect(m_pWidget->viewport()->mapTo(m_pGrid, rect.topLeft()), rect.size());
}

GridTableColumn *GridTableView::columnByName(const QString &sFieldName) const
{
    return m_byName.value(sFieldName, nullptr);
}

GridTableColumn *GridTableView::column(int modelColumn) const
{
    return modelColumn >= 0 && modelColumn < m_columns.size() ? m_columns.at(modelColumn) : nullptr;
}

GridTableColumn *GridTableView::columnByCaption(const QString &sCaption) const
{
    for (GridTableColumn *pColumn : m_columns)
        if (pColumn->caption() == sCaption)
            return pColumn;
    return nullptr;
}

bool GridTableView::isCellEditable(int row, GridTableColumn *pColumn) const
{
    if (!pColumn || row < 0 || row >= rowCount())
        return false;
    // The answer comes from the row model's flags, where the edit check installed in the
    // constructor takes effect.
    return m_pRows->flags(m_pRows->index(row, pColumn->modelColumn())) & Qt::ItemIsEditable;
}

void GridTableView::setReadOnly(bool bReadOnly)
{
    // Posted before the flag changes, while the cell being edited still counts as editable.
    if (bReadOnly)
        postEditor();
    m_bReadOnly = bReadOnly;
}

// ---- source events --------------------------------------------------------

void GridTableView::onSourceAboutToBeReset()
{
    postEditor();
    // Taken before the source changes, because display rows can be computed only from the mapping
    // still in place. m_resetRows stores the result itself: asking m_resetSelection for its rows
    // after the reset would resolve the old tokens against the new rows.
    m_resetFocusDisplay = focusedRow();
    m_resetSelection = m_selection;
    m_resetRows = m_selection.rows();
}

void GridTableView::onSourceReset()
{
    // A new list (another lot's units, a refresh) may hold wider values.
    m_pSizer->forgetContent();
    // The columns survive a reset of the same model, so the remembered sort column still applies
    // and the new rows are put in that order before the focus is placed.
    if (m_sortColumn >= 0)
        sortRows(column(m_sortColumn), m_sortOrder);
    if (hasCountSummary() && m_bFooterVisible)
        m_pRows->fetchAll();
    finishReset();
}

// Shared end of setModel() and a source reset; both must have called onSourceAboutToBeReset()
// first. With the focus on display row 7 and five rows left, the focus goes to row 4. Without an
// earlier focus it goes to row 0, and with no rows it becomes -1.
void GridTableView::finishReset()
{
    // The focus keeps its display index, clamped to the new rows, and is
    // then the only selection; each signal fires once if its value changed.
    const int rows = rowCount();
    int focus = -1;
    if (rows > 0)
        focus = m_resetFocusDisplay < 0 ? 0 : qMin(m_resetFocusDisplay, rows - 1);
    m_focusModelRow = m_pRows->rowToken(focus);
    m_anchorModelRow = m_focusModelRow;
    m_selection = singleSelection(m_focusModelRow);
    if (m_focusColumn < 0 || !column(m_focusColumn))
        m_focusColumn = firstVisibleColumn();

    const int oldFocus = m_shownFocus;
    m_shownFocus = focus;
    if (oldFocus != focus)
        emit focusRowChanged(oldFocus, focus);
    const QList<int> newRows = m_selection.rows();
    // Old and new selection are compared by display row, since a token from before the reset may
    // name a different record now. If row 3 was selected before and is again, no signal is sent
    // although its contents may differ; refreshSelection() emits without such a comparison.
    if (QSet<int>(m_resetRows.begin(), m_resetRows.end()) != QSet<int>(newRows.begin(), newRows.end()))
        emit selectionChanged(&m_selection, &m_resetSelection);
    m_pSizer->fitToFirstRows();
    m_pWidget->viewport()->update();
    updateFooter();
    emit m_pController->changed();
}

void GridTableView::onSourceRowsInserted(int first, int count)
{
    // Tokens of data rows are source row numbers and have to follow the insertion. With three rows
    // inserted at 2, token 4 becomes 7 and token 1 stays. Negative tokens are below first and
    // remain as they are.
    m_selection.shift(first, count);
    // Copied after the renumbering, so that commitState() does not mistake the new numbers for a
    // new selection.
    const GridSelection shifted = m_selection;
    if (m_focusModelRow >= first)
        m_focusModelRow += count;
    if (m_anchorModelRow >= first)
        m_anchorModelRow += count;
    if (m_sortColumn >= 0)
        sortRows(column(m_sortColumn), m_sortOrder);
    if (m_focusModelRow < 0 && rowCount() > 0) {
        m_focusModelRow = m_pRows->rowToken(0);
        m_anchorModelRow = m_focusModelRow;
        m_selection = singleSelection(m_focusModelRow);
    }
    keepFocusShown(m_shownFocus);
    commitState(shifted);
    m_pSizer->fitToFirstRows();
    updateFooter();
    updateGroupingWidgets();
    emit m_pController->changed();
}

void GridTableView::onSourceRowsRemoved(int first, int count)
{
    // Both the old and the renumbered selection are kept to tell a removal from a mere move. If
    // rows 4 and 5 go, a selection of 2 and 8 becomes 2 and 6: the counts agree, so the comparison
    // at the end uses the renumbered copy and finds no change. Had row 5 been selected, the counts
    // would differ and the old copy would be used.
    const GridSelection old = m_selection;
    m_selection.shift(first, -count);
    GridSelection shifted = m_selection;
    const bool bFocusGone = m_focusModelRow >= first && m_focusModelRow < first + count;
    if (bFocusGone) {
        const int rows = rowCount();
        // The row that moved up into the place of the removed one takes the focus. If the focus
        // was displayed at 9 and eight rows remain, it goes to row 7.
        m_focusModelRow = rows > 0 ? m_pRows->rowToken(qMin(m_shownFocus, rows - 1)) : -1;
    } else if (m_focusModelRow >= first + count) {
        m_focusModelRow -= count;
    }
    if (m_anchorModelRow >= first && m_anchorModelRow < first + count)
        m_anchorModelRow = m_focusModelRow;
    else if (m_anchorModelRow >= first + count)
        m_anchorModelRow -= count;
    keepFocusShown(m_shownFocus);
    m_selection.keepShown();
    if (m_selection.isEmpty() && m_focusModelRow != -1)
        m_selection = singleSelection(m_focusModelRow);
    updateGroupingWidgets();
    // Rows that left the selection change it; rows that only moved do not.
    commitState(old.count() == shifted.count() ? shifted : old);
    updateFooter();
    emit m_pController->changed();
}

void GridTableView::onSourceDataChanged()
{
    updateFooter();
    emit m_pController->changed();
}

// ---- focus and selection --------------------------------------------------

GridSelection GridTableView::singleSelection(int modelRow) const
{
    // Given -1 this returns an empty selection, because append() refuses that token. Callers can
    // therefore pass the focus token without checking it.
    GridSelection selection(m_pRows);
    selection.append(modelRow);
    return selection;
}

int GridTableView::focusedRow() const
{
    return m_pRows->displayRow(m_focusModelRow);
}

void GridTableView::setFocusedRow(int row, bool bSelect)
{
    if (row < 0 || row >= rowCount())
        return;
    const int modelRow = m_pRows->rowToken(row);
    m_anchorModelRow = modelRow;
    // Without bSelect the focus and the anchor move while the selected rows stay as they are.
    applyFocusAndSelection(modelRow, bSelect ? singleSelection(modelRow) : m_selection);
}

void GridTableView::clearFocusedRow()
{
    postEditor();
    // Only the focus goes. The selection is handed to commitState() unchanged, so at most
    // focusRowChanged is emitted.
    m_focusModelRow = -1;
    commitState(m_selection);
}

GridTableColumn *GridTableView::focusedColumn() const
{
    return column(m_focusColumn);
}

void GridTableView::setFocusedColumn(GridTableColumn *pColumn)
{
    // A column of another view is refused, since its model column number would point at an
    // unrelated column here.
    if (!pColumn || pColumn->view() != this)
        return;
    postEditor();
    m_focusColumn = pColumn->modelColumn();
    const int row = focusedRow();
    if (row >= 0)
        m_pWidget->scrollTo(m_pRows->index(row, m_focusColumn));
    m_pWidget->viewport()->update();
}

void GridTableView::applyFocusAndSelection(int focusModelRow, const GridSelection &selection)
{
    // The editor is posted before the old selection is copied, so that changes caused by posting
    // are not counted as part of this step.
    postEditor();
    const GridSelection old = m_selection;
    m_focusModelRow = focusModelRow;
    m_selection = selection;
    commitState(old);
    scrollToRow(focusedRow());
}

// Reports the difference between the present state and the last reported one. The caller passes
// the selection from before its change; the old focus comes from m_shownFocus. A focus that keeps
// its row but moves to another display index is reported too.
void GridTableView::commitState(const GridSelection &oldSelection)
{
    m_pWidget->viewport()->update();
    const int focus = focusedRow();
    if (focus != m_shownFocus) {
        const int oldFocus = m_shownFocus;
        // Stored before the signal, so that a slot which changes the focus again starts from the
        // new value and does not report this step twice.
        m_shownFocus = focus;
        emit focusRowChanged(oldFocus, focus);
    }
    // Only membership counts. The same rows in another order do not raise the signal.
    if (!m_selection.sameRows(oldSelection)) {
        // The signal takes a pointer that is not const, so it gets a local copy. That copy is gone
        // when the signal returns, and a slot must not keep the pointer.
        GridSelection old = oldSelection;
        emit selectionChanged(&m_selection, &old);
    }
}

void GridTableView::setSelectionPolicy(GridSelectionPolicy policy)
{
    m_policy = policy;
    // Only a selection of several rows has to be cut down to the focused one. A single selected
    // row stays selected even if the focus is elsewhere.
    if (policy == GridSelectionPolicy::SingleRow && m_selection.count() > 1) {
        const GridSelection old = m_selection;
        m_selection = singleSelection(m_focusModelRow);
        commitState(old);
    }
}

void GridTableView::clearSelection()
{
    const GridSelection old = m_selection;
    m_selection.clear();
    commitState(old);
}

void GridTableView::selectRow(int row, GridSelectMode mode)
{
    if (row < 0 || row >= rowCount())
        return;
    const int modelRow = m_pRows->rowToken(row);
    // Under the single row policy each mode ends up replacing the selection, except for a toggle
    // on a selected row, which removes it. Replacing also moves focus and anchor to the row, while
    // the paths that add or remove leave both where they are.
    if (mode == GridSelectMode::Replace || m_policy == GridSelectionPolicy::SingleRow) {
        if (mode == GridSelectMode::Toggle && m_selection.containsModelRow(modelRow)) {
            GridSelection selection = m_selection;
            selection.remove(modelRow);
            applyFocusAndSelection(m_focusModelRow, selection);
            return;
        }
        setFocusedRow(row, true);
        return;
    }
    GridSelection selection = m_selection;
    if (mode == GridSelectMode::Toggle && selection.containsModelRow(modelRow))
        selection.remove(modelRow);
    else
        selection.append(modelRow);
    applyFocusAndSelection(m_focusModelRow, selection);
}

// Emits selectionChanged even if the same row was selected before. A selection of several rows is
// reduced to the focused one.
void GridTableView::refreshSelection()
{
    GridSelection old = m_selection;
    m_selection = singleSelection(m_focusModelRow);
    m_pWidget->viewport()->update();
    emit selectionChanged(&m_selection, &old);
}

GridSelection GridTableView::rangeSelection(int fromRow, int toRow) const
{
    GridSelection selection(m_pRows);
    // An anchor that is not displayed arrives as a negative row; the range then consists of the
    // target row alone.
    if (fromRow < 0)
        fromRow = toRow;
    // Walks from the anchor towards the target, which keeps the order of selection: from 7 to 4
    // the rows are added as 7, 6, 5, 4. The loop ends on reaching toRow, so toRow has to be an
    // existing row.
    const int step = toRow >= fromRow ? 1 : -1;
    for (int row = fromRow;; row += step) {
        selection.append(m_pRows->rowToken(row));
        if (row == toRow)
            break;
    }
    return selection;
}

void GridTableView::moveFocusByUser(int row, Qt::KeyboardModifiers modifiers)
{
    const int rows = rowCount();
    if (rows == 0)
        return;
    row = qBound(0, row, rows - 1);
    const int modelRow = m_pRows->rowToken(row);
    // With Shift the anchor is left alone, so successive moves span from the same row. With the
    // anchor at 3, a move to 6 selects 3 to 6, and a following move to 2 selects only 3 and 2.
    if (m_policy == GridSelectionPolicy::MultiRow && (modifiers & Qt::ShiftModifier)) {
        applyFocusAndSelection(modelRow, rangeSelection(m_pRows->displayRow(m_anchorModelRow), row));
        return;
    }
    m_anchorModelRow = modelRow;
    applyFocusAndSelection(modelRow, singleSelection(modelRow));
}

int GridTableView::firstVisibleColumn() const
{
    QHeaderView *pHeader = m_pWidget->horizontalHeader();
    // Goes by visual position, because users can reorder columns and the first model column need
    // not be the leftmost.
    for (int visual = 0; visual < pHeader->count(); ++visual) {
        const int logical = pHeader->logicalIndex(visual);
        if (!pHeader->isSectionHidden(logical))
            return logical;
    }
    return -1;
}

int GridTableView::nextVisibleColumn(int modelColumn, int step) const
{
    QHeaderView *pHeader = m_pWidget->horizontalHeader();
    if (modelColumn < 0)
        return firstVisibleColumn();
    // step counts visual positions and must not be 0, or the loop would stay on a hidden column.
    // At either edge there is no wrapping: the column passed in is returned.
    for (int visual = pHeader->visualIndex(modelColumn) + step; visual >= 0 && visual < pHeader->count(); visual += step) {
        const int logical = pHeader->logicalIndex(visual);
        if (!pHeader->isSectionHidden(logical))
            return logical;
    }
    return modelColumn;
}

// ---- sorting --------------------------------------------------------------

void GridTableView::setSortingEnabled(bool bEnabled)
{
    m_bSortingEnabled = bEnabled;
}

GridTableColumn *GridTableView::sortColumn() const
{
    return column(m_sortColumn);
}

void GridTableView::onHeaderClicked(int logical)
{
    GridTableColumn *pColumn = column(logical);
    if (!m_bSortingEnabled || !pColumn)
        return;
    // A click on the sorted column turns ascending into descending and descending back into
    // ascending. A click on another column starts ascending.
    const GridSortOrder order = m_sortColumn == logical && m_sortOrder == GridSortOrder::Ascending
                                    ? GridSortOrder::Descending
                                    : GridSortOrder::Ascending;
    runSort(pColumn, order);
}

// Sorts the row model and keeps the sort state, but does not report a moved focus. runSort() adds
// that step, while the source event handlers commit after their own repairs.
bool GridTableView::sortRows(GridTableColumn *pColumn, GridSortOrder order)
{
    bool bCancel = false;
    // bCancel is written by the slots, so they have to be connected directly and run before emit
    // returns.
    emit m_pController->aboutToBeSorted(bCancel);
    if (!bCancel) {
        postEditor();
        m_sortColumn = pColumn && order != GridSortOrder::None ? pColumn->modelColumn() : -1;
        m_sortOrder = m_sortColumn >= 0 ? order : GridSortOrder::None;
        // The remaining rows are loaded first, since rows arriving after the sort would not be in
        // order.
        m_pRows->fetchAll();
        m_pRows->sortBy(m_sortColumn, m_sortOrder == GridSortOrder::Descending);
    }
    // Also runs after a cancelled sort. setSortOrder() has by then stored the wanted order in the
    // column, and this puts back the one that is in force.
    updateSortIndicator();
    if (!bCancel)
        emit m_pController->sortCompleted();
    return !bCancel;
}

bool GridTableView::runSort(GridTableColumn *pColumn, GridSortOrder order)
{
    if (!model())
        return false;
    if (!sortRows(pColumn, order))
        return false;
    // Sorting changes no tokens, so the selection is passed as its own old state and only the
    // display index of the focus can be reported.
    commitState(m_selection);
    scrollToRow(focusedRow());
    return true;
}

void GridTableView::clearSorting()
{
    // Unlike sortRows() this does not emit aboutToBeSorted or sortCompleted, so a slot cannot stop
    // it.
    postEditor();
    m_sortColumn = -1;
    m_sortOrder = GridSortOrder::None;
    m_pRows->sortBy(-1, false);
    updateSortIndicator();
    commitState(m_selection);
}

void GridTableView::updateSortIndicator()
{
    // Writes the member directly. Going through setSortOrder() would notify the view and start
    // another sort.
    for (GridTableColumn *pColumn : qAsConst(m_columns))
        pColumn->m_sortOrder = pColumn->modelColumn() == m_sortColumn ? m_sortOrder : GridSortOrder::None;
    m_pWidget->horizontalHeader()->viewport()->update();
}

// ---- editing --------------------------------------------------------------

bool GridTableView::isEditing() const
{
    return m_pDelegate->openEditor() != nullptr;
}

void GridTableView::showEditor()
{
    // The column's edit triggers are not consulted on this path. A missing focus is harmless here,
    // as openEditor() refuses a negative row and a null column.
    openEditor(focusedRow(), focusedColumn());
}

void GridTableView::postEditor()
{
    m_pWidget->postOpenEditor();
}

bool GridTableView::triggerAllows(GridTableColumn *pColumn, GridEditTrigger trigger) const
{
    return pColumn && pColumn->editTriggers().testFlag(trigger);
}

bool GridTableView::openEditor(int row, GridTableColumn *pColumn, QKeyEvent *pTyped)
{
    if (isEditing() || !isCellEditable(row, pColumn))
        return false;
    if (pColumn->editorKind() == GridEditorKind::CheckBox) {
        toggleCheck(row, pColumn);
        return true;
    }
    // Announced before the editor exists, so that a slot can still swap the
    // combo list the editor is about to show.
    EditorEventArgs args(row, pColumn, modelIndex(row, pColumn->modelColumn()));
    emit editorStarting(&args);
    // The slots may have opened an editor themselves or made the cell read-only, so both
    // conditions are tested again.
    if (isEditing() || !isCellEditable(row, pColumn))
        return false;
    // Built after the signal, because a slot that changed the model could have left an earlier
    // index outdated.
    const QModelIndex index = m_pRows->index(row, pColumn->modelColumn());
    m_editRow = row;
    m_editColumn = pColumn->modelColumn();
    m_focusColumn = m_editColumn;
    // NoUpdate moves Qt's current index without touching Qt's own selection. The selected rows are
    // kept in m_selection.
    m_pWidget->selectionModel()->setCurrentIndex(index, QItemSelectionModel::NoUpdate);
    m_pWidget->scrollTo(index);
    m_pWidget->edit(index);
    QWidget *pEditor = m_pDelegate->openEditor();
    // No editor came up although editorStarting has been sent. editorClosed() sends the matching
    // editorStopped and forgets the cell.
    if (!pEditor) {
        editorClosed();
        return false;
    }
    if (pTyped) {
        QWidget *pTarget = pEditor->focusProxy() ? pEditor->focusProxy() : pEditor;
        // A typing combo takes the key in its line edit, where the validator sees it.
        if (auto *pCombo = qobject_cast<QComboBox *>(pEditor); pCombo && pCombo->lineEdit())
            pTarget = pCombo->lineEdit();
        // With the old text selected, the typed key replaces it: typing 5 into a cell that holds
        // 12 starts with 5 and not with 125.
        if (auto *pLine = qobject_cast<QLineEdit *>(pTarget))
            pLine->selectAll();
        // The key was pressed before the editor existed, so a copy of the event is delivered to
        // it. sendEvent() works synchronously, which allows the event to live on the stack.
        QKeyEvent typed(QEvent::KeyPress, pTyped->key(), pTyped->modifiers(), pTyped->text());
        QApplication::sendEvent(pTarget, &typed);
    }
    return true;
}

// Changes the value in one step without an editor widget, but sends both editing signals, so slots
// see the same sequence as for other cells. The kind of value is kept: a checked number becomes 0
// and an unchecked one 1, while other values become a bool.
void GridTableView::toggleCheck(int row, GridTableColumn *pColumn)
{
    EditorEventArgs args(row, pColumn, modelIndex(row, pColumn->modelColumn()));
    emit editorStarting(&args);
    const QModelIndex source = args.modelIndex();
    const QVariant value = source.data(Qt::EditRole);
    const bool bOn = GridItemDelegate::isCheckedValue(value);
    const QVariant next = GridItemDelegate::isNumericValue(value) ? QVariant(bOn ? 0 : 1) : QVariant(!bOn);
    model()->setData(source, next, Qt::EditRole);
    emit editorStopped(&args);
}

void GridTableView::editorClosed()
{
    // m_editRow doubles as the mark that an edit is under way. A second call for the same editor
    // finds -1 and sends nothing.
    if (m_editRow < 0)
        return;
    EditorEventArgs args(m_editRow, column(m_editColumn), modelIndex(m_editRow, m_editColumn));
    // Reset before the signal, so that a slot can open the next editor and the cell recorded for
    // it is not wiped out afterwards. The arguments were built above while the old values were
    // still there.
    m_editRow = -1;
    m_editColumn = -1;
    emit editorStopped(&args);
}

// ---- input ----------------------------------------------------------------

bool GridTableView::cellButtonVisible(int row, GridTableColumn *pColumn) const
{
    if (!pColumn || row < 0 || isGroupRow(row))
        return false;
    switch (pColumn->cellButton()) {
    case GridCellButton::Always:
        return true;
    case GridCellButton::FocusedRow:
        // Only the focused cell carries it: a button on every cell of the
        // current row would sit over the highlight the user reads.
        return row == focusedRow() && pColumn->modelColumn() == m_focusColumn;
    case GridCellButton::None:
        break;
    }
    return false;
}

// ---- look -----------------------------------------------------------------

void GridTableView::setFooterVisible(bool bVisible)
{
    m_bFooterVisible = bVisible;
    // Loads the rows that were left unloaded while the footer was hidden, so that the count is
    // complete when it appears.
    if (bVisible && hasCountSummary())
        m_pRows->fetchAll();
    m_pGrid->footer()->setVisible(bVisible);
    updateFooter();
}

bool GridTableView::hasCountSummary() const
{
    for (GridTableColumn *pColumn : m_columns)
        if (pColumn->footerSummary() == GridSummary::Count)
            return true;
    return false;
}

QString GridTableView::footerText(GridTableColumn *pColumn) const
{
    if (!pColumn || pColumn->footerSummary() != GridSummary::Count)
        return QString();
    // Count reads no data: it is the number of data rows that pass the
    // filter, those inside collapsed groups included.
    return QStringLiteral("Count: %1").arg(m_pRows->dataRowCount());
}

void GridTableView::updateFooter()
{
    m_pGrid->footer()->update();
}

void GridTableView::setZoomFactor(double factor)
{
    m_pZoom->setFactor(factor);
}

double GridTableView::zoomFactor() const
{
    return m_pZoom->factor();
}

void GridTableView::setZoomEnabled(bool bEnabled)
{
    m_pZoom->setEnabled(bEnabled);
}

bool GridTableView::isZoomEnabled() const
{
    return m_pZoom->isEnabled();
}

void GridTableView::setColumnPinningEnabled(GridPinSide side, bool bEnabled)
{
    if (side == GridPinSide::Left)
        m_bPinLeft = bEnabled;
    else if (side == GridPinSide::Right)
        m_bPinRight = bEnabled;
    arrangePinnedColumns();
}

void GridTableView::arrangePinnedColumns()
{
    // moveSection() emits sectionMoved, which is connected to this method. Without the flag each
    // move below would start a nested pass over a half-arranged header.
    if (m_bArrangingPins || m_bLoadingLayout)
        return;
    // Frozen columns go to their edge of the header order, keeping their own
    // order, so that nothing scrolls permanently under a strip.
    m_bArrangingPins = true;
    QHeaderView *pHeader = m_pWidget->horizontalHeader();
    auto frozenOn = [this](int logical, GridPinSide side) {
        GridTableColumn *pColumn = column(logical);
        return pColumn && pColumn->pinned() == side && isColumnPinningEnabled(side);
    };
    // Collects the left columns from left to right. With the order A B C D and B and D pinned, B
    // moves to 0 and then D to 1, giving B D A C. A move to the left does not disturb the
    // positions still to be visited.
    int next = 0;
    for (int visual = 0; visual < pHeader->count(); ++visual) {
        if (!frozenOn(pHeader->logicalIndex(visual), GridPinSide::Left))
            continue;
        if (visual != next)
            pHeader->moveSection(visual, next);
        ++next;
    }
    // Mirrors the first pass from the right end and stops before the left block. With the order A
    // B C D and A and C pinned right, C moves to 3 and then A to 2, giving B D A C.
    int last = pHeader->count() - 1;
    for (int visual = pHeader->count() - 1; visual >= next; --visual) {
        if (!frozenOn(pHeader->logicalIndex(visual), GridPinSide::Right))
            continue;
        if (visual != last)
            pHeader->moveSection(visual, last);
        --last;
    }
    m_bArrangingPins = false;
    pHeader->viewport()->update();
    m_pWidget->viewport()->update();
    updateFooter();
}

bool GridTableView::isColumnPinningEnabled(GridPinSide side) const
{
    return side == GridPinSide::Left ? m_bPinLeft : (side == GridPinSide::Right ? m_bPinRight : false);
}

void GridTableView::setPalette(const QPalette &palette)
{
    // Roles not set here resolve from the grid widget's palette.
    m_pWidget->setPalette(palette);
    m_pGrid->footer()->setPalette(palette);
    m_pGrid->groupPanel()->setPalette(palette);
    m_pGrid->filterBar()->setPalette(palette);
}

QPalette GridTableView::palette() const
{
    return m_pWidget->palette();
}

void GridTableView::setAlternatingRowColors(bool bOn)
{
    m_pWidget->setAlternatingRowColors(bOn);
}

void GridTableView::setGridLineColor(const QColor &color)
{
    m_gridLineColor = color;
    m_pWidget->viewport()->update();
}

void GridTableView::setRowHeight(int height)
{
    m_pZoom->setRowHeight(height);
}

int GridTableView::rowHeight() const
{
    return m_pZoom->rowHeight();
}

void GridTableView::setHeaderHeight(int height)
{
    m_pZoom->setHeaderHeight(height);
}

int GridTableView::headerHeight() const
{
    return m_pZoom->headerHeight();
}

void GridTableView::setHeaderBackground(const QBrush &brush)
{
    m_headerBackground = brush;
    m_pWidget->horizontalHeader()->viewport()->update();
}

void GridTableView::setTextColor(const QColor &color)
{
    m_textColor = color;
    m_pWidget->horizontalHeader()->viewport()->update();
}

void GridTableView::setColumnsMovable(bool bMovable)
{
    m_pWidget->horizontalHeader()->setSectionsMovable(bMovable);
}

void GridTableView::setColumnsResizable(bool bResizable)
{
    QHeaderView *pHeader = m_pWidget->horizontalHeader();
    for (GridTableColumn *pColumn : qAsConst(m_columns)) {
        // A minimum equal to a maximum above 0 fixes the width, so such a column stays fixed even
        // if resizing is switched on for the view.
        const bool bFixed = pColumn->minWidth() > 0 && pColumn->minWidth() == pColumn->maxWidth();
        pHeader->setSectionResizeMode(pColumn->modelColumn(),
                                      bResizable && !bFixed ? QHeaderView::Interactive : QHeaderView::Fixed);
    }
    m_bColumnsResizable = bResizable;
}

void GridTableView::setCellFocusFrame(bool bOn)
{
    m_bCellFocusFrame = bOn;
    m_pWidget->viewport()->update();
}

// The position is the visual one and includes hidden columns. The column must not be null.
int GridTableView::columnPosition(GridTableColumn *pColumn) const
{
    return m_pWidget->horizontalHeader()->visualIndex(pColumn->modelColumn());
}

void GridTableView::moveColumnTo(GridTableColumn *pColumn, int position)
{
    QHeaderView *pHeader = m_pWidget->horizontalHeader();
    const int from = pHeader->visualIndex(pColumn->modelColumn());
    // A position outside the header is ignored. The move runs through arrangePinnedColumns() by
    // way of sectionMoved, so a column dropped among pinned ones does not stay between them.
    if (from >= 0 && position >= 0 && position < pHeader->count() && from != position)
        pHeader->moveSection(from, position);
}

// ---- grouping -----------------------------------------------------------------

int GridTableView::groupIndexOf(const GridTableColumn *pColumn) const
{
    return pColumn ? m_pRows->grouping().indexOf(pColumn->modelColumn()) : -1;
}

int GridTableView::groupCount() const
{
    return m_pRows->grouping().size();
}

QList<GridTableColumn *> GridTableView::groupedColumns() const
{
    QList<GridTableColumn *> grouped;
    for (int modelColumn : m_pRows->grouping())
        grouped.append(column(modelColumn));
    return grouped;
}

void GridTableView::setColumnGroupIndex(GridTableColumn *pColumn, int index)
{
    if (!pColumn || !model())
        return;
    QVector<int> columns = m_pRows->grouping();
    const int current = columns.indexOf(pColumn->modelColumn());
    // The index is meant for the list without the column itself, which is why a grouped column
    // lowers the upper limit by one. With A, B and C grouped, moving A to 5 gives target 2, while
    // a new column at 5 gives 3. A negative index ungroups.
    const int target = index < 0 ? -1 : qMin(index, columns.size() - (current >= 0 ? 1 : 0));
    if (target == current)
        return;
    // Announced before any group key is read, so a slot can prepare its model.
    ColumnGroupArgs args(pColumn, target);
    emit startGrouping(&args);
    columns.removeAll(pColumn->modelColumn());
    if (target >= 0)
        columns.insert(target, pColumn->modelColumn());
    applyGrouping(columns);
}

void GridTableView::clearGrouping()
{
    const QList<GridTableColumn *> grouped = groupedColumns();
    if (grouped.isEmpty())
        return;
    // Each column is announced with index -1, but the rows are rearranged only once at the end.
    for (GridTableColumn *pColumn : grouped) {
        ColumnGroupArgs args(pColumn, -1);
        emit startGrouping(&args);
    }
    applyGrouping({});
}

void GridTableView::applyGrouping(const QVector<int> &columns)
{
    postEditor();
    // Selection and focus row are read before the row model changes, since the display index of
    // the focus is needed as its fallback place.
    const GridSelection old = m_selection;
    const int oldFocus = focusedRow();
    m_pRows->setGrouping(columns);
    afterRearrange(old, oldFocus);
}

// Repairs focus, selection and anchor after rows were grouped, collapsed or filtered. The order
// matters: the focus is settled first because both the selection and the anchor may fall back to
// it, and the signals follow when the three fit together.
void GridTableView::afterRearrange(const GridSelection &oldSelection, int oldFocusRow)
{
    keepFocusShown(oldFocusRow);
    m_selection.keepShown();
    // A focused row takes over when no selected row is left. This also applies if the selection
    // was already empty before the change.
    if (m_selection.isEmpty() && m_focusModelRow != -1)
        m_selection = singleSelection(m_focusModelRow);
    if (m_pRows->displayRow(m_anchorModelRow) < 0)
        m_anchorModelRow = m_focusModelRow;
    commitState(oldSelection);
    scrollToRow(focusedRow());
    updateGroupingWidgets();
    updateFooter();
}

void GridTableView::keepFocusShown(int oldFocusRow)
{
    if (m_focusModelRow == -1 || m_pRows->displayRow(m_focusModelRow) >= 0)
        return;
    // A row hidden by a collapse hands the focus to its group row; a row
    // that left the display keeps the focus's place, clamped.
    const int group = m_focusModelRow >= 0 ? m_pRows->visibleGroupOf(m_focusModelRow) : -1;
    if (group != -1) {
        m_focusModelRow = group;
        return;
    }
    const int rows = rowCount();
    // With the focus formerly at 9 and a filter that leaves four rows, the focus goes to row 3. It
    // becomes -1 if nothing is shown.
    m_focusModelRow = rows > 0 ? m_pRows->rowToken(qBound(0, oldFocusRow, rows - 1)) : -1;
}

void GridTableView::expandAll()
{
    const GridSelection old = m_selection;
    const int oldFocus = focusedRow();
    m_pRows->setAllExpanded(true);
    afterRearrange(old, oldFocus);
}

void GridTableView::collapseAll()
{
    postEditor();
    const GridSelection old = m_selection;
    const int oldFocus = focusedRow();
    m_pRows->setAllExpanded(false);
    afterRearrange(old, oldFocus);
}

void GridTableView::setRowExpanded(int row, bool bExpanded)
{
    const GridRowGroups::Group *pGroup = m_pRows->groupAt(row);
    // A row that is not a group, or is already in the wanted state, ends the call before the
    // editor is posted or a signal sent.
    if (!pGroup || pGroup->bExpanded == bExpanded)
        return;
    postEditor();
    const GridSelection old = m_selection;
    const int oldFocus = focusedRow();
    m_pRows->setExpanded(row, bExpanded);
    afterRearrange(old, oldFocus);
}

bool GridTableView::isRowExpanded(int row) const
{
    const GridRowGroups::Group *pGroup = m_pRows->groupAt(row);
    return pGroup && pGroup->bExpanded;
}

void GridTableView::toggleGroupRow(int row)
{
    // For a data row isRowExpanded() gives false, and the request to expand it is then dropped by
    // setRowExpanded().
    setRowExpanded(row, !isRowExpanded(row));
}

int GridTableView::groupLevel(int row) const
{
    const GridRowGroups::Group *pGroup = m_pRows->groupAt(row);
    return pGroup ? pGroup->level : -1;
}

bool GridTableView::hasGroupCount() const
{
    for (GridTableColumn *pColumn : m_columns)
        if (pColumn->groupSummary() == GridSummary::Count)
            return true;
    return false;
}

QString GridTableView::cellText(int row, GridTableColumn *pColumn) const
{
    if (!pColumn || !isDataRow(row))
        return QString();
    const QString sText = m_pDelegate->cellText(pColumn, modelIndex(row, pColumn->modelColumn()).data(Qt::DisplayRole));
    // Markup is stripped, so a cell that holds <b>Lot</b> yields Lot. The test is Qt's quick guess
    // at rich text, not a full parse.
    return Qt::mightBeRichText(sText) ? QTextDocumentFragment::fromHtml(sText).toPlainText() : sText;
}

QString GridTableView::groupRowText(int row) const
{
    const GridRowGroups::Group *pGroup = m_pRows->groupAt(row);
    if (!pGroup)
        return QString();
    GridTableColumn *pColumn = column(pGroup->column);
    // Both values go into one arg() call, which replaces the markers in a single pass. Chained
    // calls would treat a %2 inside a caption as a marker. With counts switched on, a row reads
    // like Status: Open (Count: 3).
    QString sText = QStringLiteral("%1: %2").arg(pColumn ? pColumn->caption() : QString(), pGroup->sText);
    if (hasGroupCount())
        sText += QStringLiteral(" (Count: %1)").arg(pGroup->count);
    return sText;
}

bool GridTableView::expanderAt(int row, const QPoint &viewportPos) const
{
    if (!isGroupRow(row))
        return false;
    const QRect rect = m_pWidget->groupExpanderRect(row);
    // The clickable area is three pixels larger on each side than the drawn expander.
    return rect.adjusted(-3, -3, 3, 3).contains(viewportPos);
}

QString GridTableView::keyText(int modelColumn, const QVariant &value) const
{
    // Turns a value into the text by which it is compared. Null gives an empty text, a check box 1
    // or 0, and an HTML memo its plain text, so that differences in markup alone do not separate
    // equal texts. The other cases use the text the cell shows. A change here affects which rows a
    // filter set by value matches.
    GridTableColumn *pColumn = column(modelColumn);
    if (!pColumn || value.isNull())
        return value.isNull() ? QString() : value.toString();
    switch (pColumn->editorKind()) {
    case GridEditorKind::CheckBox:
        return GridItemDelegate::isCheckedValue(value) ? QStringLiteral("1") : QStringLiteral("0");
    case GridEditorKind::Memo:
        if (pColumn->isHtml())
            return QTextDocumentFragment::fromHtml(value.toString()).toPlainText();
        break;
    default:
        break;
    }
    return m_pDelegate->cellText(pColumn, value);
}

void GridTableView::setGroupPanelVisible(bool bVisible)
{
    m_bGroupPanelVisible = bVisible;
    updateGroupingWidgets();
}

void GridTableView::setGroupPanelHeight(int height)
{
    m_pZoom->setGroupPanelHeight(height);
}

int GridTableView::groupPanelHeight() const
{
    return m_pZoom->groupPanelHeight();
}

void GridTableView::updateGroupingWidgets()
{
    m_pGrid->groupPanel()->setVisible(m_bGroupPanelVisible);
    m_pGrid->groupPanel()->update();
    m_pGrid->filterBar()->refresh();
    m_pWidget->horizontalHeader()->viewport()->update();
    m_pWidget->viewport()->update();
}

// ---- filtering ----------------------------------------------------------------

void GridTableView::setFilteringEnabled(bool bEnabled)
{
    // Filters already set stay in force when this is switched off; they have to be removed with
    // clearFilters().
    m_bFilteringEnabled = bEnabled;
    m_pSizer->fitToCaptions();
    m_pWidget->horizontalHeader()->viewport()->update();
}

bool GridTableView::isFilterActive() const
{
    return !m_pRows->filters().isEmpty();
}

void GridTableView::setColumnFilter(GridTableColumn *pColumn, const QSet<QString> &texts)
{
    if (!pColumn || !model())
        return;
    const int modelColumn = pColumn->modelColumn();
    // The lambda holds its own copy of the texts, so it does not depend on the caller's set.
    applyFilterChange([this, modelColumn, texts] { m_pRows->setFilter(modelColumn, texts); });
}

void GridTableView::clearFilters()
{
    applyFilterChange([this] { m_pRows->clearFilters(); });
}

// Wraps a change of the filters with the repairs shared by other rearrangements. The signals mark
// only the step between no filter and some filter: adding a second column's filter sends neither.
// They come after the repair, so slots find focus and selection settled.
void GridTableView::applyFilterChange(const std::function<void()> &change)
{
    postEditor();
    const bool bWasActive = isFilterActive();
    const GridSelection old = m_selection;
    const int oldFocus = focusedRow();
    change();
    afterRearrange(old, oldFocus);
    if (!bWasActive && isFilterActive())
        emit filterActivated();
    else if (bWasActive && !isFilterActive())
        emit filterDeactivated();
}

QString GridTableView::filterText() const
{
    QStringList parts;
    for (GridTableColumn *pColumn : m_columns) {
        if (!m_pRows->filters().isFiltered(pColumn->modelColumn()))
            continue;
        // The texts come from a set, whose order is not fixed. Sorting them gives the same wording
        // for the same filter. The result reads like Status in ('Open', 'Shipped') and Lot = 'A1'.
        QStringList values(m_pRows->filters().texts(pColumn->modelColumn()).values());
        std::sort(values.begin(), values.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        for (QString &sValue : values)
            sValue = QStringLiteral("'%1'").arg(sValue);
        parts << (values.size() == 1 ? QStringLiteral("%1 = %2").arg(pColumn->caption(), values.first())
                                     : QStringLiteral("%1 in (%2)").arg(pColumn->caption(), values.join(QStringLiteral(", "))));
    }
    return parts.join(QStringLiteral(" and "));
}
