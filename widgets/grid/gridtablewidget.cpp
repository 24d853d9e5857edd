/*
 * Extends a Qt table view with frozen column strips, its own grid lines, full-width group rows and
 * a row focus frame, and passes mouse and key input on to the view's input object. The frozen
 * geometry rests on isFrozen(): frozenColumns() lists a side's columns, columnViewportX() places
 * them, and painting and hit testing both build on those two. Each repaint lets Qt draw the cells
 * first and then lays the extra layers over them. The mouse handlers and these layers do nothing
 * until a view has been set.
 */
#include "widgets/grid/gridtablewidget_p.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "widgets/grid/gridheaderview_p.h"
#include "widgets/grid/griditemdelegate_p.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridviewinput_p.h"
#include "widgets/grid/gridzoom_p.h"

namespace {

// One-pixel lines and frames are filled rectangles: the band a one-pixel
// pen covers (half a pixel each side of the line, and past its ends), so a
// scaled screen gets the same pixels too. The raster engine lays a pen's
// line down a pixel at a time, about half a millisecond for one full-width
// row line, and a grid draws dozens of them on every paint.
void fillHLine(QPainter &painter, int x1, int x2, int y, const QColor &color)
{
    // Both ends are inclusive, so x1 = 0 and x2 = 9 fill a width of 10. An x2 below x1 is an empty
    // line and draws nothing.
    if (x2 >= x1)
        painter.fillRect(QRectF(x1 - 0.5, y - 0.5, x2 - x1 + 1, 1), color);
}

void fillVLine(QPainter &painter, int x, int y1, int y2, const QColor &color)
{
    if (y2 >= y1)
        painter.fillRect(QRectF(x - 0.5, y1 - 0.5, 1, y2 - y1 + 1), color);
}

// The outline drawRect(rect) draws with a one-pixel pen: its edges run from
// rect's left and top to one past its right and bottom.
void fillFrame(QPainter &painter, const QRect &rect, const QColor &color)
{
    // QRect::right() is left + width - 1, so the outline lies one further out: QRect(0, 0, 10, 5)
    // gets its right edge at x = 10 and its lower edge at y = 5.
    const int right = rect.right() + 1;
    const int bottom = rect.bottom() + 1;
    fillHLine(painter, rect.left(), right, rect.top(), color);
    fillHLine(painter, rect.left(), right, bottom, color);
    // The vertical edges leave out the corners, which the horizontal ones have already filled; a
    // translucent colour would otherwise be laid on twice there.
    fillVLine(painter, rect.left(), rect.top() + 1, bottom - 1, color);
    fillVLine(painter, right, rect.top() + 1, bottom - 1, color);
}

} // namespace

