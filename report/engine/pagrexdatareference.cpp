/*
 * Takes a textual data reference apart into source id, column, function, kind, row and role.
 * parse() first has parseDataSourceReference() split the text at its dots, then has
 * roleFromColumnSuffix() strip the role from the column, and last cuts off a row number after a
 * comma. Each step works on the column the one before it left, so their order matters.
 */
#include "report/engine/pagrexdatareference.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexexpressionnames.h"

#include <QStringList>

namespace {
// The row part of a reference that names none: the source stays where it is.
constexpr int kNoRowSelected = -2;
}

PagrexDataReference PagrexDataReference::parse(const QString &reference)
{
    PagrexDataReference parsed;
    parsed.valid = parseDataSourceReference(reference, parsed.sourceId, parsed.column, parsed.function, parsed.kind);
    if (!parsed.valid)
        return parsed;
    // The suffix stands behind the row: "Name,2:e" becomes "Name,2" with role 2, and then column
    // "Name" with row 2. With ":e" still in place toInt() would fail and give row 0.
    parsed.role = roleFromColumnSuffix(parsed.column);
    parsed.row = kNoRowSelected;
    const int comma = parsed.column.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        parsed.row = parsed.column.mid(comma + 1).trimmed().toInt();
        parsed.column = parsed.column.left(comma);
    }
    return parsed;
}

// Decides by the number of dot-separated parts and by an opening parenthesis, which marks a
// function. The outputs are cleared first and filled just on success, so a rejected reference
// leaves them empty and kind at ColumnReference.
bool PagrexDataReference::parseDataSourceReference(const QString &reference, QString &sourceId,
                                                   QString &column, QString &function, int &kind)
{
    sourceId.clear();
    column.clear();
    function.clear();
    kind = ColumnReference;
    const QStringList parts = reference.split(QLatin1Char('.'));
    const QChar open(QLatin1Char('('));
    switch (parts.size()) {
    case 1:
        if (!parts.at(0).contains(open)) {
            column = parts.at(0);
            return true;
        }
        if (!PagrexExpressionNames::startsWithDataSourceFunction(parts.at(0)))
            return false;
        function = parts.at(0);
        kind = SourceFunctionReference;
        return true;
    case 2:
        if (!parts.at(1).contains(open)) {
            sourceId = parts.at(0);
            column = parts.at(1);
            return true;
        }
        // The kind of function decides what the first part is: a column for a text function, a
        // source id for a data source function. Text functions are tested first and win if a name
        // fits both.
        if (PagrexExpressionNames::startsWithTextFunction(parts.at(1))) {
            column = parts.at(0);
            function = parts.at(1);
            kind = TextFunctionReference;
            return true;
        }
        if (PagrexExpressionNames::startsWithDataSourceFunction(parts.at(1))) {
            sourceId = parts.at(0);
            function = parts.at(1);
            kind = SourceFunctionReference;
            return true;
        }
        return false;
    case 3:
        sourceId = parts.at(0);
        column = parts.at(1);
        function = parts.at(2);
        kind = TextFunctionReference;
        return true;
    default:
        return false;
    }
}

// Shortens the column in place and returns the role number, or -1 when no suffix fits. The first
// suffix that fits ends the search, so one at most is removed.
int PagrexDataReference::roleFromColumnSuffix(QString &column)
{
    const QString opener = PagrexExpressionNames::tokenOpener(PagrexEvaluator::DataSourceToken);
    const int token = column.indexOf(opener);
    if (token >= 0) {
        const QString inner = PagrexExpressionNames::enclosedName(column, token, opener.size());
        column = inner.isNull() ? column.mid(token + opener.size()) : inner;
    }
    const auto stripSuffix = [&column](const char *suffix, int role, int &out) {
        if (!column.endsWith(QLatin1String(suffix), Qt::CaseInsensitive))
            return false;
        column.chop(int(qstrlen(suffix)));
        out = role;
        return true;
    };
    int role = -1;
    if (stripSuffix(":e", 2, role) || stripSuffix(":u", 256, role))
        return role;
    const int braceOpen = column.indexOf(QLatin1Char('{'));
    const int braceClose = column.indexOf(QLatin1Char('}'));
    // "Name:u{263}" carries its own number: the braces at 6 and 10 give 263, and the column is cut
    // at the colon to "Name".
    if (braceOpen >= 0 && braceClose > braceOpen && column.contains(QLatin1String(":u"), Qt::CaseInsensitive)) {
        role = column.mid(braceOpen + 1, braceClose - braceOpen - 1).toInt();
        column = column.left(column.indexOf(QLatin1Char(':')));
        return role;
    }
    if (stripSuffix(":d", 0, role) || stripSuffix(":c", 1, role) || stripSuffix(":h", -2, role)
        || stripSuffix(":hd", -5, role) || stripSuffix(":hc", -3, role)
        || stripSuffix(":hu", -4, role) || stripSuffix(":ht", -6, role))
        return role;
    return -1;
}
