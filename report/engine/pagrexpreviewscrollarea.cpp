/*
 * Handles the keys that scroll the preview and passes page turns on to the window. A key press is
 * first offered to turnsPage(); only when that declines do Home, End and the base class's
 * scrolling apply.
 */
#include "report/engine/pagrexpreviewscrollarea.h"

#include "report/engine/pagrexpreviewpagecontainer.h"
#include "report/engine/pagrexpreviewwindow.h"

#include <QKeyEvent>
#include <QScrollBar>

PagrexPreviewScrollArea::PagrexPreviewScrollArea(PagrexPreviewWindow *window, QWidget *parent)
    : QScrollArea(parent)
    , m_window(window)
{
}

void PagrexPreviewScrollArea::keyPressEvent(QKeyEvent *event)
{
    if (turnsPage(event))
        return;
    QScrollBar *bar = verticalScrollBar();
    if (event->key() == Qt::Key_Home)
        bar->setValue(bar->minimum());
    else if (event->key() == Qt::Key_End)
        bar->setValue(bar->maximum());
    else
        QScrollArea::keyPressEvent(event);
}

bool PagrexPreviewScrollArea::turnsPage(QKeyEvent *event)
{
    auto *container = qobject_cast<PagrexPreviewPageContainer *>(widget());
    if (!container || container->viewMode() == PagrexPreviewPageContainer::ContinuousView)
        return false;
    const QScrollBar *bar = verticalScrollBar();
    // When the whole page fits, value, minimum and maximum are equal, so one press turns it. The
    // key counts as used even if the window has no further page.
    if (event->key() == Qt::Key_PageDown && bar->value() == bar->maximum()) {
        m_window->nextPage(PagrexPreviewWindow::TopOfPage);
        return true;
    }
    if (event->key() == Qt::Key_PageUp && bar->value() == bar->minimum()) {
        m_window->prevPage(PagrexPreviewWindow::BottomOfPage);
        return true;
    }
    return false;
}
