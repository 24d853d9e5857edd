#include "report/engine/pagrexdirector.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexfielditeminterface.h"
#include "report/engine/pagrexforwardreading.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagreximageiteminterface.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexnulloutput.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexrelationnode.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionrenderer.h"
#include "report/engine/pagrextextiteminterface.h"
#include "report/engine/pagrexvariable.h"

#include "bounded/boundedtextdocument.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QTextCodec>
#include <QTextDocument>
#include <QTextStream>

#include <memory>

namespace {
// Contexts of a variable hold: report header, group header, stepped-back page change.
constexpr int kReportHeaderHold = 100;
constexpr int kGroupHeaderHold = 200;
constexpr int kPageBreakHold = 300;
// What an endless output has left below any position.
constexpr double kEndlessSpace = 999999;
// An anchored section ends this far above the page footer.
constexpr double kAnchorGap = 0.5;
}

PagrexDirector::PagrexDirector(Pagrex *report)
    : QObject(report)
    , m_report(report)
    , m_evaluator(new PagrexEvaluator)
{
    m_evaluator->setDirector(this);
}

PagrexDirector::~PagrexDirector()
{
    delete m_evaluator;
    delete m_relations;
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
        if (item->itemData()->itemType != PagrexFieldItemType)
            continue;
        if (auto *field = item->fieldInterface())
            field->clearLastText();
    }
}

void PagrexDirector::setDefinition(PagrexDef *definition)
{
    m_definition = definition;
    m_evaluator->setReportDef(definition);
}

PagrexOutput *PagrexDirector::output() const
{
    return m_report ? m_report->output() : nullptr;
}

void PagrexDirector::resetPageCounters()
{
    m_pageNumber = 0;
    m_globalPageNumber = 0;
}

// The run.

bool PagrexDirector::run()
{
    if (!m_definition || !output())
        return false;
    const int globalPageStart = m_globalPageNumber;
    // The definition may have been read anew since the last run.
    m_evaluator->forgetReferences();
    const PagrexReportOptions &options = m_definition->options();
    if (options.reportType() == PagrexReportOptions::Report && options.runSwitches().doublePass
        && m_passMode == SinglePass && !runFirstPass())
        return false;
    resetRunState(globalPageStart);
    const PagrexForwardReading forwardReading(m_definition);
    if (m_definition->dataSources().isEmpty()) {
        m_definition->error().setError(tr("No datasource is defined."));
        return false;
    }
    if (!openSubDataSources() || !openRelationTree()) {
        closeDataSources();
        delete m_relations;
        m_relations = nullptr;
        return false;
    }
    prepareRows();
    output()->setReportNumber(m_reportNumber);
    output()->begin();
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
    counting->setEndless(real->endless());
    m_report->setOutput(counting, false);
    m_passMode = FirstPass;
    const bool ok = run();
    m_report->setOutput(real, false);
    if (!ok || m_definition->error().hasError()) {
        m_passMode = SinglePass;
        delete counting;
        return false;
    }
    m_passMode = SecondPass;
    m_pageCount = m_pageNumber;
    if (m_definition->options().endless())
        real->setContentHeight(counting->lastPosition().y());
    delete counting;
    return true;
}

void PagrexDirector::resetRunState(int globalPageStart)
{
    m_tocSerial = 0;
    m_processState = NothingYet;
    m_pageSkipped = false;
    m_lastSection = nullptr;
    m_pageOutputStarted = false;
    m_pageBreakGuard = false;
    m_variableHoldContext = -1;
    m_subDataSource = nullptr;
    setPaintPosition(QPointF(0, 0));
    m_rowCounter = 0;
    setCurrentDetailIndex(0);
    m_pageNumber = 0;
    m_globalPageNumber = globalPageStart;
    if (m_passMode != SecondPass)
        m_pageCount = 0;
    m_flags.reset();
    m_flags[ReportHeaderPending] = true;
    m_flags[ReportFooterPending] = true;
    m_flags[RunStart] = true;
}

bool PagrexDirector::openSubDataSources()
{
    for (PagrexDataSource *source : m_definition->dataSources()) {
        source->setErrorSink(&m_definition->error());
        if (source->openRole() == PagrexDataSource::OpenAsSub && !source->isOpened()
            && !openDataSource(source))
            return false;
    }
    return true;
}

