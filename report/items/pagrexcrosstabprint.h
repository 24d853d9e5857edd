#pragma once

#include <QList>
#include <QRectF>
#include <QStringList>

class PagrexCrossTabCell;
class PagrexCrossTabItem;
class PagrexCrossTabItemData;
class PagrexDataSource;
class PagrexOutput;
class QPointF;
class QVariant;

// One print of a cross table: source rows become printed columns, source
// columns printed rows; rows run right until the page's right margin, and
// the columns left over print in further bands below. The cursor, the totals
// and the rectangles live from the print's start to its end; the item's
// cell styles take each printed value.
class PagrexCrossTabPrint
{
public:
    // cells and sizes are the item's, by kind and by section-size index.
    PagrexCrossTabPrint(PagrexCrossTabItem *item, PagrexCrossTabCell *cells, const double *sizes,
                        const QStringList &hiddenColumns, PagrexOutput *output, PagrexDataSource *source);

    void run(const QPointF &origin);

private:
    bool isColumnHidden(int column) const;
    double roomLeftOnPage(const QRectF &rect) const;
    void applyCellSize(int rowSize, int columnSize, QRectF &rect) const;
    // Places one cell of the kind at the current cell rectangle; false when
    // it did not fit.
    bool placeCell(int kind, const QVariant &value, const QString &text = QString());
    void moveRight();
    void nextRow();
    // Moves the source to the band's first column; false when that row is missing.
    void positionAtBandStart(int previous, int &column);
    void paintHeaderRow(int previous);
    void paintDataRows(int previous);
    void paintBottomSummaryRow(int previous);
    void markSideEnd();

    PagrexCrossTabItem *m_item;
    PagrexCrossTabItemData *m_data;
    PagrexCrossTabCell *m_cells;
    const double *m_sizes;
    const QStringList &m_hiddenColumns;
    PagrexOutput *m_output;
    PagrexDataSource *m_source;

    QList<double> m_columnTotals;
    QList<double> m_rowTotals;
    int m_lastColumn = -1;
    bool m_columnsDone = false;
    bool m_lastBand = false;
    bool m_firstBand = true;
    bool m_bandProgress = false;
    QRectF m_itemRect;
    QRectF m_cellRect;
    QRectF m_tableRect;
    double m_totalHeight = 0;
    double m_tableSpacingPx = 0;
    double m_cellSpacingPx = 0;
};
