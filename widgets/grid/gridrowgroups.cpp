/*
 * Cuts an ordered list of source rows into nested groups and remembers by path which of them are
 * collapsed. build() replaces the groups in one walk over the rows, while tokens and collapsed
 * paths outlive it and are matched up again by path. resetRows() must have sized the row table
 * first, because build() only writes the entries of the rows it is given.
 */
#include "widgets/grid/gridrowgroups_p.h"

namespace {

// Separators of a group path; they cannot come from a typed value.
const QChar kLevelSeparator(0x1e);
const QChar kValueSeparator(0x1f);

} // namespace

int GridRowGroups::tokenForPath(const QString &sPath)
{
    auto it = m_pathTokens.constFind(sPath);
    if (it != m_pathTokens.constEnd())
        return it.value();
    // The first path gets -2, the second -3, and so on; entries are not removed, so no number is
    // given out twice.
    const int token = -2 - m_pathTokens.size();
    m_pathTokens.insert(sPath, token);
    return token;
}

const GridRowGroups::Group *GridRowGroups::find(int token) const
{
    const int at = m_groupByToken.value(token, -1);
    return at >= 0 ? &m_groups[at] : nullptr;
}

void GridRowGroups::setExpanded(int token, bool bExpanded)
{
    const int at = m_groupByToken.value(token, -1);
    if (at < 0)
        return;
    // The flag serves the present groups; the path set restores it at the next build().
    Group &group = m_groups[at];
    group.bExpanded = bExpanded;
    if (bExpanded)
        m_collapsed.remove(group.sPath);
    else
        m_collapsed.insert(group.sPath);
}

void GridRowGroups::setAllExpanded(bool bExpanded)
{
    // This also drops collapsed paths that have no group at the moment.
    m_collapsed.clear();
    for (Group &group : m_groups) {
        group.bExpanded = bExpanded;
        if (!bExpanded)
            m_collapsed.insert(group.sPath);
    }
}

int GridRowGroups::collapsedGroupOf(int sourceRow) const
{
    // The walk goes from the innermost group outwards; prepending puts the outermost first, so the
    // loop below meets it first.
    QVector<int> chain;
    for (int at = m_rowGroup[sourceRow]; at >= 0; at = m_groups[at].parent)
        chain.prepend(at);
    for (int at : qAsConst(chain))
        if (!m_groups[at].bExpanded)
            return m_groups[at].token;
    return -1;
}

void GridRowGroups::build(const QVector<int> &rows, const QVector<int> &columns,
                          const QVector<QVector<QVariant>> &keys,
                          const std::function<QString(int, const QVariant &)> &textProvider)
{
    m_groups.clear();
    m_groupByToken.clear();
    const int levels = columns.size();
    // Rows keep the -1 from resetRows() when there is nothing to group by.
    if (levels == 0 || keys.size() != levels)
        return;
    QVector<int> open(levels, -1);
    QVector<QString> openValues(levels);
    for (int pos = 0; pos < rows.size(); ++pos) {
        const int row = rows[pos];
        bool bChanged = false;
        for (int level = 0; level < levels; ++level) {
            const int column = columns[level];
            const QVariant &value = keys[level][row];
            const QString sValue = value.toString();
            if (!bChanged && open[level] >= 0 && openValues[level] == sValue
                && value.isNull() == m_groups[open[level]].sText.isNull()) {
                continue;
            }
            bChanged = true; // every deeper level starts a new group too
            Group group;
            group.level = level;
            group.column = column;
            group.parent = level > 0 ? open[level - 1] : -1;
            group.firstPos = pos;
            // The parent's path is part of the key, so equal values under different outer groups
            // get different tokens and collapse separately.
            group.sPath = (level > 0 ? m_groups[group.parent].sPath : QString()) + kLevelSeparator
                          + QString::number(column) + kValueSeparator + sValue;
            group.token = tokenForPath(group.sPath);
            group.bExpanded = !m_collapsed.contains(group.sPath);
            group.sText = textProvider ? textProvider(column, value) : sValue;
            if (value.isNull())
                group.sText = QString();
            open[level] = m_groups.size();
            openValues[level] = sValue;
            m_groupByToken.insert(group.token, m_groups.size());
            m_groups.append(group);
        }
        // Every level has an open group by now, as the first row opens them all; an outer group
        // thus counts the rows of its inner groups too.
        for (int level = 0; level < levels; ++level)
            ++m_groups[open[level]].count;
        m_rowGroup[row] = open[levels - 1];
    }
}
