#pragma once

// Statements read the plain way, as a baseline for what a view or writer
// does with the same statement: every value of every row taken once.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>
#include <QVariantList>

namespace BenchSql {

// How a statement is read.
struct ReadOptions {
    bool bPrepared = false;  // sent as a prepared statement even with no values (values imply it)
    bool bValues = true;     // every value taken; else the rows only stepped through, as a model counts them
    bool bForwardOnly = true;
};

// Runs sStatement on db with values bound in order ("?"); the rows read, or
// -1 (with the driver's text on stderr) after a failure.
inline int readAll(const QSqlDatabase &db, const QString &sStatement, const QVariantList &values = QVariantList(),
                   const ReadOptions &options = ReadOptions())
{
    QSqlQuery query(db);
    query.setForwardOnly(options.bForwardOnly);
    bool bOk = true;
    if (values.isEmpty() && !options.bPrepared) {
        bOk = query.exec(sStatement);
    } else {
        bOk = query.prepare(sStatement);
        for (const QVariant &value : values)
            query.addBindValue(value);
        bOk = bOk && query.exec();
    }
    if (!bOk) {
        QTextStream(stderr) << "statement failed: " << query.lastError().text() << '\n';
        return -1;
    }
    const int columns = options.bValues ? query.record().count() : 0;
    int rows = 0;
    qint64 sink = 0;
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            sink += query.value(column).isNull() ? 0 : 1;
        ++rows;
    }
    return sink >= 0 ? rows : -1;
}

} // namespace BenchSql
