/*
 * Adds colour and links to the rows of an SQL query while they are painted, leaving the stored
 * values as they are. The picture keys and the audit are set beforehand and kept in memory, so
 * data() can decide on each link without querying the database. All other roles and columns come
 * straight from the query.
 */
#include "lots/zlcerasablesmodel.h"

#include <QBrush>
#include <QColor>

#include "lots/obscodelinks.h"

namespace {

const QColor kNotSecuredColour(199, 0, 0);
const QColor kSecuredColour(76, 153, 0);

} // namespace

ZlcErasablesModel::ZlcErasablesModel(QObject *pParent) : QSqlQueryModel(pParent) {}

bool ZlcErasablesModel::isSecured(int erased)
{
    return erased == 3 || erased == 5 || erased == 6 || erased == 7 || erased == 8;
}

bool ZlcErasablesModel::isNotSecured(int erased)
{
    return erased == 0 || erased == 1 || erased == 2 || erased == 4;
}

void ZlcErasablesModel::setDefectPictureKeys(const QStringList &lKeys, int nAudit)
{
    // Replaces the earlier keys as a whole and sends no change signal, so set them before the rows
    // are loaded.
    m_keys = QSet<QString>(lKeys.cbegin(), lKeys.cend());
    m_nAudit = nAudit;
}

QVariant ZlcErasablesModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == Qt::ForegroundRole && index.column() == ColErased) {
        // An empty state converts to 0 and is therefore painted red.
        const int erased = QSqlQueryModel::data(index, Qt::EditRole).toInt();
        return QBrush(isNotSecured(erased) ? kNotSecuredColour : kSecuredColour);
    }
    if (role == Qt::DisplayRole && index.column() == ColObservCodes) {
        const QString sCodes = QSqlQueryModel::data(index, role).toString();
        if (!sCodes.isEmpty()) {
            const int row = index.row();
            // The parameter hides the index() method, hence this->. Unit and hardware id come from
            // the same row, since both are part of the picture key.
            const quint32 nUnitID = QSqlQueryModel::data(this->index(row, ColUnitId), Qt::EditRole).toUInt();
            const QString sHwID = QSqlQueryModel::data(this->index(row, ColHwId), Qt::EditRole).toString();
            // An empty code between two spaces gives an empty link, never a blue one.
            return ObsCodeLinks::links(sCodes.split(QLatin1Char(' ')), [&](const QString &sCode) {
                return !sCode.isEmpty() && m_keys.contains(ObsCodeLinks::pictureKey(nUnitID, sHwID, sCode, m_nAudit));
            });
        }
    }
    return QSqlQueryModel::data(index, role);
}
