/*
 * Moves an item between two geometries by adding one stored difference with sign 1 or -1. The item
 * already has its new geometry at construction, so the first pass only stores it.
 */
#include "report/designer/pxdresizeitemcommand.h"

#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexitem.h"

PxdResizeItemCommand::PxdResizeItemCommand(PagrexItem *item, PxdSectionScene *scene)
    : PxdCommand(scene, item)
{
    if (item) {
        m_posOffset = item->scenePos() - item->handles().storedPos();
        m_sizeDelta = item->sceneSize() - item->handles().storedSize();
    }
}

void PxdResizeItemCommand::apply(double sign)
{
    if (!m_item)
        return;
    if (!m_first) {
        m_item->setPos(m_item->scenePos() + sign * m_posOffset);
        m_item->setSceneSize(m_item->sceneSize() + sign * m_sizeDelta);
    }
    // Later differences are measured from this snapshot.
    m_item->storeGeometry();
    m_first = false;
}

void PxdResizeItemCommand::redo()
{
    apply(1);
}

void PxdResizeItemCommand::undo()
{
    apply(-1);
    m_scene->slotSelectionChanged();
}
