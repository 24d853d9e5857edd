/*
 * Keeps a straight line in two forms: its ends in millimetres (pos and toPos), which are read,
 * written and printed, and a pixel line, which the designer draws, hit-tests and drags.
 * updateSceneGeometry() derives the pixel line from the millimetres and updateMetricGeometry()
 * goes the other way; changing one form leaves the other as it was until the matching call.
 * Printing starts from the millimetre ends plus the origin, lets fitEnds() stretch them, then
 * draws and reports the result to the output.
 */
#include "report/items/pagrexlineitem.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexshapedata.h"

#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

const QString PagrexLineItem::kTag = QStringLiteral("line");

namespace {
constexpr int kFirstEnd = 8;
constexpr int kSecondEnd = 9;
}

PagrexLineItem::PagrexLineItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexShapeItem(new PagrexLineData(definition), parent)
{
    itemData()->tagName = kTag;
}

PagrexLineData *PagrexLineItem::lineData() const
{
    // The cast holds because the constructor hands the base class a PagrexLineData.
    return static_cast<PagrexLineData *>(itemData());
}

QLineF PagrexLineItem::line() const
{
    return lineData()->line;
}

void PagrexLineItem::setLine(const QLineF &line)
{
    if (lineData()->line == line)
        return;
    // The scene must hear of a geometry change before the line is altered, while the old bounds
    // still apply. An equal line returns earlier and causes no repaint.
    prepareGeometryChange();
    lineData()->line = line;
    update();
}

QLineF PagrexLineItem::storedLine() const
{
    return lineData()->storedLine;
}

QPointF PagrexLineItem::toPos() const
{
    return lineData()->toPos;
}

void PagrexLineItem::setToX(double mm)
{
    // Only the millimetre end changes here; the drawn line follows at the next
    // updateSceneGeometry().
    lineData()->toPos.setX(mm);
}

void PagrexLineItem::setToY(double mm)
{
    lineData()->toPos.setY(mm);
}

bool PagrexLineItem::isLineShape() const
{
    return true;
}

void PagrexLineItem::setPen(const QPen &pen)
{
    prepareGeometryChange();
    lineData()->pen = pen;
    update();
}

bool PagrexLineItem::hasRectGeometry() const
{
    return false;
}

void PagrexLineItem::setDefaultForEditor()
{
}

// Definition XML.

void PagrexLineItem::readShapeAttributes(PagrexXMLReader *reader)
{
    lineData()->pos = reader->readFromPoint();
    lineData()->toPos = reader->readToPoint();
}

void PagrexLineItem::writeShapeAttributes(PagrexXMLWriter *writer)
{
    writer->writeFromPoint(lineData()->pos);
    writer->writeToPoint(lineData()->toPos);
}

// Printing.

void PagrexLineItem::fitEnds(PagrexOutput *output, QPointF &p1, QPointF &p2) const
{
    const PagrexLineData *data = lineData();
    const PagrexUnitConverter &converter = output->unitConverter();
    if (data->autoHeight) {
        // The references let the code below move the upper or lower end whichever way the line was
        // drawn. At equal heights p1 counts as the upper end.
        const bool firstOnTop = p1.y() <= p2.y();
        QPointF &top = firstOnTop ? p1 : p2;
        QPointF &bottom = firstOnTop ? p2 : p1;
        // Measured from the upper end, so that a line drawn upwards also
        // reaches the bottom of its section.
        const double topMm = firstOnTop ? data->pos.y() : data->toPos.y();
        // A valid last output rectangle takes precedence over fitTo and sets both ends, not just
        // the lower one.
        if (data->lastOutputRect.isValid()) {
            top.setY(data->lastOutputRect.top());
            bottom.setY(data->lastOutputRect.bottom());
        } else {
            switch (data->fitTo) {
            case 1:
                // With a section 50 mm high and the upper end at 10 mm, the lower end lands 40 mm
                // below the upper one.
                bottom.setY(top.y() + converter.mmToPixel(data->sectionSize.height() - topMm));
                break;
            case 2:
                // The full zone height is measured from the upper end, with nothing taken off for
                // its offset.
                bottom.setY(top.y() + converter.mmToPixel(data->zoneSize.height()));
                break;
            case 3:
                // The footer top is used as an output position by itself, so the upper end is not
                // added. Without a director the lower end stays as drawn.
                if (data->director)
                    bottom.setY(converter.mmToPixel(data->director->page().pageFooterTop()));
                break;
            default:
                break;
            }
        }
    }
    if (data->pinToRight && data->reportDef) {
        const PagrexReportOptions &options = data->reportDef->options();
        // Only the end further right moves, so the line stretches to the margin instead of
        // shifting. On a page 210 mm wide with a right margin of 10 mm, that end goes to 200 mm.
        QPointF &right = p1.x() > p2.x() ? p1 : p2;
        right.setX(converter.mmToPixelF(options.pageWidth() - options.margins().right));
    }
}

void PagrexLineItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const PagrexLineData *data = lineData();
    const PagrexUnitConverter &converter = output->unitConverter();
    QPointF p1 = converter.mmToPixelPoint(data->pos + origin);
    QPointF p2 = converter.mmToPixelPoint(data->toPos + origin);
    fitEnds(output, p1, p2);
    QPainter *painter = output->painter();
    if (painter && output->paintsItems()) {
        painter->save();
        painter->setPen(outputPen(output));
        painter->drawLine(p1, p2);
        painter->restore();
    }
    // Runs even when nothing was painted, so the output still learns the item's extent. The ends
    // can come in either order, and normalizing turns a negative width or height positive.
    output->renderItem(this, QRectF(p1, p2).normalized());
}

