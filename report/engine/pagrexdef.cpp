#include "report/engine/pagrexdef.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdatasourcefactory.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexvariable.h"

#include <QSet>

#include <algorithm>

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
    QList<PagrexSection *> groupSections;
    PagrexDef::DataSourceTable dataSources;
    PagrexDef::VariableTable variables;
    QVariantMap parameters;
    QMap<QString, QString> scripts;
    QMap<QString, QStringList> stringLists;
    PagrexDef::ItemModelTable itemModels;
    PagrexDef::ObjectTable itemRenderers;
    PagrexDef::ObjectTable itemFunctions;
    PagrexDef::ObjectTable tableViews;
    QList<PagrexItem *> fieldItems;
    QList<PagrexItem *> parameterRefreshItems;
    PagrexDataSourceFactory *dataSourceFactory = PagrexDummyDataSourceFactory::sharedInstance();
    QString defaultConnectionId;
    QString defaultDataSourceId;
    QString zintPath;
    QString contextText;
    QString serverId;
    QByteArray codecKey;
    QString connectionName;
    int showInKind = 0;
    int descriptionTransform = 0;
};

namespace {
// A group section sits just inside its detail's order: headers count up from
// 49 below it, footers down from 49 above it.
constexpr int kGroupOrderSpan = 49;
}

PagrexDef::PagrexDef(QObject *parent)
    : QObject(parent)
    , d(new PagrexDefPrivate)
{
}

PagrexDef::~PagrexDef()
{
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
    deleteSingleSection(member);
    member = createSection();
    member->setType(type);
    member->setId(id);
    member->setOrder(order);
    return member;
}

void PagrexDef::deleteSingleSection(PagrexSection *&member)
{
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
    const QList<PagrexGroup *> groups = detail->groups();
    for (PagrexGroup *group : groups)
        removeGroup(detail, group);
    delete detail;
}

void PagrexDef::clearDetails()
{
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
        const int order = kFirstDetailOrder + kDetailOrderStep * i;
        detail->setOrder(order);
        if (detail->id().isEmpty())
            detail->setId(QStringLiteral("Detail%1").arg(i + 1));
        const QList<PagrexGroup *> &groups = detail->groups();
        for (int j = 0; j < groups.size(); ++j) {
            if (groups.at(j)->header())
                groups.at(j)->header()->setOrder(order - kGroupOrderSpan + j);
            if (groups.at(j)->footer())
                groups.at(j)->footer()->setOrder(order + kGroupOrderSpan - j);
        }
    }
}

PagrexGroup *PagrexDef::addGroup(PagrexSection *detail)
{
    if (!detail)
        return nullptr;
    auto *group = new PagrexGroup(detail);
    group->setLevel(qint16(detail->groups().size()));
    detail->appendGroup(group);
    return group;
}

int PagrexDef::groupSectionOrder(const PagrexGroup *group, bool header) const
{
    const PagrexSection *detail = group->detail();
    const int detailOrder = detail ? detail->order() : 0;
    const int j = detail ? detail->groups().indexOf(const_cast<PagrexGroup *>(group)) : -1;
    if (j < 0)
        return header ? detailOrder - (kGroupOrderSpan + 1) : detailOrder + kGroupOrderSpan + 1;
    return header ? detailOrder - kGroupOrderSpan + j : detailOrder + kGroupOrderSpan - j;
}

PagrexSection *PagrexDef::createGroupHeader(PagrexGroup *group)
{
    if (!group)
        return nullptr;
    PagrexSection *section = createSection();
    section->setType(PagrexSection::GroupHeader);
    section->setGroup(group);
    group->setHeader(section);
    d->groupSections.append(section);
    section->setOrder(groupSectionOrder(group, true));
    return section;
}

PagrexSection *PagrexDef::createGroupFooter(PagrexGroup *group)
{
    if (!group)
        return nullptr;
    PagrexSection *section = createSection();
    section->setType(PagrexSection::GroupFooter);
    section->setGroup(group);
    group->setFooter(section);
    d->groupSections.append(section);
    section->setOrder(groupSectionOrder(group, false));
    return section;
}

void PagrexDef::removeGroupHeader(PagrexGroup *group)
{
    if (!group || !group->header())
        return;
    d->groupSections.removeOne(group->header());
    delete group->header();
    group->setHeader(nullptr);
}

void PagrexDef::removeGroupFooter(PagrexGroup *group)
{
    if (!group || !group->footer())
        return;
    d->groupSections.removeOne(group->footer());
    delete group->footer();
    group->setFooter(nullptr);
}

void PagrexDef::removeGroup(PagrexSection *detail, PagrexGroup *group)
{
    if (!detail || !detail->takeGroup(group))
        return;
    removeGroupHeader(group);
    removeGroupFooter(group);
    delete group;
}

void PagrexDef::sortDetailGroups(PagrexSection *detail)
{
    if (!detail)
        return;
    QList<PagrexGroup *> groups = detail->groups();
    QSet<int> levels;
    for (const PagrexGroup *group : groups)
        levels.insert(group->level());
    if (levels.size() != groups.size())
        return;
    std::sort(groups.begin(), groups.end(),
              [](const PagrexGroup *a, const PagrexGroup *b) { return a->level() < b->level(); });
    detail->setGroups(groups);
    renumberDetails();
}

const QList<PagrexSection *> &PagrexDef::groupSections() const
{
    return d->groupSections;
}

// Data sources and their factory.

void PagrexDef::addDataSource(PagrexDataSource *source)
{
    if (source)
        d->dataSources.insert(source->id(), source);
}

