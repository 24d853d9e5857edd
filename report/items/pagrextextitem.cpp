/*
 * Holds a rich-text block in a QTextDocument, fills it from the definition, a file or a URL,
 * measures it and paints it whole or piece by piece. Reading leaves column and parameter content
 * to the evaluator, which updateDynamicProperties calls. For a split block, nextPieceHeight marks
 * the lines that fit, and paintLines paints or skips them and moves the cursor, so the two must
 * alternate. The cursor counts blocks and lines of the current layout, so the document has to be
 * laid out for the output before a piece is measured. Font scaling starts from the unscaled HTML
 * kept beside the document.
 */
#include "report/items/pagrextextitem.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexhttpclient.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrextextdata.h"

#include "bounded/boundedtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QPainter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextStream>

using PagrexAttributeReading::readIfPresent;

const QString PagrexTextItem::kTag = QStringLiteral("text");

PagrexTextItem::PagrexTextItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexTextData(definition), parent)
{
    itemData()->tagName = kTag;
    textData()->document = new BoundedTextDocument;
}

// The item owns the document, so it is deleted here. The data object still exists after this body,
// hence the cleared pointer instead of a dangling one.
PagrexTextItem::~PagrexTextItem()
{
    delete textData()->document;
    textData()->document = nullptr;
}

PagrexTextData *PagrexTextItem::textData() const
{
    // The cast holds because the constructor hands the base class a PagrexTextData.
    return static_cast<PagrexTextData *>(itemData());
}

QTextDocument *PagrexTextItem::document() const
{
    return textData()->document;
}

QList<int> PagrexTextItem::availableResources() const
{
    return {PagrexStaticResource, PagrexDataSourceResource, PagrexParameterResource, PagrexFileResource,
            PagrexFileFromDataSourceResource, PagrexUrlResource};
}

// Content.

void PagrexTextItem::setDocumentContent(const QString &text)
{
    PagrexTextData *data = textData();
    QTextDocument *doc = data->document;
    // Font and style sheet must be set before setHtml: a default style sheet has no effect on
    // content that is already in the document.
    if (data->useFont) {
        doc->setDefaultFont(data->font);
        doc->setDefaultStyleSheet(
            QStringLiteral("body, a, p { color: %1; }").arg(data->foreColor.name(QColor::HexRgb)));
    }
    doc->clear();
    m_contentHtml = data->plain ? plainTextToHtml(text) : text;
    // Both copies start equal, as the document now shows the unscaled HTML. scaleHtmlFontSizes
    // compares against this one to decide whether the document needs replacing.
    m_shownHtml = m_contentHtml;
    doc->setHtml(m_contentHtml);
    // New content makes the old measurement useless; without this, adjustSize would return early
    // and keep the former height.
    data->measuredSizeValid = false;
}

QString PagrexTextItem::sourceText() const
{
    return textData()->sourceText;
}

void PagrexTextItem::setSourceText(const QString &text)
{
    textData()->sourceText = text;
}

// In text mode through a text stream: the locale's encoding, unless a
// byte-order mark names another.
bool PagrexTextItem::readSourceFile(const QString &fileName, QString &text) const
{
    QFile file(fileName);
    // On an empty name or a file that cannot be opened, text is left untouched, so callers keep
    // what they had.
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    text = in.readAll();
    return true;
}

bool PagrexTextItem::isPlainText() const
{
    return textData()->plain;
}

bool PagrexTextItem::keepsPosAndSize() const
{
    return textData()->defPosAndSize;
}

QString PagrexTextItem::markupText() const
{
    const PagrexTextData *data = textData();
    return data->isTemplate ? data->value().toString() : data->sourceText;
}

bool PagrexTextItem::isEmpty() const
{
    const PagrexTextData *data = textData();
    // An ordinary item is judged by its source text alone, while a template counts as empty only
    // when the document is empty and no value has been set.
    if (!data->isTemplate)
        return data->sourceText.isEmpty();
    return data->document->isEmpty() && data->value().isNull();
}

