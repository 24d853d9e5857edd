#pragma once

#include "report/designer/pxdcommand.h"

#include <QList>

// Items taken out of a scene (Delete, "Delete item", cut). Locked items are
// neither removed nor put back; the scene keeps owning removed items.
class PxdRemoveItemCommand : public PxdCommand
{
public:
    PxdRemoveItemCommand(const QList<PagrexItem *> &items, PxdSectionScene *scene);

    void redo() override;
    void undo() override;

private:
    QList<PagrexItem *> m_items;
};
