#pragma once

#include <QList>
#include <QMetaType>
#include <QSet>
#include <QVector>

class GridRowModel;

// The selected rows of a view, in the order they were selected. The entries
// are row tokens (source-model rows, or the values naming a group row), so
// the selection survives re-sorting and regrouping; rows() maps them to the
// current display.
class GridSelection
{
public:
    GridSelection() = default;

    // Display rows in selection order.
    QList<int> rows() const;
    // Source-model rows of the selected data rows, in selection order.
    QList<int> modelRows() const;
    int count() const { return m_modelRows.size(); }
    bool isEmpty() const { return m_modelRows.isEmpty(); }
    // Whether the display row is selected.
    bool contains(int row) const;

private:
    friend class GridTableView;
    friend class GridViewInput;

    explicit GridSelection(const GridRowModel *pRows) : m_pRows(pRows) {}
    bool containsModelRow(int modelRow) const { return m_set.contains(modelRow); }
    bool sameRows(const GridSelection &other) const { return m_set == other.m_set; }
    void clear();
    void append(int modelRow);
    void remove(int modelRow);
    // Drops rows that are no longer shown (filtered out, collapsed, ungrouped).
    void keepShown();
    // Follows source rows inserted or removed at `first`.
    void shift(int first, int count);

    const GridRowModel *m_pRows = nullptr;
    QVector<int> m_modelRows; // row tokens, see GridRowModel
    QSet<int> m_set;
};

Q_DECLARE_METATYPE(GridSelection *)
