/*
 * Takes a designer document through one report run: the questions to the user, the set-up of the
 * report object, the run itself and the clean-up. run() drives these steps in a fixed order and
 * stops at the first one that fails or is cancelled. They share m_pReportObject, a QPointer that
 * turns null by itself when the object is deleted. Signals of the report object drive the progress
 * bar and the Cancel button in the status bar. A successful preview keeps the object until its
 * window is destroyed; the other kinds delete it once the run call returns.
 */
#include "report/designer/pxdreportruns.h"

#include "report/designer/pxddesigneroptions.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdtestdatafile.h"
#include "report/designer/pxdtestdatawindow.h"
#include "report/designer/pxdtextoutputtemplateselect.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexsource.h"
#include "report/program/zlbreportcontext.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

// One row per output kind that writes a file. The extension only shapes the proposed name; the
// name the user picks is used as it comes.
struct OutputFileKind
{
    int kind;
    const char *extension;
    const char *filter;
    // Like the filter, only marked for translation here; tr() looks it up when the dialog opens.
    const char *title;
};

const OutputFileKind kFileKinds[] = {
    {PxdReportRuns::PdfKind, "pdf", QT_TRANSLATE_NOOP("PxdReportRuns", "Pdf file (*.pdf)"),
     QT_TRANSLATE_NOOP("PxdReportRuns", "Save to PDF file")},
    {PxdReportRuns::SvgKind, "svg", QT_TRANSLATE_NOOP("PxdReportRuns", "Svg files (*.svg)"),
     QT_TRANSLATE_NOOP("PxdReportRuns", "Save to SVG file(s)")},
    {PxdReportRuns::ImageKind, "jpg",
     QT_TRANSLATE_NOOP("PxdReportRuns", "Images (*.png *.jpg *.jpeg *.bmp *.ppm *.tiff)"),
     QT_TRANSLATE_NOOP("PxdReportRuns", "Save to Image file(s)")},
    {PxdReportRuns::TextKind, "txt",
     QT_TRANSLATE_NOOP("PxdReportRuns", "Text file (*.txt *.html *.htm *.xml *.xls *.csv)"),
     QT_TRANSLATE_NOOP("PxdReportRuns", "Save to Text file")},
    {PxdReportRuns::HtmlKind, "html", QT_TRANSLATE_NOOP("PxdReportRuns", "Html file (*.html)"),
     QT_TRANSLATE_NOOP("PxdReportRuns", "Save to HTML file")},
    {PxdReportRuns::ExcelKind, "xls", QT_TRANSLATE_NOOP("PxdReportRuns", "Xls file (*.xls *.html)"),
     QT_TRANSLATE_NOOP("PxdReportRuns", "Save to XLS file")},
};

// Returns null for the previews and the printer, which run() takes as no file to ask for.
const OutputFileKind *fileKind(int kind)
{
    for (const OutputFileKind &entry : kFileKinds) {
        if (entry.kind == kind)
            return &entry;
    }
    return nullptr;
}

const QString kAskMark = QStringLiteral("?");

} // namespace

// Makes no report object yet; the first run does that through createReport. The options are held
// by reference, so the counter raised in outputFileName() changes the caller's object.
PxdReportRuns::PxdReportRuns(QWidget *window, QStatusBar *statusBar, const ZlbReportContext &context,
                             PagrexDef *definition, PxdDesignerOptions &options,
                             std::function<bool(PxdDocument *)> saveDocument,
                             std::function<Pagrex *()> createReport)
    : m_pWindow(window)
    , m_pStatusBar(statusBar)
    , m_context(context)
    , m_pDefinition(definition)
    , m_options(options)
    , m_saveDocument(std::move(saveDocument))
    , m_createReport(std::move(createReport))
{
}

// Null before the first run and again after the object is deleted, so callers must test it.
Pagrex *PxdReportRuns::reportObject() const
{
    return m_pReportObject;
}

// With filecounter 6, folder "/tmp" and extension "pdf" the result is
// "/tmp/report_result_0007.pdf". The number is padded to four digits but not cut, so 12345 stays
// whole. A number is used up even if the file dialog is then cancelled.
QString PxdReportRuns::outputFileName(const QString &extension)
{
    ++m_options.filecounter;
    QString folder = m_sLastOutputDir.isEmpty() ? m_options.outputdir : m_sLastOutputDir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + QStringLiteral("report_result_%1.%2").arg(m_options.filecounter, 4, 10, QLatin1Char('0')).arg(extension);
}

