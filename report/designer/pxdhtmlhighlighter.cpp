/*
 * Scans HTML one block at a time and colours the runs it recognises. highlightBlock takes up the
 * state the previous block ended in and hands a shared position to one scan step after another,
 * each of which returns the state that picks the next. A step may return without moving the
 * position, as scanText does at "<", because the step that follows consumes that character; a
 * change must keep this, or the loop would not end. The final state is stored for the next block.
 */
#include "report/designer/pxdhtmlhighlighter.h"

PxdHtmlHighlighter::PxdHtmlHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document)
{
    // Keyed by Construct; a construct without an entry here would get an invalid default QColor
    // from value().
    m_colours.insert(DocType, QColor(192, 192, 192));
    m_colours.insert(Entity, QColor(128, 128, 128));
    m_colours.insert(Tag, QColor(136, 18, 128));
    m_colours.insert(Comment, QColor(35, 110, 37));
    m_colours.insert(AttributeName, QColor(153, 69, 0));
    m_colours.insert(AttributeValue, QColor(36, 36, 170));
}

void PxdHtmlHighlighter::colour(int start, int end, Construct construct)
{
    // An empty range is dropped. In "width=1>" the unquoted value is one character long, so
    // scanBeforeValue calls this with start equal to end.
    if (end > start)
        setFormat(start, end - start, m_colours.value(construct));
}

void PxdHtmlHighlighter::highlightBlock(const QString &text)
{
    // The first block gets -1, which is InText, so a document starts as plain text with no special
    // case.
    int state = previousBlockState();
    int pos = 0;
    while (pos < text.length()) {
        switch (state) {
        case InDocType:
            state = scanDocType(text, pos);
            break;
        case InComment:
            state = scanComment(text, pos);
            break;
        case AtTagStart:
            state = scanTagStart(text, pos);
            break;
        case InTagName:
            state = scanTagName(text, pos);
            break;
        case InsideTag:
            state = scanInsideTag(text, pos);
            break;
        case InAttributeName:
            state = scanAttributeName(text, pos);
            break;
        case BeforeAttributeValue:
            state = scanBeforeValue(text, pos);
            break;
        case InSingleQuotedValue:
            state = scanQuotedValue(text, pos, QLatin1Char('\''));
            break;
        case InDoubleQuotedValue:
            state = scanQuotedValue(text, pos, QLatin1Char('"'));
            break;
        default:
            // InText arrives here. The state is passed in so that scanText can return it unchanged
            // at the block end.
            state = scanText(text, pos, state);
            break;
        }
    }
    // Also reached for an empty block, whose loop never runs, so an open comment passes through
    // blank lines. Qt rehighlights the following block when this value changes.
    setCurrentBlockState(state);
}

int PxdHtmlHighlighter::scanText(const QString &text, int &pos, int state)
{
    while (pos < text.length()) {
        const QChar c = text.at(pos);
        if (c == QLatin1Char('&')) {
            const int start = pos;
            // In "a &amp; b" the entity starts at 2 and the semicolon is at 6, so pos becomes 7.
            // With no semicolon the run goes to the block end.
            const int semicolon = text.indexOf(QLatin1Char(';'), pos);
            pos = semicolon < 0 ? text.length() : semicolon + 1;
            colour(start, pos, Entity);
            continue;
        }
        if (c == QLatin1Char('<')) {
            // The position stays on "<": the next construct starts there.
            if (text.midRef(pos, 4) == QLatin1String("<!--"))
                return InComment;
            // Upper-cased so that "<!doctype" matches as well. This test and the comment test must
            // come before the return below, which takes every other "<" as a tag.
            if (text.mid(pos, 9).toUpper() == QLatin1String("<!DOCTYPE"))
                return InDocType;
            return AtTagStart;
        }
        ++pos;
    }
    return state;
}

int PxdHtmlHighlighter::scanDocType(const QString &text, int &pos)
{
    return scanThrough(text, pos, QStringLiteral(">"), DocType, InDocType);
}

