#pragma once

#include <QSqlDriver>
#include <QString>
#include <QVariantList>

class QSqlError;
class QSqlQuery;

// Runs one statement that PagrexSqlExaminer has passed as a read, so that
// whatever the examination missed the server refuses. On MySQL/MariaDB the
// statement runs inside START TRANSACTION READ ONLY and carries
// tx_read_only itself, so that a silent reconnect between the two (which
// drops the transaction) still leaves it read-only; the transaction ends
// right after the run, the rows being with the client by then. SQLite runs
// it under PRAGMA query_only, PostgreSQL in a read-only transaction; other
// drivers have the examination alone.
class PagrexReadOnlyQuery
{
public:
    enum Guard { ServerTransaction, QueryOnlyPragma, ReadOnlyTransaction, ExaminationOnly };
    static Guard guardFor(QSqlDriver::DbmsType type);

    // Prepares, binds the values in order and runs the statement on the
    // query's connection under the driver's guard. False with the server's
    // (or the guard's) error when it fails.
    static bool exec(QSqlQuery &query, const QString &statement, const QVariantList &values, QSqlError *error);
};
