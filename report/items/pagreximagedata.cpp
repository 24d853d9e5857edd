/*
 * Passes the image item type and the definition to the base.
 */
#include "report/items/pagreximagedata.h"

PagrexImageData::PagrexImageData(PagrexDef *reportDef)
    : PagrexItemData(PagrexImageItemType, reportDef)
{
}

PagrexImageData::~PagrexImageData() = default;
