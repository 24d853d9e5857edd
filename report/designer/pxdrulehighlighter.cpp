/*
 * Colours a text block in two passes, first the pattern rules and then the block comments, which
 * carry over to the next block through the block state.
 */
#include "report/designer/pxdrulehighlighter.h"

#include <QFont>

namespace {

constexpr int kInsideComment = 1;

} // namespace

PxdRuleHighlighter::PxdRuleHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
    , m_commentStart(QStringLiteral("/\\*"))
    , m_commentEnd(QStringLiteral("\\*/"))
{
}

QTextCharFormat PxdRuleHighlighter::format(Qt::GlobalColor colour, bool bold, bool italic)
{
    QTextCharFormat f;
    f.setForeground(QColor(colour));
    if (bold)
        f.setFontWeight(QFont::Bold);
    if (italic)
        f.setFontItalic(true);
    return f;
}

void PxdRuleHighlighter::addRule(const QString &pattern, const QTextCharFormat &format)
{
    m_rules.append({QRegExp(pattern, Qt::CaseSensitive, QRegExp::RegExp), format});
}

void PxdRuleHighlighter::highlightBlock(const QString &text)
{
    highlightRules(text);
    // Runs last so that comment colour covers what the rules painted inside a comment.
    highlightComments(text);
}

void PxdRuleHighlighter::highlightRules(const QString &text)
{
    for (Rule &rule : m_rules) {
        int start = rule.pattern.indexIn(text);
        while (start >= 0) {
            const int length = rule.pattern.matchedLength();
            // An empty match would find itself again for ever.
            if (length <= 0)
                break;
            setFormat(start, length, rule.format);
            // Goes on behind the match, so matches of one rule don't overlap.
            start = rule.pattern.indexIn(text, start + length);
        }
    }
}

void PxdRuleHighlighter::highlightComments(const QString &text)
{
    setCurrentBlockState(0);
    int start = 0;
    // If the previous block left a comment open, the search is skipped and colouring starts at
    // column 0.
    if (previousBlockState() != kInsideComment)
        start = m_commentStart.indexIn(text);
    while (start >= 0) {
        // Searched from the start itself, so "/*/" closes at once.
        const int end = m_commentEnd.indexIn(text, start);
        int length;
        if (end < 0) {
            setCurrentBlockState(kInsideComment);
            length = text.length() - start;
        } else {
            length = end - start + m_commentEnd.matchedLength();
        }
        setFormat(start, length, m_multiLineCommentFormat);
        // An empty line inside an open comment gives length 0; the state is already set by then.
        if (length <= 0)
            break;
        start = m_commentStart.indexIn(text, start + length);
    }
}
