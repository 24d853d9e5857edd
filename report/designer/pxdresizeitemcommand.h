#pragma once

#include "report/designer/pxdcommand.h"

#include <QPointF>
#include <QSizeF>

// An item resized by a handle or by the geometry editor: the change of
// position and size against the stored geometry. The first redo only
// refreshes the snapshot.
class PxdResizeItemCommand : public PxdCommand
{
public:
    PxdResizeItemCommand(PagrexItem *item, PxdSectionScene *scene);

    void redo() override;
    void undo() override;

private:
    void apply(double sign);

    QPointF m_posOffset;
    QSizeF m_sizeDelta;
    bool m_first = true;
};