bool PagrexDirector::openRelationTree()
{
    if (!m_relations)
        m_relations = new PagrexRelationNode(this, nullptr, nullptr);
    if (m_relations->childCount() == 0 && !m_relations->build(m_definition->dataSources())) {
        m_definition->error().setError(m_relations->error());
        return false;
    }
    return m_relations->openAll();
}

void PagrexDirector::prepareRows()
{
    if (m_currentSource) {
        emit dataRowCount(rowCountForProgress(m_currentSource));
        letEventsRun();
    }
    resetGroupsAndVariables();
}

// Both the first row of a run and every restart of a sub-report start from
// fresh variables and groups seen from the current detail's first row.
void PagrexDirector::resetGroupsAndVariables()
{
    resetAllVariables();
    resetGroups();
    if (m_currentDetail)
        evaluateGroups(m_currentDetail);
    updateVariables();
    if (m_currentDetail)
        m_currentDetail->setGroupFootersDone(false);
}

bool PagrexDirector::renderAllReports()
{
    if (!m_subDataSource)
        return renderByReportType(true, true);
    if (!hasRows(m_subDataSource))
        return true;
    const bool onNewPage = m_definition->options().runSwitches().subReportOnNewPage;
    bool result = true;
    bool firstRow = true;
    // An error or a cancel ends the repetition too: a restart would clear
    // the finished flag and carry on as if nothing had happened.
    do {
        if (!firstRow)
            restartSubReport();
        result = renderByReportType(onNewPage || firstRow, onNewPage);
        firstRow = false;
    } while (!m_definition->error().hasError() && m_subDataSource->next());
    endPage();
    return result;
}

void PagrexDirector::restartSubReport()
{
    setCurrentDetailIndex(0);
    m_rowCounter = 0;
    m_flags.reset();
    m_flags[ReportHeaderPending] = true;
    m_flags[ReportFooterPending] = true;
    m_flags[RunStart] = true;
    for (PagrexDataSource *source : m_definition->dataSources()) {
        source->setAvailable(true);
        const int role = source->openRole();
        if (role == PagrexDataSource::OpenWithGroup || role == PagrexDataSource::OpenAsSub)
            continue;
        source->evaluateSpec(m_evaluator);
        if (source->update())
            source->first();
    }
    resetGroupsAndVariables();
}

void PagrexDirector::finishRun()
{
    m_openGroups.clear();
    m_pendingGroups.clear();
    closeDataSources();
    delete m_relations;
    m_relations = nullptr;
    writeTableOfContents();
    if (m_passMode == SecondPass) {
        m_passMode = SinglePass;
        m_tocEntries.clear();
    }
}

void PagrexDirector::closeDataSources()
{
    for (PagrexDataSource *source : m_definition->dataSources())
        source->close();
    m_subDataSource = nullptr;
}

bool PagrexDirector::renderByReportType(bool beginNewPage, bool endLastPage)
{
    switch (m_definition->options().reportType()) {
    case PagrexReportOptions::Report: return renderReport(beginNewPage, endLastPage);
    case PagrexReportOptions::TextDocument: return renderTextDocument();
    case PagrexReportOptions::Label: return renderLabels();
    default: return true;
    }
}

bool PagrexDirector::renderReport(bool beginNewPage, bool endLastPage)
{
    PagrexError &error = m_definition->error();
    holdVariables(true, kReportHeaderHold);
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
    holdVariables(false, kReportHeaderHold);
    while (processDetailRow()) {
    }
    renderReportFooter();
    output()->setLastPosition(paintPosition());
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
    if (!isFinished() || !m_flags[ReportFooterPending] || m_definition->error().hasError())
        return;
    if (renderSection(footer, nullptr))
        m_flags[ReportFooterPending] = false;
    else
        m_definition->error().setError(tr("Report footer is too large."));
}

