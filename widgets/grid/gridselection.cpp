/*
 * Keeps the selected row tokens twice: a vector holds the order in which they were added, and a
 * set answers membership tests. append(), remove() and clear() change the two together, and
 * keepShown() and shift() rebuild through them, so both hold the same tokens without duplicates.
 * The token -1 means no row and is refused by append().
 */
#include "widgets/grid/gridselection.h"

#include "widgets/grid/gridrowmodel_p.h"

QList<int> GridSelection::rows() const
{
    QList<int> rows;
    if (!m_pRows)
        return rows;
    for (int modelRow : m_modelRows) {
        const int row = m_pRows->displayRow(modelRow);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

QList<int> GridSelection::modelRows() const
{
    QList<int> rows;
    for (int token : m_modelRows)
        if (token >= 0)
            rows.append(token);
    return rows;
}

bool GridSelection::contains(int row) const
{
    return m_pRows && m_set.contains(m_pRows->rowToken(row));
}

void GridSelection::clear()
{
    m_modelRows.clear();
    m_set.clear();
}

void GridSelection::append(int modelRow)
{
    if (modelRow == -1 || m_set.contains(modelRow))
        return;
    m_modelRows.append(modelRow);
    m_set.insert(modelRow);
}

void GridSelection::remove(int modelRow)
{
    if (m_set.remove(modelRow))
        m_modelRows.removeOne(modelRow);
}

void GridSelection::keepShown()
{
    QVector<int> rows;
    for (int token : qAsConst(m_modelRows))
        if (m_pRows && m_pRows->displayRow(token) >= 0)
            rows.append(token);
    if (rows.size() == m_modelRows.size())
        return;
    clear();
    for (int token : qAsConst(rows))
        append(token);
}

void GridSelection::shift(int first, int count)
{
    // A negative count is a removal: with first 5 and count -2, tokens 5 and 6 are dropped, 7
    // becomes 5 and 4 stays.
    QVector<int> rows;
    for (int row : qAsConst(m_modelRows)) {
        if (row < 0) {
            rows.append(row); // group rows are named by their values
            continue;
        }
        if (count < 0 && row >= first && row < first - count)
            continue; // removed
        rows.append(row >= first ? row + count : row);
    }
    clear();
    for (int row : qAsConst(rows))
        append(row);
}
