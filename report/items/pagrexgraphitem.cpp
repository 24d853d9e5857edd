/*
 * Draws a graph by handing the item, its data source and its content to a renderer looked up in
 * the definition's table. The same renderer measures the item when its height is automatic,
 * decides which sections accept it and paints it in the designer. Without a renderer, printing
 * draws nothing, the size stays as it was and the designer shows a sample chart. Before printing,
 * either the parameters or the graph's own text are evaluated, never both. Reading and writing XML
 * make the same choice between a parameter list and element text.
 */
#include "report/items/pagrexgraphitem.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexgraphdata.h"
#include "report/items/pagrexitemrenderer.h"

#include <QPainter>

const QString PagrexGraphItem::kTag = QStringLiteral("graph");

namespace {
constexpr int kSampleBars = 10;
constexpr int kSampleAlpha = 128;
constexpr int kSampleFontPoints = 8;
constexpr double kDesignerSize = 30;
}

PagrexGraphItem::PagrexGraphItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexGraphData(definition), parent)
{
    itemData()->tagName = kTag;
}

PagrexGraphItem::~PagrexGraphItem() = default;

PagrexGraphData *PagrexGraphItem::graphData() const
{
    return static_cast<PagrexGraphData *>(itemData());
}

// The type id, as decimal text, is tried first, so 1001 looks for the key "1001"; the class id is
// tried only when that finds no object. The result is null without a definition, or when the
// object found is not a renderer.
PagrexItemRenderer *PagrexGraphItem::renderer() const
{
    const PagrexGraphData *data = graphData();
    if (!data->reportDef)
        return nullptr;
    const PagrexLookupTables::ObjectTable &renderers = data->reportDef->lookups().itemRenderers();
    QObject *found = renderers.value(QString::number(data->typeId), nullptr);
    if (!found && !data->classID.isEmpty())
        found = renderers.value(data->classID, nullptr);
    return qobject_cast<PagrexItemRenderer *>(found);
}

void PagrexGraphItem::setContent(const QString &content)
{
    graphData()->content = content;
}

QString PagrexGraphItem::content() const
{
    return graphData()->content;
}

bool PagrexGraphItem::hasDynamicContent() const
{
    // Parameter texts may hold tokens, so having parameters is enough to count as dynamic.
    return PagrexItem::hasDynamicContent() || hasParameters();
}

bool PagrexGraphItem::isSupportedInSection(int sectionType) const
{
    const PagrexItemRenderer *drawing = renderer();
    return drawing ? drawing->supportsSection(sectionType) : true;
}

void PagrexGraphItem::setDefaultForEditor()
{
    setSceneSize(QSizeF(kDesignerSize, kDesignerSize));
}

// Sizing and printing.

void PagrexGraphItem::adjustSize(PagrexOutput *output)
{
    PagrexGraphData *data = graphData();
    if (!data->autoHeight || data->measuredSizeValid)
        return;
    PagrexItemRenderer *drawing = renderer();
    if (!drawing)
        return;
    // Three answers are tried in turn: a size for the content, a size for the output, then the
    // designed width with the renderer's height. A QSizeF is invalid when either side is negative,
    // which is how a renderer passes the question on.
    QSizeF size = drawing->sizeForContent(output, data->size, data->content);
    if (!size.isValid())
        size = drawing->sizeForOutput(output, data->size);
    if (!size.isValid())
        size = QSizeF(data->size.width(), drawing->heightForOutput(output));
    data->measuredSize = size;
    // The first pass only measures; the real output measures again.
    if (!output || output->outputType() != PagrexOutput::NullOutput)
        data->measuredSizeValid = true;
}

void PagrexGraphItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const QRectF rect = outputRect(output, origin);
    PagrexItemRenderer *drawing = renderer();
    if (drawing && output->paintsItems()) {
        PagrexGraphData *data = graphData();
        // The renderer comes from the definition's table and may serve several graphs, so the item
        // and source are set anew before each paint. Otherwise it would still hold those of the
        // graph drawn before.
        drawing->setItem(this);
        drawing->setDataSource(data->reportDef ? data->reportDef->sources().dataSource(drawing->dataSourceId()) : nullptr);
        drawing->paint(output->painter(), output, rect, data->content);
    }
    // The output is told of the rectangle even when nothing was painted.
    output->renderItem(this, rect);
}

void PagrexGraphItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    const int resource = itemData()->resource;
    // Parameters take precedence over the resource, so even a static graph has them evaluated.
    // Static and file graphs without parameters return here and skip the base update as well.
    if (hasParameters())
        evaluateParameters(evaluator);
    else if (resource == PagrexStaticResource || resource == PagrexFileResource)
        return;
    else if (evaluator)
        evaluator->evaluateGraphItem(this);
    PagrexItem::updateDynamicProperties(output, evaluator);
}