bool PagrexDirector::processDetailRow()
{
    if (isFinished())
        return false;
    PagrexSection *detail = m_currentDetail;
    PagrexDataSource *source = m_currentSource;
    if (!detail || !source) {
        // Nothing (more) to walk: the report is complete, so its footer prints.
        setFinished(true);
        return false;
    }
    PagrexDataSource *source2 = detail->dataSource2Id().isEmpty()
        ? nullptr : m_definition->dataSource(detail->dataSource2Id());
    if (!hasRows(source)) {
        if (!nextDetail())
            return false;
        detail = m_currentDetail;
        source = m_currentSource;
    }
    if (!detail->pageBreakExp().isEmpty() && m_evaluator->evaluateCondition(detail->pageBreakExp()))
        pageBreak(false, true);
    if (isFinished())
        return false;
    if (!printGroupFooters(false))
        return false;
    if (!m_flags[RunStart]) {
        if (m_flags[SkipVariableUpdate])
            m_flags[SkipVariableUpdate] = false;
        else
            updateVariables();
    }
    if (!printGroupHeaders()) {
        m_flags[SkipVariableUpdate] = true;
        return false;
    }
    const bool ok = renderSection(detail, nullptr);
    if (isFinished())
        return false;
    if (!ok) {
        m_flags[SkipVariableUpdate] = true;
        if (m_processState == PageBegun)
            m_definition->error().setError(tr("Detail section is too large."));
        return false;
    }
    m_flags[RunStart] = false;
    m_processState = RowPrinted;
    if (nextRow(source)) {
        ++m_rowCounter;
        if (source2)
            source2->setAvailable(nextRow(source2));
        emitRowProgress(source);
        evaluateGroups(detail);
        return ok;
    }
    m_flags[DataExhausted] = true;
    if (!detail->groupFootersDone()) {
        if (!printGroupFooters(true))
            return false;
        detail->setGroupFootersDone(true);
    }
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
            if (m_currentSource && m_relations)
                m_relations->last(m_currentSource);
            return false;
        }
        m_rowCounter = 0;
        setCurrentDetailIndex(m_currentDetailIndex + 1);
    } while (!m_currentSource || !hasRows(m_currentSource));
    emit dataRowCount(rowCountForProgress(m_currentSource));
    m_currentDetail->setGroupFootersDone(false);
    if (m_relations)
        m_relations->first(m_currentSource);
    resetVariablesOf(m_currentSource);
    resetGroups();
    evaluateGroups(m_currentDetail);
    const QString printWhen = m_currentDetail->printWhen();
    if (m_currentDetail->startsOnNewPage()
        && (printWhen.isEmpty() || m_evaluator->evaluateCondition(printWhen)))
        pageBreak(false, false);
    m_flags[DataExhausted] = false;
    m_flags[RunStart] = false;
    return true;
}

void PagrexDirector::setCurrentDetailIndex(int index)
{
    m_currentDetailIndex = index;
    m_currentDetail = m_definition ? m_definition->details().value(index) : nullptr;
    m_currentSource = m_currentDetail && !m_currentDetail->dataSourceId().isEmpty()
        ? m_definition->dataSource(m_currentDetail->dataSourceId()) : nullptr;
}

bool PagrexDirector::nextRow()
{
    return nextRow(nullptr);
}

bool PagrexDirector::nextRow(PagrexDataSource *source)
{
    if (m_rowCounter > kRecordGuard) {
        stop(tr("Too much processed data records. Endless loop is probably happening."));
        return false;
    }
    if (!source)
        source = m_currentSource;
    return m_relations && source && m_relations->next(source);
}

bool PagrexDirector::openDataSource(PagrexDataSource *source)
{
    if (source->isOpened() || !source->isEnabled())
        return true;
    source->evaluateSpec(m_evaluator);
    emit dataSourceOpen(source->id());
    letEventsRun();
    PagrexError &error = m_definition->error();
    if (!source->open()) {
        // Kept as it stands, untranslated: sites search their logs for it.
        error.setError(QStringLiteral("Cannot open datasource \"%1\"\nError: %2")
                           .arg(source->id(), error.message()));
        return false;
    }
    const int role = source->openRole();
    if (role == PagrexDataSource::OpenAsSub) {
        m_subDataSource = source;
        source->first();
    }
    if (source->hasParameters()) {
        m_definition->mergeParameters(source->parameters(), false);
        for (PagrexItem *item : m_definition->parameterRefreshItems()) {
            if (item->hasDynamicContent() && item->itemData()->resource == PagrexParameterResource)
                item->loadContent();
        }
    }
    emit dataSourceOpened(source->id(), source->rowCount());
    const bool rows = hasRows(source);
    if (role != PagrexDataSource::OpenAtBegin || source->allowEmpty() || rows) {
        if (rows) {
            source->first();
            source->setAvailable(true);
        }
        return true;
    }
    error.setError(tr("Data not found in datasource: %1").arg(source->id()));
    return false;
}

bool PagrexDirector::hasRows(PagrexDataSource *source)
{
    // A source that cannot count ahead (-1: text, forward-only queries) has
    // rows when it stands on one or has one to come. Asked on every row, so
    // this must not move the cursor.
    const int count = source->rowCount();
    return count > 0 || (count < 0 && (source->isValid() || source->hasNext()));
}

