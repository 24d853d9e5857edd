/*
 * Takes report items out of a scene on redo, puts the same objects back on undo, and reports the
 * section as modified after either.
 */
#include "report/designer/pxdremoveitemcommand.h"

#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

namespace {
bool removable(const PagrexItem *item)
{
    return item && !item->itemData()->locked;
}
}

PxdRemoveItemCommand::PxdRemoveItemCommand(const QList<PagrexItem *> &items, PxdSectionScene *scene)
    : PxdCommand(scene)
    , m_items(items)
{
}

void PxdRemoveItemCommand::redo()
{
    for (PagrexItem *item : qAsConst(m_items)) {
        if (removable(item) && item->scene() == m_scene)
            m_scene->removeItem(item);
    }
    m_scene->sectionModified();
}

void PxdRemoveItemCommand::undo()
{
    for (PagrexItem *item : qAsConst(m_items)) {
        // An item that stands in a scene again is left there, so it is not added twice.
        if (removable(item) && !item->scene())
            m_scene->addItem(item);
    }
    m_scene->sectionModified();
}
