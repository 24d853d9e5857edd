// The designer window's report runs: the document's template through the
// report object to the preview window, Qt's print preview, a printer or a
// file, fed with the remembered parameters, the program context, the
// shared tables and the default test data; progress and Cancel live in the
// status bar.

#include "report/designer/pxdmainwindow.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdtestdatafile.h"
#include "report/designer/pxdtestdatawindow.h"
#include "report/designer/pxdtextoutputtemplateselect.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexsource.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QProgressBar>
#include <QStatusBar>
#include <QToolButton>

namespace {

// runReport() takes the kind as a plain int, so these values must stay as they are for its
// callers. They have gaps and cannot serve as an index, which is why fileKind() searches its
// table.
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

// Describes a kind that is written to a file: the suggested extension and the texts of the file
// dialog. A kind without a row is run without asking for a file.
struct OutputFileKind
{
    int kind;
    const char *extension;
    const char *filter;
    const char *title;
};

// QT_TRANSLATE_NOOP only marks the texts for translation; chooseOutputFile() translates them with
// tr(). The context has to stay the class name, or tr() would not find them.
const OutputFileKind kFileKinds[] = {
    {PdfKind, "pdf", QT_TRANSLATE_NOOP("PxdMainWindow", "Pdf file (*.pdf)"),
     QT_TRANSLATE_NOOP("PxdMainWindow", "Save to PDF file")},
    {SvgKind, "svg", QT_TRANSLATE_NOOP("PxdMainWindow", "Svg files (*.svg)"),
     QT_TRANSLATE_NOOP("PxdMainWindow", "Save to SVG file(s)")},
    {ImageKind, "jpg", QT_TRANSLATE_NOOP("PxdMainWindow", "Images (*.png *.jpg *.jpeg *.bmp *.ppm *.tiff)"),
     QT_TRANSLATE_NOOP("PxdMainWindow", "Save to Image file(s)")},
    {TextKind, "txt", QT_TRANSLATE_NOOP("PxdMainWindow", "Text file (*.txt *.html *.htm *.xml *.xls *.csv)"),
     QT_TRANSLATE_NOOP("PxdMainWindow", "Save to Text file")},
    {HtmlKind, "html", QT_TRANSLATE_NOOP("PxdMainWindow", "Html file (*.html)"),
     QT_TRANSLATE_NOOP("PxdMainWindow", "Save to HTML file")},
    {ExcelKind, "xls", QT_TRANSLATE_NOOP("PxdMainWindow", "Xls file (*.xls *.html)"),
     QT_TRANSLATE_NOOP("PxdMainWindow", "Save to XLS file")},
};

// Null for the two previews and the printer, which runReport() takes as the sign to skip the file
// question.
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

Pagrex *PxdMainWindow::reportObject() const
{
    return m_pReportObject;
}

void PxdMainWindow::runReportPreview() { runReport(PreviewKind); }
void PxdMainWindow::runReportQtPreview() { runReport(QtPreviewKind); }
void PxdMainWindow::runReportPrint() { runReport(PrinterKind); }
void PxdMainWindow::runReportPdf() { runReport(PdfKind); }
void PxdMainWindow::runReportSvg() { runReport(SvgKind); }
void PxdMainWindow::runReportImage() { runReport(ImageKind); }
void PxdMainWindow::runReportText() { runReport(TextKind); }
void PxdMainWindow::runReportHtml() { runReport(HtmlKind); }
void PxdMainWindow::runReportExcelHtml() { runReport(ExcelKind); }

// Builds the suggested name from a counter that moves on with every call, even if the dialog is
// then cancelled. With the counter at 6, folder /out and extension pdf, the result is
// /out/report_result_0007.pdf.
QString PxdMainWindow::outputFileName(const QString &extension)
{
    ++m_options.filecounter;
    // The folder last saved to wins over the one in the options. If both are empty, no slash is
    // added and the bare file name is suggested.
    QString folder = m_sLastOutputDir.isEmpty() ? m_options.outputdir : m_sLastOutputDir;
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    // Pads to at least four digits; a counter of 12345 keeps all five.
    return folder + QStringLiteral("report_result_%1.%2").arg(m_options.filecounter, 4, 10, QLatin1Char('0')).arg(extension);
}

void PxdMainWindow::runReport(int outputKind, PxdDocument *document, const QStringList &batchFiles,
                              const QString &pageRange)
{
    PxdDocument *doc = document ? document : activeDocument();
    if (!doc)
        return;
    if (doc->isModified() && !saveDocument(doc))
        return;
    QString templateFile;
    // The questions come before the report object is touched, so cancelling one leaves nothing to
    // undo.
    if (outputKind == TextKind && !chooseTextTemplate(&templateFile))
        return;
    QString fileName;
    if (fileKind(outputKind) && !chooseOutputFile(outputKind, &fileName))
        return;
    if (!prepareReportObject(doc, batchFiles, pageRange))
        return;
    startRun(outputKind, fileName, templateFile);
    // startRun() returns no result; finishRun() reads success or failure from the report object
    // itself.
    finishRun(outputKind);
}

bool PxdMainWindow::chooseOutputFile(int outputKind, QString *fileName)
{
    // The kind must have a row in the table, as the pointer is used unchecked; runReport() makes
    // sure of that before calling.
    const OutputFileKind *kind = fileKind(outputKind);
    *fileName = QFileDialog::getSaveFileName(this, tr(kind->title), outputFileName(QLatin1String(kind->extension)),
                                             tr(kind->filter));
    if (fileName->isEmpty())
        return false;
    m_sLastOutputDir = QFileInfo(*fileName).absolutePath();
    return true;
}

bool PxdMainWindow::prepareReportObject(PxdDocument *doc, const QStringList &batchFiles, const QString &pageRange)
{
    // A report still around from an earlier preview run is reset and used again instead of
    // creating a second one.
    if (m_pReportObject)
        m_pReportObject->reset(true);
    else
        m_pReportObject = createReport();
    Pagrex *report = m_pReportObject;
    report->setProgramContext(m_sServerId, m_baCodecKey, m_sConnectionName);
    report->setSourceProvider(nullptr);
    // Must return at once on false: takeParameters() has then deleted the object that the local
    // pointer refers to.
    if (!takeParameters())
        return false;

    // A report object kept from a preview run is connected once only.
    disconnect(report, nullptr, this, nullptr);
    connect(report, &Pagrex::reportStarts, this, &PxdMainWindow::showReportProgress);
    connect(report, &Pagrex::reportEnds, this, &PxdMainWindow::hideReportProgress);
    connect(report, qOverload<const QString &>(&Pagrex::pageProgress), this,
            [this](const QString &text) { statusBar()->showMessage(text); });
    // The run starts from the window's own slots, so events have to be handled during it for the
    // progress display and a click on Cancel to take effect.
    report->setProcessEvents(true);

    PagrexDef *definition = report->reportDef();
    // The tables come from the window's own definition, not from the document, so each run gets
    // the same shared data sources, renderers and functions.
    definition->setDataSources(m_pReportDef->dataSources());
    definition->setItemRenderers(m_pReportDef->itemRenderers());
    definition->setObjectTable(m_pReportDef->itemFunctionsRef());
    report->setZintPath(m_pReportDef->zintPath());
    report->setReportSource(doc->source());
    report->setCurrentLanguage(doc->currentLanguage());
    if (m_options.printerResolution == 1)
        report->setPrinterResolutionMode(0);
    // Zero or less leaves the report's own resolution alone.
    if (m_options.printerDPI > 0)
        report->setPrinterDpi(m_options.printerDPI);
    definition->setContextText(m_options.templatedir);
    report->setPageRange(pageRange);
    definition->setItemModels(m_pReportDef->itemModels());
    loadTestDataSources(PxdTestDataWindow::defaultFileName(), definition);
    // A batch takes the place of the document's own source set above; the language set earlier
    // still comes from the document.
    if (batchFiles.isEmpty())
        report->setReportSource(doc->source());
    else
        report->setBatchSources(batchFiles);
    return true;
}

// The remembered parameters; "?" asks at every run. A cancelled question
// drops the report object and the run.
bool PxdMainWindow::takeParameters()
{
    // Works on its own copy, so the loop stays valid even if the remembered parameters change
    // while a question is open.
    const QVariantMap parameters = m_pReportDef->parameters();
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it) {
        // Compared as text, but added with its original type: a number stays a number.
        if (it.value().toString() != kAskMark) {
            m_pReportObject->addParameter(it.key(), it.value());
            continue;
        }
        // Starts as false, so only an explicit confirmation lets the run go on.
        bool confirmed = false;
        m_pReportObject->inputParameterValue(it.key(), QString(), this, tr("Get parameter"), it.key(), &confirmed);
        if (!confirmed) {
            delete m_pReportObject;
            return false;
        }
    }
    return true;
}

