/*
 * Loads, saves, formats and paints one style record of the cross table. The item keeps a record
 * for each kind of cell and fills it through read(). While a table prints, the printing code puts
 * a value into the record and calls paint(), which takes its string from printedText(). The record
 * is therefore both the stored style and the carrier of the current value, so the value has to be
 * set before paint(). write() leaves out many settings that are at their defaults, and the
 * optional attributes that read() finds missing leave their fields as they were.
 */
#include "report/items/pagrexcrosstabcell.h"

#include "report/engine/pagrexdata.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrexvalueformatter.h"

#include <QPainter>

#include <cmath>

using PagrexAttributeReading::readIfPresent;

namespace {
constexpr double kDotRadiusMm = 0.75;
constexpr double kPi = 3.141592653;
const QString kBoolMarker = QStringLiteral(".");
const QString kNotAvailableMarker = QStringLiteral("NB");

// Kinds whose value goes through the formatter. Column and row headers belong here because
// placeCell() hands their title over as the value. The corner and the two summary headers print
// their fixed text.
bool isValueKind(int kind)
{
    switch (kind) {
    case PagrexCrossTabCell::ColumnHeader:
    case PagrexCrossTabCell::RowHeader:
    case PagrexCrossTabCell::Data:
    case PagrexCrossTabCell::SideSummaryData:
    case PagrexCrossTabCell::BottomSummaryData:
    case PagrexCrossTabCell::CrossSummaryData:
        return true;
    default:
        return false;
    }
}

// A listed output counts only while it has a painter. paint() relies on this check and uses the
// painter without testing it again.
bool paintsCells(const PagrexOutput *output)
{
    switch (output->outputType()) {
    case PagrexOutput::PreviewOutput:
    case PagrexOutput::QtPreviewOutput:
    case PagrexOutput::PrinterOutput:
    case PagrexOutput::PdfOutput:
    case PagrexOutput::SvgOutput:
    case PagrexOutput::ImageOutput:
    case PagrexOutput::PdfWriterOutput:
        return output->painter() != nullptr;
    default:
        return false;
    }
}
} // namespace

// The attributes are taken before the child loop, because moving on to a child leaves the start
// tag that carries them. The slot number "ct" is read by the item.
void PagrexCrossTabCell::read(PagrexXMLReader *reader)
{
    readIfPresent(reader, QStringLiteral("dt"), dataType);
    alignment = reader->readAlignment();
    reader->readFont(font);
    reader->readColorAttribute(QStringLiteral("foreColor"), foreColor);
    reader->readBrush(background);
    readIfPresent(reader, QStringLiteral("formatString"), formatString);
    readIfPresent(reader, QStringLiteral("wordbreak"), wordbreak);
    readIfPresent(reader, QStringLiteral("formatting"), formatting);
    // Goes into the same field as "formatting" and is read later, so it wins when both are
    // present.
    readIfPresent(reader, QStringLiteral("formatNum"), formatting);
    readIfPresent(reader, QStringLiteral("fieldWidth"), fieldWidth);
    if (reader->hasAttribute(QStringLiteral("format"))) {
        const QString text = reader->attributeString(QStringLiteral("format"));
        if (!text.isEmpty())
            format = text.at(0).toLatin1();
    }
    readIfPresent(reader, QStringLiteral("precision"), precision);
    if (reader->hasAttribute(QStringLiteral("fillChar"))) {
        const QString text = reader->attributeString(QStringLiteral("fillChar"));
        if (!text.isEmpty())
            fillChar = text.at(0);
    }
    readIfPresent(reader, QStringLiteral("localized"), localized);
    readIfPresent(reader, QStringLiteral("blankIfZero"), blankIfZero);
    readIfPresent(reader, QStringLiteral("bgMode"), bgMode);
    readIfPresent(reader, QStringLiteral("rotation"), rotation);
    // Each branch has to consume its element to the end tag, or the loop would meet that element's
    // children as the cell's own.
    while (PagrexAttributeReading::nextChildElement(reader)) {
        if (reader->name() == QLatin1String("border"))
            readBorder(reader);
        else if (reader->name() == QLatin1String("text"))
            text = reader->readElementText(QXmlStreamReader::SkipChildElements);
        else
            skipUnknownElement(reader);
    }
}

