/*
 * Adapts the engine's definition reader to the designer: it places each item and records its
 * geometry, and it finds an object for each custom data source.
 */
#include "report/designer/pxdxmldefreader.h"

#include "report/designer/pxdcustomdatasource.h"

#include "report/engine/pagrexdatasourcefactory.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitem.h"

PxdXMLDefReader::PxdXMLDefReader(PagrexDef *definition)
    : PagrexXMLDefReader(definition)
{
}

PxdXMLDefReader::~PxdXMLDefReader() = default;

void PxdXMLDefReader::afterItemRead(PagrexItem *item)
{
    // The designer shows items; it does not run them, so nothing is
    // registered for dynamic content.
    item->updateSceneSize();
    item->updateScenePos();
    item->storeGeometry();
}

PagrexDataSource *PxdXMLDefReader::createCustomDataSource(const QString &id)
{
    PagrexDef *definition = ownerDef();
    PagrexDataSource *source = nullptr;
    if (PagrexDataSourceFactory *factory = definition->sources().dataSourceFactory())
        source = factory->create(id);
    // Reached both when no factory is set and when the factory returns null for the id.
    if (!source)
        return new PxdCustomDataSource(definition);
    // A parent chosen by the factory is kept.
    if (!source->parent())
        source->setParent(definition);
    return source;
}
