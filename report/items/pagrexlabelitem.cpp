/*
 * Measures, draws and stores a styled text that may exist in several languages, for labels and for
 * kinds built on them. read() takes attributes, then content, and finally keeps a copy of the
 * style; per row, updateDynamicProperties() may change the live style, and a failing format brings
 * the copy back. text() chooses the language and displayText() chooses what the item kind prints.
 * Measuring and output painting share displayText() and textFlags(), so a measured size fits the
 * text drawn later.
 */
#include "report/items/pagrexlabelitem.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexcondformatstyle.h"
#include "report/items/pagrexlabeldata.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

const QString PagrexLabelItem::kTag = QStringLiteral("label");

namespace {
const QLatin1String kNeutralLanguage("00");
}

// For a kind other than the plain label the caller must supply the data, because otherwise the
// base is handed null.
PagrexLabelItem::PagrexLabelItem(int itemType, PagrexDef *definition, QGraphicsItem *parent,
                                 PagrexLabelData *data)
    : PagrexItem(data ? data : itemType == PagrexLabelItemType ? new PagrexLabelData(itemType, definition) : nullptr,
                 parent)
{
    // Only the plain label gets its tag here. The definition is set again because data passed in
    // may have been built without one.
    if (itemType == PagrexLabelItemType) {
        itemData()->tagName = kTag;
        itemData()->reportDef = definition;
    }
}

PagrexLabelItem::PagrexLabelItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexLabelItem(PagrexLabelItemType, definition, parent)
{
}

PagrexLabelData *PagrexLabelItem::labelData() const
{
    return static_cast<PagrexLabelData *>(itemData());
}

QFont &PagrexLabelItem::font()
{
    // A reference into the live style: a change shows at once, but restoreStyle() undoes it unless
    // saveStyle() is called afterwards.
    return labelData()->style.font;
}

bool PagrexLabelItem::markupContent(PagrexMarkupContent &content) const
{
    const PagrexLabelData *data = labelData();
    content.kind = PagrexMarkupContent::TextContent;
    content.text = displayText();
    content.font = data->style.font;
    content.foreColor = data->style.foreColor;
    content.backColor = data->style.backColor;
    // bgDesign is left out because that fill is shown in the designer only.
    content.filled = data->style.bgMode == 1;
    content.alignment = data->style.alignment;
    content.wordWrap = data->wordbreak;
    content.styledPerRow = data->cf;
    return true;
}

QString PagrexLabelItem::displayText() const
{
    // A label prints its text in the current language, a field its formatted value. Any other kind
    // gets an empty text here.
    switch (itemData()->itemType) {
    case PagrexLabelItemType: return text();
    case PagrexFieldItemType: return labelData()->displayText;
    default: return QString();
    }
}

QString PagrexLabelItem::currentLanguage() const
{
    const PagrexDef *definition = itemData()->reportDef;
    return definition ? definition->options().currentLanguage() : QString(kNeutralLanguage);
}

// Texts and translations.

QString PagrexLabelItem::text() const
{
    // Looking up adds nothing: an empty entry would decide how the text is saved.
    const QMap<QString, QString> &translations = labelData()->translations;
    QString shown = translations.value(currentLanguage());
    const PagrexDef *definition = itemData()->reportDef;
    // With role 0 a missing text is replaced by that of the first language: if the current
    // language is "de" without an entry and the first is "en", the "en" text is shown. With any
    // other role it stays empty.
    if (shown.isEmpty() && definition && definition->options().languageRole() == 0)
        shown = translations.value(definition->options().firstLanguage());
    return shown;
}

void PagrexLabelItem::setText(const QString &text, const QString &language)
{
    // Holds whichever text was set last, in any language; text() reads only the translations. An
    // empty language means the current one, not the neutral one, and an entry under anything but
    // "00" makes the next save write translations.
    itemData()->text = text;
    labelData()->translations[language.isEmpty() ? currentLanguage() : language] = text;
}

bool PagrexLabelItem::isEmpty() const
{
    return text().isEmpty();
}

int PagrexLabelItem::textFlags() const
{
    // Alignment and word wrap use separate bits, so one number carries both to Qt. Measuring and
    // drawing must use the same flags, or the lines would break at different places.
    return labelData()->style.alignment | (labelData()->wordbreak ? int(Qt::TextWordWrap) : 0);
}

// Measuring.

