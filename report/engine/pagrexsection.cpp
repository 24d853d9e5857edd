#include "report/engine/pagrexsection.h"

#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexsnapgrid.h"

class PagrexSectionPrivate
{
public:
    PagrexSnapGrid snapGrid;
    PagrexSectionPaging paging;
    PagrexAltRowBackground altRowBackground;
    int itemCounter = 0;
    int type = PagrexSection::CustomSection;
    double height = 10;
    bool enabled = true;
    bool groupFootersDone = false;
    bool autoHeight = false;
    bool hideIfBlank = false;
    bool printedMark = false;
    QString id;
    QString descriptor;
    QString tagName;
    QString dataSourceId;
    QString dataSource2Id;
    int order = -1;
    QString printWhen;
    PagrexGroup *group = nullptr;
    QString htmlOpt;
    PagrexDataSource *dataSource = nullptr;
    QList<PagrexItem *> items;
    QList<PagrexGroup *> groups;
};

PagrexSection::PagrexSection(QObject *parent)
    : QGraphicsScene(parent)
    , d(new PagrexSectionPrivate)
{
}

PagrexSection::~PagrexSection()
{
    qDeleteAll(d->groups);
    d->groups.clear();
    // An item may also sit in the scene (designer); take it out first so the
    // scene does not delete it a second time.
    const QList<PagrexItem *> items = d->items;
    d->items.clear();
    for (PagrexItem *item : items) {
        if (item->scene() == this)
            removeItem(item);
        delete item;
    }
}

void PagrexSection::addSceneItem(PagrexItem *, bool)
{
}

void PagrexSection::addReportItem(PagrexItem *item)
{
    if (!item)
        return;
    item->itemData()->section = this;
    d->items.append(item);
}

void PagrexSection::sectionModified()
{
}

void PagrexSection::itemChanged(PagrexItem *)
{
}

QString PagrexSection::title() const
{
    const auto groupTitle = [this](const QString &withGroup, const QString &plain) {
        if (!d->group)
            return plain;
        const PagrexSection *detail = d->group->detail();
        return withGroup.arg(detail ? detail->id() : QString(), d->group->id());
    };
    switch (d->type) {
    case PageHeader: return tr("Page header");
    case PageFooter: return tr("Page footer");
    case GroupHeader: return groupTitle(tr("Group header [%1.%2]"), tr("Group header"));
    case GroupFooter: return groupTitle(tr("Group footer [%1.%2]"), tr("Group footer"));
    case Detail: return tr("Detail [%1]").arg(d->id);
    case ReportHeader: return tr("Report header");
    case ReportFooter: return tr("Report footer");
    case CustomSection: return tr("Custom section");
    default: return QString();
    }
}

int PagrexSection::nextItemNumber()
{
    return d->itemCounter++;
}

const QList<PagrexItem *> &PagrexSection::reportItems() const
{
    return d->items;
}

const QList<PagrexGroup *> &PagrexSection::groups() const
{
    return d->groups;
}

void PagrexSection::appendGroup(PagrexGroup *group)
{
    if (group)
        d->groups.append(group);
}

bool PagrexSection::takeGroup(PagrexGroup *group)
{
    return d->groups.removeOne(group);
}

void PagrexSection::setGroups(const QList<PagrexGroup *> &groups)
{
    d->groups = groups;
}

const PagrexSnapGrid &PagrexSection::snapGrid() const
{
    return d->snapGrid;
}

PagrexSnapGrid &PagrexSection::snapGrid()
{
    return d->snapGrid;
}

const PagrexSectionPaging &PagrexSection::paging() const
{
    return d->paging;
}

PagrexSectionPaging &PagrexSection::paging()
{
    return d->paging;
}

const PagrexAltRowBackground &PagrexSection::altRowBackground() const
{
    return d->altRowBackground;
}

PagrexAltRowBackground &PagrexSection::altRowBackground()
{
    return d->altRowBackground;
}

// Plain accessors.

int PagrexSection::itemCounter() const
{
    return d->itemCounter;
}

void PagrexSection::setItemCounter(int value)
{
    d->itemCounter = value;
}

int PagrexSection::type() const
{
    return d->type;
}

void PagrexSection::setType(int value)
{
    d->type = value;
}

double PagrexSection::height() const
{
    return d->height;
}

void PagrexSection::setHeight(double value)
{
    d->height = value;
}

bool PagrexSection::isEnabled() const
{
    return d->enabled;
}

void PagrexSection::setEnabled(bool value)
{
    d->enabled = value;
}

bool PagrexSection::groupFootersDone() const
{
    return d->groupFootersDone;
}

void PagrexSection::setGroupFootersDone(bool value)
{
    d->groupFootersDone = value;
}

bool PagrexSection::autoHeight() const
{
    return d->autoHeight;
}

void PagrexSection::setAutoHeight(bool value)
{
    d->autoHeight = value;
}

bool PagrexSection::hideIfBlank() const
{
    return d->hideIfBlank;
}

void PagrexSection::setHideIfBlank(bool value)
{
    d->hideIfBlank = value;
}

bool PagrexSection::printedMark() const
{
    return d->printedMark;
}

void PagrexSection::setPrintedMark(bool value)
{
    d->printedMark = value;
}

const QString &PagrexSection::id() const
{
    return d->id;
}

void PagrexSection::setId(const QString &value)
{
    d->id = value;
}

const QString &PagrexSection::descriptor() const
{
    return d->descriptor;
}

void PagrexSection::setDescriptor(const QString &value)
{
    d->descriptor = value;
}

const QString &PagrexSection::tagName() const
{
    return d->tagName;
}

void PagrexSection::setTagName(const QString &value)
{
    d->tagName = value;
}

const QString &PagrexSection::dataSourceId() const
{
    return d->dataSourceId;
}

void PagrexSection::setDataSourceId(const QString &value)
{
    d->dataSourceId = value;
}

const QString &PagrexSection::dataSource2Id() const
{
    return d->dataSource2Id;
}

void PagrexSection::setDataSource2Id(const QString &value)
{
    d->dataSource2Id = value;
}

int PagrexSection::order() const
{
    return d->order;
}

void PagrexSection::setOrder(int value)
{
    d->order = value;
}

const QString &PagrexSection::printWhen() const
{
    return d->printWhen;
}

void PagrexSection::setPrintWhen(const QString &value)
{
    d->printWhen = value;
}

PagrexGroup *PagrexSection::group() const
{
    return d->group;
}

void PagrexSection::setGroup(PagrexGroup *value)
{
    d->group = value;
}

const QString &PagrexSection::htmlOpt() const
{
    return d->htmlOpt;
}

void PagrexSection::setHtmlOpt(const QString &value)
{
    d->htmlOpt = value;
}

PagrexDataSource *PagrexSection::dataSource() const
{
    return d->dataSource;
}

void PagrexSection::setDataSource(PagrexDataSource *value)
{
    d->dataSource = value;
}
