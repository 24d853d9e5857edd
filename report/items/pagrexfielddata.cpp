/*
 * Hands the field's item type to the label data constructor.
 */
#include "report/items/pagrexfielddata.h"

PagrexFieldData::PagrexFieldData(PagrexDef *definition)
    : PagrexLabelData(PagrexFieldItemType, definition)
{
}

PagrexFieldData::~PagrexFieldData() = default;
