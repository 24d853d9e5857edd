/*
 * Keeps column widths and header sections in step. Widths go through GridZoom::scaled() on their
 * way to the header, and sectionResized() divides by the zoom on the way back. m_bUpdatingSections
 * separates the two directions: it is set while the sizer works on sections, so that its own
 * changes are not taken for the user's. Fitting to content waits for the event loop and then runs
 * once, until forgetContent() allows it again.
 */
#include "widgets/grid/gridcolumnsizer_p.h"

#include <QFontMetrics>
#include <QTimer>
#include <cmath>

#include "widgets/grid/gridheaderview_p.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/gridtablewidget_p.h"
#include "widgets/grid/gridzoom_p.h"

void GridColumnSizer::applyToHeader(GridTableColumn *pColumn)
{
    QHeaderView *pHeader = m_pView->m_pWidget->horizontalHeader();
    const int logical = pColumn->modelColumn();
    if (logical >= pHeader->count())
        return;
    // The old value is put back instead of false, so a call from applyAllToHeader() leaves the
    // flag set for the rest of that loop.
    const bool bWasUpdating = m_bUpdatingSections;
    m_bUpdatingSections = true;
    // Equal limits above 0 fix the width: 80 and 80 give Fixed, while 0 and 0 mean no limits.
    const bool bFixed = pColumn->minWidth() > 0 && pColumn->minWidth() == pColumn->maxWidth();
    pHeader->setSectionResizeMode(logical, bFixed || !m_pView->m_bColumnsResizable ? QHeaderView::Fixed
                                                                                    : QHeaderView::Interactive);
    pHeader->resizeSection(logical, GridZoom::scaled(pColumn->width(), m_pView->zoomFactor()));
    pHeader->setSectionHidden(logical, !pColumn->isVisible());
    m_bUpdatingSections = bWasUpdating;
}

void GridColumnSizer::applyAllToHeader()
{
    m_bUpdatingSections = true;
    for (GridTableColumn *pColumn : m_pView->columns())
        applyToHeader(pColumn);
    m_bUpdatingSections = false;
}

void GridColumnSizer::setUpNewColumns()
{
    m_bUpdatingSections = true;
    fitToCaptions();
    for (GridTableColumn *pColumn : m_pView->columns())
        applyToHeader(pColumn);
    m_bUpdatingSections = false;
}

int GridColumnSizer::captionWidth(const GridTableColumn *pColumn) const
{
    // Widths are kept at zoom 1.0, the header's font is the zoomed one.
    const QHeaderView *pHeader = m_pView->m_pWidget->horizontalHeader();
    const int margin = pHeader->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, pHeader);
    int needed = pHeader->fontMetrics().horizontalAdvance(pColumn->caption()) + 2 * margin + 2;
    if (m_pView->isFilteringEnabled())
        needed += GridHeaderView::filterButtonReserve(GridZoom::scaled(m_pView->headerHeight(), m_pView->zoomFactor()));
    // A caption 60 pixels wide with a margin of 4 needs 60 + 8 + 2 = 70; at zoom 1.5 without
    // filtering that is 46.7, rounded up to 47 so the caption is not cut.
    return int(std::ceil(needed / m_pView->zoomFactor()));
}

void GridColumnSizer::fitToCaptions()
{
    for (GridTableColumn *pColumn : m_pView->columns())
        pColumn->fitDefaultWidth(captionWidth(pColumn));
}

void GridColumnSizer::fitToFirstRows()
{
    // Measured once the caller has set its columns up (captions, editor
    // kinds, its own widths), which it does right after binding the model.
    if (m_bContentFitted || m_bContentFitPending || m_pView->rowCount() == 0)
        return;
    // Further calls before the event loop runs again are folded into this one fit.
    m_bContentFitPending = true;
    QTimer::singleShot(0, m_pView, [this] {
        m_bContentFitPending = false;
        fitToShownRows();
    });
}

void GridColumnSizer::fitToShownRows()
{
    // Counted again, as the rows may have gone since the timer was set. With none left the fit
    // stays undone, and a later call can try again.
    const int rows = qMin(m_pView->rowCount(), kContentFitRows);
    if (m_bContentFitted || rows == 0)
        return;
    m_bContentFitted = true;
    const QFontMetrics metrics(m_pView->m_pWidget->font());
    for (GridTableColumn *pColumn : m_pView->columns()) {
        const GridEditorKind kind = pColumn->editorKind();
        if (kind == GridEditorKind::CheckBox || kind == GridEditorKind::Memo || kind == GridEditorKind::Delegate)
            continue;
        int widest = 0;
        for (int row = 0; row < rows; ++row) {
            if (!m_pView->isDataRow(row)
                || m_pView->modelIndex(row, pColumn->modelColumn()).data(Qt::DisplayRole).type() == QVariant::ByteArray)
                continue;
            widest = qMax(widest, metrics.horizontalAdvance(m_pView->cellText(row, pColumn)));
        }
        // Widths are kept at zoom 1.0, the cells' font is the zoomed one.
        const int needed = int(std::ceil((widest + kContentPadding) / m_pView->zoomFactor()));
        // A widest text of 115 pixels at zoom 1.25 gives 125 / 1.25 = 100; one of 600 at zoom 1.0
        // gives 610 and is capped at 480. The caption's width is passed on without the cap.
        pColumn->fitContentWidth(qMin(needed, kContentWidthCap), captionWidth(pColumn));
    }
}

void GridColumnSizer::sectionResized(int logical, int newSize)
{
    GridTableColumn *pColumn = m_pView->column(logical);
    // Hiding a section is also reported as a resize, to size 0, which must not become the column's
    // width.
    if (m_bUpdatingSections || !pColumn || newSize == 0)
        return;
    // A user resize: remember the logical width and keep it within limits.
    pColumn->m_widthSource = GridTableColumn::WidthSource::User;
    pColumn->m_width = qMax(1, int(std::lround(newSize / m_pView->zoomFactor())));
    if (pColumn->m_minWidth > 0 && pColumn->m_width < pColumn->m_minWidth)
        pColumn->m_width = pColumn->m_minWidth;
    // Checked after the minimum, so the maximum wins if the two conflict.
    if (pColumn->m_maxWidth > 0 && pColumn->m_width > pColumn->m_maxWidth)
        pColumn->m_width = pColumn->m_maxWidth;
    // With a maximum of 100 at zoom 1.0, a drag to 130 stores 100, and the section is set back to
    // match. The flag set in applyToHeader() keeps that resize from being handled here again.
    if (GridZoom::scaled(pColumn->m_width, m_pView->zoomFactor()) != newSize)
        applyToHeader(pColumn);
}
