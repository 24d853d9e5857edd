/*
 * Shows the query's numeric type in column 3 as a caption and leaves the tick and the other
 * columns to ZlcUsrCheckModel.
 */
#include "admin/zlcusrformatsmodel.h"

namespace {

constexpr int kTypeColumn = 3;

QString typeCaption(int nType)
{
    switch (nType) {
    case 1:
        return QStringLiteral("Report");
    case 2:
        return QStringLiteral("Export");
    case 3:
        return QStringLiteral("Binary plugin");
    default:
        return QStringLiteral("Unknown");
    }
}

} // namespace

ZlcUsrFormatsModel::ZlcUsrFormatsModel(QObject *pParent)
    : ZlcUsrCheckModel(pParent)
{
}

int ZlcUsrFormatsModel::columnCount(const QModelIndex &) const
{
    // Fixed, so the grid has its columns even before a query is set.
    return 4; // Chk, ID, Name, Type
}

QVariant ZlcUsrFormatsModel::data(const QModelIndex &index, int role) const
{
    // toInt gives 0 for a NULL or non-numeric type, which becomes "Unknown".
    if (index.isValid() && index.column() == kTypeColumn && (role == Qt::DisplayRole || role == Qt::EditRole))
        return typeCaption(ZlcUsrCheckModel::data(index, role).toInt());
    return ZlcUsrCheckModel::data(index, role);
}
