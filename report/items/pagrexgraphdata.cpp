/*
 * Hands the graph's item type to the item data constructor.
 */
#include "report/items/pagrexgraphdata.h"

PagrexGraphData::PagrexGraphData(PagrexDef *reportDef)
    : PagrexItemData(PagrexGraphItemType, reportDef)
{
}

PagrexGraphData::~PagrexGraphData() = default;
