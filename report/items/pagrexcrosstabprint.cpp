/*
 * Lays out and paints the cross table as a series of bands, each holding as many printed columns
 * as fit the page width. run() measures the table and clears the totals, then for each band calls
 * the header row, the data rows and the bottom row, giving them the last column placed so far. The
 * three share m_cellRect as a moving cursor, and each goes back in the source to the band's first
 * column. Their order matters: the data rows add up the totals that the bottom row prints.
 * placeCell() does the fitting, page breaking and painting, and its false ends a row.
 */
#include "report/items/pagrexcrosstabprint.h"

#include "report/items/pagrexcrosstabitem.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/items/pagrexcrosstabdata.h"
#include "report/items/pagrextablelayout.h"

PagrexCrossTabPrint::PagrexCrossTabPrint(PagrexCrossTabItem *item, PagrexCrossTabCell *cells, const double *sizes,
                                         const QStringList &hiddenColumns, PagrexOutput *output,
                                         PagrexDataSource *source)
    : m_item(item),
      m_data(item->crossTabData()),
      m_cells(cells),
      m_sizes(sizes),
      m_hiddenColumns(hiddenColumns),
      m_output(output),
      m_source(source)
{
}

bool PagrexCrossTabPrint::isColumnHidden(int column) const
{
    const QString name = m_source->columnName(column);
    // The column that supplies the titles gets no row of its own, as its values already stand in
    // the header row.
    return m_hiddenColumns.contains(name)
        || (!m_data->columnTitleSource.isEmpty() && name == m_data->columnTitleSource);
}

double PagrexCrossTabPrint::roomLeftOnPage(const QRectF &rect) const
{
    const PagrexDef *definition = m_data->reportDef;
    if (!definition)
        return rect.height();
    return m_output->unitConverter().mmToPixel(PagrexTableLayout::roomBottomMm(definition)) - rect.top();
}

// Changes width and height and leaves the top left corner in place. With a data column width of -1
// and colWidth 24 the cell becomes 24 mm wide.
void PagrexCrossTabPrint::applyCellSize(int rowSize, int columnSize, QRectF &rect) const
{
    const PagrexCrossTabItemData *data = m_data;
    const PagrexUnitConverter &converter = m_output->unitConverter();
    const double height = m_sizes[rowSize] > 0 ? m_sizes[rowSize] : data->rowHeight;
    const double width = m_sizes[columnSize] > 0 ? m_sizes[columnSize] : data->colWidth;
    rect.setHeight(converter.mmToPixelF(height));
    rect.setWidth(converter.mmToPixelF(width));
}

