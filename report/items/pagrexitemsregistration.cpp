#include "report/items/pagrexitemsregistration.h"

#include "report/engine/pagrexitemcreators.h"
#include "report/items/pagrexfielditem.h"
#include "report/items/pagrexlabelitem.h"

void registerPagrexItems()
{
    PagrexItemCreators::registerCreator(PagrexLabelItem::kTag, [](PagrexDef *definition) -> PagrexItem * {
        return new PagrexLabelItem(definition);
    });
    PagrexItemCreators::registerCreator(PagrexFieldItem::kTag, [](PagrexDef *definition) -> PagrexItem * {
        return new PagrexFieldItem(definition);
    });
}
