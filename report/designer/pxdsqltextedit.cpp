/*
 * Strips tabs from a copy of the text before showing it, and makes a new highlighter at each
 * attachHighlighter call, so one call per edit is enough.
 */
#include "report/designer/pxdsqltextedit.h"

#include "report/designer/pxdsqleditorhighlighter.h"

PxdSqlTextEdit::PxdSqlTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
    setFont(QFont(QStringLiteral("Courier"), 10));
}

PxdSqlEditorHighlighter *PxdSqlTextEdit::attachHighlighter()
{
    return new PxdSqlEditorHighlighter(document());
}

void PxdSqlTextEdit::setCodeText(const QString &text)
{
    QString code = text;
    code.remove(QLatin1Char('\t'));
    setPlainText(code);
}