// State.

bool PagrexDirector::stateFlag(int n) const
{
    return n >= 0 && n < StateFlagCount && m_flags[size_t(n)];
}

void PagrexDirector::setStateFlag(int n, bool value)
{
    if (n >= 0 && n < StateFlagCount)
        m_flags[size_t(n)] = value;
}

void PagrexDirector::stop(const QString &message)
{
    m_definition->error().setError(message);
    setFinished(true);
    m_processState = Stopped;
}

void PagrexDirector::cancel()
{
    setFinished(true);
    m_processState = Stopped;
    if (m_definition)
        m_definition->error().setError(tr("Report process cancelled."));
}

void PagrexDirector::setPaintPosition(const QPointF &mm)
{
    m_positionX = mm.x();
    m_positionY = mm.y();
}

bool PagrexDirector::isEndless() const
{
    const PagrexOutput *out = output();
    return out && out->endless();
}

double PagrexDirector::pageFooterHeight() const
{
    const PagrexSection *footer = m_definition->pageFooter();
    return footer ? footer->height() : 0;
}

double PagrexDirector::spaceLeft(double y) const
{
    if (isEndless())
        return kEndlessSpace;
    if (y < 0)
        y = m_positionY;
    const PagrexReportOptions &options = m_definition->options();
    return options.pageHeight() - options.margins().bottom - pageFooterHeight() - y;
}

double PagrexDirector::pageFooterTop() const
{
    if (isEndless())
        return -1;
    const PagrexReportOptions &options = m_definition->options();
    return options.pageHeight() - options.margins().bottom - pageFooterHeight();
}

double PagrexDirector::contentWidth(PagrexSection *) const
{
    const PagrexReportOptions &options = m_definition->options();
    return options.pageWidth() - options.margins().left - options.margins().right;
}

// Pages.

void PagrexDirector::beginPage()
{
    for (PagrexVariable *variable : m_definition->variables()) {
        if (variable->scope() == PagrexVariable::PageScope)
            variable->reset();
    }
    if (m_definition->error().hasError())
        return;
    m_processState = PageBegun;
    ++m_pageNumber;
    ++m_globalPageNumber;
    PagrexOutput *out = output();
    m_pageSkipped = !out->pageInRange(m_globalPageNumber);
    // The output's first page comes with its begin(); skipped pages make none.
    if (m_globalPageNumber > 1 && !m_pageSkipped && m_pageOutputStarted)
        out->newPage();
    if (!m_pageSkipped)
        m_pageOutputStarted = true;
    emit pageProgress(m_globalPageNumber);
    letEventsRun();
    const PagrexReportOptions &options = m_definition->options();
    setPaintPosition(QPointF(options.margins().left, options.margins().top));
    PagrexSection *header = m_definition->pageHeader();
    if (header && !renderSection(header, nullptr))
        m_definition->error().setError(tr("Page header is too large."));
}

void PagrexDirector::endPage()
{
    m_report->setLastPagePositionMM(paintPosition());
    if (isEndless() || m_definition->error().hasError())
        return;
    m_processState = PageFooterDrawn;
    PagrexSection *footer = m_definition->pageFooter();
    if (!footer || !footer->isEnabled())
        return;
    const PagrexReportOptions &options = m_definition->options();
    setPaintPosition(QPointF(options.margins().left,
                             options.pageHeight() - options.margins().bottom - footer->height()));
    PagrexSectionRenderer renderer(this, footer, nullptr);
    if (!renderer.renderPageFooter())
        m_definition->error().setError(tr("Page footer is too large."));
    if (m_pageNumber == output()->lastPage() && m_passMode != FirstPass) {
        setFinished(true);
        m_processState = Stopped;
    }
}

void PagrexDirector::pageBreak(bool stepBack, bool reprintHeaders)
{
    if (isEndless() || m_pageBreakGuard)
        return;
    m_pageBreakGuard = true;
    pageBreakStarting(stepBack, reprintHeaders);
    // The page footer shows the last row printed, not the one that did not fit.
    const bool hold = stepBack && m_definition->options().runSwitches().dataTrimming;
    bool steppedBack = false;
    if (hold) {
        steppedBack = m_relations && m_relations->previous(m_currentSource);
        holdVariables(true, kPageBreakHold);
    }
    if (m_passMode == FirstPass && !m_tocEntries.isEmpty())
        m_tocEntries.last().pageBreakAfter = true;
    endPage();
    beginPage();
    // Released whether or not the step back worked, so that no hold outlives the break.
    if (hold)
        holdVariables(false, kPageBreakHold);
    if (steppedBack)
        nextRow(m_currentSource);
    if (reprintHeaders && m_pageNumber != 1 && !m_flags[RunStart])
        reprintGroupHeaders();
    pageBreakFinished();
    m_pageBreakGuard = false;
}

