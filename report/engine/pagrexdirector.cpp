/*
 * Drives one loaded definition from its data sources to finished pages. run() opens the sources
 * and picks a renderer by report type; for a plain report, renderReport() draws the header, calls
 * processDetailRow() until it returns false, then draws the footer. Sections go through
 * renderSection(), which turns to a new page with pageBreak() when one does not fit. Progress
 * between these steps lives in the state flags, the process state and the counters, so
 * resetRunState() has to come before the first row. Failures go to the definition's error record,
 * which later steps check before drawing.
 */
#include "report/engine/pagrexdirector.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexfielditeminterface.h"
#include "report/engine/pagrexforwardreading.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexlabelrenderer.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexrelationnode.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexrunprogress.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexsectionrenderer.h"
#include "report/engine/pagrexsourcelink.h"
#include "report/engine/pagrextextdocumentrenderer.h"

namespace {
// An anchored section ends this far above the page footer.
constexpr double kAnchorGap = 0.5;
}

PagrexDirector::PagrexDirector(Pagrex *report)
    : QObject(report)
    , m_report(report)
    , m_evaluator(new PagrexEvaluator)
    , m_progress(new PagrexRunProgress(this))
    , m_page(this)
    , m_variables(this)
    , m_sources(this)
    , m_toc(this)
    , m_groups(this)
{
    m_evaluator->setDirector(this);
}

PagrexDirector::~PagrexDirector()
{
    // Made with plain new, so released here. Members such as m_groups are destroyed after this
    // body, so their destructors must not call the evaluator.
    delete m_evaluator;
}

void PagrexDirector::pageBreakStarting(bool, bool)
{
}

// Field items forget their last value here, so that a hidden repeated
// value shows again at the top of the new page.
void PagrexDirector::pageBreakFinished()
{
    if (!m_currentDetail)
        return;
    for (PagrexItem *item : m_currentDetail->reportItems()) {
        // The type is tested first, and a field item may still return no interface, hence the
        // second test.
        if (item->itemData()->itemType != PagrexFieldItemType)
            continue;
        if (auto *field = item->fieldInterface())
            field->clearLastText();
    }
}

void PagrexDirector::setDefinition(PagrexDef *definition)
{
    // Only the pointer changes hands here; the current detail and source are looked up in the new
    // definition when resetRunState() calls setCurrentDetailIndex().
    m_definition = definition;
    m_evaluator->setReportDef(definition);
}

void PagrexDirector::setProcessEvents(bool on)
{
    m_progress->setProcessEvents(on);
}

PagrexOutput *PagrexDirector::output() const
{
    // Asked of the report object on each call, since runFirstPass() swaps the output while a run
    // is under way.
    return m_report ? m_report->output() : nullptr;
}

// The run.

bool PagrexDirector::run()
{
    if (!m_definition || !output())
        return false;
    // Taken before the first pass, which moves the global number on. If a batch stands at 3 and
    // the counting pass makes four pages, the number reaches 7; resetting it to 3 lets the real
    // pass begin at 4 again.
    const int globalPageStart = m_counters.globalPageNumber;
    // The definition may have been read anew since the last run.
    m_evaluator->forgetReferences();
    const PagrexReportOptions &options = m_definition->options();
    // The SinglePass test ends the recursion: runFirstPass() calls run() again with the mode
    // already changed.
    if (options.reportType() == PagrexReportOptions::Report && options.runSwitches().doublePass
        && m_passMode == SinglePass && !runFirstPass())
        return false;
    resetRunState(globalPageStart);
    // Built before the sources open and destroyed when run() returns, thus after finishRun() has
    // closed them.
    const PagrexForwardReading forwardReading(m_definition);
    if (m_definition->sources().dataSources().isEmpty()) {
        m_definition->error().setError(tr("No datasource is defined."));
        return false;
    }
    if (!m_sources.openAll())
        return false;
    prepareRows();
    output()->setReportNumber(m_counters.reportNumber);
    output()->begin();
    // The result is kept rather than returned at once, so that end() and finishRun() also follow a
    // failed rendering.
    const bool result = renderAllReports();
    output()->end();
    finishRun();
    return result;
}

