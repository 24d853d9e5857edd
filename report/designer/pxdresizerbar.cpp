/*
 * Draws a thin splitter strip and turns pointer moves into barDragged signals, leaving the
 * resizing to the receiver.
 */
#include "report/designer/pxdresizerbar.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {
constexpr int kBarHeight = 7;
}

PxdResizerBar::PxdResizerBar(QWidget *parent)
    : QWidget(parent)
{
    // Equal minimum and maximum fix the height, so a layout can stretch only the width.
    setMinimumHeight(kBarHeight);
    setMaximumHeight(kBarHeight);
    resize(kBarHeight, kBarHeight);
    setCursor(Qt::SizeVerCursor);
}

void PxdResizerBar::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    QStyleOption option;
    option.rect = rect();
    option.palette = palette();
    // The hover state is set at every paint, so the look doesn't depend on the pointer.
    option.state = QStyle::State_Enabled | QStyle::State_MouseOver;
    style()->drawControl(QStyle::CE_Splitter, &option, &painter, nullptr);
    painter.setPen(QPen(Qt::darkGray, 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    const QRect r = event->rect();
    painter.drawLine(r.topLeft(), r.topRight());
}

void PxdResizerBar::mouseMoveEvent(QMouseEvent *event)
{
    event->accept();
    emit barDragged(event->pos().y());
}