// The questions about storing, template and file come before the report object is touched, so
// cancelling one of them leaves an existing object as it was.
void PxdReportRuns::run(int outputKind, PxdDocument *doc, const QStringList &batchFiles, const QString &pageRange)
{
    if (!doc)
        return;
    if (doc->isModified() && !m_saveDocument(doc))
        return;
    QString templateFile;
    if (outputKind == TextKind && !chooseTextTemplate(&templateFile))
        return;
    QString fileName;
    if (fileKind(outputKind) && !chooseOutputFile(outputKind, &fileName))
        return;
    if (!prepareReportObject(doc, batchFiles, pageRange))
        return;
    startRun(outputKind, fileName, templateFile);
    finishRun(outputKind);
}

// Needs a kind that has a row in kFileKinds, since the row is used without a test; run() checks
// that first.
bool PxdReportRuns::chooseOutputFile(int outputKind, QString *fileName)
{
    const OutputFileKind *kind = fileKind(outputKind);
    *fileName = QFileDialog::getSaveFileName(m_pWindow, tr(kind->title),
                                             outputFileName(QLatin1String(kind->extension)), tr(kind->filter));
    if (fileName->isEmpty())
        return false;
    // From now on this folder wins over the outputdir option for proposed names.
    m_sLastOutputDir = QFileInfo(*fileName).absolutePath();
    return true;
}

bool PxdReportRuns::prepareReportObject(PxdDocument *doc, const QStringList &batchFiles, const QString &pageRange)
{
    // An object left from an earlier run is reset and used again; otherwise a new one is made and
    // kept.
    if (m_pReportObject)
        m_pReportObject->reset(true);
    else
        m_pReportObject = m_createReport();
    Pagrex *report = m_pReportObject;
    report->setProgramContext(m_context.serverId(), m_context.codecKey(), m_context.connectionName());
    report->setSourceProvider(nullptr);
    // On false the object is already deleted, so nothing below may use it.
    if (!takeParameters())
        return false;

    // A report object kept from a preview run is connected once only.
    disconnect(report, nullptr, this, nullptr);
    connect(report, &Pagrex::reportStarts, this, &PxdReportRuns::showReportProgress);
    connect(report, &Pagrex::reportEnds, this, &PxdReportRuns::hideReportProgress);
    connect(report, qOverload<const QString &>(&Pagrex::pageProgress), this,
            [this](const QString &text) { m_pStatusBar->showMessage(text); });
    report->setProcessEvents(true);

    PagrexDef *definition = report->reportDef();
    // Data sources, item renderers, functions and item models come from the window's definition,
    // so the report sees the same tables as the designer.
    definition->sources().setDataSources(m_pDefinition->sources().dataSources());
    definition->lookups().setItemRenderers(m_pDefinition->lookups().itemRenderers());
    definition->lookups().setObjectTable(m_pDefinition->lookups().itemFunctionsRef());
    report->setZintPath(m_pDefinition->programContext().zintPath);
    report->setReportSource(doc->source());
    report->setCurrentLanguage(doc->currentLanguage());
    // Only the value 1 sets a mode; with other values no call is made. In the same way a DPI of 0
    // or less is not passed on.
    if (m_options.printerResolution == 1)
        report->setPrinterResolutionMode(0);
    if (m_options.printerDPI > 0)
        report->setPrinterDpi(m_options.printerDPI);
    definition->setContextText(m_options.templatedir);
    report->setPageRange(pageRange);
    definition->lookups().setItemModels(m_pDefinition->lookups().itemModels());
    loadTestDataSources(PxdTestDataWindow::defaultFileName(), definition);
    if (batchFiles.isEmpty())
        report->setReportSource(doc->source());
    else
        report->setBatchSources(batchFiles);
    return true;
}

// A cancelled question drops the report object and the run.
bool PxdReportRuns::takeParameters()
{
    const QVariantMap parameters = m_pDefinition->parameters();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        // The value is compared as text, so just a lone "?" asks; other values are handed over
        // unchanged.
        if (it.value().toString() != kAskMark) {
            m_pReportObject->addParameter(it.key(), it.value());
            continue;
        }
        bool confirmed = false;
        m_pReportObject->inputParameterValue(it.key(), QString(), m_pWindow, tr("Get parameter"), it.key(),
                                             &confirmed);
        if (!confirmed) {
            // Deleting clears the QPointer, so the next run makes a new object instead of
            // resetting this one.
            delete m_pReportObject;
            return false;
        }
    }
    return true;
}

