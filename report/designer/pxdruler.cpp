/*
 * Paints a ruler from the number of pixels per millimetre, which setZoomScale() changes, and from
 * the two offsets. One loop serves both orientations.
 */
#include "report/designer/pxdruler.h"

#include "report/engine/pagrexunitconverter.h"

#include <QFontMetrics>
#include <QPainter>

PxdRuler::PxdRuler(int orientation, QWidget *parent)
    : QWidget(parent)
    , m_orientation(orientation)
    , m_pixelsPerMm(PagrexUnitConverter().mmToPixelF(1))
{
    setBackgroundRole(QPalette::Window);
    if (orientation == Horizontal) {
        setMinimumHeight(kThickness);
        setMaximumHeight(kThickness);
    } else {
        setMinimumWidth(kThickness);
        setMaximumWidth(kThickness);
    }
    resize(kThickness, kThickness);
}

// The pixel width of zoom millimetres equals that of one millimetre at this zoom, so zoom 2
// doubles the tick distance.
void PxdRuler::setZoomScale(double zoom)
{
    m_pixelsPerMm = PagrexUnitConverter().mmToPixelF(zoom);
    update();
}

void PxdRuler::paintMarker(const QPoint &)
{
}

void PxdRuler::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(Qt::darkGray);
    QFont font = painter.font();
    font.setPixelSize(10);
    painter.setFont(font);
    const QFontMetrics metrics(font);
    if (m_scrollOffset != 0)
        painter.translate(m_scrollOffset, 0);
    const bool horizontal = m_orientation == Horizontal;
    const int length = horizontal ? width() : height();
    // With a scale of 0 the position would stay 0 and the loop below would never reach its end.
    if (m_pixelsPerMm <= 0)
        return;
    for (int n = 0;; ++n) {
        // Computed afresh from n instead of summed up, so rounding errors don't pile up along the
        // ruler.
        const double p = n * m_pixelsPerMm;
        if (p >= length)
            break;
        // Tick 20 is 10 pixels long, tick 15 is 8 and tick 13 is 5.
        const int d = n % 10 == 0 ? 10 : (n % 5 == 0 ? 8 : 5);
        const int at = m_zeroOffset + qRound(p);
        if (horizontal)
            painter.drawLine(at, height() - d, at, height());
        else
            painter.drawLine(width() - d, at, width(), at);
        if (n % 10 != 0)
            continue;
        // Tick 30 is labelled 3, as the labels count centimetres.
        const QString number = QString::number(n / 10);
        if (horizontal)
            painter.drawText(qRound(m_zeroOffset + p - (number.size() * metrics.maxWidth()) / 2), 14, number);
        else
            painter.drawText(5, qRound(m_zeroOffset + 10 + p - metrics.height() / 2), number);
    }
    if (horizontal)
        painter.drawLine(0, height() - 1, width(), height() - 1);
    else
        painter.drawLine(width() - 1, 0, width() - 1, height());
}
