/*
 * Paints one recorded page at the current zoom on a widget sized to fit it. Page size and scale
 * set the widget's fixed size, while the page bytes are only stored until paintEvent() decodes
 * them. Storing new bytes asks for no repaint, so a caller that swaps pages must call update()
 * itself.
 */
#include "report/engine/pagrexpreviewpage.h"

#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexunitconverter.h"

#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>

namespace {
// Room for the sheet's edge line and the shadow's offset.
constexpr int kSheetExtra = 5;
}

PagrexPreviewPage::PagrexPreviewPage(QWidget *parent)
    : QWidget(parent)
{
    setBackgroundRole(QPalette::NoRole);
    if (m_shadow && !graphicsEffect()) {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        shadow->setBlurRadius(7);
        shadow->setColor(Qt::darkGray);
        shadow->setOffset(4, 4);
        setGraphicsEffect(shadow);
    }
}

double PagrexPreviewPage::boundedScale(double scale)
{
    return qBound(kMinimumScale, scale, kMaximumScale);
}

void PagrexPreviewPage::setPageSize(const QSizeF &mm)
{
    m_pageSize = mm;
    m_scale = boundedScale(m_scale);
    applySize();
}

void PagrexPreviewPage::setScale(double scale)
{
    m_scale = boundedScale(scale);
    applySize();
}

void PagrexPreviewPage::setPictureData(const QByteArray &data)
{
    m_pictureData = data;
}

void PagrexPreviewPage::applySize()
{
    const PagrexUnitConverter converter;
    // The extra is added after scaling, so it stays 5 pixels at 10 % as well as at 700 %.
    setFixedSize(converter.mmToPixel(m_pageSize.width() * m_scale) + kSheetExtra,
                 converter.mmToPixel(m_pageSize.height() * m_scale) + kSheetExtra);
}

void PagrexPreviewPage::paintEvent(QPaintEvent *)
{
    QPicture picture;
    PagrexPreviewOutput::loadPicture(m_pictureData, &picture);
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::TextAntialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), Qt::white);
    // Fill and edge are drawn before scale(), so the edge does not grow with the zoom. One pixel
    // comes off because drawRect() paints its right and bottom lines just outside the given size.
    painter.setPen(Qt::gray);
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.setPen(Qt::black);
    painter.scale(m_scale, m_scale);
    painter.drawPicture(0, 0, picture);
}

void PagrexPreviewPage::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_R) {
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PagrexPreviewPage::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The position is in widget pixels, not divided by the scale: at scale 2 a click on page point
    // (50, 30) reports (100, 60).
    emit pageDoubleClicked(event->pos());
}
