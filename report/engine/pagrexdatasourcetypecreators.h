#pragma once

#include <functional>

class PagrexDataSource;
class PagrexDef;

// Data-source classes by type (sql, txt, xml, list, model). The engine's
// own kinds are in the table from the start, others add their row when
// their library starts; a type nobody registered creates no source, and
// the definition reader drops that element.
class PagrexDataSourceTypeCreators
{
public:
    // Makes a new source with the definition as its parent.
    using Creator = std::function<PagrexDataSource *(PagrexDef *)>;

    static void registerCreator(int type, const Creator &creator);
    static void unregisterCreator(int type);
    static bool hasCreator(int type);
    // Null when nobody registered the type.
    static PagrexDataSource *create(int type, PagrexDef *definition);
};
