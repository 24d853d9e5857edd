/*
 * Declares a shape item with two separate drawing paths, one for report output and one for the
 * designer's canvas, plus its editor defaults.
 */
#pragma once

#include "report/items/pagrexshapeitem.h"

// An ellipse filling the item's rectangle.
class PagrexEllipseItem : public PagrexShapeItem
{
public:
    static const QString kTag; // "ellipse"

    explicit PagrexEllipseItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);

    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    void setDefaultForEditor() override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
};
