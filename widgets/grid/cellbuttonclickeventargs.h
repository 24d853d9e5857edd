/*
 * Carries one cell button click to its receivers as a read-only bundle: the values are fixed at
 * construction, and the column is a borrowed pointer that this class never deletes.
 */
#pragma once

class GridTableColumn;

// Arguments of a column's buttonClicked; valid only during the emission.
class CellButtonClickEventArgs
{
public:
    CellButtonClickEventArgs(int row, int modelRow, GridTableColumn *pColumn, int buttonIndex = 0)
        : m_row(row), m_modelRow(modelRow), m_pColumn(pColumn), m_buttonIndex(buttonIndex) {}

    int row() const { return m_row; }
    int modelRow() const { return m_modelRow; }
    GridTableColumn *column() const { return m_pColumn; }
    int buttonIndex() const { return m_buttonIndex; }

private:
    int m_row;
    int m_modelRow;
    GridTableColumn *m_pColumn;
    int m_buttonIndex;
};
