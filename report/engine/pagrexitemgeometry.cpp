// How an item keeps its scene pixels and millimetres in step, shows its
// handles, and resizes and moves under the mouse with grid snapping.

#include "report/engine/pagrexitem.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexitemhandles.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/engine/pagrexunitconverter.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int kNoHandle = PagrexItemHandles::kNoHandle;
// Below this extent the middle handles of the two edges along it are not drawn.
constexpr double kMiddleHandleExtent = 18;

// Null when the item is in no scene or in a scene that is not a section, so callers test the
// result before using it.
PagrexSection *sectionOf(const QGraphicsItem *item)
{
    return qobject_cast<PagrexSection *>(item->scene());
}

void notifySection(PagrexItem *item)
{
    if (PagrexSection *section = sectionOf(item)) {
        section->sectionModified();
        section->itemChanged(item);
    }
}
}

// A request equal to the current scene size on both axes is ignored. Otherwise the pixels are
// clamped but the millimetres are not: a request of 5 x 40 gives a 12 x 40 frame, while the stored
// width is the equivalent of 5 pixels.
void PagrexItem::setSceneSize(const QSizeF &requested)
{
    if (qFuzzyCompare(requested.width(), m_data->sceneSize.width())
        && qFuzzyCompare(requested.height(), m_data->sceneSize.height()))
        return;
    // Must run before sceneSize changes, because boundingRect() is computed from it and the scene
    // still needs the old area.
    prepareGeometryChange();
    const QSizeF minimum = PagrexItemHandles::minimumFrame();
    m_data->sceneSize = QSizeF(qMax(requested.width(), minimum.width()), qMax(requested.height(), minimum.height()));
    // The millimetres follow the request, so a tiny item keeps its real size.
    const PagrexUnitConverter converter;
    m_data->size = QSizeF(converter.pixelToMm(requested.width()), converter.pixelToMm(requested.height()));
    update();
}

void PagrexItem::setSnappedPos(const QPointF &scenePoint)
{
    PagrexSection *section = sectionOf(this);
    setPos(section ? section->snapGrid().snapToGrid(scenePoint) : scenePoint);
}

// Changes only the pixel size: the stored millimetres stay as they are, and the minimum frame is
// not applied.
void PagrexItem::setSizeMM(const QSizeF &mm)
{
    prepareGeometryChange();
    m_data->sceneSize = PagrexUnitConverter().mmToPixelSize(mm);
    update();
}

void PagrexItem::shiftByGridStep()
{
    PagrexSection *section = sectionOf(this);
    if (!section)
        return;
    const PagrexSnapGrid &grid = section->snapGrid();
    // With grid steps of 5 and 5, an item at (20, 30) is sent to (25, 35).
    setPos(scenePos() + QPointF(grid.gridX, grid.gridY));
}

// Rebuilds the pixels from the stored millimetres, the opposite direction to
// updateMetricGeometry().
void PagrexItem::updateSceneGeometry()
{
    updateSceneSize();
    updateScenePos();
}

void PagrexItem::updateSceneSize()
{
    setSizeMM(m_data->size);
}

void PagrexItem::updateScenePos()
{
    setPos(PagrexUnitConverter().mmToPixelPoint(m_data->pos));
}

// Records position and size together as the baseline of an edit; a selection change later
// overwrites only the position.
void PagrexItem::storeGeometry()
{
    m_handles.store(scenePos(), sceneSize());
}

void PagrexItem::setupHandlePainter(QPainter *painter)
{
    PagrexItemHandles::setupPainter(painter, m_data->locked);
}

void PagrexItem::paintSelection(QPainter *painter)
{
    if (!isSelected())
        return;
    // Keeps the handles' pen, brush and half opacity from leaking into whatever is painted next.
    painter->save();
    setupHandlePainter(painter);
    const QSizeF size = m_data->sceneSize;
    // An item 40 wide and 15 high skips handles 3 and 7 and still shows the other six.
    for (int handle = 0; handle < 8; ++handle) {
        const bool middleOfSide = handle == 3 || handle == 7;
        const bool middleOfTopOrBottom = handle == 1 || handle == 5;
        if ((middleOfSide && size.height() < kMiddleHandleExtent)
            || (middleOfTopOrBottom && size.width() < kMiddleHandleExtent))
            continue;
        painter->drawRect(handleRect(handle, size));
    }
    painter->restore();
}

QRectF PagrexItem::handleRect(int handle, const QSizeF &size) const
{
    return PagrexItemHandles::frameHandle(handle, size);
}

void PagrexItem::updateCursor(int handle)
{
    if (handle > kNoHandle)
        return;
    setCursor(isSelected() ? PagrexItemHandles::cursorShape(handle) : Qt::ArrowCursor);
}

// Follows the handles as well as the frame: they reach 3 pixels outside it, so a 100 x 50 item
// spans (-3, -3) to (103, 53).
QRectF PagrexItem::boundingRect() const
{
    return shape().boundingRect();
}

QPainterPath PagrexItem::shape() const
{
    QPainterPath path;
    path.addRect(QRectF(QPointF(0, 0), m_data->sceneSize));
    for (int handle = 0; handle < 8; ++handle)
        path.addRect(handleRect(handle, m_data->sceneSize));
    return path;
}

void PagrexItem::hoverMoveEvent(QGraphicsSceneHoverEvent *event)
{
    if (!isSelected()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    // Starting from the body clears a handle the mouse has left. The loop does not stop at a hit,
    // so where squares overlap the highest number wins. mouseMoveEvent() drags the handle left
    // active here.
    m_handles.setActive(kNoHandle);
    for (int handle = 0; handle < kNoHandle; ++handle) {
        if (handleRect(handle, m_data->sceneSize).contains(event->pos())) {
            m_handles.setActive(handle);
            updateCursor(handle);
        }
    }
    if (m_handles.active() == kNoHandle)
        setCursor(Qt::ArrowCursor);
}

void PagrexItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    PagrexSection *section = sectionOf(this);
    // Body drags go to Qt's own move, whose new positions come back through itemChange() to be
    // snapped, or refused for a locked item.
    if (!isSelected() || m_handles.active() == kNoHandle || m_data->locked || !section) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // The event's own item position is mapped with the geometry of the
    // press; after a resize that moved the item it would be stale.
    QSizeF size;
    QPointF shift;
    if (!m_handles.resize(mapFromScene(event->scenePos()), m_data->sceneSize, section->snapGrid(), size, shift))
        return;
    setSceneSize(size);
    // The shift moves the origin when a left or top handle is dragged, so the opposite edge stays
    // where it was.
    if (!shift.isNull())
        moveBy(shift.x(), shift.y());
    notifySection(this);
}

QVariant PagrexItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    PagrexSection *section = sectionOf(this);
    if (!section)
        return QGraphicsItem::itemChange(change, value);
    // Qt sends this before the item moves, and only if the item has the ItemSendsGeometryChanges
    // flag. The returned value is the position it takes, so returning pos() holds a locked item
    // still.
    if (change == ItemPositionChange) {
        if (m_data->locked)
            return pos();
        const QPointF snapped = section->snapGrid().snapToGrid(value.toPointF());
        // Both calls run while pos() still holds the old position, which is why afterSnap() is
        // handed the new one.
        afterSnap(snapped);
        notifySection(this);
        return snapped;
    }
    // Deselecting comes through here too. The stored size is left alone.
    if (change == ItemSelectedChange)
        m_handles.storePos(scenePos());
    return QGraphicsItem::itemChange(change, value);
}
