#pragma once

#include <QWidget>

#include "widgets/grid/gridenums.h"

class QIODevice;
class QLabel;
class QTimer;
class GridTableView;
class GridTableWidget;
class GridFooter;
class GridGroupPanel;
class GridFilterBar;

// The grid widget the views put into their layouts. It owns one table view
// and hosts, top to bottom, the group panel, the table, the footer and the
// filter bar, and overlay children (the reset button sits in the free
// bottom-right corner).
class Grid : public QWidget
{
    Q_OBJECT

public:
    enum ViewType { TableView };

    explicit Grid(QWidget *pParent = nullptr);

    // Registers the grid's pictures (":/grid/..."); call once at start-up.
    static void initResources();

    // TableView is the only kind.
    void setViewType(ViewType type);
    GridTableView *view() const { return m_pView; }
    GridTableView *tableView() const { return m_pView; }

    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    // Our own XML layout document. Loading is all or nothing: a damaged
    // document changes nothing and returns false.
    bool saveLayout(QIODevice *pDevice, GridLayoutParts parts = GridLayoutPart::All) const;
    bool loadLayout(QIODevice *pDevice);

private:
    friend class GridTableView;
    friend class GridHeaderView;

    void showZoomOverlay(int percent);

    GridGroupPanel *m_pGroupPanel;
    GridTableWidget *m_pTable;
    GridFooter *m_pFooter;
    GridFilterBar *m_pFilterBar;
    GridTableView *m_pView;
    QLabel *m_pZoomLabel;
    QTimer *m_pZoomTimer;
};
