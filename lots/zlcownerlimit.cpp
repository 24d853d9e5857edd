#include "lots/zlcownerlimit.h"

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"

#include <QSqlDatabase>
#include <QSqlQuery>

ZlcOwnerLimit::ZlcOwnerLimit(const QStringList &lOwners, const QString &sUserName)
{
    if (lOwners.isEmpty()) {
        m_bUnlimited = sUserName == QLatin1String("manager");
        return;
    }
    if (lOwners.first().trimmed() == QLatin1String("0")) {
        m_bUnlimited = true;
        return;
    }
    // The list comes from a table anyone with the users dialog can edit.
    for (const QString &sOwner : lOwners) {
        bool bOk = false;
        const uint id = sOwner.trimmed().toUInt(&bOk);
        if (bOk)
            m_lOwnerIds << QString::number(id);
    }
}

ZlcOwnerLimit ZlcOwnerLimit::forCurrentUser()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    const QString sUserName = pGlobal ? pGlobal->userName() : QString();
    ZlcUsers users;
    users.load();
    const UserEntry *pUser = users.user(sUserName);
    if (!pUser)
        return ZlcOwnerLimit(QStringList(), QString());
    return ZlcOwnerLimit(pUser->owners(), sUserName);
}

QString ZlcOwnerLimit::lotsCondition() const
{
    if (m_bUnlimited)
        return QString();
    if (m_lOwnerIds.isEmpty())
        return QStringLiteral("LotID = 0");
    return QStringLiteral("Owner IN (SELECT Name FROM Lots_Owners WHERE ID IN (%1))")
        .arg(m_lOwnerIds.join(QLatin1Char(',')));
}

QString ZlcOwnerLimit::unitsCondition(const QString &sCondition) const
{
    const QString sTerm = QStringLiteral("(%1)").arg(sCondition);
    if (m_bUnlimited)
        return sTerm;
    if (m_bLotsRead && m_lLotIds.isEmpty())
        return QStringLiteral("LotID = 0 AND ") + sTerm;
    if (m_bLotsRead)
        return QStringLiteral("LotID IN (%1) AND ").arg(m_lLotIds.join(QLatin1Char(','))) + sTerm;
    return sTerm + QStringLiteral(" AND LotID IN (SELECT LotID FROM Lots WHERE %1)").arg(lotsCondition());
}

bool ZlcOwnerLimit::readLots(const QSqlDatabase &db)
{
    if (m_bUnlimited)
        return true;
    QSqlQuery query(db);
    if (!query.exec(QStringLiteral("SELECT LotID FROM Lots WHERE ") + lotsCondition()))
        return false;
    QStringList lIds;
    while (query.next())
        lIds << QString::number(query.value(0).toULongLong());
    m_lLotIds = lIds;
    m_bLotsRead = true;
    return true;
}
