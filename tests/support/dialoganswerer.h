#pragma once

// Presses one button of every message box that opens while it lives, and
// hands every other modal dialog of the given class to a handler (without
// one, rejects it). Keeps the boxes' titles and texts and counts the dialogs.

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

class DialogAnswerer : public QObject
{
public:
    using Handler = std::function<void(QDialog *)>;
    explicit DialogAnswerer(QMessageBox::StandardButton answer, const char *pDialogClass = nullptr,
                            Handler handler = Handler())
        : m_answer(answer), m_pDialogClass(pDialogClass), m_handler(std::move(handler))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogAnswerer::answer);
        m_timer.start(10);
    }
    QStringList titles;
    QStringList texts;
    int dialogsClosed = 0;

private:
    void answer()
    {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *pWidget : widgets) {
            if (!pWidget->isVisible())
                continue;
            if (auto *pBox = qobject_cast<QMessageBox *>(pWidget)) {
                titles << pBox->windowTitle();
                texts << pBox->text();
                QAbstractButton *pButton = pBox->button(m_answer);
                (pButton ? pButton : pBox->buttons().value(0))->click();
            } else if (m_pDialogClass && pWidget->inherits(m_pDialogClass)
                       && QApplication::activeModalWidget() == pWidget) {
                ++dialogsClosed;
                auto *pDialog = static_cast<QDialog *>(pWidget);
                if (m_handler)
                    m_handler(pDialog);
                else
                    pDialog->reject();
            }
        }
    }
    QMessageBox::StandardButton m_answer;
    const char *m_pDialogClass;
    Handler m_handler;
    QTimer m_timer;
};
