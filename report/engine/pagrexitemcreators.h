#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class PagrexDef;
class PagrexItem;

// Report item kinds by element tag. The items library (or a test) fills the
// table when it starts; the engine creates kinds only through it.
class PagrexItemCreators
{
public:
    // Makes a new item owned by the caller until a section adopts it.
    using Creator = std::function<PagrexItem *(PagrexDef *)>;

    // "chart" is never created, so it cannot be registered either.
    static bool registerCreator(const QString &tag, const Creator &creator);
    static void unregisterCreator(const QString &tag);
    static bool hasCreator(const QString &tag);
    static QStringList tags();

    // Null for "chart" and for tags nobody registered.
    static PagrexItem *create(const QString &tag, PagrexDef *definition);
};
