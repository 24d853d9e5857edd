// The attributes every report item element carries, and the names of the
// resource kinds in the definition XML.

#include "report/engine/pagrexitem.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"

namespace {
// By resource number; the writer always uses these names.
const char *const kResourceNames[] = {
    "static", "datasource", "file", "filefromds", "param", "url",
    "urlfromds", "internal", "var", "sysvar", "exp", "tpl",
};
// Taken from the table, so a new name extends the range by itself. Names must stay in resource
// number order, because the position is the number.
constexpr int kResourceCount = int(sizeof(kResourceNames) / sizeof(kResourceNames[0]));

QString boolText(bool on)
{
    return on ? QStringLiteral("true") : QStringLiteral("false");
}

// Pairs an attribute with the field it fills. Reading and writing walk the same rows, so a new row
// is enough to cover both.
struct TextAttribute
{
    const char *name;
    QString PagrexItemData::*member;
};

struct FlagAttribute
{
    const char *name;
    bool PagrexItemData::*member;
};

// Read and written as one run, in the order the writer puts them.
const TextAttribute kPlacementTexts[] = {
    {"htmlOptions", &PagrexItemData::htmlOptions},
    {"dynPosX", &PagrexItemData::dynPosX},
    {"dynPosY", &PagrexItemData::dynPosY},
    {"dynWidth", &PagrexItemData::dynWidth},
    {"dynHeight", &PagrexItemData::dynHeight},
};

// Written only when on.
const FlagAttribute kBehaviourFlags[] = {
    {"autoHeight", &PagrexItemData::autoHeight},
    {"canBreak", &PagrexItemData::canBreak},
    {"pinToLeft", &PagrexItemData::pinToLeft},
    {"pinToRight", &PagrexItemData::pinToRight},
};

// A number outside the table gives an empty string, which write() then leaves out.
QString resourceName(int resource)
{
    if (resource < 0 || resource >= kResourceCount)
        return QString();
    return QString::fromLatin1(kResourceNames[resource]);
}

// -1 for an unknown name; isTemplate says whether the name makes the item a
// template.
int resourceFromName(const QString &name, bool *isTemplate)
{
    bool templated = false;
    int resource = -1;
    for (int n = 0; n < kResourceCount; ++n) {
        if (name == QLatin1String(kResourceNames[n]))
            resource = n;
    }
    // Older definitions mark templates in the resource name itself.
    if (resource < 0) {
        // "tfile" gives the file resource and marks a template; "custom" gives the internal
        // resource without the mark.
        if (name == QLatin1String("tdatasource"))
            resource = PagrexDataSourceResource;
        else if (name == QLatin1String("tfile"))
            resource = PagrexFileResource;
        else if (name == QLatin1String("tfilefromds"))
            resource = PagrexFileFromDataSourceResource;
        else if (name == QLatin1String("custom"))
            resource = PagrexInternalResource;
        templated = resource >= 0 && resource != PagrexInternalResource;
    }
    if (resource == PagrexTemplateResource)
        templated = true;
    if (isTemplate)
        *isTemplate = templated;
    return resource;
}
}

