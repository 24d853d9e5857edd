/*
 * Writes a report definition as XML, the counterpart of PagrexXMLDefReader. An element is opened,
 * given its attributes, then its text or children, and closed; attributes have to come first
 * because they belong to the start tag. Without a definition the list elements are still written,
 * but empty, and the single sections are left out. Several attributes are written only when they
 * hold something, and the reader then keeps its default for them. Saving can also change the
 * definition: a detail without a data source id is given one on the way.
 */
#include "report/engine/pagrexxmldefwriter.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexsourcekeywords.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexsourcenotes.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexvariable.h"

namespace {

QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

PagrexXMLDefWriter::PagrexXMLDefWriter() = default;

PagrexXMLDefWriter::PagrexXMLDefWriter(QString *target)
    : PagrexXMLWriter(target)
{
}

PagrexXMLDefWriter::~PagrexXMLDefWriter() = default;

QString PagrexXMLDefWriter::reportName() const
{
    // Without a definition the name comes from the base class.
    return m_definition ? m_definition->options().name() : PagrexXMLWriter::reportName();
}

QString PagrexXMLDefWriter::reportTypeName() const
{
    return m_definition ? m_definition->options().reportTypeName() : PagrexXMLWriter::reportTypeName();
}

void PagrexXMLDefWriter::writeOptions()
{
    if (m_definition)
        m_definition->options().write(*this);
}

// Data sources, variables and scripts: the elements are written even when empty.

void PagrexXMLDefWriter::writeDataSources()
{
    writeStartElement(QStringLiteral("datasources"));
    if (m_definition) {
        const PagrexDataSources::DataSourceTable &sources = m_definition->sources().dataSources();
        // Sources are written in table order, so a child can come before its parent. That does no
        // harm, as the reader links them only after the whole list.
        for (PagrexDataSource *source : sources) {
            if (source)
                writeDataSource(source);
        }
    }
    writeEndElement();
}

void PagrexXMLDefWriter::writeDataSource(PagrexDataSource *source)
{
    writeStartElement(QStringLiteral("datasource"));
    writeAttribute(QStringLiteral("id"), source->id());
    if (!source->link().parentId.isEmpty())
        writeAttribute(QStringLiteral("parentID"), source->link().parentId);
    // Only this name is written; the reader still accepts emptyIsForbidden, its inverse.
    writeAttribute(QStringLiteral("allowEmpty"), trueFalse(source->link().allowEmpty));
    // Column 0 is left out, and the reader then leaves the value of the source untouched.
    if (source->link().primaryKeyColumn > 0)
        writeIntAttribute(QStringLiteral("primaryKeyColumn"), source->link().primaryKeyColumn);
    writeAttribute(QStringLiteral("enabled"), trueFalse(source->isEnabled()));
    writeAttribute(QStringLiteral("type"), PagrexSourceKeywords::typeName(source->type()));
    writeAttribute(QStringLiteral("openRole"), PagrexSourceKeywords::openRoleName(source->link().openRole));
    writeAttribute(QStringLiteral("source"), PagrexSourceKeywords::sourceKindName(source->origin().kind));
    if (!source->notes().briefDescription.isEmpty())
        writeAttribute(QStringLiteral("briefDesc"), source->notes().briefDescription);
    // The source adds its own data between the common attributes and the text, the same place at
    // which the reader calls readXml(). After the text it could no longer add attributes.
    source->writeXml(this);
    // A static source saves its document text, the other kinds their location. For a parameter
    // source that is the parameter's name, so the value looked up while reading does not get into
    // the file.
    writeCharacters(source->origin().kind != PagrexDataSource::StaticSource ? source->origin().location
                                                                          : source->origin().spec);
    writeEndElement();
}

void PagrexXMLDefWriter::writeVariables()
{
    writeStartElement(QStringLiteral("variables"));
    if (m_definition) {
        const PagrexDef::VariableTable &variables = m_definition->variables();
        for (PagrexVariable *variable : variables) {
            if (variable)
                writeVariable(variable);
        }
    }
    writeEndElement();
}

void PagrexXMLDefWriter::writeVariable(PagrexVariable *variable)
{
    writeStartElement(QStringLiteral("variable"));
    writeAttribute(QStringLiteral("id"), variable->id());
    writeAttribute(QStringLiteral("type"), variable->dataTypeName());
    // Lower case can be read back because PagrexVariable ignores case when it looks names up:
    // AVERAGE is saved as average and becomes index 2 again.
    writeAttribute(QStringLiteral("funcType"), variable->functionTypeName().toLower());
    writeAttribute(QStringLiteral("scope"), variable->scopeName().toLower());
    // For MIN this is the fixed start value, not the number given to setInitialValue().
    writeAttribute(QStringLiteral("initValue"), generalNumber(variable->initialValue()));
    writeCharacters(variable->expression());
    writeEndElement();
}

void PagrexXMLDefWriter::writeScripts()
{
    writeStartElement(QStringLiteral("scripts"));
    if (m_definition) {
        const QMap<QString, QString> &scripts = m_definition->scripts();
        // QMap iterates by key, so scripts come out sorted by id, whatever the order in which they
        // were added.
        for (auto it = scripts.cbegin(); it != scripts.cend(); ++it)
            writeScript(it.key(), it.value());
    }
    writeEndElement();
}

// Sections.

void PagrexXMLDefWriter::writeSingleSection(const QString &tag, PagrexSection *section)
{
    // A section that does not exist gets no element, so the reader creates none. One without items
    // is still written with its attributes.
    if (!section)
        return;
    writeStartElement(tag);
    writeSectionAttributes(section);
    writeItems(section);
    writeEndElement();
}

void PagrexXMLDefWriter::writePageHeader()
{
    if (m_definition)
        writeSingleSection(QStringLiteral("pageheader"), m_definition->pageHeader());
}

void PagrexXMLDefWriter::writePageFooter()
{
    if (m_definition)
        writeSingleSection(QStringLiteral("pagefooter"), m_definition->pageFooter());
}

void PagrexXMLDefWriter::writeReportHeader()
{
    if (m_definition)
        writeSingleSection(QStringLiteral("reportheader"), m_definition->reportHeader());
}

void PagrexXMLDefWriter::writeReportFooter()
{
    if (m_definition)
        writeSingleSection(QStringLiteral("reportfooter"), m_definition->reportFooter());
}

void PagrexXMLDefWriter::writeDetails()
{
    writeStartElement(QStringLiteral("details"));
    if (m_definition) {
        const QList<PagrexSection *> &details = m_definition->details();
        for (PagrexSection *detail : details)
            writeDetail(detail);
    }
    writeEndElement();
}

void PagrexXMLDefWriter::writeDetail(PagrexSection *detail)
{
    writeStartElement(QStringLiteral("detail"));
    writeSectionAttributes(detail);
    // A definition is needed from here on; writeDetails() calls this method only when there is
    // one.
    const PagrexDataSources::DataSourceTable &sources = m_definition->sources().dataSources();
    // A detail without a source id takes the first key of the source table, and keeps it in the
    // definition after saving. With no sources at all the attribute is written empty.
    if (detail->dataSourceId().isEmpty() && !sources.isEmpty())
        detail->setDataSourceId(sources.firstKey());
    writeAttribute(QStringLiteral("datasource"), detail->dataSourceId());
    if (!detail->dataSource2Id().isEmpty())
        writeAttribute(QStringLiteral("datasource2"), detail->dataSource2Id());
    if (!detail->paging().pageBreakExp.isEmpty())
        writeAttribute(QStringLiteral("pageBreakExp"), detail->paging().pageBreakExp);
    // The items of a detail get an element of their own because the groups stand beside them; the
    // single sections hold their items directly.
    writeStartElement(QStringLiteral("items"));
    writeItems(detail);
    writeEndElement();
    writeGroups(detail);
    writeEndElement();
}

void PagrexXMLDefWriter::writeGroups(PagrexSection *detail)
{
    const QList<PagrexGroup *> &groups = detail->groups();
    // Unlike the details and data sources, this list gets no element when it is empty.
    if (groups.isEmpty())
        return;
    writeStartElement(QStringLiteral("groups"));
    for (PagrexGroup *group : groups)
        writeGroup(group);
    writeEndElement();
}

void PagrexXMLDefWriter::writeGroup(PagrexGroup *group)
{
    writeStartElement(QStringLiteral("group"));
    writeAttribute(QStringLiteral("id"), group->id());
    writeAttribute(QStringLiteral("groupExp"), group->groupExp());
    writeAttribute(QStringLiteral("resetVariables"), group->resetVariables());
    writeAttribute(QStringLiteral("reprintHeader"), trueFalse(group->reprintHeader()));
    writeAttribute(QStringLiteral("startsOnNewPage"), trueFalse(group->startsOnNewPage()));
    // The expression is optional, while the two flags above are written even when false.
    if (!group->pageBreakExp().isEmpty())
        writeAttribute(QStringLiteral("pageBreakExp"), group->pageBreakExp());
    // Either section may be missing. The reader names them anew from the group's id, so the id has
    // to be saved with the group.
    writeSingleSection(QStringLiteral("groupheader"), group->header());
    writeSingleSection(QStringLiteral("groupfooter"), group->footer());
    writeEndElement();
}
