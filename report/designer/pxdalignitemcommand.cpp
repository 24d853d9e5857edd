/*
 * Keeps an old and a new value for each item moved or resized; redo applies the second of each
 * pair and undo the first. The items are held as plain pointers, so they must outlive the command.
 */
#include "report/designer/pxdalignitemcommand.h"

#include "report/engine/pagrexitem.h"

PxdAlignItemCommand::PxdAlignItemCommand(PxdSectionScene *scene)
    : PxdCommand(scene)
{
}

void PxdAlignItemCommand::addMove(PagrexItem *item, const QPointF &oldPos, const QPointF &newPos)
{
    m_moves.insert(item, qMakePair(oldPos, newPos));
}

void PxdAlignItemCommand::addResize(PagrexItem *item, const QSizeF &oldSize, const QSizeF &newSize)
{
    m_resizes.insert(item, qMakePair(oldSize, newSize));
}

// A hash has no fixed order, so no entry may depend on another having been applied.
void PxdAlignItemCommand::redo()
{
    for (auto it = m_moves.cbegin(); it != m_moves.cend(); ++it)
        it.key()->setPos(it.value().second);
    for (auto it = m_resizes.cbegin(); it != m_resizes.cend(); ++it)
        it.key()->setSceneSize(it.value().second);
}

void PxdAlignItemCommand::undo()
{
    for (auto it = m_moves.cbegin(); it != m_moves.cend(); ++it)
        it.key()->setPos(it.value().first);
    for (auto it = m_resizes.cbegin(); it != m_resizes.cend(); ++it)
        it.key()->setSceneSize(it.value().first);
}
