/*
 * Supplies a factory base whose creators make nothing, and moves a field's parameters between its
 * item and the factory's editor widgets through short-lived adapters.
 */
#include "report/designer/pxditemwidgetfactory.h"

#include "report/designer/pxditemeditoradapter.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <memory>

PxdItemWidgetFactory::PxdItemWidgetFactory(QObject *parent)
    : QObject(parent)
{
}

QWidget *PxdItemWidgetFactory::createWidget(PagrexItem *, int, QWidget *)
{
    return nullptr;
}

PxdItemEditorAdapter *PxdItemWidgetFactory::createAdapter(PagrexItem *, QObject *)
{
    return nullptr;
}

void PxdItemWidgetFactory::itemEdited(PagrexItem *)
{
}

namespace {

void transferWidgets(PxdItemWidgetFactory *factory, PagrexItem *item, bool toItem)
{
    // Iterating over a copy keeps the loop valid if createAdapter changes editorWidgets.
    const QList<QWidget *> widgets = factory->editorWidgets;
    for (QWidget *widget : widgets) {
        // Requested without a parent, because the unique_ptr deletes the adapter at the end of
        // each pass.
        std::unique_ptr<PxdItemEditorAdapter> adapter(factory->createAdapter(item, nullptr));
        if (!adapter)
            continue;
        adapter->editor = widget;
        // Points at the item's own table, so storing needs no copy back afterwards.
        adapter->parameters = &item->itemData()->parameters;
        adapter->transfer(toItem);
    }
}

} // namespace

void prepareFieldItemWidgets(PxdItemWidgetFactory *factory, PagrexItem *item)
{
    transferWidgets(factory, item, false);
}

void applyFieldItemWidgets(PxdItemWidgetFactory *factory, PagrexItem *item)
{
    transferWidgets(factory, item, true);
}
