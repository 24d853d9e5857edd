/*
 * Limits a QPlainTextEdit's length through dynamic properties on the edit itself, so no separate
 * object has to be kept. keep() connects textChanged to enforce(), which measures the text and
 * removes the excess.
 */
#include "widgets/grid/plaintextlimit.h"

#include <QPlainTextEdit>
#include <QTextCursor>

namespace {

const char kMaxLength[] = "maxLength";
// Set while the edit is cut: the cut changes the text and comes back.
const char kCutting[] = "plainTextLimitCutting";
const char kKept[] = "plainTextLimitKept";

} // namespace

namespace PlainTextLimit {

void setMaxLength(QPlainTextEdit *pEdit, int nMaxLength)
{
    pEdit->setProperty(kMaxLength, nMaxLength > 0 ? nMaxLength : 0);
    enforce(pEdit);
}

int maxLength(const QPlainTextEdit *pEdit)
{
    return pEdit->property(kMaxLength).toInt();
}

void keep(QPlainTextEdit *pEdit, int nMaxLength)
{
    // Connects once per edit; later calls only change the limit.
    if (!pEdit->property(kKept).toBool()) {
        pEdit->setProperty(kKept, true);
        QObject::connect(pEdit, &QPlainTextEdit::textChanged, pEdit, [pEdit] { enforce(pEdit); });
    }
    setMaxLength(pEdit, nMaxLength);
}

void enforce(QPlainTextEdit *pEdit)
{
    const int limit = maxLength(pEdit);
    if (limit <= 0 || pEdit->property(kCutting).toBool())
        return;
    // With limit 10, pasting 4 characters at position 3 of 8 gives length 12 and cursor 7, so
    // characters 5 to 7 go.
    const int excess = pEdit->toPlainText().length() - limit;
    if (excess <= 0)
        return;
    pEdit->setProperty(kCutting, true);
    QTextCursor cursor = pEdit->textCursor();
    const int end = cursor.position();
    cursor.setPosition(qMax(0, end - excess));
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    // Fewer characters than the excess may precede the cursor; the remainder comes off the end.
    const int left = pEdit->toPlainText().length() - limit;
    if (left > 0) {
        cursor.movePosition(QTextCursor::End);
        cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, left);
        cursor.removeSelectedText();
    }
    pEdit->setTextCursor(cursor);
    pEdit->setProperty(kCutting, false);
}

} // namespace PlainTextLimit
