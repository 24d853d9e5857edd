#pragma once

// The group rows of a row model: for each grouped column, outermost first,
// one group per run of equal values in the ordered rows, nested in the group
// around it. A group is named by a token below -1 that stands for its path
// of values, so the same group gets the same token after every rebuild, and
// a path the user collapsed stays collapsed until the source changes.
// Private to the grid.

#include <QHash>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class GridRowGroups
{
public:
    struct Group {
        int level = 0;
        int column = -1;
        int parent = -1; // index in groups()
        int token = -1;
        int count = 0;   // data rows
        int firstPos = 0; // position of its first row in the ordered rows
        bool bExpanded = true;
        QString sPath;
        QString sText;
    };

    // A new source: no path is collapsed any more.
    void forgetCollapsed() { m_collapsed.clear(); }

    // The source rows, none in a group yet.
    void resetRows(int count) { m_rowGroup.fill(-1, count); }
    void insertRows(int first, int count) { m_rowGroup.insert(first, count, -1); }
    void removeRows(int first, int count) { m_rowGroup.remove(first, count); }
    int rowCount() const { return m_rowGroup.size(); }

    // The groups of the ordered source rows by these columns, from each
    // level's keys by source row; no groups without columns, or without a
    // key list for each of them. The text provider gives a group's caption.
    void build(const QVector<int> &rows, const QVector<int> &columns, const QVector<QVector<QVariant>> &keys,
               const std::function<QString(int column, const QVariant &)> &textProvider);

    // Outer groups come before the groups inside them.
    const QVector<Group> &groups() const { return m_groups; }
    bool isEmpty() const { return m_groups.isEmpty(); }
    // The group of a token; nullptr for none.
    const Group *find(int token) const;
    // The innermost group of a source row (an index in groups()), -1 when none.
    int groupOfRow(int sourceRow) const { return m_rowGroup[sourceRow]; }
    // The outermost collapsed group around a source row, as a token; -1 when none.
    int collapsedGroupOf(int sourceRow) const;

    void setExpanded(int token, bool bExpanded);
    void setAllExpanded(bool bExpanded);

private:
    int tokenForPath(const QString &sPath);

    QVector<Group> m_groups;
    QVector<int> m_rowGroup;        // source row -> innermost group, -1 when none
    QHash<int, int> m_groupByToken; // group token -> index in m_groups
    QHash<QString, int> m_pathTokens;
    QSet<QString> m_collapsed;
};
