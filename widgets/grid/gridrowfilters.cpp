/*
 * Narrows the rows of a source model column by column to those whose displayed text is in the
 * column's set, and lists the texts a column can still offer. Both passes read cells through
 * cellText(), so texts taken from distinctTexts() match the same cells again when passed to set(),
 * given the same text provider.
 */
#include "widgets/grid/gridrowfilters_p.h"

#include <QAbstractItemModel>

#include <algorithm>

namespace {

QString cellText(const QAbstractItemModel &source, int sourceRow, int sourceColumn,
                 const GridRowFilters::TextProvider &textOf)
{
    const QVariant value = source.index(sourceRow, sourceColumn).data(Qt::DisplayRole);
    return textOf ? textOf(sourceColumn, value) : value.toString();
}

} // namespace

bool GridRowFilters::changes(int sourceColumn, const QSet<QString> &texts) const
{
    // An unfiltered column yields an empty set here, so its first filter counts as a change.
    return texts.isEmpty() ? m_filters.contains(sourceColumn) : m_filters.value(sourceColumn) != texts;
}

void GridRowFilters::set(int sourceColumn, const QSet<QString> &texts)
{
    if (texts.isEmpty())
        m_filters.remove(sourceColumn);
    else
        m_filters.insert(sourceColumn, texts);
}

void GridRowFilters::dropColumnsFrom(int columnCount)
{
    // erase() returns the next entry, so only the kept branch advances the iterator.
    for (auto it = m_filters.begin(); it != m_filters.end();) {
        if (it.key() < columnCount)
            ++it;
        else
            it = m_filters.erase(it);
    }
}

QVector<int> GridRowFilters::passingRows(const QAbstractItemModel &source, int skipColumn,
                                         const TextProvider &textOf) const
{
    const int n = source.rowCount();
    QVector<int> rows(n);
    for (int i = 0; i < n; ++i)
        rows[i] = i;
    // One column at a time, so each filtered column is read once per row left.
    for (auto it = m_filters.constBegin(); it != m_filters.constEnd(); ++it) {
        if (it.key() == skipColumn)
            continue;
        // Rows are appended in the order they are read, which keeps the result in ascending model
        // order.
        QVector<int> kept;
        kept.reserve(rows.size());
        for (int row : qAsConst(rows))
            if (it.value().contains(cellText(source, row, it.key(), textOf)))
                kept.append(row);
        rows.swap(kept);
    }
    return rows;
}

QStringList GridRowFilters::distinctTexts(const QAbstractItemModel &source, int sourceColumn,
                                          const TextProvider &textOf) const
{
    QSet<QString> seen;
    // The column's own filter is skipped, so texts it hides now can still be chosen.
    for (int row : passingRows(source, sourceColumn, textOf))
        seen.insert(cellText(source, row, sourceColumn, textOf));
    QStringList texts(seen.begin(), seen.end());
    // Texts equal but for case fall back to an exact comparison, so their order does not depend on
    // the hash: "Apple" comes before "apple".
    std::sort(texts.begin(), texts.end(), [](const QString &a, const QString &b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return texts;
}
