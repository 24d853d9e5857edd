#include "core/databasehastable.h"

#include "core/zlcglobal.h"

#include <QSqlDatabase>
#include <QStringList>

bool databaseHasTable(const QString &sTable)
{
    return databaseHasTable(ZlcGlobal::sharedDatabase(), sTable);
}

bool databaseHasTable(const QSqlDatabase &db, const QString &sTable)
{
    // Never open the connection from here: a closed one simply has no tables.
    if (!db.isOpen())
        return false;
    // QStringList::contains compares case-sensitively, unlike the server.
    return db.tables(QSql::Tables).contains(sTable);
}
