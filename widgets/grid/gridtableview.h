#pragma once

#include <QBrush>
#include <QColor>
#include <QHash>
#include <QList>
#include <QModelIndex>
#include <QObject>
#include <QPalette>
#include <QRect>
#include <QSet>
#include <functional>
#include <memory>

#include "widgets/grid/gridenums.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"

class QAbstractItemModel;
class QKeyEvent;
class QMouseEvent;
class Grid;
class GridModelController;
class GridRowModel;
class GridTableWidget;
class GridItemDelegate;
class RowClickEventArgs;
class EditorEventArgs;
class EditorLinkEventArgs;
class ColumnGroupArgs;
class GridColumnSizer;
class GridViewInput;
class GridZoom;

// The root view of a Grid: model binding, columns, options, focus, selection
// and the signals the views connect to. Row indices are display rows of the
// current order; modelRow() maps them to the source model.
//
// The public functions are the grid's view API, the one the program's views
// are written against (as they would be against a data grid's table view),
// which is why there are many of them; the jobs with state of their own live
// in classes of their own: the column widths (GridColumnSizer), mouse and
// keys (GridViewInput), the zoom and the sizes it scales (GridZoom), the
// rows' order, groups and filters (GridRowModel), header, group panel,
// filter bar and footer (their widgets).
class GridTableView : public QObject
{
    Q_OBJECT

public:
    Grid *grid() const { return m_pGrid; }

    // Binds a model (nullptr unbinds) and rebuilds the columns with defaults.
    void setModel(QAbstractItemModel *pModel);
    QAbstractItemModel *model() const;
    GridModelController *modelController() const { return m_pController; }

    void setReadOnly(bool bReadOnly);
    bool isReadOnly() const { return m_bReadOnly; }

    int rowCount() const;
    // A display row is a data row or a group row.
    bool isDataRow(int row) const;
    bool isGroupRow(int row) const;
    int modelRow(int row) const;
    QModelIndex modelIndex(int row, int modelColumn) const;
    void scrollToRow(int row);
    // The cell's rectangle in grid coordinates.
    QRect cellRect(int row, GridTableColumn *pColumn) const;

    GridTableColumn *columnByName(const QString &sFieldName) const;
    GridTableColumn *column(int modelColumn) const;
    GridTableColumn *columnByCaption(const QString &sCaption) const;
    QList<GridTableColumn *> columns() const { return m_columns; }
    // Whether the user (or showEditor) may edit the cell: the column is
    // editable, the view is not read-only and the model allows it.
    bool isCellEditable(int row, GridTableColumn *pColumn) const;

    int focusedRow() const;
    void setFocusedRow(int row, bool bSelect = true);
    void clearFocusedRow();
    GridTableColumn *focusedColumn() const;
    void setFocusedColumn(GridTableColumn *pColumn);

    void setSelectionPolicy(GridSelectionPolicy policy);
    GridSelectionPolicy selectionPolicy() const { return m_policy; }
    GridSelection *selection() { return &m_selection; }
    void clearSelection();
    void selectRow(int row, GridSelectMode mode = GridSelectMode::Replace);
    void refreshSelection();

    void showEditor();
    void postEditor();
    bool isEditing() const;

    void setSortingEnabled(bool bEnabled);
    bool isSortingEnabled() const { return m_bSortingEnabled; }
    void clearSorting();
    // The sorted column, nullptr in model order.
    GridTableColumn *sortColumn() const;

