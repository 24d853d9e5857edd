#pragma once

class QSqlDatabase;
class QString;

// True when the shared connection lists a base table of exactly this name,
// letter case included; false on a closed or broken connection. Silent.
bool databaseHasTable(const QString &sTable);
// The same on the given connection.
bool databaseHasTable(const QSqlDatabase &db, const QString &sTable);
