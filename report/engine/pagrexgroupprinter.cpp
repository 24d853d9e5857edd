/*
 * Prints group footers and headers from two stacks, the open groups and the groups waiting for a
 * header, both worked from their last element. For a row evaluate() has to come first, because it
 * settles the changed flags. printFooters() then moves changed groups from open to pending,
 * innermost first, and printHeaders() moves them back, outermost first. A section that fails to
 * render leaves its group on its stack, so the next call takes up again with that group.
 */
#include "report/engine/pagrexgroupprinter.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexrunvariables.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrexvariable.h"

void PagrexGroupPrinter::reset()
{
    clear();
    PagrexSection *detail = m_director->currentDetail();
    if (!detail)
        return;
    const QList<PagrexGroup *> &groups = detail->groups();
    for (PagrexGroup *group : groups) {
        if (group->header())
            group->header()->setPrintedMark(false);
        if (group->footer())
            group->footer()->setPrintedMark(false);
        group->setOpened(false);
        group->reset();
    }
    // The outermost group is printed first, so it goes last.
    for (int i = groups.size() - 1; i >= 0; --i)
        m_pending.append(groups.at(i));
}

void PagrexGroupPrinter::clear()
{
    m_open.clear();
    m_pending.clear();
}

void PagrexGroupPrinter::evaluate(PagrexSection *detail)
{
    // Relies on the list running from the outermost group to the innermost. When a row goes from
    // (A, X) to (B, X), the inner value is the same, yet its group is marked changed, so that X is
    // closed under A and opened again under B.
    bool cascade = false;
    for (PagrexGroup *group : detail->groups()) {
        if (!m_director->evaluator()->evaluateGroup(group)) {
            m_director->stop(PagrexDirector::tr("Invalid group column or expression: %1\nGroup ID: %2\nValue: %3")
                                 .arg(group->groupExp(), group->id(), group->currentValue()));
            continue;
        }
        if (group->changed())
            cascade = true;
        else if (cascade)
            group->setChanged(true);
    }
}

bool PagrexGroupPrinter::printFooters(bool all)
{
    while (!m_open.isEmpty()) {
        PagrexGroup *group = m_open.constLast();
        // Stopping at the first unchanged group is enough: had a group outside it changed,
        // evaluate() would have marked this one too.
        if (!group->changed() && !all)
            return true;
        // The source already stands on the next instance's first row; the
        // footer counts as the group's last row.
        const int savedCounter = m_director->rowCounter();
        // If the counter is 6 on the first row of the next instance, the footer sees 5. With all
        // set there is no such step back, and the footer sees the counter as it is.
        if (!all)
            m_director->counters().rowCounter = savedCounter - 1;
        const bool ok = m_director->renderSection(group->footer(), group);
        if (ok) {
            m_open.removeLast();
            m_pending.append(group);
            resetVariables(group);
        }
        // Put back before the result is looked at, so that a failed footer does not leave the
        // counter one short.
        m_director->counters().rowCounter = savedCounter;
        if (!ok)
            return false;
    }
    return true;
}

bool PagrexGroupPrinter::printHeaders()
{
    bool brokePage = false;
    while (!m_pending.isEmpty()) {
        PagrexGroup *group = m_pending.constLast();
        if (!group->changed())
            break;
        // Comes before the page break and the header, so that sources opened with this group
        // already stand on the first row of the new instance when the header is rendered.
        refreshDataSources(group);
        if (needsPageBreak(group, brokePage)) {
            m_director->pageBreak(true, true);
            brokePage = true;
        }
        // The header sees the totals without the row that opens its group.
        m_director->holdVariables(true, PagrexRunVariables::GroupHeaderHold);
        const bool ok = m_director->renderSection(group->header(), group);
        // Released before the result is tested; otherwise the early return would leave the
        // variables held.
        m_director->holdVariables(false, PagrexRunVariables::GroupHeaderHold);
        if (!ok)
            return false;
        m_pending.removeLast();
        m_open.append(group);
        group->setOpened(true);
    }
    return true;
}

void PagrexGroupPrinter::reprintHeaders()
{
    PagrexSection *detail = m_director->currentDetail();
    if (!detail)
        return;
    for (PagrexGroup *group : detail->groups()) {
        PagrexSection *header = group->header();
        // opened() stays true after a footer until reset(), so only the open stack tells whether
        // the group is open at this moment.
        if (!group->opened() || !m_open.contains(group) || !group->reprintHeader() || !header)
            continue;
        if (!m_director->renderSection(header, nullptr))
            break;
        header->setPrintedMark(true);
    }
}

void PagrexGroupPrinter::refreshDataSources(PagrexGroup *group)
{
    for (PagrexDataSource *source : m_director->reportDef()->sources().dataSources()) {
        if (source->link().openRole != PagrexDataSource::OpenWithGroup || source->link().parentId != group->id())
            continue;
        source->evaluateSpec(m_director->evaluator());
        if (!source->update())
            return;
        source->first();
    }
}

bool PagrexGroupPrinter::needsPageBreak(PagrexGroup *group, bool brokePage)
{
    // As the flag outlives the footer, it tells whether the group has had an instance since the
    // last reset().
    const bool openedBefore = group->opened();
    if (group->startsOnNewPage()) {
        // When an outer and an inner group both start on a new page and change on the same row,
        // the outer one breaks the page and the inner one finds brokePage set, which spares an
        // empty page between their headers.
        if (openedBefore && !brokePage)
            return true;
        // The first instance leaves a report header alone on its page.
        if (!openedBefore && m_director->reportDef()->reportHeader())
            return true;
    }
    return openedBefore && !brokePage && !group->pageBreakExp().isEmpty()
        && m_director->evaluator()->evaluateCondition(group->pageBreakExp());
}

// Names are split at every comma and compared as they stand, blanks included.
void PagrexGroupPrinter::resetVariables(PagrexGroup *group)
{
    if (group->header())
        group->header()->setPrintedMark(false);
    const PagrexDef::VariableTable &variables = m_director->reportDef()->variables();
    const QStringList names = group->resetVariables().split(QLatin1Char(','));
    for (const QString &name : names) {
        if (PagrexVariable *variable = variables.value(name))
            variable->reset();
    }
}
