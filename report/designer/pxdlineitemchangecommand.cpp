/*
 * Puts a dragged line end back or forward by setting one of two lines kept from the drag, then
 * refreshes the item's snapshot.
 */
#include "report/designer/pxdlineitemchangecommand.h"

#include "report/designer/pxdsectionscene.h"

#include "report/items/pagrexlineitem.h"

namespace {
PagrexLineItem *lineOf(PagrexItem *item)
{
    return dynamic_cast<PagrexLineItem *>(item);
}
}

PxdLineItemChangeCommand::PxdLineItemChangeCommand(PagrexItem *item, PxdSectionScene *scene)
    : PxdCommand(scene, item)
{
    // An item of another type leaves both lines null; redo and undo then skip setLine.
    if (PagrexLineItem *line = lineOf(item)) {
        m_before = line->storedLine();
        m_after = line->line();
    }
}

void PxdLineItemChangeCommand::redo()
{
    PagrexLineItem *line = lineOf(m_item);
    if (!m_first && line)
        line->setLine(m_after);
    if (m_item)
        m_item->storeGeometry();
    m_first = false;
}

void PxdLineItemChangeCommand::undo()
{
    PagrexLineItem *line = lineOf(m_item);
    // The first redo clears m_first, so the old line returns only after one.
    if (!m_first && line)
        line->setLine(m_before);
    if (m_item)
        m_item->storeGeometry();
    m_first = false;
    m_scene->slotSelectionChanged();
}