// A complete run into a null output that counts the pages; the real
// output is made current again afterwards.
bool PagrexDirector::runFirstPass()
{
    PagrexOutput *real = output();
    auto *counting = new PagrexNullOutput(real);
    // Both passes must lay out under the same endless setting, or the counted pages would not
    // match the real ones.
    counting->runFlags().endless = real->runFlags().endless;
    m_report->setOutput(counting, false);
    m_passMode = FirstPass;
    const bool ok = run();
    m_report->setOutput(real, false);
    if (!ok || m_definition->error().hasError()) {
        // Back to SinglePass, so that the next run starts with a counting pass of its own.
        m_passMode = SinglePass;
        delete counting;
        return false;
    }
    m_passMode = SecondPass;
    // The page number starts at 0 and rises with each beginPage(), so after a counting run of
    // three pages it is 3. SecondPass, set just before, keeps resetRunState() from clearing this
    // count.
    m_counters.pageCount = m_counters.pageNumber;
    // An endless page has no fixed height, so the real output gets the position where the counting
    // run's content ended. It must be read before the counting output is deleted.
    if (m_definition->options().endless())
        real->setContentHeight(counting->lastPosition().y());
    delete counting;
    return true;
}

void PagrexDirector::resetRunState(int globalPageStart)
{
    m_toc.restart();
    m_processState = NothingYet;
    m_page.setSkipped(false);
    m_page.setLastSection(nullptr);
    m_pageOutputStarted = false;
    m_pageBreakGuard = false;
    m_variables.releaseAll();
    m_page.setPaintPosition(QPointF(0, 0));
    m_page.measure();
    m_counters.rowCounter = 0;
    setCurrentDetailIndex(0);
    m_counters.pageNumber = 0;
    m_counters.globalPageNumber = globalPageStart;
    if (m_passMode != SecondPass)
        m_counters.pageCount = 0;
    // This also clears Finished, left set by an earlier run; with it set, processDetailRow() would
    // return at once.
    m_flags.reset();
    m_flags[ReportHeaderPending] = true;
    m_flags[ReportFooterPending] = true;
    m_flags[RunStart] = true;
}

void PagrexDirector::prepareRows()
{
    if (m_currentSource) {
        emit m_progress->dataRowCount(m_progress->rowCount(m_currentSource));
        m_progress->letEventsRun();
    }
    resetGroupsAndVariables();
}

// Both the first row of a run and every restart of a sub-report start from
// fresh variables and groups seen from the current detail's first row.
void PagrexDirector::resetGroupsAndVariables()
{
    m_variables.resetAll();
    resetGroups();
    if (m_currentDetail)
        evaluateGroups(m_currentDetail);
    // Takes the first row into the variables. That is why processDetailRow() skips its own update
    // while RunStart is set; otherwise the first row would count twice.
    updateVariables();
    if (m_currentDetail)
        m_currentDetail->setGroupFootersDone(false);
}

bool PagrexDirector::renderAllReports()
{
    if (!m_sources.subSource())
        return renderByReportType(true, true);
    // An empty sub-report source yields no pages and still counts as success.
    if (!m_sources.subSource()->hasRows())
        return true;
    const bool onNewPage = m_definition->options().runSwitches().subReportOnNewPage;
    bool result = true;
    bool firstRow = true;
    // An error or a cancel ends the repetition too: a restart would clear
    // the finished flag and carry on as if nothing had happened.
    do {
        if (!firstRow)
            restartSubReport();
        // For a plain report, subReportOnNewPage makes every repetition begin and end its own
        // pages. Without it only the first begins a page, and the later ones carry on below it.
        result = renderByReportType(onNewPage || firstRow, onNewPage);
        firstRow = false;
    } while (!m_definition->error().hasError() && m_sources.subSource()->next());
    endPage();
    return result;
}

void PagrexDirector::restartSubReport()
{
    // Unlike resetRunState(), this leaves the page counters and the paint position alone, so
    // numbering and layout continue across repetitions.
    setCurrentDetailIndex(0);
    m_counters.rowCounter = 0;
    m_flags.reset();
    m_flags[ReportHeaderPending] = true;
    m_flags[ReportFooterPending] = true;
    m_flags[RunStart] = true;
    // The rewind must come first: the reset after it evaluates groups and variables on the row the
    // cursor stands on.
    m_sources.rewind();
    resetGroupsAndVariables();
}

void PagrexDirector::finishRun()
{
    m_groups.clear();
    m_sources.closeAll();
    writeTableOfContents();
    // After a first pass the mode and the entries are left in place; runFirstPass() changes the
    // mode itself.
    if (m_passMode == SecondPass) {
        m_passMode = SinglePass;
        m_toc.clear();
    }
}

