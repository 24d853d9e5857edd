/*
 * Holds the tables of words known to expressions and answers questions about them: lists for
 * display, prefix tests, and the building and taking apart of tokens such as "$D{...}". The
 * methods keep no state; they read constant tables, and the token kinds come from
 * PagrexEvaluator's enums.
 */
#include "report/engine/pagrexexpressionnames.h"

#include "report/engine/pagrexevaluator.h"

#include <iterator>

namespace {

// The closing nullptr ends the loops over these tables; without it they would read past the end.
const char *const kDataSourceFunctions[] = {
    "rowCount", "isAvailable", "isValid", "isEmpty", "isNotEmpty", "update", nullptr};
const char *const kTextFunctions[] = {"MID", "LEFT", "RIGHT", "USERFUNC", nullptr};
// Matched to kTextFunctions by position, so MID takes 2 and LEFT 1; a function added there needs
// its count at the same place here. This table has no terminator, as its size comes from
// std::begin and std::end.
const int kTextFunctionArgumentCounts[] = {2, 1, 1, 1};

// Names offered by the designer; "pagenum", "reportnum" and "language" are
// aliases and stay out of the list.
const char *const kSystemVariables[] = {
    "pageno", "gpageno", "pagecount", "reportno", "reportcount", "forcecopies",
    "currentcopy", "currentrow", "date", "time", "datetime", "coreappname",
    "coreappversion", "coreorgname", "coreorgdomain", "appname", "applongname",
    "appinfo", "appversion", "qtversion", "os", "lang", nullptr};

QStringList stringListFromTable(const char *const *table)
{
    QStringList list;
    for (; table && *table; ++table)
        list << QString::fromLatin1(*table);
    return list;
}

// Compares only the beginning, ignoring case: "mid(2,3)" matches MID, but so does "middle". The
// table must not be null here, unlike in stringListFromTable.
bool startsWithNameOf(const QString &text, const char *const *table)
{
    for (; *table; ++table) {
        if (text.startsWith(QLatin1String(*table), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

} // namespace

QStringList PagrexExpressionNames::systemVariableNames()
{
    QStringList names = stringListFromTable(kSystemVariables);
    names.sort();
    return names;
}

QStringList PagrexExpressionNames::dataSourceFunctionNames()
{
    return stringListFromTable(kDataSourceFunctions);
}

QStringList PagrexExpressionNames::textFunctionNames()
{
    // Keeps the table's order, since callers pair the names with textFunctionArgumentCounts by
    // index.
    return stringListFromTable(kTextFunctions);
}

QList<int> PagrexExpressionNames::textFunctionArgumentCounts()
{
    return QList<int>(std::begin(kTextFunctionArgumentCounts), std::end(kTextFunctionArgumentCounts));
}

QString PagrexExpressionNames::tokenOpener(int kind)
{
    switch (kind) {
    case PagrexEvaluator::DataSourceToken: return QStringLiteral("$D{");
    case PagrexEvaluator::ParameterToken: return QStringLiteral("$P{");
    case PagrexEvaluator::VariableToken: return QStringLiteral("$V{");
    case PagrexEvaluator::FieldToken: return QStringLiteral("$F{");
    default: return QString();
    }
}

QString PagrexExpressionNames::wrapExpressionToken(const QString &name, int kind)
{
    if (name.startsWith(QLatin1Char('$')))
        return name;
    // System variables share the "$V{" opener, but tokenOpener knows no kind 9, so the kind is
    // mapped first: "pageno" becomes "$V{pageno}". With a kind that has no opener the name comes
    // back unchanged.
    const QString opener = kind == PagrexEvaluator::SystemVariableToken
        ? tokenOpener(PagrexEvaluator::VariableToken) : tokenOpener(kind);
    if (opener.isEmpty())
        return name;
    return opener + name + QLatin1Char('}');
}

bool PagrexExpressionNames::startsWithDataSourceFunction(const QString &text)
{
    return startsWithNameOf(text, kDataSourceFunctions);
}

bool PagrexExpressionNames::startsWithTextFunction(const QString &text)
{
    return startsWithNameOf(text, kTextFunctions);
}

QString PagrexExpressionNames::enclosedName(const QString &text, int from, int openerLength)
{
    // In "a $D{ds.col} b" with from 2 and openerLength 3 the search starts at 5 and finds the
    // brace at 11, giving 6 characters, "ds.col". "$D{}" gives an empty string that is not null,
    // which tells it from an unclosed token. The first brace ends the name, so braces do not nest.
    const int close = text.indexOf(QLatin1Char('}'), from + openerLength);
    if (close < 0)
        return QString();
    return text.mid(from + openerLength, close - from - openerLength);
}
