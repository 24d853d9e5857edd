/*
 * Passes the item type, which a derived class may choose, to the base.
 */
#include "report/items/pagrexlabeldata.h"

PagrexLabelData::PagrexLabelData(int type, PagrexDef *definition)
    : PagrexItemData(type, definition)
{
}

PagrexLabelData::~PagrexLabelData() = default;
