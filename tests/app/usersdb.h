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
