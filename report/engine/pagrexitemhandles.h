#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <Qt>

class QPainter;
class PagrexSnapGrid;

// The designer's grip on one item: the handle under the mouse, what dragging
// one of the frame handles does to the item, and the geometry the item had
// when an edit began, which the undo commands measure the edit against.
// Handles 0 to 7 run clockwise from the top-left corner of the frame; 8 and 9
// are a line's ends; 10 is the item's body, where a drag moves it.
class PagrexItemHandles
{
public:
    static constexpr int kNoHandle = 10;

    // The square drawn and hit-tested for a handle at this point.
    static QRectF square(const QPointF &centre);
    // Frame handles only; any other number gives a null rectangle.
    static QRectF frameHandle(int handle, const QSizeF &sceneSize);
    static void setupPainter(QPainter *painter, bool locked);
    static Qt::CursorShape cursorShape(int handle);
    // The smallest scene size an item takes, which keeps its corner handles
    // apart.
    static QSizeF minimumFrame();

    int active() const { return m_active; }
    void setActive(int handle) { m_active = handle; }
    // The new size, and the shift that keeps the opposite edges still, when
    // the active frame handle is dragged to position (item coordinates);
    // false for a line's ends and the body, which do not resize.
    bool resize(const QPointF &position, const QSizeF &sceneSize, const PagrexSnapGrid &grid, QSizeF &size,
                QPointF &shift) const;

    QPointF storedPos() const { return m_storedPos; }
    QSizeF storedSize() const { return m_storedSize; }
    // Selecting records where a move starts; a resize also needs the size.
    void storePos(const QPointF &scenePos) { m_storedPos = scenePos; }
    void store(const QPointF &scenePos, const QSizeF &sceneSize);

private:
    int m_active = kNoHandle;
    QPointF m_storedPos;
    QSizeF m_storedSize;
};
