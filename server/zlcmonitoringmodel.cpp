/*
 * Decides the colour, weight and text of log cells on top of what QSqlQueryModel returns. A role
 * or cell without a rule goes to the base class unchanged. The status and time of the row are read
 * back through the base class, so the rules do not run on their own input. The view supplies the
 * time that bold depends on.
 */
#include "server/zlcmonitoringmodel.h"

#include <QBrush>
#include <QColor>
#include <QFont>

namespace {

const QColor kErrorColour(199, 0, 0);
const QColor kNormalStatusColour(76, 153, 0);
const int kBoldWeight = 75;

} // namespace

ZlcMonitoringModel::ZlcMonitoringModel(QObject *parent)
    : QSqlQueryModel(parent), m_lastErrorViewed(neverViewed())
{
}

QDateTime ZlcMonitoringModel::neverViewed()
{
    return QDateTime(QDate(1900, 1, 1), QTime(0, 0, 0, 0), Qt::LocalTime);
}

QVariant ZlcMonitoringModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::DisplayRole && index.column() == ColErrorMessage)
        return QSqlQueryModel::data(index, role).toString().simplified();
    if (role != Qt::ForegroundRole && role != Qt::FontRole)
        return QSqlQueryModel::data(index, role);

    // The agent writes "ERROR" exactly; any other spelling is a normal entry.
    const bool error =
        QSqlQueryModel::data(index.siblingAtColumn(ColStatus), Qt::DisplayRole).toString() == QLatin1String("ERROR");
    if (error && role == Qt::ForegroundRole)
        return QBrush(kErrorColour);
    if (error && role == Qt::FontRole) {
        const QDateTime time = QSqlQueryModel::data(index.siblingAtColumn(ColTime), Qt::DisplayRole).toDateTime();
        // Strictly later, so the entry whose time was stored as last seen is itself no longer
        // bold.
        if (time > m_lastErrorViewed) {
            QFont font;
            font.setWeight(kBoldWeight);
            return font;
        }
        return QSqlQueryModel::data(index, role);
    }
    if (!error && role == Qt::ForegroundRole && index.column() == ColStatus)
        return QBrush(kNormalStatusColour);
    return QSqlQueryModel::data(index, role);
}
