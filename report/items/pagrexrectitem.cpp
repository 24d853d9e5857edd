/*
 * Draws a rectangle with optional rounded corners, both in the report output and on the designer
 * canvas, and reads and writes its two corner radii. Output painting goes through fittedRect(),
 * which takes the item's output rectangle and changes its vertical extent for auto-height items;
 * the designer uses the plain scene size instead. Both paths end in drawShape(), so they treat the
 * radii alike. The shape base class handles the XML element itself and calls the two attribute
 * hooks here.
 */
#include "report/items/pagrexrectitem.h"

#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrexshapedata.h"

#include <QPainter>

using PagrexAttributeReading::readIfPresent;

const QString PagrexRectItem::kTag = QStringLiteral("rectangle");

namespace {
// Qt draws square corners when either radius is 0; a single radius given
// rounds the corners with it in both directions.
void drawShape(QPainter *painter, const QRectF &rect, const PagrexRectData *data)
{
    if (data->roundX <= 0 && data->roundY <= 0) {
        painter->drawRect(rect);
        return;
    }
    // A missing radius borrows the other one: roundX 8 with roundY 0 gives 8 by 8 corners, while 8
    // and 4 stay as given. At least one is positive here, so neither result can be 0.
    const int x = data->roundX > 0 ? data->roundX : data->roundY;
    const int y = data->roundY > 0 ? data->roundY : data->roundX;
    painter->drawRoundedRect(rect, x, y, Qt::AbsoluteSize);
}
}

PagrexRectItem::PagrexRectItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexShapeItem(new PagrexRectData(definition), parent)
{
    itemData()->tagName = kTag;
}

PagrexRectData *PagrexRectItem::rectData() const
{
    // The cast holds because the constructor hands the base class a PagrexRectData.
    return static_cast<PagrexRectData *>(itemData());
}

void PagrexRectItem::readShapeAttributes(PagrexXMLReader *reader)
{
    readIfPresent(reader, QStringLiteral("roundX"), rectData()->roundX);
    readIfPresent(reader, QStringLiteral("roundY"), rectData()->roundY);
}

void PagrexRectItem::writeShapeAttributes(PagrexXMLWriter *writer)
{
    const PagrexRectData *data = rectData();
    // A radius of 0 is the default of a new item, so leaving the attribute out loses nothing.
    if (data->roundX > 0)
        writer->writeIntAttribute(QStringLiteral("roundX"), data->roundX);
    if (data->roundY > 0)
        writer->writeIntAttribute(QStringLiteral("roundY"), data->roundY);
}

QRectF PagrexRectItem::fittedRect(PagrexOutput *output, const QPointF &origin) const
{
    const PagrexRectData *data = rectData();
    QRectF rect = outputRect(output, origin);
    if (!data->autoHeight)
        return rect;
    const PagrexUnitConverter &converter = output->unitConverter();
    switch (data->fitTo) {
    case 1:
        // The section height counts from the section's top, so the item's own offset comes off: a
        // 50 mm section with the item at 10 mm leaves 40 mm.
        rect.setHeight(converter.mmToPixel(data->sectionSize.height() - data->pos.y()));
        break;
    case 2:
        rect.setHeight(converter.mmToPixel(data->zoneSize.height()));
        break;
    case 3:
        if (data->director)
            rect.setBottom(converter.mmToPixel(data->director->page().pageFooterTop()));
        break;
    default:
        break;
    }
    // The piece beside a breaking item on this page.
    if (data->lastOutputRect.isValid()) {
        // This runs after the switch and so overrides its result; left edge and width stay as
        // outputRect() gave them.
        rect.setTop(data->lastOutputRect.top());
        rect.setHeight(data->lastOutputRect.height());
    }
    return rect;
}

void PagrexRectItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const PagrexRectData *data = rectData();
    const QRectF rect = fittedRect(output, origin);
    QPainter *painter = output->painter();
    if (painter && output->paintsItems()) {
        painter->save();
        painter->setPen(outputPen(output));
        painter->setBrush(data->brush);
        drawShape(painter, rect, data);
        painter->restore();
    }
    output->renderItem(this, rect);
}

void PagrexRectItem::setDefaultForEditor()
{
    setPen(QPen(Qt::black, 1, Qt::SolidLine));
    setSceneSize(QSizeF(36, 36));
}

void PagrexRectItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const PagrexRectData *data = rectData();
    painter->save();
    painter->setPen(designerPen());
    painter->setBrush(data->brush);
    // Item coordinates start at the item's own corner, hence the origin 0, 0.
    drawShape(painter, QRectF(QPointF(0, 0), data->sceneSize), data);
    painter->restore();
    paintSelection(painter);
}
