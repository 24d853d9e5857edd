/*
 * A horizontal header with movable sections whose right-click menu lists the model's columns,
 * ticked while visible; choosing one flips its visibility.
 */
#include "widgets/zlxheaderview.h"

#include <QMenu>
#include <QMouseEvent>

ZlxHeaderView::ZlxHeaderView(QWidget *parent, const QList<int> &lLeftOut)
    : QHeaderView(Qt::Horizontal, parent)
    , m_lLeftOut(lLeftOut)
{
    setSectionsMovable(true);
}

void ZlxHeaderView::toggleSectionVisibility(int section)
{
    setSectionHidden(section, !isSectionHidden(section));
}

void ZlxHeaderView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::RightButton)
        showColumnMenu(event->globalPos());
    QHeaderView::mousePressEvent(event);
}

void ZlxHeaderView::showColumnMenu(const QPoint &globalPos)
{
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("ZlxHeaderViewMenu"));
    menu.setStyleSheet(QStringLiteral("QMenu#ZlxHeaderViewMenu::item:selected { background-color: #007EFE; }"));
    // Without a model the menu has no entries.
    const int columns = model() ? model()->columnCount(rootIndex()) : 0;
    for (int column = 0; column < columns; ++column) {
        if (m_lLeftOut.contains(column))
            continue;
        QAction *action = menu.addAction(model()->headerData(column, Qt::Horizontal).toString());
        action->setCheckable(true);
        action->setChecked(!isSectionHidden(column));
        // The entry carries its logical column, since left-out columns shift menu positions:
        // leaving out column 0 puts column 1 first.
        action->setData(column);
    }
    // Blocks until the menu closes and returns null when it is dismissed, which changes nothing.
    QAction *chosen = menu.exec(globalPos);
    if (chosen)
        toggleSectionVisibility(chosen->data().toInt());
}
