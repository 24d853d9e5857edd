#pragma once

// Reading what a grid shows from its viewport's pixels: one cell's image,
// the colour most of a cell has, and how far what is drawn on it stands out.

#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"

#include <QColor>
#include <QImage>
#include <QTableView>
#include <QtMath>

#include <map>

namespace GridPixels {

inline double luminance(const QColor &colour)
{
    auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.red()) + 0.7152 * channel(colour.green()) + 0.0722 * channel(colour.blue());
}

inline double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (qMax(la, lb) + 0.05) / (qMin(la, lb) + 0.05);
}

// What one cell of the grab shows, its edges (the grid lines) left out: the
// colour most of it has, and the strongest contrast anything on it reaches.
struct CellLook {
    QColor background;
    double bestContrast = 1.0;
    bool bInked = false;
};

inline CellLook look(const QImage &image, const QRect &cell)
{
    // Cells cut by the viewport's edge lose the row's frame drawn along it.
    const QRect inner = cell.intersected(image.rect()).adjusted(2, 2, -2, -2);
    std::map<QRgb, int> counts;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x)
            ++counts[image.pixel(x, y)];
    CellLook result;
    if (counts.empty())
        return result;
    QRgb most = counts.begin()->first;
    for (const auto &entry : counts)
        if (entry.second > counts[most])
            most = entry.first;
    result.background = QColor(most);
    for (const auto &entry : counts) {
        if (entry.first == most)
            continue;
        result.bInked = true;
        result.bestContrast = qMax(result.bestContrast, contrast(QColor(entry.first), result.background));
    }
    return result;
}

inline QWidget *viewport(GridTableView *pView)
{
    return pView->grid()->findChild<QTableView *>()->viewport();
}

// The cell's rectangle in the viewport.
inline QRect cellInViewport(GridTableView *pView, int row, GridTableColumn *pColumn)
{
    const QRect inGrid = pView->cellRect(row, pColumn);
    return QRect(viewport(pView)->mapFrom(pView->grid(), inGrid.topLeft()), inGrid.size());
}

// The cell as the viewport paints it now.
inline QImage cellImage(GridTableView *pView, int row, GridTableColumn *pColumn)
{
    QWidget *pViewport = viewport(pView);
    return pViewport->grab().toImage().copy(cellInViewport(pView, row, pColumn).intersected(pViewport->rect()));
}

} // namespace GridPixels
