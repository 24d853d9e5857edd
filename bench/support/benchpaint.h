#pragma once

// Waits until widgets have painted: what a user sees of a step (a drag's
// mouse move) is its repaint, so a step is timed until the widgets it
// changes have painted what it changed, not only until its event returned.

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QWidget>

class BenchPaintWatch : public QObject
{
public:
    explicit BenchPaintWatch(const QList<QWidget *> &widgets)
    {
        for (QWidget *pWidget : widgets) {
            pWidget->installEventFilter(this);
            m_watched << pWidget;
        }
    }
    ~BenchPaintWatch() override
    {
        for (const QPointer<QWidget> &pWidget : qAsConst(m_watched))
            if (pWidget)
                pWidget->removeEventFilter(this);
    }

    // Forgets the paints so far: the next wait is for paints after now.
    void arm() { m_painted.clear(); }

    // Runs the event loop until every watched widget has painted since
    // arm(); false when one has not within nTimeoutMs.
    bool waitPainted(int nTimeoutMs = 5000)
    {
        QElapsedTimer waited;
        waited.start();
        while (m_painted.size() < m_watched.size()) {
            if (waited.elapsed() > nTimeoutMs)
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        return true;
    }

protected:
    bool eventFilter(QObject *pObject, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            m_painted.insert(pObject);
        return false;
    }

private:
    QList<QPointer<QWidget>> m_watched;
    QSet<QObject *> m_painted;
};
