#pragma once

// One all-or-nothing write on a connection that reconnects by itself. The
// shared connection comes back silently after a lost session, and whatever
// runs then runs on the new session, outside the transaction, committing
// statement by statement. So a transaction here stops at its first failing
// statement, and runs each statement and its commit only after checking
// that the connection is still on the session it began on: a connection
// lost half-way fails the whole operation, and the server rolls back what
// the lost session had done. A connection that does not reconnect by itself
// cannot change sessions unnoticed: there a lost session fails the next
// statement on its own, and the checks are left out.

#include <QSqlDatabase>
#include <QSqlError>

#include <functional>

class QSqlQuery;

class SqlTransaction
{
public:
    explicit SqlTransaction(const QSqlDatabase &db);
    // Rolls back what was begun and not committed.
    ~SqlTransaction();
    SqlTransaction(const SqlTransaction &) = delete;
    SqlTransaction &operator=(const SqlTransaction &) = delete;

    // Starts the transaction and notes its session; false when either fails.
    bool begin();
    // Runs a statement of the transaction (prepared or not; sSql empty runs
    // the prepared one). Once one has failed, nothing more runs and every
    // call is false.
    bool exec(QSqlQuery &query, const QString &sSql = QString());
    // Commits when nothing failed and the session is still the one begun
    // on; otherwise rolls back. False unless the commit went through.
    bool commit();
    void rollback();

    bool active() const { return m_bActive; }
    // The first failure's error (the statement's, the session check's or
    // the commit's).
    QSqlError lastError() const { return m_error; }

    // Test seam: called after each statement that ran through exec(), with
    // its number from 1, while the transaction is still open.
    using StatementHook = std::function<void(const QSqlDatabase &db, int nStatement)>;
    static void setStatementHook(const StatementHook &hook);

private:
    static bool mayReconnect(const QSqlDatabase &db);
    bool readSession(qulonglong &nSession);
    // False, failing the transaction, once the connection is on another
    // session than the one begun on.
    bool stillOnSession();
    void fail(const QSqlError &error);

    QSqlDatabase m_db;
    bool m_bChecksSession;
    qulonglong m_nSession = 0;
    int m_nStatements = 0;
    bool m_bActive = false;
    bool m_bFailed = false;
    QSqlError m_error;
};
