/*
 * Sets an item's kind code and definition; the header's defaults fill the rest.
 */
#include "report/engine/pagrexitemdata.h"

PagrexItemData::PagrexItemData(int itemType, PagrexDef *reportDef)
    : itemType(itemType)
    , reportDef(reportDef)
{
}

PagrexItemData::~PagrexItemData() = default;
