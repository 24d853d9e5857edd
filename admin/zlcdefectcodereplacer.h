#pragma once

#include <QSqlQuery>
#include <QString>
#include <QStringList>

#include <memory>

#include "core/ownconnection.h"

class SqlTransaction;

// Replaces every row of one defect-code table (the common one or an
// owner's) inside one transaction: the old rows are deleted, not truncated,
// so that a refused row, a cancel or a lost connection keeps them. It works
// on a connection of its own, since a progress dialog lets other tabs run
// statements on the shared one meanwhile.
class ZlcDefectCodeReplacer
{
public:
    // The 18 columns after the key, in table order: Clients … Transform10, Value.
    static QStringList columnNames();
    static constexpr int kTextColumns = 17;

    // sTable must be Clients_Errors or Clients_Errors_ and an owner name.
    explicit ZlcDefectCodeReplacer(const QString &sTable);
    ~ZlcDefectCodeReplacer();
    ZlcDefectCodeReplacer(const ZlcDefectCodeReplacer &) = delete;
    ZlcDefectCodeReplacer &operator=(const ZlcDefectCodeReplacer &) = delete;

    // Opens the connection, begins, deletes the old rows and prepares the
    // insert; false with errorText() on the first failure.
    bool begin();
    // One code: the 17 texts in column order (a null text is stored as an
    // empty one) and the value.
    bool insert(const QStringList &lTexts, double dValue);
    // False, rolled back, unless everything before went through.
    bool commit();
    void rollback();
    QString errorText() const { return m_sError; }

private:
    bool fail(const QString &sText);

    QString m_sTable;
    ZlcOwnConnection m_own;
    std::unique_ptr<SqlTransaction> m_pTransaction;
    QSqlQuery m_insert;
    QString m_sError;
};
