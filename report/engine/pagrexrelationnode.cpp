/*
 * Links data sources into a tree and moves through them so that child rows follow their parent's
 * row. build() makes the nodes, openAll() opens them from the top down, and next(), previous(),
 * first() and last() look up a top-level node and step it. A step is offered to the current child
 * before the node's own source, and after a parent has moved openChild() reads that child again.
 * m_currentChild holds the position among the children, and m_lastFound remembers the latest
 * lookup.
 */
#include "report/engine/pagrexrelationnode.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexrunsources.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexsourcelink.h"

namespace {
// Enough passes for any sensible nesting; what is still pending after them
// (children of group sources, say) simply stays out of the tree.
constexpr int kMaxBuildVisits = 1000;
}

PagrexRelationNode::PagrexRelationNode(PagrexRunSources *sources, PagrexDataSource *source,
                                       PagrexRelationNode *parent)
    : m_parent(parent)
    , m_dataSource(source)
    , m_sources(sources)
{
}

PagrexRelationNode::~PagrexRelationNode()
{
    // Deletes the nodes below recursively; the data sources themselves are not deleted.
    qDeleteAll(m_children);
}

// The map is ordered by key, not by depth, so a child may come before its parent and has to wait
// for a later pass. With A a child of B and B a begin source, the first pass fails on A and adds
// B, and the second hangs A below B.
bool PagrexRelationNode::build(const QMap<QString, PagrexDataSource *> &sources)
{
    QList<PagrexDataSource *> pending;
    for (PagrexDataSource *source : sources) {
        if (!source || !source->isEnabled())
            continue;
        // A disabled parent passes this check when it is in the table, though it gets no node.
        if (source->link().openRole == PagrexDataSource::OpenAsChild && !sources.contains(source->link().parentId)) {
            m_error = tr("Invalid child data source, \"%1\" parent id not found").arg(source->link().parentId);
            return false;
        }
        pending.append(source);
    }
    int visits = 0;
    while (!pending.isEmpty() && visits <= kMaxBuildVisits) {
        for (PagrexDataSource *source : sources) {
            if (pending.isEmpty())
                break;
            // Counts sources looked at, not passes: with 10 sources the limit is reached after
            // about 100 passes.
            ++visits;
            if (!pending.contains(source))
                continue;
            const int role = source->link().openRole;
            // These two roles get no node; they leave the list so that they do not keep the loop
            // going.
            if (role == PagrexDataSource::OpenWithGroup || role == PagrexDataSource::OpenAsSub) {
                pending.removeOne(source);
            } else if (addToTree(source)) {
                pending.removeOne(source);
            } else if (pending.size() == 1) {
                m_error = tr("Could not open data source relation at data source %1").arg(source->id());
                return false;
            }
        }
    }
    return true;
}

// Begin sources become direct children of the node this is called on, which build() makes the
// root. Child sources are placed by a depth-first search for the parent's id; false can simply
// mean that the parent has no node yet.
bool PagrexRelationNode::addToTree(PagrexDataSource *source)
{
    if (!source || !source->isEnabled())
        return false;
    if (source->link().openRole == PagrexDataSource::OpenAtBegin) {
        m_children.append(new PagrexRelationNode(m_sources, source, this));
        return true;
    }
    if (source->link().openRole != PagrexDataSource::OpenAsChild)
        return false;
    for (PagrexRelationNode *child : qAsConst(m_children)) {
        if (child->m_dataSource && child->m_dataSource->id() == source->link().parentId) {
            child->m_children.append(new PagrexRelationNode(m_sources, source, child));
            return true;
        }
        if (child->addToTree(source))
            return true;
    }
    return false;
}

bool PagrexRelationNode::openAll()
{
    for (PagrexRelationNode *child : qAsConst(m_children)) {
        if (!openChild(First, child))
            return false;
    }
    return true;
}

