#pragma once

class QString;

// Quotes in values that go into script code: escaped inside a script string,
// or held under marks while a template's text is evaluated.
class PagrexScriptQuoting
{
public:
    // Replaces quotes with marks that survive evaluation, and back.
    static void protectQuotes(QString &text);
    static void restoreQuotes(QString &text);
    static void escapeQuotes(QString &text);
    // Makes a value safe inside a script string: backslashes, then quotes,
    // then carriage returns and line feeds as \r and \n.
    static void escapeScriptValue(QString &text);
    // Line ends become the two characters backslash and n, the form a script
    // string literal reads back as a line feed.
    static void joinLines(QString &text);
};
