/*
 * Turns the elements of a report definition into objects of the definition while the stream reader
 * moves forward. The list methods walk the child elements, hand the known ones to a method for a
 * single element and skip the rest. Attributes are taken while the reader stands on the start tag,
 * and only then are children or text read. Document order matters: a parameter source looks up its
 * parameter, and a detail its data source, at the moment they are read. Child data sources are the
 * exception and are linked to their parents after the whole list.
 */
#include "report/engine/pagrexxmldefreader.h"

#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdatasourcefactory.h"
#include "report/engine/pagrexdatasourcetypecreators.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexsourcekeywords.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourcenotes.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexvariable.h"

#include <QFont>

PagrexXMLDefReader::PagrexXMLDefReader(PagrexDef *definition)
{
    // The owner has to be set first, because resetTarget() takes the options from it. Called from
    // a constructor, this reaches the resetTarget() of this class and not an override in a derived
    // one.
    m_owner = definition;
    resetTarget();
}

PagrexXMLDefReader::~PagrexXMLDefReader() = default;

void PagrexXMLDefReader::resetTarget()
{
    m_rootName = QStringLiteral("Pagrex");
    m_options = m_owner ? &m_owner->options() : nullptr;
}

void PagrexXMLDefReader::readParameters()
{
    QVariantMap parameters;
    // The list is gathered first and handed over afterwards, in key order, since QVariantMap is
    // sorted.
    readParameterList(parameters);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        m_owner->addParameter(it.key(), it.value());
}

// Data sources.

void PagrexXMLDefReader::readDataSources()
{
    while (nextChildElement()) {
        if (name() == QLatin1String("datasource"))
            readDataSource();
        else
            skipUnknownElement(this);
    }
    // Linking waits for the end of the list, because a child may stand before its parent in the
    // document.
    linkChildDataSources();
}

void PagrexXMLDefReader::linkChildDataSources()
{
    const PagrexDataSources::DataSourceTable &sources = m_owner->sources().dataSources();
    for (PagrexDataSource *source : sources) {
        // Only sources opened as children are linked. When the parent id names no source, the
        // parent pointer is left as it was.
        if (!source || source->link().openRole != PagrexDataSource::OpenAsChild)
            continue;
        if (PagrexDataSource *parent = m_owner->sources().dataSource(source->link().parentId))
            source->link().parent = parent;
    }
}

void PagrexXMLDefReader::readDataSource()
{
    const QString id = attributeString(QStringLiteral("id"));
    // A source that the definition already has under this id is filled again instead of a second
    // one being made. Its type attribute is still checked, but no longer decides which object is
    // used.
    PagrexDataSource *existing = m_owner->sources().dataSource(id);
    const QString typeText = attributeString(QStringLiteral("type"));
    const int type = PagrexSourceKeywords::typeFromName(typeText);
    // An unknown type ends the reading: raiseError() puts the stream reader into its error state,
    // and the message quotes the type as it was written.
    if (type < 0) {
        raiseError(tr("Invalid datasource type: %1").arg(typeText));
        return;
    }
    const int sourceKind = PagrexSourceKeywords::sourceKindFromName(attributeString(QStringLiteral("source")));
    const int openRole = PagrexSourceKeywords::openRoleFromName(attributeString(QStringLiteral("openRole")));

    PagrexDataSource *source = existing ? existing : createDataSource(type, id);
    if (!source) {
        // Nobody makes this source: it simply does not exist.
        readElementText();
        return;
    }
    // The kind set here decides where applyDataSourceText() puts the text, so this call has to
    // come before it. It also has to come before readElementText(), which moves the reader off the
    // start tag and its attributes.
    applyCommonDataSourceAttributes(source, sourceKind, openRole);
    source->readXml(this);
    const QString text = readElementText().trimmed();
    // After a read error the text may be incomplete, so it is not applied and the source is not
    // added.
    if (hasError())
        return;
    applyDataSourceText(source, text);
    m_owner->sources().addDataSource(source);
}

