/*
 * Fills the base class's rule list with patterns and character formats once, while the highlighter
 * is built; the keyword list is read just in the constructor.
 */
#include "report/designer/scripthighlighter.h"

namespace {

const char *const kKeywords[] = {
    "char", "class", "const", "double", "enum", "explicit", "friend", "inline", "int", "long", "namespace",
    "operator", "private", "protected", "public", "short", "signals", "signed", "slots", "static", "struct",
    "template", "typedef", "typename", "union", "unsigned", "virtual", "void", "volatile", "if", "else",
    "switch", "return"};

} // namespace

ScriptHighlighter::ScriptHighlighter(QTextDocument *document)
    : PxdRuleHighlighter(document)
{
    const QTextCharFormat keyword = format(Qt::darkBlue, true);
    // The word boundaries keep a keyword from matching inside a longer name, as "int" would in
    // "print".
    for (const char *word : kKeywords)
        addRule(QStringLiteral("\\b%1\\b").arg(QLatin1String(word)), keyword);
    addRule(QStringLiteral("\\bQ[A-Za-z]+\\b"), format(Qt::darkMagenta, true));
    addRule(QStringLiteral("//[^\n]*"), format(Qt::red));
    addRule(QStringLiteral("\".*\""), format(Qt::darkGreen));
    // The look-ahead leaves the parenthesis out of the match, so "sum(" colours just "sum".
    addRule(QStringLiteral("\\b[A-Za-z0-9_]+(?=\\()"), format(Qt::blue, false, true));
    addRule(QStringLiteral("[$][DPFSV][{].*[}]"), format(Qt::black, true));
    setMultiLineCommentFormat(format(Qt::red));
}