PagrexDataSource *PagrexDef::dataSource(const QString &id) const
{
    return d->dataSources.value(id);
}

const PagrexDef::DataSourceTable &PagrexDef::dataSources() const
{
    return d->dataSources;
}

QStringList PagrexDef::dataSourceIds() const
{
    QStringList ids;
    for (auto it = d->dataSources.cbegin(); it != d->dataSources.cend(); ++it) {
        if (it.value() && it.value()->isEnabled())
            ids << it.key();
    }
    return ids;
}

void PagrexDef::setDataSources(const DataSourceTable &sources)
{
    d->dataSources = sources;
}

// The table entry is the object the definition owns; a different object that
// merely carries the same id stays with its caller.
void PagrexDef::removeDataSource(PagrexDataSource *source)
{
    if (!source || !d->dataSources.contains(source->id()))
        return;
    delete d->dataSources.take(source->id());
}

void PagrexDef::clearDataSources()
{
    d->dataSources.clear();
}

PagrexDataSourceFactory *PagrexDef::dataSourceFactory() const
{
    return d->dataSourceFactory;
}

void PagrexDef::setDataSourceFactory(PagrexDataSourceFactory *factory)
{
    d->dataSourceFactory = factory ? factory : PagrexDummyDataSourceFactory::sharedInstance();
}

void PagrexDef::deleteDataSources(bool keepCustom)
{
    DataSourceTable kept;
    for (auto it = d->dataSources.begin(); it != d->dataSources.end(); ++it) {
        PagrexDataSource *source = it.value();
        if (keepCustom && source && source->type() == PagrexDataSource::CustomType)
            kept.insert(it.key(), source);
        else
            delete source;
    }
    d->dataSources = kept;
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

// Lookup tables.

void PagrexDef::addStringList(const QString &id, const QStringList &list)
{
    d->stringLists.insert(id, list);
}

QStringList PagrexDef::stringList(const QString &id) const
{
    return d->stringLists.value(id);
}

void PagrexDef::addItemModel(const QString &id, QAbstractItemModel *model)
{
    d->itemModels.insert(id, model);
}

void PagrexDef::setItemModels(const ItemModelTable &models)
{
    d->itemModels = models;
}

const PagrexDef::ItemModelTable &PagrexDef::itemModels() const
{
    return d->itemModels;
}

void PagrexDef::setItemRenderers(const ObjectTable &renderers)
{
    d->itemRenderers = renderers;
}

const PagrexDef::ObjectTable &PagrexDef::itemRenderers() const
{
    return d->itemRenderers;
}

void PagrexDef::setObjectTable(const ObjectTable &functions)
{
    d->itemFunctions = functions;
}

const PagrexDef::ObjectTable &PagrexDef::itemFunctionsRef() const
{
    return d->itemFunctions;
}

QObject *PagrexDef::itemFunction(const QString &id) const
{
    return d->itemFunctions.value(id);
}

PagrexDef::ObjectTable &PagrexDef::tableViews()
{
    return d->tableViews;
}

void PagrexDef::addFieldItem(PagrexItem *item)
{
    d->fieldItems.append(item);
}

const QList<PagrexItem *> &PagrexDef::fieldItems() const
{
    return d->fieldItems;
}

void PagrexDef::addParameterRefreshItem(PagrexItem *item)
{
    d->parameterRefreshItems.append(item);
}

const QList<PagrexItem *> &PagrexDef::parameterRefreshItems() const
{
    return d->parameterRefreshItems;
}

// Program context and template metadata.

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
    d->serverId = serverId;
    d->codecKey = codecKey;
    d->connectionName = connectionName;
}

QString PagrexDef::serverId() const
{
    return d->serverId;
}

QByteArray PagrexDef::codecKey() const
{
    return d->codecKey;
}

QString PagrexDef::connectionName() const
{
    return d->connectionName;
}

int PagrexDef::showInKind() const
{
    return d->showInKind;
}

void PagrexDef::setShowInKind(int kind)
{
    d->showInKind = kind;
}

int PagrexDef::descriptionTransform() const
{
    return d->descriptionTransform;
}

void PagrexDef::setDescriptionTransform(int transform)
{
    d->descriptionTransform = transform;
}

QString PagrexDef::contextText() const
{
    return d->contextText;
}

void PagrexDef::setContextText(const QString &text)
{
    d->contextText = text;
}

QString PagrexDef::zintPath() const
{
    return d->zintPath;
}

void PagrexDef::setZintPath(const QString &path)
{
    d->zintPath = path;
}

// Reset.

void PagrexDef::reset(bool clearItemRenderers, bool clearParameters, bool clearItemFunctions,
                      bool clearStringLists, bool keepCustomDataSources)
{
    d->fieldItems.clear();
    d->parameterRefreshItems.clear();
    qDeleteAll(d->variables);
    d->variables.clear();
    deleteSections();
    deleteDataSources(keepCustomDataSources);
    if (clearItemRenderers)
        d->itemRenderers.clear();
    if (clearParameters)
        d->parameters.clear();
    if (clearItemFunctions)
        d->itemFunctions.clear();
    if (clearStringLists)
        d->stringLists.clear();
}

void PagrexDef::deleteSections()
{
    deleteSingleSection(d->pageHeader);
    deleteSingleSection(d->pageFooter);
    deleteSingleSection(d->reportHeader);
    deleteSingleSection(d->reportFooter);
    qDeleteAll(d->details);
    d->details.clear();
    qDeleteAll(d->groupSections);
    d->groupSections.clear();
}
