#pragma once

#include <QModelIndex>

class GridTableColumn;

// Arguments of editorStarting and editorStopped; valid only during the emission.
class EditorEventArgs
{
public:
    EditorEventArgs(int row, GridTableColumn *pColumn, const QModelIndex &modelIndex)
        : m_row(row), m_pColumn(pColumn), m_modelIndex(modelIndex) {}

    int row() const { return m_row; }
    GridTableColumn *column() const { return m_pColumn; }
    // The cell in the source model.
    QModelIndex modelIndex() const { return m_modelIndex; }

private:
    int m_row;
    GridTableColumn *m_pColumn;
    QModelIndex m_modelIndex;
};