GridTableWidget::GridTableWidget(QWidget *pParent)
    : QTableView(pParent)
{
    // gridHeader() casts the horizontal header to GridHeaderView without a check, so no other
    // header type may be set on this widget.
    setHorizontalHeader(new GridHeaderView(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The style's default minimum could otherwise keep rows taller than the height asked for, for
    // instance when zoomed far out.
    verticalHeader()->setMinimumSectionSize(1);
    // Focus, selection and editing are the view's; Qt's own would disagree
    // with the ordered selection and the trigger rules.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With this off, Tab moves on to the next widget instead of walking through the cells.
    setTabKeyNavigation(false);
    setWordWrap(false);
    // mouseMoveEvent() acts while no button is held, and Qt sends such moves only with tracking
    // on.
    setMouseTracking(true);
    setShowGrid(false); // drawn by paintGridLines() in the view's colour
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // scrollTo() adds pixel distances to this scroll bar's value, which is right only while the
    // bar counts pixels and not columns.
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

GridHeaderView *GridTableWidget::gridHeader() const
{
    return static_cast<GridHeaderView *>(horizontalHeader());
}

// viewOptions() is protected in Qt, so code outside gets a cell's option here. Only the rectangle
// belongs to the cell, and it comes from the overridden visualRect(), so it is right for frozen
// cells too. No selected state or alternate-row flag is set for the cell.
QStyleOptionViewItem GridTableWidget::cellOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option = viewOptions();
    option.rect = visualRect(index);
    return option;
}

// The delegate keeps track of the open editor. The cast is unchecked, so the item delegate must be
// a GridItemDelegate.
QWidget *GridTableWidget::openEditor() const
{
    return static_cast<GridItemDelegate *>(itemDelegate())->openEditor();
}

void GridTableWidget::postOpenEditor()
{
    QWidget *pEditor = openEditor();
    if (!pEditor)
        return;
    // The commit has to come first: closeEditor() makes the delegate forget the editor and tells
    // the view that editing is over.
    commitData(pEditor);
    closeEditor(pEditor, QAbstractItemDelegate::NoHint);
}

// The base class is not called here or in the other mouse button handlers, so Qt neither moves its
// current index nor starts a selection or an editor of its own.
void GridTableWidget::mousePressEvent(QMouseEvent *pEvent)
{
    if (m_pView)
        m_pView->m_pInput->mousePress(pEvent);
}

void GridTableWidget::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (m_pView)
        m_pView->m_pInput->mouseRelease(pEvent);
}

void GridTableWidget::mouseDoubleClickEvent(QMouseEvent *pEvent)
{
    if (m_pView)
        m_pView->m_pInput->mouseDoubleClick(pEvent);
}

void GridTableWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    // Links in rich-text cells get the hand cursor.
    if (m_pView && pEvent->buttons() == Qt::NoButton) {
        // Off the cells the row or column can be -1. linkAt() answers no for a negative row or a
        // null column, so the arrow comes back there.
        const int row = rowAt(pEvent->pos().y());
        GridTableColumn *pColumn = m_pView->column(gridColumnAt(pEvent->pos().x()));
        QString sHref;
        const bool bLink = m_pView->m_pInput->linkAt(row, pColumn, pEvent->pos(), &sHref, nullptr);
        viewport()->setCursor(bLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void GridTableWidget::keyPressEvent(QKeyEvent *pEvent)
{
    // Ignoring an unused key lets it travel on to the parent widget. Qt's own cursor keys and
    // keyboard search never run, since the base class is not called.
    if (!m_pView || !m_pView->m_pInput->keyPress(pEvent))
        pEvent->ignore();
}

void GridTableWidget::wheelEvent(QWheelEvent *pEvent)
{
    if (m_pView && (pEvent->modifiers() & Qt::ControlModifier)) {
        // One event is one zoom step whatever its size: a delta of 120 and one of 240 both zoom in
        // by 1.
        if (m_pView->isZoomEnabled())
            m_pView->m_pZoom->userZoom(pEvent->angleDelta().y() > 0 ? 1 : -1);
        // Accepted even when zooming is off, so Ctrl with the wheel neither scrolls the grid nor
        // reaches a parent.
        pEvent->accept();
        return;
    }
    QTableView::wheelEvent(pEvent);
}

// The order matters, since each layer covers the ones before it. The strips hide scrolling cells
// that Qt drew beneath them, the grid lines must come after the strips' background fill, group
// rows blot out cells and lines alike, and the focus frame has to stay on top.
void GridTableWidget::paintEvent(QPaintEvent *pEvent)
{
    QTableView::paintEvent(pEvent);
    paintFrozenCells();
    paintGridLines();
    paintGroupRows();
    paintFocusFrame();
}

// Finds the displayed rows that the viewport shows, both ends included. On false there is nothing
// to show and *pLast is left untouched, so callers must check the result before using the range.
bool GridTableWidget::visibleRows(int *pFirst, int *pLast) const
{
    const int rows = model() ? model()->rowCount() : 0;
    *pFirst = rowAt(0);
    if (*pFirst < 0 || rows == 0)
        return false;
    *pLast = rowAt(viewport()->height() - 1);
    // rowAt() gives -1 below the last row. Three rows of 20 pixels in a viewport 100 high make
    // rowAt(99) return -1, and the last visible row is then 2.
    if (*pLast < 0)
        *pLast = rows - 1;
    return true;
}

// ---- frozen columns -----------------------------------------------------------

bool GridTableWidget::isFrozen(int logical) const
{
    GridTableColumn *pColumn = m_pView ? m_pView->column(logical) : nullptr;
    // A hidden column must not count as frozen, or it would take up room in its strip. Without a
    // view nothing is frozen, so callers may use m_pView and the column unchecked once this method
    // has said yes.
    if (!pColumn || !pColumn->isVisible() || horizontalHeader()->isSectionHidden(logical))
        return false;
    const GridPinSide side = pColumn->pinned();
    return side != GridPinSide::None && m_pView->isColumnPinningEnabled(side);
}

// Walks the header in visual order, so the list runs from left to right as the strip is painted;
// columnViewportX() relies on that when it adds up widths.
QVector<int> GridTableWidget::frozenColumns(GridPinSide side) const
{
    QVector<int> frozen;
    QHeaderView *pHeader = horizontalHeader();
    for (int visual = 0; visual < pHeader->count(); ++visual) {
        const int logical = pHeader->logicalIndex(visual);
        if (isFrozen(logical) && m_pView->column(logical)->pinned() == side)
            frozen.append(logical);
    }
    return frozen;
}

// Gives 0 when the side has no frozen column, so strip edges worked out from it fall on the
// viewport's own edges.
int GridTableWidget::frozenWidth(GridPinSide side) const
{
    int width = 0;
    for (int logical : frozenColumns(side))
        width += horizontalHeader()->sectionSize(logical);
    return width;
}

int GridTableWidget::columnViewportX(int logical) const
{
    QHeaderView *pHeader = horizontalHeader();
    if (!isFrozen(logical))
        return pHeader->sectionViewportPosition(logical);
    const GridPinSide side = m_pView->column(logical)->pinned();
    // The right strip is laid out from its left end. In a viewport 500 wide with right columns of
    // 60 and 40, the strip starts at 400, so the first column is at 400 and the second at 460. The
    // scroll offset plays no part.
    int x = side == GridPinSide::Left ? 0 : viewport()->width() - frozenWidth(GridPinSide::Right);
    for (int frozen : frozenColumns(side)) {
        if (frozen == logical)
            break;
        x += pHeader->sectionSize(frozen);
    }
    return x;
}

int GridTableWidget::gridColumnAt(int x) const
{
    QHeaderView *pHeader = horizontalHeader();
    // The strips are asked before columnAt(), which would name the scrolling column hidden beneath
    // them. A column owns its left edge but not the pixel after its last one, so neighbours never
    // both match.
    for (GridPinSide side : {GridPinSide::Left, GridPinSide::Right}) {
        for (int logical : frozenColumns(side)) {
            const int left = columnViewportX(logical);
            if (x >= left && x < left + pHeader->sectionSize(logical))
                return logical;
        }
    }
    return columnAt(x);
}

QRect GridTableWidget::visualRect(const QModelIndex &index) const
{
    // Scrolling cells and invalid indexes are left to Qt. For a frozen cell the x comes from the
    // strip, while its y still follows vertical scrolling.
    if (!index.isValid() || !isFrozen(index.column()))
        return QTableView::visualRect(index);
    return QRect(columnViewportX(index.column()), rowViewportPosition(index.row()),
                 horizontalHeader()->sectionSize(index.column()), rowHeight(index.row()));
}

// Qt's own lookups, such as the one for tooltips, come through this override and so find the
// frozen cell rather than the one beneath it.
QModelIndex GridTableWidget::indexAt(const QPoint &pos) const
{
    const int row = rowAt(pos.y());
    const int column = gridColumnAt(pos.x());
    return row >= 0 && column >= 0 && model() ? model()->index(row, column) : QModelIndex();
}

void GridTableWidget::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    // Qt knows nothing of the strips and may scroll sideways towards the frozen column's place in
    // the header, so the old position is kept to be put back.
    const int oldX = horizontalScrollBar()->value();
    QTableView::scrollTo(index, hint);
    if (isFrozen(index.column())) {
        // A frozen cell is always in sight horizontally.
        horizontalScrollBar()->setValue(oldX);
        return;
    }
    // The frozen strips cover the viewport's edges: keep the cell clear of them.
    const int left = frozenWidth(GridPinSide::Left);
    const int right = viewport()->width() - frozenWidth(GridPinSide::Right);
    const int x = horizontalHeader()->sectionViewportPosition(index.column());
    const int width = horizontalHeader()->sectionSize(index.column());
    // With a left strip of 100, a cell at x = 70 is scrolled back by 30 and lands at 100. With the
    // right strip starting at 400, a cell at 350 that is 80 wide is scrolled on by 30. A cell
    // wider than the gap between the strips is not aligned to the right, as that would push its
    // start under the left strip.
    if (x < left)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() - (left - x));
    else if (x + width > right && width <= right - left)
        horizontalScrollBar()->setValue(horizontalScrollBar()->value() + (x + width - right));
}

void GridTableWidget::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    // Scrolling copies pixels, the strips included: repaint them in place.
    if (dx != 0 && (!frozenColumns(GridPinSide::Left).isEmpty() || !frozenColumns(GridPinSide::Right).isEmpty())) {
        viewport()->update();
        horizontalHeader()->viewport()->update();
        // Scrolling the viewport also moves its child widgets, so an editor open in a frozen cell
        // has to be put back over its cell.
        updateEditorGeometries();
    }
}

