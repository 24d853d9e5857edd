// The run of the report object: parameters, locale, director, and the load
// and render of each definition source.

#include "report/engine/pagrex.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexrunprogress.h"
#include "report/engine/pagrexsource.h"
#include "report/engine/pagrexxmldefreader.h"

#include <QElapsedTimer>

bool Pagrex::runReport()
{
    if (!output() || m_director)
        return false;
    m_definition->error().setError(QString(), -1);
    if (!getParameters())
        return false;
    emit reportStarts();
    QLocale previous;
    const bool localeChanged = switchLocale(previous);
    m_lastRunSucceeded = false;

    m_director = new PagrexDirector(this);
    m_director->progress()->setProcessEvents(m_processEvents);
    connectDirector();
    m_director->counters().forcedCopies = m_forcedCopies;
    m_director->setDefinition(m_definition);
    m_director->counters().resetPages();
    ensureSource();
    bool result;
    if (m_batchSources.isEmpty()) {
        m_director->counters().reportCount = 1;
        m_director->counters().reportNumber = 1;
        result = runSource(false, false, false);
    } else {
        m_director->counters().reportCount = m_batchSources.size();
        result = runBatchSources();
    }
    delete m_director;
    m_director = nullptr;

    m_lastRunSucceeded = result;
    emit reportEnds();
    // The default that was in force before, not the system locale: callers
    // that set their own default keep it.
    if (localeChanged)
        QLocale::setDefault(previous);
    return result;
}

bool Pagrex::switchLocale(QLocale &previous)
{
    const QString language = m_definition->options().languages().current();
    if (language.isEmpty() || language == QLatin1String("00"))
        return false;
    previous = QLocale();
    QLocale::setDefault(QLocale(language));
    return true;
}

void Pagrex::connectDirector()
{
    using D = PagrexRunProgress;
    const D *progress = m_director->progress();
    connect(progress, &D::dataSourceOpen, this, &Pagrex::emitDataSourceOpen);
    connect(progress, &D::dataSourceOpened, this, &Pagrex::emitDataSourceOpened);
    connect(progress, qOverload<const QString &, int>(&D::dataRowProgress), this,
            qOverload<const QString &, int>(&Pagrex::emitDataRowProgress));
    connect(progress, qOverload<int>(&D::dataRowProgress), this, qOverload<int>(&Pagrex::emitDataRowProgress));
    connect(progress, &D::dataRowCount, this, &Pagrex::emitDataRowCount);
    connect(progress, &D::pageProgress, this, &Pagrex::emitPageProgress);
    connect(progress, &D::sectionProgress, this, &Pagrex::onSectionProgress);
}

void Pagrex::resetForLoad()
{
    m_definition->reset(false, false, false, false, true);
}

bool Pagrex::runSource(bool batchMode, bool firstInBatch, bool lastInBatch)
{
    PagrexOutput *out = output();
    if (!out) {
        setError(tr("No report output defined."));
        return false;
    }
    if (!loadSource())
        return false;
    prepareOutput(out, batchMode, firstInBatch, lastInBatch);
    out->clearFailure();
    bool result = out->setup();
    QElapsedTimer stopwatch;
    stopwatch.start();
    m_runTimeMs = 0;
    if (result) {
        // Pictures remembered from the report before are loaded afresh.
        m_director->clearImageCaches();
        result = renderCopies();
    }
    // The output may be gone when the run let events reach its owner.
    if (PagrexOutput *still = output()) {
        still->cleanup();
        // A file the output could not write fails a run that went well otherwise.
        if (result && !still->failure().isEmpty()) {
            setError(still->failure());
            result = false;
        }
    }
    m_runTimeMs = int(stopwatch.elapsed());
    resetForLoad();
    return result;
}

bool Pagrex::loadSource()
{
    PagrexSource *source = ensureSource();
    source->setReportDef(m_definition);
    resetForLoad();
    PagrexXMLDefReader reader(m_definition);
    const bool loaded = source->load(&reader);
    emit reportDefChange(m_definition);
    if (!loaded) {
        resetForLoad();
        return false;
    }
    for (PagrexDataSource *dataSource : m_definition->dataSources()) {
        connect(dataSource, &PagrexDataSource::updateRequestFKey, this, &Pagrex::dataSourceUpdateRequestFKey,
                Qt::UniqueConnection);
        connect(dataSource, &PagrexDataSource::updateRequest, this, &Pagrex::dataSourceUpdateRequest,
                Qt::UniqueConnection);
    }
    prepareDefinition(m_definition);
    return true;
}

void Pagrex::prepareOutput(PagrexOutput *out, bool batchMode, bool firstInBatch, bool lastInBatch)
{
    out->setReportOptions(m_definition->options());
    out->setBatchMode(batchMode);
    out->setFirstInBatch(firstInBatch);
    out->setLastInBatch(lastInBatch);
    out->setPageList(m_pageRange);
}

bool Pagrex::renderCopies()
{
    bool result = true;
    for (int copy = 0; copy < m_forcedCopies && result; ++copy) {
        m_director->counters().currentCopy = copy;
        result = m_director->run();
    }
    return result;
}

bool Pagrex::runBatchSources()
{
    PagrexSource *source = ensureSource();
    bool result = true;
    const int count = m_batchSources.size();
    for (int i = 0; i < count && result; ++i) {
        const QString &entry = m_batchSources.at(i);
        if (entry.endsWith(QLatin1String(".xml")) || entry.endsWith(QLatin1String(".pgx"))) {
            source->setSourceType(PagrexSource::FileSource);
            source->setFileName(entry);
        } else {
            source->setSourceType(PagrexSource::XmlTextSource);
            source->setXmlText(entry);
        }
        m_director->counters().reportNumber = i + 1;
        result = runSource(true, i == 0, i == count - 1);
    }
    return result;
}
