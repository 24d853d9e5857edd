/*
 * Adds two display rules to the plain query result and leaves every other cell and role to
 * QSqlQueryModel.
 */
#include "lots/zlclotsmodel.h"

#include <QBrush>
#include <QColor>
#include <QDateTime>

namespace {

const QColor kLotIdColour(0x00, 0x63, 0xB1);

// The date the database keeps for "not uploaded yet".
bool isNeverUploaded(const QVariant &value)
{
    return value.toDateTime() == QDateTime(QDate(2001, 1, 1), QTime(0, 0, 0));
}

} // namespace

ZlcLotsModel::ZlcLotsModel(QObject *pParent)
    : QSqlQueryModel(pParent)
{
}

QVariant ZlcLotsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::ForegroundRole && index.column() == ColLotId)
        return QBrush(kLotIdColour);
    // Only the displayed text is blanked: EditRole still returns the stored date, and a NULL date
    // does not match it and passes through.
    if (role == Qt::DisplayRole && index.column() == ColUploaded) {
        const QVariant value = QSqlQueryModel::data(index, role);
        if (isNeverUploaded(value))
            return QString();
        return value;
    }
    return QSqlQueryModel::data(index, role);
}