bool PagrexTextItem::markupContent(PagrexMarkupContent &content) const
{
    const PagrexTextData *data = textData();
    content.kind = PagrexMarkupContent::RichTextContent;
    // Taken from the value or the source text and not from the document, whose HTML may carry
    // sizes scaled for the preview.
    content.text = markupText();
    content.font = data->font;
    content.foreColor = data->foreColor;
    content.useFont = data->useFont;
    return true;
}

void PagrexTextItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    if (evaluator) {
        const int type = output ? output->outputType() : -1;
        // For the two HTML outputs the evaluated text is collected in a string and stored as the
        // item's value, which markupText returns for templates. An empty result leaves the
        // previous value in place. Without an output the type is -1, which takes the other branch.
        if (type == PagrexOutput::HtmlOutput || type == PagrexOutput::ExcelHtmlOutput) {
            QString result;
            evaluator->evaluateTextItem(this, &result);
            if (!result.isEmpty())
                itemData()->setValue(result, itemData()->dataType());
        } else {
            evaluator->evaluateTextItem(this);
        }
    }
    PagrexItem::updateDynamicProperties(output, evaluator);
}

// Definition XML.

bool PagrexTextItem::read(PagrexXMLReader *reader)
{
    // The base class comes first because readContent below chooses by the resource kind. All
    // attributes must be read before readElementText, which moves the reader on to the end tag.
    PagrexItem::read(reader);
    PagrexTextData *data = textData();
    reader->readFont(data->font);
    readIfPresent(reader, QStringLiteral("useFont"), data->useFont);
    readIfPresent(reader, QStringLiteral("sizeFix"), data->sizeFix);
    readIfPresent(reader, QStringLiteral("defPosAndSize"), data->defPosAndSize);
    readIfPresent(reader, QStringLiteral("plain"), data->plain);
    readIfPresent(reader, QStringLiteral("markdown"), data->markdown);
    reader->readColorAttribute(QStringLiteral("forecolor"), data->foreColor);
    readContent(reader->readElementText(QXmlStreamReader::SkipChildElements));
    return !reader->hasError();
}

void PagrexTextItem::readContent(const QString &content)
{
    PagrexTextData *data = textData();
    // What the element's text means depends on the resource: the content itself for static and
    // template items, otherwise a column, parameter, file name or URL that is kept in text. For
    // columns and parameters the document stays as it is here.
    switch (data->resource) {
    case PagrexStaticResource:
    case PagrexTemplateResource:
        data->sourceText = content;
        setDocumentContent(data->sourceText);
        break;
    case PagrexDataSourceResource:
    case PagrexFileFromDataSourceResource:
    case PagrexParameterResource:
    case PagrexUrlFromDataSourceResource:
        data->text = content;
        break;
    case PagrexFileResource:
        data->text = content;
        // If the file cannot be read, its name is still kept, so writing the definition does not
        // lose it.
        if (readSourceFile(content, data->sourceText))
            setDocumentContent(data->sourceText);
        break;
    case PagrexUrlResource: {
        data->text = content;
        PagrexHttpClient client;
        // The data is read straight after the call and decoded as UTF-8. An empty download gives
        // an empty document.
        client.download(content);
        data->sourceText = QString::fromUtf8(client.data());
        setDocumentContent(data->sourceText);
        client.clearData();
        break;
    }
    default:
        break;
    }
}

// Its content comes through the evaluator, from the current rows only.
bool PagrexTextItem::ownDataSourceIds(QStringList &) const
{
    return true;
}

bool PagrexTextItem::write(PagrexXMLWriter *writer)
{
    const PagrexTextData *data = textData();
    writer->writeStartElement(data->tagName);
    // Attributes have to be written before any characters, since an XML writer closes the start
    // tag at the first text.
    PagrexItem::write(writer);
    writer->writeAttribute(QStringLiteral("useFont"), data->useFont ? QStringLiteral("true") : QStringLiteral("false"));
    if (data->useFont) {
        writer->writeFont(data->font);
        writer->writeAttribute(QStringLiteral("forecolor"), data->foreColor.name(QColor::HexRgb));
    }
    // Flags that are off are left out; on reading, a missing attribute leaves the data's default,
    // which is false for these four.
    auto writeIfSet = [writer](const char *name, bool on) {
        if (on)
            writer->writeAttribute(QString::fromLatin1(name), QStringLiteral("true"));
    };
    writeIfSet("sizeFix", data->sizeFix);
    writeIfSet("defPosAndSize", data->defPosAndSize);
    writeIfSet("plain", data->plain);
    writeIfSet("markdown", data->markdown);
    // Fetched content is not written for the other resources, just the name or URL it comes from.
    // The range test depends on the order of the resource enumeration, so a value inserted between
    // its two ends is written this way too.
    if (data->resource == PagrexStaticResource || data->resource == PagrexTemplateResource)
        writer->writeCharacters(data->sourceText);
    else if (data->resource >= PagrexDataSourceResource && data->resource <= PagrexUrlFromDataSourceResource)
        writer->writeCharacters(data->text);
    writer->writeEndElement();
    return true;
}

