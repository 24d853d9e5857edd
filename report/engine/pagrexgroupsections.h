#pragma once

#include <QList>

class PagrexDef;
class PagrexGroup;
class PagrexSection;

// The groups of a definition's details and the header and footer sections
// they own. A group section sits just inside its detail's layout order:
// headers count up from below it, footers down from above it.
class PagrexGroupSections
{
public:
    // The owner makes the sections, so that the designer gets its scenes.
    explicit PagrexGroupSections(PagrexDef *owner);

    PagrexGroup *addGroup(PagrexSection *detail);
    PagrexSection *createGroupHeader(PagrexGroup *group);
    PagrexSection *createGroupFooter(PagrexGroup *group);
    void removeGroupHeader(PagrexGroup *group);
    void removeGroupFooter(PagrexGroup *group);
    void removeGroup(PagrexSection *detail, PagrexGroup *group);
    // Orders the groups by level, when every level differs.
    void sortDetailGroups(PagrexSection *detail);
    const QList<PagrexSection *> &groupSections() const { return m_groupSections; }

    // Gives the group sections of a detail their orders around the detail's own.
    void placeSections(const PagrexSection *detail);
    void deleteSections();

private:
    PagrexSection *createGroupSection(PagrexGroup *group, int type);
    int sectionOrder(const PagrexGroup *group, bool header) const;

    PagrexDef *m_owner;
    QList<PagrexSection *> m_groupSections;
};
