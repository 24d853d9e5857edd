#include "widgets/grid/gridtablewidget_p.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include "widgets/grid/gridheaderview_p.h"
#include "widgets/grid/griditemdelegate_p.h"
#include "widgets/grid/gridtableview.h"

GridTableWidget::GridTableWidget(QWidget *pParent)
    : QTableView(pParent)
{
    setHorizontalHeader(new GridHeaderView(this));
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setMinimumSectionSize(1);
    // Focus, selection and editing are the view's; Qt's own would disagree
    // with the ordered selection and the trigger rules.
    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setMouseTracking(true);
    setShowGrid(false); // drawn by paintGridLines() in the view's colour
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
}

GridHeaderView *GridTableWidget::gridHeader() const
{
    return static_cast<GridHeaderView *>(horizontalHeader());
}

QStyleOptionViewItem GridTableWidget::cellOption(const QModelIndex &index) const
{
    QStyleOptionViewItem option = viewOptions();
    option.rect = visualRect(index);
    return option;
}

QWidget *GridTableWidget::openEditor() const
{
    return static_cast<GridItemDelegate *>(itemDelegate())->openEditor();
}

void GridTableWidget::postOpenEditor()
{
    QWidget *pEditor = openEditor();
    if (!pEditor)
        return;
    commitData(pEditor);
    closeEditor(pEditor, QAbstractItemDelegate::NoHint);
}

void GridTableWidget::mousePressEvent(QMouseEvent *pEvent)
{
    if (m_pView)
        m_pView->mousePress(pEvent);
}

void GridTableWidget::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (m_pView)
        m_pView->mouseRelease(pEvent);
}

void GridTableWidget::mouseDoubleClickEvent(QMouseEvent *pEvent)
{
    if (m_pView)
        m_pView->mouseDoubleClick(pEvent);
}

void GridTableWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    // Links in rich-text cells get the hand cursor.
    if (m_pView && pEvent->buttons() == Qt::NoButton) {
        const int row = rowAt(pEvent->pos().y());
        GridTableColumn *pColumn = m_pView->column(columnAt(pEvent->pos().x()));
        QString sHref;
        const bool bLink = m_pView->linkAt(row, pColumn, pEvent->pos(), &sHref, nullptr);
        viewport()->setCursor(bLink ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void GridTableWidget::keyPressEvent(QKeyEvent *pEvent)
{
    if (!m_pView || !m_pView->keyPress(pEvent))
        pEvent->ignore();
}

void GridTableWidget::wheelEvent(QWheelEvent *pEvent)
{
    if (m_pView && (pEvent->modifiers() & Qt::ControlModifier)) {
        if (m_pView->isZoomEnabled())
            m_pView->userZoom(pEvent->angleDelta().y() > 0 ? 1 : -1);
        pEvent->accept();
        return;
    }
    QTableView::wheelEvent(pEvent);
}

void GridTableWidget::paintEvent(QPaintEvent *pEvent)
{
    QTableView::paintEvent(pEvent);
    paintGridLines();
    paintFocusFrame();
}

void GridTableWidget::paintGridLines()
{
    if (!m_pView)
        return;
    QPainter painter(viewport());
    painter.setPen(m_pView->m_gridLineColor.isValid() ? m_pView->m_gridLineColor : palette().color(QPalette::Midlight));
    QHeaderView *pHeader = horizontalHeader();
    const int right = qMin(viewport()->width(), pHeader->length() - horizontalOffset());
    const int rows = model() ? model()->rowCount() : 0;
    const int firstRow = rowAt(0);
    if (firstRow >= 0) {
        int lastRow = rowAt(viewport()->height() - 1);
        if (lastRow < 0)
            lastRow = rows - 1;
        for (int row = firstRow; row <= lastRow; ++row) {
            const int y = rowViewportPosition(row) + rowHeight(row) - 1;
            painter.drawLine(0, y, right - 1, y);
        }
    }
    const int bottom = rows > 0 ? qMin(viewport()->height(), rowViewportPosition(rows - 1) + rowHeight(rows - 1)) : 0;
    for (int visual = 0; visual < pHeader->count() && bottom > 0; ++visual) {
        const int logical = pHeader->logicalIndex(visual);
        if (pHeader->isSectionHidden(logical))
            continue;
        const int x = pHeader->sectionViewportPosition(logical) + pHeader->sectionSize(logical) - 1;
        if (x >= 0 && x < viewport()->width())
            painter.drawLine(x, 0, x, bottom - 1);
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
    if (y + rowHeight(row) < 0 || y > viewport()->height() || width <= 0)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::BrightText));
    painter.drawRect(QRect(0, y, width - 1, rowHeight(row) - 1));
}

void GridTableWidget::closeEditor(QWidget *pEditor, QAbstractItemDelegate::EndEditHint hint)
{
    // Tab inside an editor must not walk to the next cell past the trigger rules.
    if (hint == QAbstractItemDelegate::EditNextItem || hint == QAbstractItemDelegate::EditPreviousItem)
        hint = QAbstractItemDelegate::NoHint;
    QTableView::closeEditor(pEditor, hint);
    // The editor is only deleted later; from here on no editor counts as open.
    static_cast<GridItemDelegate *>(itemDelegate())->clearOpenEditor();
    if (m_pView)
        m_pView->editorClosed();
}

void GridTableWidget::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    // The current index only anchors the editor; it has no look of its own.
    Q_UNUSED(current)
    Q_UNUSED(previous)
}
