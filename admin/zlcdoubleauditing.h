#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

class QSqlQuery;

// The one-way switch of a database to double auditing: the function
// fRefurb(), the three report views rewritten to show the audit that
// @pRefurb names, the Refurbished column of the two picture tables and the
// DoubleAuditing row of Clients_Params, in that order, each statement
// committing by itself.
//
// Every step is skipped when its result is already there (the function
// exists, a view already calls fRefurb, a table has the column, the row
// exists), so a run that stopped half-way is finished by running it again.
// Nothing here shows anything: the messages a run produced are kept, in
// order, for the caller to show.
class ZlcDoubleAuditing
{
public:
    struct Message {
        bool bCritical; // otherwise an information box
        QString sText;
    };

    explicit ZlcDoubleAuditing(const QSqlDatabase &db);

    // Units_Reports, Units_Reports_LotParam, Units_Reports_UnitParam.
    static const QStringList &reportViews();

    // The device join of the views, and the same join limited to the
    // devices of the audit that fRefurb() names.
    static QString plainDeviceJoin();
    static QString auditDeviceJoin();

    // Rewrites a view's printed definition into its double-auditing form;
    // a definition that already calls fRefurb is left as it is.
    static void toDoubleAuditingView(QString &sDefinition);
    static bool isDoubleAuditingView(const QString &sDefinition);

    // Reads the printed definitions of the three views, in reportViews()
    // order; stops at the first that cannot be read (false, with the
    // server's text in *pError).
    static bool readViewDefinitions(QSqlQuery &query, QStringList *pDefinitions, QString *pError);

    // The whole switch; true when the database is switched on afterwards.
    bool run();
    QList<Message> messages() const { return m_messages; }

    // The separate steps, as run() uses them.
    bool hasRefurbishedPictureColumns() const;
    bool createFunction();
    bool convertReportViews();
    bool addRefurbishedPictureColumns();
    bool insertSwitchRow();
    // Drops the view (unless the name is empty), then runs the statement.
    bool replaceView(const QString &sView, const QString &sStatement);

private:
    bool hasColumn(const QString &sTable) const;
    bool hasFunction(bool *pFound);
    bool hasSwitchRow(bool *pFound);
    void tell(bool bCritical, const QString &sText);

    QSqlDatabase m_db;
    QList<Message> m_messages;
};
