/*
 * A label that reports left clicks and keeps a selected flag, set by a press and dropped by
 * clearSelection(); paintEvent draws the frame from it.
 */
#include "widgets/zlxqlabel.h"

#include <QMouseEvent>
#include <QPainter>

ZlxQLabel::ZlxQLabel(QWidget *parent)
    : QLabel(parent)
{
    setFocusPolicy(Qt::StrongFocus);
}

void ZlxQLabel::clearSelection()
{
    m_bSelected = false;
    update();
}

void ZlxQLabel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        // Selection comes before the signal, so slots of clicked() already see the new state.
        if (m_bSelectable) {
            m_bSelected = true;
            update();
        }
        emit clicked();
    }
    QLabel::mousePressEvent(event);
}

void ZlxQLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
    // QWidget's default handler calls mousePressEvent, so clicked() follows doubleClicked().
    QLabel::mouseDoubleClickEvent(event);
}

void ZlxQLabel::paintEvent(QPaintEvent *event)
{
    QLabel::paintEvent(event);
    if (!m_bSelected)
        return;
    QPainter painter(this);
    painter.setPen(QPen(QColor(QStringLiteral("#0B74CA")), 2, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter.drawRect(1, 1, width() - 2, height() - 2);
}
