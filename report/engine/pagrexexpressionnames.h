#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The words an expression may use: system variables, data-source and text
// functions, and the openers of the value tokens. The designer's expression
// builder offers them; the evaluator recognises them.
class PagrexExpressionNames
{
public:
    // Sorted; the aliases the evaluator also accepts are left out.
    static QStringList systemVariableNames();
    static QStringList dataSourceFunctionNames();
    static QStringList textFunctionNames();
    // The number of arguments of each text function, in the order of its name.
    static QList<int> textFunctionArgumentCounts();
    // "$D{", "$P{", "$V{" or "$F{" for a token kind of the evaluator; empty for others.
    static QString tokenOpener(int kind);
    // The name inside its token, unless it already is one ("$...") or the kind has none.
    static QString wrapExpressionToken(const QString &name, int kind);
    // The text between an opener at from and the next "}"; null when unclosed.
    static QString enclosedName(const QString &text, int from, int openerLength);
    // Whether the text starts with one of the functions' names, in any case.
    static bool startsWithDataSourceFunction(const QString &text);
    static bool startsWithTextFunction(const QString &text);
};
