#pragma once

// The private MariaDB server of one benchmark run: initialised and started
// in a folder of its own on a free loopback port, the accounts, the schema
// and the bench's rows loaded as root through the socket; stopped and
// removed when it goes. The benchmarks start their own, as the tests do.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTextStream>

#include "secrets/zlcsecrets.h"

namespace BenchDb {

inline const char kDatabase[] = "zlbc_db";

// The program's shared connection, which a bench opens in the program's
// place, so that the code measured reads through it as it does at a site.
inline QString sharedConnection()
{
    return QLatin1String(ZlcSecrets::kSharedConnection);
}

// A connection a bench opens for itself and hands to the code it measures
// (an engine run's own), apart from the shared one.
inline QString privateConnection()
{
    return QStringLiteral("bench");
}

// Runs a program to its end, feeding it input; false (with its error text
// on stderr) unless it exits with 0.
inline bool runProgram(const QString &program, const QStringList &arguments, const QByteArray &input = QByteArray(),
                       QByteArray *output = nullptr, int timeoutMs = 600000)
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
    const QByteArray out = process.readAllStandardOutput();
    if (output)
        *output = out;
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

// How a bench connection's session talks: utf8mb4 as the program sets it
// on its own connections, or left as the driver opens it.
enum class Names { Utf8mb4, DriverDefault };

// Opens the connection sConnection on a bench server's port as the manager
// account, the way the program opens its shared one. False, with the
// driver's text on stderr, when it does not open.
inline bool openConnection(const QString &sConnection, int nPort, Names names = Names::Utf8mb4)
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), sConnection);
    db.setHostName(QStringLiteral("127.0.0.1"));
    db.setPort(nPort);
    db.setDatabaseName(QLatin1String(kDatabase));
    db.setUserName(QLatin1String(ZlcSecrets::kManagerAccount));
    db.setPassword(QLatin1String(ZlcSecrets::kManagerPasswordDefault));
    if (!db.open()) {
        QTextStream(stderr) << "cannot open the bench database: " << db.lastError().text() << '\n';
        return false;
    }
    if (names == Names::Utf8mb4)
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    return true;
}

// The data folder of a bench's server, named after sName: in memory
// (/dev/shm) where the machine has it, so that the disk, which whatever
// else runs on the machine shares, is no part of what a bench measures;
// else in the temporary folder.
inline QString serverFolderPattern(const QString &sName)
{
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    const QString sBase = memory.isDir() && memory.isWritable() ? memory.filePath() : QDir::tempPath();
    return QDir(sBase).filePath(QStringLiteral("stalwen-bench-%1.XXXXXX").arg(sName));
}

class Server
{
public:
    // sName names the data folder (serverFolderPattern).
    explicit Server(const QString &sName) : m_dir(serverFolderPattern(sName)) {}
    ~Server()
    {
        if (m_started)
            runProgram(script(), {QStringLiteral("stop"), m_dir.path()});
    }

    // Starts the server, then loads the accounts, the schema and sRowsSql
    // into the database kDatabase.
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
        return rootFile(QStringLiteral("db/accounts.sql"))
            && rootSql(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;")
                           .arg(db).toUtf8())
            && rootFile(QStringLiteral("db/schema.sql"), db) && rootSql(sRowsSql.toUtf8(), db);
    }
    int port() const { return m_port; }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }

private:
    static QString script() { return sourcePath(QStringLiteral("scripts/mariadb-server")); }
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

    QTemporaryDir m_dir;
    int m_port = 0;
    bool m_started = false;
};

} // namespace BenchDb
