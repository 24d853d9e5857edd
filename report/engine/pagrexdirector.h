#pragma once

#include "report/engine/pagrexdirectorinterface.h"
#include "report/engine/pagrexgroupprinter.h"
#include "report/engine/pagrexpagespace.h"
#include "report/engine/pagrexruncounters.h"
#include "report/engine/pagrexrunsources.h"
#include "report/engine/pagrexrunvariables.h"
#include "report/engine/pagrextableofcontents.h"

#include <QList>
#include <QObject>
#include <QString>

#include <bitset>

class Pagrex;
class PagrexDataSource;
class PagrexDef;
class PagrexEvaluator;
class PagrexGroup;
class PagrexOutput;
class PagrexRunProgress;
class PagrexSection;

// Renders one loaded definition onto the report object's current output:
// opens and links the data sources, walks the details row by row with their
// groups and variables, lays out sections page by page, and writes the table
// of contents. The evaluator, the section renderer and the items call back
// into it while a run is under way. Lives for one run of the report object.
class PagrexDirector : public QObject, public PagrexDirectorInterface
{
    Q_OBJECT
    // The two other report types walk the rows and pages themselves.
    friend class PagrexLabelRenderer;
    friend class PagrexTextDocumentRenderer;

public:
    enum StateFlag {
        Finished = 0, ReportHeaderPending, ReportFooterPending, DoesNotFit,
        RunStart, SkipVariableUpdate, DataExhausted, StateFlagCount
    };
    enum ProcessState { NothingYet = 0, Stopped, PageBegun, RowPrinted, PageFooterDrawn };
    enum PassMode { SinglePass = 0, FirstPass, SecondPass };

    // More rows than this in one detail are taken for an endless loop.
    static constexpr int kRecordGuard = 1000000;

    explicit PagrexDirector(Pagrex *report);
    ~PagrexDirector() override;

    // Hooks around every page break; the base clears nothing yet.
    virtual void pageBreakStarting(bool stepBack, bool reprintHeaders);
    virtual void pageBreakFinished();

    void setDefinition(PagrexDef *definition);
    PagrexDef *reportDef() const { return m_definition; }
    Pagrex *report() const { return m_report; }
    PagrexEvaluator *evaluator() const { return m_evaluator; }
    // Its signals tell how the run goes.
    PagrexRunProgress *progress() const { return m_progress; }
    // The report object's current output.
    PagrexOutput *output() const;

    // The batch sets the report and copy numbers here before each run.
    PagrexRunCounters &counters() { return m_counters; }
    void setProcessEvents(bool on);
    void setForcedCopies(int copies) { m_counters.forcedCopies = copies; }
    void setCurrentCopy(int copy) { m_counters.currentCopy = copy; }
    void setReportCount(int count) { m_counters.reportCount = count; }
    void setReportNumber(int number) { m_counters.reportNumber = number; }
    // Both page counters back to 0, before the first run of a batch.
    void resetPageCounters() { m_counters.resetPages(); }

    // Renders the definition once; failures are in the definition's error record.
    bool run();

    int pageNumber() const override { return m_counters.pageNumber; }
    int globalPageNumber() const override { return m_counters.globalPageNumber; }
    int pageCount() const override { return m_counters.pageCount; }
    int reportNumber() const override { return m_counters.reportNumber; }
    int reportCount() const override { return m_counters.reportCount; }
    int forcedCopies() const override { return m_counters.forcedCopies; }
    int currentCopy() const override { return m_counters.currentCopy; }
    int rowCounter() const override { return m_counters.rowCounter; }
    PagrexDataSource *currentDataSource() const override { return m_currentSource; }
    PagrexSection *currentDetail() const override { return m_currentDetail; }
    bool isFinished() const override { return m_flags[Finished]; }
    void setFinished(bool finished) override { m_flags[Finished] = finished; }
    bool nextRow() override;
    void updateDetailItems() override;
    void updateVariables() override;

