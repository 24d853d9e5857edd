#pragma once

#include <QString>

// What the evaluator, the director and the markup outputs need of a
// rich-text item, whose kind lives in the items library: the engine finds
// it by a cast on the item.
class PagrexTextItemInterface
{
public:
    virtual ~PagrexTextItemInterface() = default;

    // Loads a text (HTML, or plain text for a plain item) into the item's document.
    virtual void setDocumentContent(const QString &text) = 0;
    // The text last given to the document.
    virtual QString sourceText() const = 0;
    virtual void setSourceText(const QString &text) = 0;
    // Reads a text file whole in the locale's encoding (a byte-order mark
    // wins); false when it cannot be opened.
    virtual bool readSourceFile(const QString &fileName, QString &text) const = 0;
    // The text is plain text, not HTML.
    virtual bool isPlainText() const = 0;
    // Keeps its place and width in a text document instead of fixing the document's.
    virtual bool keepsPosAndSize() const = 0;

    // One paragraph in which every line feed is a line break; nothing is
    // escaped, so markup in the text keeps its meaning.
    static QString plainTextToHtml(const QString &text)
    {
        QString html = text;
        html.replace(QLatin1Char('\n'), QLatin1String("<br>"));
        return QLatin1String("<p>") + html + QLatin1String("</p>");
    }
};
