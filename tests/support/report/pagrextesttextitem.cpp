/*
 * Gives engine tests a report item whose text is a list of lines that can be measured, split into
 * pieces and painted. updateDynamicProperties fills m_lines from the evaluated text and rewinds
 * m_nextLine, so it has to run before adjustSize, nextPieceHeight and the paint calls, which work
 * from those lines. nextPieceHeight only books a piece in m_pieceLines; the next paintToOutput or
 * paintContinuation takes it through takePiece and moves m_nextLine on. Without a booking a paint
 * takes what is left.
 */
#include "support/report/pagrextesttextitem.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"

#include <QPainter>

const QString PagrexTestTextItem::kTag = QStringLiteral("testtext");
int PagrexTestTextItem::s_liveCount = 0;

PagrexTestTextItem::PagrexTestTextItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexItemData(kType, definition), parent)
{
    itemData()->tagName = kTag;
    ++s_liveCount;
}

PagrexTestTextItem::~PagrexTestTextItem()
{
    --s_liveCount;
}

void PagrexTestTextItem::registerKind()
{
    // The creator hands a new item to its caller without a parent.
    PagrexItemCreators::registerCreator(kTag, [](PagrexDef *definition) -> PagrexItem * {
        return new PagrexTestTextItem(definition);
    });
}

int PagrexTestTextItem::liveCount()
{
    return s_liveCount;
}

// Works on sceneSize, the on-screen size, while printing uses the millimetre size;
// updateMetricGeometry carries the first over into the second.
QRectF PagrexTestTextItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), itemData()->sceneSize);
}

void PagrexTestTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignTop, itemData()->text);
}

// The measured size counts only once adjustSize has marked it valid; until then an autoHeight item
// still reports its declared size.
QSizeF PagrexTestTextItem::printSize() const
{
    return itemData()->autoHeight && itemData()->measuredSizeValid ? itemData()->measuredSize
                                                                   : itemData()->size;
}

void PagrexTestTextItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    // Has to be worked out before takePiece, which changes both m_nextLine and m_pieceLines. A
    // fixed-height item printed in one go keeps its declared height; otherwise the rectangle is as
    // tall as the lines taken, so 2 lines of 5 mm give 10 mm.
    const bool wholeBox = m_pieceLines < 0 && m_nextLine == 0 && !itemData()->autoHeight;
    int lineCount = 0;
    m_paintedText = takePiece(lineCount);
    const double height = wholeBox ? itemData()->size.height() : lineCount * m_lineHeight;
    const PagrexUnitConverter &converter = output->unitConverter();
    const QRectF rect(converter.mmToPixelPoint(itemData()->pos + origin),
                      converter.mmToPixelSize(QSizeF(itemData()->size.width(), height)));
    const int type = output->outputType();
    const bool painting = type <= PagrexOutput::ImageOutput || type == PagrexOutput::PdfWriterOutput;
    // Text is drawn only for the output types listed above and when there is a painter;
    // setPaintRect and renderItem below run for the other outputs too.
    if (painting && output->painter()) {
        // A copy, because replace() changes the string in place and m_paintedText has to keep its
        // "|" separators.
        QString shown = m_paintedText;
        output->painter()->drawText(rect, Qt::AlignLeft | Qt::AlignTop, shown.replace(QLatin1Char('|'), QLatin1Char('\n')));
    }
    setPaintRect(rect);
    output->renderItem(this, rect);
}

// Uses up a piece just as paintToOutput does, so that hasContinuation comes to an end, but draws
// nothing and only counts the call.
void PagrexTestTextItem::paintContinuation(PagrexOutput *, const QPointF &)
{
    int lineCount = 0;
    takePiece(lineCount);
    ++m_continuationPaints;
}

QString PagrexTestTextItem::takePiece(int &lineCount)
{
    // Held at 0 so that a paint with no lines left takes an empty piece.
    const int left = qMax(0, m_lines.size() - m_nextLine);
    lineCount = m_pieceLines < 0 ? left : qMin(m_pieceLines, left);
    const QString piece = m_lines.mid(m_nextLine, lineCount).join(QLatin1Char('|'));
    m_nextLine += lineCount;
    // A booking is good for one paint; the next one takes the remainder unless nextPieceHeight is
    // asked again.
    m_pieceLines = -1;
    return piece;
}

