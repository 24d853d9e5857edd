/*
 * Changes the selected items of several section scenes in one go. The align methods differ just in
 * the step they pass to arrange, which gathers the selection, picks the reference and lets the
 * step record old and new values in one command; pushing that command on the undo stack is what
 * runs it. Stacking and locking write to the items directly instead. itemSelected must hear of
 * selections as they happen, or arrange falls back to the first item in the list.
 */
#include "report/designer/pxditemarranger.h"

#include "report/designer/pxdalignitemcommand.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <QUndoStack>

PxdItemArranger::PxdItemArranger(const QList<PxdDesignSection *> &sections, QUndoStack *undoStack, QObject *parent)
    : QObject(parent)
    , m_sections(sections)
    , m_undoStack(undoStack)
{
}

// Order is by section, then as the scene lists its own selection; a section without a scene is
// skipped.
QList<PagrexItem *> PxdItemArranger::selectedItemsInOrder() const
{
    QList<PagrexItem *> list;
    for (PxdDesignSection *ds : m_sections) {
        if (ds->sectionScene())
            list << ds->sectionScene()->selectedReportItems();
    }
    return list;
}

void PxdItemArranger::itemSelected(PagrexItem *item)
{
    if (!item) {
        m_firstSelectedItem = nullptr;
        return;
    }
    // Once a second item is selected the count is 2, and the first one stays the reference.
    if (selectedItemsInOrder().size() == 1)
        m_firstSelectedItem = item;
}

template <typename Step>
void PxdItemArranger::arrange(Step step)
{
    const QList<PagrexItem *> items = selectedItemsInOrder();
    if (items.isEmpty())
        return;
    // The remembered first item counts only while it is still selected: a
    // deleted or cut one is no reference.
    PagrexItem *reference = items.contains(m_firstSelectedItem) ? m_firstSelectedItem : items.first();
    auto *command = new PxdAlignItemCommand(qobject_cast<PxdSectionScene *>(items.first()->scene()));
    for (PagrexItem *item : items) {
        if (item != reference)
            step(command, reference, item);
    }
    // The stack takes over the command and calls its redo at once, so the steps above need not
    // move anything themselves.
    m_undoStack->push(command);
}

void PxdItemArranger::alignLeft()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addMove(item, item->pos(), QPointF(ref->pos().x(), item->pos().y()));
    });
}

void PxdItemArranger::alignRight()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        // Right edges meet: a reference at x 100 with width 50 and an item 30 wide give 100 + 50 -
        // 30 = 120, and both end at 150.
        const double x = ref->pos().x() + ref->boundingRect().width() - item->boundingRect().width();
        c->addMove(item, item->pos(), QPointF(x, item->pos().y()));
    });
}

void PxdItemArranger::alignTop()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addMove(item, item->pos(), QPointF(item->pos().x(), ref->pos().y()));
    });
}

void PxdItemArranger::alignBottom()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        const double y = ref->pos().y() + ref->boundingRect().height() - item->boundingRect().height();
        c->addMove(item, item->pos(), QPointF(item->pos().x(), y));
    });
}

// The items share a horizontal centre line, so y changes and x stays: a reference at y 40, 20
// high, and an item 10 high give 40 + 10 - 5 = 45.
void PxdItemArranger::alignHCenter()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        const double y = ref->pos().y() + ref->boundingRect().height() / 2 - item->boundingRect().height() / 2;
        c->addMove(item, item->pos(), QPointF(item->pos().x(), y));
    });
}

void PxdItemArranger::alignVCenter()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        const double x = ref->pos().x() + ref->boundingRect().width() / 2 - item->boundingRect().width() / 2;
        c->addMove(item, item->pos(), QPointF(x, item->pos().y()));
    });
}

void PxdItemArranger::alignSameWidth()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addResize(item, item->sceneSize(), QSizeF(ref->sceneSize().width(), item->sceneSize().height()));
    });
}

void PxdItemArranger::alignSameHeight()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addResize(item, item->sceneSize(), QSizeF(item->sceneSize().width(), ref->sceneSize().height()));
    });
}

// Z-values go straight to the items; the pushed command only marks the step.
void PxdItemArranger::stack(int sign)
{
    const QList<PagrexItem *> items = selectedItemsInOrder();
    if (items.isEmpty())
        return;
    for (PagrexItem *item : items) {
        if (auto *section = qobject_cast<PxdSectionScene *>(item->scene()))
            item->setZValue(sign * section->nextItemNumber());
    }
    m_undoStack->push(new PxdAlignItemCommand(qobject_cast<PxdSectionScene *>(items.first()->scene())));
}

void PxdItemArranger::bringToFront()
{
    stack(1);
}

void PxdItemArranger::sendToBack()
{
    stack(-1);
}

// No command is pushed, so the lock state is not part of the undo history; update repaints the
// item.
void PxdItemArranger::setSelectedItemsLocked(bool locked)
{
    const QList<PagrexItem *> items = selectedItemsInOrder();
    for (PagrexItem *item : items) {
        item->itemData()->locked = locked;
        item->update();
    }
}
