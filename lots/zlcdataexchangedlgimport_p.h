#pragma once

// What an import of the data-exchange dialog holds while it runs: its
// transaction and the four statements, prepared once and run per row.

#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "lots/zlcdataexchangedlg.h"

struct ZlcDataExchangeDlg::ImportRun {
    explicit ImportRun(const QSqlDatabase &database)
        : db(database), transaction(database), lots(database), units(database), devices(database), pictures(database)
    {
    }
    // The first failure of the transaction, as the user is shown it.
    QString errorText() const { return sqlErrorText(transaction.lastError()); }

    QSqlDatabase db;
    // Rolls back, when destroyed, whatever was not committed.
    SqlTransaction transaction;
    QSqlQuery lots;
    QSqlQuery units;
    QSqlQuery devices;
    QSqlQuery pictures;
};
