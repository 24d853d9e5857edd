#include "report/engine/pagrexdatasourcetypecreators.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexitemmodeldatasource.h"
#include "report/engine/pagrexsqldatasource.h"
#include "report/engine/pagrexstringlistdatasource.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmldatasource.h"

#include <QHash>

namespace {
using CreatorTable = QHash<int, PagrexDataSourceTypeCreators::Creator>;

// The engine's own kinds are in the table from the start: registrations
// from static initialisers of this library would be dropped by the linker
// when nothing else refers to their files.
CreatorTable builtInCreators()
{
    CreatorTable table;
    table.insert(PagrexDataSource::SqlType, [](PagrexDef *definition) -> PagrexDataSource * {
        return new PagrexSQLDataSource(definition);
    });
    table.insert(PagrexDataSource::TextType, [](PagrexDef *definition) -> PagrexDataSource * {
        return new PagrexTextDataSource(definition);
    });
    table.insert(PagrexDataSource::XmlType, [](PagrexDef *definition) -> PagrexDataSource * {
        return new PagrexXMLDataSource(definition);
    });
    table.insert(PagrexDataSource::ListType, [](PagrexDef *definition) -> PagrexDataSource * {
        return new PagrexStringListDataSource(definition);
    });
    table.insert(PagrexDataSource::ModelType, [](PagrexDef *definition) -> PagrexDataSource * {
        return new PagrexItemModelDataSource(definition);
    });
    return table;
}

// Function-local, so that creators registered during static initialisation
// of another library find the table built.
CreatorTable &creatorTable()
{
    static CreatorTable table = builtInCreators();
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
