/*
 * Clones the shared connection under a numbered name, opens the clone with cleared options, and
 * closes and removes it on destruction; database() looks it up by that name without opening it.
 */
#include "selection/zlcsearchconnection.h"

#include <QAtomicInt>
#include <QSqlQuery>

#include "app/zlcglobal.h"

namespace {
QAtomicInt g_nextNumber;
}

ZlcSearchConnection::ZlcSearchConnection()
    : m_sName(QStringLiteral("ZQM_AdvSearch_%1").arg(g_nextNumber.fetchAndAddRelaxed(1)))
{
    const QSqlDatabase shared = ZlcGlobal::sharedDatabase();
    if (!shared.isValid())
        return;
    QSqlDatabase db = QSqlDatabase::cloneDatabase(shared, m_sName);
    // The clone takes the shared connection's options, automatic
    // reconnection among them.
    db.setConnectOptions();
    if (db.open())
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
}

ZlcSearchConnection::~ZlcSearchConnection()
{
    {
        // The inner block ends this handle before removeDatabase(), which requires that no
        // QSqlDatabase copy or query of the connection is still in use. Callers must drop theirs
        // first as well.
        QSqlDatabase db = QSqlDatabase::database(m_sName, false);
        if (db.isValid())
            db.close();
    }
    if (QSqlDatabase::contains(m_sName))
        QSqlDatabase::removeDatabase(m_sName);
}

QSqlDatabase ZlcSearchConnection::database() const
{
    return QSqlDatabase::database(m_sName, false);
}
