#pragma once

#include <QList>
#include <QRegExp>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

// The common part of the SQL and script highlighters: an ordered list of
// pattern rules applied to every block, later rules painting over earlier
// ones, then C-style block comments that may run over several blocks (block
// state 1 while a comment is open). Patterns are QRegExp on purpose: its
// greedy ".*" and its lookahead are what the rules were written for.
class PxdRuleHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    explicit PxdRuleHighlighter(QTextDocument *document);

protected:
    // Makes a format of a Qt colour, bold and italic as asked.
    static QTextCharFormat format(Qt::GlobalColor colour, bool bold = false, bool italic = false);
    void addRule(const QString &pattern, const QTextCharFormat &format);
    void setMultiLineCommentFormat(const QTextCharFormat &format) { m_multiLineCommentFormat = format; }
    void highlightBlock(const QString &text) override;

private:
    struct Rule
    {
        QRegExp pattern;
        QTextCharFormat format;
    };
    void highlightRules(const QString &text);
    void highlightComments(const QString &text);

    QList<Rule> m_rules;
    QRegExp m_commentStart;
    QRegExp m_commentEnd;
    QTextCharFormat m_multiLineCommentFormat;
};
