/*
 * Prints an ellipse into a report output and draws it on the designer's canvas, both from the
 * shape data's brush. Printing works in the output's rectangle with a pen made for that output,
 * while the canvas uses the scene size and the designer pen. Each path saves and restores the
 * painter around its drawing.
 */
#include "report/items/pagrexellipseitem.h"

#include "report/engine/pagrexoutput.h"
#include "report/items/pagrexshapedata.h"

#include <QPainter>

const QString PagrexEllipseItem::kTag = QStringLiteral("ellipse");

PagrexEllipseItem::PagrexEllipseItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexShapeItem(new PagrexEllipseData(definition), parent)
{
    itemData()->tagName = kTag;
}

void PagrexEllipseItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const QRectF rect = outputRect(output, origin);
    QPainter *painter = output->painter();
    if (painter && output->paintsItems()) {
        painter->save();
        painter->setPen(outputPen(output));
        painter->setBrush(shapeData()->brush);
        painter->drawEllipse(rect);
        painter->restore();
    }
    // Reached without a painter or with painting off too, so the output still gets the item's
    // rectangle.
    output->renderItem(this, rect);
}

void PagrexEllipseItem::setDefaultForEditor()
{
    setPen(QPen(Qt::black, 1, Qt::SolidLine));
    setSceneSize(QSizeF(12, 12));
}

void PagrexEllipseItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->save();
    painter->setPen(designerPen());
    painter->setBrush(shapeData()->brush);
    painter->drawEllipse(QRectF(QPointF(0, 0), sceneSize()));
    painter->restore();
    paintSelection(painter);
}
