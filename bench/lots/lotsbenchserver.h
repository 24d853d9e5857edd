#pragma once

// The lots benchmarks' server and the helpers both of them print with.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include "benchdbserver.h"
#include "benchsql.h"
#include "benchtimer.h"

namespace LotsBench {

// Lets the event loop run for ms, so the timers a view starts have fired.
inline void settle(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// The rows that deleted rows and old row versions leave for the server to
// purge, as its InnoDB status tells them; -1 when it cannot be read.
inline qint64 historyLength()
{
    QSqlQuery query(QSqlDatabase::database(BenchDb::sharedConnection()));
    if (!query.exec(QStringLiteral("SHOW ENGINE INNODB STATUS")) || !query.next())
        return -1;
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("History list length (\\d+)")).match(query.value(2).toString());
    return match.hasMatch() ? match.captured(1).toLongLong() : -1;
}

// Waits, up to nMaxMs, until the server has purged what the last deletes
// left, which it otherwise does in the background while the statement timed
// next runs, for as long as it happens to take. False only when the server
// does not say.
inline bool waitForPurge(int nMaxMs = 5000)
{
    QElapsedTimer waited;
    waited.start();
    qint64 nLeft = historyLength();
    while (nLeft > 0 && waited.elapsed() < nMaxMs) {
        settle(20);
        nLeft = historyLength();
    }
    if (nLeft < 0)
        QTextStream(stderr) << "the server's history list cannot be read\n";
    return nLeft >= 0;
}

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
