/*
 * Carries a report run from source to output. exec() builds a director, connects its progress to
 * the report object, then passes the single source or each batch entry through the same steps:
 * load the definition, prepare and set up the output, render the copies, clean up, reset the
 * definition. The definition is shared by these steps and refilled for each source, so sources can
 * only run one after another. The first false result ends the sequence.
 */
#include "report/engine/pagrexrun.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexreportsources.h"
#include "report/engine/pagrexrunflags.h"
#include "report/engine/pagrexrunprogress.h"
#include "report/engine/pagrexrunsettings.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexxmldefreader.h"

#include <QElapsedTimer>
#include <QMetaMethod>

// m_previousLocale is default-constructed before this body runs, so it holds the default locale in
// force until setDefault() replaces it. An empty language or "00" leaves the default alone, and
// the destructor then restores nothing.
PagrexRun::PagrexRun(Pagrex &report, PagrexReportSources &sources, const PagrexRunSettings &settings, int &timeMs)
    : m_report(report)
    , m_definition(report.reportDef())
    , m_sources(sources)
    , m_settings(settings)
    , m_timeMs(timeMs)
{
    const QString language = m_definition->options().languages().current();
    if (language.isEmpty() || language == QLatin1String("00"))
        return;
    m_localeSwitched = true;
    QLocale::setDefault(QLocale(language));
}

PagrexRun::~PagrexRun()
{
    if (m_localeSwitched)
        QLocale::setDefault(m_previousLocale);
}

bool PagrexRun::exec()
{
    m_director.reset(new PagrexDirector(&m_report));
    m_director->setProcessEvents(m_settings.processEvents);
    connectDirector();
    m_director->setForcedCopies(m_settings.forcedCopies);
    m_director->setDefinition(m_definition);
    // Done once per exec() rather than per source, so that page counting can go on across the
    // reports of a batch.
    m_director->resetPageCounters();
    m_sources.source();
    bool result;
    if (m_sources.batch().isEmpty()) {
        m_director->setReportCount(1);
        m_director->setReportNumber(1);
        result = runSource(false, false, false);
    } else {
        m_director->setReportCount(m_sources.batch().size());
        result = runBatchSources();
    }
    // The progress object is the director's child, so its connections to the report object end
    // here too.
    m_director.reset();
    return result;
}

// Does nothing before exec() or after it returns, as the director exists only in between.
void PagrexRun::cancel()
{
    if (m_director)
        m_director->cancel();
}

void PagrexRun::connectDirector()
{
    using P = PagrexRunProgress;
    using R = Pagrex;
    const P *progress = m_director->progress();
    R *report = &m_report;
    QObject::connect(progress, &P::dataSourceOpen, report, &R::emitDataSourceOpen);
    QObject::connect(progress, &P::dataSourceOpened, report, &R::emitDataSourceOpened);
    // The director sends the per-row and per-section signals only while they
    // are relayed, and they are relayed only to the report's listeners of
    // the run's start: a run that nobody watches pays nothing for them.
    const auto relayIfListened = [progress, report](auto fromDirector, auto toReport, auto relay) {
        // The connection reaches connectNotify() on the progress object, which raises its listener
        // count; without that, reportRow() and reportSection() send nothing.
        if (report->isListenedTo(QMetaMethod::fromSignal(toReport)))
            QObject::connect(progress, fromDirector, report, relay);
    };
    relayIfListened(qOverload<const QString &, int>(&P::dataRowProgress),
                    qOverload<const QString &, int>(&R::dataRowProgress),
                    qOverload<const QString &, int>(&R::emitDataRowProgress));
    relayIfListened(qOverload<int>(&P::dataRowProgress), qOverload<int>(&R::dataRowProgress),
                    qOverload<int>(&R::emitDataRowProgress));
    relayIfListened(&P::sectionProgress, &R::sectionProgress, &R::onSectionProgress);
    QObject::connect(progress, &P::dataRowCount, report, &R::emitDataRowCount);
    QObject::connect(progress, &P::pageProgress, report, &R::emitPageProgress);
}

