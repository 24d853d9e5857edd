#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PagrexDataSource;
class PagrexDef;

// The program's own data sources, created by their exact id when a definition
// names a source of type "custom". The program fills the table when it starts;
// the engine never knows the classes.
class PagrexCustomSourceCreators
{
public:
    // Makes a new source with the definition as its parent.
    using Creator = std::function<PagrexDataSource *(PagrexDef *)>;

    static void registerCreator(const QString &id, const Creator &creator);
    static void unregisterCreator(const QString &id);
    static bool hasCreator(const QString &id);
    static QStringList ids();

    // The registered creator for the id, else the definition's factory; the
    // source belongs to the definition. Null when nobody knows the id.
    static PagrexDataSource *create(const QString &id, PagrexDef *definition);
};
