#pragma once

#include <Qt>

class GridTableColumn;

// Arguments of rowClicked and rowDblClicked; valid only during the emission.
class RowClickEventArgs
{
public:
    RowClickEventArgs(int row, int modelRow, GridTableColumn *pColumn, Qt::MouseButton button,
                      Qt::KeyboardModifiers modifiers, bool focusChanged)
        : m_row(row), m_modelRow(modelRow), m_pColumn(pColumn), m_button(button),
          m_modifiers(modifiers), m_focusChanged(focusChanged) {}

    int row() const { return m_row; }
    int modelRow() const { return m_modelRow; }
    bool isDataRow() const { return m_modelRow >= 0; }
    GridTableColumn *column() const { return m_pColumn; }
    Qt::MouseButton button() const { return m_button; }
    Qt::KeyboardModifiers modifiers() const { return m_modifiers; }
    // True when the press of this click moved the focus to the row.
    bool focusChanged() const { return m_focusChanged; }

private:
    int m_row;
    int m_modelRow;
    GridTableColumn *m_pColumn;
    Qt::MouseButton m_button;
    Qt::KeyboardModifiers m_modifiers;
    bool m_focusChanged;
};
