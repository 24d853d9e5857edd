#pragma once

// What the import and unit-list file tests add to the Selected units
// database: units whose serials and asset tags two units share, second
// audits, the users op1 to op3, and unit lists as the handheld app stores
// them (by UnitID and by serial, one without units, two created at the
// same time). Also the settings file read back as text and the server's
// statement count of the shared session.

#include <QSettings>
#include <QSqlQuery>
#include <QStandardPaths>

#include "selunitsfixture.h"

namespace ImportFixture {

inline bool addRows(const QString &sDatabase)
{
    return TestDb::rootExec(
        QStringLiteral(
            "INSERT INTO Units (UnitID, LotID, ProductType, SerialNumber, AssetTag, User, RUser, Created, Audited, "
            "RAudited) VALUES"
            " (1234, 1000, 'DESKTOP', 'ABC123', 'TAG-SHARED', 'op1', '', '2024-01-01 08:00:00',"
            "  '2024-04-01 10:00:00', '2001-01-01 00:00:00'),"
            " (1235, 1000, 'DESKTOP', 'DUP-SN', 'TAG-SHARED', 'op2', 'op3', '2024-01-01 08:00:00',"
            "  '2024-04-01 10:00:00', '2024-06-01 10:00:00'),"
            " (1236, 1001, 'LAPTOP', 'DUP-SN', 'TAG-9', 'op2', '', '2024-01-01 08:00:00',"
            "  '2024-04-02 10:00:00', '2001-01-01 00:00:00');"
            "INSERT INTO Units_Lists (ListID, Description, DateCreated, UserName, IDorSerial) VALUES"
            " (1, 'Oldest', '2024-01-01 10:00:00', 'op1', 1),"
            " (2, 'Serials, same time', '2024-05-01 10:00:00', 'op1', 2),"
            " (3, 'UnitIDs, same time', '2024-05-01 10:00:00', 'op2', 1),"
            " (4, 'Nothing scanned', '2024-03-01 10:00:00', 'op1', 0),"
            " (5, 'Newest', '2024-06-01 10:00:00', 'op1', 1);"
            "INSERT INTO Units_ListsData (ListID, UnitID) VALUES (1, 1001), (1, 1002), (2, 1234), (2, 1235),"
            " (2, 1236), (3, 1003), (5, 1004), (5, 1005);"),
        sDatabase);
}

// A key as the settings file holds it, read with a reader of its own.
inline QVariant storedSetting(const QString &sKey)
{
    const QString sFile = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                          + QStringLiteral("/Kelvaro/KelvaroZQM.conf");
    return QSettings(sFile, QSettings::IniFormat).value(sKey);
}

// The statements the server ran on the shared session so far (plain and
// prepared), not counting the question itself.
inline qlonglong statementsRun()
{
    QSqlQuery query(QSqlDatabase::database(TestDb::sharedConnection()));
    qlonglong total = 0;
    if (query.exec(QStringLiteral("SHOW SESSION STATUS WHERE Variable_name IN ('Com_select', 'Com_stmt_execute', "
                                  "'Com_delete', 'Com_update', 'Com_insert')")))
        while (query.next())
            total += query.value(1).toLongLong();
    return total;
}

} // namespace ImportFixture
