/*
 * Runs one statement under the read-only guard that suits the database. exec() picks the guard
 * from the driver's type, and the guards share two helpers: control() sends their own statements
 * through a separate query, and run() prepares, binds and executes the caller's statement. A
 * failure comes back as false with the error filled in.
 */
#include "report/engine/pagrexreadonlyquery.h"

#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlResult>

namespace {

// A statement on the same connection as the report's query.
bool control(QSqlQuery &query, const char *statement, QSqlError *error, QVariant *value = nullptr)
{
    // A new result from the same driver uses the same connection but leaves the caller's query
    // object alone.
    QSqlQuery side(query.driver()->createResult());
    if (!side.exec(QLatin1String(statement))) {
        *error = side.lastError();
        return false;
    }
    // Without a row the value is an invalid QVariant, whose toInt() is 0.
    if (value)
        *value = side.next() ? side.value(0) : QVariant();
    return true;
}

bool run(QSqlQuery &query, const QString &statement, const QVariantList &values, QSqlError *error)
{
    // A failed prepare skips binding and exec, so lastError() still describes the prepare.
    bool ok = query.prepare(statement);
    for (int i = 0; ok && i < values.size(); ++i)
        query.bindValue(i, values.at(i));
    ok = ok && query.exec();
    if (!ok)
        *error = query.lastError();
    return ok;
}

// START TRANSACTION would commit a transaction the program has open on the
// shared connection, and inside one tx_read_only does not apply: such a
// connection runs no template statement.
bool refuseOpenTransaction(QSqlQuery &query, QSqlError *error)
{
    QVariant open;
    // True means refuse, so a check that fails also refuses, with its error already set.
    if (!control(query, "SELECT @@in_transaction", error, &open))
        return true;
    if (open.toInt() == 0)
        return false;
    *error = QSqlError(QString(),
                       QCoreApplication::translate("PagrexReadOnlyQuery",
                                                   "The connection has a transaction open; the statement is not run "
                                                   "inside it."),
                       QSqlError::TransactionError);
    return true;
}

bool runQueryOnly(QSqlQuery &query, const QString &statement, const QVariantList &values, QSqlError *error)
{
    if (!control(query, "PRAGMA query_only = 1", error))
        return false;
    const bool ok = run(query, statement, values, error);
    QSqlError ignored;
    control(query, "PRAGMA query_only = 0", &ignored);
    return ok;
}

bool runInReadOnlyTransaction(QSqlQuery &query, const QString &statement, const QVariantList &values,
                              QSqlError *error)
{
    if (!control(query, "START TRANSACTION READ ONLY", error))
        return false;
    const bool ok = run(query, statement, values, error);
    QSqlError ignored;
    // After a failed run the rollback must not overwrite the run's error; after a good one a
    // failing COMMIT has to be reported.
    control(query, ok ? "COMMIT" : "ROLLBACK", ok ? error : &ignored);
    // Relies on exec() having cleared the error, since run() leaves it untouched on success.
    return ok && error->type() == QSqlError::NoError;
}

// The statement carries tx_read_only itself: a silent reconnect between
// START TRANSACTION and the statement leaves a session without the
// transaction, where tx_read_only still makes it a read.
bool runInServerTransaction(QSqlQuery &query, const QString &statement, const QVariantList &values,
                            QSqlError *error)
{
    if (refuseOpenTransaction(query, error))
        return false;
    // "SELECT 1" is sent as "SET STATEMENT tx_read_only=1 FOR SELECT 1".
    return runInReadOnlyTransaction(query, QStringLiteral("SET STATEMENT tx_read_only=1 FOR ") + statement, values,
                                    error);
}

} // namespace

PagrexReadOnlyQuery::Guard PagrexReadOnlyQuery::guardFor(QSqlDriver::DbmsType type)
{
    switch (type) {
    case QSqlDriver::MySqlServer:
        return ServerTransaction;
    case QSqlDriver::SQLite:
        return QueryOnlyPragma;
    case QSqlDriver::PostgreSQL:
        return ReadOnlyTransaction;
    default:
        return ExaminationOnly;
    }
}

bool PagrexReadOnlyQuery::exec(QSqlQuery &query, const QString &statement, const QVariantList &values,
                               QSqlError *error)
{
    *error = QSqlError();
    const QSqlDriver *driver = query.driver();
    if (!driver) {
        *error = QSqlError(QString(), QStringLiteral("No database driver."), QSqlError::ConnectionError);
        return false;
    }
    switch (guardFor(driver->dbmsType())) {
    case ServerTransaction:
        return runInServerTransaction(query, statement, values, error);
    case QueryOnlyPragma:
        return runQueryOnly(query, statement, values, error);
    case ReadOnlyTransaction:
        return runInReadOnlyTransaction(query, statement, values, error);
    case ExaminationOnly:
        break;
    }
    return run(query, statement, values, error);
}