    // Grouping. Dragging a header into the group panel groups by it; group
    // rows show "<caption>: <value>" and the group summaries.
    void setGroupPanelVisible(bool bVisible);
    bool isGroupPanelVisible() const { return m_bGroupPanelVisible; }
    void setGroupPanelHeight(int height);
    int groupPanelHeight() const;
    void clearGrouping();
    int groupCount() const;
    // The grouped columns, outermost first.
    QList<GridTableColumn *> groupedColumns() const;
    void expandAll();
    void collapseAll();
    void setRowExpanded(int row, bool bExpanded);
    bool isRowExpanded(int row) const;
    // The text a group row shows, e.g. "Grade: A (Count: 12)"; empty for data rows.
    QString groupRowText(int row) const;
    // The text a data row's cell shows in the column, whole, as it is drawn
    // before the cell cuts what does not fit (the plain text of rich text);
    // empty for check boxes.
    QString cellText(int row, GridTableColumn *pColumn) const;
    // The outline level of a group row (0 outermost), -1 for data rows.
    int groupLevel(int row) const;

    // Filtering: a filter button in each header opens a check list of the
    // column's values; the filter bar shows the active filter.
    void setFilteringEnabled(bool bEnabled);
    bool isFilteringEnabled() const { return m_bFilteringEnabled; }
    void clearFilters();
    bool isFilterActive() const;
    // The active filter as the filter bar shows it, empty without one.
    QString filterText() const;

    void setFooterVisible(bool bVisible);
    bool isFooterVisible() const { return m_bFooterVisible; }
    // What the footer shows under the column ("Count: 12"), empty without a summary.
    QString footerText(GridTableColumn *pColumn) const;

    // Scales fonts, row and header heights and column widths (0.5 to 2.0).
    void setZoomFactor(double factor);
    double zoomFactor() const;
    void setZoomEnabled(bool bEnabled);
    bool isZoomEnabled() const;

    // The two pinning switches; the views always set both sides together.
    void setColumnPinningEnabled(GridPinSide side, bool bEnabled);
    bool isColumnPinningEnabled(GridPinSide side) const;

    void setPalette(const QPalette &palette);
    QPalette palette() const;
    void setAlternatingRowColors(bool bOn);
    void setGridLineColor(const QColor &color);
    void setRowHeight(int height);
    int rowHeight() const;
    void setHeaderHeight(int height);
    int headerHeight() const;
    void setHeaderBackground(const QBrush &brush);
    QBrush headerBackground() const { return m_headerBackground; }
    void setTextColor(const QColor &color);
    QColor textColor() const { return m_textColor; }
    void setColumnsMovable(bool bMovable);
    void setColumnsResizable(bool bResizable);
    void setCellFocusFrame(bool bOn);
    bool hasCellFocusFrame() const { return m_bCellFocusFrame; }

signals:
    void focusRowChanged(int oldRow, int newRow);
    void selectionChanged(GridSelection *pNewSelection, GridSelection *pOldSelection);
    void rowClicked(RowClickEventArgs *pArgs);
    void rowDblClicked(RowClickEventArgs *pArgs);
    void editorStarting(EditorEventArgs *pArgs);
    void editorStopped(EditorEventArgs *pArgs);
    void editorLinkActivated(EditorLinkEventArgs *pArgs);
    // Before the group keys are read, when a column is grouped (index 0 or
    // more) and when it is ungrouped (index below 0).
    void startGrouping(ColumnGroupArgs *pArgs);
    // The view went from unfiltered to filtered, and back.
    void filterActivated();
    void filterDeactivated();

private:
    friend class Grid;
    friend class GridTableColumn;
    friend class GridTableWidget;
    friend class GridItemDelegate;
    friend class GridLayoutDocument;
    friend class GridHeaderView;
    friend class GridGroupPanel;
    friend class GridFilterBar;
    friend class GridFilterPopup;
    friend class GridFooter;
    friend class GridColumnSizer;
    friend class GridViewInput;

    GridTableView(Grid *pGrid, GridTableWidget *pWidget);
    ~GridTableView() override;

    // binding
    void rebuildColumns();
    void columnChanged(GridTableColumn *pColumn, int change);
    void onHeaderClicked(int logical);

    // source events
    void onSourceAboutToBeReset();
    void onSourceReset();
    void onSourceRowsInserted(int first, int count);
    void onSourceRowsRemoved(int first, int count);
    void onSourceDataChanged();

