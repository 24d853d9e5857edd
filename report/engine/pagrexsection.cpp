#include "report/engine/pagrexsection.h"

#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <cstdlib>

class PagrexSectionPrivate
{
public:
    bool snapXEnabled = false;
    bool snapYEnabled = false;
    int gridX = 6;
    int gridY = 6;
    int itemCounter = 0;
    int type = PagrexSection::CustomSection;
    int breakRole = PagrexSection::BreakAlone;
    double height = 10;
    double orphanedTolerance = 0;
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
    QString pageBreakExp;
    bool startsOnNewPage = false;
    QString printWhen;
    PagrexGroup *group = nullptr;
    bool anchorToPageFooter = false;
    bool notAlone = false;
    QString htmlOpt;
    PagrexDataSource *dataSource = nullptr;
    int altBackRowMode = PagrexSection::AltBackRowDisabled;
    QColor altBackRowColor = QColor(220, 220, 220);
    bool useDefaultAltBackRowColor = true;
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

double PagrexSection::snapX(double x) const
{
    return snapped(x, d->snapXEnabled, d->gridX);
}

double PagrexSection::snapY(double y) const
{
    return snapped(y, d->snapYEnabled, d->gridY);
}

QPointF PagrexSection::snapToGrid(const QPointF &point) const
{
    return QPointF(snapX(point.x()), snapY(point.y()));
}

// Halfway values go toward zero.
double PagrexSection::snapped(double c, bool on, int step)
{
    const int t = int(c);
    if (!on || step <= 0)
        return t;
    int q = t / step;
    const int r = t - q * step;
    if (2 * std::abs(r) > step)
        q += r > 0 ? 1 : -1;
    return q * step;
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

// Plain accessors.

bool PagrexSection::snapXEnabled() const
{
    return d->snapXEnabled;
}

void PagrexSection::setSnapXEnabled(bool value)
{
    d->snapXEnabled = value;
}

bool PagrexSection::snapYEnabled() const
{
    return d->snapYEnabled;
}

void PagrexSection::setSnapYEnabled(bool value)
{
    d->snapYEnabled = value;
}

int PagrexSection::gridX() const
{
    return d->gridX;
}

void PagrexSection::setGridX(int value)
{
    d->gridX = value;
}

int PagrexSection::gridY() const
{
    return d->gridY;
}

void PagrexSection::setGridY(int value)
{
    d->gridY = value;
}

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

int PagrexSection::breakRole() const
{
    return d->breakRole;
}

void PagrexSection::setBreakRole(int value)
{
    d->breakRole = value;
}

double PagrexSection::height() const
{
    return d->height;
}

void PagrexSection::setHeight(double value)
{
    d->height = value;
}

double PagrexSection::orphanedTolerance() const
{
    return d->orphanedTolerance;
}

void PagrexSection::setOrphanedTolerance(double value)
{
    d->orphanedTolerance = value;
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

const QString &PagrexSection::pageBreakExp() const
{
    return d->pageBreakExp;
}

void PagrexSection::setPageBreakExp(const QString &value)
{
    d->pageBreakExp = value;
}

bool PagrexSection::startsOnNewPage() const
{
    return d->startsOnNewPage;
}

void PagrexSection::setStartsOnNewPage(bool value)
{
    d->startsOnNewPage = value;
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

bool PagrexSection::anchorToPageFooter() const
{
    return d->anchorToPageFooter;
}

void PagrexSection::setAnchorToPageFooter(bool value)
{
    d->anchorToPageFooter = value;
}

bool PagrexSection::notAlone() const
{
    return d->notAlone;
}

void PagrexSection::setNotAlone(bool value)
{
    d->notAlone = value;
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

int PagrexSection::altBackRowMode() const
{
    return d->altBackRowMode;
}

void PagrexSection::setAltBackRowMode(int value)
{
    d->altBackRowMode = value;
}

QColor PagrexSection::altBackRowColor() const
{
    return d->altBackRowColor;
}

void PagrexSection::setAltBackRowColor(const QColor &value)
{
    d->altBackRowColor = value;
}

bool PagrexSection::useDefaultAltBackRowColor() const
{
    return d->useDefaultAltBackRowColor;
}

void PagrexSection::setUseDefaultAltBackRowColor(bool value)
{
    d->useDefaultAltBackRowColor = value;
}
