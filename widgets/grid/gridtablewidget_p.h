#pragma once

#include <QTableView>
#include <QVector>

#include "widgets/grid/gridenums.h"

class GridTableView;
class GridHeaderView;

// Internal: the QTableView that shows a GridTableView. It hands mouse and key
// input to the view, which owns focus, selection and editing.
//
// Group rows are painted across the whole row over the cells. Pinned
// columns, while their side's pinning is on, are frozen: they sit at the
// front (left) or the end (right) of the header order and are painted again
// in a strip at that edge of the viewport, which the other columns scroll
// under. visualRect() and indexAt() know the strips, so editors, hit tests
// and cellRect() see a frozen cell where it is painted.
class GridTableWidget : public QTableView
{
    Q_OBJECT

public:
    explicit GridTableWidget(QWidget *pParent = nullptr);

    void setGridView(GridTableView *pView) { m_pView = pView; }
    GridHeaderView *gridHeader() const;
    QStyleOptionViewItem cellOption(const QModelIndex &index) const;
    QWidget *openEditor() const;
    void postOpenEditor();

    // Frozen columns and the strips they are painted in.
    bool isFrozen(int logical) const;
    QVector<int> frozenColumns(GridPinSide side) const;
    int frozenWidth(GridPinSide side) const;
    // The viewport x of a column's left edge, where it is painted.
    int columnViewportX(int logical) const;
    // The column painted at a viewport x, -1 when none.
    int gridColumnAt(int x) const;
    QRect visualRect(const QModelIndex &index) const override;
    QModelIndex indexAt(const QPoint &pos) const override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    // The expand/collapse mark of a group row, in viewport coordinates.
    QRect groupExpanderRect(int row) const;

protected:
    void mousePressEvent(QMouseEvent *pEvent) override;
    void mouseReleaseEvent(QMouseEvent *pEvent) override;
    void mouseDoubleClickEvent(QMouseEvent *pEvent) override;
    void mouseMoveEvent(QMouseEvent *pEvent) override;
    void keyPressEvent(QKeyEvent *pEvent) override;
    void wheelEvent(QWheelEvent *pEvent) override;
    void paintEvent(QPaintEvent *pEvent) override;
    void closeEditor(QWidget *pEditor, QAbstractItemDelegate::EndEditHint hint) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void paintGridLines();
    void paintFrozenCells();
    void paintGroupRows();
    void paintFocusFrame();
    bool visibleRows(int *pFirst, int *pLast) const;

    GridTableView *m_pView = nullptr;
};
