/*
 * Holds the parts of a report definition, from sections, details and groups to variables,
 * parameters, scripts and data sources, and takes them apart again. The four single sections share
 * one replace and one delete helper, while details live in a list whose order renumberDetails
 * turns into order numbers, default ids and group placement. Sections, variables and data sources
 * are held by pointer, and reset, which the destructor calls too, deletes them.
 */
#include "report/engine/pagrexdef.h"

#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"

class PagrexDefPrivate
{
public:
    PagrexReportOptions options;
    PagrexError error;
    PagrexSection *pageHeader = nullptr;
    PagrexSection *pageFooter = nullptr;
    PagrexSection *reportHeader = nullptr;
    PagrexSection *reportFooter = nullptr;
    QList<PagrexSection *> details;
    PagrexDef::VariableTable variables;
    QVariantMap parameters;
    QMap<QString, QString> scripts;
    QString defaultConnectionId;
    QString defaultDataSourceId;
};

PagrexDef::PagrexDef(QObject *parent)
    : QObject(parent)
    , d(new PagrexDefPrivate)
{
}

PagrexDef::~PagrexDef()
{
    // Runs in the body, while the private data and the tables still exist. Custom sources are kept
    // out of this deletion; those that have the definition as QObject parent go with it
    // afterwards.
    reset(true, true, true, true, true);
}

PagrexSection *PagrexDef::createSection()
{
    return new PagrexSection(this);
}

PagrexReportOptions &PagrexDef::options()
{
    return d->options;
}

const PagrexReportOptions &PagrexDef::options() const
{
    return d->options;
}

PagrexError &PagrexDef::error()
{
    return d->error;
}

const PagrexError &PagrexDef::error() const
{
    return d->error;
}

// Sections, details and groups.

PagrexSection *PagrexDef::replaceSingleSection(PagrexSection *&member, int type,
                                               const QString &id, int order)
{
    // Whatever the slot held is destroyed first, so pointers to the old section are dead once this
    // returns. The slot comes in by reference, which lets one helper serve all four.
    deleteSingleSection(member);
    member = createSection();
    member->setType(type);
    member->setId(id);
    member->setOrder(order);
    return member;
}

void PagrexDef::deleteSingleSection(PagrexSection *&member)
{
    // Deleting null does nothing, so an empty slot is fine; clearing it afterwards keeps a second
    // call from deleting the same section again.
    delete member;
    member = nullptr;
}

PagrexSection *PagrexDef::createPageHeader()
{
    return replaceSingleSection(d->pageHeader, PagrexSection::PageHeader,
                                QStringLiteral("PH"), kPageHeaderOrder);
}

PagrexSection *PagrexDef::createPageFooter()
{
    return replaceSingleSection(d->pageFooter, PagrexSection::PageFooter,
                                QStringLiteral("PF"), kPageFooterOrder);
}

PagrexSection *PagrexDef::createReportHeader()
{
    return replaceSingleSection(d->reportHeader, PagrexSection::ReportHeader,
                                QStringLiteral("RH"), kReportHeaderOrder);
}

PagrexSection *PagrexDef::createReportFooter()
{
    return replaceSingleSection(d->reportFooter, PagrexSection::ReportFooter,
                                QStringLiteral("RF"), kReportFooterOrder);
}

void PagrexDef::deletePageHeader()
{
    deleteSingleSection(d->pageHeader);
}

void PagrexDef::deletePageFooter()
{
    deleteSingleSection(d->pageFooter);
}

void PagrexDef::deleteReportHeader()
{
    deleteSingleSection(d->reportHeader);
}

void PagrexDef::deleteReportFooter()
{
    deleteSingleSection(d->reportFooter);
}

PagrexSection *PagrexDef::pageHeader() const
{
    return d->pageHeader;
}

PagrexSection *PagrexDef::pageFooter() const
{
    return d->pageFooter;
}

PagrexSection *PagrexDef::reportHeader() const
{
    return d->reportHeader;
}

PagrexSection *PagrexDef::reportFooter() const
{
    return d->reportFooter;
}

PagrexSection *PagrexDef::addDetail()
{
    PagrexSection *detail = createSection();
    detail->setType(PagrexSection::Detail);
    d->details.append(detail);
    // Gives the new detail its order and, if its id is empty, a name: the third in the list
    // becomes Detail3.
    renumberDetails();
    return detail;
}

void PagrexDef::appendDetail(PagrexSection *detail)
{
    if (detail)
        d->details.append(detail);
}

void PagrexDef::removeDetail(PagrexSection *detail)
{
    if (!d->details.removeOne(detail))
        return;
    // Copied, so the loop does not depend on the detail's own list while groups are removed.
    // removeGroup is handed the detail, so its delete has to come last.
    const QList<PagrexGroup *> groups = detail->groups();
    for (PagrexGroup *group : groups)
        m_groups.removeGroup(detail, group);
    delete detail;
}

