/*
 * Keeps one process-wide table from id to creator function and builds data sources from it.
 * create() asks the table first and the definition's factory only for an id without an entry, then
 * gives a source that has no parent to the definition.
 */
#include "report/engine/pagrexcustomsourcecreators.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdatasourcefactory.h"
#include "report/engine/pagrexdef.h"

#include <QHash>

namespace {
// Function-local, so that creators registered during static initialisation
// of another library find the table built.
QHash<QString, PagrexCustomSourceCreators::Creator> &creatorTable()
{
    static QHash<QString, PagrexCustomSourceCreators::Creator> table;
    return table;
}
}

void PagrexCustomSourceCreators::registerCreator(const QString &id, const Creator &creator)
{
    // An empty function is not stored, because calling it in create() would throw.
    if (creator)
        creatorTable().insert(id, creator);
}

void PagrexCustomSourceCreators::unregisterCreator(const QString &id)
{
    creatorTable().remove(id);
}

bool PagrexCustomSourceCreators::hasCreator(const QString &id)
{
    return creatorTable().contains(id);
}

QStringList PagrexCustomSourceCreators::ids()
{
    return creatorTable().keys();
}

PagrexDataSource *PagrexCustomSourceCreators::create(const QString &id, PagrexDef *definition)
{
    PagrexDataSource *source = nullptr;
    const auto creator = creatorTable().constFind(id);
    // An entry decides alone: when its creator returns null, the factory is not asked.
    if (creator != creatorTable().constEnd())
        source = (*creator)(definition);
    else if (definition && definition->sources().dataSourceFactory())
        source = definition->sources().dataSourceFactory()->create(id);
    if (source && !source->parent())
        source->setParent(definition);
    return source;
}
