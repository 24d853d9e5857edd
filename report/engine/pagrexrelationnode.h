#pragma once

#include <QCoreApplication>
#include <QList>
#include <QMap>
#include <QString>

class PagrexDataSource;
class PagrexRunSources;

// One node of the tree in which a run links its "begin" and "child" sources:
// the root has no source, its children are the begin sources, and each child
// source hangs below its parent's node. Stepping a begin source steps its
// first nested child first and moves the parent only when the child has run
// out, re-reading the child for the parent's new row. A node owns its children.
class PagrexRelationNode
{
    Q_DECLARE_TR_FUNCTIONS(PagrexRelationNode)

public:
    enum StepMode { Next = 0, Previous = 1, First = 2, Last = 3 };

    PagrexRelationNode(PagrexRunSources *sources, PagrexDataSource *source,
                       PagrexRelationNode *parent);
    ~PagrexRelationNode();

    // Root only: links the enabled sources of the table; false with error() set.
    bool build(const QMap<QString, PagrexDataSource *> &sources);
    bool openAll();
    // Root only: steps the top-level node of this source; false for child
    // sources, sources outside the tree and null.
    bool next(PagrexDataSource *source);
    bool previous(PagrexDataSource *source);
    bool first(PagrexDataSource *source);
    bool last(PagrexDataSource *source);
    QString error() const { return m_error; }
    int childCount() const { return m_children.size(); }

    bool addToTree(PagrexDataSource *source);
    bool step(int mode);
    // (Re-)reads the child's source for the current row of its parent, then
    // the child's own children.
    bool openChild(int mode, PagrexRelationNode *child);

    PagrexDataSource *dataSource() const { return m_dataSource; }
    PagrexRelationNode *parent() const { return m_parent; }

private:
    Q_DISABLE_COPY(PagrexRelationNode)

    bool stepTopLevel(PagrexDataSource *source, int mode);
    PagrexRelationNode *topLevelNode(PagrexDataSource *source);
    bool stepChildren(int mode);
    static bool moveSource(PagrexDataSource *source, int mode);

    PagrexRelationNode *m_parent;
    PagrexDataSource *m_dataSource;
    PagrexRunSources *m_sources;
    int m_currentChild = 0;
    PagrexRelationNode *m_lastFound = nullptr;
    QList<PagrexRelationNode *> m_children;
    QString m_error;
};
