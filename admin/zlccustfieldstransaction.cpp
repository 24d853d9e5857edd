/*
 * Keeps one transaction on a connection of the tab's own, with m_bOpen as the record of whether it
 * is running. An open field spans begin() to commit() or end(); run() goes through the whole cycle
 * for a batch by itself. database() follows m_bOpen, so readers change connection as soon as the
 * flag does.
 */
#include "admin/zlccustfieldstransaction.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>

#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"

ZlcCustFieldsTransaction::ZlcCustFieldsTransaction(QWidget *pView)
    : m_pView(pView), m_own(QStringLiteral("custfields"), pView)
{
}

QSqlDatabase ZlcCustFieldsTransaction::database() const
{
    return m_bOpen ? m_own.current() : ZlcGlobal::sharedDatabase();
}

bool ZlcCustFieldsTransaction::begin()
{
    QString sError;
    QSqlDatabase db = m_own.database(&sError);
    if (db.isValid() && db.transaction()) {
        m_bOpen = true;
        return true;
    }
    // An invalid connection has its reason in sError; a valid one that could not start has it in
    // lastError().
    showError(db.isValid() ? sqlErrorText(db.lastError()) : sError);
    return false;
}

void ZlcCustFieldsTransaction::end(bool bCommit)
{
    if (!m_bOpen)
        return;
    QSqlDatabase db = m_own.current();
    if (bCommit)
        db.commit();
    else
        db.rollback();
    m_bOpen = false;
}

bool ZlcCustFieldsTransaction::commit()
{
    QSqlDatabase db = m_own.current();
    if (!db.commit()) {
        showError(sqlErrorText(db.lastError()));
        return false;
    }
    m_bOpen = false;
    return true;
}

bool ZlcCustFieldsTransaction::run(const QList<QPair<QString, QVariantList>> &lStatements)
{
    if (!begin())
        return false;
    QSqlDatabase db = m_own.current();
    for (const auto &statement : lStatements) {
        QSqlQuery query(db);
        query.prepare(statement.first);
        for (const QVariant &value : statement.second)
            query.addBindValue(value);
        if (!query.exec()) {
            // Taken before the rollback and shown after it, so the transaction is not held open
            // while the box waits for the user.
            const QString sError = sqlErrorText(query.lastError());
            end(false);
            showError(sError);
            return false;
        }
    }
    if (!db.commit()) {
        const QString sError = sqlErrorText(db.lastError());
        // Unlike commit(), a batch has no open field to save again, so it is rolled back.
        end(false);
        showError(sError);
        return false;
    }
    m_bOpen = false;
    return true;
}

void ZlcCustFieldsTransaction::showError(const QString &sText) const
{
    QMessageBox::critical(m_pView, QObject::tr("Stalwen Manager"), sText, QMessageBox::Ok);
}
