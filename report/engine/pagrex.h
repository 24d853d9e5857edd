#pragma once

#include "report/engine/pagrexcurrentoutput.h"
#include "report/engine/pagrexreportsources.h"
#include "report/engine/pagrexrunsettings.h"

#include <QObject>
#include <QPointF>
#include <QStringList>
#include <QVariant>

class QIODevice;
class QWidget;
class PagrexDef;
class PagrexOutput;
class PagrexRun;
class PagrexSource;
class PagrexSourceProvider;

// The report object: the one class callers drive. It takes a definition
// source (or a batch of them), parameters, the program context and an
// output, loads each source into its definition and has a director render
// it onto the output. An output is deleted here only while its auto-delete
// flag is on; an output its owner destroys reads as no output. Failures are
// the definition's error record (hasError, lastErrorMessage).
class Pagrex : public QObject
{
    Q_OBJECT

public:
    explicit Pagrex(QObject *parent = nullptr);
    ~Pagrex() override;

    PagrexDef *reportDef() const { return m_definition; }

    void addParameter(const QString &name, const QVariant &value);
    void setProgramContext(const QString &serverId, const QByteArray &codecKey, const QString &connectionName);

    // With deleteOld, the current output goes first when its auto-delete flag is on.
    void setOutput(PagrexOutput *output, bool deleteOld = false) { m_output.set(output, deleteOld); }
    PagrexOutput *output() const { return m_output.get(); }

    // An XML-text source holding xml; the parameters set so far also fill its
    // substitution table.
    void setReportXml(const QString &xml);
    // Copies the source (not its parameter table) into the own source.
    void setReportSource(PagrexSource *source);
    // Entries ending in ".xml" or ".pgx" are files, others definition text.
    void setBatchSources(const QStringList &sources) { m_sources.setBatch(sources); }
    QStringList batchSources() const { return m_sources.batch(); }
    void setSourceProvider(PagrexSourceProvider *provider) { m_sources.setProvider(provider); }
    // Drops what a load built (with all, also parameters and the batch) and an owned output.
    void reset(bool all);

    bool hasError() const;
    // Whether something listens to the signal now. A run relays the progress
    // it sends on every row or section only to signals someone listens to.
    bool isListenedTo(const QMetaMethod &signal) const;
    QString lastErrorMessage() const;
    bool lastRunSucceeded() const { return m_lastRunSucceeded; }
    int runTimeMs() const { return m_runTimeMs; }

    void setCurrentLanguage(const QString &code);
    void setZintPath(const QString &path);
    PagrexRunSettings &runSettings() { return m_settings; }
    const PagrexRunSettings &runSettings() const { return m_settings; }
    // The run settings one by one.
    void setPageRange(const QString &range) { m_settings.pageRange = range; }
    QString pageRange() const { return m_settings.pageRange; }
    void setPrinterResolutionMode(int mode) { m_settings.printerResolutionMode = mode; }
    int printerResolutionMode() const { return m_settings.printerResolutionMode; }
    void setPrinterDpi(int dpi) { m_settings.printerDpi = dpi; }
    int printerDpi() const { return m_settings.printerDpi; }
    void setProcessEvents(bool on) { m_settings.processEvents = on; }
    int forcedCopies() const { return m_settings.forcedCopies; }
    QColor defaultAltBackRowColor() const { return m_settings.defaultAltBackRowColor; }

    static QString infoText();

    // Asks for one value in the dialog that fits the default's type and, when
    // confirmed, stores it as the parameter.
    QVariant inputParameterValue(const QString &name, const QVariant &defaultValue, QWidget *parent,
                                 const QString &title, const QString &label, bool *ok);

    // Called after every successful load; nothing to do here.
    virtual void prepareDefinition(PagrexDef *definition);

public slots:
    // Asks first for the parameters marked "{GET}", over the settings' parent widget.
    bool runReport();
    void cancel();
    // Asks for the parameters marked "{GET}"; false when a question was cancelled.
    bool getParameters();
    void setParentWidget(QWidget *widget) { m_settings.parentWidget = widget; }
    QWidget *parentWidget() const { return m_settings.parentWidget; }
    void setLastPagePositionMM(const QPointF &position) { m_lastPagePositionMM = position; }
    QPointF lastPagePositionMM() const { return m_lastPagePositionMM; }

    void runReportToPrinter(int copies = 1, bool showdialog = true, QWidget *parent = nullptr,
                            const QString &printerName = QString());
    void runReportToPrinterNoDialog(int copies, const QString &printerName);
    void runReportToPdf(const QString &filename);
    void runReportToPDF(const QString &filename) { runReportToPdf(filename); }
    void runReportToPdfWriter(const QString &filename, int dpi = 600);
    void runReportToPdfWriter(QIODevice *device, int dpi = 600);
    void runReportToQtPreview();
    // The preview output stays current with auto-delete off; the caller takes it with output().
    void runReportToPreview();
    // One SVG file per page, "<name>_p<n>.svg" beside filename.
    void runReportToSVG(const QString &filename);
    // One image per page, "<name>_p<n>.<suffix>"; an endless report as filename itself.
    void runReportToImage(const QString &filename);
    // A failed run always reads "Invalid text output template.".
    void runReportToText(const QString &filename, const QString &templateFileName);
    // Strategy 0: a table per run of renderings of a section, else one per row;
    // cssFile as PagrexMarkupLanguageOutput::setStyleSheetFile.
    void runReportToHtml(const QString &filename, int strategy = 0, const QString &cssFile = QString());
    void runReportToHTML(const QString &filename, int strategy = 0, const QString &cssFile = QString())
    {
        runReportToHtml(filename, strategy, cssFile);
    }
    void runReportToExcelHtml(const QString &filename);

    // A run's progress as the report's signals: the opening of a source
    // with its text, the rest unchanged.
    void emitDataSourceOpen(const QString &dsID);
    void emitDataSourceOpened(const QString &dsID, int totalRows);
    void emitDataRowProgress(const QString &dsID, int row);
    void emitDataRowProgress(int row);
    void emitDataRowCount(int numRows);
    // The page number, then the progress text with it.
    void emitPageProgress(int page);
    void onSectionProgress(const QString &sectionID);

signals:
    void reportStarts();
    void reportEnds();
    void dataSourceOpen(const QString &dsID);
    void dataSourceOpened(const QString &dsID, int totalRows);
    void dataRowProgress(const QString &dsID, int row);
    void dataRowProgress(int row);
    void dataRowCount(int numRows);
    void sectionProgress(const QString &sectionID);
    void pageProgress(int page);
    void pageProgress(const QString &text);
    void showQtPreviewDialog();
    void dataSourceUpdateRequestFKey(const QString &dataSourceID, const QString &foreignKeyValue);
    void dataSourceUpdateRequest(const QString &dataSourceID, const QString &data);
    void reportDefChange(PagrexDef *definition);

private:
    // The own definition source, made on first use.
    PagrexSource *ensureSource() { return m_sources.source(); }
    // The run-to-output frame (pagrexrunto.cpp).
    void runAndRelease();

    PagrexDef *m_definition;
    PagrexCurrentOutput m_output;
    PagrexReportSources m_sources;
    PagrexRunSettings m_settings;
    // The run under way, none between runs.
    PagrexRun *m_run = nullptr;
    QPointF m_lastPagePositionMM;
    int m_runTimeMs = 0;
    bool m_lastRunSucceeded = false;
};
