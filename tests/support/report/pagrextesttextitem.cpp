#include "support/report/pagrextesttextitem.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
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
    PagrexItemCreators::registerCreator(kTag, [](PagrexDef *definition) -> PagrexItem * {
        return new PagrexTestTextItem(definition);
    });
}

int PagrexTestTextItem::liveCount()
{
    return s_liveCount;
}

QRectF PagrexTestTextItem::boundingRect() const
{
    return QRectF(QPointF(0, 0), itemData()->sceneSize);
}

void PagrexTestTextItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    painter->drawText(boundingRect(), Qt::AlignLeft | Qt::AlignTop, itemData()->text);
}

QSizeF PagrexTestTextItem::printSize() const
{
    return itemData()->size;
}

// Outputs arrive with a later engine step; until then nothing is drawn there.
void PagrexTestTextItem::paintToOutput(PagrexOutput *, const QPointF &)
{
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
    m_evaluatedText = itemData()->text;
    if (evaluator)
        evaluator->evaluate(m_evaluatedText);
}

bool PagrexTestTextItem::isEmpty() const
{
    return m_empty;
}

void PagrexTestTextItem::runAssignments(PagrexEvaluator *)
{
    ++m_assignmentRuns;
}
