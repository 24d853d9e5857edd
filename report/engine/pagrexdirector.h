#pragma once

#include "report/engine/pagrexdirectorinterface.h"
#include "report/engine/pagrextocentry.h"

#include <QList>
#include <QObject>
#include <QPointF>
#include <QString>
#include <QVector>

#include <bitset>

class QTextStream;
class Pagrex;
class PagrexDataSource;
class PagrexDef;
class PagrexEvaluator;
class PagrexGroup;
class PagrexItem;
class PagrexOutput;
class PagrexRelationNode;
class PagrexSection;

// Renders one loaded definition onto the report object's current output:
// opens and links the data sources, walks the details row by row with their
// groups and variables, lays out sections page by page, and writes the table
// of contents. The evaluator, the section renderer and the items call back
// into it while a run is under way. Lives for one run of the report object.
class PagrexDirector : public QObject, public PagrexDirectorInterface
{
    Q_OBJECT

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
    // The report object's current output.
    PagrexOutput *output() const;

    void setProcessEvents(bool on) { m_processEvents = on; }
    void setForcedCopies(int copies) { m_forcedCopies = copies; }
    void setCurrentCopy(int copy) { m_currentCopy = copy; }
    void setReportCount(int count) { m_reportCount = count; }
    void setReportNumber(int number) { m_reportNumber = number; }
    // Both page counters back to 0, before the first run of a batch.
    void resetPageCounters();

    // Renders the definition once; failures are in the definition's error record.
    bool run();

    int pageNumber() const override { return m_pageNumber; }
    int globalPageNumber() const override { return m_globalPageNumber; }
    int pageCount() const override { return m_pageCount; }
    int reportNumber() const override { return m_reportNumber; }
    int reportCount() const override { return m_reportCount; }
    int forcedCopies() const override { return m_forcedCopies; }
    int currentCopy() const override { return m_currentCopy; }
    int rowCounter() const override { return m_rowCounter; }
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
    bool openDataSource(PagrexDataSource *source);

    bool stateFlag(int n) const;
    void setStateFlag(int n, bool value);
    int processState() const { return m_processState; }
    int passMode() const { return m_passMode; }
    bool pageSkipped() const { return m_pageSkipped; }
    // Records the message as the run's error and ends the run.
    void stop(const QString &message);

    QPointF paintPosition() const { return QPointF(m_positionX, m_positionY); }
    void setPaintPosition(const QPointF &mm);
    void advance(double dy) { m_positionY += dy; }
    // Height left above the page footer below y (mm); a negative y is the paint position.
    double spaceLeft(double y = -1) const;
    // -1 on an endless output.
    double pageFooterTop() const;
    double contentWidth(PagrexSection *section = nullptr) const;

    void pageBreak(bool stepBack, bool reprintHeaders);
    bool renderSection(PagrexSection *section, PagrexGroup *group);
    // Before each report of a batch: the first image item of the page and
    // report headers and footers and of every group header and footer
    // forgets the value it last loaded, so that its next row loads afresh.
    // A stored picture has no value to reload from and stays.
    void clearImageCaches();
    void holdVariables(bool hold, int context);

    PagrexSection *lastSection() const { return m_lastSection; }
    void setLastSection(PagrexSection *section) { m_lastSection = section; }
    int tocSerial() const { return m_tocSerial; }
    const QList<PagrexTocEntry> &tocEntries() const { return m_tocEntries; }
    // Collects the entry when a table of contents is kept, and counts the section.
    void addTocEntry(PagrexSection *section, PagrexGroup *group);

public slots:
    void cancel();

signals:
    void dataSourceOpen(const QString &dsID);
    void dataSourceOpened(const QString &dsID, int totalRows);
    void dataRowProgress(const QString &dsID, int row);
    void dataRowProgress(int row);
    void dataRowCount(int numRows);
    void sectionProgress(const QString &sectionID);
    void pageProgress(int page);

private:
    // The run and its passes.
    bool runFirstPass();
    void resetRunState(int globalPageStart);
    bool openSubDataSources();
    bool openRelationTree();
    void prepareRows();
    void resetGroupsAndVariables();
    bool renderAllReports();
    void restartSubReport();
    void finishRun();
    void closeDataSources();
    bool renderByReportType(bool beginNewPage, bool endLastPage);
    bool renderReport(bool beginNewPage, bool endLastPage);
    void renderReportFooter();
    bool processDetailRow();
    bool nextDetail();
    void setCurrentDetailIndex(int index);

    // Pages.
    void beginPage();
    void endPage();
    void reprintGroupHeaders();

    // Groups and variables.
    void resetGroups();
    void evaluateGroups(PagrexSection *detail);
    bool printGroupFooters(bool all);
    bool printGroupHeaders();
    void refreshGroupDataSources(PagrexGroup *group);
    bool groupNeedsPageBreak(PagrexGroup *group, bool brokePage);
    void resetGroupVariables(PagrexGroup *group);
    void resetAllVariables();
    void resetVariablesOf(PagrexDataSource *source);

    // Labels and text documents.
    bool renderLabels();
    // What the text-document path builds: the HTML, and where the first
    // text item that does not keep its own place puts the document.
    struct TextDocumentState {
        QString html;
        double offset = 0;
        double width = 0;
        bool placed = false;
    };
    bool renderTextDocument();
    void appendSectionHtml(PagrexSection *section, TextDocumentState &state, PagrexDataSource *source);
    void appendTextItemHtml(PagrexItem *item, TextDocumentState &state);

    void writeTableOfContents();
    void letEventsRun();
    void emitRowProgress(PagrexDataSource *source);
    int rowProgress(PagrexDataSource *source) const;
    int rowCountForProgress(PagrexDataSource *source) const;
    static bool hasRows(PagrexDataSource *source);
    double pageFooterHeight() const;
    bool isEndless() const;

    Pagrex *m_report;
    PagrexDef *m_definition = nullptr;
    PagrexEvaluator *m_evaluator;
    int m_processState = NothingYet;
    bool m_pageSkipped = false;
    int m_passMode = SinglePass;
    double m_positionX = 0;
    double m_positionY = 0;
    int m_pageNumber = 0;
    int m_globalPageNumber = 0;
    int m_pageCount = 0;
    int m_reportNumber = 1;
    int m_reportCount = 1;
    int m_forcedCopies = 1;
    int m_currentCopy = 0;
    int m_currentDetailIndex = -1;
    int m_rowCounter = 0;
    PagrexSection *m_lastSection = nullptr;
    bool m_pageBreakGuard = false;
    int m_variableHoldContext = -1;
    PagrexDataSource *m_subDataSource = nullptr;
    PagrexRelationNode *m_relations = nullptr;
    int m_tocSerial = 0;
    bool m_processEvents = false;
    bool m_pageOutputStarted = false;
    std::bitset<StateFlagCount> m_flags;
    QVector<PagrexGroup *> m_openGroups;
    QVector<PagrexGroup *> m_pendingGroups;
    QList<PagrexTocEntry> m_tocEntries;
    // Looked up once per detail: the evaluator asks for them on every token.
    PagrexSection *m_currentDetail = nullptr;
    PagrexDataSource *m_currentSource = nullptr;
};
