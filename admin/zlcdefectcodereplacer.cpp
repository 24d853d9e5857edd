/*
 * Empties one defect-code table and fills it again row by row, all within a single transaction.
 * The calls go begin, then insert for each code, then commit; columnNames fixes the column order
 * that the statement, the bound values and the callers share. A failure in begin or insert passes
 * through fail, which keeps the message and rolls back, after which insert and commit return false
 * as long as the transaction is inactive.
 */
#include "admin/zlcdefectcodereplacer.h"

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcowners.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

namespace {

const char kCommonTable[] = "Clients_Errors";
const char kOwnerPrefix[] = "Clients_Errors_";

// Only the program's own table names reach the statements.
bool isDefectCodeTable(const QString &sTable)
{
    if (sTable == QLatin1String(kCommonTable))
        return true;
    // The 15 characters of the prefix are cut off and the rest must pass as an owner name: for
    // Clients_Errors_Abc, Abc is checked.
    return sTable.startsWith(QLatin1String(kOwnerPrefix))
        && ZlcOwners::isValidOwnerName(sTable.mid(int(qstrlen(kOwnerPrefix))));
}

} // namespace

QStringList ZlcDefectCodeReplacer::columnNames()
{
    QStringList names = {QStringLiteral("Clients"), QStringLiteral("Area"),     QStringLiteral("AreaName"),
                         QStringLiteral("Type"),    QStringLiteral("TypeName"), QStringLiteral("Grade"),
                         QStringLiteral("Description")};
    // Seven names before this loop and ten from it make the 17 text columns, indexes 0 to 16;
    // Value follows at index 17. kTextColumns has to change along with this list.
    for (int i = 1; i <= 10; ++i)
        names << QStringLiteral("Transform%1").arg(i);
    names << QStringLiteral("Value");
    return names;
}

ZlcDefectCodeReplacer::ZlcDefectCodeReplacer(const QString &sTable)
    : m_sTable(sTable), m_own(QStringLiteral("codereplace"), this)
{
}

ZlcDefectCodeReplacer::~ZlcDefectCodeReplacer()
{
    // The statement and the transaction go before their connection.
    m_insert = QSqlQuery();
    m_pTransaction.reset();
}

// Can be called before a transaction exists, as begin does for a bad table name or a closed
// connection, because rollback checks for that.
bool ZlcDefectCodeReplacer::fail(const QString &sText)
{
    m_sError = sText;
    rollback();
    return false;
}

bool ZlcDefectCodeReplacer::begin()
{
    if (!isDefectCodeTable(m_sTable))
        return fail(QStringLiteral("%1 is not a defect code table.").arg(m_sTable));
    QString error;
    QSqlDatabase db = m_own.database(&error);
    if (!db.isOpen())
        return fail(error);
    // A table name cannot be bound as a parameter, so it is checked above and escaped here before
    // it goes into the statement text.
    const QString table = db.driver()->escapeIdentifier(m_sTable, QSqlDriver::TableName);
    m_pTransaction = std::make_unique<SqlTransaction>(db);
    if (!m_pTransaction->begin())
        return fail(sqlErrorText(m_pTransaction->lastError()));
    QSqlQuery empty(db);
    if (!m_pTransaction->exec(empty, QStringLiteral("DELETE FROM %1").arg(table)))
        return fail(sqlErrorText(m_pTransaction->lastError()));

    const QStringList columns = columnNames();
    QStringList placeholders;
    for (const QString &column : columns)
        placeholders << QLatin1Char(':') + column;
    // Prepared once and kept as a member; insert only binds new values and runs it again.
    m_insert = QSqlQuery(db);
    if (!m_insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(table, columns.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")))))
        return fail(sqlErrorText(m_insert.lastError()));
    return true;
}

bool ZlcDefectCodeReplacer::insert(const QStringList &lTexts, double dValue)
{
    // Leaves m_sError as it is, so the message of the first failure is still there after further
    // calls.
    if (!m_pTransaction || !m_pTransaction->active())
        return false;
    const QStringList columns = columnNames();
    // A missing text is stored as an empty one, never as NULL.
    for (int i = 0; i < kTextColumns; ++i) {
        // value(i) gives a null string past the end of the list, so a short list fills the
        // remaining columns with empty texts.
        const QString text = lTexts.value(i);
        m_insert.bindValue(QLatin1Char(':') + columns.at(i), text.isNull() ? QStringLiteral("") : text);
    }
    m_insert.bindValue(QStringLiteral(":Value"), dValue);
    if (!m_pTransaction->exec(m_insert))
        return fail(sqlErrorText(m_pTransaction->lastError()));
    return true;
}

bool ZlcDefectCodeReplacer::commit()
{
    if (!m_pTransaction || !m_pTransaction->active())
        return false;
    if (m_pTransaction->commit())
        return true;
    m_sError = sqlErrorText(m_pTransaction->lastError());
    return false;
}

void ZlcDefectCodeReplacer::rollback()
{
    if (m_pTransaction && m_pTransaction->active())
        m_pTransaction->rollback();
}
