#pragma once

#include <QSqlDatabase>
#include <QString>

// A connection of one dialog's own, to the shared connection's server and
// database with its account, so that a transaction the dialog keeps open
// holds only the dialog's statements: what other views run meanwhile on
// the shared connection stays outside it. It never reconnects by itself:
// a lost connection fails the statements that follow instead of running
// them on a new session without the transaction. Removed when destroyed.
class ZlcSearchConnection
{
public:
    ZlcSearchConnection();
    ~ZlcSearchConnection();
    ZlcSearchConnection(const ZlcSearchConnection &) = delete;
    ZlcSearchConnection &operator=(const ZlcSearchConnection &) = delete;

    QString name() const { return m_sName; }
    // Invalid or closed when the shared connection was missing or the
    // server refused the second login.
    QSqlDatabase database() const;

private:
    QString m_sName;
};
