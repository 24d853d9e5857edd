#pragma once

#include "report/designer/pxdcommand.h"

#include <QLineF>

// A line end dragged with the mouse: the line stored at the start of the
// drag against the line at its end. The first redo only refreshes the
// snapshot, since the change is already on screen.
class PxdLineItemChangeCommand : public PxdCommand
{
public:
    PxdLineItemChangeCommand(PagrexItem *item, PxdSectionScene *scene);

    void redo() override;
    void undo() override;

private:
    QLineF m_before;
    QLineF m_after;
    bool m_first = true;
};
