#pragma once

#include <QString>

// One named SQL connection of the report designer. The name is the key of
// the designer's table and the Qt connection name; the driver is stored as
// an index into driverNames(), so that list's order is part of the settings.
struct PxdSqlConnection
{
    static constexpr int kDriverCount = 10;

    int driver = 0;
    int port = 0; // 0: the driver's default
    bool connected = false; // a Qt connection of this name is open; never stored
    QString name;
    QString host;
    QString database;
    QString user;
    QString password;
    QString options; // Qt connect options, empty for none

    // "QDB2", "QIBASE", "QMYSQL", "QOCI", "QODBC", "QPSQL", "QSQLITE2",
    // "QSQLITE", "QTDS", "QSYMSQL"; an index outside gives an empty name.
    static QString driverName(int index)
    {
        static const char *const names[kDriverCount] = {"QDB2", "QIBASE", "QMYSQL", "QOCI", "QODBC",
                                                         "QPSQL", "QSQLITE2", "QSQLITE", "QTDS", "QSYMSQL"};
        return index >= 0 && index < kDriverCount ? QLatin1String(names[index]) : QString();
    }
};
