/*
 * Measures a move already made on screen and replays it both ways, storing the items' geometry
 * after each step.
 */
#include "report/designer/pxdmoveitemcommand.h"

#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexitem.h"

PxdMoveItemCommand::PxdMoveItemCommand(const QList<PagrexItem *> &items, PxdSectionScene *scene)
    : PxdCommand(scene)
    , m_items(items)
{
    if (!items.isEmpty() && items.first())
        m_offset = items.first()->scenePos() - items.first()->handles().storedPos();
}

void PxdMoveItemCommand::shift(const QPointF &by)
{
    for (PagrexItem *item : qAsConst(m_items)) {
        if (!item)
            continue;
        // With a stored x of 10 and an item now at 15, the offset is 5; adding it on the first run
        // would give 20.
        if (!m_first)
            item->setPos(item->scenePos() + by);
        item->storeGeometry();
    }
    m_first = false;
}

void PxdMoveItemCommand::redo()
{
    shift(m_offset);
}

void PxdMoveItemCommand::undo()
{
    shift(-m_offset);
    m_scene->slotSelectionChanged();
}
