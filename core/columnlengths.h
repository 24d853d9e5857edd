#pragma once

// The cell editors of a grid whose columns are a table's columns by name
// take what each column may hold, so that a user cannot type more than the
// server stores.

#include "db/schemalengths.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

inline void applyColumnLengths(GridTableView *pView, const char *pTable)
{
    const QList<GridTableColumn *> columns = pView->columns();
    for (GridTableColumn *pColumn : columns)
        pColumn->setMaxLength(SchemaLength::of(pTable, pColumn->fieldName().toLatin1().constData()));
}