// Sizes the cell of this kind at the cursor, checks that it fits and paints it. False means that
// nothing was painted and the cursor kept its position; on true the caller still has to call
// moveRight() or nextRow().
bool PagrexCrossTabPrint::placeCell(int kind, const QVariant &value, const QString &text)
{
    using Item = PagrexCrossTabItem;
    // Both tables are indexed by cell kind. SideSummaryData, number 5, takes the data row height
    // and the total column width. The three kinds of one row share one height.
    static const int kRowSize[PagrexCrossTabCell::KindCount] = {
        Item::HeaderRowHeight, Item::HeaderRowHeight, Item::HeaderRowHeight, Item::DataRowHeight,
        Item::DataRowHeight, Item::DataRowHeight, Item::TotalRowHeight, Item::TotalRowHeight, Item::TotalRowHeight};
    static const int kColumnSize[PagrexCrossTabCell::KindCount] = {
        Item::HeaderColumnWidth, Item::DataColumnWidth, Item::TotalColumnWidth, Item::HeaderColumnWidth,
        Item::DataColumnWidth, Item::TotalColumnWidth, Item::HeaderColumnWidth, Item::DataColumnWidth,
        Item::TotalColumnWidth};
    PagrexCrossTabItemData *data = m_data;
    PagrexCrossTabCell &cell = m_cells[kind];
    cell.value = value;
    // These two kinds print their value through the formatter, so the title has to travel as the
    // value.
    if (kind == PagrexCrossTabCell::ColumnHeader || kind == PagrexCrossTabCell::RowHeader)
        cell.value = text;
    applyCellSize(kRowSize[kind], kColumnSize[kind], m_cellRect);
    const PagrexUnitConverter &converter = m_output->unitConverter();
    if (data->reportDef) {
        const PagrexReportOptions &options = data->reportDef->options();
        // On a page 210 mm wide with a right margin of 10, a 24 mm cell starting at 190 has 10 mm
        // left and is refused; the column then waits for the next band.
        if (m_cellRect.width() > converter.mmToPixel(options.pageWidth() - options.margins().right) - m_cellRect.left())
            return false;
    }
    if (m_cellRect.height() > roomLeftOnPage(m_cellRect)) {
        if (!data->breakTable || !data->director)
            return false;
        data->director->pageBreak(false, false);
        // The rest goes on at the top of the new page's body: the item's
        // own position could lie below the page's room again.
        const QPointF top = converter.mmToPixelPoint(data->director->page().paintPosition());
        // Going back to the left edge suits the first cell of a row. As the cells of a row are
        // equally high, a row that fits the new page breaks there and not further right.
        m_cellRect.moveTopLeft(QPointF(m_itemRect.left(), top.y()));
        m_tableRect.moveTopLeft(QPointF(m_itemRect.left(), m_cellRect.top()));
    }
    // Pages outside the output's range are laid out, never painted.
    if (!data->director || !data->director->pageSkipped())
        cell.paint(m_output, m_cellRect, converter.mmToPixelF(data->cellPadding));
    // Cells of the row title column do not count as progress, since they print in each band even
    // when no source column fits.
    if (kind != PagrexCrossTabCell::CornerHeader && kind != PagrexCrossTabCell::RowHeader
        && kind != PagrexCrossTabCell::BottomSummaryHeader)
        m_bandProgress = true;
    return true;
}

void PagrexCrossTabPrint::moveRight()
{
    m_cellRect.moveLeft(m_cellRect.right() + m_cellSpacingPx);
}

void PagrexCrossTabPrint::nextRow()
{
    m_cellRect.moveTopLeft(QPointF(m_itemRect.left(), m_cellRect.bottom() + m_cellSpacingPx));
}

// Puts the source on the band's first column. With previous at 4 it seeks row 5; if the source
// ends at row 4, the seek fails and the band has just the side totals left to print.
void PagrexCrossTabPrint::positionAtBandStart(int previous, int &column)
{
    if (previous < 0) {
        m_source->first();
        m_columnsDone = false;
        column = 0;
        return;
    }
    m_columnsDone = !m_source->seek(previous + 1);
    column = previous + 1;
}

// A row that reached the last source row ends with its total; that row is
// the last band's.
void PagrexCrossTabPrint::markSideEnd()
{
    m_lastBand = true;
    if (m_source->cursor().opened)
        m_lastColumn = m_source->rowCount();
}

void PagrexCrossTabPrint::paintHeaderRow(int previous)
{
    const PagrexCrossTabItemData *data = m_data;
    if (!data->showColHeader)
        return;
    if (data->showRowHeader) {
        if (!placeCell(PagrexCrossTabCell::CornerHeader, QVariant()))
            return;
        moveRight();
    }
    int j = 0;
    positionAtBandStart(previous, j);
    bool rowEnded = false;
    if (!m_columnsDone) {
        while (true) {
            // Catches a source without rows, where first() left no valid record to take a title
            // from.
            if (!m_source->isValid()) {
                m_columnsDone = true;
                break;
            }
            const QString title = data->columnTitleSource.isEmpty()
                ? m_source->rowTitle(j) : m_source->value(data->columnTitleSource).toString();
            if (!placeCell(PagrexCrossTabCell::ColumnHeader, QVariant(), title)) {
                rowEnded = true;
                break;
            }
            m_lastColumn = j;
            // Placing the cell may have moved it to a new page, and the table rectangle follows
            // it.
            if (m_firstBand)
                m_tableRect.moveTop(m_cellRect.top());
            moveRight();
            if (!m_source->next()) {
                m_columnsDone = true;
                break;
            }
            ++j;
        }
    }
    // The side title belongs after the last source row. If it does not fit, m_lastBand stays false
    // here, and the next band starts past the last column with the side totals.
    if (!rowEnded && m_columnsDone) {
        if (!data->showSideSummary)
            m_lastBand = true;
        else if (placeCell(PagrexCrossTabCell::SideSummaryHeader, QVariant()))
            markSideEnd();
    }
    nextRow();
}

