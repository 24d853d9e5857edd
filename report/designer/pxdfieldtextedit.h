#pragma once

#include <QPointer>
#include <QTextEdit>

#include <QCompleter>

// A plain-text editor for one expression. With a completer it pops up the
// matching words while a word is typed and on Ctrl+Space; Ctrl+Return emits
// ctrlEnter instead of a line break, so the owning dialog can accept. Tab
// moves the focus. Several editors may share one completer: it serves the
// one that has the focus.
class PxdFieldTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit PxdFieldTextEdit(QWidget *parent = nullptr);

    // Not owned; null only clears it.
    void setCompleter(QCompleter *completer);
    QCompleter *completer() const { return m_pCompleter; }

signals:
    void ctrlEnter();

public slots:
    // Replaces the word typed so far by the completion.
    void insertCompletion(const QString &completion);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;

private:
    QString textUnderCursor() const;
    void showPopup();

    QPointer<QCompleter> m_pCompleter;
};
