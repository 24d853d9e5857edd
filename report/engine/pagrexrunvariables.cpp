/*
 * Resets, updates and holds the definition's variables while a report runs. Each method walks the
 * definition's whole variable list and picks by data source or by scope. The one state kept
 * between calls is the context of the current hold, with -1 for none.
 */
#include "report/engine/pagrexrunvariables.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexvariable.h"

void PagrexRunVariables::hold(bool hold, int context)
{
    // With no hold, only a request to hold acts; during one, only a release from the same context
    // does. After hold(true, 200), both hold(true, 300) and hold(false, 300) do nothing, and
    // hold(false, 200) puts the row back and stores -1.
    const bool acts = m_holdContext >= 0 ? !hold && context == m_holdContext : hold;
    if (!acts)
        return;
    PagrexDataSource *source = m_director->currentDataSource();
    for (PagrexVariable *variable : m_director->reportDef()->variables()) {
        if (source && variable->dataSource() == source)
            variable->hold(hold ? PagrexVariable::TakeOut : PagrexVariable::PutBack);
    }
    m_holdContext = hold ? context : -1;
}

void PagrexRunVariables::update()
{
    PagrexDef *definition = m_director->reportDef();
    if (!definition)
        return;
    for (PagrexVariable *variable : definition->variables()) {
        if (!m_director->evaluator()->evaluateVariable(variable) && definition->options().runSwitches().varErrorAlert)
            m_director->stop(PagrexDirector::tr("Variable error in %1").arg(variable->id()));
    }
}

void PagrexRunVariables::resetAll()
{
    for (PagrexVariable *variable : m_director->reportDef()->variables())
        variable->reset();
}

void PagrexRunVariables::resetOf(PagrexDataSource *source)
{
    for (PagrexVariable *variable : m_director->reportDef()->variables()) {
        // The null test matters: without it, a null source would match variables that have no data
        // source.
        if (source && variable->dataSource() == source)
            variable->reset();
    }
}

void PagrexRunVariables::resetPageScope()
{
    for (PagrexVariable *variable : m_director->reportDef()->variables()) {
        if (variable->scope() == PagrexVariable::PageScope)
            variable->reset();
    }
}
