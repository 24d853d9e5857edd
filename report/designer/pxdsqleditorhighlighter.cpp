/*
 * Builds one any-case pattern for each SQL keyword in the list, adds patterns for the other kinds
 * of token, and hands them with their formats to the base highlighter.
 */
#include "report/designer/pxdsqleditorhighlighter.h"

#include <QStringList>

namespace {

const char *const kKeywords[] = {
    "ADD", "ALTER", "AND", "AS", "BEGIN", "BY", "CASCADE", "CLOSE", "COMMIT", "CREATE", "CURSOR",
    "DECLARE", "DEFAULT", "DELETE", "DESC", "DISTINCT", "DROP", "EXECUTE", "EXISTS", "EXTRACT",
    "FETCH", "FLOAT", "FOR", "FROM", "FULL", "GRANT", "HAVING", "IN", "INNER", "INSERT", "INTERVAL",
    "INTO", "IS", "BETWEEN", "JOIN", "LEADING", "LEFT", "LIKE", "LOCAL", "NAMES", "NATIONAL",
    "NATURAL", "NCHAR", "NO", "NOT", "NULL", "ON", "OR", "OUTER", "PARTIAL", "PRIMARY", "PRIVILEGES",
    "PROCEDURE", "PUBLIC", "REFERENCES", "REVOKE", "RIGHT", "ROLLBACK", "SELECT", "SET", "SUBSTRING",
    "TO", "TRAILING", "TRIM", "UNION", "UNIQUE", "UPDATE", "USING", "VALUES", "VARCHAR", "VARYING",
    "VIEW", "WHERE", "WITH", "WORK", "GROUP", "ORDER", "SHOW", "CALL"};

// \b[Aa][Dd][Dd]\b for ADD: the keyword in any letter case.
QString anyCasePattern(const char *keyword)
{
    // The word boundaries keep ADD from matching inside ADDRESS.
    QString pattern = QStringLiteral("\\b");
    // Each letter becomes a class of its two cases, A giving [Aa], so the pattern needs no case
    // option.
    for (const QChar c : QLatin1String(keyword))
        pattern += QLatin1Char('[') + c.toUpper() + c.toLower() + QLatin1Char(']');
    return pattern + QStringLiteral("\\b");
}

} // namespace

PxdSqlEditorHighlighter::PxdSqlEditorHighlighter(QTextDocument *document)
    : PxdRuleHighlighter(document)
{
    const QTextCharFormat keyword = format(Qt::darkBlue, true);
    for (const char *word : kKeywords)
        addRule(anyCasePattern(word), keyword);
    addRule(QStringLiteral("//[^\n]*"), format(Qt::darkGray));
    addRule(QStringLiteral("[\"'].*[\"']"), format(Qt::red));
    // The lookahead wants a bracket but leaves it out of the match: in COUNT(x) only COUNT is
    // taken.
    addRule(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()"), format(Qt::blue, true, true));
    // Matches a token such as $D{name}: one capital letter, then braces.
    addRule(QStringLiteral("[$][A-Z][{].*[}]"), format(Qt::black, true));
    // Takes 42 and 10.5, but not the 1 in col1, which has no word boundary before it.
    addRule(QStringLiteral("\\b[0-9.]+\\b"), format(Qt::darkMagenta));
    setMultiLineCommentFormat(format(Qt::darkGray));
}
