#pragma once

// What the designer tests over the database share: a fresh database of
// this binary on the program's connection "ZQM", where the designer stores
// templates, with units of lot 1000 (and one of another lot) to list, and
// the stored form of a template read back.

#include "report/program/zlbreporttemplate.h"
#include "support/testdb.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QtTest>

namespace DesignerDb {

inline const char *connection()
{
    return "ZQM";
}

inline QSqlDatabase db()
{
    return QSqlDatabase::database(QLatin1String(connection()), false);
}

// The database's name, empty (a recorded failure) when it could not be made.
inline QString openWithLotUnits()
{
    const QString name = TestDb::createDatabase();
    if (name.isEmpty() || !TestDb::open(QLatin1String(connection()), name).isOpen())
        return QString();
    QSqlQuery q(db());
    if (!q.exec(QStringLiteral("INSERT INTO Units (UnitID, LotID, SerialNumber) VALUES "
                               "(100001, 1000, 'SN-1000-A'), (100002, 1000, 'SN-1000-B'), "
                               "(200001, 2000, 'SN-2000-X')")))
        return QString();
    return name;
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