void PxdMainWindow::startRun(int outputKind, const QString &fileName, const QString &templateFile)
{
    Pagrex *report = m_pReportObject;
    switch (outputKind) {
    case PreviewKind: report->runReportToPreview(); break;
    case QtPreviewKind: report->runReportToQtPreview(); break;
    case PrinterKind:
        // Without the dialog the report goes straight to the printer named in the options.
        if (m_options.noPrinterDialog)
            report->runReportToPrinterNoDialog(1, m_options.defaultPrinterName);
        else
            report->runReportToPrinter(1, true, this, QString());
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

void PxdMainWindow::finishRun(int outputKind)
{
    Pagrex *report = m_pReportObject;
    if (!report)
        return;
    // An error is shown in place of the preview window. After a failed preview run the report
    // object is kept, and the next run resets it.
    if (report->hasError()) {
        QMessageBox::information(this, tr("Report error"), report->lastErrorMessage());
    } else if (outputKind == PreviewKind) {
        auto *preview = new PagrexPreviewWindow(this, QString(), QString());
        preview->setOutput(qobject_cast<PagrexPreviewOutput *>(report->output()));
        preview->setReport(report);
        if (preview->lastDirectory() == QLatin1String("."))
            preview->setLastDirectory(m_options.outputdir);
        // Blocks the rest of the application while the preview is open, so no other run can be
        // started from the window and reset the report it shows.
        preview->setWindowModality(Qt::ApplicationModal);
        preview->setAttribute(Qt::WA_DeleteOnClose);
        // The preview still needs the report, so it is deleted only once the window is destroyed,
        // which WA_DeleteOnClose brings about on closing.
        connect(preview, &QObject::destroyed, this, &PxdMainWindow::deleteReport);
        preview->show();
    }
    // The other kinds are finished with the report at this point.
    if (outputKind != PreviewKind)
        delete report;
}

void PxdMainWindow::showReportProgress()
{
    Pagrex *report = m_pReportObject;
    // The bar and the button are created at the first run and then only hidden and shown again.
    if (!m_pProgressBar) {
        m_pProgressBar = new QProgressBar;
        m_pProgressBar->setMaximumWidth(200);
        statusBar()->addPermanentWidget(m_pProgressBar);
    } else {
        m_pProgressBar->reset();
    }
    if (!m_pCancelButton) {
        m_pCancelButton = new QToolButton;
        m_pCancelButton->setText(tr("Cancel"));
        statusBar()->addPermanentWidget(m_pCancelButton);
    }
    if (report) {
        // Qt cannot check a lambda for uniqueness. This connection has the window as its context,
        // so the disconnect in prepareReportObject() removes it before the next run.
        connect(report, &Pagrex::dataSourceOpen, this, [this](const QString &id) { statusBar()->showMessage(id); });
        // That disconnect covers only connections to the window, not those to the bar or from the
        // button. A reused report would otherwise be connected twice, hence the unique
        // connections.
        connect(report, &Pagrex::dataRowCount, m_pProgressBar, &QProgressBar::setMaximum, Qt::UniqueConnection);
        connect(report, qOverload<int>(&Pagrex::dataRowProgress), m_pProgressBar, &QProgressBar::setValue,
                Qt::UniqueConnection);
        connect(m_pCancelButton, &QToolButton::clicked, report, &Pagrex::cancel, Qt::UniqueConnection);
    }
    m_pProgressBar->show();
    m_pCancelButton->show();
    // Override cursors are stacked, so each start needs its matching restoreOverrideCursor() in
    // hideReportProgress(); otherwise the busy cursor would stay.
    QApplication::setOverrideCursor(Qt::BusyCursor);
}

void PxdMainWindow::hideReportProgress()
{
    if (m_pProgressBar) {
        m_pProgressBar->setValue(m_pProgressBar->maximum());
        m_pProgressBar->hide();
    }
    if (m_pCancelButton)
        m_pCancelButton->hide();
    // Without a report object the runtime is shown as 0 ms.
    const int ms = m_pReportObject ? m_pReportObject->runTimeMs() : 0;
    statusBar()->showMessage(tr("Report runtime: %1 ms").arg(ms));
    QApplication::restoreOverrideCursor();
}

// Called when the preview window is destroyed; deleting a null pointer does nothing.
void PxdMainWindow::deleteReport()
{
    delete m_pReportObject;
}

void PxdMainWindow::errorMessageZintNotFound()
{
    QMessageBox::warning(this, tr("Barcode error"), tr("Zint executable is not found."));
}

bool PxdMainWindow::chooseTextTemplate(QString *templateFile)
{
    PxdTextOutputTemplateSelect select(this);
    if (select.exec() != QDialog::Accepted)
        return false;
    *templateFile = select.fileName();
    // An accepted dialog with no file name counts as cancelled, so a text run does not start
    // without a template.
    return !templateFile->isEmpty();
}