// The two page flags matter to plain reports only, as the label and text document renderers take
// neither. An unknown type draws nothing and counts as success.
bool PagrexDirector::renderByReportType(bool beginNewPage, bool endLastPage)
{
    switch (m_definition->options().reportType()) {
    case PagrexReportOptions::Report: return renderReport(beginNewPage, endLastPage);
    case PagrexReportOptions::TextDocument: return renderTextDocument();
    case PagrexReportOptions::Label: return renderLabels();
    default: return true;
    }
}

bool PagrexDirector::renderLabels()
{
    return PagrexLabelRenderer(this).render();
}

bool PagrexDirector::renderTextDocument()
{
    return PagrexTextDocumentRenderer(this).render();
}

// Returns true even when a section failed; callers learn of that from the definition's error
// record, as runFirstPass() does.
bool PagrexDirector::renderReport(bool beginNewPage, bool endLastPage)
{
    PagrexError &error = m_definition->error();
    // resetGroupsAndVariables() has already counted the first row, so it is taken out while the
    // page and report headers print and put back before the row loop.
    holdVariables(true, PagrexRunVariables::ReportHeaderHold);
    if (beginNewPage)
        beginPage();
    PagrexSection *header = m_definition->reportHeader();
    if (!header) {
        m_flags[ReportHeaderPending] = false;
    } else if (m_flags[ReportHeaderPending] && !error.hasError()) {
        if (renderSection(header, nullptr))
            m_flags[ReportHeaderPending] = false;
        else
            error.setError(tr("Report header is too large."));
    }
    holdVariables(false, PagrexRunVariables::ReportHeaderHold);
    while (processDetailRow()) {
    }
    renderReportFooter();
    // Must precede endPage(), which moves the paint position down to the page footer;
    // runFirstPass() uses this value as the content height of an endless page.
    output()->setLastPosition(m_page.paintPosition());
    if (endLastPage)
        endPage();
    if (m_flags[ReportFooterPending] && !error.hasError()) {
        beginPage();
        renderReportFooter();
        if (endLastPage)
            endPage();
    }
    return true;
}

// Records its message only when the footer itself did not fit.
void PagrexDirector::renderReportFooter()
{
    PagrexSection *footer = m_definition->reportFooter();
    if (!footer) {
        m_flags[ReportFooterPending] = false;
        return;
    }
    // Rows must be finished before the footer may print, and the pending flag keeps the second
    // call in renderReport() from printing it twice.
    if (!isFinished() || !m_flags[ReportFooterPending] || m_definition->error().hasError())
        return;
    if (renderSection(footer, nullptr))
        m_flags[ReportFooterPending] = false;
    else
        m_definition->error().setError(tr("Report footer is too large."));
}

