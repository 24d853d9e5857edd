#pragma once

#include "report/designer/pxdcommand.h"

#include <QHash>
#include <QPair>
#include <QPointF>
#include <QSizeF>

// One arrange operation over several items: new positions and sizes applied
// together, and undone together.
class PxdAlignItemCommand : public PxdCommand
{
public:
    explicit PxdAlignItemCommand(PxdSectionScene *scene);

    // One entry per item; a second call for the same item replaces it.
    void addMove(PagrexItem *item, const QPointF &oldPos, const QPointF &newPos);
    void addResize(PagrexItem *item, const QSizeF &oldSize, const QSizeF &newSize);
    bool isEmpty() const { return m_moves.isEmpty() && m_resizes.isEmpty(); }

    void redo() override;
    void undo() override;

private:
    QHash<PagrexItem *, QPair<QPointF, QPointF>> m_moves;
    QHash<PagrexItem *, QPair<QSizeF, QSizeF>> m_resizes;
};
