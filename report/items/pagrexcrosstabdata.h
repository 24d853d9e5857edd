#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QString>

class PagrexDataSource;
class PagrexItemModelDataSource;
class PagrexPivotTableModel;

// Everything a cross-table item holds beyond every item's data. Lengths
// are millimetres.
class PagrexCrossTabItemData : public PagrexItemData
{
public:
    explicit PagrexCrossTabItemData(PagrexDef *reportDef = nullptr)
        : PagrexItemData(PagrexCrossTabItemType, reportDef)
    {
    }

    double tableSpacing = 0; // between two bands of a table wider than the page
    double cellPadding = 0;  // kept free on the left and right inside a cell
    double cellSpacing = 0;  // between neighbouring cells
    double leftMargin = 0;
    double rightMargin = 0;
    double topMargin = 0;
    double bottomMargin = 0;
    double colWidth = 24;
    double rowHeight = 7;
    bool showColHeader = true;
    bool showRowHeader = true;
    bool showBottomSummary = true;
    bool showSideSummary = true;
    bool breakTable = true; // rows may go on on the next page
    bool isPivot = false;
    bool ptSort = false;
    qint16 ptAgg = 1;
    // Built for a pivot table while the item prints, owned by the item.
    PagrexItemModelDataSource *pivotSource = nullptr;
    PagrexPivotTableModel *pivotModel = nullptr;
    PagrexDataSource *dataSource = nullptr; // the definition's
    QString columnTitleSource; // column whose values title the printed columns
    QString ptRow;
    QString ptColumn;
    QString ptValue;
};