void GridTableWidget::paintFrozenCells()
{
    if (!m_pView || !model())
        return;
    int first = 0;
    int last = 0;
    // Without rows the strips are still filled and edged; only the cell loop is skipped.
    const bool bRows = visibleRows(&first, &last);
    QPainter painter(viewport());
    for (GridPinSide side : {GridPinSide::Left, GridPinSide::Right}) {
        const QVector<int> frozen = frozenColumns(side);
        if (frozen.isEmpty())
            continue;
        const int x = columnViewportX(frozen.first());
        const QRect strip(x, 0, frozenWidth(side), viewport()->height());
        // Wipes out the scrolling cells already painted here, which would otherwise show through
        // wherever the delegate leaves the background alone.
        painter.fillRect(strip, palette().brush(QPalette::Base));
        for (int row = first; bRows && row <= last; ++row) {
            for (int logical : frozen) {
                const QModelIndex index = model()->index(row, logical);
                QStyleOptionViewItem option = viewOptions();
                option.rect = visualRect(index);
                // Qt sets this flag itself for the cells it paints; here it is set by hand, for
                // rows 1, 3, 5 and so on, so that the stripes run on through the strips.
                if (alternatingRowColors() && (row & 1))
                    option.features |= QStyleOptionViewItem::Alternate;
                itemDelegate()->paint(&painter, option, index);
            }
        }
        // A firmer line marks where the scrolling part passes under.
        const int edge = side == GridPinSide::Left ? strip.right() : strip.left();
        fillVLine(painter, edge, 0, viewport()->height(), palette().color(QPalette::Dark));
    }
}