// A text keeps its tokens until they are replaced; the replaced text then
// stays for the rows after.
void PagrexGraphItem::evaluateParameters(PagrexEvaluator *evaluator)
{
    if (!evaluator)
        return;
    QHash<QString, QVariant> &parameters = itemData()->parameters;
    for (auto it = parameters.begin(); it != parameters.end(); ++it) {
        // Only strings can hold tokens; numbers and other types keep their type untouched.
        if (it.value().type() != QVariant::String)
            continue;
        QString text = it.value().toString();
        if (!text.contains(QLatin1Char('$')))
            continue;
        evaluator->evaluate(text);
        it.value() = text;
    }
}

// The designer's canvas.

void PagrexGraphItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const QRectF rect(QPointF(0, 0), sceneSize());
    if (PagrexItemRenderer *drawing = renderer()) {
        drawing->setItem(this);
        drawing->paintInDesigner(painter, rect, text());
    } else {
        paintSampleChart(painter, rect);
    }
    paintSelection(painter);
}

void PagrexGraphItem::paintSampleChart(QPainter *painter, const QRectF &rect)
{
    painter->save();
    // Rounded to whole units: a width of 30 gives bars of 3, while 34 also gives 3 and leaves 4
    // free at the right.
    const int barWidth = qRound(rect.width() / kSampleBars);
    const int bottom = qRound(rect.height());
    painter->setPen(Qt::NoPen);
    for (int i = 0; i < kSampleBars; ++i) {
        QColor colour;
        double factor = 0;
        // The test for multiples of three comes first, so 3 and 9 are blue although odd. Bars 0,
        // 3, 6 and 9 are blue, 1, 5 and 7 red, and 2, 4 and 8 green.
        if (i % 3 == 0) {
            colour = QColor(0xAA, 0xAA, 0xFF);
            factor = 0.8;
        } else if (i % 2 == 1) {
            colour = QColor(0xFF, 0xAA, 0xAA);
            factor = 0.6;
        } else {
            colour = QColor(0xAA, 0xFF, 0xAA);
            factor = 0.4;
        }
        colour.setAlpha(kSampleAlpha);
        painter->setBrush(colour);
        const int barHeight = qRound(rect.height() * factor);
        // Bars stand on the bottom edge: at a height of 30 a blue bar is 24 high and starts at 6.
        painter->drawRect(QRect(i * barWidth, bottom - barHeight, barWidth, barHeight));
    }
    painter->setPen(Qt::black);
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(rect);
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(kSampleFontPoints);
    painter->setFont(font);
    painter->drawText(rect, Qt::AlignCenter | Qt::TextWordWrap, tr("CUSTOM DRAWING (%1)").arg(text()));
    painter->restore();
}

// Definition XML.

bool PagrexGraphItem::read(PagrexXMLReader *reader)
{
    // The base goes first because the resource chosen below depends on the item's data. The
    // attributes have to be taken before a branch reads on past the start tag.
    PagrexItem::read(reader);
    PagrexGraphData *data = graphData();
    if (reader->hasAttribute(QStringLiteral("classID")))
        data->classID = reader->attributeString(QStringLiteral("classID"));
    if (reader->attributeBool(QStringLiteral("hasParameters"))) {
        QVariantMap parameters;
        reader->readParameterList(parameters);
        // Keys already present are overwritten and the others stay.
        for (auto it = parameters.constBegin(); it != parameters.constEnd(); ++it)
            data->parameters.insert(it.key(), it.value());
    } else if (data->resource == PagrexStaticResource) {
        data->content = reader->readElementText(QXmlStreamReader::SkipChildElements);
    } else if (data->resource == PagrexDataSourceResource) {
        data->text = reader->readElementText(QXmlStreamReader::SkipChildElements);
    } else {
        // The branches above consume the element's content; this one skips it so that the reader
        // still ends up past the element.
        reader->skipCurrentElement();
    }
    return !reader->hasError();
}

// A renderer is code of the program's or a plug-in's, handed the item and
// with it the whole definition: which sources it reads and in what order
// nobody can say. Without one the graph only evaluates its own text.
bool PagrexGraphItem::ownDataSourceIds(QStringList &) const
{
    // The list is left untouched in both cases; only the answer depends on the renderer.
    return !renderer();
}

bool PagrexGraphItem::write(PagrexXMLWriter *writer)
{
    const PagrexGraphData *data = graphData();
    writer->writeStartElement(data->tagName);
    PagrexItem::write(writer);
    // Attributes must come before any text or child element, as the XML writer can add them only
    // while the start tag is open.
    writer->writeAttribute(QStringLiteral("classID"), data->classID);
    if (hasParameters()) {
        writer->writeAttribute(QStringLiteral("hasParameters"), QStringLiteral("true"));
        writer->writeParameterList(data->parameters);
    } else if (data->resource == PagrexStaticResource) {
        writer->writeCharacters(data->content);
    } else if (data->resource == PagrexDataSourceResource) {
        writer->writeCharacters(data->text);
    }
    writer->writeEndElement();
    return true;
}
