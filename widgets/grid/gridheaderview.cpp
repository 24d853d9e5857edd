/*
 * Draws the grid's column captions and turns mouse input on them into sort clicks, filter popups,
 * drops on the group panel and menu commands. Section positions come from the parent
 * GridTableWidget when there is one, so painting and hit testing agree on where a frozen column
 * sits. A mouse press records its section and flags; moves and the release read them to decide
 * between Qt's own section handling, a frozen click and a drag to the group panel. Frozen sections
 * are kept away from QHeaderView's mouse handlers, which know nothing of the strips. Without a
 * view set, sections are not painted and the context menu is empty.
 */
#include "widgets/grid/gridheaderview_p.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionHeader>

#include "widgets/grid/grid.h"
#include "widgets/grid/gridfilterpopup_p.h"
#include "widgets/grid/gridgrouppanel_p.h"
#include "widgets/grid/gridrowmodel_p.h"
#include "widgets/grid/gridtablewidget_p.h"
#include "widgets/grid/gridtableview.h"

GridHeaderView::GridHeaderView(QWidget *pParent)
    : QHeaderView(Qt::Horizontal, pParent)
{
    // QHeaderView emits sectionClicked only for clickable sections; frozen sections emit it by
    // hand in mouseReleaseEvent().
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSectionSize(8);
}

// The height is stored as well as applied, because sizeHint() has to report the same value to
// whoever lays the header out.
void GridHeaderView::setFixedSectionHeight(int height)
{
    m_height = height;
    setFixedHeight(height);
    updateGeometry();
}

QSize GridHeaderView::sizeHint() const
{
    QSize size = QHeaderView::sizeHint();
    size.setHeight(m_height);
    return size;
}

// Runs both for the sections QHeaderView paints and for the frozen ones that paintEvent() adds. A
// section without a column gets an empty caption, no arrow and no filter button. The outer save
// and restore hand the painter back unchanged for the next section.
void GridHeaderView::paintSection(QPainter *pPainter, const QRect &rect, int logical) const
{
    if (!rect.isValid() || !m_pView)
        return;
    GridTableColumn *pColumn = m_pView->column(logical);
    QStyleOptionHeader option;
    initStyleOption(&option);
    option.rect = rect;
    option.section = logical;
    option.text = pColumn ? pColumn->caption() : QString();
    // Only the horizontal part of the column's alignment is kept: right and top becomes right and
    // vertically centred.
    option.textAlignment = pColumn ? (pColumn->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
                                   : defaultAlignment();
    option.state |= QStyle::State_Enabled;
    option.orientation = Qt::Horizontal;
    option.position = QStyleOptionHeader::Middle;
    const GridSortOrder order = pColumn ? pColumn->sortOrder() : GridSortOrder::None;
    // The arrow follows the column's own sort order, not QHeaderView's single sort indicator, so
    // more than one section can show an arrow.
    option.sortIndicator = order == GridSortOrder::Ascending
                               ? QStyleOptionHeader::SortUp
                               : (order == GridSortOrder::Descending ? QStyleOptionHeader::SortDown
                                                                     : QStyleOptionHeader::None);
    if (m_pView->textColor().isValid())
        option.palette.setColor(QPalette::ButtonText, m_pView->textColor());

    // The caption and the sort arrow keep clear of the filter button.
    QStyleOptionHeader content = option;
    // Only the content rectangle shrinks; the background still uses the full section. At a height
    // of 20 the right edge moves 18 pixels left.
    if (m_pView->isFilteringEnabled() && pColumn)
        content.rect.setRight(rect.right() - filterButtonReserve(rect.height()));
    QStyleOptionHeader label = content;
    // The style decides the label's left edge and width, leaving room for the sort arrow. Its
    // vertical margins are dropped in favour of the full section height, so a low header does not
    // cut the caption.
    const QRect labelRect = style()->subElementRect(QStyle::SE_HeaderLabel, &content, this);
    label.rect = QRect(labelRect.left(), rect.top(), labelRect.width(), rect.height());

    pPainter->save();
    // A background brush on the view replaces the style's section drawing altogether, including
    // its bevels and hover look.
    if (m_pView->headerBackground().style() != Qt::NoBrush)
        pPainter->fillRect(rect, m_pView->headerBackground());
    else
        style()->drawControl(QStyle::CE_HeaderSection, &option, pPainter, this);
    // This inner save limits the clip to the caption; the arrow, separator and filter button below
    // must not be cut by it.
    pPainter->save();
    pPainter->setClipRect(label.rect, Qt::IntersectClip);
    style()->drawControl(QStyle::CE_HeaderLabel, &label, pPainter, this);
    pPainter->restore();
    if (option.sortIndicator != QStyleOptionHeader::None) {
        QStyleOptionHeader arrow = content;
        arrow.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &content, this);
        style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, pPainter, this);
    }
    const QColor separator = pColumn && pColumn->decorationColor().isValid() ? pColumn->decorationColor()
                                                                              : palette().color(QPalette::Mid);
    pPainter->setPen(separator);
    pPainter->drawLine(rect.topRight(), rect.bottomRight());
    if (m_pView->isFilteringEnabled() && pColumn) {
        // A small funnel-like arrow; filled while the column is filtered.
        const QRect button = filterButtonRect(rect);
        const QColor color = option.palette.color(QPalette::ButtonText);
        QPolygon arrow;
        // For a section at 0,0 sized 100 by 20 the button spans x 83 to 96 and y 2 to 15, so the
        // triangle runs from (85,5) and (94,5) down to (89,12).
        arrow << QPoint(button.left() + 2, button.top() + 3) << QPoint(button.right() - 2, button.top() + 3)
              << QPoint(button.center().x(), button.bottom() - 3);
        pPainter->setPen(color);
        pPainter->setBrush(pColumn->isFiltered() ? QBrush(color) : QBrush(Qt::NoBrush));
        pPainter->drawPolygon(arrow);
    }
    pPainter->restore();
}

