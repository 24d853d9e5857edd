/*
 * Lays a tick column over an SQL query result: column 0 is answered from a list of ID texts, the
 * other columns by the query. Reading goes from data through isRowChecked to rowId, while setData
 * changes the list and announces the cell. As ticks hang on IDs and not on row numbers, they still
 * fit when the rows come in another order. Set the query before calling setCheckedNames, because
 * collapsing compares the list with the rows present.
 */
#include "admin/zlcusrcheckmodel.h"

#include <algorithm>

namespace {

const char kAllRows[] = "0";
constexpr int kCheckColumn = 0;
constexpr int kIdColumn = 1;

} // namespace

ZlcUsrCheckModel::ZlcUsrCheckModel(QObject *pParent)
    : QSqlQueryModel(pParent)
{
}

ZlcUsrCheckModel::~ZlcUsrCheckModel() = default;

QString ZlcUsrCheckModel::rowId(int nRow) const
{
    // Asks the base class directly, so a subclass that reformats cells in data cannot alter the
    // ID.
    return QSqlQueryModel::data(index(nRow, kIdColumn), Qt::DisplayRole).toString();
}

QVariant ZlcUsrCheckModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The query's literal 0 in the tick column is never shown.
    if (index.column() == kCheckColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
        return isRowChecked(index.row());
    return QSqlQueryModel::data(index, role);
}

bool ZlcUsrCheckModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.column() != kCheckColumn)
        return false;
    const QString sId = rowId(index.row());
    if (value.toBool()) {
        // Appending only unticked rows keeps a tick from entering an ID twice; removeOne below
        // takes out a single entry.
        if (!isRowChecked(index.row()))
            m_lChecked.append(sId);
        collapseCheckedNames();
    } else {
        // "0" stands for the rows there are now: spell them out to take one away.
        if (m_lChecked.contains(QLatin1String(kAllRows))) {
            // With rows 1, 2 and 3 and the list "0", unticking 2 first gives "1", "2", "3" and
            // then leaves "1", "3".
            m_lChecked.clear();
            for (int nRow = 0; nRow < rowCount(); ++nRow)
                m_lChecked.append(rowId(nRow));
        }
        m_lChecked.removeOne(sId);
    }
    emit dataChanged(index.sibling(index.row(), kCheckColumn), index.sibling(index.row(), kCheckColumn), {});
    return true;
}

Qt::ItemFlags ZlcUsrCheckModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags itemFlags = QSqlQueryModel::flags(index);
    if (index.isValid() && index.column() == kCheckColumn)
        itemFlags |= Qt::ItemIsEditable;
    return itemFlags;
}

void ZlcUsrCheckModel::setCheckedNames(const QStringList &lNames)
{
    m_lChecked = lNames;
    collapseCheckedNames();
    const int nLastRow = rowCount() - 1;
    const int nLastColumn = columnCount() - 1;
    if (nLastRow >= 0 && nLastColumn >= 0)
        emit dataChanged(index(0, 0), index(nLastRow, nLastColumn), {});
}

QStringList ZlcUsrCheckModel::sortedCheckedNames()
{
    std::sort(m_lChecked.begin(), m_lChecked.end());
    return m_lChecked;
}

bool ZlcUsrCheckModel::isRowChecked(int nRow) const
{
    return m_lChecked.contains(QLatin1String(kAllRows)) || m_lChecked.contains(rowId(nRow));
}

void ZlcUsrCheckModel::collapseCheckedNames()
{
    for (int nRow = 0; nRow < rowCount(); ++nRow) {
        if (!isRowChecked(nRow))
            return;
    }
    m_lChecked = QStringList{QLatin1String(kAllRows)};
}