QRectF PagrexLabelItem::outputTextRect(PagrexOutput *output) const
{
    const PagrexLabelData *data = labelData();
    QPaintDevice *device = output->device();
    // Measured on the output's own device where there is one, because the same font covers a
    // different number of pixels on a printer than on the screen.
    const QFontMetricsF metrics = device ? QFontMetricsF(data->style.font, device) : QFontMetricsF(data->style.font);
    const PagrexUnitConverter &converter = output->unitConverter();
    QRectF start(converter.mmToPixelPoint(data->pos), converter.mmToPixelSize(data->size));
    if (data->reportDef) {
        const PagrexReportOptions &options = data->reportDef->options();
        // setLeft() keeps the right edge and so changes the width: an item from 30 to 80 mm with a
        // left margin of 10 mm becomes 70 mm wide.
        if (data->pinToLeft)
            start.setLeft(converter.mmToPixelF(options.margins().left));
        // Replaces the width, also the one just changed by pinToLeft. With a page of 210 mm,
        // margins of 10 mm and an x of 30 mm it is 210 - 10 - 10 - 30 = 160 mm.
        if (data->pinToRight)
            start.setWidth(converter.mmToPixelF(options.pageWidth() - options.margins().right
                                                - options.margins().left - data->pos.x()));
    }
    QRectF rect = metrics.boundingRect(start, textFlags(), displayText());
    // The text decides only the height; the width stays the item's. The 0.7 mm added below leaves
    // a little room under the last line.
    rect.setWidth(start.width());
    rect.setHeight(rect.height() + converter.mmToPixel(0.7));
    return rect;
}

void PagrexLabelItem::adjustSize(PagrexOutput *output)
{
    PagrexLabelData *data = labelData();
    // Only items whose size may follow the text or the page are measured, and a valid result is
    // not measured again.
    if (!output || !(data->autoHeight || data->pinToLeft || data->pinToRight) || data->measuredSizeValid)
        return;
    // Kept in millimetres, so the result does not depend on the output's resolution.
    data->measuredSize = output->unitConverter().pixelToMmSize(outputTextRect(output).size());
    // The first pass measures with the null output; the real pass measures again.
    data->measuredSizeValid = output->outputType() != PagrexOutput::NullOutput;
}

QRectF PagrexLabelItem::designerTextRect() const
{
    const QFontMetricsF metrics(labelData()->style.font);
    return metrics.boundingRect(QRectF(QPointF(0, 0), itemData()->sceneSize), textFlags(), displayText());
}

void PagrexLabelItem::adjustSizeInDesigner()
{
    if (!scene())
        return;
    // The item only ever grows here: 100 by 18 with a text of 130 by 15 becomes 130 by 18.
    const QRectF rect = designerTextRect();
    const QSizeF current = sceneSize();
    setSceneSize(QSizeF(qMax(current.width(), rect.width()), qMax(current.height(), rect.height())));
}

// Painting.

void PagrexLabelItem::rotatePainter(QPainter *painter, const QPointF &topLeft, const QSizeF &textSize)
{
    const int r = labelData()->rotation;
    // Kept in single precision with this constant, as templates were laid out with it.
    const float s = std::sin(float(r) * 3.14159f / 180.0f);
    const double w = textSize.width();
    const double h = textSize.height();
    // The pivot lies half the text height, times the sine, from the corner on both axes. For a
    // height of 20 at 90 degrees it is (10, 10), and the turned text fills a column 20 wide and as
    // tall as the text is long, starting at the same corner. That is why 90 needs no case below.
    const QPointF shifted = topLeft + QPointF(s * h * 0.5, s * h * 0.5);
    painter->translate(shifted);
    painter->rotate(r);
    painter->translate(-shifted);
    // These shifts run along the turned axes. At 180 degrees the sine is about 0, so the text
    // would land left of and above the corner; moving by -w and -h brings it back over its own
    // rectangle. Angles without a case get no correction.
    switch (r) {
    case 180: painter->translate(-w, -h); break;
    case 270: painter->translate(-w, 0); break;
    case 315: painter->translate(-0.5 * w, 2 * h); break;
    default: break;
    }
}

void PagrexLabelItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const PagrexLabelData *data = labelData();
    const QRectF rect = outputRect(output, origin);
    QPainter *painter = output->painter();
    if (painter && output->paintsItems()) {
        // Font and pen stay for the next item; a turn or a fill changes more,
        // which the next item must not inherit.
        const bool ownState = data->rotation != 0 || data->style.bgMode == 1;
        if (ownState)
            painter->save();
        output->useItemFont(data->style.font, true);
        if (data->rotation != 0)
            rotatePainter(painter, rect.topLeft(), outputTextRect(output).size());
        // Drawn after the turn, so that the background turns with the text, and before the text,
        // which it would otherwise cover.
        if (data->style.bgMode == 1) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(QBrush(data->style.backColor));
            painter->drawRect(rect);
        }
        // Has to follow the fill, which leaves the painter without a pen; text is drawn with the
        // pen.
        output->useTextColor(data->style.foreColor);
        // TextDontClip lets a text longer than its rectangle run over the edge instead of being
        // cut.
        painter->drawText(rect, textFlags() | Qt::TextDontClip, displayText());
        if (ownState)
            painter->restore();
    }
    // Reached even when nothing was painted, so outputs without a painter still receive the item
    // and its rectangle.
    output->renderItem(this, rect);
}

QRectF PagrexLabelItem::boundingRect() const
{
    return PagrexItem::boundingRect();
}

void PagrexLabelItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    // Shows text() rather than displayText(). A pen of width 0 is cosmetic and stays one pixel
    // wide at every zoom.
    paintInDesigner(painter, QPen(Qt::darkGray, 0, Qt::DotLine), PagrexUnitConverter().dpiToScreenRatio(), text());
}

void PagrexLabelItem::paintInDesigner(QPainter *painter, const QPen &framePen, double fontRatio,
                                      const QString &shown)
{
    const PagrexLabelData *data = labelData();
    QFont shownFont = data->style.font;
    const double size = shownFont.pointSizeF() * fontRatio;
    // A font sized in pixels reports a point size of -1; it is left as it is.
    if (size > 0)
        shownFont.setPointSizeF(size);
    painter->save();
    painter->setFont(shownFont);
    painter->setPen(framePen);
    // bgDesign fills the background here even when the printed label is transparent.
    const bool filled = data->style.bgMode == 1 || data->style.bgDesign;
    painter->setBrush(filled ? QBrush(data->style.backColor) : QBrush(Qt::NoBrush));
    const QRectF frame(QPointF(0, 0), data->sceneSize);
    painter->drawRect(frame);
    // Starts one pixel further right so that the text does not touch the frame line.
    const QRectF textRect = frame.adjusted(1, 0, 0, 0);
    painter->setPen(QPen(data->style.foreColor, 1));
    if (data->rotation != 0) {
        // Set before the turn, so the clip stays upright and the turned text is cut at the item's
        // own edges.
        painter->setClipRect(textRect);
        rotatePainter(painter, QPointF(0, 0), designerTextRect().size());
    }
    painter->drawText(textRect, textFlags(), shown);
    painter->restore();
    // Follows restore(), so the selection marks are neither turned nor clipped.
    paintSelection(painter);
}

void PagrexLabelItem::setDefaultForEditor()
{
    setSceneSize(QSizeF(120, 18));
    // The empty language stores the sample text under the current language.
    setText(itemData()->itemType == PagrexFieldItemType ? tr("Field") : tr("Text label"), QString());
}

// Per row.

void PagrexLabelItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    // Without an evaluator the style left by the previous row stays in force.
    if (labelData()->cf && evaluator)
        applyRowStyle(evaluator);
    PagrexItem::updateDynamicProperties(output, evaluator);
}

// A style stays for the following rows until a later line changes it; a
// failing format falls back to the definition's style for the row.
void PagrexLabelItem::applyRowStyle(PagrexEvaluator *evaluator)
{
    PagrexLabelStyle &style = labelData()->style;
    PagrexCondFormatStyle record;
    // Starts from the font in use, so a format that changes one property keeps the others.
    record.font = style.font;
    if (!applyConditionalFormat(record, labelData()->cfCode, evaluator)) {
        restoreStyle();
        return;
    }
    // Only what the format really set is taken over; the record's other values must not overwrite
    // the style.
    if (record.fontChanged)
        style.font = record.font;
    if (record.colorSet)
        style.foreColor = record.color;
    if (record.backgroundSet)
        style.backColor = record.backgroundColor;
}

void PagrexLabelItem::runAssignments(PagrexEvaluator *evaluator)
{
    // Hands over the code and the evaluator but no style record, so the label's look does not
    // change here.
    if (labelData()->cf)
        runConditionalAssignments(labelData()->cfCode, evaluator);
}

void PagrexLabelItem::saveStyle()
{
    // Has to be repeated after a lasting change of the style, or the next restoreStyle() brings
    // back the older one.
    labelData()->savedStyle = labelData()->style;
}

