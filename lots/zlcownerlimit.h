#pragma once

#include <QString>
#include <QStringList>

class QSqlDatabase;

// Which lots a user may see, from the owner list of his Users row: the
// lots pane, the advanced search and the quick search all keep to it.
// "manager" with an empty list sees every lot, a list that starts with "0"
// every lot; otherwise the lots whose owner is one of the listed
// Lots_Owners IDs. Only whole numbers of the list reach a statement, so a
// list without one (or empty, for anyone else) sees nothing.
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
    // A condition on Units rows: the caller's condition in parentheses,
    // and, when limited, " AND LotID IN (<the user's lots>)" after it, so
    // that nothing inside the parentheses can widen the limit. The caller
    // makes sure its condition is one balanced term. After readLots the
    // lots come first, as numbers: "LotID IN (5,7) AND (<condition>)".
    QString unitsCondition(const QString &sCondition) const;

    // Reads the numbers of the user's lots now. With them before a
    // condition the server tests the condition on the user's units only
    // (a subquery there is turned into a join that may test it on every
    // unit first), so that not even an error or the time a condition
    // takes depends on a lot outside the limit. False when they could not
    // be read; the limit then stays in its subquery form.
    bool readLots(const QSqlDatabase &db);

private:
    bool m_bUnlimited = false;
    QStringList m_lOwnerIds; // validated, decimal
    bool m_bLotsRead = false;
    QStringList m_lLotIds; // decimal, as the server gave them
};
