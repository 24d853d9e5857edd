#pragma once

#include "report/items/pagrexshapeitem.h"

class PagrexRectData;

// A rectangle, optionally with rounded corners; with autoHeight it
// stretches to the bottom of its section or zone, or down to the page
// footer. The director also paints rows of alternating colour with it.
class PagrexRectItem : public PagrexShapeItem
{
public:
    static const QString kTag; // "rectangle"

    explicit PagrexRectItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);

    PagrexRectData *rectData() const;

    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    void setDefaultForEditor() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    // The rectangle painted for the origin, in output pixels, fitTo applied.
    QRectF fittedRect(PagrexOutput *output, const QPointF &origin) const;

protected:
    void readShapeAttributes(PagrexXMLReader *reader) override;
    void writeShapeAttributes(PagrexXMLWriter *writer) override;
};
