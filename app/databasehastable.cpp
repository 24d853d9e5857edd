#include "app/databasehastable.h"

#include "app/zlcglobal.h"

#include <QSqlDatabase>
#include <QStringList>

bool databaseHasTable(const QString &sTable)
{
    // Never open the connection from here: a closed one simply has no tables.
    const QSqlDatabase db = ZlcGlobal::sharedDatabase();
    if (!db.isOpen())
        return false;
    // QStringList::contains compares case-sensitively, unlike the server.
    return db.tables(QSql::Tables).contains(sTable);
}