    // focus and selection
    void applyFocusAndSelection(int focusModelRow, const GridSelection &selection);
    void commitState(const GridSelection &oldSelection);
    void finishReset();
    GridSelection singleSelection(int modelRow) const;
    void moveFocusByUser(int row, Qt::KeyboardModifiers modifiers);
    GridSelection rangeSelection(int fromRow, int toRow) const;
    int firstVisibleColumn() const;
    int nextVisibleColumn(int modelColumn, int step) const;

    // grouping and filtering
    int groupIndexOf(const GridTableColumn *pColumn) const;
    void setColumnGroupIndex(GridTableColumn *pColumn, int index);
    void applyGrouping(const QVector<int> &columns);
    void setColumnFilter(GridTableColumn *pColumn, const QSet<QString> &texts);
    void applyFilterChange(const std::function<void()> &change);
    // Puts the focus and selection back on shown rows after rows were
    // filtered, grouped, collapsed or moved by a data change.
    void afterRearrange(const GridSelection &oldSelection, int oldFocusRow);
    void keepFocusShown(int oldFocusRow);
    bool hasGroupCount() const;
    QString keyText(int modelColumn, const QVariant &value) const;
    void toggleGroupRow(int row);
    bool expanderAt(int row, const QPoint &viewportPos) const;
    void updateGroupingWidgets();
    void arrangePinnedColumns();

    // sorting
    bool runSort(GridTableColumn *pColumn, GridSortOrder order);
    bool sortRows(GridTableColumn *pColumn, GridSortOrder order);
    void updateSortIndicator();

    // editing
    bool openEditor(int row, GridTableColumn *pColumn, QKeyEvent *pTyped = nullptr);
    void toggleCheck(int row, GridTableColumn *pColumn);
    bool triggerAllows(GridTableColumn *pColumn, GridEditTrigger trigger) const;
    void editorClosed();

    // input
    bool cellButtonVisible(int row, GridTableColumn *pColumn) const;

    // look
    void updateFooter();
    bool hasCountSummary() const;
    int columnPosition(GridTableColumn *pColumn) const;
    void moveColumnTo(GridTableColumn *pColumn, int position);

    Grid *m_pGrid;
    GridTableWidget *m_pWidget;
    GridRowModel *m_pRows;
    GridItemDelegate *m_pDelegate;
    GridModelController *m_pController;
    std::unique_ptr<GridColumnSizer> m_pSizer;
    std::unique_ptr<GridZoom> m_pZoom;
    std::unique_ptr<GridViewInput> m_pInput;
    QList<GridTableColumn *> m_columns;
    QHash<QString, GridTableColumn *> m_byName;

    bool m_bReadOnly = false;
    GridSelectionPolicy m_policy = GridSelectionPolicy::SingleRow;
    int m_focusModelRow = -1;
    int m_shownFocus = -1; // the focused display row last announced
    int m_focusColumn = -1;
    int m_anchorModelRow = -1;
    GridSelection m_selection;

    int m_resetFocusDisplay = -1;
    GridSelection m_resetSelection;
    QList<int> m_resetRows;

    int m_editRow = -1;
    int m_editColumn = -1;

    bool m_bSortingEnabled = true;
    int m_sortColumn = -1;
    GridSortOrder m_sortOrder = GridSortOrder::None;

    bool m_bGroupPanelVisible = false;
    bool m_bFilteringEnabled = false;
    bool m_bFooterVisible = false;

    bool m_bPinLeft = false;
    bool m_bPinRight = false;
    bool m_bArrangingPins = false;
    bool m_bLoadingLayout = false;

    QBrush m_headerBackground;
    QColor m_gridLineColor;
    QColor m_textColor;
    bool m_bCellFocusFrame = false;
    bool m_bColumnsResizable = true;
};
