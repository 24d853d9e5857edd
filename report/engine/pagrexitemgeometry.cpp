// How an item keeps its scene pixels and millimetres in step, shows its
// handles, and resizes and moves under the mouse with grid snapping.

#include "report/engine/pagrexitem.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/engine/pagrexunitconverter.h"

#include <QCursor>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr double kHandleHalf = 3;
constexpr int kNoHandle = 10;
// Below this extent the middle handles of the two edges along it are not drawn.
constexpr double kMiddleHandleExtent = 18;

PagrexSection *sectionOf(const QGraphicsItem *item)
{
    return qobject_cast<PagrexSection *>(item->scene());
}
}

void PagrexItem::setSnappedPos(const QPointF &scenePoint)
{
    PagrexSection *section = sectionOf(this);
    setPos(section ? section->snapGrid().snapToGrid(scenePoint) : scenePoint);
}

void PagrexItem::setSceneSize(const QSizeF &requested)
{
    if (qFuzzyCompare(requested.width(), m_data->sceneSize.width())
        && qFuzzyCompare(requested.height(), m_data->sceneSize.height()))
        return;
    prepareGeometryChange();
    const QSizeF minimum = minimumSize();
    m_data->sceneSize = QSizeF(qMax(requested.width(), minimum.width()), qMax(requested.height(), minimum.height()));
    // The millimetres follow the request, so a tiny item keeps its real size.
    const PagrexUnitConverter converter;
    m_data->size = QSizeF(converter.pixelToMm(requested.width()), converter.pixelToMm(requested.height()));
    update();
}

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
    setPos(scenePos() + QPointF(section->snapGrid().gridX, section->snapGrid().gridY));
}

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

void PagrexItem::storeGeometry()
{
    m_storedPos = scenePos();
    m_storedSize = sceneSize();
}

void PagrexItem::setupHandlePainter(QPainter *painter)
{
    painter->setPen(Qt::black);
    painter->setBrush(m_data->locked ? Qt::red : Qt::green);
    painter->setOpacity(0.5);
}

void PagrexItem::paintSelection(QPainter *painter)
{
    if (!isSelected())
        return;
    painter->save();
    setupHandlePainter(painter);
    const QSizeF size = m_data->sceneSize;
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
    const double w = size.width();
    const double h = size.height();
    QPointF centre;
    switch (handle) {
    case 0: centre = QPointF(0, 0); break;
    case 1: centre = QPointF(w / 2, 0); break;
    case 2: centre = QPointF(w, 0); break;
    case 3: centre = QPointF(w, h / 2); break;
    case 4: centre = QPointF(w, h); break;
    case 5: centre = QPointF(w / 2, h); break;
    case 6: centre = QPointF(0, h); break;
    case 7: centre = QPointF(0, h / 2); break;
    default: return QRectF();
    }
    return QRectF(centre - QPointF(kHandleHalf, kHandleHalf), QSizeF(2 * kHandleHalf, 2 * kHandleHalf));
}

void PagrexItem::updateCursor(int handle)
{
    if (handle > kNoHandle)
        return;
    if (!isSelected()) {
        setCursor(Qt::ArrowCursor);
        return;
    }
    static const Qt::CursorShape kShapes[] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::CrossCursor, Qt::CrossCursor, Qt::ArrowCursor,
    };
    setCursor(kShapes[handle < 0 ? kNoHandle : handle]);
}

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
    m_activeHandle = kNoHandle;
    for (int handle = 0; handle < kNoHandle; ++handle) {
        if (handleRect(handle, m_data->sceneSize).contains(event->pos())) {
            m_activeHandle = handle;
            updateCursor(handle);
        }
    }
    if (m_activeHandle == kNoHandle)
        setCursor(Qt::ArrowCursor);
}

void PagrexItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    if (!isSelected() || m_activeHandle == kNoHandle || m_data->locked || !sectionOf(this)) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // The event's own item position is mapped with the geometry of the
    // press; after a resize that moved the item it would be stale.
    resizeByHandle(mapFromScene(event->scenePos()));
}

void PagrexItem::resizeByHandle(const QPointF &position)
{
    PagrexSection *section = sectionOf(this);
    const double x = position.x();
    const double y = position.y();
    const double w = m_data->sceneSize.width();
    const double h = m_data->sceneSize.height();
    const double left = section->snapGrid().snapX(w - qMin(w, x));
    const double top = section->snapGrid().snapY(h - qMin(h, y));
    const double right = section->snapGrid().snapX(qMax(0.0, x));
    const double bottom = section->snapGrid().snapY(qMax(0.0, y));
    QSizeF size;
    QPointF shift;
    switch (m_activeHandle) {
    case 0: size = QSizeF(left, top); shift = QPointF(w - left, h - top); break;
    case 1: size = QSizeF(w, top); shift = QPointF(0, h - top); break;
    case 2: size = QSizeF(right, top); shift = QPointF(0, h - top); break;
    case 3: size = QSizeF(right, h); break;
    case 4: size = QSizeF(right, bottom); break;
    case 5: size = QSizeF(w, bottom); break;
    case 6: size = QSizeF(left, bottom); shift = QPointF(w - left, 0); break;
    case 7: size = QSizeF(left, h); shift = QPointF(w - left, 0); break;
    default: return; // a line's end points are the line's own
    }
    setSceneSize(size);
    if (!shift.isNull())
        moveBy(shift.x(), shift.y());
    notifySection();
}

void PagrexItem::mouseReleaseEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseReleaseEvent(event);
}

void PagrexItem::mouseDoubleClickEvent(QGraphicsSceneMouseEvent *event)
{
    QGraphicsItem::mouseDoubleClickEvent(event);
}

QVariant PagrexItem::itemChange(GraphicsItemChange change, const QVariant &value)
{
    PagrexSection *section = sectionOf(this);
    if (!section)
        return QGraphicsItem::itemChange(change, value);
    if (change == ItemPositionChange) {
        if (m_data->locked)
            return pos();
        const QPointF snapped = section->snapGrid().snapToGrid(value.toPointF());
        afterSnap(snapped);
        notifySection();
        return snapped;
    }
    if (change == ItemSelectedChange)
        m_storedPos = scenePos();
    return QGraphicsItem::itemChange(change, value);
}

void PagrexItem::notifySection()
{
    if (PagrexSection *section = sectionOf(this)) {
        section->sectionModified();
        section->itemChanged(this);
    }
}