void PagrexLabelItem::restoreStyle()
{
    labelData()->style = labelData()->savedStyle;
}

// Definition XML.

bool PagrexLabelItem::read(PagrexXMLReader *reader)
{
    PagrexItem::read(reader);
    // Attributes come before the content, because readContent() leaves the start element and needs
    // the tr and cf flags set here.
    readLabelAttributes(reader);
    readFieldAttributes(reader);
    readContent(reader, reader->attributeBool(QStringLiteral("hasParameters")));
    // Last, so that the copy contains everything the definition said.
    saveStyle();
    return !reader->hasError();
}

void PagrexLabelItem::readLabelAttributes(PagrexXMLReader *reader)
{
    PagrexLabelData *data = labelData();
    reader->readFont(data->style.font);
    // Without alignment attributes the label keeps its own left-top default.
    if (reader->hasAttribute(QStringLiteral("alignment")) || reader->hasAttribute(QStringLiteral("alignmentH"))
        || reader->hasAttribute(QStringLiteral("alignmentV")))
        data->style.alignment = reader->readAlignment();
    if (reader->hasAttribute(QStringLiteral("rotation")))
        data->rotation = reader->attributeInt(QStringLiteral("rotation"));
    if (reader->hasAttribute(QStringLiteral("wordbreak")))
        data->wordbreak = reader->attributeBool(QStringLiteral("wordbreak"));
    reader->readColorAttribute(QStringLiteral("forecolor"), data->style.foreColor);
    reader->readColorAttribute(QStringLiteral("backcolor"), data->style.backColor);
    // Only "tr" means transparent; any other value fills, including the "fb" that
    // writeLabelAttributes() puts out.
    if (reader->hasAttribute(QStringLiteral("bgMode")))
        data->style.bgMode = reader->attributeString(QStringLiteral("bgMode")) == QLatin1String("tr") ? 0 : 1;
    // A missing attribute keeps the value the data already has.
    auto readBool = [reader](const char *name, bool &target) {
        const QString attribute = QString::fromLatin1(name);
        if (reader->hasAttribute(attribute))
            target = reader->attributeBool(attribute);
    };
    readBool("bgDesign", data->style.bgDesign);
    readBool("hideRepeated", data->hideRepeated);
    readBool("tr", data->tr);
    readBool("cf", data->cf);
    if (reader->hasAttribute(QStringLiteral("fillchar"))) {
        // Only the first character counts, so "*-" gives '*'. An empty attribute gives a null
        // character, not the default space.
        const QByteArray fill = reader->attributeString(QStringLiteral("fillchar")).toLatin1();
        data->fillChar = fill.isEmpty() ? QChar() : QChar::fromLatin1(fill.at(0));
    }
}

// One walk over the children: parameters, translations, the format code,
// and otherwise the text itself, which may follow the parameters.
void PagrexLabelItem::readContent(PagrexXMLReader *reader, bool withParameters)
{
    PagrexLabelData *data = labelData();
    // With either flag the texts stand in "tr" elements, and loose characters between the children
    // are ignored.
    const bool children = data->tr || data->cf;
    QVariantMap parameters;
    QString plain;
    while (!reader->atEnd()) {
        reader->readNext();
        // Each child is read up to its own end element, so an end element met here is the item's
        // own.
        if (reader->isEndElement())
            break;
        if (reader->isStartElement()) {
            const QStringRef name = reader->name();
            if (withParameters && (name == QLatin1String("par") || name == QLatin1String("parameter")))
                reader->readTypedValue(parameters);
            else if (children && name == QLatin1String("tr"))
                readChildElements(reader);
            else if (children && name == QLatin1String("cf"))
                readChildElements(reader);
            else
                skipUnknownElement(reader);
        } else if (!children && reader->isCharacters() && !(withParameters && reader->isWhitespace())) {
            // Text can arrive in several pieces and is joined. Blanks between parameters are taken
            // for indentation and dropped; without parameters they count, so a label made only of
            // spaces keeps them.
            plain += reader->text();
        }
    }
    // In the other form readChildElements() has already set the texts.
    if (!children)
        setText(plain, QString());
    for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
        data->parameters.insert(it.key(), it.value());
}

// Called on a "tr" or "cf" start element.
void PagrexLabelItem::readChildElements(PagrexXMLReader *reader)
{
    if (reader->name() == QLatin1String("cf")) {
        // Reading the text leaves the reader on the child's end element, which the loop in
        // readContent() relies on.
        labelData()->cfCode = reader->readElementText();
        return;
    }
    // Without a language the text is the neutral one, matching writeChildElements(), which omits
    // the attribute for it.
    const QString language = reader->hasAttribute(QStringLiteral("lang"))
        ? reader->attributeString(QStringLiteral("lang")) : QString(kNeutralLanguage);
    setText(reader->readElementText(), language);
}