// An absent attribute leaves its field as it was, so the result depends on the item's state
// beforehand and a fresh item keeps its defaults. Only the stored data and the z value are set;
// updateSceneGeometry() is what carries the millimetres over to the scene.
bool PagrexItem::read(PagrexXMLReader *reader)
{
    PagrexItemData *data = m_data;
    auto readString = [reader](const char *name, QString &target) {
        const QString attribute = QString::fromLatin1(name);
        if (reader->hasAttribute(attribute))
            target = reader->attributeString(attribute);
    };
    auto readBool = [reader](const char *name, bool &target) {
        const QString attribute = QString::fromLatin1(name);
        if (reader->hasAttribute(attribute))
            target = reader->attributeBool(attribute);
    };
    if (reader->hasAttribute(QStringLiteral("id")))
        data->setId(reader->attributeString(QStringLiteral("id")));
    if (reader->hasAttribute(QStringLiteral("typeId")))
        data->typeId = reader->attributeInt(QStringLiteral("typeId"));
    if (reader->hasAttribute(QStringLiteral("zValue")))
        setZValue(reader->attributeInt(QStringLiteral("zValue")));
    readString("printWhen", data->printWhen);
    for (const TextAttribute &text : kPlacementTexts)
        readString(text.name, data->*text.member);
    readBool("dynOffset", data->dynOffset);
    // Derived from the texts just read, so this must follow the loop. One expression is enough to
    // switch on the pair: dynWidth alone makes the size dynamic.
    data->hasDynPos = !data->dynPosX.isEmpty() || !data->dynPosY.isEmpty();
    data->hasDynSize = !data->dynWidth.isEmpty() || !data->dynHeight.isEmpty();
    if (reader->hasAttribute(QStringLiteral("resource"))) {
        bool templated = false;
        const int resource = resourceFromName(reader->attributeString(QStringLiteral("resource")), &templated);
        // An unknown name keeps the earlier resource instead of storing -1.
        if (resource >= 0) {
            data->resource = resource;
            if (templated)
                data->isTemplate = true;
        }
    }
    readString("description", data->description);
    // Only adds to the mark: template="false" does not undo what a name such as "tfile" has set,
    // which is why the resource is read first.
    if (reader->hasAttribute(QStringLiteral("template")))
        data->isTemplate = reader->attributeBool(QStringLiteral("template")) || data->isTemplate;
    if (reader->hasAttribute(QStringLiteral("zoneID")))
        data->zoneId = reader->attributeInt(QStringLiteral("zoneID"));
    for (const FlagAttribute &flag : kBehaviourFlags)
        readBool(flag.name, data->*flag.member);
    readString("funcID", data->funcId);
    // Kinds without rectangular geometry keep their pos and size untouched here, and write() skips
    // the same pair for them.
    if (hasRectGeometry()) {
        data->pos = reader->readPosition();
        data->size = reader->readSize();
    }
    return true;
}

// Leaves out empty texts, flags that are off and the static resource, which keeps the element
// short and relies on read() starting from matching defaults.
bool PagrexItem::write(PagrexXMLWriter *writer)
{
    PagrexItemData *data = m_data;
    // The replacement is stored in the item, not only written, so saving changes the id of an item
    // that had none.
    if (data->id().isEmpty() || data->id() == QLatin1String("0"))
        data->setId(QStringLiteral("%"));
    writer->writeAttribute(QStringLiteral("id"), data->id());
    if (data->typeId > 0)
        writer->writeAttribute(QStringLiteral("typeId"), QString::number(data->typeId));
    writer->writeAttribute(QStringLiteral("zValue"), QString::number(zValue(), 'g', 6));
    if (hasRectGeometry()) {
        writer->writePosition(data->pos);
        writer->writeSize(data->size);
    }
    // An emptied text disappears from the element, so it cannot be told from one that was never
    // set.
    auto writeText = [writer](const char *name, const QString &value) {
        if (!value.isEmpty())
            writer->writeAttribute(QString::fromLatin1(name), value);
    };
    auto writeFlag = [writer](const char *name, bool on) {
        if (on)
            writer->writeAttribute(QString::fromLatin1(name), boolText(true));
    };
    writeText("description", data->description);
    writeText("printWhen", data->printWhen);
    if (data->zoneId != 0)
        writer->writeAttribute(QStringLiteral("zoneID"), QString::number(data->zoneId));
    for (const TextAttribute &text : kPlacementTexts)
        writeText(text.name, data->*text.member);
    writeFlag("dynOffset", data->dynOffset);
    // The name comes from the main table, so an item read as "tfile" is written as "file", and its
    // template mark goes into the separate flag below.
    if (data->resource != PagrexStaticResource)
        writeText("resource", resourceName(data->resource));
    writeFlag("template", data->isTemplate);
    for (const FlagAttribute &flag : kBehaviourFlags)
        writeFlag(flag.name, data->*flag.member);
    writeText("funcID", data->funcId);
    return true;
}
