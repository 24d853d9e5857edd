/*
 * Answers a Tab key press itself by writing the given text at the edit's cursor, and hands each
 * other event to QObject.
 */
#include "report/designer/pxdtexteditkeypresseater.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextCursor>

PxdTextEditKeyPressEater::PxdTextEditKeyPressEater(QPlainTextEdit *edit, const QString &text)
    : QObject(edit)
    , m_pEdit(edit)
    , m_sText(text)
{
}

bool PxdTextEditKeyPressEater::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Tab) {
        QTextCursor cursor = m_pEdit->textCursor();
        // A selection is replaced, as it is when typing.
        cursor.insertText(m_sText);
        m_pEdit->setTextCursor(cursor);
        return true;
    }
    return QObject::eventFilter(watched, event);
}
