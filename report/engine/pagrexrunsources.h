#pragma once

#include <QtGlobal>

class PagrexDataSource;
class PagrexDirector;
class PagrexEvaluator;
class PagrexRelationNode;
class PagrexSection;

// The data sources of one run of the director: their opening (the
// sub-report's sources first, then the relation tree of begin and child
// sources), the tree that steps a master's children along with it, the
// source a sub-report repeats over, and their closing when the run ends.
// Failures go to the definition's error record.
class PagrexRunSources
{
public:
    explicit PagrexRunSources(PagrexDirector *director);
    ~PagrexRunSources();

    // Sub-report sources, then the tree, built on first use; false with the
    // definition's error set.
    bool openAll();
    // An open or disabled source counts as opened. A sub-report source
    // becomes the one the report repeats over; parameters the source
    // brings are merged into the definition's.
    bool open(PagrexDataSource *source);
    // Every source of the definition closes and the tree is dropped.
    void closeAll();
    // Before each repetition of a sub-report: every source has a row again,
    // and those outside the sub-report and the groups are queried afresh.
    void rewind();

    // The source a detail walks; null when it names none.
    PagrexDataSource *sourceOf(const PagrexSection *detail) const;
    // Null outside openAll() .. closeAll().
    PagrexRelationNode *relations() const { return m_relations; }
    PagrexDataSource *subSource() const { return m_subSource; }
    // The director's own.
    PagrexEvaluator *evaluator() const;

private:
    Q_DISABLE_COPY(PagrexRunSources)

    bool openSubSources();
    bool openRelationTree();

    PagrexDirector *m_director;
    PagrexRelationNode *m_relations = nullptr;
    PagrexDataSource *m_subSource = nullptr;
};
