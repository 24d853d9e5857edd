#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Which lots a user may see, from the owner list of his Users row: the
// lots pane, the advanced search, the quick search and the "Selected units"
// tabs all keep to it. "manager" with an empty list sees every lot, a list
// that starts with "0" every lot; otherwise the lots whose owner is one of
// the listed Lots_Owners IDs. Only whole numbers of the list reach a
// statement, so a list without one (or empty, for anyone else) sees
// nothing.
class ZlcOwnerLimit
{
public:
    ZlcOwnerLimit(const QStringList &lOwners, const QString &sUserName);
    // The logged-in user's limit (reads Users); no user, no lots.
    static ZlcOwnerLimit forCurrentUser();

    bool isUnlimited() const { return m_bUnlimited; }

    // A condition on the rows of a lots table (Lots or Zap_Lots, which
    // have the Owner column); empty when unlimited.
    QString lotsCondition() const;
    // A condition of the program's own on Units rows: the caller's
    // condition in parentheses, and, when limited, " AND LotID IN (<the
    // user's lots>)" after it, so that nothing inside the parentheses can
    // widen the limit. The caller makes sure its condition is one balanced
    // term. After readUnits the lots come first, as numbers: "LotID IN
    // (5,7) AND (<condition>)". The server may still test such a condition
    // on other lots' units before it looks at the lot (through an index of
    // a column the condition names), so a condition a user wrote goes over
    // unitsTable instead.
    QString unitsCondition(const QString &sCondition) const;

    // What a statement that tests a user's condition reads in place of the
    // table Units: "Units" when unlimited; otherwise the user's own units,
    // read on their own into a table of the server's named Units before
    // anything is tested on them, holding UnitID, LotID and every column of
    // Units whose name occurs in sStatementText (the statement's select
    // list and condition). Its LIMIT keeps the server from folding it into
    // the statement or testing the condition inside it, so that not even
    // an error or the time a condition takes depends on a lot outside the
    // limit. A column that the text names in a way not seen here is
    // unknown to the statement, which then fails, the same for every lot.
    QString unitsTable(const QString &sStatementText) const;
    // The settings ("name=value,...", for SET STATEMENT) a statement over
    // unitsTable runs with, empty when unlimited: the optimizer may neither
    // merge that table into the statement nor push a condition into it,
    // whatever the server's defaults are.
    QString unitsTableSettings() const;

    // Reads the numbers of the user's lots and the names of the columns of
    // Units now; nothing for an unlimited user. False when either could not
    // be read: lots not read stay in their subquery form, and without the
    // names the table of unitsTable holds every column.
    bool readUnits(const QSqlDatabase &db);

private:
    // The user's lots as a condition on Units rows.
    QString unitsLotsCondition() const;

    bool m_bUnlimited = false;
    QStringList m_lOwnerIds; // validated, decimal
    bool m_bLotsRead = false;
    QStringList m_lLotIds; // decimal, as the server gave them
    QStringList m_lUnitsColumns; // as the server names them; empty when unread
};
