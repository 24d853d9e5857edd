#include "selection/zlcconditioncheck.h"

#include <QCoreApplication>

QString ZlcConditionCheck::shapeMessage()
{
    return QCoreApplication::translate("ZlcConditionCheck",
                                       "The condition may not contain ';', comments or unbalanced brackets.");
}

bool ZlcConditionCheck::isSingleTerm(const QString &sCondition)
{
    int depth = 0;
    QChar quote; // the open quote: ', " or `; null outside
    const int length = sCondition.size();
    for (int i = 0; i < length; ++i) {
        const QChar c = sCondition.at(i);
        const QChar next = i + 1 < length ? sCondition.at(i + 1) : QChar();
        if (!quote.isNull()) {
            // The server takes a backslash as an escape inside strings (not
            // inside back-quoted names); a doubled quote stands for itself.
            if (c == QLatin1Char('\\') && quote != QLatin1Char('`'))
                ++i;
            else if (c == quote && next == quote)
                ++i;
            else if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('`'))
            quote = c;
        else if (c == QLatin1Char(';') || c == QLatin1Char('#'))
            return false;
        else if (c == QLatin1Char('-') && next == QLatin1Char('-'))
            return false;
        else if (c == QLatin1Char('/') && next == QLatin1Char('*'))
            return false;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth < 0)
            return false;
    }
    return quote.isNull() && depth == 0;
}

bool ZlcConditionCheck::holdsNoneOf(const QString &sCondition, const QStringList &lWords)
{
    const QString sLower = sCondition.trimmed().toLower();
    for (const QString &sWord : lWords)
        if (sLower.contains(sWord))
            return false;
    return true;
}
