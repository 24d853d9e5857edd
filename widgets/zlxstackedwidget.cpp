/*
 * Slides between the pages of a QStackedWidget by animating the positions of the outgoing and
 * incoming page together. The next, previous and by-index requests end in slideInWidget(), which
 * starts the animations but leaves the current index alone; animationDoneSlot() switches the index
 * once both have finished. m_bActive is set for that whole time, and a request made meanwhile is
 * dropped, not queued.
 */
#include "widgets/zlxstackedwidget.h"

#include <QParallelAnimationGroup>
#include <QPropertyAnimation>

ZlxStackedWidget::ZlxStackedWidget(QWidget *parent)
    : QStackedWidget(parent)
{
}

void ZlxStackedWidget::slideInNext()
{
    const int now = currentIndex();
    if (m_bWrap || now < count() - 1)
        slideInIdx(now + 1, AUTOMATIC);
}

void ZlxStackedWidget::slideInPrev()
{
    const int now = currentIndex();
    if (m_bWrap || now > 0)
        slideInIdx(now - 1, AUTOMATIC);
}

void ZlxStackedWidget::slideInIdx(int idx, t_direction direction)
{
    if (count() == 0)
        return;
    if (idx > count() - 1) {
        // A wrap keeps the direction of travel: with 4 pages, index 4 becomes 0, which AUTOMATIC
        // would take for a step back. Index -1 becomes 3 in the same way below.
        direction = m_bVertical ? TOP2BOTTOM : RIGHT2LEFT;
        idx = idx % count();
    } else if (idx < 0) {
        direction = m_bVertical ? BOTTOM2TOP : LEFT2RIGHT;
        idx = (idx + count()) % count();
    }
    slideInWidget(idx, direction);
}

// The distance both pages travel. With a width of 400, RIGHT2LEFT gives (-400, 0): the old page
// ends at x = -400 while the new one starts at 400 and ends at 0.
QPoint ZlxStackedWidget::slideOffset(t_direction direction) const
{
    const int w = frameRect().width();
    const int h = frameRect().height();
    switch (direction) {
    case RIGHT2LEFT:
        return QPoint(-w, 0);
    case LEFT2RIGHT:
        return QPoint(w, 0);
    case BOTTOM2TOP:
        return QPoint(0, -h);
    case TOP2BOTTOM:
        return QPoint(0, h);
    case AUTOMATIC:
        break;
    }
    return QPoint();
}

void ZlxStackedWidget::slideInWidget(int nNext, t_direction direction)
{
    if (m_bActive)
        return;
    m_bActive = true;
    const int now = currentIndex();
    if (now == nNext) {
        m_bActive = false;
        return;
    }
    if (direction == AUTOMATIC) {
        if (nNext > now)
            direction = m_bVertical ? TOP2BOTTOM : RIGHT2LEFT;
        else
            direction = m_bVertical ? BOTTOM2TOP : LEFT2RIGHT;
    }

    QWidget *current = widget(now);
    QWidget *next = widget(nNext);
    next->setGeometry(0, 0, frameRect().width(), frameRect().height());
    const QPoint offset = slideOffset(direction);
    const QPoint pNow = current->pos();
    const QPoint pNext = next->pos();
    m_pNow = pNow;
    next->move(pNext - offset);
    // The stack keeps pages other than the current one hidden, so the incoming page must be shown
    // by hand before it can be seen moving.
    next->show();
    next->raise();

    auto *group = new QParallelAnimationGroup(this);
    auto *outgoing = new QPropertyAnimation(current, "pos");
    outgoing->setDuration(m_nSpeed);
    outgoing->setEasingCurve(m_animationType);
    outgoing->setStartValue(pNow);
    outgoing->setEndValue(pNow + offset);
    auto *incoming = new QPropertyAnimation(next, "pos");
    incoming->setDuration(m_nSpeed);
    incoming->setEasingCurve(m_animationType);
    incoming->setStartValue(pNext - offset);
    incoming->setEndValue(pNext);
    group->addAnimation(outgoing);
    group->addAnimation(incoming);

    m_nNow = now;
    m_nNext = nNext;
    connect(group, &QParallelAnimationGroup::finished, this, &ZlxStackedWidget::animationDoneSlot);
    group->start(QAbstractAnimation::DeleteWhenStopped);
}

void ZlxStackedWidget::animationDoneSlot()
{
    // The index changes before the old page is moved back, so that page is already hidden when it
    // returns to its place.
    setCurrentIndex(m_nNext);
    QWidget *old = widget(m_nNow);
    if (old) {
        old->hide();
        old->move(m_pNow);
    }
    // Cleared before the signal, so that a slot connected to it can start the next slide.
    m_bActive = false;
    emit animationFinished();
}
