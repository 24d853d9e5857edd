#pragma once

// The private MariaDB server of one lots benchmark run: initialised and
// started in a temporary folder, the accounts and the schema loaded as root
// through the socket, the bench's rows added, the program's shared
// connection opened on it as the manager account; stopped and removed when
// it goes.

#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>

#include "benchtimer.h"
#include "platform/zlcsecrets.h"

namespace LotsBench {

const char kConnection[] = "ZQM";
const char kDatabase[] = "zlbc_db";

inline bool runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray(),
                       int timeoutMs = 600000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted(10000)) {
        QTextStream(stderr) << program << " did not start\n";
        return false;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(timeoutMs);
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        QTextStream(stderr) << program << ' ' << arguments.join(QLatin1Char(' ')) << " failed:\n"
                            << process.readAllStandardError();
        return false;
    }
    return true;
}

inline QString sourcePath(const QString &relative)
{
    return QDir(QStringLiteral(STALWEN_SOURCE_DIR)).filePath(relative);
}

class Server
{
public:
    Server() : m_dir(QStringLiteral("/tmp/stalwen-benchlots.XXXXXX")) {}
    ~Server()
    {
        if (QSqlDatabase::contains(QLatin1String(kConnection)))
            QSqlDatabase::removeDatabase(QLatin1String(kConnection));
        if (m_started)
            runProgram(script(), {QStringLiteral("stop"), m_dir.path()});
    }

    // Starts the server, loads the schema and then the bench's rows.
    bool start(const QString &sRowsSql)
    {
        if (!m_dir.isValid() || !pickPort())
            return false;
        if (!runProgram(script(), {QStringLiteral("init"), m_dir.path()}))
            return false;
        m_started = runProgram(script(), {QStringLiteral("start"), m_dir.path(), QString::number(m_port)});
        if (!m_started)
            return false;
        const QString db = QLatin1String(kDatabase);
        BenchTimer timer;
        const bool bLoaded =
            rootFile(QStringLiteral("db/accounts.sql"))
            && rootSql(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;")
                           .arg(db).toUtf8())
            && rootFile(QStringLiteral("db/schema.sql"), db) && rootSql(sRowsSql.toUtf8(), db);
        if (bLoaded)
            QTextStream(stdout) << "rows generated in " << QString::number(timer.elapsedMs() / 1000.0, 'f', 1)
                                << " s\n";
        return bLoaded && openConnection();
    }

private:
    QString script() const { return sourcePath(QStringLiteral("scripts/mariadb-server")); }
    bool pickPort()
    {
        QTcpServer probe;
        if (!probe.listen(QHostAddress::LocalHost, 0))
            return false;
        m_port = probe.serverPort();
        return true;
    }
    bool rootSql(const QByteArray &sql, const QString &database = QString())
    {
        QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + m_dir.filePath("mariadb.sock"),
                         QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4")};
        if (!database.isEmpty())
            args << database;
        return runProgram(QStringLiteral("mariadb"), args, sql);
    }
    bool rootFile(const QString &relative, const QString &database = QString())
    {
        QFile file(sourcePath(relative));
        if (!file.open(QIODevice::ReadOnly)) {
            QTextStream(stderr) << "cannot read " << file.fileName() << '\n';
            return false;
        }
        return rootSql(file.readAll(), database);
    }
    bool openConnection()
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), QLatin1String(kConnection));
        db.setHostName(QStringLiteral("127.0.0.1"));
        db.setPort(m_port);
        db.setDatabaseName(QLatin1String(kDatabase));
        db.setUserName(QLatin1String(ZlcSecrets::kManagerAccount));
        db.setPassword(QLatin1String(ZlcSecrets::kManagerPasswordDefault));
        if (!db.open()) {
            QTextStream(stderr) << "cannot open the bench database: " << db.lastError().text() << '\n';
            return false;
        }
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
        return true;
    }

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_started = false;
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

inline void reportRatio(const QString &sName, double ratio, double target)
{
    QTextStream(stdout) << sName << ": " << QString::number(ratio, 'f', 3) << " ratio\n"
                        << "target " << sName << " <= " << target << ": " << (ratio <= target ? "met" : "missed")
                        << '\n';
}

} // namespace LotsBench
