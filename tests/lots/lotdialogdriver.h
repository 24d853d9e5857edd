#pragma once

// Runs a step on the first visible top-level window of a class as soon as
// it opens, for windows that a test reaches only through a modal exec().

#include <QApplication>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <functional>

class DialogDriver : public QObject
{
public:
    DialogDriver(const char *pClassName, std::function<void(QWidget *)> step)
        : m_pClassName(pClassName), m_step(std::move(step))
    {
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start(20);
    }
    bool ran() const { return m_bRan; }

private:
    void poll()
    {
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *pWidget : widgets) {
            if (pWidget->inherits(m_pClassName) && pWidget->isVisible()) {
                m_timer.stop();
                m_bRan = true;
                m_step(pWidget);
                return;
            }
        }
    }

    const char *m_pClassName;
    std::function<void(QWidget *)> m_step;
    QTimer m_timer;
    bool m_bRan = false;
};
