/*
 * Opens, rewinds and closes the data sources that one run of the director reads. openAll() goes
 * through the sub-report sources first and then opens the relation tree; open() is the step for a
 * single source, which evaluates its spec, opens it, merges its parameters and moves to the first
 * row. The tree and the current sub-report source live from openAll() to closeAll(), and rewind()
 * works between the two. Failures end up in the definition's error record, with false as the
 * answer.
 */
#include "report/engine/pagrexrunsources.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexrelationnode.h"
#include "report/engine/pagrexrunprogress.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsourcelink.h"

PagrexRunSources::PagrexRunSources(PagrexDirector *director)
    : m_director(director)
{
}

PagrexEvaluator *PagrexRunSources::evaluator() const
{
    return m_director->evaluator();
}

PagrexRunSources::~PagrexRunSources()
{
    delete m_relations;
}

bool PagrexRunSources::openAll()
{
    // Forgets the source of an earlier run; open() sets it again when it meets a source with the
    // sub-report role.
    m_subSource = nullptr;
    if (openSubSources() && openRelationTree())
        return true;
    // A failure part way leaves earlier sources open, so they are closed and the tree is dropped
    // before false goes back.
    closeAll();
    return false;
}

bool PagrexRunSources::openSubSources()
{
    PagrexDef *definition = m_director->reportDef();
    for (PagrexDataSource *source : definition->sources().dataSources()) {
        // Needed before open(): the message the source leaves here on failure is the one open()
        // wraps into its own text.
        source->setErrorSink(&definition->error());
        if (source->link().openRole == PagrexDataSource::OpenAsSub && !source->cursor().opened
            && !open(source))
            return false;
    }
    return true;
}

bool PagrexRunSources::openRelationTree()
{
    PagrexDef *definition = m_director->reportDef();
    if (!m_relations)
        m_relations = new PagrexRelationNode(this, nullptr, nullptr);
    // A tree that already has children is kept, so a second openAll() without closeAll() does not
    // build it twice. The build error sits in the node and has to be copied to the definition.
    if (m_relations->childCount() == 0 && !m_relations->build(definition->sources().dataSources())) {
        definition->error().setError(m_relations->error());
        return false;
    }
    return m_relations->openAll();
}

bool PagrexRunSources::open(PagrexDataSource *source)
{
    if (source->cursor().opened || !source->isEnabled())
        return true;
    source->evaluateSpec(evaluator());
    PagrexRunProgress *progress = m_director->progress();
    emit progress->dataSourceOpen(source->id());
    progress->letEventsRun();
    PagrexDef *definition = m_director->reportDef();
    PagrexError &error = definition->error();
    if (!source->open()) {
        // Kept as it stands, untranslated: sites search their logs for it.
        error.setError(QStringLiteral("Cannot open datasource \"%1\"\nError: %2")
                           .arg(source->id(), error.message()));
        return false;
    }
    const int role = source->link().openRole;
    if (role == PagrexDataSource::OpenAsSub) {
        m_subSource = source;
        source->first();
    }
    // New parameter values can change what parameter items show, so those with dynamic content are
    // loaded again after the merge.
    if (source->hasParameters()) {
        definition->mergeParameters(source->parameters(), false);
        for (PagrexItem *item : definition->lookups().parameterRefreshItems()) {
            if (item->hasDynamicContent() && item->itemData()->resource == PagrexParameterResource)
                item->loadContent();
        }
    }
    emit progress->dataSourceOpened(source->id(), source->rowCount());
    const bool rows = source->hasRows();
    // Only a begin source that does not allow emptiness fails for lack of rows. A child source
    // with 0 rows still returns true, with its cursor's available flag left untouched.
    if (role != PagrexDataSource::OpenAtBegin || source->link().allowEmpty || rows) {
        if (rows) {
            source->first();
            source->cursor().available = true;
        }
        return true;
    }
    // Translated with the run's other messages, in the director's context.
    error.setError(PagrexDirector::tr("Data not found in datasource: %1").arg(source->id()));
    return false;
}

void PagrexRunSources::closeAll()
{
    for (PagrexDataSource *source : m_director->reportDef()->sources().dataSources())
        source->close();
    m_subSource = nullptr;
    delete m_relations;
    // Nulled because the destructor deletes the tree too, and openRelationTree() makes a new root
    // only when it finds null.
    m_relations = nullptr;
}

void PagrexRunSources::rewind()
{
    for (PagrexDataSource *source : m_director->reportDef()->sources().dataSources()) {
        // Set before the role test, so that the sources skipped below are marked as well.
        source->cursor().available = true;
        const int role = source->link().openRole;
        // Moving these back to their first row would lose the place that the repetition or the
        // group has reached.
        if (role == PagrexDataSource::OpenWithGroup || role == PagrexDataSource::OpenAsSub)
            continue;
        source->evaluateSpec(evaluator());
        if (source->update())
            source->first();
    }
}

PagrexDataSource *PagrexRunSources::sourceOf(const PagrexSection *detail) const
{
    return detail && !detail->dataSourceId().isEmpty()
        ? m_director->reportDef()->sources().dataSource(detail->dataSourceId()) : nullptr;
}