void PagrexCrossTabPrint::paintDataRows(int previous)
{
    const PagrexCrossTabItemData *data = m_data;
    const int columns = m_source->cursor().opened ? m_source->columnCount() : 0;
    for (int i = 0; i < columns; ++i) {
        int j = 0;
        // Each printed row runs over the same source rows, so the source goes back to the band's
        // start every time.
        positionAtBandStart(previous, j);
        if (isColumnHidden(i))
            continue;
        if (data->showRowHeader) {
            if (!placeCell(PagrexCrossTabCell::RowHeader, QVariant(), m_source->columnTitle(i)))
                return;
            m_lastColumn = j;
            moveRight();
        }
        if (!m_columnsDone && !m_source->isValid())
            m_columnsDone = true;
        while (!m_columnsDone) {
            const QVariant v = m_source->value(i);
            const double x = v.toDouble();
            // The totals were sized by the count in run(); a column beyond that count has no slot
            // and goes into the row total alone.
            const bool counted = j < m_columnTotals.size();
            if (counted)
                m_columnTotals[j] += x;
            m_rowTotals[i] += x;
            if (!placeCell(PagrexCrossTabCell::Data, v)) {
                // The cell did not fit and the next band will read the same value again, so it is
                // taken back here. If columns 0 to 4 fit, column 5 is added and removed now, and
                // counted once in the next band.
                if (counted)
                    m_columnTotals[j] -= x;
                m_rowTotals[i] -= x;
                break;
            }
            m_lastColumn = j;
            moveRight();
            if (!m_source->next()) {
                m_columnsDone = true;
                break;
            }
            ++j;
        }
        // More columns follow in another band, so the row total is not complete yet and no side
        // cell is printed.
        if (!m_columnsDone) {
            nextRow();
            continue;
        }
        if (!data->showSideSummary)
            m_lastBand = true;
        else if (placeCell(PagrexCrossTabCell::SideSummaryData, m_rowTotals.at(i)))
            markSideEnd();
        nextRow();
    }
}

// Runs after paintDataRows(), which has by then added this band's columns to m_columnTotals.
void PagrexCrossTabPrint::paintBottomSummaryRow(int previous)
{
    const PagrexCrossTabItemData *data = m_data;
    if (!data->showBottomSummary)
        return;
    int j = 0;
    positionAtBandStart(previous, j);
    if (data->showRowHeader) {
        if (!placeCell(PagrexCrossTabCell::BottomSummaryHeader, QVariant()))
            return;
        moveRight();
    }
    if (!m_columnsDone && !m_source->isValid())
        m_columnsDone = true;
    while (!m_columnsDone) {
        const double total = j < m_columnTotals.size() ? m_columnTotals.at(j) : 0.0;
        if (!placeCell(PagrexCrossTabCell::BottomSummaryData, total))
            break;
        m_lastColumn = j;
        if (m_firstBand) {
            // Replaces the height estimated in run() by the one really printed. Later bands move
            // this rectangle without resizing it, so they reuse that height.
            m_tableRect.setBottom(m_cellRect.bottom());
            m_firstBand = false;
        }
        moveRight();
        if (!m_source->next()) {
            m_columnsDone = true;
            break;
        }
        ++j;
    }
    if (m_columnsDone) {
        if (!data->showSideSummary) {
            m_lastBand = true;
        } else {
            double grand = 0;
            // The row totals have gathered all bands by now: rows of 30 and 12 give 42. A hidden
            // column keeps its slot at 0 and adds nothing.
            for (double total : qAsConst(m_rowTotals))
                grand += total;
            if (placeCell(PagrexCrossTabCell::CrossSummaryData, grand))
                markSideEnd();
        }
    }
    nextRow();
}