void PagrexLabelItem::readFieldAttributes(PagrexXMLReader *)
{
}

// Its value comes through the evaluator, from the current rows only.
bool PagrexLabelItem::ownDataSourceIds(QStringList &) const
{
    return true;
}

bool PagrexLabelItem::write(PagrexXMLWriter *writer)
{
    PagrexLabelData *data = labelData();
    writer->writeStartElement(data->tagName);
    PagrexItem::write(writer);
    // Also recomputes the tr and cf flags, which decide below between child elements and plain
    // text, so it has to run first.
    writeLabelAttributes(writer);
    writeFieldAttributes(writer);
    if (hasParameters()) {
        // The flag tells read() to expect parameters. It is an attribute and must be out before
        // the list that follows it.
        writer->writeAttribute(QStringLiteral("hasParameters"), QStringLiteral("true"));
        writer->writeParameterList(data->parameters);
    }
    if (data->tr || data->cf)
        writeChildElements(writer);
    else
        writer->writeCharacters(text());
    writer->writeEndElement();
    return true;
}

void PagrexLabelItem::writeLabelAttributes(PagrexXMLWriter *writer)
{
    PagrexLabelData *data = labelData();
    const PagrexLabelStyle &style = data->style;
    writer->writeFont(style.font);
    writer->writeAlignment(style.alignment);
    if (data->rotation != 0)
        writer->writeAttribute(QStringLiteral("rotation"), QString::number(data->rotation));
    if (data->wordbreak)
        writer->writeAttribute(QStringLiteral("wordbreak"), QStringLiteral("true"));
    // Black is the default and is left out; read() keeps it when the attribute is missing.
    if (style.foreColor != QColor(Qt::black))
        writer->writeAttribute(QStringLiteral("forecolor"), style.foreColor.name());
    // The back colour is saved only where a fill uses it, in the output or in the designer.
    if (style.bgMode == 1) {
        writer->writeAttribute(QStringLiteral("bgMode"), QStringLiteral("fb"));
        writer->writeAttribute(QStringLiteral("backcolor"), style.backColor.name());
    } else if (style.bgDesign) {
        writer->writeAttribute(QStringLiteral("backcolor"), style.backColor.name());
    }
    if (style.bgDesign)
        writer->writeAttribute(QStringLiteral("bgDesign"), QStringLiteral("true"));
    if (data->hideRepeated)
        writer->writeAttribute(QStringLiteral("hideRepeated"), QStringLiteral("true"));
    if (!data->fillChar.isNull() && data->fillChar != QLatin1Char(' '))
        writer->writeAttribute(QStringLiteral("fillchar"), QString(data->fillChar));
    // Plain text is enough only for a single neutral entry. "00" alone gives false; "de" alone, or
    // "00" with "de", gives true, because plain text could not name the language.
    data->tr = !(data->translations.size() == 1 && data->translations.contains(kNeutralLanguage));
    if (data->tr)
        writer->writeBoolAttribute(QStringLiteral("tr"), true);
    // Follows the code itself, so a label whose code was removed loses the flag with the next
    // save.
    data->cf = !data->cfCode.isEmpty();
    if (data->cf)
        writer->writeBoolAttribute(QStringLiteral("cf"), true);
}

void PagrexLabelItem::writeChildElements(PagrexXMLWriter *writer)
{
    // Written with the format code too: a label with code keeps its text only here.
    PagrexLabelData *data = labelData();
    for (auto it = data->translations.constBegin(); it != data->translations.constEnd(); ++it) {
        // An empty translation is not saved; on reading, a missing entry and an empty one both
        // show as empty.
        if (it.value().isEmpty())
            continue;
        writer->writeStartElement(QStringLiteral("tr"));
        if (it.key() != kNeutralLanguage)
            writer->writeAttribute(QStringLiteral("lang"), it.key());
        writer->writeCharacters(it.value());
        writer->writeEndElement();
    }
    // The flag was recomputed by writeLabelAttributes(), so the element appears exactly when there
    // is code.
    if (data->cf)
        writer->writeTextElement(QStringLiteral("cf"), data->cfCode);
}

void PagrexLabelItem::writeFieldAttributes(PagrexXMLWriter *)
{
}
