#pragma once

// What the designer tests over the database share: a fresh database of
// this binary on the program's shared connection, where the designer stores
// templates, with units of lot 1000 (and one of another lot) to list, and
// the stored form of a template read back.

#include "report/program/zlbreporttemplate.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QPair>
#include <QString>
#include <QVector>
#include <QtTest>

namespace DesignerDb {

inline QSqlDatabase db()
{
    return QSqlDatabase::database(TestDb::sharedConnection(), false);
}

// The database's name, empty (a recorded failure) when it could not be made.
inline QString openWithLotUnits()
{
    const QString name = TestDb::createDatabase();
    if (name.isEmpty() || !TestDb::open(TestDb::sharedConnection(), name).isOpen())
        return QString();
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, SerialNumber) VALUES "
                               "(100001, 1000, 'SN-1000-A'), (100002, 1000, 'SN-1000-B'), "
                               "(200001, 2000, 'SN-2000-X')")))
        return QString();
    return name;
}

// A stored function that writes (it changes every serial): a statement that
// only calls it passes any word check, so only the server can refuse it.
inline bool createWritingFunction(const QString &database)
{
    return TestDb::rootExec(QStringLiteral("DROP FUNCTION IF EXISTS fWrite;\nDELIMITER //\n"
                                           "CREATE FUNCTION fWrite() RETURNS INT MODIFIES SQL DATA BEGIN "
                                           "UPDATE Units SET SerialNumber = 'WRITTEN'; RETURN 1; END//\n"
                                           "DELIMITER ;\n"),
                            database);
}

// What the statements that must not write could change: the tables and the
// units, read as one text.
inline QString dataPrint()
{
    QSqlQuery q(db());
    q.exec(QStringLiteral("SELECT (SELECT GROUP_CONCAT(TABLE_NAME ORDER BY TABLE_NAME) FROM "
                          "information_schema.TABLES WHERE TABLE_SCHEMA = DATABASE()), "
                          "(SELECT GROUP_CONCAT(UnitID, ':', LotID, ':', SerialNumber ORDER BY UnitID) FROM Units)"));
    return q.next() ? q.value(0).toString() + QLatin1Char('|') + q.value(1).toString() : QString();
}

// Statements that write, each behind something a start-of-text check
// misses, and the start of the reason each is refused for; the last is a
// read of a function that writes, refused by the server.
inline QVector<QPair<QString, QString>> writingStatements()
{
    const QString start = QStringLiteral("Not a valid SQL statement: %1\nit starts with %2;");
    const auto row = [&](const QString &sql, const char *word) {
        return qMakePair(sql, start.arg(sql, QLatin1String(word)));
    };
    const QString two = QStringLiteral("SELECT * FROM Units; UPDATE Units SET SerialNumber = 'WRITTEN'");
    return {row(QStringLiteral("/* c */ UPDATE Units SET SerialNumber = 'WRITTEN'"), "UPDATE"),
            row(QStringLiteral("-- c\nUPDATE Units SET SerialNumber = 'WRITTEN'"), "UPDATE"),
            row(QStringLiteral("REPLACE INTO Units (UnitID, LotID, SerialNumber) VALUES (100001, 1000, 'WRITTEN')"),
                "REPLACE"),
            row(QStringLiteral("CREATE TABLE Written (a INT)"), "CREATE"),
            row(QStringLiteral("DROP TABLE Units_Devices"), "DROP"),
            qMakePair(two, QStringLiteral("Not a valid SQL statement: %1\nit holds more than one statement.").arg(two)),
            qMakePair(QStringLiteral("SELECT fWrite() AS SerialNumber"),
                      QStringLiteral("Cannot execute statement in a READ ONLY transaction"))};
}

struct StoredTemplate
{
    bool found = false;
    QString definition;
    ReportTemplateParams params;
};

// The report template of exactly that name.
inline StoredTemplate storedTemplate(const QString &name)
{
    StoredTemplate stored;
    QSqlQuery q(db());
    q.prepare(QStringLiteral("SELECT Data, Params FROM Clients_Formats WHERE Type = 1 AND BINARY Name = :n"));
    q.bindValue(QStringLiteral(":n"), name);
    if (!q.exec() || !q.next())
        return stored;
    stored.found = true;
    stored.definition = decodeReportDefinition(QByteArray::fromHex(q.value(0).toByteArray()));
    stored.params = decodeReportParams(QByteArray::fromHex(q.value(1).toByteArray()));
    return stored;
}

} // namespace DesignerDb
