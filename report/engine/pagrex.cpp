/*
 * Drives a report from its inputs through one run at a time. Callers fill the definition, the
 * sources, the settings and the output; runReport() then asks for parameters, builds a PagrexRun
 * on the stack from these members and executes it. While it works, m_run points to it, which
 * blocks a nested start and lets cancel() reach it. Progress comes in through the emit functions
 * and leaves as signals, partly with translated text.
 */
#include "report/engine/pagrex.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexparameterprompt.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexrun.h"
#include "report/engine/pagrexsource.h"

#include <QMetaMethod>

Pagrex::Pagrex(QObject *parent)
    : QObject(parent)
    , m_definition(new PagrexDef)
{
}

Pagrex::~Pagrex()
{
    delete m_definition;
    // PagrexCurrentOutput has no destructor that deletes, so an output with auto-delete on would
    // outlive the report without this call.
    m_output.release();
}

QString Pagrex::infoText()
{
    return QStringLiteral("Pagrex 2.20.1  Part of Stalwen Manager by Kelvaro.");
}

void Pagrex::addParameter(const QString &name, const QVariant &value)
{
    m_definition->addParameter(name, value);
}

void Pagrex::setProgramContext(const QString &serverId, const QByteArray &codecKey,
                               const QString &connectionName)
{
    m_definition->setProgramContext(serverId, codecKey, connectionName);
}

void Pagrex::setReportXml(const QString &xml)
{
    m_sources.setXml(xml, m_definition->parameters());
}

void Pagrex::setReportSource(PagrexSource *source)
{
    if (source)
        ensureSource()->copy(*source);
}

void Pagrex::reset(bool all)
{
    if (all)
        m_sources.clearBatch();
    m_definition->reset(all, all, all, all, true);
    m_output.dropIfOwned();
}

bool Pagrex::hasError() const
{
    return m_definition->error().hasError();
}

bool Pagrex::isListenedTo(const QMetaMethod &signal) const
{
    return isSignalConnected(signal);
}

QString Pagrex::lastErrorMessage() const
{
    return m_definition->error().message();
}

void Pagrex::setCurrentLanguage(const QString &code)
{
    PagrexReportOptions &options = m_definition->options();
    PagrexReportLanguages languages = options.languages();
    languages.setCurrent(code);
    // The current language was changed in a local copy, so it takes effect only once written back.
    options.setLanguages(languages);
}

void Pagrex::setZintPath(const QString &path)
{
    m_definition->programContext().zintPath = path;
}

void Pagrex::prepareDefinition(PagrexDef *)
{
}

bool Pagrex::getParameters()
{
    return PagrexParameterPrompt(m_definition, m_settings.parentWidget).askMarked();
}

QVariant Pagrex::inputParameterValue(const QString &name, const QVariant &defaultValue, QWidget *parent,
                                     const QString &title, const QString &label, bool *ok)
{
    return PagrexParameterPrompt(m_definition, parent).ask(name, defaultValue, title, label, ok);
}

void Pagrex::emitDataSourceOpen(const QString &dsID)
{
    emit dataSourceOpen(tr("Opening data source: %1").arg(dsID));
}

void Pagrex::emitDataSourceOpened(const QString &dsID, int totalRows)
{
    emit dataSourceOpened(tr("Data source opened: %1").arg(dsID), totalRows);
}

void Pagrex::emitDataRowProgress(const QString &dsID, int row)
{
    emit dataRowProgress(dsID, row);
}

void Pagrex::emitDataRowProgress(int row)
{
    emit dataRowProgress(row);
}

void Pagrex::emitDataRowCount(int numRows)
{
    emit dataRowCount(numRows);
}

void Pagrex::emitPageProgress(int page)
{
    emit pageProgress(page);
    emit pageProgress(tr("Report is running (page %1)...").arg(page));
}

void Pagrex::onSectionProgress(const QString &sectionID)
{
    emit sectionProgress(sectionID);
}

bool Pagrex::runReport()
{
    // A second call made while a run is under way, for example from a slot, is refused here, and
    // so is a run without an output.
    if (!output() || m_run)
        return false;
    // Replaces the last failure's text before the questions are asked. A cancelled question
    // returns with lastRunSucceeded() still telling of the run before.
    m_definition->error().setError(QString());
    if (!getParameters())
        return false;
    emit reportStarts();
    // The run puts the default locale back only after reportEnds.
    PagrexRun run(*this, m_sources, m_settings, m_runTimeMs);
    m_lastRunSucceeded = false;
    m_run = &run;
    const bool result = run.exec();
    // The run object dies with this function, so the pointer must go. Clearing it and storing the
    // result before reportEnds lets a slot there read the new result and makes cancel() do
    // nothing.
    m_run = nullptr;
    m_lastRunSucceeded = result;
    emit reportEnds();
    return result;
}

void Pagrex::cancel()
{
    if (m_run)
        m_run->cancel();
}