// Only the file kinds get a non-empty fileName and only TextKind a templateFile. An unknown kind
// starts nothing, yet finishRun() still cleans up after it.
void PxdReportRuns::startRun(int outputKind, const QString &fileName, const QString &templateFile)
{
    Pagrex *report = m_pReportObject;
    switch (outputKind) {
    case PreviewKind: report->runReportToPreview(); break;
    case QtPreviewKind: report->runReportToQtPreview(); break;
    case PrinterKind:
        if (m_options.noPrinterDialog)
            report->runReportToPrinterNoDialog(1, m_options.defaultPrinterName);
        else
            report->runReportToPrinter(1, true, m_pWindow, QString());
        break;
    case PdfKind: report->runReportToPDF(fileName); break;
    case SvgKind: report->runReportToSVG(fileName); break;
    case ImageKind: report->runReportToImage(fileName); break;
    case TextKind: report->runReportToText(fileName, templateFile); break;
    case HtmlKind:
        report->runReportToHTML(fileName, m_options.htmlOutputStrategy, m_options.htmlOutputCssFile);
        break;
    case ExcelKind: report->runReportToExcelHtml(fileName); break;
    default: break;
    }
}

void PxdReportRuns::finishRun(int outputKind)
{
    Pagrex *report = m_pReportObject;
    // The QPointer is null if the object was deleted while it ran.
    if (!report)
        return;
    if (report->hasError()) {
        QMessageBox::information(m_pWindow, tr("Report error"), report->lastErrorMessage());
    } else if (outputKind == PreviewKind) {
        auto *preview = new PagrexPreviewWindow(m_pWindow, QString(), QString());
        // The cast gives null if the output is of another class.
        preview->setOutput(qobject_cast<PagrexPreviewOutput *>(report->output()));
        preview->setReport(report);
        // A last directory of "." is replaced by the outputdir option; another one is kept.
        if (preview->lastDirectory() == QLatin1String("."))
            preview->setLastDirectory(m_options.outputdir);
        preview->setWindowModality(Qt::ApplicationModal);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        // The window works on the report, so the report must live longer. Closing deletes the
        // window, and destroyed comes only after the window class's own destructor has run.
        connect(preview, &QObject::destroyed, this, &PxdReportRuns::deleteReport);
        preview->show();
    }
    // A preview that ended with an error also keeps its object; the next run resets it.
    if (outputKind != PreviewKind)
        delete report;
}

// The bar and the button are made at the first run, then hidden and shown again. The status bar
// becomes their parent and deletes them.
void PxdReportRuns::showReportProgress()
{
    Pagrex *report = m_pReportObject;
    if (!m_pProgressBar) {
        m_pProgressBar = new QProgressBar;
        m_pProgressBar->setMaximumWidth(200);
        m_pStatusBar->addPermanentWidget(m_pProgressBar);
    } else {
        m_pProgressBar->reset();
    }
    if (!m_pCancelButton) {
        m_pCancelButton = new QToolButton;
        m_pCancelButton->setText(tr("Cancel"));
        m_pStatusBar->addPermanentWidget(m_pCancelButton);
    }
    if (report) {
        connect(report, &Pagrex::dataSourceOpen, this, [this](const QString &id) { m_pStatusBar->showMessage(id); });
        // The disconnect in prepareReportObject() only drops connections received by this object.
        // Those to the bar and to the report's cancel survive in a kept report, so
        // UniqueConnection stops them from doubling.
        connect(report, &Pagrex::dataRowCount, m_pProgressBar, &QProgressBar::setMaximum, Qt::UniqueConnection);
        connect(report, qOverload<int>(&Pagrex::dataRowProgress), m_pProgressBar, &QProgressBar::setValue,
                Qt::UniqueConnection);
        connect(m_pCancelButton, &QToolButton::clicked, report, &Pagrex::cancel, Qt::UniqueConnection);
    }
    m_pProgressBar->show();
    m_pCancelButton->show();
    // Override cursors are stacked, so each call here needs the restore in hideReportProgress().
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void PxdReportRuns::hideReportProgress()
{
    if (m_pProgressBar) {
        // Fills the bar even when the last row count fell short of the maximum.
        m_pProgressBar->setValue(m_pProgressBar->maximum());
        m_pProgressBar->hide();
    }
    if (m_pCancelButton)
        m_pCancelButton->hide();
    const int ms = m_pReportObject ? m_pReportObject->runTimeMs() : 0;
    m_pStatusBar->showMessage(tr("Report runtime: %1 ms").arg(ms));
    QApplication::restoreOverrideCursor();
}

// Slot for the end of the preview window. Deleting a null pointer does nothing, so it may run when
// the object is already gone.
void PxdReportRuns::deleteReport()
{
    delete m_pReportObject;
}

void PxdReportRuns::errorMessageZintNotFound()
{
    QMessageBox::warning(m_pWindow, tr("Barcode error"), tr("Zint executable is not found."));
}

bool PxdReportRuns::chooseTextTemplate(QString *templateFile)
{
    PxdTextOutputTemplateSelect select(m_pWindow);
    if (select.exec() != QDialog::Accepted)
        return false;
    *templateFile = select.fileName();
    // An accepted dialog without a file name counts as cancelled, so run() stops.
    return !templateFile->isEmpty();
}
