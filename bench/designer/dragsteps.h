#pragma once

// A drag of the designer's selected items as the benchmarks time it: a
// press on the first item's body, 50 mouse moves of a pixel or so each,
// every one timed until the watched widgets have painted it, and the
// release. Every other drag goes left, back to where the one before
// began, so that drag after drag the items stay in sight.

#include <QApplication>
#include <QMouseEvent>

#include "benchpaint.h"
#include "benchtimer.h"

#include "report/designer/pxddesignarea.h"
#include "report/engine/pagrexitem.h"

namespace DragSteps {

constexpr int kSteps = 50;

inline void sendMouse(QWidget *pViewport, QEvent::Type type, const QPoint &pos, Qt::MouseButton button,
                      Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, pViewport->mapToGlobal(pos), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(pViewport, &event);
}

// One drag of pItem's selection in pArea; the mean time of a step until
// painted, in ms, or -1 when a step was not painted.
inline double drag(PxdDesignArea *pArea, PagrexItem *pItem, BenchPaintWatch *pPainted)
{
    QWidget *pViewport = pArea->viewport();
    static int s_nDrags = 0;
    const int nDirection = s_nDrags++ % 2 ? -1 : 1;
    const QPoint start = pArea->mapFromScene(pItem->pos() + QPointF(20, 8));
    sendMouse(pViewport, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    BenchTimer timer;
    for (int i = 1; i <= kSteps; ++i) {
        pPainted->arm();
        sendMouse(pViewport, QEvent::MouseMove, start + QPoint(nDirection * i, i % 3), Qt::NoButton,
                  Qt::LeftButton);
        if (!pPainted->waitPainted())
            return -1;
    }
    const double step = timer.elapsedMs() / kSteps;
    sendMouse(pViewport, QEvent::MouseButtonRelease, start + QPoint(nDirection * kSteps, kSteps % 3),
              Qt::LeftButton, Qt::NoButton);
    QApplication::processEvents();
    return step;
}

} // namespace DragSteps
