#pragma once

class GridTableColumn;

// Arguments of startGrouping; valid only during the emission. groupIndex()
// is the column's new position among the grouped columns, below 0 when the
// column is being ungrouped.
class ColumnGroupArgs
{
public:
    ColumnGroupArgs(GridTableColumn *pColumn, int groupIndex)
        : m_pColumn(pColumn), m_groupIndex(groupIndex) {}

    GridTableColumn *column() const { return m_pColumn; }
    int groupIndex() const { return m_groupIndex; }

private:
    GridTableColumn *m_pColumn;
    int m_groupIndex;
};
