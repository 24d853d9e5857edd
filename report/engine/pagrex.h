#pragma once

#include <QColor>
#include <QLocale>
#include <QObject>
#include <QPointer>
#include <QPointF>
#include <QStringList>
#include <QVariant>

class QIODevice;
class QWidget;
class PagrexDef;
class PagrexDirector;
class PagrexOutput;
class PagrexSource;

// Makes the report object's own definition source in place of a plain one
// (the designer's sources, for example). The report object owns what it returns.
class PagrexSourceProvider
{
public:
    virtual ~PagrexSourceProvider() = default;
    virtual PagrexSource *createSource() = 0;
};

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
    void setOutput(PagrexOutput *output, bool deleteOld = false);
    PagrexOutput *output() const;

    // An XML-text source holding xml; the parameters set so far also fill its
    // substitution table.
    void setReportXml(const QString &xml);
    // Copies the source (not its parameter table) into the own source.
    void setReportSource(PagrexSource *source);
    PagrexSource *reportSource() const { return m_source; }
    // Entries ending in ".xml" or ".pgx" are files, others definition text.
    void setBatchSources(const QStringList &sources) { m_batchSources = sources; }
    QStringList batchSources() const { return m_batchSources; }
    void setSourceProvider(PagrexSourceProvider *provider) { m_sourceProvider = provider; }
    // Drops what a load built (with all, also parameters and the batch) and an owned output.
    void reset(bool all);

    bool hasError() const;
    QString lastErrorMessage() const;
    bool lastRunSucceeded() const { return m_lastRunSucceeded; }
    int runTimeMs() const { return m_runTimeMs; }

    void setPageRange(const QString &range) { m_pageRange = range; }
    QString pageRange() const { return m_pageRange; }
    void setCurrentLanguage(const QString &code);
    void setZintPath(const QString &path);
    void setPrinterResolutionMode(int mode) { m_printerResolutionMode = mode; }
    int printerResolutionMode() const { return m_printerResolutionMode; }
    void setPrinterDpi(int dpi) { m_printerDpi = dpi; }
    int printerDpi() const { return m_printerDpi; }
    void setProcessEvents(bool on) { m_processEvents = on; }
    int forcedCopies() const { return m_forcedCopies; }

    // Shading of alternate detail rows that ask for the default colour.
    QColor defaultAltBackRowColor() const { return m_defaultAltBackRowColor; }

    static QString infoText();

    // Asks for one value in the dialog that fits the default's type and, when
    // confirmed, stores it as the parameter.
    QVariant inputParameterValue(const QString &name, const QVariant &defaultValue, QWidget *parent,
                                 const QString &title, const QString &label, bool *ok);

    // Called after every successful load; nothing to do here.
    virtual void prepareDefinition(PagrexDef *definition);

public slots:
    bool runReport();
    void cancel();
    bool getParameters();
    void setParentWidget(QWidget *widget) { m_parentWidget = widget; }
    QWidget *parentWidget() const { return m_parentWidget; }
    void setLastPagePositionMM(const QPointF &position);
    QPointF lastPagePositionMM() const;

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

    void emitDataSourceOpen(const QString &dsID);
    void emitDataSourceOpened(const QString &dsID, int totalRows);
    void emitDataRowProgress(const QString &dsID, int row);
    void emitDataRowProgress(int row);
    void emitDataRowCount(int numRows);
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
    void deleteOutputIfOwned();
    PagrexSource *ensureSource();
    void setError(const QString &message);

    // The run (pagrexrun.cpp).
    bool switchLocale(QLocale &previous);
    void connectDirector();
    bool runSource(bool batchMode, bool firstInBatch, bool lastInBatch);
    bool loadSource();
    void prepareOutput(PagrexOutput *output, bool batchMode, bool firstInBatch, bool lastInBatch);
    bool renderCopies();
    bool runBatchSources();
    void resetForLoad();

    // The run-to-output frame (pagrexrunto.cpp).
    void replaceOutput(PagrexOutput *output);
    void runAndRelease();

    PagrexDef *m_definition;
    PagrexDirector *m_director = nullptr;
    QPointer<PagrexOutput> m_output;
    PagrexSource *m_source = nullptr;
    PagrexSourceProvider *m_sourceProvider = nullptr;
    QStringList m_batchSources;
    QWidget *m_parentWidget = nullptr;
    QColor m_defaultAltBackRowColor = QColor(220, 220, 220);
    QPointF m_lastPagePositionMM;
    QString m_pageRange;
    QString m_progressText;
    int m_forcedCopies = 1;
    int m_runTimeMs = 0;
    int m_printerDpi = -1;
    int m_printerResolutionMode = 2;
    bool m_lastRunSucceeded = false;
    bool m_processEvents = false;
};