void GridTableWidget::paintGridLines()
{
    if (!m_pView)
        return;
    QPainter painter(viewport());
    // An invalid line colour means that the palette decides.
    const QColor color = m_pView->m_gridLineColor.isValid() ? m_pView->m_gridLineColor : palette().color(QPalette::Midlight);
    QHeaderView *pHeader = horizontalHeader();
    // Lines stop where the columns end. A header 300 long scrolled by 50 in a viewport 400 wide
    // gives 250, so row lines run from 0 to 249.
    const int right = qMin(viewport()->width(), pHeader->length() - horizontalOffset());
    const int rows = model() ? model()->rowCount() : 0;
    int firstRow = 0;
    int lastRow = 0;
    if (visibleRows(&firstRow, &lastRow)) {
        for (int row = firstRow; row <= lastRow; ++row) {
            // The line takes the row's own last pixel, not the first one of the next row.
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            fillHLine(painter, 0, right - 1, y, color);
        }
    }
    // Column lines end with the last row or the viewport, whichever comes first. Without rows this
    // is 0 and the loop below does not run.
    const int bottom = rows > 0 ? qMin(viewport()->height(), rowViewportPosition(rows - 1) + rowHeight(rows - 1)) : 0;
    const int stripLeft = frozenWidth(GridPinSide::Left);
    const int stripRight = viewport()->width() - frozenWidth(GridPinSide::Right);
    for (int visual = 0; visual < pHeader->count() && bottom > 0; ++visual) {
        const int logical = pHeader->logicalIndex(visual);
        if (pHeader->isSectionHidden(logical))
            continue;
        // The strips are painted by now, so a scrolling column's line that falls within one has to
        // be skipped or it would show on top.
        const int x = columnViewportX(logical) + pHeader->sectionSize(logical) - 1;
        // Lines of scrolling columns under a strip are covered by it.
        if (!isFrozen(logical) && (x < stripLeft || x >= stripRight))
            continue;
        if (x >= 0 && x < viewport()->width())
            fillVLine(painter, x, 0, bottom - 1, color);
    }
}

