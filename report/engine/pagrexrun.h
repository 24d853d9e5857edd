#pragma once

#include <QLocale>

#include <memory>

class Pagrex;
class PagrexDef;
class PagrexDirector;
class PagrexOutput;
class PagrexReportSources;
struct PagrexRunSettings;

// One run of the report object. While it lives the default locale is the
// definition's language; its director renders the own source, or each entry
// of the batch in turn, the forced number of times onto the report object's
// current output, and the director's progress comes out as the report
// object's signals.
class PagrexRun
{
public:
    // timeMs receives how long the last rendered source took.
    PagrexRun(Pagrex &report, PagrexReportSources &sources, const PagrexRunSettings &settings, int &timeMs);
    // The default that was in force before, not the system locale: callers
    // that set their own default keep it.
    ~PagrexRun();
    PagrexRun(const PagrexRun &) = delete;
    PagrexRun &operator=(const PagrexRun &) = delete;

    // Stops at the first source that fails; the failure is the definition's error.
    bool exec();
    void cancel();

private:
    void connectDirector();
    bool runSource(bool batchMode, bool firstInBatch, bool lastInBatch);
    bool loadSource();
    void prepareOutput(PagrexOutput *output, bool batchMode, bool firstInBatch, bool lastInBatch);
    bool renderCopies();
    bool runBatchSources();
    void resetForLoad();

    Pagrex &m_report;
    PagrexDef *m_definition;
    PagrexReportSources &m_sources;
    const PagrexRunSettings &m_settings;
    int &m_timeMs;
    std::unique_ptr<PagrexDirector> m_director;
    QLocale m_previousLocale;
    bool m_localeSwitched = false;
};