// Designer geometry.

void PagrexLineItem::updateSceneGeometry()
{
    const PagrexUnitConverter converter;
    setLine(QLineF(converter.mmToPixelPoint(lineData()->pos), converter.mmToPixelPoint(lineData()->toPos)));
}

void PagrexLineItem::updateScenePos()
{
    // The position is part of both ends, so a move rebuilds the whole pixel line.
    updateSceneGeometry();
}

void PagrexLineItem::updateSceneSize()
{
}

void PagrexLineItem::updateMetricGeometry()
{
    // Works on a copy: the drag offset goes into the millimetre ends, while the pixel line itself
    // is not shifted.
    QLineF line = lineData()->line;
    if (!m_moveOffset.isNull())
        line.translate(m_moveOffset);
    const PagrexUnitConverter converter;
    lineData()->pos = converter.pixelToMmPoint(line.p1());
    lineData()->toPos = converter.pixelToMmPoint(line.p2());
}

void PagrexLineItem::storeGeometry()
{
    PagrexItem::storeGeometry();
    lineData()->storedLine = lineData()->line;
}

void PagrexLineItem::applyZoneOffset()
{
    // Both ends shift by the same offset, which keeps length and slope. removeZoneOffset() undoes
    // this exactly only while zoneOffset is unchanged in between.
    lineData()->pos -= lineData()->zoneOffset;
    lineData()->toPos -= lineData()->zoneOffset;
}

void PagrexLineItem::removeZoneOffset()
{
    lineData()->pos += lineData()->zoneOffset;
    lineData()->toPos += lineData()->zoneOffset;
}

void PagrexLineItem::afterSnap(const QPointF &snapped)
{
    m_moveOffset = snapped;
}

// The size is ignored because the handles sit on the ends of the line, which is why callers here
// pass an empty one. Any handle number other than 8 or 9 gives an empty rectangle.
QRectF PagrexLineItem::handleRect(int handle, const QSizeF &) const
{
    const QLineF &line = lineData()->line;
    QPointF centre;
    if (handle == kFirstEnd)
        centre = line.p1();
    else if (handle == kSecondEnd)
        centre = line.p2();
    else
        return QRectF();
    return PagrexItemHandles::square(centre);
}

void PagrexLineItem::paintSelection(QPainter *painter)
{
    if (!isSelected())
        return;
    painter->save();
    setupHandlePainter(painter);
    painter->drawRect(handleRect(kFirstEnd, QSizeF()));
    painter->drawRect(handleRect(kSecondEnd, QSizeF()));
    painter->restore();
}

QPainterPath PagrexLineItem::shape() const
{
    QPainterPath path;
    // A line whose ends coincide has an empty shape, so it offers no area to hit.
    if (lineData()->line.isNull())
        return path;
    const QRectF r1 = handleRect(kFirstEnd, QSizeF());
    const QRectF r2 = handleRect(kSecondEnd, QSizeF());
    // When the end squares share their x, the band is simply the upright rectangle around both.
    if (qFuzzyCompare(r1.x(), r2.x())) {
        path.addRect(r1.united(r2));
        return path;
    }
    QPolygonF band;
    band << r1.topLeft() << r1.topRight();
    // The corner order depends on which end is further left. A line from (0, 0) to (100, 50) takes
    // the first branch: out along the top right corners, back along the bottom left ones.
    if (r1.x() < r2.x())
        band << r2.topRight() << r2.bottomRight() << r2.bottomLeft() << r1.bottomLeft();
    else
        band << r1.bottomRight() << r2.bottomRight() << r2.bottomLeft() << r2.topLeft();
    path.addPolygon(band);
    path.closeSubpath();
    return path;
}

void PagrexLineItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    QPen pen = lineData()->pen;
    // A width that converts to 0 pixels is raised to 1, since Qt treats 0 as a cosmetic pen. The
    // change is made on a copy, so the stored pen keeps its width.
    pen.setWidth(qMax(1, PagrexUnitConverter().mmToPixel(lineData()->lineWidth)));
    painter->save();
    painter->setPen(pen);
    painter->drawLine(lineData()->line);
    painter->restore();
    paintSelection(painter);
}

void PagrexLineItem::mouseMoveEvent(QGraphicsSceneMouseEvent *event)
{
    auto *section = qobject_cast<PagrexSection *>(scene());
    const int handle = handles().active();
    // End dragging needs a section as the scene, a selected and unlocked line, an active end
    // handle and no Ctrl key; otherwise Qt's own item handling gets the event.
    if (!section || !isSelected() || (handle != kFirstEnd && handle != kSecondEnd) || lineData()->locked
        || (event->modifiers() & Qt::ControlModifier)) {
        QGraphicsItem::mouseMoveEvent(event);
        return;
    }
    // The line is held in item coordinates, so the mouse position is mapped into them before
    // snapping.
    const QPointF end = section->snapGrid().snapToGrid(mapFromScene(event->scenePos()));
    QLineF line = lineData()->line;
    if (handle == kFirstEnd)
        line.setP1(end);
    else
        line.setP2(end);
    // The new line is set before the section is notified, so that whoever reacts sees the moved
    // end.
    setLine(line);
    section->sectionModified();
    section->itemChanged(this);
}
