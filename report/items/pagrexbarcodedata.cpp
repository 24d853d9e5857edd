/*
 * Hands the barcode item type and the definition to the base.
 */
#include "report/items/pagrexbarcodedata.h"

PagrexBarcodeData::PagrexBarcodeData(PagrexDef *reportDef)
    : PagrexItemData(PagrexBarcodeItemType, reportDef)
{
}

PagrexBarcodeData::~PagrexBarcodeData() = default;
