#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include "secrets/zlcsecrets.h"

// Access to the private MariaDB server that the CTest fixture starts for a
// test run. Each test binary creates its own databases on it, so that
// binaries can run side by side.
namespace TestDb {

struct Server {
    QString host = QStringLiteral("127.0.0.1");
    int port = 0;
    QString socket;
};

// False when the binary runs outside CTest's fixture (no server to use).
bool available();
Server server();

// Runs SQL text (several statements allowed) as root through the client.
bool rootExec(const QString &sSql, const QString &sDatabase = QString(), QString *pError = nullptr);
// Runs SQL text as root and gives the rows it printed, one text a row with
// its fields separated by tabs, escaped as the client's batch mode does
// ("\n", "\t", "\\"); no row after a failure.
QStringList rootQuery(const QString &sSql, const QString &sDatabase = QString(), QString *pError = nullptr);
// Runs an SQL file (a path, or relative to the source tree) as root.
bool rootRunFile(const QString &sFile, const QString &sDatabase, QString *pError = nullptr);

// This binary's database name: "zlbc_t_" + the test name (+ suffix).
QString databaseName(const QString &sSuffix = QString());
// Creates that database afresh from db/schema.sql, then runs the extra
// files in order (paths relative to the source tree). Returns its name,
// or an empty text after a failure (reported through qWarning).
QString createDatabase(const QStringList &extraFiles = QStringList(), const QString &sSuffix = QString());
// The same from the schema as a shop's database has it before db/upgrade ran
// on it: db/schema.sql without the part db/upgrade runs (no kept counts, byte
// copies, their triggers or the units' added keys), and the devices' and
// pictures' keys as they stood before db/upgrade lengthened them.
QString createDatabaseBeforeUpgrade(const QStringList &extraFiles = QStringList(),
                                    const QString &sSuffix = QString());

// The program's shared connection: the one its core opens at login and its
// panes and dialogs read through.
QString sharedConnection();
// A connection a test opens for itself and hands to the code under test in
// place of the program's (an engine run's own), apart from the shared one.
QString privateConnection();

// Opens a QMYSQL connection over TCP; the session character set is utf8mb4
// as the program sets it.
QSqlDatabase open(const QString &sConnection, const QString &sDatabase,
                  const QString &sUser = QLatin1String(ZlcSecrets::kManagerAccount),
                  const QString &sPassword = QLatin1String(ZlcSecrets::kManagerPasswordDefault));
// Closes and removes a connection opened with open().
void close(const QString &sConnection);

// One statement on an open connection: the first column of the first row
// (invalid when the statement fails or returns no row), or whether it ran;
// a failing statement is reported through qWarning.
QVariant scalar(const QString &sSql, const QString &sConnection);
bool exec(const QString &sSql, const QString &sConnection);

} // namespace TestDb

// Skips the current test function when no server is available.
#define TESTDB_REQUIRE()                                                    \
    do {                                                                    \
        if (!TestDb::available())                                           \
            QSKIP("no test database server (run the test through ctest)"); \
    } while (false)