// Geometry and measuring.

void PagrexTextItem::setSceneSize(const QSizeF &size)
{
    QTextDocument *doc = document();
    doc->setTextWidth(size.width());
    // The page size must be set after the text width, because setTextWidth resets the page height
    // to -1, meaning a layout without page breaks.
    if (textData()->sizeFix)
        doc->setPageSize(size);
    PagrexItem::setSceneSize(size);
}

void PagrexTextItem::setDefaultForEditor()
{
    setSceneSize(QSizeF(120, 19));
}

void PagrexTextItem::adjustSizeInDesigner()
{
    QTextDocument *doc = document();
    // The document picks a width that suits its content, and the item then takes over the
    // resulting size.
    doc->adjustSize();
    setSceneSize(doc->size());
}

// The document is laid out on the output's device at the item's width (or
// page size); the preview's font scaling comes first, so that the lines
// measured are the lines painted.
void PagrexTextItem::layOut(PagrexOutput *output)
{
    PagrexTextData *data = textData();
    QTextDocument *doc = data->document;
    scaleHtmlFontSizes(output);
    doc->documentLayout()->setPaintDevice(output->device());
    const PagrexUnitConverter &converter = output->unitConverter();
    QSizeF size = converter.mmToPixelSize(data->size);
    // A pinned item reaches from its own x to the right margin, whatever its stored width. With a
    // 210 mm page, margins of 10 mm on both sides and x at 50 mm, the width is 210 - 10 - 10 - 50
    // = 140 mm.
    if (data->pinToRight && data->reportDef) {
        const PagrexReportOptions &options = data->reportDef->options();
        size.setWidth(converter.mmToPixelF(options.pageWidth() - options.margins().right - options.margins().left
                                           - data->pos.x()));
    }
    if (data->sizeFix)
        doc->setPageSize(size);
    else
        doc->setTextWidth(size.width());
}

void PagrexTextItem::adjustSize(PagrexOutput *output)
{
    PagrexTextData *data = textData();
    // A valid measurement is reused until setDocumentContent clears the flag, so the document is
    // not laid out again on each call.
    if (data->measuredSizeValid)
        return;
    layOut(output);
    // The height gets 0.7 mm on top of the laid-out size; the width is unchanged.
    data->measuredSize = output->unitConverter().pixelToMmSize(data->document->size()) + QSizeF(0, 0.7);
    // A counting pass measures on its own device: the real output measures again.
    data->measuredSizeValid = output->outputType() != PagrexOutput::NullOutput;
}

void PagrexTextItem::scaleHtmlFontSizes(PagrexOutput *output)
{
    // Outputs other than the preview keep the document as it is; a null output stands for the
    // designer and uses a default converter's ratio.
    if (output && output->outputType() != PagrexOutput::PreviewOutput)
        return;
    const double ratio = output ? output->unitConverter().dpiToScreenRatio() : PagrexUnitConverter().dpiToScreenRatio();
    static const QRegularExpression kSize(QStringLiteral("font-size:[0-9]+\\.[0-9][0-9]"));
    QString html = m_contentHtml;
    int from = 0;
    QRegularExpressionMatch match;
    while ((match = kSize.match(html, from)).hasMatch()) {
        const QString whole = match.captured(0);
        // The prefix "font-size:" has 10 characters, so this takes the digits between the colon
        // and the point. With a ratio of 1.5, "font-size:12.00" gives 12 and becomes
        // "font-size:18".
        const int points = whole.mid(10, whole.indexOf(QLatin1Char('.')) - 10).toInt();
        const QString scaled = QStringLiteral("font-size:%1").arg(QString::number(points * ratio, 'g'));
        html.replace(match.capturedStart(), whole.size(), scaled);
        // The search goes on behind the replacement, so a scaled size is not matched and scaled a
        // second time.
        from = match.capturedStart() + scaled.size();
    }
    // Setting the HTML rebuilds the document and its layout, so it is skipped when the document
    // already shows this text.
    if (html == m_shownHtml)
        return;
    m_shownHtml = html;
    document()->setHtml(html);
}

