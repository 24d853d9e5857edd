/*
 * Translates stored keys into display text through a cached hash filled from a list model. Changes
 * in the list only mark the hash stale and emit changed(); the next text() call with a non-null
 * key rebuilds it. Columns are looked up by header name at that time, so they may move within the
 * list.
 */
#include "widgets/grid/gridlookupmap_p.h"

#include <QAbstractItemModel>

void GridLookupMap::setList(QAbstractItemModel *pList, const QString &sKeyColumn, const QString &sDisplayColumn)
{
    // Without this, the former list would go on marking the map stale.
    if (m_pList)
        disconnect(m_pList, nullptr, this, nullptr);
    m_pList = pList;
    m_sKey = sKeyColumn;
    m_sDisplay = sDisplayColumn;
    m_bDirty = true;
    if (pList) {
        auto dirty = [this] {
            m_bDirty = true;
            emit changed();
        };
        connect(pList, &QAbstractItemModel::modelReset, this, dirty);
        connect(pList, &QAbstractItemModel::layoutChanged, this, dirty);
        connect(pList, &QAbstractItemModel::rowsInserted, this, dirty);
        connect(pList, &QAbstractItemModel::rowsRemoved, this, dirty);
        connect(pList, &QAbstractItemModel::dataChanged, this, dirty);
        connect(pList, &QAbstractItemModel::headerDataChanged, this, dirty);
    }
}

int GridLookupMap::listColumn(const QString &sName) const
{
    if (!m_pList)
        return -1;
    for (int column = 0; column < m_pList->columnCount(); ++column)
        if (m_pList->headerData(column, Qt::Horizontal).toString() == sName)
            return column;
    return -1;
}

int GridLookupMap::keyColumn() const
{
    return listColumn(m_sKey);
}

int GridLookupMap::displayColumn() const
{
    return listColumn(m_sDisplay);
}

void GridLookupMap::rebuild() const
{
    m_lookup.clear();
    m_bDirty = false;
    const int nKeyColumn = keyColumn();
    const int nDisplayColumn = displayColumn();
    // The dirty flag is already down, so an incomplete setup is not searched again for each cell,
    // only after the next change.
    if (!m_pList || nKeyColumn < 0 || nDisplayColumn < 0)
        return;
    // Lists that load in batches are fetched to the end, or later keys would show as raw values.
    while (m_pList->canFetchMore(QModelIndex()))
        m_pList->fetchMore(QModelIndex());
    for (int row = 0; row < m_pList->rowCount(); ++row) {
        const QString sKey = m_pList->index(row, nKeyColumn).data(Qt::EditRole).toString();
        // The first row wins when a key repeats. Keys are compared as strings, so a stored number
        // 7 finds the list's "7".
        if (!m_lookup.contains(sKey))
            m_lookup.insert(sKey, m_pList->index(row, nDisplayColumn).data(Qt::DisplayRole).toString());
    }
}

QString GridLookupMap::text(const QVariant &key) const
{
    if (key.isNull())
        return QString();
    if (m_bDirty)
        rebuild();
    // A key the list does not know is shown as it is stored rather than hidden.
    const QString sKey = key.toString();
    return m_lookup.value(sKey, sKey);
}
