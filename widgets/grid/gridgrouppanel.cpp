/*
 * Draws the grouped columns as a row of chips and turns drops and clicks into new group positions.
 * chipRects() is the one source of geometry: painting, close marks and drop positions all derive
 * from it, so they agree. The panel keeps no group list of its own; it reads the view's
 * groupedColumns() and makes changes through the column's setGroupIndex().
 */
#include "widgets/grid/gridgrouppanel_p.h"

#include <QMouseEvent>
#include <QPainter>

#include "widgets/grid/gridtableview.h"

namespace {

const int kMargin = 4;
const int kSpacing = 6;
const int kPadding = 6;
const int kCloseSize = 12;

} // namespace

GridGroupPanel::GridGroupPanel(QWidget *pParent)
    : QWidget(pParent)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFixedHeight(m_height);
}

void GridGroupPanel::setPanelHeight(int height)
{
    m_height = qMax(1, height);
    setFixedHeight(m_height);
    updateGeometry();
    update();
}

QSize GridGroupPanel::sizeHint() const
{
    return QSize(100, m_height);
}

QVector<QRect> GridGroupPanel::chipRects() const
{
    QVector<QRect> rects;
    if (!m_pView)
        return rects;
    const QFontMetrics metrics(font());
    int x = kMargin;
    // At the default height of 27 a chip is 19 high and starts at y 4. In panels lower than 16 it
    // stays 8 high, still centred.
    const int height = qMax(8, m_height - 2 * kMargin);
    for (GridTableColumn *pColumn : m_pView->groupedColumns()) {
        // A null column still gets a chip, so that positions here match those in groupedColumns().
        // A caption 50 pixels wide makes a chip of 50 + 12 + 12 = 74; the first starts at x 4, the
        // next at 84.
        const int width = metrics.horizontalAdvance(pColumn ? pColumn->caption() : QString()) + 2 * kPadding + kCloseSize;
        rects.append(QRect(x, (m_height - height) / 2, width, height));
        x += width + kSpacing;
    }
    return rects;
}

QRect GridGroupPanel::chipRect(int groupIndex) const
{
    const QVector<QRect> rects = chipRects();
    return groupIndex >= 0 && groupIndex < rects.size() ? rects[groupIndex] : QRect();
}

QRect GridGroupPanel::chipCloseRect(int groupIndex) const
{
    const QRect chip = chipRect(groupIndex);
    if (chip.isNull())
        return QRect();
    // QRect::right() is the last pixel inside, hence the + 1. For a chip at x 4 and 74 wide,
    // right() is 77 and the mark starts at 63, leaving 3 pixels free after it.
    return QRect(chip.right() - kPadding / 2 - kCloseSize + 1, chip.center().y() - kCloseSize / 2, kCloseSize, kCloseSize);
}

int GridGroupPanel::dropIndexAt(const QPoint &pos) const
{
    const QVector<QRect> rects = chipRects();
    int index = 0;
    // Counts the chips whose centre lies left of the point: with centres at 40 and 120, a drop at
    // 100 gives 1, and one past 120 gives 2, the end of the row.
    while (index < rects.size() && rects[index].center().x() < pos.x())
        ++index;
    return index;
}

bool GridGroupPanel::dropColumn(int modelColumn, const QPoint &globalPos)
{
    const QPoint pos = mapFromGlobal(globalPos);
    if (!m_pView || !isVisible() || !rect().contains(pos))
        return false;
    GridTableColumn *pColumn = m_pView->column(modelColumn);
    if (!pColumn)
        return false;
    int index = dropIndexAt(pos);
    // Moving a chip to the right: its own place no longer counts.
    const int current = pColumn->groupIndex();
    // The first of three chips dropped past the last gets index 3, which becomes 2. A column not
    // yet grouped has a negative index and skips this.
    if (current >= 0 && current < index)
        --index;
    pColumn->setGroupIndex(index);
    return true;
}

void GridGroupPanel::paintEvent(QPaintEvent *)
{
    if (!m_pView)
        return;
    QPainter painter(this);
    const QPalette pal = m_pView->palette();
    painter.fillRect(rect(), pal.brush(QPalette::Dark));
    const QColor text = m_pView->textColor().isValid() ? m_pView->textColor() : pal.color(QPalette::Text);
    const QList<GridTableColumn *> grouped = m_pView->groupedColumns();
    if (grouped.isEmpty()) {
        painter.setPen(text);
        painter.drawText(rect().adjusted(kMargin * 2, 0, -kMargin, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         tr("Drag a column header here to group by that column"));
        return;
    }
    // Taken from the same grouped columns as the list above, so one index serves both.
    const QVector<QRect> rects = chipRects();
    for (int i = 0; i < rects.size(); ++i) {
        GridTableColumn *pColumn = grouped.at(i);
        const QRect chip = rects[i];
        painter.fillRect(chip, pal.brush(QPalette::Button));
        painter.setPen(pColumn && pColumn->decorationColor().isValid() ? pColumn->decorationColor()
                                                                       : pal.color(QPalette::Mid));
        painter.drawRect(chip.adjusted(0, 0, -1, -1));
        painter.setPen(text);
        painter.drawText(chip.adjusted(kPadding, 0, -kPadding - kCloseSize, 0), Qt::AlignLeft | Qt::AlignVCenter,
                         pColumn ? pColumn->caption() : QString());
        // The close mark: a small cross.
        const QRect close = chipCloseRect(i).adjusted(3, 3, -3, -3);
        painter.drawLine(close.topLeft(), close.bottomRight());
        painter.drawLine(close.topRight(), close.bottomLeft());
    }
}

void GridGroupPanel::mousePressEvent(QMouseEvent *pEvent)
{
    // A press only remembers the close mark it hit. The ungrouping waits for a release on the same
    // mark, so moving off it first cancels the click.
    m_pressedClose = -1;
    if (!m_pView || pEvent->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < m_pView->groupCount(); ++i)
        if (chipCloseRect(i).contains(pEvent->pos()))
            m_pressedClose = i;
}

void GridGroupPanel::mouseReleaseEvent(QMouseEvent *pEvent)
{
    const int pressed = m_pressedClose;
    // Cleared before any check, so one press can act on one release at most.
    m_pressedClose = -1;
    if (!m_pView || pressed < 0 || !chipCloseRect(pressed).contains(pEvent->pos()))
        return;
    const QList<GridTableColumn *> grouped = m_pView->groupedColumns();
    // The grouping may have changed between press and release, so the index is checked against the
    // current list.
    if (pressed < grouped.size() && grouped.at(pressed))
        grouped.at(pressed)->setGroupIndex(-1);
}
