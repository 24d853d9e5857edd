#pragma once

#include <QList>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include "core/ownconnection.h"

class QWidget;

// The custom-fields tab's own connection and the one transaction that a
// field open in its editor keeps there, from Add or Edit until Save or
// Cancel. While it is open, every read of the tab goes through it, so the
// tab sees its own uncommitted rows; otherwise reads use the shared
// connection. Failures are shown in a box over the tab.
class ZlcCustFieldsTransaction
{
public:
    explicit ZlcCustFieldsTransaction(QWidget *pView);

    bool isOpen() const { return m_bOpen; }
    // The connection the tab's reads go through now.
    QSqlDatabase database() const;
    // The own connection, for the statements of the open field.
    QSqlDatabase current() const { return m_own.current(); }
    QString connectionName() const { return m_own.name(); }

    // Opens the transaction; a failure is shown and leaves it closed.
    bool begin();
    // Commits or rolls back an open transaction; nothing when none is open.
    void end(bool bCommit);
    // Commits the open field's work. A failure is shown and leaves the
    // transaction open, so that the user may save again or cancel.
    bool commit();
    // Runs the statements in one transaction of their own, bound with the
    // given values in order; the first failure rolls back and is shown.
    bool run(const QList<QPair<QString, QVariantList>> &lStatements);
    void showError(const QString &sText) const;

private:
    QWidget *m_pView;
    ZlcOwnConnection m_own;
    bool m_bOpen = false;
};