// One detail row: the group footers and headers its value opens or closes,
// the row itself, and the step to the next row. The paths a row seldom
// takes are marked so, which keeps the common one short.
bool PagrexDirector::processDetailRow()
{
    if (Q_UNLIKELY(isFinished()))
        return false;
    PagrexSection *detail = m_currentDetail;
    PagrexDataSource *source = m_currentSource;
    if (Q_UNLIKELY(!detail || !source)) {
        // Nothing (more) to walk: the report is complete, so its footer prints.
        setFinished(true);
        return false;
    }
    PagrexDataSource *source2 = detail->dataSource2Id().isEmpty()
        ? nullptr : m_definition->sources().dataSource(detail->dataSource2Id());
    // Skips a detail without rows. nextDetail() changes the current detail and source, so the
    // local copies are read again afterwards.
    if (Q_UNLIKELY(!source->hasRows())) {
        if (!nextDetail())
            return false;
        detail = m_currentDetail;
        source = m_currentSource;
    }
    if (Q_UNLIKELY(!detail->paging().pageBreakExp.isEmpty())
        && m_evaluator->evaluateCondition(detail->paging().pageBreakExp))
        pageBreak(false, true);
    // The page break may have closed the last page of the output's selection, which finishes the
    // run.
    if (Q_UNLIKELY(isFinished()))
        return false;
    // Footers print before this row enters the variables. With rows A 10, A 20 and B 5, the footer
    // of A shows a sum of 30 when B arrives; only then is 5 added.
    if (Q_UNLIKELY(!printGroupFooters(false)))
        return false;
    if (Q_LIKELY(!m_flags[RunStart])) {
        // Set when an earlier call had counted this row but could not print it; counting it again
        // would distort the totals.
        if (Q_UNLIKELY(m_flags[SkipVariableUpdate]))
            m_flags[SkipVariableUpdate] = false;
        else
            updateVariables();
    }
    if (Q_UNLIKELY(!printGroupHeaders())) {
        m_flags[SkipVariableUpdate] = true;
        return false;
    }
    const bool ok = renderSection(detail, nullptr);
    if (Q_UNLIKELY(isFinished()))
        return false;
    if (Q_UNLIKELY(!ok)) {
        m_flags[SkipVariableUpdate] = true;
        // PageBegun means no row has been printed since the page began, so a further page would
        // offer the detail no more room.
        if (m_processState == PageBegun)
            m_definition->error().setError(tr("Detail section is too large."));
        return false;
    }
    m_flags[RunStart] = false;
    m_processState = RowPrinted;
    if (Q_LIKELY(nextRow(source))) {
        // The counter is the zero-based index of the current row: it is 0 while the first row
        // prints and 2 at the last of three.
        ++m_counters.rowCounter;
        // The second source moves in step with the main one and may run out earlier, so its
        // availability is stored for each row.
        if (source2)
            source2->cursor().available = nextRow(source2);
        m_progress->reportRow(source);
        // Compares the new row's group values now, so that the next call knows which footers and
        // headers to print.
        evaluateGroups(detail);
        return ok;
    }
    // The cursor could not move on and still stands on the last row, so renderSection() must not
    // step back for the closing group footers.
    m_flags[DataExhausted] = true;
    if (!detail->groupFootersDone()) {
        if (!printGroupFooters(true))
            return false;
        detail->setGroupFootersDone(true);
    }
    // The result can be ignored: with no detail left, Finished is set and the next call returns
    // false.
    nextDetail();
    return ok;
}

bool PagrexDirector::nextDetail()
{
    const int detailCount = m_definition->details().size();
    do {
        if (m_currentDetailIndex >= detailCount - 1) {
            setFinished(true);
            // The report footer then shows the last row.
            if (m_currentSource && m_sources.relations())
                m_sources.relations()->last(m_currentSource);
            return false;
        }
        // Restarting the count for each detail makes kRecordGuard a limit per detail, not per run.
        m_counters.rowCounter = 0;
        setCurrentDetailIndex(m_currentDetailIndex + 1);
    } while (!m_currentSource || !m_currentSource->hasRows());
    emit m_progress->dataRowCount(m_progress->rowCount(m_currentSource));
    m_currentDetail->setGroupFootersDone(false);
    // The cursor must be on the first row before the variables, groups and printWhen below are
    // evaluated.
    if (PagrexRelationNode *relations = m_sources.relations())
        relations->first(m_currentSource);
    m_variables.resetOf(m_currentSource);
    resetGroups();
    evaluateGroups(m_currentDetail);
    const QString printWhen = m_currentDetail->printWhen();
    // A detail whose printWhen fails forces no new page, which would otherwise stay without its
    // rows.
    if (m_currentDetail->paging().startsOnNewPage
        && (printWhen.isEmpty() || m_evaluator->evaluateCondition(printWhen)))
        pageBreak(false, false);
    m_flags[DataExhausted] = false;
    // Nothing here counts the new detail's first row, so RunStart must be off for
    // processDetailRow() to do it.
    m_flags[RunStart] = false;
    return true;
}

void PagrexDirector::setCurrentDetailIndex(int index)
{
    // Index, detail and source must change together. An index out of range gives a null detail,
    // which processDetailRow() takes as the end of the report.
    m_currentDetailIndex = index;
    m_currentDetail = m_definition ? m_definition->details().value(index) : nullptr;
    m_currentSource = m_sources.sourceOf(m_currentDetail);
}

bool PagrexDirector::nextRow()
{
    return nextRow(nullptr);
}

bool PagrexDirector::nextRow(PagrexDataSource *source)
{
    // A call at a count of 1000000 still steps; one at 1000001 ends the run.
    if (m_counters.rowCounter > kRecordGuard) {
        stop(tr("Too much processed data records. Endless loop is probably happening."));
        return false;
    }
    if (!source)
        source = m_currentSource;
    PagrexRelationNode *relations = m_sources.relations();
    return relations && source && relations->next(source);
}

// State.

