/*
 * Carries a link activated in an editor to its receivers and cannot be changed once built. The two
 * strings are held as members of their own, while the column is a borrowed pointer that this class
 * never deletes.
 */
#pragma once

#include <QString>

class GridTableColumn;

// Arguments of editorLinkActivated; valid only during the emission.
class EditorLinkEventArgs
{
public:
    EditorLinkEventArgs(int row, int modelRow, GridTableColumn *pColumn, const QString &sHref,
                        const QString &sText)
        : m_row(row), m_modelRow(modelRow), m_pColumn(pColumn), m_sHref(sHref), m_sText(sText) {}

    int row() const { return m_row; }
    int modelRow() const { return m_modelRow; }
    GridTableColumn *column() const { return m_pColumn; }
    QString href() const { return m_sHref; }
    // The anchor's visible text.
    QString text() const { return m_sText; }

private:
    int m_row;
    int m_modelRow;
    GridTableColumn *m_pColumn;
    QString m_sHref;
    QString m_sText;
};
