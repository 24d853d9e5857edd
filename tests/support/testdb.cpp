/*
 * Reaches the test server in two ways. Administrative work (creating databases, loading SQL files,
 * root queries) goes through the mariadb command-line client over the server's socket, by way of
 * runClient; the tests' own statements go through named Qt connections over TCP, made by open()
 * and used by scalar() and exec(). Both take their address from the state file that server()
 * reads. A database has to be created before open() can connect to it, and close() ends the
 * connection without dropping the database.
 */
#include "support/testdb.h"

#include "support/testenv.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace TestDb {
namespace {

// An unset variable gives an empty path, which available() takes as no server.
QString stateFile()
{
    return qEnvironmentVariable("STALWEN_TEST_DB_STATE");
}

// Feeds the SQL to the client's standard input and succeeds only on a normal exit with code 0. The
// client stops at the first failing statement, so those before it have taken effect. pError is
// written only on failure.
bool runClient(const QString &sDatabase, const QByteArray &input, QString *pError, QByteArray *pOutput = nullptr)
{
    const Server s = server();
    // The client accepts --no-defaults only as its first option; it keeps the option files of the
    // machine from changing the run.
    QStringList args{QStringLiteral("--no-defaults"), QStringLiteral("--socket=") + s.socket,
                     QStringLiteral("-uroot"), QStringLiteral("--default-character-set=utf8mb4")};
    if (pOutput)
        args << QStringLiteral("--batch") << QStringLiteral("--skip-column-names");
    // Without a name the client starts with no default database, as needed before the database
    // exists.
    if (!sDatabase.isEmpty())
        args << sDatabase;
    QProcess client;
    client.start(QStringLiteral("mariadb"), args);
    if (!client.waitForStarted(10000)) {
        if (pError)
            *pError = QStringLiteral("the mariadb client did not start");
        return false;
    }
    client.write(input);
    // The end of input is what makes the client finish; with the channel open it would wait for
    // more statements.
    client.closeWriteChannel();
    client.waitForFinished(120000);
    const bool ok = client.exitStatus() == QProcess::NormalExit && client.exitCode() == 0;
    if (pOutput)
        *pOutput = client.readAllStandardOutput();
    if (!ok && pError)
        *pError = QString::fromUtf8(client.readAllStandardError());
    return ok;
}

} // namespace

// Checks only that the state file is there; no connection is tried.
bool available()
{
    const QString file = stateFile();
    return !file.isEmpty() && QFile::exists(file);
}

// Reads lines of the form key=value, such as "port=3307". Lines without "=" and unknown keys are
// skipped. If the file cannot be opened, the defaults come back, with port 0 and an empty socket.
Server server()
{
    Server s;
    QFile f(stateFile());
    if (!f.open(QIODevice::ReadOnly))
        return s;
    QTextStream in(&f);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        const int eq = line.indexOf(QLatin1Char('='));
        if (eq < 0)
            continue;
        // Splits at the first "=", so a value may contain more of them.
        const QString key = line.left(eq), value = line.mid(eq + 1);
        if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("socket"))
            s.socket = value;
    }
    return s;
}

bool rootExec(const QString &sSql, const QString &sDatabase, QString *pError)
{
    return runClient(sDatabase, sSql.toUtf8(), pError);
}

QStringList rootQuery(const QString &sSql, const QString &sDatabase, QString *pError)
{
    QByteArray output;
    if (!runClient(sDatabase, sSql.toUtf8(), pError, &output))
        return QStringList();
    QStringList rows;
    // Splitting at line breaks is sound because batch mode escapes those inside a field. Skipping
    // empty lines drops the piece after the last break, and also a row whose only field is empty.
    for (const QByteArray &line : output.split('\n'))
        if (!line.isEmpty())
            rows << QString::fromUtf8(line);
    return rows;
}

bool rootRunFile(const QString &sFile, const QString &sDatabase, QString *pError)
{
    // A path that exists as given, seen from the working directory, wins over the one in the
    // source tree.
    QFile f(QFile::exists(sFile) ? sFile : TestEnv::sourcePath(sFile));
    if (!f.open(QIODevice::ReadOnly)) {
        if (pError)
            *pError = QStringLiteral("cannot read ") + sFile;
        return false;
    }
    return runClient(sDatabase, f.readAll(), pError);
}

// Lower-cases the name and turns each other character into "_", so that it needs no escaping: test
// "Foo-Bar" with suffix "_2" gives "zlbc_t_foo_bar_2". The cut at 64 is the server's limit for a
// database name.
QString databaseName(const QString &sSuffix)
{
    QString name = (QStringLiteral("zlbc_t_") + TestEnv::testName() + sSuffix).toLower();
    name.replace(QRegularExpression(QStringLiteral("[^a-z0-9_]")), QStringLiteral("_"));
    return name.left(64);
}