bool PagrexRelationNode::openChild(int mode, PagrexRelationNode *child)
{
    if (PagrexDataSource *source = child->m_dataSource) {
        PagrexDataSource *parentSource = child->m_parent ? child->m_parent->m_dataSource : nullptr;
        // The parent's key is stored before the child is evaluated and read, so that the read can
        // use the parent's current row.
        if (parentSource)
            source->link().foreignKeyValue = parentSource->primaryKeyValue();
        bool ok = false;
        if (source->cursor().opened) {
            source->evaluateSpec(m_sources->evaluator());
            if (!source->update())
                return false;
            // Moving forward enters the child at its first row and moving backward at its last, so
            // that the rows keep their order in both directions.
            ok = mode == Next || mode == First ? source->first() : source->last();
            ok = ok || source->link().allowEmpty;
        } else {
            ok = m_sources->open(source);
        }
        if (!ok)
            return false;
    }
    // The child's source stands on its row by now, which gives the grandchildren their key.
    for (PagrexRelationNode *grandchild : qAsConst(child->m_children)) {
        if (!openChild(mode, grandchild))
            return false;
    }
    return true;
}

bool PagrexRelationNode::step(int mode)
{
    if (!m_dataSource)
        return false;
    // Take a parent with two rows, the first having two child rows. From the start, one Next moves
    // the child to its second row; the following Next finds the child exhausted, moves the parent
    // to row two and reads the child again.
    if (stepChildren(mode))
        return true;
    const bool moved = moveSource(m_dataSource, mode);
    if (moved && !m_children.isEmpty() && m_currentChild >= 0 && m_currentChild < m_children.size())
        openChild(mode, m_children.at(m_currentChild));
    return moved;
}

// Only the first child takes part in practice: the index starts at 0 and
// moves on only from above 0. Its brothers are opened, never stepped.
bool PagrexRelationNode::stepChildren(int mode)
{
    if (m_children.isEmpty()) {
        if (mode == Next)
            m_currentChild = -1;
        else if (mode == Previous && m_currentChild < 0)
            m_currentChild = 0;
        return false;
    }
    bool stepped = false;
    if (m_currentChild >= 0 && m_currentChild < m_children.size()) {
        stepped = m_children.at(m_currentChild)->step(mode);
        while (!stepped && m_currentChild > 0) {
            switch (mode) {
            case Next: ++m_currentChild; break;
            case Previous: --m_currentChild; break;
            case First: m_currentChild = 0; break;
            default: m_currentChild = m_children.size() - 1; break;
            }
            if (m_currentChild < 0 || m_currentChild >= m_children.size())
                break;
            stepped = m_children.at(m_currentChild)->step(mode);
        }
    }
    // Brings an index that ran off either end back to the nearest child.
    if (mode == Next && m_currentChild >= m_children.size())
        m_currentChild = m_children.size() - 1;
    else if (mode == Previous && m_currentChild < 0)
        m_currentChild = 0;
    return stepped;
}

bool PagrexRelationNode::moveSource(PagrexDataSource *source, int mode)
{
    switch (mode) {
    case Next: return source->next();
    case Previous: return source->previous();
    case First: return source->first();
    default: return source->last();
    }
}

// Every detail row comes this way; a source with no children (the common
// case) moves at once instead of through step() and its child walk.
bool PagrexRelationNode::next(PagrexDataSource *source)
{
    PagrexRelationNode *node = topLevelNode(source);
    if (!node)
        return false;
    if (!node->m_children.isEmpty())
        return node->step(Next);
    // The same index stepChildren() gives a childless node on Next, so both ways leave the node in
    // the same state.
    node->m_currentChild = -1;
    return source->next();
}

bool PagrexRelationNode::previous(PagrexDataSource *source)
{
    return stepTopLevel(source, Previous);
}

bool PagrexRelationNode::first(PagrexDataSource *source)
{
    return stepTopLevel(source, First);
}

bool PagrexRelationNode::last(PagrexDataSource *source)
{
    return stepTopLevel(source, Last);
}

bool PagrexRelationNode::stepTopLevel(PagrexDataSource *source, int mode)
{
    PagrexRelationNode *node = topLevelNode(source);
    return node && node->step(mode);
}

PagrexRelationNode *PagrexRelationNode::topLevelNode(PagrexDataSource *source)
{
    if (!source)
        return nullptr;
    // Repeated steps of one source skip the search. The pointer stays valid because children are
    // only added until the destructor runs.
    if (m_lastFound && m_lastFound->m_dataSource == source)
        return m_lastFound;
    for (PagrexRelationNode *child : qAsConst(m_children)) {
        if (child->m_dataSource == source) {
            m_lastFound = child;
            return child;
        }
    }
    return nullptr;
}