    // Steps the source (the current one for null) through the relation tree,
    // within the record guard.
    bool nextRow(PagrexDataSource *source);
    // An open or disabled source counts as opened.
    bool openDataSource(PagrexDataSource *source) { return m_sources.open(source); }

    bool stateFlag(int n) const { return n >= 0 && n < StateFlagCount && m_flags[size_t(n)]; }
    void setStateFlag(int n, bool value)
    {
        if (n >= 0 && n < StateFlagCount)
            m_flags[size_t(n)] = value;
    }
    int processState() const { return m_processState; }
    int passMode() const { return m_passMode; }
    // Records the message as the run's error and ends the run.
    // Ends the run with a message: never on a row's usual path.
    Q_DECL_COLD_FUNCTION void stop(const QString &message);

    PagrexPageSpace &page() { return m_page; }
    const PagrexPageSpace &page() const { return m_page; }
    PagrexRunVariables &variables() { return m_variables; }
    PagrexTableOfContents &toc() { return m_toc; }
    // The current page lies outside the output's page range.
    bool pageSkipped() const { return m_page.isSkipped(); }
    // Takes the current row out of the variables or puts it back (see PagrexRunVariables).
    void holdVariables(bool hold, int context) { m_variables.hold(hold, context); }
    int tocSerial() const { return m_toc.serial(); }
    const QList<PagrexTocEntry> &tocEntries() const { return m_toc.entries(); }
    // Collects the entry when a table of contents is kept, and counts the section.
    void addTocEntry(PagrexSection *section, PagrexGroup *group) { m_toc.add(section, group); }
    // After a group's footer, the variables it names start again.
    void resetGroupVariables(PagrexGroup *group) { m_groups.resetVariables(group); }

    void pageBreak(bool stepBack, bool reprintHeaders);
    bool renderSection(PagrexSection *section, PagrexGroup *group);
    // Before each report of a batch: the first image item of the page and
    // report headers and footers and of every group header and footer
    // forgets the value it last loaded, so that its next row loads afresh.
    // A stored picture has no value to reload from and stays.
    void clearImageCaches();

public slots:
    void cancel();

private:
    // The run and its passes.
    bool runFirstPass();
    void resetRunState(int globalPageStart);
    void prepareRows();
    void resetGroupsAndVariables();
    bool renderAllReports();
    void restartSubReport();
    void finishRun();
    bool renderByReportType(bool beginNewPage, bool endLastPage);
    bool renderReport(bool beginNewPage, bool endLastPage);
    void renderReportFooter();
    bool processDetailRow();
    Q_DECL_COLD_FUNCTION bool renderOnNextPage(PagrexSection *section, PagrexGroup *group, bool stepped);
    bool nextDetail();
    void setCurrentDetailIndex(int index);

    // Pages.
    void beginPage();
    void endPage();

    // Groups, label sheets, text documents and the table of contents.
    void resetGroups() { m_groups.reset(); }
    void evaluateGroups(PagrexSection *detail) { m_groups.evaluate(detail); }
    bool printGroupFooters(bool all) { return m_groups.printFooters(all); }
    bool printGroupHeaders() { return m_groups.printHeaders(); }
    bool renderLabels();
    bool renderTextDocument();
    void writeTableOfContents() { m_toc.write(); }

    Pagrex *m_report;
    PagrexDef *m_definition = nullptr;
    PagrexEvaluator *m_evaluator;
    PagrexRunProgress *m_progress;
    int m_processState = NothingYet;
    int m_passMode = SinglePass;
    PagrexPageSpace m_page;
    PagrexRunCounters m_counters;
    int m_currentDetailIndex = -1;
    bool m_pageBreakGuard = false;
    PagrexRunVariables m_variables;
    PagrexRunSources m_sources;
    PagrexTableOfContents m_toc;
    bool m_pageOutputStarted = false;
    std::bitset<StateFlagCount> m_flags;
    PagrexGroupPrinter m_groups;
    // Looked up once per detail: the evaluator asks for them on every token.
    PagrexSection *m_currentDetail = nullptr;
    PagrexDataSource *m_currentSource = nullptr;
};
