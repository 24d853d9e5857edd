/*
 * Moves parameters between a graph item and its editor through an adapter made for that one
 * transfer; the two public methods differ only in the direction flag.
 */
#include "report/designer/pxdgraphitemhandler.h"

#include "report/designer/pxditemeditoradapter.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <memory>

PxdGraphItemHandler::~PxdGraphItemHandler() = default;

void PxdGraphItemHandler::prepareGraphItemEditor(QWidget *editor, PagrexItem *item)
{
    transfer(editor, item, false);
}

void PxdGraphItemHandler::applyGraphItemEditor(QWidget *editor, PagrexItem *item)
{
    transfer(editor, item, true);
}

void PxdGraphItemHandler::transfer(QWidget *editor, PagrexItem *item, bool toItem)
{
    std::unique_ptr<PxdItemEditorAdapter> adapter(createAdapter(item, nullptr));
    if (!adapter)
        return;
    // The adapter gets the editor and the address of the item's own table before it runs.
    adapter->editor = editor;
    adapter->parameters = &item->itemData()->parameters;
    adapter->transfer(toItem);
}
