#pragma once

#include "report/designer/pxdcommand.h"

#include <QList>
#include <QPointF>

// Items moved together by the mouse, the arrow keys or the geometry editor.
// Every item moves by the first item's offset from its stored position; the
// first redo only refreshes the snapshots.
class PxdMoveItemCommand : public PxdCommand
{
public:
    PxdMoveItemCommand(const QList<PagrexItem *> &items, PxdSectionScene *scene);

    QPointF offset() const { return m_offset; }

    void redo() override;
    void undo() override;

private:
    void shift(const QPointF &by);

    QList<PagrexItem *> m_items;
    QPointF m_offset;
    bool m_first = true;
};
