#pragma once

// The lots benchmarks' server and the helpers both of them print with.

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTextStream>

#include "benchdbserver.h"
#include "benchtimer.h"

namespace LotsBench {

const char kConnection[] = "ZQM";

// The bench server with the program's shared connection opened on it as the
// manager account.
class Server
{
public:
    Server() : m_server(QStringLiteral("/tmp/stalwen-benchlots.XXXXXX")) {}
    ~Server()
    {
        if (QSqlDatabase::contains(QLatin1String(kConnection)))
            QSqlDatabase::removeDatabase(QLatin1String(kConnection));
    }

    // Starts the server, loads the schema and then the bench's rows.
    bool start(const QString &sRowsSql)
    {
        BenchTimer timer;
        if (!m_server.start(sRowsSql))
            return false;
        QTextStream(stdout) << "server started and rows generated in "
                            << QString::number(timer.elapsedMs() / 1000.0, 'f', 1) << " s\n";
        return BenchDb::openConnection(QLatin1String(kConnection), m_server.port());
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
    QSqlQuery query(QSqlDatabase::database(QLatin1String(kConnection)));
    query.setForwardOnly(true);
    if (!query.exec(sStatement)) {
        QTextStream(stderr) << "raw statement failed: " << query.lastError().text() << '\n';
        return -1;
    }
    const int columns = bValues ? query.record().count() : 0;
    int rows = 0;
    qint64 sink = 0;
    while (query.next()) {
        for (int column = 0; column < columns; ++column)
            sink += query.value(column).isValid() ? 1 : 0;
        ++rows;
    }
    *pMs = timer.elapsedMs();
    return sink >= 0 ? rows : -1;
}

} // namespace LotsBench
