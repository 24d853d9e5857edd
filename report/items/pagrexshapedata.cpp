/*
 * The constructors pass a fixed item type for rectangles, ellipses and lines, together with the
 * report definition, down to the base item data; the fields start from the defaults in their
 * declarations.
 */
#include "report/items/pagrexshapedata.h"

PagrexShapeData::PagrexShapeData(int itemType, PagrexDef *reportDef)
    : PagrexItemData(itemType, reportDef)
{
}

PagrexShapeData::~PagrexShapeData() = default;

PagrexRectData::PagrexRectData(PagrexDef *reportDef)
    : PagrexShapeData(PagrexRectItemType, reportDef)
{
}

PagrexRectData::~PagrexRectData() = default;

PagrexEllipseData::PagrexEllipseData(PagrexDef *reportDef)
    : PagrexShapeData(PagrexEllipseItemType, reportDef)
{
}

PagrexEllipseData::~PagrexEllipseData() = default;

PagrexLineData::PagrexLineData(PagrexDef *reportDef)
    : PagrexShapeData(PagrexLineItemType, reportDef)
{
}

PagrexLineData::~PagrexLineData() = default;