void PagrexCrossTabCell::readBorder(PagrexXMLReader *reader)
{
    const int position = reader->attributeInt(QStringLiteral("pos"));
    if (position >= 0 && position < PagrexCrossTabBorder::PositionCount) {
        PagrexCrossTabBorder &border = borders[position];
        readIfPresent(reader, QStringLiteral("enabled"), border.enabled);
        reader->readPen(border.pen);
        border.width = reader->readLineWidth();
    }
    // Needed for a position outside 0 to 3 as well, so that read() finds the next child. It comes
    // last because it moves the reader off the attributes.
    reader->readElementText(QXmlStreamReader::SkipChildElements);
}

void PagrexCrossTabCell::write(PagrexXMLWriter *writer) const
{
    writer->writeStartElement(QStringLiteral("cell"));
    writer->writeIntAttribute(QStringLiteral("ct"), kind);
    writer->writeIntAttribute(QStringLiteral("dt"), dataType);
    writer->writeAlignment(alignment);
    writer->writeFont(font);
    writer->writeBrush(background);
    if (!formatString.isEmpty())
        writer->writeAttribute(QStringLiteral("formatString"), formatString);
    if (wordbreak)
        writer->writeAttribute(QStringLiteral("wordbreak"), QStringLiteral("1"));
    writer->writeAttribute(QStringLiteral("foreColor"), foreColor.name());
    // The number settings are saved for a Num cell with formatting on. For other cells they are
    // left out, and a new record then reads back with its defaults, such as format 'f' and
    // precision -1.
    if (dataType == PagrexData::Num && formatting) {
        writer->writeAttribute(QStringLiteral("formatting"), QStringLiteral("1"));
        if (fieldWidth > 0)
            writer->writeIntAttribute(QStringLiteral("fieldWidth"), fieldWidth);
        writer->writeAttribute(QStringLiteral("format"), QString(QLatin1Char(format)));
        if (precision >= 0)
            writer->writeIntAttribute(QStringLiteral("precision"), precision);
        if (fillChar != QLatin1Char(' '))
            writer->writeAttribute(QStringLiteral("fillChar"), QString(fillChar));
        if (blankIfZero)
            writer->writeAttribute(QStringLiteral("blankIfZero"), QStringLiteral("1"));
        if (localized)
            writer->writeAttribute(QStringLiteral("localized"), QStringLiteral("1"));
    }
    if (bgMode == 1)
        writer->writeIntAttribute(QStringLiteral("bgMode"), bgMode);
    if (rotation != 0)
        writer->writeDoubleAttribute(QStringLiteral("rotation"), rotation);
    if (!text.isEmpty())
        writer->writeTextElement(QStringLiteral("text"), text);
    // Disabled sides are written too, so that their pen and width survive saving and loading.
    for (int position = 0; position < PagrexCrossTabBorder::PositionCount; ++position) {
        const PagrexCrossTabBorder &border = borders[position];
        writer->writeStartElement(QStringLiteral("border"));
        writer->writeIntAttribute(QStringLiteral("pos"), position);
        writer->writeBoolAttribute(QStringLiteral("enabled"), border.enabled);
        writer->writePen(border.pen);
        writer->writeLineWidth(border.width);
        writer->writeEndElement();
    }
    writer->writeEndElement();
}