void PagrexDef::clearDetails()
{
    // Lets go of the sections without deleting them; deleteSections does both.
    d->details.clear();
}

const QList<PagrexSection *> &PagrexDef::details() const
{
    return d->details;
}

void PagrexDef::renumberDetails()
{
    for (int i = 0; i < d->details.size(); ++i) {
        PagrexSection *detail = d->details.at(i);
        // The detail at index 2 gets kFirstDetailOrder plus two steps. An id already set is kept,
        // so a new position changes the order but not the name.
        const int order = kFirstDetailOrder + kDetailOrderStep * i;
        detail->setOrder(order);
        if (detail->id().isEmpty())
            detail->setId(QStringLiteral("Detail%1").arg(i + 1));
        m_groups.placeSections(detail);
    }
}

// Variables.

bool PagrexDef::addVariable(PagrexVariable *variable)
{
    if (!variable)
        return false;
    PagrexVariable *held = d->variables.value(variable->id());
    if (!held) {
        d->variables.insert(variable->id(), variable);
        return true;
    }
    // The held object stays at its address and takes over the other's contents, so pointers to it
    // remain good. The result tells who owns the argument: true means the table holds it, false
    // that it is still the caller's.
    if (held != variable)
        *held = *variable;
    return held == variable;
}

// As with data sources, the owned entry is what goes.
void PagrexDef::removeVariable(PagrexVariable *variable)
{
    if (!variable || !d->variables.contains(variable->id()))
        return;
    delete d->variables.take(variable->id());
}

const PagrexDef::VariableTable &PagrexDef::variables() const
{
    return d->variables;
}

QStringList PagrexDef::variableIds() const
{
    return d->variables.keys();
}

// Parameters and scripts.

void PagrexDef::addParameter(const QString &name, const QVariant &value)
{
    d->parameters.insert(name, value);
}

QVariant PagrexDef::parameter(const QString &name) const
{
    return d->parameters.value(name);
}

const QVariantMap &PagrexDef::parameters() const
{
    return d->parameters;
}

QStringList PagrexDef::parameterNames() const
{
    return d->parameters.keys();
}

void PagrexDef::removeParameter(const QString &name)
{
    d->parameters.remove(name);
}

void PagrexDef::mergeParameters(const QVariantMap &parameters, bool clearFirst)
{
    // Incoming values win: a=1, b=2 merged with b=3, c=4 gives a=1, b=3, c=4; with clearFirst only
    // b=3 and c=4 remain.
    if (clearFirst)
        d->parameters.clear();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        d->parameters.insert(it.key(), it.value());
}

void PagrexDef::addScript(const QString &id, const QString &code)
{
    d->scripts.insert(id, code);
}

void PagrexDef::removeScript(const QString &id)
{
    d->scripts.remove(id);
}

QString PagrexDef::script(const QString &id) const
{
    return d->scripts.value(id);
}

const QMap<QString, QString> &PagrexDef::scripts() const
{
    return d->scripts;
}

// Defaults and program context.

QString PagrexDef::defaultConnectionId() const
{
    return d->defaultConnectionId;
}

QString PagrexDef::defaultDataSourceId() const
{
    return d->defaultDataSourceId;
}

void PagrexDef::setProgramContext(const QString &serverId, const QByteArray &codecKey,
                                  const QString &connectionName)
{
    m_programContext.serverId = serverId;
    m_programContext.codecKey = codecKey;
    m_programContext.connectionName = connectionName;
}

// Reset.

void PagrexDef::reset(bool clearItemRenderers, bool clearParameters, bool clearItemFunctions,
                      bool clearStringLists, bool keepCustomDataSources)
{
    // Scripts, options, the error, the default ids and the program context are not touched and
    // survive a reset.
    m_lookups.clear(clearItemRenderers, clearItemFunctions, clearStringLists);
    qDeleteAll(d->variables);
    // qDeleteAll leaves the dead pointers in the map, so it has to be emptied as well.
    d->variables.clear();
    deleteSections();
    m_sources.deleteDataSources(keepCustomDataSources);
    if (clearParameters)
        d->parameters.clear();
}

void PagrexDef::deleteSections()
{
    deleteSingleSection(d->pageHeader);
    deleteSingleSection(d->pageFooter);
    deleteSingleSection(d->reportHeader);
    deleteSingleSection(d->reportFooter);
    qDeleteAll(d->details);
    d->details.clear();
    // Sections that belong to groups are held by m_groups, not by the members above.
    m_groups.deleteSections();
}
