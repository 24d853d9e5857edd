#include "core/sqltransaction.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

SqlTransaction::StatementHook &statementHook()
{
    static SqlTransaction::StatementHook hook;
    return hook;
}

} // namespace

SqlTransaction::SqlTransaction(const QSqlDatabase &db) : m_db(db), m_bChecksSession(mayReconnect(db)) {}

// The driver takes a bare MYSQL_OPT_RECONNECT, "1" or "TRUE" as on; anything
// but a plain off counts as on here.
bool SqlTransaction::mayReconnect(const QSqlDatabase &db)
{
    const QStringList options = db.connectOptions().split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &sOption : options) {
        const QString sName = sOption.section(QLatin1Char('='), 0, 0).trimmed();
        const QString sValue = sOption.section(QLatin1Char('='), 1).trimmed();
        if (sName == QLatin1String("MYSQL_OPT_RECONNECT") && sValue != QLatin1String("0")
            && sValue.compare(QLatin1String("FALSE"), Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

SqlTransaction::~SqlTransaction()
{
    if (m_bActive)
        rollback();
}

void SqlTransaction::setStatementHook(const StatementHook &hook)
{
    statementHook() = hook;
}

void SqlTransaction::fail(const QSqlError &error)
{
    if (!m_bFailed)
        m_error = error;
    m_bFailed = true;
}

bool SqlTransaction::readSession(qulonglong &nSession)
{
    QSqlQuery query(m_db);
    if (!query.exec(QStringLiteral("SELECT CONNECTION_ID()")) || !query.next()) {
        fail(query.lastError());
        return false;
    }
    nSession = query.value(0).toULongLong();
    return true;
}

bool SqlTransaction::begin()
{
    m_bFailed = false;
    m_error = QSqlError();
    m_nStatements = 0;
    if (!m_db.transaction()) {
        fail(m_db.lastError());
        return false;
    }
    m_bActive = true;
    if (!m_bChecksSession || readSession(m_nSession))
        return true;
    rollback();
    return false;
}

bool SqlTransaction::exec(QSqlQuery &query, const QString &sSql)
{
    if (!m_bActive || m_bFailed || !stillOnSession())
        return false;
    const bool bRan = sSql.isEmpty() ? query.exec() : query.exec(sSql);
    if (!bRan) {
        fail(query.lastError());
        return false;
    }
    ++m_nStatements;
    if (statementHook())
        statementHook()(m_db, m_nStatements);
    return true;
}

bool SqlTransaction::stillOnSession()
{
    if (!m_bChecksSession)
        return true;
    // The driver reconnects silently, so the check itself may be what runs
    // on a new session; a harmless SELECT, and nothing of the work after it.
    qulonglong nSession = 0;
    if (!readSession(nSession))
        return false;
    if (nSession == m_nSession)
        return true;
    fail(QSqlError(QStringLiteral("The connection to the database was lost."),
                   QStringLiteral("The connection to the database was lost."), QSqlError::ConnectionError));
    return false;
}

bool SqlTransaction::commit()
{
    if (!m_bActive)
        return false;
    // A session other than the one begun on holds none of this work: the
    // commit would go through and report success for nothing.
    if (m_bFailed || !stillOnSession()) {
        rollback();
        return false;
    }
    m_bActive = false;
    if (m_db.commit())
        return true;
    fail(m_db.lastError());
    m_db.rollback();
    return false;
}

void SqlTransaction::rollback()
{
    m_bActive = false;
    m_db.rollback();
}
