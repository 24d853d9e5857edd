/*
 * Keeps one table, shared by the whole process, from element tags to functions that make items;
 * create() looks a tag up and calls what registerCreator() stored.
 */
#include "report/engine/pagrexitemcreators.h"

#include <QHash>

namespace {
// Charts of old definitions are passed over without an item.
const QLatin1String kChartTag("chart");

QHash<QString, PagrexItemCreators::Creator> &creatorTable()
{
    // Built on first use, so the table exists when the first creator arrives, even during static
    // initialisation.
    static QHash<QString, PagrexItemCreators::Creator> table;
    return table;
}
}

bool PagrexItemCreators::registerCreator(const QString &tag, const Creator &creator)
{
    if (!creator || tag.isEmpty() || tag == kChartTag)
        return false;
    // A second registration of a tag replaces the first.
    creatorTable().insert(tag, creator);
    return true;
}

void PagrexItemCreators::unregisterCreator(const QString &tag)
{
    creatorTable().remove(tag);
}

bool PagrexItemCreators::hasCreator(const QString &tag)
{
    return creatorTable().contains(tag);
}

QStringList PagrexItemCreators::tags()
{
    return creatorTable().keys();
}

PagrexItem *PagrexItemCreators::create(const QString &tag, PagrexDef *definition)
{
    const auto creator = creatorTable().constFind(tag);
    if (creator == creatorTable().constEnd())
        return nullptr;
    return (*creator)(definition);
}
