/*
 * Ties the rich-text data to its item type and definition.
 */
#include "report/items/pagrextextdata.h"

PagrexTextData::PagrexTextData(PagrexDef *reportDef)
    : PagrexItemData(PagrexTextItemType, reportDef)
{
}

PagrexTextData::~PagrexTextData() = default;
