#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

class QProgressBar;
class QStatusBar;
class QToolButton;
class QWidget;
class Pagrex;
class PagrexDef;
class PxdDocument;
class ZlbReportContext;
struct PxdDesignerOptions;

// The designer window's report runs: a document's template through one
// report object to the preview window, Qt's print preview, a printer or a
// file, fed with the window's remembered parameters ("?" asks at every
// run), the program context, the shared tables and the default test data.
// Progress and Cancel live in the window's status bar. The report object is
// kept while its preview is open and goes with it.
class PxdReportRuns : public QObject
{
    Q_OBJECT

public:
    enum OutputKind {
        PreviewKind = 0,
        QtPreviewKind = 1,
        PrinterKind = 2,
        PdfKind = 3,
        SvgKind = 5,
        ImageKind = 6,
        TextKind = 7,
        HtmlKind = 9,
        ExcelKind = 11,
    };

    // The window's definition holds the parameters and the shared tables;
    // saveDocument stores a modified document first; createReport makes the
    // report object, which the runs keep. None of the pointers is owned; all
    // outlive the runs, and the window is the parent of the preview and the
    // file dialogs.
    PxdReportRuns(QWidget *window, QStatusBar *statusBar, const ZlbReportContext &context, PagrexDef *definition,
                  PxdDesignerOptions &options, std::function<bool(PxdDocument *)> saveDocument,
                  std::function<Pagrex *()> createReport);

    // One run of the output kind for the document, the batch of report
    // sources (empty for the document's own) and the page range. A failed
    // store, a cancelled file, template or parameter question runs nothing.
    void run(int outputKind, PxdDocument *document, const QStringList &batchFiles, const QString &pageRange);
    // "report_result_<counter>.<extension>" in lastOutputDir (else the
    // option outputdir); the counter goes up by one first.
    QString outputFileName(const QString &extension);
    // The report object of the running run, or of the open preview.
    Pagrex *reportObject() const;
    QString lastOutputDir() const { return m_sLastOutputDir; }

public slots:
    void showReportProgress();
    void hideReportProgress();
    void deleteReport();
    void errorMessageZintNotFound();

private:
    bool chooseOutputFile(int outputKind, QString *fileName);
    bool chooseTextTemplate(QString *templateFile);
    bool prepareReportObject(PxdDocument *doc, const QStringList &batchFiles, const QString &pageRange);
    bool takeParameters();
    void startRun(int outputKind, const QString &fileName, const QString &templateFile);
    void finishRun(int outputKind);

    QWidget *m_pWindow;
    QStatusBar *m_pStatusBar;
    const ZlbReportContext &m_context;
    PagrexDef *m_pDefinition;
    PxdDesignerOptions &m_options;
    std::function<bool(PxdDocument *)> m_saveDocument;
    std::function<Pagrex *()> m_createReport;
    QPointer<Pagrex> m_pReportObject;
    QProgressBar *m_pProgressBar = nullptr;
    QToolButton *m_pCancelButton = nullptr;
    QString m_sLastOutputDir;
};
