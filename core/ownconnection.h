#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection of one view's own to the shared connection's database, for
// transactions that stay open while the user works elsewhere. Statements that
// other tabs run on the shared connection are then never committed or rolled
// back with the view's, and since it never reconnects by itself, a lost
// connection fails the transaction instead of going on in a new session.
class ZlcOwnConnection
{
public:
    // sTag makes the connection name unique together with the owner's address.
    ZlcOwnConnection(const QString &sTag, const void *pOwner);
    ~ZlcOwnConnection();
    ZlcOwnConnection(const ZlcOwnConnection &) = delete;
    ZlcOwnConnection &operator=(const ZlcOwnConnection &) = delete;

    QString name() const { return m_sName; }
    // The open connection, made or made anew when it is closed or no longer
    // answers; call it only between transactions. Invalid (and not open)
    // when the shared connection is not open or the server refuses; the
    // error text then says why.
    QSqlDatabase database(QString *pError = nullptr);
    // The connection as it is, never opened here.
    QSqlDatabase current() const;

private:
    QString m_sName;
};
