#pragma once

#include <QWidget>

#include <memory>

#include "widgets/grid/gridenums.h"

class QIODevice;
class GridTableView;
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
    ~Grid() override;

    // Registers the grid's pictures (":/grid/..."); call once at start-up.
    static void initResources();

    // TableView is the only kind.
    void setViewType(ViewType type);
    GridTableView *view() const { return tableView(); }
    GridTableView *tableView() const;

    void setHorizontalScrollBarPolicy(Qt::ScrollBarPolicy policy);
    void setVerticalScrollBarPolicy(Qt::ScrollBarPolicy policy);

    // Our own XML layout document. Loading is all or nothing: a damaged
    // document changes nothing and returns false.
    bool saveLayout(QIODevice *pDevice, GridLayoutParts parts = GridLayoutPart::All) const;
    bool loadLayout(QIODevice *pDevice);

private:
    friend class GridTableView;
    friend class GridHeaderView;
    struct Parts;

    // The pieces around the table that the view and its header drive.
    GridGroupPanel *groupPanel() const;
    GridFooter *footer() const;
    GridFilterBar *filterBar() const;
    void showZoomOverlay(int percent);

    std::unique_ptr<Parts> m_parts;
};
