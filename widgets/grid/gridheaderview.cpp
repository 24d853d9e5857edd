#include "widgets/grid/gridheaderview_p.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionHeader>

#include "widgets/grid/gridtableview.h"

GridHeaderView::GridHeaderView(QWidget *pParent)
    : QHeaderView(Qt::Horizontal, pParent)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    setMinimumSectionSize(8);
}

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
    option.textAlignment = pColumn ? (pColumn->alignment() & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter
                                   : defaultAlignment();
    option.state |= QStyle::State_Enabled;
    option.orientation = Qt::Horizontal;
    option.position = QStyleOptionHeader::Middle;
    const GridSortOrder order = pColumn ? pColumn->sortOrder() : GridSortOrder::None;
    option.sortIndicator = order == GridSortOrder::Ascending
                               ? QStyleOptionHeader::SortUp
                               : (order == GridSortOrder::Descending ? QStyleOptionHeader::SortDown
                                                                     : QStyleOptionHeader::None);
    if (m_pView->textColor().isValid())
        option.palette.setColor(QPalette::ButtonText, m_pView->textColor());

    pPainter->save();
    if (m_pView->headerBackground().style() != Qt::NoBrush) {
        pPainter->fillRect(rect, m_pView->headerBackground());
        style()->drawControl(QStyle::CE_HeaderLabel, &option, pPainter, this);
        if (option.sortIndicator != QStyleOptionHeader::None) {
            QStyleOptionHeader arrow = option;
            arrow.rect = style()->subElementRect(QStyle::SE_HeaderArrow, &option, this);
            style()->drawPrimitive(QStyle::PE_IndicatorHeaderArrow, &arrow, pPainter, this);
        }
    } else {
        style()->drawControl(QStyle::CE_Header, &option, pPainter, this);
    }
    const QColor separator = pColumn && pColumn->decorationColor().isValid() ? pColumn->decorationColor()
                                                                              : palette().color(QPalette::Mid);
    pPainter->setPen(separator);
    pPainter->drawLine(rect.topRight(), rect.bottomRight());
    pPainter->restore();
}

QMenu *GridHeaderView::createMenu(int logical, QWidget *pParent)
{
    auto *pMenu = new QMenu(pParent);
    if (!m_pView)
        return pMenu;
    GridTableColumn *pColumn = m_pView->column(logical);
    GridTableView *pView = m_pView;
    if (pColumn) {
        QAction *pAsc = pMenu->addAction(tr("Sort ascending"));
        connect(pAsc, &QAction::triggered, pColumn, [pColumn] { pColumn->setSortOrder(GridSortOrder::Ascending); });
        QAction *pDesc = pMenu->addAction(tr("Sort descending"));
        connect(pDesc, &QAction::triggered, pColumn, [pColumn] { pColumn->setSortOrder(GridSortOrder::Descending); });
        QAction *pClear = pMenu->addAction(tr("Clear sorting"));
        connect(pClear, &QAction::triggered, pView, [pView] { pView->clearSorting(); });
        pAsc->setEnabled(pView->isSortingEnabled());
        pDesc->setEnabled(pView->isSortingEnabled());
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
        connect(pAction, &QAction::toggled, pEntry, [pEntry](bool bOn) { pEntry->setVisible(bOn); });
    }
    return pMenu;
}

void GridHeaderView::contextMenuEvent(QContextMenuEvent *pEvent)
{
    QMenu *pMenu = createMenu(logicalIndexAt(pEvent->pos()), this);
    pMenu->setAttribute(Qt::WA_DeleteOnClose);
    pMenu->popup(pEvent->globalPos());
}