void PagrexDirector::reprintGroupHeaders()
{
    if (!m_currentDetail)
        return;
    for (PagrexGroup *group : m_currentDetail->groups()) {
        PagrexSection *header = group->header();
        if (!group->opened() || !m_openGroups.contains(group) || !group->reprintHeader() || !header)
            continue;
        if (!renderSection(header, nullptr))
            break;
        header->setPrintedMark(true);
    }
}

bool PagrexDirector::renderSection(PagrexSection *section, PagrexGroup *group)
{
    if (!section || section->printedMark())
        return true;
    emit sectionProgress(section->id());
    const int type = section->type();
    if (type == PagrexSection::ReportFooter && section->startsOnNewPage())
        pageBreak(false, true);
    const PagrexReportOptions &options = m_definition->options();
    bool stepped = false;
    if (options.reportType() == PagrexReportOptions::Report && type == PagrexSection::GroupFooter
        && !m_flags[DataExhausted] && options.runSwitches().dataTrimming)
        stepped = m_relations && m_relations->previous(m_currentSource);
    if (section->anchorToPageFooter() && !section->autoHeight() && section->isEnabled() && !isEndless()) {
        const double available = pageFooterTop() - m_positionY;
        if (available > section->height())
            m_positionY += available - section->height() - kAnchorGap;
    }
    const bool firstAttempt = PagrexSectionRenderer(this, section, group).render();
    bool ok = firstAttempt;
    if (!ok) {
        const double body = options.pageHeight() - options.margins().bottom - options.margins().top;
        if (type == PagrexSection::PageHeader || type == PagrexSection::PageFooter
            || section->height() > body) {
            stop(tr("Invalid section size: %1").arg(section->tagName()));
        } else {
            const bool breakBack = !stepped
                && (type == PagrexSection::GroupHeader
                    || (type == PagrexSection::Detail && m_lastSection
                        && m_lastSection->type() == PagrexSection::Detail));
            pageBreak(breakBack, true);
            ok = section->printedMark() || PagrexSectionRenderer(this, section, group).render();
        }
    }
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

void PagrexDirector::clearImageCaches()
{
    QList<PagrexSection *> sections = {m_definition->pageHeader(), m_definition->pageFooter(),
                                       m_definition->reportHeader(), m_definition->reportFooter()};
    for (PagrexSection *detail : m_definition->details()) {
        for (PagrexGroup *group : detail->groups())
            sections << group->header() << group->footer();
    }
    for (PagrexSection *section : qAsConst(sections)) {
        if (!section)
            continue;
        for (PagrexItem *item : section->reportItems()) {
            PagrexItemData *data = item->itemData();
            if (data->itemType != PagrexImageItemType)
                continue;
            if (data->resource != PagrexStaticResource)
                data->setValue(QVariant(), data->dataType());
            break;
        }
    }
}

void PagrexDirector::addTocEntry(PagrexSection *section, PagrexGroup *group)
{
    if (m_passMode == FirstPass || m_definition->options().tocSwitches().gen) {
        PagrexTocEntry entry;
        entry.serial = m_tocSerial;
        const int type = section->type();
        const PagrexGroup *owner = group ? group : section->group();
        if (owner && (type == PagrexSection::GroupHeader || type == PagrexSection::GroupFooter))
            entry.level = owner->level() + 1;
        entry.pageNumber = m_pageNumber;
        entry.globalPageNumber = m_globalPageNumber;
        entry.sectionType = type;
        entry.reportNumber = m_reportNumber;
        entry.section = section;
        if (!section->descriptor().isEmpty()) {
            entry.text = section->descriptor();
            m_evaluator->evaluate(entry.text);
        }
        m_tocEntries.append(entry);
    }
    ++m_tocSerial;
}

// Groups.

void PagrexDirector::resetGroups()
{
    m_openGroups.clear();
    m_pendingGroups.clear();
    if (!m_currentDetail)
        return;
    const QList<PagrexGroup *> &groups = m_currentDetail->groups();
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
        m_pendingGroups.append(groups.at(i));
}

void PagrexDirector::evaluateGroups(PagrexSection *detail)
{
    bool cascade = false;
    for (PagrexGroup *group : detail->groups()) {
        if (!m_evaluator->evaluateGroup(group)) {
            stop(tr("Invalid group column or expression: %1\nGroup ID: %2\nValue: %3")
                     .arg(group->groupExp(), group->id(), group->currentValue()));
            continue;
        }
        // A change of an outer group is a change of every group inside it.
        if (group->changed())
            cascade = true;
        else if (cascade)
            group->setChanged(true);
    }
}

bool PagrexDirector::printGroupFooters(bool all)
{
    while (!m_openGroups.isEmpty()) {
        PagrexGroup *group = m_openGroups.constLast();
        if (!group->changed() && !all)
            return true;
        // The source already stands on the next instance's first row; the
        // footer counts as the group's last row.
        const int savedCounter = m_rowCounter;
        if (!all)
            --m_rowCounter;
        const bool ok = renderSection(group->footer(), group);
        if (ok) {
            m_openGroups.removeLast();
            m_pendingGroups.append(group);
            resetGroupVariables(group);
        }
        m_rowCounter = savedCounter;
        if (!ok)
            return false;
    }
    return true;
}

bool PagrexDirector::printGroupHeaders()
{
    bool brokePage = false;
    while (!m_pendingGroups.isEmpty()) {
        PagrexGroup *group = m_pendingGroups.constLast();
        if (!group->changed())
            break;
        refreshGroupDataSources(group);
        if (groupNeedsPageBreak(group, brokePage)) {
            pageBreak(true, true);
            brokePage = true;
        }
        // The header sees the totals without the row that opens its group.
        holdVariables(true, kGroupHeaderHold);
        const bool ok = renderSection(group->header(), group);
        holdVariables(false, kGroupHeaderHold);
        if (!ok)
            return false;
        m_pendingGroups.removeLast();
        m_openGroups.append(group);
        group->setOpened(true);
    }
    return true;
}

void PagrexDirector::refreshGroupDataSources(PagrexGroup *group)
{
    for (PagrexDataSource *source : m_definition->dataSources()) {
        if (source->openRole() != PagrexDataSource::OpenWithGroup || source->parentId() != group->id())
            continue;
        source->evaluateSpec(m_evaluator);
        if (!source->update())
            return;
        source->first();
    }
}

bool PagrexDirector::groupNeedsPageBreak(PagrexGroup *group, bool brokePage)
{
    const bool openedBefore = group->opened();
    if (group->startsOnNewPage()) {
        if (openedBefore && !brokePage)
            return true;
        // The first instance leaves a report header alone on its page.
        if (!openedBefore && m_definition->reportHeader())
            return true;
    }
    return openedBefore && !brokePage && !group->pageBreakExp().isEmpty()
        && m_evaluator->evaluateCondition(group->pageBreakExp());
}

// Names are split at every comma and compared as they stand, blanks included.
void PagrexDirector::resetGroupVariables(PagrexGroup *group)
{
    if (group->header())
        group->header()->setPrintedMark(false);
    const PagrexDef::VariableTable &variables = m_definition->variables();
    const QStringList names = group->resetVariables().split(QLatin1Char(','));
    for (const QString &name : names) {
        if (PagrexVariable *variable = variables.value(name))
            variable->reset();
    }
}

// Variables.

void PagrexDirector::updateVariables()
{
    if (!m_definition)
        return;
    const bool alert = m_definition->options().runSwitches().varErrorAlert;
    for (PagrexVariable *variable : m_definition->variables()) {
        if (!m_evaluator->evaluateVariable(variable) && alert)
            stop(tr("Variable error in %1").arg(variable->id()));
    }
}

void PagrexDirector::updateDetailItems()
{
    if (!m_currentDetail)
        return;
    for (PagrexItem *item : m_currentDetail->reportItems())
        item->updateDynamicProperties(output(), m_evaluator);
}

// Holds do not nest: only the context that holds releases.
void PagrexDirector::holdVariables(bool hold, int context)
{
    const bool acts = m_variableHoldContext >= 0 ? !hold && context == m_variableHoldContext : hold;
    if (!acts)
        return;
    for (PagrexVariable *variable : m_definition->variables()) {
        if (m_currentSource && variable->dataSource() == m_currentSource)
            variable->hold(hold ? PagrexVariable::TakeOut : PagrexVariable::PutBack);
    }
    m_variableHoldContext = hold ? context : -1;
}

void PagrexDirector::resetAllVariables()
{
    for (PagrexVariable *variable : m_definition->variables())
        variable->reset();
}

void PagrexDirector::resetVariablesOf(PagrexDataSource *source)
{
    for (PagrexVariable *variable : m_definition->variables()) {
        if (source && variable->dataSource() == source)
            variable->reset();
    }
}

// Labels: one label per row of the first detail's source, sheet by sheet.

bool PagrexDirector::renderLabels()
{
    PagrexSection *detail = m_definition->details().value(0);
    PagrexDataSource *source = detail && !detail->dataSourceId().isEmpty()
        ? m_definition->dataSource(detail->dataSourceId()) : nullptr;
    if (!source)
        return false;
    const PagrexReportOptions &options = m_definition->options();
    // The options default to 0 labels a row or column, which would place
    // nothing and never advance the data.
    const int columns = qMax(1, options.labelLayout().columnCount);
    const int rows = qMax(1, options.labelLayout().rowCount);
    const bool vertical = options.labelLayout().direction == PagrexLabelLayout::Vertical;
    const double stepX = options.labelLayout().size.width() + options.labelLayout().hGap;
    const double stepY = options.labelLayout().size.height() + options.labelLayout().vGap;
    const int outer = vertical ? columns : rows;
    const int inner = vertical ? rows : columns;
    beginPage();
    while (!isFinished()) {
        for (int i = 0; i < outer && !isFinished(); ++i) {
            for (int j = 0; j < inner && !isFinished(); ++j) {
                const int column = vertical ? i : j;
                const int row = vertical ? j : i;
                setPaintPosition(QPointF(options.margins().left + column * stepX,
                                         options.margins().top + row * stepY));
                renderSection(detail, nullptr);
                if (!source->next()) {
                    // The last sheet ends here, without a page footer.
                    setFinished(true);
                    return true;
                }
            }
        }
        if (!isFinished())
            pageBreak(false, false);
    }
    return true;
}

// Text documents: the report's text laid out by a text document, page by
// page between the page header and footer.

bool PagrexDirector::renderTextDocument()
{
    const QList<PagrexSection *> &details = m_definition->details();
    if (details.isEmpty())
        return false;
    const PagrexReportOptions &options = m_definition->options();
    setPaintPosition(QPointF(options.margins().left, options.margins().top));
    const double headerHeight = m_definition->pageHeader() ? m_definition->pageHeader()->height() : 0;
    const double footerHeight = pageFooterHeight();
    PagrexOutput *out = output();
    QPainter *painter = out->painter();
    if (!painter) {
        m_definition->error().setError(tr("The current report does not support this output type."));
        return false;
    }
    TextDocumentState state;
    state.width = contentWidth();
    const double contentHeight =
        options.pageHeight() - options.margins().bottom - footerHeight - (options.margins().top + headerHeight);
    if (m_definition->reportHeader())
        appendSectionHtml(m_definition->reportHeader(), state, nullptr);
    if (m_definition->reportFooter())
        appendSectionHtml(m_definition->reportFooter(), state, nullptr);
    for (int i = 0; i < details.size() && !isFinished(); ++i) {
        setCurrentDetailIndex(i);
        PagrexDataSource *source = m_currentSource;
        if (source)
            emit dataRowCount(rowCountForProgress(source));
        emit sectionProgress(m_currentDetail->id());
        letEventsRun();
        if (!source) {
            appendSectionHtml(m_currentDetail, state, nullptr);
            continue;
        }
        if (!m_relations || !m_relations->first(source))
            continue;
        do {
            appendSectionHtml(m_currentDetail, state, source);
            if (m_rowCounter > kRecordGuard) {
                stop(tr("Too much processed data records. Endless loop is probably happening."));
                break;
            }
        } while (m_relations->next(source));
    }
    // A child of the director while the pages are drawn.
    std::unique_ptr<QTextDocument> document(new BoundedTextDocument(this));
    document->setHtml(state.html);
    const PagrexUnitConverter &converter = out->unitConverter();
    const QSizeF pageSize = converter.mmToPixelSize(QSizeF(state.width, contentHeight));
    document->documentLayout()->setPaintDevice(painter->device());
    document->setPageSize(pageSize);
    m_pageCount = document->pageCount();
    QPointF origin = converter.mmToPixelPoint(
        QPointF(options.margins().left + state.offset, options.margins().top + headerHeight));
    QRectF clip(QPointF(0, 0), pageSize);
    for (int page = 1; page <= m_pageCount; ++page) {
        emit pageProgress(page);
        letEventsRun();
        beginPage();
        painter->save();
        painter->translate(origin);
        document->drawContents(painter, clip);
        painter->restore();
        endPage();
        clip.translate(0, pageSize.height());
        origin.ry() -= pageSize.height();
    }
    return true;
}

void PagrexDirector::appendSectionHtml(PagrexSection *section, TextDocumentState &state, PagrexDataSource *source)
{
    if (source) {
        emitRowProgress(source);
        ++m_rowCounter;
    }
    m_evaluator->setCurrentSection(section);
    if (!section->printWhen().isEmpty() && !m_evaluator->evaluateCondition(section->printWhen()))
        return;
    for (PagrexItem *item : section->reportItems()) {
        const PagrexItemData *data = item->itemData();
        if (!data->printWhen.isEmpty() && !m_evaluator->evaluateCondition(data->printWhen))
            continue;
        if (data->itemType == PagrexTextItemType) {
            appendTextItemHtml(item, state);
        } else if (data->itemType == PagrexImageItemType) {
            auto *image = dynamic_cast<PagrexImageItemInterface *>(item);
            if (!image)
                continue;
            if (item->hasDynamicContent())
                m_evaluator->evaluateImageItem(item);
            state.html += QString::fromLatin1(image->toHtml());
        }
    }
}

void PagrexDirector::appendTextItemHtml(PagrexItem *item, TextDocumentState &state)
{
    auto *text = dynamic_cast<PagrexTextItemInterface *>(item);
    if (!text)
        return;
    const PagrexItemData *data = item->itemData();
    if (!state.placed && !text->keepsPosAndSize()) {
        state.offset = data->pos.x();
        state.width = data->size.width();
        state.placed = true;
    }
    QString html;
    m_evaluator->evaluateTextItem(item, &html);
    // Thick table borders are drawn thin on the screen.
    if (output()->outputType() == PagrexOutput::PreviewOutput) {
        static const QRegularExpression kThickBorder(QStringLiteral("BORDER=\"[2-9]\""));
        html.replace(kThickBorder, QStringLiteral("BORDER=\"0.6\""));
    }
    if (html.isEmpty())
        html = text->sourceText();
    if (text->isPlainText())
        html = PagrexTextItemInterface::plainTextToHtml(html);
    state.html += html + QLatin1Char('\n');
}

// Table of contents.

void PagrexDirector::writeTableOfContents()
{
    const PagrexReportOptions &options = m_definition->options();
    if (!options.tocSwitches().gen)
        return;
    // Only a plain name inside the temporary folder: a template must not
    // reach other files through "../" or an absolute path.
    const QString name = QFileInfo(options.tocSwitches().file).fileName();
    if (name.isEmpty())
        return;
    QFile file(QDir(QDir::tempPath()).filePath(name));
    if (file.exists() && options.tocSwitches().reset)
        file.remove();
    const bool fresh = !file.exists();
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return;
    QTextStream stream(&file);
    if (QTextCodec *codec = QTextCodec::codecForName(options.encoding().toLatin1()))
        stream.setCodec(codec);
    // Written in text mode at the sites, so lines end in CR LF.
    const QLatin1String lineEnd("\r\n");
    if (fresh)
        stream << "index\tgroupLevel\tdescription\tpageNumber\tglobalPageNumber" << lineEnd;
    const QList<int> types = options.tocSwitches().sectionTypes;
    for (const PagrexTocEntry &entry : qAsConst(m_tocEntries)) {
        if (!types.contains(entry.sectionType))
            continue;
        stream << entry.serial << '\t' << entry.level + 1 << '\t' << entry.text << '\t'
               << entry.pageNumber << '\t' << entry.globalPageNumber << lineEnd;
    }
}

// Progress.

void PagrexDirector::letEventsRun()
{
    if (m_processEvents)
        QCoreApplication::processEvents();
}

void PagrexDirector::emitRowProgress(PagrexDataSource *source)
{
    const int progress = rowProgress(source);
    emit dataRowProgress(source->id(), progress);
    emit dataRowProgress(progress);
}

// A double pass reports its two passes as one range.
int PagrexDirector::rowProgress(PagrexDataSource *source) const
{
    return m_passMode == SecondPass ? source->rowCount() + m_rowCounter : m_rowCounter;
}

int PagrexDirector::rowCountForProgress(PagrexDataSource *source) const
{
    return m_passMode == SinglePass ? source->rowCount() : 2 * source->rowCount();
}