void PagrexRun::resetForLoad()
{
    m_definition->reset(false, false, false, false, true);
}

bool PagrexRun::runSource(bool batchMode, bool firstInBatch, bool lastInBatch)
{
    PagrexOutput *out = m_report.output();
    if (!out) {
        m_definition->error().setError(Pagrex::tr("No report output defined."));
        return false;
    }
    // Setup has not happened yet, so a failed load leaves without cleanup and without touching the
    // time.
    if (!loadSource())
        return false;
    prepareOutput(out, batchMode, firstInBatch, lastInBatch);
    // Cleared for each source, so that a file failure left by an earlier one is not charged to
    // this one.
    out->files().clearFailure();
    // A failed setup skips rendering but still goes through the cleanup and reset below.
    bool result = out->setup();
    QElapsedTimer stopwatch;
    stopwatch.start();
    m_timeMs = 0;
    if (result) {
        // Pictures remembered from the report before are loaded afresh.
        m_director->clearImageCaches();
        result = renderCopies();
    }
    // The output may be gone when the run let events reach its owner.
    if (PagrexOutput *still = m_report.output()) {
        still->cleanup();
        // A file the output could not write fails a run that went well otherwise.
        if (result && !still->files().failure().isEmpty()) {
            // Looked at only after cleanup, so failures while finishing files count as well, and
            // only when rendering succeeded, so an earlier error is not overwritten.
            m_definition->error().setError(still->files().failure());
            result = false;
        }
    }
    // Covers rendering and cleanup, but not loading or setup.
    m_timeMs = int(stopwatch.elapsed());
    resetForLoad();
    return result;
}

bool PagrexRun::loadSource()
{
    PagrexSource *source = m_sources.source();
    source->setReportDef(m_definition);
    resetForLoad();
    PagrexXMLDefReader reader(m_definition);
    const bool loaded = source->load(&reader);
    // Sent on failure too, before the half-read definition is reset.
    emit m_report.reportDefChange(m_definition);
    if (!loaded) {
        resetForLoad();
        return false;
    }
    // Unique connections keep a request from arriving twice if the same data source object is met
    // again on a later load.
    for (PagrexDataSource *dataSource : m_definition->sources().dataSources()) {
        QObject::connect(dataSource, &PagrexDataSource::updateRequestFKey, &m_report,
                         &Pagrex::dataSourceUpdateRequestFKey, Qt::UniqueConnection);
        QObject::connect(dataSource, &PagrexDataSource::updateRequest, &m_report, &Pagrex::dataSourceUpdateRequest,
                         Qt::UniqueConnection);
    }
    m_report.prepareDefinition(m_definition);
    return true;
}

void PagrexRun::prepareOutput(PagrexOutput *out, bool batchMode, bool firstInBatch, bool lastInBatch)
{
    // Must follow loading, because the options come from the definition just read.
    out->setReportOptions(m_definition->options());
    PagrexRunFlags &flags = out->runFlags();
    flags.batchMode = batchMode;
    flags.firstInBatch = firstInBatch;
    flags.lastInBatch = lastInBatch;
    out->pageSelection().setPageList(m_settings.pageRange);
}

bool PagrexRun::renderCopies()
{
    bool result = true;
    // Copies are numbered from 0: three forced copies run as 0, 1 and 2. With a count of 0 nothing
    // is rendered and the result is still true.
    for (int copy = 0; copy < m_settings.forcedCopies && result; ++copy) {
        m_director->setCurrentCopy(copy);
        result = m_director->run();
    }
    return result;
}

bool PagrexRun::runBatchSources()
{
    bool result = true;
    const int count = m_sources.batch().size();
    for (int i = 0; i < count && result; ++i) {
        m_sources.selectBatchEntry(i);
        m_director->setReportNumber(i + 1);
        // In a batch of three, entry 0 is first, entry 1 neither and entry 2 last, so only the
        // outer two start and end the shared document. A batch of one is both first and last.
        result = runSource(true, i == 0, i == count - 1);
    }
    return result;
}
