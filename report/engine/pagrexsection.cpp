/*
 * Keeps the settings, items and groups of one report band. Fields that are read on every row sit
 * in the class itself, the others in a private part reached through accessors. Items join through
 * addReportItem(), which links them back to the section, and the destructor deletes whatever the
 * item and group lists still hold. The scene is a second, optional home for an item, which is why
 * destruction has to deal with both.
 */
#include "report/engine/pagrexsection.h"

#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsnapgrid.h"

// The less often read fields, held behind a pointer so that a change here leaves the header alone.
// The group and data source pointers are not owned; the destructor of the section does not delete
// them.
class PagrexSectionPrivate
{
public:
    PagrexSnapGrid snapGrid;
    int itemCounter = 0;
    QString descriptor;
    QString tagName;
    QString dataSourceId;
    int order = -1;
    PagrexGroup *group = nullptr;
    QString htmlOpt;
    PagrexDataSource *dataSource = nullptr;
};

PagrexSection::PagrexSection(QObject *parent)
    : QGraphicsScene(parent)
    , d(new PagrexSectionPrivate)
{
}

PagrexSection::~PagrexSection()
{
    // Groups still in the list go with the section. One that should outlive it must be taken out
    // with takeGroup() first.
    qDeleteAll(m_groups);
    m_groups.clear();
    // An item may also sit in the scene (designer); take it out first so the
    // scene does not delete it a second time.
    const QList<PagrexItem *> items = m_items;
    // The member list is emptied before the loop, so code that asks for reportItems() during a
    // deletion finds no pointer to an item already gone.
    m_items.clear();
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
    // The item belongs to this section from here on. Add it once only: the list does not check for
    // duplicates, and the destructor deletes each entry.
    item->itemData()->section = this;
    m_items.append(item);
}

void PagrexSection::sectionModified()
{
}

void PagrexSection::itemChanged(PagrexItem *)
{
}

QString PagrexSection::title() const
{
    // Group "g1" of detail "d1" gives "Group header [d1.g1]"; without a group the plain text is
    // used, and without a detail the part before the dot is empty. The two-argument arg() fills
    // both places in one pass, so a "%2" inside an id is not replaced.
    const auto groupTitle = [this](const QString &withGroup, const QString &plain) {
        if (!d->group)
            return plain;
        const PagrexSection *detail = d->group->detail();
        return withGroup.arg(detail ? detail->id() : QString(), d->group->id());
    };
    switch (m_type) {
    case PageHeader: return tr("Page header");
    case PageFooter: return tr("Page footer");
    case GroupHeader: return groupTitle(tr("Group header [%1.%2]"), tr("Group header"));
    case GroupFooter: return groupTitle(tr("Group footer [%1.%2]"), tr("Group footer"));
    case Detail: return tr("Detail [%1]").arg(m_id);
    case ReportHeader: return tr("Report header");
    case ReportFooter: return tr("Report footer");
    case CustomSection: return tr("Custom section");
    // setType() takes any int, so a value outside the enum ends here with an empty title.
    default: return QString();
    }
}

int PagrexSection::nextItemNumber()
{
    // Returns the number first and counts up afterwards: a fresh section gives 0, then 1, and
    // after setItemCounter(5) the next is 5.
    return d->itemCounter++;
}

void PagrexSection::appendGroup(PagrexGroup *group)
{
    if (group)
        m_groups.append(group);
}

bool PagrexSection::takeGroup(PagrexGroup *group)
{
    // False when the group is not in the list. After true, deleting the group is up to the caller.
    return m_groups.removeOne(group);
}

void PagrexSection::setGroups(const QList<PagrexGroup *> &groups)
{
    // Groups that drop out of the list are not deleted here; the caller has to keep hold of them.
    m_groups = groups;
}

const PagrexSnapGrid &PagrexSection::snapGrid() const
{
    return d->snapGrid;
}

PagrexSnapGrid &PagrexSection::snapGrid()
{
    return d->snapGrid;
}

double PagrexSection::snapX(double x) const
{
    return d->snapGrid.snapX(x);
}

double PagrexSection::snapY(double y) const
{
    return d->snapGrid.snapY(y);
}

QPointF PagrexSection::snapToGrid(const QPointF &point) const
{
    return d->snapGrid.snapToGrid(point);
}

bool PagrexSection::snapXEnabled() const
{
    return d->snapGrid.snapXEnabled;
}

void PagrexSection::setSnapXEnabled(bool value)
{
    d->snapGrid.snapXEnabled = value;
}

bool PagrexSection::snapYEnabled() const
{
    return d->snapGrid.snapYEnabled;
}

void PagrexSection::setSnapYEnabled(bool value)
{
    d->snapGrid.snapYEnabled = value;
}

int PagrexSection::gridX() const
{
    return d->snapGrid.gridX;
}

void PagrexSection::setGridX(int value)
{
    d->snapGrid.gridX = value;
}

int PagrexSection::gridY() const
{
    return d->snapGrid.gridY;
}

void PagrexSection::setGridY(int value)
{
    d->snapGrid.gridY = value;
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
    // Changes the id alone; the pointer that dataSource() returns stays as it was until
    // setDataSource().
    d->dataSourceId = value;
}

int PagrexSection::order() const
{
    return d->order;
}

void PagrexSection::setOrder(int value)
{
    d->order = value;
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
