/*
 * Enters one factory per item class into the engine's creator table, keyed by the tag the class
 * declares. The tags are static strings, so the registration has to run after static
 * initialisation, not from another static object's constructor.
 */
#include "report/items/pagrexitemsregistration.h"

#include "report/engine/pagrexitemcreators.h"
#include "report/items/pagrexbarcodeitem.h"
#include "report/items/pagrexcrosstabitem.h"
#include "report/items/pagrexellipseitem.h"
#include "report/items/pagrexfielditem.h"
#include "report/items/pagrexgraphitem.h"
#include "report/items/pagreximageitem.h"
#include "report/items/pagrexlabelitem.h"
#include "report/items/pagrexlineitem.h"
#include "report/items/pagrexrectitem.h"
#include "report/items/pagrextableitem.h"
#include "report/items/pagrextextitem.h"

namespace {
// Item needs a static kTag and a constructor that accepts a definition alone. The lambda captures
// nothing, and each call makes a new item without a parent.
template <typename Item>
void registerKind()
{
    PagrexItemCreators::registerCreator(Item::kTag, [](PagrexDef *definition) -> PagrexItem * {
        return new Item(definition);
    });
}
}

void registerPagrexItems()
{
    registerKind<PagrexLabelItem>();
    registerKind<PagrexFieldItem>();
    registerKind<PagrexTextItem>();
    registerKind<PagrexLineItem>();
    registerKind<PagrexRectItem>();
    registerKind<PagrexEllipseItem>();
    registerKind<PagrexImageItem>();
    registerKind<PagrexBarcodeItem>();
    registerKind<PagrexGraphItem>();
    registerKind<PagrexCrossTabItem>();
    registerKind<PagrexTableItem>();
}
