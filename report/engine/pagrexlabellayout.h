#pragma once

#include <QSizeF>

// How a label report fills a sheet: columnCount x rowCount labels of one
// size with gaps between them, taken row by row or column by column.
// Lengths are millimetres.
struct PagrexLabelLayout
{
    enum Direction { Horizontal = 0, Vertical = 1 };

    int rowCount = 0;
    int columnCount = 0;
    double hGap = 0;
    double vGap = 0;
    QSizeF size; // invalid (-1 x -1) until a template gives one
    int direction = Horizontal;

    bool operator==(const PagrexLabelLayout &other) const
    {
        return rowCount == other.rowCount && columnCount == other.columnCount && hGap == other.hGap
            && vGap == other.vGap && size == other.size && direction == other.direction;
    }
};
