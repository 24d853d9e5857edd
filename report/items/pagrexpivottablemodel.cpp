/*
 * Builds a pivot table in memory from single values. addValue() turns the row and column value
 * into header positions, packs the two into one key and folds the number into the cell stored
 * there. data() derives the displayed result from that cell, so averages and deviations are
 * computed on reading. Choose the aggregation before adding values, because minimum and maximum
 * keep a different running value from the others.
 */
#include "report/items/pagrexpivottablemodel.h"

#include <algorithm>
#include <cmath>

PagrexPivotTableModel::PagrexPivotTableModel(QObject *parent)
    : QAbstractItemModel(parent)
{
}

PagrexPivotTableModel::~PagrexPivotTableModel() = default;

int PagrexPivotTableModel::Headers::positionOf(const QVariant &value, bool append)
{
    const QString key = value.toString();
    // Values with the same text share one list, and the variant comparison picks among them.
    // Positions are never removed or reordered, which keeps the cell keys built from them valid.
    QList<int> &candidates = positions[key];
    for (int position : qAsConst(candidates)) {
        if (values.at(position) == value)
            return position;
    }
    if (!append)
        return -1;
    values.append(value);
    candidates.append(values.size() - 1);
    return values.size() - 1;
}

bool PagrexPivotTableModel::addValue(const QVariant &rowValue, const QVariant &columnValue, double x)
{
    const int row = m_rows.positionOf(rowValue, true);
    const int column = m_columns.positionOf(columnValue, true);
    // The row fills the upper 32 bits and the column the lower, so row 1, column 2 gives
    // 0x100000002.
    const quint64 key = cellKey(row, column);
    auto found = m_cells.find(key);
    if (found == m_cells.end()) {
        Cell cell;
        // The first value seeds the cell. Starting from 0 instead would make the minimum of 5 and
        // 7 come out as 0.
        cell.value = x;
        cell.squares = x * x;
        cell.count = 1;
        m_cells.insert(key, cell);
        return true;
    }
    Cell &cell = found.value();
    ++cell.count;
    cell.squares += x * x;
    if (m_aggregation == Minimum) {
        if (x < cell.value)
            cell.value = x;
    } else if (m_aggregation == Maximum) {
        if (cell.value < x)
            cell.value = x;
    } else {
        cell.value += x;
    }
    return true;
}

QModelIndex PagrexPivotTableModel::index(int row, int column, const QModelIndex &) const
{
    return createIndex(row, column);
}

QModelIndex PagrexPivotTableModel::parent(const QModelIndex &) const
{
    return QModelIndex();
}

int PagrexPivotTableModel::rowCount(const QModelIndex &) const
{
    return m_rows.values.size();
}

int PagrexPivotTableModel::columnCount(const QModelIndex &) const
{
    return m_columns.values.size();
}

bool PagrexPivotTableModel::inRange(const QModelIndex &index) const
{
    return index.row() >= 0 && index.row() < m_rows.values.size() && index.column() >= 0
        && index.column() < m_columns.values.size();
}

QVariant PagrexPivotTableModel::data(const QModelIndex &index, int role) const
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !inRange(index))
        return QVariant();
    // A pair without a cell yields a default one, with value and count 0, and reading does not
    // insert it.
    const Cell cell = m_cells.value(cellKey(index.row(), index.column()));
    switch (m_aggregation) {
    case Count:
        return cell.count;
    case Average:
        return cell.count < 1 ? 0.0 : cell.value / cell.count;
    case StandardDeviation: {
        // The population deviation, from the sums kept: the mean of the
        // squares less the square of the mean.
        if (cell.count < 1)
            return 0.0;
        const double mean = cell.value / cell.count;
        // For 2 and 4 the sum is 6 and the squares add up to 20: 20 / 2 - 3 * 3 = 1, so the
        // deviation is 1. The lower bound of 0 keeps a rounding error from giving the square root
        // a negative number.
        return std::sqrt(std::max(0.0, cell.squares / cell.count - mean * mean));
    }
    default:
        return cell.value;
    }
}

bool PagrexPivotTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if ((role != Qt::DisplayRole && role != Qt::EditRole) || !inRange(index))
        return false;
    // A fresh cell drops the squares and count gathered so far.
    Cell cell;
    cell.value = value.toDouble();
    m_cells.insert(cellKey(index.row(), index.column()), cell);
    return true;
}

QVariant PagrexPivotTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return QVariant();
    const QList<QVariant> &values = orientation == Qt::Horizontal ? m_columns.values : m_rows.values;
    if (section < 0 || section >= values.size())
        return QVariant();
    return values.at(section);
}

// Headers given before the values fix their order, and one that gets no values still has its row
// or column.
bool PagrexPivotTableModel::setHeaderData(int, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return false;
    (orientation == Qt::Horizontal ? m_columns : m_rows).positionOf(value, true);
    return true;
}