void PagrexTestTextItem::adjustSize(PagrexOutput *)
{
    if (!itemData()->autoHeight)
        return;
    // Measures the full list of lines, not just those still to print: 3 lines of 5 mm make 15 mm.
    // The width stays as declared.
    itemData()->measuredSize = QSizeF(itemData()->size.width(), m_lines.size() * m_lineHeight);
    itemData()->measuredSizeValid = true;
}

// Returns 0 when no lines are left and -1 when some are left but not even one fits. It may be
// asked repeatedly before a paint, since it replaces the booking without moving m_nextLine.
double PagrexTestTextItem::nextPieceHeight(double available, PagrexOutput *)
{
    const int left = m_lines.size() - m_nextLine;
    if (left <= 0)
        return 0;
    // The small addend keeps a rounding error from costing a line: 0.3 / 0.1 comes out just under
    // 3 and would be cut to 2. With 12 mm available and 5 mm lines, 2 lines fit and 10 is
    // returned.
    const int fitting = int(available / m_lineHeight + 1e-9);
    const int count = qMin(fitting, left);
    if (count <= 0)
        return -1;
    m_pieceLines = count;
    return count * m_lineHeight;
}

bool PagrexTestTextItem::hasContinuation() const
{
    return m_nextLine < m_lines.size();
}

bool PagrexTestTextItem::read(PagrexXMLReader *reader)
{
    PagrexItemData *data = itemData();
    if (reader->hasAttribute(QStringLiteral("id")))
        data->setId(reader->attributeString(QStringLiteral("id")));
    data->resource = reader->attributeInt(QStringLiteral("resource"));
    data->isTemplate = reader->attributeBool(QStringLiteral("template"));
    data->printWhen = reader->attributeString(QStringLiteral("printWhen"));
    data->pos = reader->readPosition();
    data->size = reader->readSize();
    data->zoneId = reader->attributeInt(QStringLiteral("zoneID"));
    data->canBreak = reader->attributeBool(QStringLiteral("canBreak"));
    data->autoHeight = reader->attributeBool(QStringLiteral("autoHeight"));
    // Without the attribute the member's default of 5 mm stays.
    if (reader->hasAttribute(QStringLiteral("lineHeight")))
        m_lineHeight = reader->attributeDouble(QStringLiteral("lineHeight"));
    // Base 0 lets the code be written in decimal or, with a 0x prefix, in hexadecimal; text that
    // is no number gives 0.
    if (reader->hasAttribute(QStringLiteral("typeCode")))
        data->itemType = reader->attributeString(QStringLiteral("typeCode")).toInt(nullptr, 0);
    data->text = reader->readElementText();
    return !reader->hasError();
}

bool PagrexTestTextItem::write(PagrexXMLWriter *)
{
    return true;
}

void PagrexTestTextItem::setDefaultForEditor()
{
    itemData()->text = QStringLiteral("Text");
    itemData()->size = QSizeF(30, 6);
}

void PagrexTestTextItem::updateMetricGeometry()
{
    const PagrexUnitConverter converter;
    itemData()->pos = converter.pixelToMmPoint(scenePos());
    itemData()->size = converter.pixelToMmSize(itemData()->sceneSize);
}

void PagrexTestTextItem::updateDynamicProperties(PagrexOutput *, PagrexEvaluator *evaluator)
{
    // Evaluation works on a copy, so the item's own text keeps its expressions for the next
    // update. Without an evaluator the raw text is used.
    m_evaluatedText = itemData()->text;
    if (evaluator)
        evaluator->evaluate(m_evaluatedText);
    // Empty parts are kept: "a||b" is three lines, and an empty text is still one line high.
    m_lines = m_evaluatedText.split(QLatin1Char('|'));
    m_nextLine = 0;
    m_pieceLines = -1;
}

bool PagrexTestTextItem::isEmpty() const
{
    return m_empty;
}

bool PagrexTestTextItem::ownDataSourceIds(QStringList &) const
{
    return true;
}

void PagrexTestTextItem::runAssignments(PagrexEvaluator *)
{
    ++m_assignmentRuns;
}

bool PagrexTestTextItem::markupContent(PagrexMarkupContent &content) const
{
    content.kind = PagrexMarkupContent::TextContent;
    content.text = m_evaluatedText;
    return true;
}
