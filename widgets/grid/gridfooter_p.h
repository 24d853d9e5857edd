#pragma once

#include <QWidget>

class GridTableView;
class GridTableWidget;

// Internal: the summary row under the table. Its cells line up with the
// header sections and follow resizing, moving and horizontal scrolling.
class GridFooter : public QWidget
{
    Q_OBJECT

public:
    GridFooter(GridTableView *pView, GridTableWidget *pTable, QWidget *pParent);
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
    void setRowHeight(int height);
    void setView(GridTableView *pView) { m_pView = pView; }

protected:
    void paintEvent(QPaintEvent *pEvent) override;

private:
    GridTableView *m_pView;
    GridTableWidget *m_pTable;
    int m_height = 20;
};