namespace {

// db/schema.sql as a client reads it, or without the lines that db/upgrade
// takes from it (its markers included).
QByteArray schemaText(bool bBeforeUpgrade, QString *pError)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("db/schema.sql")));
    if (!file.open(QIODevice::ReadOnly)) {
        *pError = QStringLiteral("cannot read db/schema.sql");
        return QByteArray();
    }
    if (!bBeforeUpgrade)
        return file.readAll();
    QByteArray text;
    bool bInUpgrade = false;
    bool bSawUpgrade = false;
    while (!file.atEnd()) {
        const QByteArray line = file.readLine();
        // Only the comparison uses the trimmed line; the text keeps the original with its line
        // break.
        const QByteArray bare = line.trimmed();
        if (bare == "-- upgrade: begin") {
            bInUpgrade = bSawUpgrade = true;
        } else if (bare == "-- upgrade: end") {
            bInUpgrade = false;
        } else if (!bInUpgrade) {
            text += line;
        }
    }
    // Fails when no begin marker was found or the last one was never closed, rather than passing
    // off a wrong cut as the older schema.
    if (!bSawUpgrade || bInUpgrade) {
        *pError = QStringLiteral("db/schema.sql has no whole upgrade part");
        return QByteArray();
    }
    // The keys as the schema made them before db/upgrade lengthened them.
    text += "ALTER TABLE Units_Devices DROP KEY ix_dev_unit, ADD KEY ix_dev_unit (UnitID, Category, Didx, Refurbished);\n"
            "ALTER TABLE Units_Pictures DROP KEY ix_pict_unit, ADD KEY ix_pict_unit (UnitID, ObservCode);\n";
    return text;
}

// Stops at the first failing step with a warning and an empty name. What was loaded by then stays
// on the server until the next call for the same name drops it.
QString createFrom(bool bBeforeUpgrade, const QStringList &extraFiles, const QString &sSuffix)
{
    const QString name = databaseName(sSuffix);
    QString error;
    // Dropping first clears what an earlier run left behind. Both %1 are filled by the single
    // arg().
    const QString create = QStringLiteral(
        "DROP DATABASE IF EXISTS `%1`; "
        "CREATE DATABASE `%1` CHARACTER SET utf8mb4 COLLATE utf8mb4_general_ci;").arg(name);
    // Runs without a default database, since this statement creates it; the schema and the extra
    // files then run with it as their default.
    if (!rootExec(create, QString(), &error)) {
        qWarning("cannot create %s: %s", qPrintable(name), qPrintable(error));
        return QString();
    }
    const QByteArray schema = schemaText(bBeforeUpgrade, &error);
    if (schema.isEmpty() || !runClient(name, schema, &error)) {
        qWarning("loading the schema into %s failed: %s", qPrintable(name), qPrintable(error));
        return QString();
    }
    for (const QString &file : extraFiles) {
        if (!rootRunFile(file, name, &error)) {
            qWarning("loading %s into %s failed: %s", qPrintable(file), qPrintable(name),
                     qPrintable(error));
            return QString();
        }
    }
    return name;
}

} // namespace

QString createDatabase(const QStringList &extraFiles, const QString &sSuffix)
{
    return createFrom(false, extraFiles, sSuffix);
}

QString createDatabaseBeforeUpgrade(const QStringList &extraFiles, const QString &sSuffix)
{
    return createFrom(true, extraFiles, sSuffix);
}

QString sharedConnection()
{
    return QLatin1String(ZlcSecrets::kSharedConnection);
}

QString privateConnection()
{
    return QStringLiteral("test-private");
}

// Returns the connection even when opening failed, so callers check isOpen(). Reusing a connection
// name replaces the earlier connection of that name.
QSqlDatabase open(const QString &sConnection, const QString &sDatabase, const QString &sUser,
                  const QString &sPassword)
{
    const Server s = server();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QMYSQL"), sConnection);
    // A numeric address makes the client library use TCP; with "localhost" it would go for a local
    // socket.
    db.setHostName(s.host);
    db.setPort(s.port);
    db.setDatabaseName(sDatabase);
    db.setUserName(sUser);
    db.setPassword(sPassword);
    db.setConnectOptions(QStringLiteral("MYSQL_OPT_RECONNECT=1"));
    if (db.open())
        QSqlQuery(db).exec(QStringLiteral("SET NAMES utf8mb4"));
    else
        qWarning("cannot open %s: %s", qPrintable(sDatabase), qPrintable(db.lastError().text()));
    return db;
}

void close(const QString &sConnection)
{
    {
        // The inner block ends the life of this handle before removeDatabase, which otherwise
        // warns that the connection is still in use. The false keeps a closed connection from
        // being opened just to be closed again.
        QSqlDatabase db = QSqlDatabase::database(sConnection, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(sConnection);
}

QVariant scalar(const QString &sSql, const QString &sConnection)
{
    // database() opens the connection again if it was closed, unlike the lookup in close().
    QSqlQuery query(QSqlDatabase::database(sConnection));
    if (!query.exec(sSql)) {
        qWarning("%s: %s", qPrintable(sSql), qPrintable(query.lastError().text()));
        return QVariant();
    }
    // A new query stands before its first row, so next() has to succeed before value() can be
    // read. An SQL NULL comes back as a null value, a missing row as an invalid one.
    return query.next() ? query.value(0) : QVariant();
}

bool exec(const QString &sSql, const QString &sConnection)
{
    QSqlQuery query(QSqlDatabase::database(sConnection));
    if (query.exec(sSql))
        return true;
    qWarning("%s: %s", qPrintable(sSql), qPrintable(query.lastError().text()));
    return false;
}

} // namespace TestDb