PagrexDataSource *PagrexXMLDefReader::createDataSource(int type, const QString &id)
{
    // Built-in types are made from the type alone. For a custom type the id decides, and a
    // registered creator comes before the definition's own factory.
    if (type != PagrexDataSource::CustomType)
        return PagrexDataSourceTypeCreators::create(type, m_owner);
    if (PagrexCustomSourceCreators::hasCreator(id))
        return PagrexCustomSourceCreators::create(id, m_owner);
    return createCustomDataSource(id);
}

PagrexDataSource *PagrexXMLDefReader::createCustomDataSource(const QString &id)
{
    if (PagrexDataSource *source = m_owner->sources().dataSource(id))
        return source;
    PagrexDataSource *source = m_owner->sources().dataSourceFactory()->create(id);
    // A source without a parent becomes a QObject child of the definition and is deleted with it;
    // one that has a parent keeps it.
    if (source && !source->parent())
        source->setParent(m_owner);
    return source;
}

void PagrexXMLDefReader::applyCommonDataSourceAttributes(PagrexDataSource *source, int sourceKind,
                                                         int openRole)
{
    // Id, kind, open role and enabled state are set each time. The other values change only when
    // their attribute is present, so a source that is read again keeps its earlier ones.
    source->setId(attributeString(QStringLiteral("id")));
    source->origin().kind = sourceKind;
    source->link().openRole = openRole;
    if (hasAttribute(QStringLiteral("parentID")))
        source->link().parentId = attributeString(QStringLiteral("parentID"));
    if (hasAttribute(QStringLiteral("briefDesc")))
        source->notes().briefDescription = attributeString(QStringLiteral("briefDesc"));
    // The old inverse name first, so that allowEmpty wins when both are given.
    if (hasAttribute(QStringLiteral("emptyIsForbidden")))
        source->link().allowEmpty = !attributeBool(QStringLiteral("emptyIsForbidden"));
    if (hasAttribute(QStringLiteral("allowEmpty")))
        source->link().allowEmpty = attributeBool(QStringLiteral("allowEmpty"));
    if (hasAttribute(QStringLiteral("primaryKeyColumn")))
        source->link().primaryKeyColumn = attributeInt(QStringLiteral("primaryKeyColumn"));
    // A missing attribute means enabled.
    source->setEnabled(!hasAttribute(QStringLiteral("enabled")) || attributeBool(QStringLiteral("enabled")));
}

void PagrexXMLDefReader::applyDataSourceText(PagrexDataSource *source, const QString &text)
{
    switch (source->origin().kind) {
    case PagrexDataSource::StaticSource:
        source->origin().spec = text;
        break;
    case PagrexDataSource::ParameterSource: {
        // The text is the name of a parameter. Its value becomes the document text, while the name
        // stays in the location, which is what the writer saves. An unknown parameter leaves the
        // document text as it was, so parameters have to be in the definition before the source is
        // read.
        const QVariant value = m_owner->parameter(text);
        if (value.isValid())
            source->origin().spec = value.toString();
        source->origin().location = text;
        break;
    }
    default:
        source->origin().location = text;
        break;
    }
}

// Variables and scripts.

void PagrexXMLDefReader::readVariables()
{
    while (nextChildElement()) {
        if (name() == QLatin1String("variable"))
            readVariable();
        else
            skipUnknownElement(this);
    }
}

void PagrexXMLDefReader::readVariable()
{
    auto *variable = new PagrexVariable;
    variable->setId(attributeString(QStringLiteral("id")));
    // The function type goes first: a COUNT variable keeps its start as an integer.
    variable->setFunctionType(attributeString(QStringLiteral("funcType")));
    variable->setScope(attributeString(QStringLiteral("scope")));
    variable->setInitialValue(attributeDouble(QStringLiteral("initValue")));
    variable->setExpression(readElementText());
    variable->setValue(0, PagrexData::Num);
    // The variable passes to the definition once addVariable() accepts it. A refused one, or one
    // whose expression was cut off by a read error, is deleted here.
    if (hasError() || !m_owner->addVariable(variable))
        delete variable;
}

void PagrexXMLDefReader::readScripts()
{
    while (nextChildElement()) {
        if (name() == QLatin1String("script"))
            readScript();
        else
            skipUnknownElement(this);
    }
}

void PagrexXMLDefReader::readScript()
{
    const QString id = attributeString(QStringLiteral("id"));
    const QString code = readElementText();
    // A script cut short by a read error does not enter the definition.
    if (!hasError())
        m_owner->addScript(id, code);
}

