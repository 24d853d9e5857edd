#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QList>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>

// Answers the modal windows that code under test opens, one step at a time
// and in order: each step waits for an active modal window of its kind, then
// acts on it (types, ticks, clicks). A step that opens another modal window
// is itself answered by the steps after it.
class ModalScript : public QObject
{
public:
    struct Seen {
        QString title;
        QString text;
    };

    ModalScript()
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalScript::poll);
        m_timer.start(10);
    }

    template <class W>
    void then(std::function<void(W *)> act)
    {
        m_steps.append({[](QWidget *pWidget) { return qobject_cast<W *>(pWidget) != nullptr; },
                        [act](QWidget *pWidget) { act(qobject_cast<W *>(pWidget)); }});
    }

    // The next message box: its title and text are kept, then the button is clicked.
    void answer(QMessageBox::StandardButton button = QMessageBox::Ok)
    {
        then<QMessageBox>([this, button](QMessageBox *pBox) {
            seen.append({pBox->windowTitle(), pBox->text()});
            QAbstractButton *pButton = pBox->button(button);
            if (pButton)
                pButton->click();
            else
                pBox->done(button);
        });
    }

    bool finished() const { return m_steps.isEmpty() && m_nRunning == 0; }
    QList<Seen> seen;

private:
    struct Step {
        std::function<bool(QWidget *)> matches;
        std::function<void(QWidget *)> act;
    };

    void poll()
    {
        if (m_steps.isEmpty())
            return;
        QWidget *pModal = QApplication::activeModalWidget();
        if (!pModal || !pModal->isVisible() || !m_steps.first().matches(pModal))
            return;
        // Taken first, and run from a timer of its own: a timer never fires
        // again inside its own slot, and the step may open modal windows that
        // later steps answer.
        const Step step = m_steps.takeFirst();
        ++m_nRunning;
        QPointer<QWidget> pTarget(pModal);
        QTimer::singleShot(0, this, [this, step, pTarget] {
            if (pTarget)
                step.act(pTarget);
            --m_nRunning;
        });
    }

    QTimer m_timer;
    QList<Step> m_steps;
    int m_nRunning = 0;
};
