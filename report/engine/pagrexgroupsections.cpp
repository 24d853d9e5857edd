/*
 * Creates, orders and deletes the groups of a detail and their header and footer sections. The
 * definition makes each section, but it is entered in the list here and in its group, and removal
 * has to clear both places. A section's order follows from the detail's order and the group's
 * position in the detail, so a change of either calls for placeSections() again.
 */
#include "report/engine/pagrexgroupsections.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexsection.h"

#include <QSet>

#include <algorithm>

namespace {
// Headers count up from 49 below their detail, footers down from 49 above it.
constexpr int kGroupOrderSpan = 49;
}

PagrexGroupSections::PagrexGroupSections(PagrexDef *owner)
    : m_owner(owner)
{
}

PagrexGroup *PagrexGroupSections::addGroup(PagrexSection *detail)
{
    if (!detail)
        return nullptr;
    auto *group = new PagrexGroup(detail);
    // The level is the number of groups before it, which makes the new group the innermost: the
    // third group gets level 2.
    group->setLevel(qint16(detail->groups().size()));
    detail->appendGroup(group);
    return group;
}

int PagrexGroupSections::sectionOrder(const PagrexGroup *group, bool header) const
{
    const PagrexSection *detail = group->detail();
    const int detailOrder = detail ? detail->order() : 0;
    const int j = detail ? detail->groups().indexOf(const_cast<PagrexGroup *>(group)) : -1;
    // A group that its detail does not list goes one step outside the span, at 50 and 150 for a
    // detail at 100.
    if (j < 0)
        return header ? detailOrder - (kGroupOrderSpan + 1) : detailOrder + kGroupOrderSpan + 1;
    // For a detail at 100 the first group gets 51 and 149, the second 52 and 148, so outer groups
    // enclose inner ones. Index 48 is the last whose sections stay clear of the detail's own
    // order.
    return header ? detailOrder - kGroupOrderSpan + j : detailOrder + kGroupOrderSpan - j;
}

PagrexSection *PagrexGroupSections::createGroupSection(PagrexGroup *group, int type)
{
    PagrexSection *section = m_owner->createSection();
    section->setType(type);
    section->setGroup(group);
    m_groupSections.append(section);
    return section;
}

PagrexSection *PagrexGroupSections::createGroupHeader(PagrexGroup *group)
{
    if (!group)
        return nullptr;
    PagrexSection *section = createGroupSection(group, PagrexSection::GroupHeader);
    group->setHeader(section);
    section->setOrder(sectionOrder(group, true));
    return section;
}

PagrexSection *PagrexGroupSections::createGroupFooter(PagrexGroup *group)
{
    if (!group)
        return nullptr;
    PagrexSection *section = createGroupSection(group, PagrexSection::GroupFooter);
    group->setFooter(section);
    section->setOrder(sectionOrder(group, false));
    return section;
}

void PagrexGroupSections::removeGroupHeader(PagrexGroup *group)
{
    if (!group || !group->header())
        return;
    // Has to leave the list before it is deleted, or deleteSections() would delete it a second
    // time.
    m_groupSections.removeOne(group->header());
    delete group->header();
    group->setHeader(nullptr);
}

void PagrexGroupSections::removeGroupFooter(PagrexGroup *group)
{
    if (!group || !group->footer())
        return;
    m_groupSections.removeOne(group->footer());
    delete group->footer();
    group->setFooter(nullptr);
}

void PagrexGroupSections::removeGroup(PagrexSection *detail, PagrexGroup *group)
{
    // Taking the group out comes first: if the detail does not hold it, nothing is deleted.
    if (!detail || !detail->takeGroup(group))
        return;
    removeGroupHeader(group);
    removeGroupFooter(group);
    delete group;
}

void PagrexGroupSections::sortDetailGroups(PagrexSection *detail)
{
    if (!detail)
        return;
    QList<PagrexGroup *> groups = detail->groups();
    QSet<int> levels;
    for (const PagrexGroup *group : groups)
        levels.insert(group->level());
    // Equal levels give no definite order, and std::sort may swap equal elements, so the list is
    // then left as it stands.
    if (levels.size() != groups.size())
        return;
    std::sort(groups.begin(), groups.end(),
              [](const PagrexGroup *a, const PagrexGroup *b) { return a->level() < b->level(); });
    detail->setGroups(groups);
    // The sections' orders depend on the positions just changed.
    m_owner->renumberDetails();
}

void PagrexGroupSections::placeSections(const PagrexSection *detail)
{
    const int order = detail->order();
    const QList<PagrexGroup *> &groups = detail->groups();
    for (int j = 0; j < groups.size(); ++j) {
        if (groups.at(j)->header())
            groups.at(j)->header()->setOrder(order - kGroupOrderSpan + j);
        if (groups.at(j)->footer())
            groups.at(j)->footer()->setOrder(order + kGroupOrderSpan - j);
    }
}

void PagrexGroupSections::deleteSections()
{
    // The groups are not told and still point at their sections, so their headers and footers must
    // not be used after this.
    qDeleteAll(m_groupSections);
    m_groupSections.clear();
}