void PagrexDirector::stop(const QString &message)
{
    m_definition->error().setError(message);
    setFinished(true);
    m_processState = Stopped;
}

void PagrexDirector::cancel()
{
    // May arrive in the middle of a run. It only marks the end; the row loop stops at its next
    // check, and the recorded error keeps endPage() from drawing a footer.
    setFinished(true);
    m_processState = Stopped;
    if (m_definition)
        m_definition->error().setError(tr("Report process cancelled."));
}

// Pages.

void PagrexDirector::beginPage()
{
    m_variables.resetPageScope();
    if (m_definition->error().hasError())
        return;
    m_processState = PageBegun;
    ++m_counters.pageNumber;
    ++m_counters.globalPageNumber;
    PagrexOutput *out = output();
    const bool skipped = !out->pageSelection().pageInRange(m_counters.globalPageNumber);
    // A page outside the range is still laid out, so that rows and page numbers advance as they
    // would if it were shown.
    m_page.setSkipped(skipped);
    // The output's first page comes with its begin(); skipped pages make none.
    if (m_counters.globalPageNumber > 1 && !skipped && m_pageOutputStarted)
        out->newPage();
    if (!skipped)
        m_pageOutputStarted = true;
    emit m_progress->pageProgress(m_counters.globalPageNumber);
    m_progress->letEventsRun();
    const PagrexReportOptions &options = m_definition->options();
    m_page.measure();
    m_page.setPaintPosition(QPointF(options.margins().left, options.margins().top));
    PagrexSection *header = m_definition->pageHeader();
    if (header && !renderSection(header, nullptr))
        m_definition->error().setError(tr("Page header is too large."));
}

void PagrexDirector::endPage()
{
    // Stored before the early return, so that endless and failed runs report a position too, and
    // before the footer moves it.
    m_report->setLastPagePositionMM(m_page.paintPosition());
    if (m_page.isEndless() || m_definition->error().hasError())
        return;
    m_processState = PageFooterDrawn;
    PagrexSection *footer = m_definition->pageFooter();
    if (!footer || !footer->isEnabled())
        return;
    const PagrexReportOptions &options = m_definition->options();
    // A page height of 297, a bottom margin of 10 and a footer of 15 put the footer's top at 272.
    m_page.setPaintPosition(QPointF(options.margins().left,
                                    options.pageHeight() - options.margins().bottom - footer->height()));
    PagrexSectionRenderer renderer(this, footer, nullptr);
    if (!renderer.renderPageFooter())
        m_definition->error().setError(tr("Page footer is too large."));
    if (m_counters.pageNumber == output()->pageSelection().lastPage() && m_passMode != FirstPass) {
        setFinished(true);
        m_processState = Stopped;
    }
}

void PagrexDirector::pageBreak(bool stepBack, bool reprintHeaders)
{
    if (m_page.isEndless() || m_pageBreakGuard)
        return;
    // Headers reprinted below may themselves fail to fit and ask for a break; the guard turns that
    // nested call into a no-op.
    m_pageBreakGuard = true;
    pageBreakStarting(stepBack, reprintHeaders);
    // The page footer shows the last row printed, not the one that did not fit.
    const bool hold = stepBack && m_definition->options().runSwitches().dataTrimming;
    bool steppedBack = false;
    if (hold) {
        PagrexRelationNode *relations = m_sources.relations();
        steppedBack = relations && relations->previous(m_currentSource);
        // The row that did not fit is already in the variables, so they are held back to agree
        // with the cursor. The hold also covers the new page's header.
        holdVariables(true, PagrexRunVariables::PageBreakHold);
    }
    if (m_passMode == FirstPass)
        m_toc.markPageBreak();
    endPage();
    beginPage();
    // Released whether or not the step back worked, so that no hold outlives the break.
    if (hold)
        holdVariables(false, PagrexRunVariables::PageBreakHold);
    // Only undoes a step that succeeded; otherwise the cursor would skip a row. The row counter
    // stays as it is, since the row was counted before.
    if (steppedBack)
        nextRow(m_currentSource);
    if (reprintHeaders && m_counters.pageNumber != 1 && !m_flags[RunStart])
        m_groups.reprintHeaders();
    pageBreakFinished();
    m_pageBreakGuard = false;
}

