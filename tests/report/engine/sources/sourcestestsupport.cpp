/*
 * Collects the cell texts of a data source row by row, and supplies an item and a section whose
 * reading, writing and placing tests can follow. registerKind() puts a creator under the item's
 * tag, so it has to run before a definition using that tag is read.
 */
#include "sourcestestsupport.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"


QList<QStringList> allRows(PagrexDataSource *source)
{
    QList<QStringList> rows;
    // A source without a valid first row gives an empty list. Otherwise first() already stands on
    // a row, so the loop reads before it calls next().
    if (!source->first() || !source->isValid())
        return rows;
    do {
        QStringList row;
        for (int column = 0; column < source->columnCount(); ++column)
            row << source->value(column).toString();
        rows << row;
    } while (source->next());
    return rows;
}

const QString PagrexWritableTestItem::kWritableTag = QStringLiteral("wtext");

PagrexWritableTestItem::PagrexWritableTestItem(PagrexDef *definition)
    : PagrexTestTextItem(definition)
{
    itemData()->tagName = kWritableTag;
}

void PagrexWritableTestItem::registerKind()
{
    PagrexItemCreators::registerCreator(kWritableTag, [](PagrexDef *definition) -> PagrexItem * {
        return new PagrexWritableTestItem(definition);
    });
}

bool PagrexWritableTestItem::read(PagrexXMLReader *reader)
{
    // Taken before the base class reads on, while the reader still stands on the start tag that
    // carries the attribute.
    setZValue(reader->attributeDouble(QStringLiteral("zValue")));
    return PagrexTestTextItem::read(reader);
}

bool PagrexWritableTestItem::write(PagrexXMLWriter *writer)
{
    writer->writeStartElement(kWritableTag);
    writer->writeAttribute(QStringLiteral("id"), itemData()->id());
    writer->writeDoubleAttribute(QStringLiteral("zValue"), zValue());
    writer->writePosition(itemData()->pos);
    writer->writeSize(itemData()->size);
    writer->writeCharacters(itemData()->text);
    writer->writeEndElement();
    return true;
}

void PagrexSceneTestSection::addSceneItem(PagrexItem *item, bool)
{
    // The millimetre values in the item data stay as they are; only the item's position and
    // sceneSize get pixels.
    const PagrexUnitConverter converter;
    const PagrexItemData *data = item->itemData();
    item->setPos(converter.mmToPixelF(data->pos.x()), converter.mmToPixelF(data->pos.y()));
    item->itemData()->sceneSize = QSizeF(converter.mmToPixelF(data->size.width()),
                                         converter.mmToPixelF(data->size.height()));
    addItem(item);
}

PagrexSection *PagrexSceneTestDef::createSection()
{
    return new PagrexSceneTestSection(this);
}
