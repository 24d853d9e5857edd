/*
 * Keeps a separate named connection cloned from the shared one. The object stores just the name,
 * and Qt's connection registry holds the connection itself. It is cloned on first demand, probed
 * and if need be reopened on later ones, and removed with the object.
 */
#include "core/ownconnection.h"

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"

#include <QSqlError>
#include <QSqlQuery>

ZlcOwnConnection::ZlcOwnConnection(const QString &sTag, const void *pOwner)
    : m_sName(QStringLiteral("%1_%2").arg(sTag).arg(quintptr(pOwner), 0, 16))
{
}

ZlcOwnConnection::~ZlcOwnConnection()
{
    if (!QSqlDatabase::contains(m_sName))
        return;
    {
        // The inner scope ends this handle before removeDatabase, which needs every handle to the
        // connection gone.
        QSqlDatabase db = QSqlDatabase::database(m_sName, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_sName);
}

QSqlDatabase ZlcOwnConnection::current() const
{
    return QSqlDatabase::database(m_sName, false);
}

QSqlDatabase ZlcOwnConnection::database(QString *pError)
{
    if (QSqlDatabase::contains(m_sName)) {
        QSqlDatabase db = QSqlDatabase::database(m_sName, false);
        // isOpen() reports only the client's state, so a trivial query finds out whether the
        // server still answers.
        if (db.isOpen() && QSqlQuery(db).exec(QStringLiteral("SELECT 1")))
            return db;
        db.close();
    } else {
        const QSqlDatabase shared = ZlcGlobal::sharedDatabase();
        if (!shared.isValid() || !shared.isOpen()) {
            if (pError)
                *pError = QStringLiteral("The database connection is not open.");
            return QSqlDatabase();
        }
        QSqlDatabase clone = QSqlDatabase::cloneDatabase(shared, m_sName);
        // No silent reconnect: it would drop an open transaction unnoticed.
        clone.setConnectOptions();
    }
    QSqlDatabase db = QSqlDatabase::database(m_sName, false);
    if (!db.open()) {
        if (pError)
            *pError = sqlErrorText(db.lastError());
        return QSqlDatabase();
    }
    // The character set belongs to the session, so it is set after every open.
    QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    return db;
}
