/*
 * Turns a handle number into a place, a cursor and a resize rule for the item that owns this
 * object. The item sets the active handle while the mouse hovers; resize() then reads it to decide
 * which edges follow the mouse. It changes nothing itself: the new size and shift go back to the
 * item, which applies them. The stored position and size are separate state that resizing does not
 * touch.
 */
#include "report/engine/pagrexitemhandles.h"

#include "report/engine/pagrexsnapgrid.h"

#include <QPainter>

namespace {
constexpr double kHandleHalf = 3;
constexpr double kMinimumScenePixels = 12;
}

QRectF PagrexItemHandles::square(const QPointF &centre)
{
    return QRectF(centre - QPointF(kHandleHalf, kHandleHalf), QSizeF(2 * kHandleHalf, 2 * kHandleHalf));
}

QRectF PagrexItemHandles::frameHandle(int handle, const QSizeF &sceneSize)
{
    const double w = sceneSize.width();
    const double h = sceneSize.height();
    switch (handle) {
    case 0: return square(QPointF(0, 0));
    case 1: return square(QPointF(w / 2, 0));
    case 2: return square(QPointF(w, 0));
    case 3: return square(QPointF(w, h / 2));
    case 4: return square(QPointF(w, h));
    case 5: return square(QPointF(w / 2, h));
    case 6: return square(QPointF(0, h));
    case 7: return square(QPointF(0, h / 2));
    default: return QRectF();
    }
}

void PagrexItemHandles::setupPainter(QPainter *painter, bool locked)
{
    painter->setPen(Qt::black);
    painter->setBrush(locked ? Qt::red : Qt::green);
    painter->setOpacity(0.5);
}

Qt::CursorShape PagrexItemHandles::cursorShape(int handle)
{
    static const Qt::CursorShape kShapes[] = {
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::SizeFDiagCursor, Qt::SizeVerCursor, Qt::SizeBDiagCursor, Qt::SizeHorCursor,
        Qt::CrossCursor, Qt::CrossCursor, Qt::ArrowCursor,
    };
    // Opposite handles share a shape, as both drag along the same line. A number outside 0 to 10
    // gets the body's arrow, which keeps the index inside the table.
    return kShapes[handle < 0 || handle > kNoHandle ? kNoHandle : handle];
}

QSizeF PagrexItemHandles::minimumFrame()
{
    return QSizeF(kMinimumScenePixels, kMinimumScenePixels);
}

bool PagrexItemHandles::resize(const QPointF &position, const QSizeF &sceneSize, const PagrexSnapGrid &grid,
                               QSizeF &size, QPointF &shift) const
{
    const double x = position.x();
    const double y = position.y();
    const double w = sceneSize.width();
    const double h = sceneSize.height();
    // Left and top are extents measured back from the fixed right and bottom edges, and right and
    // bottom are measured from the origin. Dragging past the fixed edge gives 0 before snapping,
    // not a negative size.
    const double left = grid.snapX(w - qMin(w, x));
    const double top = grid.snapY(h - qMin(h, y));
    const double right = grid.snapX(qMax(0.0, x));
    const double bottom = grid.snapY(qMax(0.0, y));
    shift = QPointF();
    switch (m_active) {
    // With w = 100 and the mouse at x = 20, left is 80 if the grid leaves it so, and the shift of
    // 20 keeps the right edge at 100.
    case 0: size = QSizeF(left, top); shift = QPointF(w - left, h - top); break;
    case 1: size = QSizeF(w, top); shift = QPointF(0, h - top); break;
    case 2: size = QSizeF(right, top); shift = QPointF(0, h - top); break;
    case 3: size = QSizeF(right, h); break;
    case 4: size = QSizeF(right, bottom); break;
    case 5: size = QSizeF(w, bottom); break;
    case 6: size = QSizeF(left, bottom); shift = QPointF(w - left, 0); break;
    case 7: size = QSizeF(left, h); shift = QPointF(w - left, 0); break;
    // The size is left unset here, so the caller must not use it after false.
    default: return false;
    }
    return true;
}

void PagrexItemHandles::store(const QPointF &scenePos, const QSizeF &sceneSize)
{
    m_storedPos = scenePos;
    m_storedSize = sceneSize;
}