int PxdHtmlHighlighter::scanComment(const QString &text, int &pos)
{
    return scanThrough(text, pos, QStringLiteral("-->"), Comment, InComment);
}

int PxdHtmlHighlighter::scanThrough(const QString &text, int &pos, const QString &end, Construct construct,
                                    int openState)
{
    const int start = pos;
    // On the line that opens the construct the search starts at its "<", on later lines at 0. For
    // "<!-- a --> b" the end is found at 7 and pos becomes 10.
    const int found = text.indexOf(end, pos);
    int state = openState;
    if (found < 0) {
        pos = text.length();
    } else {
        pos = found + end.length();
        state = InText;
    }
    colour(start, pos, construct);
    return state;
}

int PxdHtmlHighlighter::scanTagStart(const QString &text, int &pos)
{
    while (pos < text.length() && text.at(pos).isSpace())
        ++pos;
    if (pos >= text.length())
        return AtTagStart;
    if (text.at(pos) == QLatin1Char('>')) {
        ++pos;
        return InText;
    }
    return InTagName;
}

int PxdHtmlHighlighter::scanTagName(const QString &text, int &pos)
{
    const int start = pos;
    int state = InTagName;
    while (pos < text.length()) {
        const QChar c = text.at(pos);
        // The space is left for scanInsideTag, while a ">" is consumed and coloured with the name:
        // "<b>" is one run of three characters.
        if (c.isSpace()) {
            state = InsideTag;
            break;
        }
        ++pos;
        if (c == QLatin1Char('>')) {
            state = InText;
            break;
        }
    }
    colour(start, pos, Tag);
    return state;
}

int PxdHtmlHighlighter::scanInsideTag(const QString &text, int &pos)
{
    // A "/" is skipped like a space, so the end of "<br />" needs no state of its own.
    while (pos < text.length() && (text.at(pos).isSpace() || text.at(pos) == QLatin1Char('/')))
        ++pos;
    if (pos >= text.length())
        return InsideTag;
    if (text.at(pos) == QLatin1Char('>')) {
        ++pos;
        return InText;
    }
    return InAttributeName;
}

int PxdHtmlHighlighter::scanAttributeName(const QString &text, int &pos)
{
    const int start = pos;
    int state = InAttributeName;
    while (pos < text.length()) {
        const QChar c = text.at(pos++);
        // The "=" is already consumed, so it takes the name's colour and scanBeforeValue starts
        // right after it.
        if (c == QLatin1Char('=')) {
            state = BeforeAttributeValue;
            break;
        }
        if (c == QLatin1Char('>') || c == QLatin1Char('/')) {
            state = InsideTag;
            break;
        }
    }
    colour(start, pos, AttributeName);
    return state;
}

int PxdHtmlHighlighter::scanBeforeValue(const QString &text, int &pos)
{
    while (pos < text.length() && text.at(pos).isSpace())
        ++pos;
    if (pos >= text.length())
        return InsideTag;
    const QChar c = text.at(pos++);
    if (c == QLatin1Char('\''))
        return InSingleQuotedValue;
    if (c == QLatin1Char('"'))
        return InDoubleQuotedValue;
    // An unquoted value: its first character stays as it is.
    const int start = pos;
    while (pos < text.length()) {
        const QChar v = text.at(pos);
        // The stopping character is not consumed, so scanInsideTag still sees a ">" and can close
        // the tag.
        if (v.isSpace() || v == QLatin1Char('>') || v == QLatin1Char('/'))
            break;
        ++pos;
    }
    colour(start, pos, AttributeValue);
    return InsideTag;
}

int PxdHtmlHighlighter::scanQuotedValue(const QString &text, int &pos, QChar quote)
{
    // scanBeforeValue has moved pos past the opening quote, so that one stays uncoloured while the
    // closing one is included.
    const int start = pos;
    const int end = text.indexOf(quote, pos);
    pos = end < 0 ? text.length() : end + 1;
    colour(start, pos, AttributeValue);
    // A value left open at the line end does not carry over.
    return InsideTag;
}
