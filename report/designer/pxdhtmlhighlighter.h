#pragma once

#include <QColor>
#include <QHash>
#include <QSyntaxHighlighter>

// Colours HTML source by a small scanner: document types, entities, tags,
// comments, attribute names and values. The block state is the scanner
// state at the end of the block, so comments and open tags carry over to
// the next line. Owned by the document it is made on.
class PxdHtmlHighlighter : public QSyntaxHighlighter
{
    Q_OBJECT

public:
    enum Construct { DocType = 0, Entity, Tag, Comment, AttributeName, AttributeValue };
    enum State {
        InText = -1,
        InDocType = 0,
        InComment,
        AtTagStart,
        InTagName,
        InsideTag,
        InAttributeName,
        InSingleQuotedValue,
        InDoubleQuotedValue,
        BeforeAttributeValue
    };

    explicit PxdHtmlHighlighter(QTextDocument *document);

protected:
    void highlightBlock(const QString &text) override;

private:
    // Each step scans from pos, colours what it passed and returns the next state.
    int scanText(const QString &text, int &pos, int state);
    int scanDocType(const QString &text, int &pos);
    int scanComment(const QString &text, int &pos);
    // Up to and including the end text (back to text), or to the block end (staying open).
    int scanThrough(const QString &text, int &pos, const QString &end, Construct construct, int openState);
    int scanTagStart(const QString &text, int &pos);
    int scanTagName(const QString &text, int &pos);
    int scanInsideTag(const QString &text, int &pos);
    int scanAttributeName(const QString &text, int &pos);
    int scanBeforeValue(const QString &text, int &pos);
    int scanQuotedValue(const QString &text, int &pos, QChar quote);
    void colour(int start, int end, Construct construct);

    QHash<int, QColor> m_colours;
};
