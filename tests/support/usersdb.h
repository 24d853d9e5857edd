#pragma once

#include "support/testdb.h"

#include <QSettings>
#include <QString>

// This binary's database with the Users rows the login tests need; the
// hashes are MariaDB's own PASSWORD().
inline QString createUsersDatabase()
{
    QString name = TestDb::createDatabase();
    if (name.isEmpty()) {
        // The shared schema is not loadable: build just the table used here.
        name = TestDb::databaseName();
        TestDb::rootExec(QStringLiteral("DROP DATABASE IF EXISTS `%1`; CREATE DATABASE `%1` CHARACTER SET utf8mb4 "
                                        "COLLATE utf8mb4_general_ci;").arg(name));
        TestDb::rootExec(QStringLiteral("CREATE TABLE Users (UserName VARCHAR(32) NOT NULL PRIMARY KEY, "
                                        "Password CHAR(41) NOT NULL DEFAULT '');"), name);
    }
    const bool ok = TestDb::rootExec(QStringLiteral(
        "DELETE FROM Users;"
        "INSERT INTO Users (UserName, Password) VALUES"
        " ('Admin', PASSWORD('secret')),"
        " ('Lower', LOWER(PASSWORD('secret'))),"
        " ('Quin', PASSWORD('myQuInTeL9')),"
        " ('Quin1', PASSWORD('quinte1x'));"), name);
    return ok ? name : QString();
}

// The program's settings file, as the program writes it.
inline QSettings programIni()
{
    return QSettings(qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/Kelvaro/KelvaroZQM.conf"),
                     QSettings::IniFormat);
}

// ---- the MySQL account "manager" (server-wide: its tests run serially) ----

// The password db/accounts.sql gives the account.
inline QString managerStartPassword()
{
    return QStringLiteral("Mgr.Start-2020");
}

// Whether a fresh connection as "manager" opens with this password.
inline bool managerLogsIn(const QString &sPassword)
{
    const QString connection = QStringLiteral("manager-probe");
    bool open = false;
    {
        const TestDb::Server s = TestDb::server();
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), connection);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setUserName(QStringLiteral("manager"));
        db.setPassword(sPassword);
        open = db.open();
    }
    TestDb::close(connection);
    return open;
}

// Gives the account its start password back.
inline bool resetManagerAccount()
{
    return TestDb::rootExec(QStringLiteral("ALTER USER 'manager'@'%' IDENTIFIED BY '%1'; FLUSH PRIVILEGES;")
                                .arg(managerStartPassword()));
}

// Takes the account away, so that changing its password fails.
inline bool dropManagerAccount()
{
    return TestDb::rootExec(QStringLiteral("DROP USER 'manager'@'%';"));
}

// Brings it back with the start password.
inline bool restoreManagerAccount()
{
    return TestDb::rootExec(QStringLiteral("CREATE USER IF NOT EXISTS 'manager'@'%' IDENTIFIED BY '%1'; "
                                           "GRANT USAGE ON *.* TO 'manager'@'%'; FLUSH PRIVILEGES;")
                                .arg(managerStartPassword()))
           && resetManagerAccount();
}

// ---- what the users and password dialogs work on ----------------------------

// Users of every kind in both record versions (listed by the database in
// the order boss, chief, clerk, manager, oldhand), five lot owners, formats
// of every type, no minimum password length and quick login off. Each
// user's password is his name followed by "-pw1".
inline bool fillUsersAdminRows(const QString &sDatabase)
{
    // Rights records: version, kind code, then the rights in table order.
    const QString masterV0 = QStringLiteral("000000000000000300000001000000010000000100000001000000010000000100000001");
    const QString masterV1 = QStringLiteral("000000010000000300000001000000010000000100000001000000010000000100000001");
    // An administrator whose record denies console and monitor.
    const QString adminV1 = QStringLiteral("000000010000000200000001000000010000000100000001000000010000000000000000");
    // Lot create, lot edit and monitor.
    const QString clerkV0 = QStringLiteral("000000000000000100000001000000000000000100000000000000000000000000000001");
    // Written before the console and monitor rights existed: unit create, unit edit.
    const QString oldhandV0 = QStringLiteral("00000000000000010000000000000001000000000000000100000000");
    return TestDb::rootExec(
        QStringLiteral(
            "DELETE FROM Users; DELETE FROM Lots_Owners; DELETE FROM Clients_Formats; DELETE FROM Clients_Params;"
            "INSERT INTO Users (UserName, Password, `Type`, Name, Email, Owners, Formats, Luid, Created) VALUES"
            " ('manager', PASSWORD('manager-pw1'), '%1', 'Site Manager', 'manager@example.com', '', '0', 0,"
            "  '2020-01-01 08:00:00'),"
            " ('boss', PASSWORD('boss-pw1'), '%2', 'Big Boss', 'boss@example.com', '0', '0', 0, '2020-01-01 08:00:00'),"
            " ('chief', PASSWORD('chief-pw1'), '%3', 'Chief Clerk', 'chief@example.com', '0', '0', 0,"
            "  '2020-01-01 08:00:00'),"
            " ('clerk', PASSWORD('clerk-pw1'), '%4', 'Carl Clerk', 'clerk@example.com', '12,3', '1,4', 0,"
            "  '2020-01-01 08:00:00'),"
            " ('oldhand', PASSWORD('oldhand-pw1'), '%5', 'Old Hand', 'old@example.com', '1', '', 0,"
            "  '2020-01-01 08:00:00');"
            "INSERT INTO Lots_Owners (ID, Name) VALUES (1, 'ALPHA'), (3, 'BRAVO'), (12, 'CHARLIE'), (20, 'DELTA'),"
            " (100, 'ECHO');"
            "INSERT INTO Clients_Formats (ID, Name, Type) VALUES (1, 'Lot report', 1), (2, 'Unit export', 2),"
            " (3, 'Plug format', 3), (4, 'Odd format', 9);"
            "INSERT INTO Clients_Params (Name, Type, Data) VALUES ('MinPwdLength', 0, '0'), ('QuickLogin', 0, '0');")
            .arg(masterV0, masterV1, adminV1, clerkV0, oldhandV0),
        sDatabase);
}
