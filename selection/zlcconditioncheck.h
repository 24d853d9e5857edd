#pragma once

#include <QString>
#include <QStringList>

// The checks a condition that a user wrote must pass before the program
// puts it after WHERE inside one of its own SELECT statements (advanced
// search in SQL mode, the quick search's "sql:" text). Both keep their own
// word lists; the shape check is common: outside quoted strings and
// back-quoted names no ";", no comment ("--", "#", "/*") and brackets that
// balance without closing before they open, and every quote closed. Such a
// condition stays one term once it is put in parentheses.
class ZlcConditionCheck
{
public:
    // "The condition may not contain ';', comments or unbalanced brackets."
    static QString shapeMessage();
    static bool isSingleTerm(const QString &sCondition);

    // For a user under an owner limit: empty when the condition reads
    // nothing but the unit it is tested on (no subquery, no function that
    // is not one of the server's own calculations on values), otherwise
    // the message that says why it is refused. Words inside quoted strings
    // do not count.
    static QString otherRowsRefusal(const QString &sCondition);

    // True when the condition, in lower case, holds none of the words,
    // anywhere (inside longer words and quoted strings too).
    static bool holdsNoneOf(const QString &sCondition, const QStringList &lWords);
};