namespace {

// Four pixels less than the section, held between 8 and 14: a height of 20 gives 14, 16 gives 12
// and 10 gives 8.
int filterButtonSize(int sectionHeight)
{
    return qMax(8, qMin(14, sectionHeight - 4));
}

} // namespace

// Painting and the press test both take the button from here, so the visible arrow and the
// clickable area cannot drift apart. It keeps two pixels clear of the section's right edge, where
// the separator is drawn.
QRect GridHeaderView::filterButtonRect(const QRect &section)
{
    const int size = filterButtonSize(section.height());
    return QRect(section.right() - size - 2, section.center().y() - size / 2, size, size);
}

// The extra four pixels cover the gap to the right of the button and a small one to its left. It
// must grow with the offset in filterButtonRect(), or captions run under the button.
int GridHeaderView::filterButtonReserve(int sectionHeight)
{
    return filterButtonSize(sectionHeight) + 4;
}

// The result is in viewport coordinates. The table supplies the position because QHeaderView's own
// one ignores the frozen strips.
QRect GridHeaderView::sectionRectAt(int logical) const
{
    auto *pTable = qobject_cast<GridTableWidget *>(parentWidget());
    const int x = pTable ? pTable->columnViewportX(logical) : sectionViewportPosition(logical);
    return QRect(x, 0, sectionSize(logical), viewport()->height());
}

int GridHeaderView::gridLogicalAt(const QPoint &pos) const
{
    auto *pTable = qobject_cast<GridTableWidget *>(parentWidget());
    return pTable ? pTable->gridColumnAt(pos.x()) : logicalIndexAt(pos);
}

// The frozen sections go on after the base class has painted, so that they cover whatever has
// scrolled beneath them.
void GridHeaderView::paintEvent(QPaintEvent *pEvent)
{
    QHeaderView::paintEvent(pEvent);
    auto *pTable = qobject_cast<GridTableWidget *>(parentWidget());
    if (!pTable)
        return;
    QPainter painter(viewport());
    for (GridPinSide side : {GridPinSide::Left, GridPinSide::Right}) {
        for (int logical : pTable->frozenColumns(side)) {
            const QRect rect = sectionRectAt(logical);
            // An opaque base first; otherwise the scrolled sections would show through a
            // translucent header background.
            painter.fillRect(rect, palette().brush(QPalette::Button));
            paintSection(&painter, rect, logical);
        }
    }
}

