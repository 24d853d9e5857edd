#pragma once

// The lots benchmarks' server and the helpers both of them print with.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include "benchdbserver.h"
#include "benchsql.h"
#include "benchtimer.h"

namespace LotsBench {

// The bench server with the program's shared connection opened on it as the
// manager account.
class Server
{
public:
    Server() : m_server(QStringLiteral("lots")) {}
    ~Server()
    {
        if (QSqlDatabase::contains(BenchDb::sharedConnection()))
            QSqlDatabase::removeDatabase(BenchDb::sharedConnection());
    }

    // Starts the server, loads the schema and then the bench's rows.
    bool start(const QString &sRowsSql)
    {
        BenchTimer timer;
        if (!m_server.start(sRowsSql))
            return false;
        QTextStream(stdout) << "server started and rows generated in "
                            << QString::number(timer.elapsedMs() / 1000.0, 'f', 1) << " s\n";
        return reconnect();
    }

    // The program's shared connection opened anew on this server, for a
    // bench that keeps several servers and measures on each in turn.
    bool reconnect()
    {
        if (QSqlDatabase::contains(BenchDb::sharedConnection()))
            QSqlDatabase::removeDatabase(BenchDb::sharedConnection());
        return BenchDb::openConnection(BenchDb::sharedConnection(), m_server.port());
    }

    // Waits until the server has purged the old row versions that deletes
    // and updates left behind, which it otherwise does in the background
    // while the next statement runs. Runs as root: the program's accounts
    // may not.
    bool waitForPurge() { return m_server.rootSql("SET GLOBAL innodb_max_purge_lag_wait = 0;"); }

private:
    BenchDb::Server m_server;
};

// Reads a statement the plain way, every value of every row taken once
// (or, with bValues false, the rows only stepped through, as a model counts
// them before anything is shown); returns the rows read, -1 on a failure.
inline int readRaw(const QString &sStatement, double *pMs, bool bValues = true)
{
    BenchTimer timer;
    BenchSql::ReadOptions options;
    options.bValues = bValues;
    const int rows = BenchSql::readAll(QSqlDatabase::database(BenchDb::sharedConnection()), sStatement,
                                       QVariantList(), options);
    *pMs = timer.elapsedMs();
    return rows;
}

} // namespace LotsBench