// Each level indents by 16 pixels, and the mark is 5 to 9 pixels in size, centred in the row. A
// level 1 row 20 high gets a 9 pixel mark at x = 21, 5 below its top; a row 10 high gets a 5 pixel
// mark, 2 below its top. A negative level counts as 0.
QRect GridTableWidget::groupExpanderRect(int row) const
{
    const int level = m_pView ? qMax(0, m_pView->groupLevel(row)) : 0;
    const int height = rowHeight(row);
    const int size = qMax(5, qMin(9, height - 6));
    return QRect(level * 16 + 5, rowViewportPosition(row) + (height - size) / 2, size, size);
}

void GridTableWidget::paintGroupRows()
{
    if (!m_pView || m_pView->groupCount() == 0)
        return;
    int first = 0;
    int last = 0;
    if (!visibleRows(&first, &last))
        return;
    QPainter painter(viewport());
    painter.setFont(font());
    const QColor lineColor = m_pView->m_gridLineColor.isValid() ? m_pView->m_gridLineColor : palette().color(QPalette::Midlight);
    for (int row = first; row <= last; ++row) {
        if (!m_pView->isGroupRow(row))
            continue;
        // Starts at 0 and spans the viewport whatever the horizontal scroll position, so a group
        // row's text stays in sight.
        const QRect rect(0, rowViewportPosition(row), viewport()->width(), rowHeight(row));
        const bool bSelected = m_pView->selection()->contains(row);
        painter.fillRect(rect, palette().brush(bSelected ? QPalette::Highlight : QPalette::Base));
        // The fill has just covered this row's grid line, so it is drawn again at the same height.
        fillHLine(painter, rect.left(), rect.right(), rect.bottom(), lineColor);
        // The mark: a triangle pointing right when collapsed, down when expanded.
        const QRect mark = groupExpanderRect(row);
        QPolygon triangle;
        if (m_pView->isRowExpanded(row))
            triangle << mark.topLeft() << mark.topRight() << QPoint(mark.center().x(), mark.bottom());
        else
            triangle << mark.topLeft() << mark.bottomLeft() << QPoint(mark.right(), mark.center().y());
        const QColor text = palette().color(QPalette::BrightText);
        painter.setPen(text);
        painter.setBrush(text);
        painter.drawPolygon(triangle);
        painter.setBrush(Qt::NoBrush);
        // The row starts at x = 0, so the mark's right edge serves directly as an inset. At level
        // 0 the mark covers 5 to 13 and the text starts at 19.
        const QRect textRect = rect.adjusted(mark.right() + 6, 0, -3, 0);
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         fontMetrics().elidedText(m_pView->groupRowText(row), Qt::ElideRight, textRect.width()));
    }
}

void GridTableWidget::paintFocusFrame()
{
    if (!m_pView || m_pView->hasCellFocusFrame())
        return;
    const int row = m_pView->focusedRow();
    if (row < 0)
        return;
    const int y = rowViewportPosition(row);
    const int width = qMin(viewport()->width(), horizontalHeader()->length() - horizontalOffset());
    // Skips a focused row that is scrolled out of sight, and a grid whose columns end left of the
    // viewport.
    if (y + rowHeight(row) < 0 || y > viewport()->height() || width <= 0)
        return;
    QPainter painter(viewport());
    // fillFrame() draws its right and lower edges one past the rectangle, hence the - 1 on both
    // sizes: a row 100 wide and 20 high is framed at x = 0 and 99, and at y and y + 19.
    fillFrame(painter, QRect(0, y, width - 1, rowHeight(row) - 1), palette().color(QPalette::BrightText));
}

void GridTableWidget::closeEditor(QWidget *pEditor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab inside an editor must not walk to the next cell past the trigger rules.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(pEditor, hint);
    // The editor is only deleted later; from here on no editor counts as open.
    static_cast<GridItemDelegate *>(itemDelegate())->clearOpenEditor();
    // The view is told last, once Qt has closed the editor and the delegate has let go of it, so
    // it may ask for the open editor or start a new one.
    if (m_pView)
        m_pView->editorClosed();
}

// Leaving out the base call also leaves out Qt's scrolling to the new current index and its
// closing of the editor at the previous one.
void GridTableWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The current index only anchors the editor; it has no look of its own.
    Q_UNUSED(current)
    Q_UNUSED(previous)
}