// Sections.

void PagrexXMLDefReader::readPageHeader()
{
    // The section is created before its content is read, so an element with nothing in it still
    // gives the report a page header. The other single sections work the same way.
    readSingleSection(m_owner->createPageHeader());
}

void PagrexXMLDefReader::readPageFooter()
{
    readSingleSection(m_owner->createPageFooter());
}

void PagrexXMLDefReader::readReportHeader()
{
    readSingleSection(m_owner->createReportHeader());
}

void PagrexXMLDefReader::readReportFooter()
{
    readSingleSection(m_owner->createReportFooter());
}

void PagrexXMLDefReader::readDetails()
{
    while (nextChildElement()) {
        if (name() == QLatin1String("detail"))
            readDetail();
        else
            skipUnknownElement(this);
    }
}

void PagrexXMLDefReader::readDetail()
{
    PagrexSection *detail = m_owner->addDetail();
    readSectionAttributes(detail);
    // Both ids are kept as text, which is what the writer saves; only the first is resolved to a
    // source here.
    detail->setDataSourceId(attributeString(QStringLiteral("datasource")));
    detail->setDataSource2Id(attributeString(QStringLiteral("datasource2")));
    detail->paging().pageBreakExp = attributeString(QStringLiteral("pageBreakExp"));
    // Only sources read before this detail can be linked.
    detail->setDataSource(m_owner->sources().dataSource(detail->dataSourceId()));
    while (nextChildElement()) {
        if (name() == QLatin1String("items"))
            readItems(detail);
        else if (name() == QLatin1String("groups"))
            readGroups(detail);
        else
            skipUnknownElement(this);
    }
}

void PagrexXMLDefReader::readGroups(PagrexSection *detail)
{
    while (nextChildElement()) {
        if (name() == QLatin1String("group"))
            readGroup(detail);
        else
            skipUnknownElement(this);
    }
}

void PagrexXMLDefReader::readGroup(PagrexSection *detail)
{
    PagrexGroup *group = m_owner->groups().addGroup(detail);
    // The id has to be set before the children are read, because header and footer build their ids
    // from it: group city gives GH_city and GF_city.
    group->setId(attributeString(QStringLiteral("id")));
    group->setGroupExp(attributeString(QStringLiteral("groupExp")));
    group->setResetVariables(attributeString(QStringLiteral("resetVariables")));
    group->setReprintHeader(attributeBool(QStringLiteral("reprintHeader")));
    group->setStartsOnNewPage(attributeBool(QStringLiteral("startsOnNewPage")));
    // Without the attribute the group keeps the expression it was created with.
    if (hasAttribute(QStringLiteral("pageBreakExp")))
        group->setPageBreakExp(attributeString(QStringLiteral("pageBreakExp")));
    while (nextChildElement()) {
        if (name() == QLatin1String("groupheader"))
            readGroupHeader(group);
        else if (name() == QLatin1String("groupfooter"))
            readGroupFooter(group);
        else
            skipUnknownElement(this);
    }
}

void PagrexXMLDefReader::readGroupHeader(PagrexGroup *group)
{
    PagrexSection *section = m_owner->groups().createGroupHeader(group);
    section->setId(QStringLiteral("GH_") + group->id());
    readSingleSection(section);
}

void PagrexXMLDefReader::readGroupFooter(PagrexGroup *group)
{
    PagrexSection *section = m_owner->groups().createGroupFooter(group);
    section->setId(QStringLiteral("GF_") + group->id());
    readSingleSection(section);
}

// Items.

void PagrexXMLDefReader::fieldItemCreated(PagrexItem *item)
{
    m_owner->lookups().addFieldItem(item);
}

void PagrexXMLDefReader::afterItemRead(PagrexItem *item)
{
    // Items without dynamic content stay out of the list, as a change of parameters does not
    // concern them.
    if (item->hasDynamicContent())
        m_owner->lookups().addParameterRefreshItem(item);
}

void PagrexXMLDefReader::applyDefaultFont(QFont &font)
{
    // The caller gets the default font as it stands at this moment, so the options have to be read
    // before the items if their font is to count.
    font = m_owner->options().defaultFont();
}
