#include "widgets/zlxcmbboxtableview.h"

#include <QHeaderView>
#include <QScrollBar>

ZlxCmbBoxTableView::ZlxCmbBoxTableView(QWidget *parent)
    : QTableView(parent)
{
}

void ZlxCmbBoxTableView::setHiddenColumn(int nColumn)
{
    m_nHiddenColumn = nColumn;
    m_bHasHiddenColumn = true;
}

void ZlxCmbBoxTableView::showEvent(QShowEvent *event)
{
    selectRow(currentIndex().row());
    if (m_bHasHiddenColumn)
        hideColumn(m_nHiddenColumn);
    QTableView::showEvent(event);
    widenToColumns();
}

// The combo box opens its popup as wide as itself; a table with more columns
// than that would show them cut, so the popup grows to hold every column.
void ZlxCmbBoxTableView::widenToColumns()
{
    const QHeaderView *pHeader = horizontalHeader();
    int needed = 2 * frameWidth() + verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < pHeader->count(); ++column) {
        if (isColumnHidden(column))
            continue;
        // A section sized to its contents, or its text's width, whichever is larger.
        needed += qMax(pHeader->sectionSize(column), qMax(sizeHintForColumn(column),
                                                          pHeader->sectionSizeHint(column)));
    }
    QWidget *pPopup = window();
    const int extra = pPopup->width() - width();
    if (pPopup != this && width() < needed)
        pPopup->resize(needed + extra, pPopup->height());
}

void ZlxCmbBoxTableView::hideEvent(QHideEvent *event)
{
    // The combo box shows the current row's hidden column in its own text.
    if (m_bHasHiddenColumn)
        showColumn(m_nHiddenColumn);
    QTableView::hideEvent(event);
}
