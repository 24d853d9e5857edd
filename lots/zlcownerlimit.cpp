/*
 * Builds the SQL text that confines statements on Lots and Units to the owners a user may see. The
 * constructor reduces the owner list to an unlimited flag or to numeric ids, and the condition
 * methods build on these. Calling readUnits() first replaces the subquery on Lots by a fixed list
 * of lot ids and lets unitsTable() name only needed columns.
 */
#include "lots/zlcownerlimit.h"

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"

#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

// The entries "3", "x" and "07" give the ids 3 and 7. Writing them back from numbers keeps other
// text out of the statements.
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

// An unknown user gets an empty list and no name, which matches no owner at all.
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

// Empty means no limit, so a caller must test for it before writing WHERE.
QString ZlcOwnerLimit::lotsCondition() const
{
    if (m_bUnlimited)
        return QString();
    if (m_lOwnerIds.isEmpty())
        return QStringLiteral("LotID = 0");
    return QStringLiteral("Owner IN (SELECT Name FROM Lots_Owners WHERE ID IN (%1))")
        .arg(m_lOwnerIds.join(QLatin1Char(',')));
}

namespace {

// No user has this many units: the LIMIT only makes the table one the
// server must read on its own.
const char kAllRows[] = "18446744073709551615";

} // namespace

// Only for limited users. FALSE stands in for an empty list, since "IN ()" is not valid SQL.
QString ZlcOwnerLimit::unitsLotsCondition() const
{
    if (!m_bLotsRead)
        return QStringLiteral("LotID IN (SELECT LotID FROM Lots WHERE %1)").arg(lotsCondition());
    if (m_lLotIds.isEmpty())
        return QStringLiteral("FALSE");
    return QStringLiteral("LotID IN (%1)").arg(m_lLotIds.join(QLatin1Char(',')));
}

// The parentheses keep an OR inside sCondition from escaping the owner limit.
QString ZlcOwnerLimit::unitsCondition(const QString &sCondition) const
{
    const QString sTerm = QStringLiteral("(%1)").arg(sCondition);
    if (m_bUnlimited)
        return sTerm;
    if (m_bLotsRead)
        return unitsLotsCondition() + QStringLiteral(" AND ") + sTerm;
    return sTerm + QStringLiteral(" AND ") + unitsLotsCondition();
}

// A column is included if its name occurs anywhere in the statement text; a chance match merely
// adds one.
QString ZlcOwnerLimit::unitsTable(const QString &sStatementText) const
{
    if (m_bUnlimited)
        return QStringLiteral("Units");
    QStringList columns{QStringLiteral("UnitID"), QStringLiteral("LotID")};
    for (const QString &sColumn : m_lUnitsColumns)
        if (!columns.contains(sColumn, Qt::CaseInsensitive) && sStatementText.contains(sColumn, Qt::CaseInsensitive))
            columns << sColumn;
    const QString sColumns = m_lUnitsColumns.isEmpty()
        ? QStringLiteral("*")
        : QLatin1Char('`') + columns.join(QStringLiteral("`, `")) + QLatin1Char('`');
    return QStringLiteral("(SELECT %1 FROM Units WHERE %2 LIMIT %3) AS Units")
        .arg(sColumns, unitsLotsCondition(), QLatin1String(kAllRows));
}

QString ZlcOwnerLimit::unitsTableSettings() const
{
    if (m_bUnlimited)
        return QString();
    return QStringLiteral("optimizer_switch='derived_merge=off,condition_pushdown_for_derived=off'");
}

// The lot ids are a snapshot: later lots stay unseen until the next call. If only the column query
// fails, the ids remain in use.
bool ZlcOwnerLimit::readUnits(const QSqlDatabase &db)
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
    if (!query.exec(QStringLiteral("SELECT COLUMN_NAME FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = "
                                   "DATABASE() AND TABLE_NAME = 'Units' ORDER BY ORDINAL_POSITION")))
        return false;
    // The names go into a statement: only plain ones are taken.
    static const QRegularExpression plainName(QStringLiteral("^[A-Za-z0-9_]+$"));
    QStringList lColumns;
    while (query.next()) {
        const QString sName = query.value(0).toString();
        if (plainName.match(sName).hasMatch())
            lColumns << sName;
    }
    m_lUnitsColumns = lColumns;
    return true;
}