void PagrexCrossTabPrint::run(const QPointF &origin)
{
    PagrexCrossTabItemData *data = m_data;
    const PagrexUnitConverter &converter = m_output->unitConverter();
    m_itemRect = QRectF(converter.mmToPixelPoint(data->pos + origin), converter.mmToPixelSize(data->size));
    m_cellRect = QRectF(m_itemRect.topLeft(), converter.mmToPixelSize(QSizeF(data->colWidth, data->rowHeight)));
    m_tableSpacingPx = converter.mmToPixelF(data->tableSpacing);
    m_cellSpacingPx = converter.mmToPixelF(data->cellSpacing);
    m_firstBand = true;
    m_totalHeight = 0;
    m_tableRect = m_itemRect;
    m_columnTotals.clear();
    m_rowTotals.clear();
    m_lastColumn = -1;
    m_columnsDone = false;
    m_lastBand = false;

    m_source->first();
    // One slot for the first row and one for each further row, so a source of three rows gets
    // three. An empty source gets one slot too.
    m_columnTotals.append(0);
    while (m_source->next())
        m_columnTotals.append(0);
    m_source->first();
    const int columns = m_source->cursor().opened ? m_source->columnCount() : 0;
    // The estimate uses the general row height, not the section sizes. Four visible rows of 7 mm
    // with header and bottom row make 6 x 7 = 42 mm when there is no cell spacing.
    const double rowPitch = m_cellRect.height() + m_cellSpacingPx;
    for (int i = 0; i < columns; ++i) {
        // Hidden columns get a slot as well, so that the index stays the source's column number.
        m_rowTotals.append(0);
        if (!isColumnHidden(i))
            m_totalHeight += rowPitch;
    }
    m_totalHeight += (int(data->showBottomSummary) + int(data->showColHeader)) * rowPitch;
    m_tableRect.setHeight(m_totalHeight + m_tableSpacingPx);

    int previous = -1;
    while (!m_lastBand) {
        // A table that must not be split moves to a new page before the band starts, because
        // placeCell() will not break the page for it.
        if (!data->breakTable && data->director && m_tableRect.height() > roomLeftOnPage(m_tableRect)) {
            data->director->pageBreak(false, false);
            const QPointF top = converter.mmToPixelPoint(data->director->page().paintPosition());
            m_cellRect.moveTopLeft(QPointF(m_itemRect.left(), top.y()));
            m_cellRect.setSize(converter.mmToPixelSize(QSizeF(data->colWidth, data->rowHeight)));
            m_tableRect.moveTopLeft(QPointF(m_itemRect.left(), m_cellRect.top()));
        }
        m_bandProgress = false;
        paintHeaderRow(previous);
        paintDataRows(previous);
        paintBottomSummaryRow(previous);
        // The next band seeks the row after this one.
        previous = m_lastColumn;
        // A band that placed no column cannot be followed by one that does:
        // its first cell is wider than the room beside the row titles.
        if (m_lastBand || !m_bandProgress)
            break;
        // nextRow() has already put the cursor below the band's last row, so just the gap between
        // bands is added.
        m_cellRect.moveTop(m_cellRect.top() + m_tableSpacingPx);
        m_tableRect.moveTopLeft(QPointF(m_itemRect.left(), m_cellRect.top()));
    }
    // Moves the page's paint position down to the table's bottom edge, in millimetres, and keeps
    // its horizontal part.
    if (data->director)
        data->director->page().setPaintPosition(
            QPointF(data->director->page().paintPosition().x(), converter.pixelToMm(m_tableRect.bottom())));
    m_output->renderItem(m_item, m_cellRect);
}
