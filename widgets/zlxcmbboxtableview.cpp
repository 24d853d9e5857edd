#include "widgets/zlxcmbboxtableview.h"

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
}

void ZlxCmbBoxTableView::hideEvent(QHideEvent *event)
{
    // The combo box shows the current row's hidden column in its own text.
    if (m_bHasHiddenColumn)
        showColumn(m_nHiddenColumn);
    QTableView::hideEvent(event);
}
