#pragma once

#include <QPointF>

// The designer's grid of one section: whether positions snap to it on each
// axis, and its step on each axis in whole millimetres.
class PagrexSnapGrid
{
public:
    // Whole numbers; on the grid when snapping is on for that axis.
    double snapX(double x) const { return snapped(x, snapXEnabled, gridX); }
    double snapY(double y) const { return snapped(y, snapYEnabled, gridY); }
    QPointF snapToGrid(const QPointF &point) const { return QPointF(snapX(point.x()), snapY(point.y())); }

    bool snapXEnabled = false;
    bool snapYEnabled = false;
    int gridX = 6;
    int gridY = 6;

private:
    static double snapped(double c, bool on, int step);
};
