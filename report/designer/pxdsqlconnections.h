#pragma once

#include "report/designer/pxdsqlconnection.h"

#include <QHash>
#include <QString>
#include <QStringList>

class QSettings;
class QWidget;

// The designer's named SQL connections, read from and written to the
// settings' "connections" array. A password goes to the platform's
// credential store, never into the settings; while no store is reachable
// it lives in memory, and a "pwd" that older settings kept is written back
// as it was. A connection removed since the read takes its secret along.
class PxdSqlConnections
{
public:
    QHash<QString, PxdSqlConnection> &table() { return m_connections; }
    const QHash<QString, PxdSqlConnection> &table() const { return m_connections; }

    // The key under which a connection's password is kept in the credential
    // store: the settings scope and the connection name.
    static QString passwordKey(const QSettings &settings, const QString &connectionName);

    // base64 is the option that says older settings kept "pwd" in Base64.
    void read(QSettings &settings, bool base64);
    void write(QSettings &settings);

    // Opens or closes the named connection; false for an unknown name or a
    // failed open (after a "Connection error" box over boxParent).
    bool switchConnection(const QString &name, bool open, QWidget *boxParent);

private:
    QString readPassword(QSettings &settings, const QString &name, bool base64);

    QHash<QString, PxdSqlConnection> m_connections;
    // Passwords older settings kept as "pwd", by connection name: written
    // back unchanged while no credential store is reachable.
    QHash<QString, QString> m_legacyPasswords;
    // Connections read at start, so that the secrets of deleted ones go too.
    QStringList m_readConnectionNames;
};
