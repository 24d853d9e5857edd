#pragma once

#include "report/designer/pxdcommand.h"

#include <QLineF>
#include <QPointF>
#include <QRectF>

// Puts a new item into a scene. Without an item it creates one of the type
// code (0x20001 label ... 0x2000b table) with its first geometry and look;
// a kind with no item class (the chart tool, or a kind not built yet)
// creates nothing. A kind the section does not take fails with a message.
// Undone, the item leaves the scene (which still owns it); re-done it
// comes back, with the next z-value unless that is switched off (paste).
class PxdInsertItemCommand : public PxdCommand
{
public:
    PxdInsertItemCommand(PagrexItem *item, PxdSectionScene *scene, int typeCode, int customTypeId,
                         const QPointF &pos);

    void setLine(const QLineF &line) { m_line = line; }
    void setRect(const QRectF &rect) { m_rect = rect; }
    void setAssignZValue(bool assign) { m_assignZValue = assign; }

    // The element tag of an item type code; empty for codes without a kind.
    static QString tagOfType(int typeCode);

    void redo() override;
    void undo() override;

private:
    PagrexItem *createItem();
    void applyFirstGeometry(PagrexItem *item);

    int m_typeCode;
    int m_customTypeId;
    bool m_assignZValue = true;
    QPointF m_pos;
    QLineF m_line;
    QRectF m_rect;
};
