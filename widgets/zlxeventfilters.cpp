/*
 * Switches a main window's title bar between its active and inactive look as the window gains or
 * loses activation; events of other objects fail the cast.
 */
#include "widgets/zlxeventfilters.h"

#include "widgets/zlxmainwindow.h"
#include "widgets/zlxmainwindowtitlebar.h"

#include <QEvent>

ZlxEventFilters::ZlxEventFilters(QObject *parent)
    : QObject(parent)
{
}

bool ZlxEventFilters::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::WindowActivate || type == QEvent::WindowDeactivate) {
        if (auto *frame = qobject_cast<ZlxMainWindow *>(watched))
            frame->titleBar()->setActiveLook(type == QEvent::WindowActivate);
    }
    // The base returns false, so the window still receives the event.
    return QObject::eventFilter(watched, event);
}
