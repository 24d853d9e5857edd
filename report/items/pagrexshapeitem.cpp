/*
 * Holds what lines, rectangles and ellipses share: reading and writing pen, brush, line width and
 * stretch rule, and recolouring from expressions. All state lives in the shape data object, which
 * the painting code of each kind reads back through outputPen(), designerPen() and the brush.
 * updateDynamicProperties() writes its results into that same data, so it has to run before the
 * item is painted for them to show.
 */
#include "report/items/pagrexshapeitem.h"

#include "report/engine/pagrexitemprint.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrexshapedata.h"

#include <QPainterPath>

using PagrexAttributeReading::readIfPresent;

PagrexShapeItem::PagrexShapeItem(PagrexShapeData *data, QGraphicsItem *parent)
    : PagrexItem(data, parent)
{
}

PagrexShapeData *PagrexShapeItem::shapeData() const
{
    return static_cast<PagrexShapeData *>(itemData());
}

int PagrexShapeItem::fitToFromName(const QString &name)
{
    if (name == QLatin1String("section"))
        return 1;
    if (name == QLatin1String("zone"))
        return 2;
    if (name == QLatin1String("pfooter"))
        return 3;
    // Not positive, so read() leaves the stored rule alone for an absent or unknown name,
    // including the "none" that fitToName() can produce.
    return -1;
}

QString PagrexShapeItem::fitToName(int fitTo)
{
    switch (fitTo) {
    case 1: return QStringLiteral("section");
    case 2: return QStringLiteral("zone");
    case 3: return QStringLiteral("pfooter");
    default: return QStringLiteral("none");
    }
}

bool PagrexShapeItem::read(PagrexXMLReader *reader)
{
    // The result is not looked at here; the error check on the reader at the end decides what is
    // returned. Attributes must all be read before readElementText(), which moves the reader on to
    // the end of the element.
    PagrexItem::read(reader);
    PagrexShapeData *data = shapeData();
    reader->readPen(data->pen);
    if (!isLineShape())
        reader->readBrush(data->brush);
    data->lineWidth = reader->readLineWidth();
    const int fitTo = fitToFromName(reader->attributeString(QStringLiteral("fitTo")));
    if (fitTo > 0)
        data->fitTo = fitTo;
    readIfPresent(reader, QStringLiteral("dynFillColor"), data->dynFillColor);
    readIfPresent(reader, QStringLiteral("dynLineColor"), data->dynLineColor);
    readIfPresent(reader, QStringLiteral("dynLineWidth"), data->dynLineWidth);
    readShapeAttributes(reader);
    // Shapes carry no content; whatever text the element holds is dropped.
    reader->readElementText(QXmlStreamReader::SkipChildElements);
    return !reader->hasError();
}

// A shape reads no rows but through its print condition and dynamic geometry.
bool PagrexShapeItem::ownDataSourceIds(QStringList &) const
{
    return true;
}

bool PagrexShapeItem::write(PagrexXMLWriter *writer)
{
    const PagrexShapeData *data = shapeData();
    writer->writeStartElement(data->tagName);
    PagrexItem::write(writer);
    writer->writePen(data->pen);
    writer->writeLineWidth(data->lineWidth);
    if (!isLineShape())
        writer->writeBrush(data->brush);
    // The rule matters only for auto-height shapes, so it is stored only with them.
    if (data->autoHeight)
        writer->writeAttribute(QStringLiteral("fitTo"), fitToName(data->fitTo));
    if (!data->dynFillColor.isEmpty())
        writer->writeAttribute(QStringLiteral("dynFillColor"), data->dynFillColor);
    if (!data->dynLineColor.isEmpty())
        writer->writeAttribute(QStringLiteral("dynLineColor"), data->dynLineColor);
    if (!data->dynLineWidth.isEmpty())
        writer->writeAttribute(QStringLiteral("dynLineWidth"), data->dynLineWidth);
    writeShapeAttributes(writer);
    writer->writeEndElement();
    return true;
}

void PagrexShapeItem::readShapeAttributes(PagrexXMLReader *)
{
}

void PagrexShapeItem::writeShapeAttributes(PagrexXMLWriter *)
{
}

void PagrexShapeItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    PagrexItem::updateDynamicProperties(output, evaluator);
    PagrexShapeData *data = shapeData();
    QString result;
    // A name that is no colour gives an invalid colour for the row, as written.
    if (PagrexItemPrint::evaluateText(evaluator, data->dynLineColor, result))
        data->pen.setColor(QColor(result));
    if (PagrexItemPrint::evaluateText(evaluator, data->dynFillColor, result))
        data->brush.setColor(QColor(result));
    // Text that is no number converts to 0, which outputPen() turns into a cosmetic line.
    if (PagrexItemPrint::evaluateText(evaluator, data->dynLineWidth, result))
        data->lineWidth = result.toDouble();
}

QPainterPath PagrexShapeItem::opaqueArea() const
{
    // Graphics View may skip painting what an item reports as opaque, so a translucent or absent
    // fill must not claim its shape.
    if (shapeData()->brush.isOpaque())
        return shape();
    return QGraphicsItem::opaqueArea();
}

bool PagrexShapeItem::isLineShape() const
{
    return false;
}

void PagrexShapeItem::setBrush(const QBrush &brush)
{
    shapeData()->brush = brush;
    if (shapeData()->inDesigner)
        update();
}

void PagrexShapeItem::setPen(const QPen &pen)
{
    // Qt wants this call before anything that can alter the bounding rectangle, and an outline
    // can; a brush cannot, so setBrush() does without.
    prepareGeometryChange();
    shapeData()->pen = pen;
    if (shapeData()->inDesigner)
        update();
}

QPen PagrexShapeItem::pen() const
{
    return shapeData()->pen;
}

QBrush PagrexShapeItem::brush() const
{
    return shapeData()->brush;
}

QPen PagrexShapeItem::outputPen(PagrexOutput *output) const
{
    QPen pen = shapeData()->pen;
    const int width = output->unitConverter().mmToPixel(shapeData()->lineWidth);
    // The conversion to int drops the fraction: 2.4 pixels give 2, and 0.7 gives 0, which Qt draws
    // one pixel wide under any transformation.
    pen.setWidth(width < 1 ? 0 : width);
    return pen;
}

QPen PagrexShapeItem::designerPen() const
{
    QPen pen = shapeData()->pen;
    // An invisible outline still shows where the shape is.
    if (pen.style() == Qt::NoPen)
        pen = QPen(Qt::darkGray, 1, Qt::DotLine);
    pen.setWidth(PagrexUnitConverter().mmToPixel(shapeData()->lineWidth));
    return pen;
}