// Breaking across pages.

bool PagrexTextItem::hasContinuation() const
{
    return m_startBlock >= 0;
}

double PagrexTextItem::nextPieceHeight(double available, PagrexOutput *output)
{
    // Returns before the cursor is touched, so a continuation already under way survives a call
    // with no room.
    if (available < 0)
        return -1;
    // Without a cursor the piece starts at the very first line. Measuring does not move the start,
    // so a repeated call before painting measures the same piece again.
    if (m_startBlock < 0 || m_startLine < 0) {
        m_startBlock = 0;
        m_startLine = 0;
    }
    m_endBlock = -1;
    m_endLine = -1;
    const PagrexUnitConverter &converter = output->unitConverter();
    QTextDocument *doc = document();
    const double margin = converter.pixelToMm(doc->documentMargin());
    double used = 0;
    bool full = false;
    for (QTextBlock block = doc->findBlockByNumber(m_startBlock); block.isValid() && !full; block = block.next()) {
        const QTextLayout *layout = block.layout();
        if (!layout)
            continue;
        const int first = block.blockNumber() == m_startBlock ? m_startLine : 0;
        for (int n = first; n < layout->lineCount(); ++n) {
            const double height = converter.pixelToMm(layout->lineAt(n).height());
            // One margin is reserved beside the lines. With 20 mm available, a 1 mm margin and 6
            // mm lines, three lines need 19 mm and fit, a fourth would need 25 mm; the result is
            // 18 + 1 = 19.
            if (available < used + height + margin) {
                full = true;
                break;
            }
            used += height;
            m_endBlock = block.blockNumber();
            m_endLine = n;
        }
    }
    if (m_endBlock >= 0)
        return used + margin;
    // Nothing fitted, so the cursor is cleared and hasContinuation answers false, even if earlier
    // pieces were already painted.
    m_startBlock = -1;
    m_startLine = -1;
    return -1;
}

void PagrexTextItem::paintLines(PagrexOutput *output, const QPointF &topLeft, bool skip)
{
    QTextDocument *doc = document();
    QPainter *painter = output->painter();
    const double margin = doc->documentMargin();
    QPointF at(topLeft.x(), topLeft.y() + margin);
    double height = margin;
    const int lastBlock = doc->blockCount() - 1;
    int walkedBlock = -1;
    bool endedBlock = false;
    for (int b = m_startBlock; b >= 0 && b <= m_endBlock; ++b) {
        const QTextBlock block = doc->findBlockByNumber(b);
        QTextLayout *layout = block.isValid() ? block.layout() : nullptr;
        if (!layout)
            continue;
        const int first = b == m_startBlock ? m_startLine : 0;
        // Blocks before the last one are taken to their final line. The clamp keeps the index
        // within the layout if the block has fewer lines than were measured.
        const int last = std::min(b == m_endBlock ? m_endLine : layout->lineCount() - 1, layout->lineCount() - 1);
        for (int n = first; n <= last; ++n) {
            QTextLine line = layout->lineAt(n);
            // A line's y is its offset within the block, and draw adds it to the given point. As
            // that point already moves down line by line, the offset has to be zero or it would
            // count twice.
            line.setPosition(QPointF(line.x(), 0));
            if (!skip && painter) {
                painter->translate(margin, 0);
                line.draw(painter, at);
                painter->translate(-margin, 0);
            }
            // Holds the state of the last line walked, which tells moveCursorPast whether to go to
            // the next block or stay in this one.
            endedBlock = n == layout->lineCount() - 1;
            at.ry() += b == lastBlock && endedBlock ? margin : line.height();
            height += line.height();
            walkedBlock = b;
        }
    }
    moveCursorPast(walkedBlock, m_endLine, endedBlock);
    itemData()->lastOutputRect = QRectF(topLeft, QSizeF(doc->size().width(), height));
}

