/*
 * Paints one row of summary cells in line with the header's sections. Nothing is cached: header
 * and scroll bar signals only ask for a repaint, and paintEvent() reads positions, widths and
 * texts afresh from the table and the view.
 */
#include "widgets/grid/gridfooter_p.h"

#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>

#include "widgets/grid/gridtableview.h"
#include "widgets/grid/gridtablewidget_p.h"

GridFooter::GridFooter(GridTableView *pView, GridTableWidget *pTable, QWidget *pParent)
    : QWidget(pParent), m_pView(pView), m_pTable(pTable)
{
    QHeaderView *pHeader = pTable->horizontalHeader();
    // update() is overloaded; qOverload<> picks the version without arguments, and the signal's
    // own arguments are dropped.
    connect(pHeader, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
    connect(pHeader, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
    connect(pHeader, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
    connect(pTable->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize GridFooter::sizeHint() const
{
    return QSize(100, m_height);
}

void GridFooter::setRowHeight(int height)
{
    m_height = height;
    setFixedHeight(height);
    updateGeometry();
    update();
}

void GridFooter::paintEvent(QPaintEvent *)
{
    if (!m_pView)
        return;
    QPainter painter(this);
    const QPalette pal = m_pTable->palette();
    painter.fillRect(rect(), pal.brush(QPalette::Dark));
    QHeaderView *pHeader = m_pTable->horizontalHeader();
    // The viewport's left edge in footer coordinates: mapped to the footer's parent, which must be
    // an ancestor of the viewport, then less the footer's own x.
    const int origin = m_pTable->viewport()->mapTo(parentWidget(), QPoint(0, 0)).x() - x();
    painter.setFont(m_pTable->font());
    // Scrolling cells first, clipped clear of the frozen strips; frozen ones on top.
    const int stripLeft = m_pTable->frozenWidth(GridPinSide::Left);
    const int stripRight = m_pTable->viewport()->width() - m_pTable->frozenWidth(GridPinSide::Right);
    for (bool bFrozen : {false, true}) {
        // In a viewport 500 wide with frozen strips of 80 and 60, scrolling cells may paint from
        // origin + 80 over a width of 360.
        painter.setClipRect(bFrozen ? rect() : QRect(origin + stripLeft, 0, stripRight - stripLeft, height()));
        for (GridTableColumn *pColumn : m_pView->columns()) {
            const int logical = pColumn->modelColumn();
            if (m_pTable->isFrozen(logical) != bFrozen)
                continue;
            const QString sText = m_pView->footerText(pColumn);
            if (sText.isEmpty() || pHeader->isSectionHidden(logical))
                continue;
            const QRect cell(origin + m_pTable->columnViewportX(logical), 0, pHeader->sectionSize(logical), height());
            if (bFrozen)
                painter.fillRect(cell, pal.brush(QPalette::Dark));
            painter.setPen(pal.color(QPalette::Mid));
            // A one-pixel pen draws the right and bottom edges just outside the rectangle, so it
            // is shrunk by one to keep the border within the cell.
            painter.drawRect(cell.adjusted(0, 0, -1, -1));
            painter.setPen(pal.color(QPalette::Text));
            // Only the horizontal part of the column's alignment is used; vertically the text is
            // centred.
            painter.drawText(cell.adjusted(3, 0, -3, 0), int(pColumn->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter, sText);
        }
    }
}
