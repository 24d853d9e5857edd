/*
 * Runs word completion inside an expression editor. A key press normally goes to the text edit
 * first; the word then under the cursor becomes the completer's prefix, and the popup is placed at
 * the cursor. The completer keeps the prefix and the widget it serves, so editors that share one
 * take it over when they get the focus, before they complete with it.
 */
#include "report/designer/pxdfieldtextedit.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTextCursor>

namespace {

const QString kEndOfWord = QStringLiteral("()+<>-=");

bool isCompletionShortcut(const QKeyEvent *event)
{
    return (event->modifiers() & Qt::ControlModifier) && event->key() == Qt::Key_Space;
}

} // namespace

PxdFieldTextEdit::PxdFieldTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setAcceptRichText(false);
    setTabChangesFocus(true);
}

void PxdFieldTextEdit::setCompleter(QCompleter *completer)
{
    // Only this editor's connections are cut, so other editors sharing the old completer keep
    // theirs.
    if (m_pCompleter)
        disconnect(m_pCompleter, nullptr, this, nullptr);
    m_pCompleter = completer;
    if (!completer)
        return;
    completer->setWidget(this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setCaseSensitivity(Qt::CaseInsensitive);
    connect(completer, qOverload<const QString &>(&QCompleter::activated), this,
            &PxdFieldTextEdit::insertCompletion);
}

void PxdFieldTextEdit::insertCompletion(const QString &completion)
{
    // A shared completer signals activated to all connected editors; the one it currently serves
    // inserts the word and the others return here.
    if (!m_pCompleter || m_pCompleter->widget() != this)
        return;
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::EndOfWord);
    // Selects the typed prefix backwards from the word's end and replaces it, so the completion's
    // own spelling wins: with "am" typed and "Amount" picked, two characters are selected and
    // "Amount" is written over them.
    cursor.movePosition(QTextCursor::Left, QTextCursor::KeepAnchor, m_pCompleter->completionPrefix().length());
    cursor.insertText(completion);
    setTextCursor(cursor);
}

QString PxdFieldTextEdit::textUnderCursor() const
{
    QTextCursor cursor = textCursor();
    cursor.select(QTextCursor::WordUnderCursor);
    return cursor.selectedText();
}

void PxdFieldTextEdit::focusInEvent(QFocusEvent *event)
{
    if (m_pCompleter)
        m_pCompleter->setWidget(this);
    QTextEdit::focusInEvent(event);
}

void PxdFieldTextEdit::keyPressEvent(QKeyEvent *event)
{
    if (m_pCompleter && m_pCompleter->popup()->isVisible()) {
        switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            // The completer's popup acts on these.
            event->ignore();
            return;
        default:
            break;
        }
    }
    if (event->key() == Qt::Key_Return && event->modifiers() == Qt::ControlModifier) {
        emit ctrlEnter();
        return;
    }
    const bool shortcut = isCompletionShortcut(event);
    if (!m_pCompleter || !shortcut)
        QTextEdit::keyPressEvent(event);
    if (!m_pCompleter)
        return;
    // A bare modifier or a control chord completes nothing; the shortcut
    // itself may come without text.
    const bool chord = event->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier);
    if (!shortcut && chord && event->text().isEmpty())
        return;
    const QString prefix = textUnderCursor();
    const QString typed = event->text();
    if (!shortcut && (typed.isEmpty() || prefix.isEmpty() || kEndOfWord.contains(typed.right(1)))) {
        m_pCompleter->popup()->hide();
        return;
    }
    // An unchanged prefix leaves the popup's chosen row alone; a new one filters again and goes
    // back to the first match.
    if (prefix != m_pCompleter->completionPrefix()) {
        m_pCompleter->setCompletionPrefix(prefix);
        m_pCompleter->popup()->setCurrentIndex(m_pCompleter->completionModel()->index(0, 0));
    }
    showPopup();
}

void PxdFieldTextEdit::showPopup()
{
    QAbstractItemView *popup = m_pCompleter->popup();
    QRect rect = cursorRect();
    rect.setWidth(popup->sizeHintForColumn(0) + popup->verticalScrollBar()->sizeHint().width());
    m_pCompleter->complete(rect);
}
