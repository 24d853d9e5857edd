#pragma once

// The column filters of a row model: for each filtered source column, the
// display texts a row may show there and stay in. Rows are judged by the
// text the grid shows, so a filter chosen from the list always matches what
// the user saw. Private to the grid.

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>

class QAbstractItemModel;
class QVariant;

class GridRowFilters
{
public:
    // The text a cell shows; without one, the value's own text.
    using TextProvider = std::function<QString(int sourceColumn, const QVariant &)>;

    bool isEmpty() const { return m_filters.isEmpty(); }
    bool isFiltered(int sourceColumn) const { return m_filters.contains(sourceColumn); }
    QSet<QString> texts(int sourceColumn) const { return m_filters.value(sourceColumn); }
    // Whether set() with these texts would filter otherwise than now.
    bool changes(int sourceColumn, const QSet<QString> &texts) const;
    // An empty set removes the column's filter.
    void set(int sourceColumn, const QSet<QString> &texts);
    void clear() { m_filters.clear(); }
    // Forgets the filters of columns at or past the source's column count.
    void dropColumnsFrom(int columnCount);

    // The source rows, in model order, that every filter lets through but
    // skipColumn's (-1 skips none).
    QVector<int> passingRows(const QAbstractItemModel &source, int skipColumn, const TextProvider &textOf) const;
    // The distinct texts of a column over the rows the other columns'
    // filters let through, in the filter list's order.
    QStringList distinctTexts(const QAbstractItemModel &source, int sourceColumn, const TextProvider &textOf) const;

private:
    QHash<int, QSet<QString>> m_filters;
};