bool PagrexDirector::renderSection(PagrexSection *section, PagrexGroup *group)
{
    // A null section counts as printed, and so does a marked one, which must not appear twice.
    if (!section || section->printedMark())
        return true;
    m_progress->reportSection(section->id());
    const int type = section->type();
    if (type == PagrexSection::ReportFooter && section->paging().startsOnNewPage)
        pageBreak(false, true);
    const PagrexReportOptions &options = m_definition->options();
    bool stepped = false;
    // By the time a group footer prints, the cursor is already on the next group's first row.
    // Stepping back lets the footer show its own group's last row; after the final row there is
    // nothing to undo.
    if (type == PagrexSection::GroupFooter && options.reportType() == PagrexReportOptions::Report
        && !m_flags[DataExhausted] && options.runSwitches().dataTrimming) {
        PagrexRelationNode *relations = m_sources.relations();
        stepped = relations && relations->previous(m_currentSource);
    }
    if (section->paging().anchorToPageFooter && !section->autoHeight() && section->isEnabled()
        && !m_page.isEndless()) {
        const double available = m_page.pageFooterTop() - m_page.paintPosition().y();
        // With 100 left above the page footer and a section 30 high, the position moves down by
        // 69.5.
        if (available > section->height())
            m_page.advance(available - section->height() - kAnchorGap);
    }
    const bool firstAttempt = PagrexSectionRenderer(this, section, group).render();
    const bool ok = Q_LIKELY(firstAttempt) || renderOnNextPage(section, group, stepped);
    // Printed marks protect group headers until another kind of section follows them. After a
    // retry they are left alone, because the page break may just have reprinted those headers.
    if (firstAttempt && type != PagrexSection::GroupHeader && m_currentDetail) {
        for (PagrexGroup *detailGroup : m_currentDetail->groups()) {
            if (detailGroup->header())
                detailGroup->header()->setPrintedMark(false);
        }
    }
    if (stepped)
        nextRow(m_currentSource);
    return ok;
}

// A section that did not fit where the page stood: one that no page can
// hold ends the run, any other is tried once more on a new page.
bool PagrexDirector::renderOnNextPage(PagrexSection *section, PagrexGroup *group, bool stepped)
{
    const PagrexReportOptions &options = m_definition->options();
    const int type = section->type();
    // Only the margins are taken off: 297 with margins of 10 and 10 leaves 277. A lower section
    // may still fail on the new page because of its header and footer, and then false is returned.
    const double body = options.pageHeight() - options.margins().bottom - options.margins().top;
    if (type == PagrexSection::PageHeader || type == PagrexSection::PageFooter || section->height() > body) {
        stop(tr("Invalid section size: %1").arg(section->tagName()));
        return false;
    }
    // Skipped if renderSection() has already stepped back, as a second step would show one row too
    // early. A detail steps back only when the last section was a detail as well.
    const bool breakBack = !stepped
        && (type == PagrexSection::GroupHeader
            || (type == PagrexSection::Detail && m_page.lastSection()
                && m_page.lastSection()->type() == PagrexSection::Detail));
    pageBreak(breakBack, true);
    // Reprinting the headers during the break may already have printed this very section.
    return section->printedMark() || PagrexSectionRenderer(this, section, group).render();
}

void PagrexDirector::clearImageCaches()
{
    QList<PagrexSection *> sections = {m_definition->pageHeader(), m_definition->pageFooter(),
                                       m_definition->reportHeader(), m_definition->reportFooter()};
    for (PagrexSection *detail : m_definition->details()) {
        for (PagrexGroup *group : detail->groups())
            sections << group->header() << group->footer();
    }
    for (PagrexSection *section : qAsConst(sections)) {
        // Headers and footers are optional, both for the report and for a group, so the list can
        // hold nulls.
        if (!section)
            continue;
        for (PagrexItem *item : section->reportItems()) {
            PagrexItemData *data = item->itemData();
            if (data->itemType != PagrexImageItemType)
                continue;
            // Only the value is emptied; the data type stays for the next load.
            if (data->resource != PagrexStaticResource)
                data->setValue(QVariant(), data->dataType());
            break;
        }
    }
}

// Variables.

void PagrexDirector::updateVariables()
{
    m_variables.update();
}

void PagrexDirector::updateDetailItems()
{
    if (!m_currentDetail)
        return;
    // Dynamic properties are worked out through the evaluator for the row current at the time of
    // the call, so the cursor must be in place first.
    for (PagrexItem *item : m_currentDetail->reportItems())
        item->updateDynamicProperties(output(), m_evaluator);
}