// Returns null when there is no view or no such column. The popup opens on the pixel row just
// below the section, at least 180 wide even for a narrow column.
QWidget *GridHeaderView::showFilterPopup(int logical)
{
    GridTableColumn *pColumn = m_pView ? m_pView->column(logical) : nullptr;
    if (!pColumn)
        return nullptr;
    auto *pPopup = new GridFilterPopup(pColumn, m_pView->m_pRows->distinctTexts(logical), this);
    const QRect section = sectionRectAt(logical);
    pPopup->move(viewport()->mapToGlobal(QPoint(section.left(), section.bottom() + 1)));
    pPopup->resize(qMax(180, section.width()), 240);
    pPopup->show();
    return pPopup;
}

void GridHeaderView::mousePressEvent(QMouseEvent *pEvent)
{
    // A new press starts from a clean state, even if the release of the last one never arrived.
    m_pressed = -1;
    m_bFrozenPress = false;
    m_bPanelDrag = false;
    auto *pTable = qobject_cast<GridTableWidget *>(parentWidget());
    const int logical = gridLogicalAt(pEvent->pos());
    if (m_pView && logical >= 0 && pEvent->button() == Qt::LeftButton) {
        // Tested before the press is recorded, so that opening the popup can lead neither to a
        // sort click nor to a drag.
        if (m_pView->isFilteringEnabled() && filterButtonRect(sectionRectAt(logical)).contains(pEvent->pos())) {
            showFilterPopup(logical);
            return;
        }
        m_pressed = logical;
        m_pressPos = pEvent->pos();
        // Frozen sections neither move nor resize; their clicks are ours.
        if (pTable && pTable->isFrozen(logical)) {
            m_bFrozenPress = true;
            return;
        }
    }
    QHeaderView::mousePressEvent(pEvent);
}