QString PagrexCrossTabCell::printedText() const
{
    if (!isValueKind(kind))
        return text;
    PagrexValueFormatter formatter(dataType, value);
    formatter.formatting = formatting;
    formatter.localized = localized;
    formatter.fieldWidth = fieldWidth;
    formatter.numberFormat = format;
    formatter.precision = precision;
    formatter.fillChar = fillChar;
    formatter.blankIfZero = blankIfZero;
    formatter.dateFormat = formatString;
    formatter.argTemplate = formatString;
    formatter.alignment = alignment;
    QString printed;
    formatter.format(printed);
    return printed;
}

void PagrexCrossTabCell::paint(PagrexOutput *output, const QRectF &rect, double padding) const
{
    if (!paintsCells(output))
        return;
    QPainter *painter = output->painter();
    painter->save();
    // A copy is scaled, since the same record paints many cells and keeps the designed size.
    QFont cellFont = font;
    output->scaleFontToResolution(cellFont);
    painter->setFont(cellFont);
    if (bgMode == 1) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(background);
        painter->drawRect(rect);
    }
    QString shown = printedText();
    // With the text "NB" a value of -1 prints as "N.B.", while 0 or 12 prints formatted as usual.
    if (dataType == PagrexData::Num && text == kNotAvailableMarker && value.toDouble() < 0)
        shown = QStringLiteral("N.B.");
    // The dot takes the place of the formatted text: true paints it in the text colour, false
    // leaves just background and borders.
    if (dataType == PagrexData::Bool && text == kBoolMarker) {
        if (value.toBool()) {
            const double radius = output->unitConverter().mmToPixel(kDotRadiusMm);
            painter->setPen(Qt::NoPen);
            painter->setBrush(foreColor);
            painter->drawEllipse(rect.center(), radius, radius);
        }
    } else if (!shown.isEmpty()) {
        painter->save();
        painter->setPen(foreColor);
        painter->setBrush(Qt::NoBrush);
        QRectF layout = rect;
        if (rotation != 0) {
            // Turned about the centre, the text is laid out in the size the
            // cell has in the turned frame, so that it stays inside the cell.
            const double radians = rotation * kPi / 180;
            // At 90 degrees the sine is 1 and the cosine about 0, so a cell 80 wide and 20 high is
            // laid out 20 wide and 80 high, from (-10, -40) around the centre. At 30 degrees 0.5
            // is below 0.87 and the size stays as it is.
            const bool transposed = std::fabs(std::sin(radians)) > std::fabs(std::cos(radians));
            const QSizeF size = transposed ? rect.size().transposed() : rect.size();
            painter->translate(rect.center());
            painter->rotate(rotation);
            layout = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
        }
        // Applied in the turned frame: at 90 degrees the padding lies at the cell's top and bottom
        // edges.
        if (padding > 0)
            layout.adjust(padding, 0, -padding, 0);
        int flags = alignment;
        if (wordbreak)
            flags |= Qt::TextWordWrap;
        painter->drawText(layout, flags, shown);
        // Takes back the shift and turn, so that the borders are drawn along the upright cell
        // rectangle.
        painter->restore();
    }
    for (int position = 0; position < PagrexCrossTabBorder::PositionCount; ++position) {
        const PagrexCrossTabBorder &border = borders[position];
        if (!border.enabled)
            continue;
        QPen pen = border.pen;
        const double width = output->unitConverter().mmToPixelF(border.width);
        // At 4 pixels per mm a width of 0.1 mm would be 0.4 pixels and is raised to 1.
        pen.setWidthF(width < 1 ? 1 : width);
        painter->setPen(pen);
        switch (position) {
        case PagrexCrossTabBorder::Top:
            painter->drawLine(rect.topLeft(), rect.topRight());
            break;
        case PagrexCrossTabBorder::Right:
            painter->drawLine(rect.topRight(), rect.bottomRight());
            break;
        case PagrexCrossTabBorder::Bottom:
            painter->drawLine(rect.bottomRight(), rect.bottomLeft());
            break;
        default:
            painter->drawLine(rect.bottomLeft(), rect.topLeft());
            break;
        }
    }
    painter->restore();
}