void PagrexTextItem::moveCursorPast(int block, int line, bool endedBlock)
{
    const int lastBlock = document()->blockCount() - 1;
    if (block < 0 || (block == lastBlock && endedBlock)) {
        // Done, or nothing was measured: a cursor that cannot move must not loop.
        m_startBlock = -1;
        m_startLine = -1;
    } else if (endedBlock) {
        m_startBlock = block + 1;
        m_startLine = 0;
    } else {
        m_startBlock = block;
        m_startLine = line + 1;
    }
    m_endBlock = -1;
    m_endLine = -1;
}

void PagrexTextItem::paintContinuation(PagrexOutput *output, const QPointF &origin)
{
    const QPoint at = output->unitConverter().mmToPixelPoint(itemData()->pos + origin);
    // Walks the piece without drawing, so that the next page carries on with the right line.
    if (hasContinuation())
        paintLines(output, at, true);
}

// Painting.

void PagrexTextItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const PagrexTextData *data = textData();
    const QRectF rect = outputRect(output, origin);
    QPainter *painter = output->painter();
    if (painter && output->paintsItems()) {
        // Has to come before any drawing, since it may replace the document's content.
        scaleHtmlFontSizes(output);
        if (data->useFont) {
            output->useTextColor(data->foreColor);
            output->useItemFont(data->font);
        }
        // A set cursor means that the director is splitting the block, so just the measured piece
        // is painted; otherwise the whole document is drawn, clipped to the item's rectangle.
        // drawContents paints from the origin, hence the translation.
        if (hasContinuation()) {
            paintLines(output, rect.topLeft(), false);
        } else {
            painter->save();
            painter->translate(rect.topLeft());
            data->document->drawContents(painter, QRectF(QPointF(0, 0), rect.size()));
            painter->restore();
        }
    }
    // Called even when nothing was painted above, so outputs that do not paint items still receive
    // this one.
    output->renderItem(this, rect);
}

void PagrexTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    scaleHtmlFontSizes(nullptr);
    const PagrexTextData *data = textData();
    const QRectF frame(QPointF(0, 0), sceneSize());
    painter->save();
    // A pen of width 0 is cosmetic: the frame stays one pixel wide at any zoom.
    painter->setPen(QPen(Qt::darkGray, 0, Qt::DotLine));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(frame);
    if (data->useFont) {
        painter->setFont(data->font);
        painter->setPen(data->foreColor);
    }
    QTextDocument *doc = data->document;
    // An empty document would leave a blank frame, so a placeholder says where the content will
    // come from.
    if (doc->isEmpty()) {
        QString placeholder;
        switch (data->resource) {
        case PagrexStaticResource: placeholder = tr("Html text"); break;
        case PagrexDataSourceResource: placeholder = tr("Text data column (%1)").arg(data->text); break;
        case PagrexFileResource: placeholder = tr("File (%1)").arg(data->text); break;
        case PagrexFileFromDataSourceResource: placeholder = tr("File name column (%1)").arg(data->text); break;
        case PagrexParameterResource: placeholder = tr("Parameter (%1)").arg(data->text); break;
        case PagrexUrlResource: placeholder = tr("URL (%1)").arg(data->text); break;
        case PagrexUrlFromDataSourceResource: placeholder = tr("URL column (%1)").arg(data->text); break;
        case PagrexInternalResource: placeholder = tr("Custom QTextDocument from report->document()"); break;
        default: break;
        }
        painter->drawText(frame, Qt::AlignLeft | Qt::AlignTop | Qt::TextWrapAnywhere, placeholder);
    } else {
        const PagrexUnitConverter converter;
        // The width is set again from the size in millimetres, because laying out for an output
        // may have left the document at that device's width.
        const QSizeF size = converter.mmToPixelSize(data->size);
        if (data->sizeFix)
            doc->setPageSize(size);
        else
            doc->setTextWidth(size.width());
        doc->drawContents(painter, frame);
    }
    // Restored first, so that the selection is not drawn with the item's pen and font.
    painter->restore();
    paintSelection(painter);
}
