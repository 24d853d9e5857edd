#pragma once

#include <QVector>

class PagrexDirector;
class PagrexGroup;
class PagrexSection;

// The groups of the director's current detail while its rows are walked:
// which are open and which wait for their header, and the printing of their
// footers and headers as the group values change. Outer groups open first
// and close last.
class PagrexGroupPrinter
{
public:
    explicit PagrexGroupPrinter(PagrexDirector *director) : m_director(director) {}

    // Every group of the current detail waits for its header again.
    void reset();
    void clear();
    // Reads the group values of the detail's row; a change of an outer
    // group is a change of every group inside it.
    void evaluate(PagrexSection *detail);
    // The footers of the changed groups (all: of every open group), innermost first.
    bool printFooters(bool all);
    // The headers of the changed groups, outermost first.
    bool printHeaders();
    // The headers of the open groups that repeat at the top of a new page.
    void reprintHeaders();
    // The variables the group names start again (after its footer).
    void resetVariables(PagrexGroup *group);

private:
    void refreshDataSources(PagrexGroup *group);
    bool needsPageBreak(PagrexGroup *group, bool brokePage);

    PagrexDirector *m_director;
    QVector<PagrexGroup *> m_open;
    QVector<PagrexGroup *> m_pending;
};