// Calls the base handlers directly, so this class's own press state is not touched by the two
// made-up events. It is only for presses the base class has seen, not for frozen ones.
void GridHeaderView::leaveSectionMove()
{
    // Ends Qt's own section move where it started, without a click: a move
    // back to the pressed point, then a release outside every section.
    QMouseEvent back(QEvent::MouseMove, m_pressPos, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QHeaderView::mouseMoveEvent(&back);
    QMouseEvent release(QEvent::MouseButtonRelease, QPoint(-1, -1), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QHeaderView::mouseReleaseEvent(&release);
}

void GridHeaderView::mouseMoveEvent(QMouseEvent *pEvent)
{
    // Once a panel drag has begun, moving back into the header does not end it; the release point
    // alone decides.
    if (m_bPanelDrag)
        return;
    // The button check keeps a remembered section from starting a drag when the mouse moves with
    // no button held.
    const bool bDragging = m_pressed >= 0 && (pEvent->buttons() & Qt::LeftButton);
    if (bDragging && m_pView && m_pView->isGroupPanelVisible() && pEvent->pos().y() < 0) {
        // Up out of the header: towards the group panel.
        if (!m_bFrozenPress)
            leaveSectionMove();
        m_bPanelDrag = true;
        setCursor(Qt::DragMoveCursor);
        return;
    }
    if (m_bFrozenPress)
        return;
    QHeaderView::mouseMoveEvent(pEvent);
}

void GridHeaderView::mouseReleaseEvent(QMouseEvent *pEvent)
{
    // The state is cleared before any signal or drop, so code that runs in response finds the
    // header idle.
    const int pressed = m_pressed;
    m_pressed = -1;
    if (m_bPanelDrag) {
        m_bPanelDrag = false;
        m_bFrozenPress = false;
        unsetCursor();
        // Passed as a global point, since the panel has its own coordinates.
        if (m_pView)
            m_pView->m_pGrid->groupPanel()->dropColumn(pressed, viewport()->mapToGlobal(pEvent->pos()));
        return;
    }
    if (m_bFrozenPress) {
        m_bFrozenPress = false;
        // A click counts only if it ends on the section it began on. The table looks up columns by
        // x alone, so the rect() test is what rejects a release above or below the header.
        if (pressed >= 0 && gridLogicalAt(pEvent->pos()) == pressed && rect().contains(pEvent->pos()))
            emit sectionClicked(pressed);
        return;
    }
    QHeaderView::mouseReleaseEvent(pEvent);
}

// The base class would act on the section scrolled beneath a frozen one, so double clicks there
// stop here.
void GridHeaderView::mouseDoubleClickEvent(QMouseEvent *pEvent)
{
    auto *pTable = qobject_cast<GridTableWidget *>(parentWidget());
    const int logical = gridLogicalAt(pEvent->pos());
    if (pTable && logical >= 0 && pTable->isFrozen(logical))
        return;
    QHeaderView::mouseDoubleClickEvent(pEvent);
}

// The menu is returned unshown and the caller sees to its deletion. The column commands need a
// valid column; the column list at the end does not, so hidden columns can be brought back from
// any spot on the header.
QMenu *GridHeaderView::createMenu(int logical, QWidget *pParent)
{
    auto *pMenu = new QMenu(pParent);
    if (!m_pView)
        return pMenu;
    GridTableColumn *pColumn = m_pView->column(logical);
    GridTableView *pView = m_pView;
    if (pColumn) {
        QAction *pAsc = pMenu->addAction(tr("Sort ascending"));
        // With the column as context object, Qt drops the connection when the column is destroyed,
        // so the captured pointer is not used after that.
        connect(pAsc, &QAction::triggered, pColumn, [pColumn] { pColumn->setSortOrder(GridSortOrder::Ascending); });
        QAction *pDesc = pMenu->addAction(tr("Sort descending"));
        connect(pDesc, &QAction::triggered, pColumn, [pColumn] { pColumn->setSortOrder(GridSortOrder::Descending); });
        QAction *pClear = pMenu->addAction(tr("Clear sorting"));
        connect(pClear, &QAction::triggered, pView, [pView] { pView->clearSorting(); });
        pAsc->setEnabled(pView->isSortingEnabled());
        pDesc->setEnabled(pView->isSortingEnabled());
        pMenu->addSeparator();
        if (pColumn->groupIndex() < 0) {
            // The count is read when the command runs and puts the column behind the existing
            // groups: with groups 0 and 1 it becomes 2.
            connect(pMenu->addAction(tr("Group by this column")), &QAction::triggered, pColumn,
                    [pColumn, pView] { pColumn->setGroupIndex(pView->groupCount()); });
        } else {
            connect(pMenu->addAction(tr("Ungroup")), &QAction::triggered, pColumn,
                    [pColumn] { pColumn->setGroupIndex(-1); });
        }
        if (pView->groupCount() > 0) {
            connect(pMenu->addAction(tr("Expand all")), &QAction::triggered, pView, [pView] { pView->expandAll(); });
            connect(pMenu->addAction(tr("Collapse all")), &QAction::triggered, pView, [pView] { pView->collapseAll(); });
        }
        if (pColumn->isFiltered())
            connect(pMenu->addAction(tr("Clear filter")), &QAction::triggered, pColumn,
                    [pColumn] { pColumn->clearFilter(); });
        // One enabled side is enough to show all three pin commands.
        if (pView->isColumnPinningEnabled(GridPinSide::Left) || pView->isColumnPinningEnabled(GridPinSide::Right)) {
            pMenu->addSeparator();
            connect(pMenu->addAction(QStringLiteral("Pin left")), &QAction::triggered, pColumn,
                    [pColumn] { pColumn->setPinned(GridPinSide::Left); });
            connect(pMenu->addAction(QStringLiteral("Pin right")), &QAction::triggered, pColumn,
                    [pColumn] { pColumn->setPinned(GridPinSide::Right); });
            connect(pMenu->addAction(QStringLiteral("Unpin")), &QAction::triggered, pColumn,
                    [pColumn] { pColumn->setPinned(GridPinSide::None); });
        }
        pMenu->addSeparator();
    }
    for (GridTableColumn *pEntry : pView->columns()) {
        QAction *pAction = pMenu->addAction(pEntry->caption());
        pAction->setCheckable(true);
        pAction->setChecked(pEntry->isVisible());
        // Connected after setChecked(), so that filling in the initial state does not call
        // setVisible().
        connect(pAction, &QAction::toggled, pEntry, [pEntry](bool bOn) { pEntry->setVisible(bOn); });
    }
    return pMenu;
}

void GridHeaderView::contextMenuEvent(QContextMenuEvent *pEvent)
{
    QMenu *pMenu = createMenu(gridLogicalAt(pEvent->pos()), this);
    // popup() returns at once, so the menu has to free itself when it closes.
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->popup(pEvent->globalPos());
}
