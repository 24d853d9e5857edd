#include "report/engine/pagrexdatasourcetypecreators.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdatasource.h"

#include <QHash>

namespace {
// Function-local, so that creators registered during static initialisation
// of another library find the table built.
QHash<int, PagrexDataSourceTypeCreators::Creator> &creatorTable()
{
    static QHash<int, PagrexDataSourceTypeCreators::Creator> table;
    return table;
}
}

void PagrexDataSourceTypeCreators::registerCreator(int type, const Creator &creator)
{
    if (creator)
        creatorTable().insert(type, creator);
}

void PagrexDataSourceTypeCreators::unregisterCreator(int type)
{
    creatorTable().remove(type);
}

bool PagrexDataSourceTypeCreators::hasCreator(int type)
{
    return creatorTable().contains(type);
}

PagrexDataSource *PagrexDataSourceTypeCreators::create(int type, PagrexDef *definition)
{
    const auto creator = creatorTable().constFind(type);
    if (creator == creatorTable().constEnd())
        return nullptr;
    PagrexDataSource *source = (*creator)(definition);
    if (source && !source->parent())
        source->setParent(definition);
    return source;
}
