#include "report/engine/pagrexscriptquoting.h"

#include <QString>

namespace {
const QString kSingleQuoteMark = QStringLiteral("{SINGLE_QUOTE_MARK}");
const QString kDoubleQuoteMark = QStringLiteral("{DOUBLE_QUOTE_MARK}");
}

void PagrexScriptQuoting::protectQuotes(QString &text)
{
    text.replace(QLatin1Char('\''), kSingleQuoteMark);
    text.replace(QLatin1Char('"'), kDoubleQuoteMark);
}

void PagrexScriptQuoting::restoreQuotes(QString &text)
{
    text.replace(kSingleQuoteMark, QStringLiteral("'"));
    text.replace(kDoubleQuoteMark, QStringLiteral("\""));
}

void PagrexScriptQuoting::escapeQuotes(QString &text)
{
    text.replace(QLatin1Char('"'), QLatin1String("\\\""));
    text.replace(QLatin1Char('\''), QLatin1String("\\'"));
}

// Line ends go as escapes too: a raw one would end the script's string
// literal, and an escaped one reads back as the break the value holds.
void PagrexScriptQuoting::escapeScriptValue(QString &text)
{
    text.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
    escapeQuotes(text);
    text.replace(QLatin1Char('\r'), QLatin1String("\\r"));
    text.replace(QLatin1Char('\n'), QLatin1String("\\n"));
}

void PagrexScriptQuoting::joinLines(QString &text)
{
    const QString escapedNewLine = QStringLiteral("\\n");
    text.replace(QLatin1String("\r\n"), escapedNewLine);
    text.replace(QLatin1String("\n\r"), escapedNewLine);
    text.replace(QLatin1Char('\n'), escapedNewLine);
}
