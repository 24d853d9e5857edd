// The runReportTo... family: each replaces the current output by a fresh one
// of its kind, runs the report into it and deletes it again.

#include "report/engine/pagrex.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexexcelhtmloutput.h"
#include "report/engine/pagrexhtmloutput.h"
#include "report/engine/pagreximageoutput.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexpdfoutput.h"
#include "report/engine/pagrexpdfwriteroutput.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexprinteroutput.h"
#include "report/engine/pagrexqtpreviewoutput.h"
#include "report/engine/pagrexsvgoutput.h"
#include "report/engine/pagrextextoutput.h"

#include <QFileInfo>
#include <QPrintPreviewDialog>
#include <QPrinter>

namespace {
constexpr int kPdfFormat = QPrinter::PdfFormat;
}

// Common ending of the runs that keep no output. The output is gone when this returns, so callers
// make every setting on their out pointer beforehand and do not touch it afterwards. The result of
// runReport() is not passed on.
void Pagrex::runAndRelease()
{
    runReport();
    m_output.release();
}

void Pagrex::runReportToPrinter(int copies, bool showdialog, QWidget *parent, const QString &printerName)
{
    auto *out = new PagrexPrinterOutput(m_settings.printerResolutionMode, m_settings.printerDpi);
    setOutput(out, true);
    out->setCopies(copies);
    out->setShowPrintDialog(showdialog);
    out->setParentWidget(parent);
    // An empty name leaves the output's printer as it was constructed.
    if (!printerName.isEmpty())
        out->printer()->setPrinterName(printerName);
    runAndRelease();
}

void Pagrex::runReportToPrinterNoDialog(int copies, const QString &printerName)
{
    runReportToPrinter(copies, false, nullptr, printerName);
}

void Pagrex::runReportToPdf(const QString &filename)
{
    const QFileInfo target(filename);
    // isWritable() is false for a missing file too, so exists() keeps a new file name from being
    // refused. The test stands before setOutput(), which means a refused file leaves the current
    // output in place.
    if (target.exists() && !target.isWritable()) {
        m_definition->error().setError(tr("File is not writable: %1").arg(filename));
        // Set by hand, since this path returns without reaching runReport().
        m_lastRunSucceeded = false;
        return;
    }
    // The writer embeds font subsets: without them Qt on this platform draws
    // every glyph as an outline, hundreds of times larger and slower.
    auto *out = new PagrexPdfOutput(m_settings.printerResolutionMode, m_settings.printerDpi, kPdfFormat);
    setOutput(out, true);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToPdfWriter(const QString &filename, int dpi)
{
    auto *out = new PagrexPdfWriterOutput(filename);
    setOutput(out, true);
    out->setDpi(dpi);
    runAndRelease();
}

// Same run as the overload above, but written to the caller's device, which this method itself
// neither opens nor closes.
void Pagrex::runReportToPdfWriter(QIODevice *device, int dpi)
{
    auto *out = new PagrexPdfWriterOutput(device);
    setOutput(out, true);
    out->setDpi(dpi);
    runAndRelease();
}

void Pagrex::runReportToQtPreview()
{
    auto *out = new PagrexQtPreviewOutput(true, m_settings.printerResolutionMode, m_settings.printerDpi);
    setOutput(out, true);
    out->setAutoDelete(true);
    // Has to be set before exec(), because the dialog asks this report for its pages while it is
    // open.
    out->setReport(this);
    // Emitted ahead of exec(), which blocks until the dialog closes; a directly connected slot
    // therefore runs before the dialog appears.
    emit showQtPreviewDialog();
    // The dialog's page requests run the report into this output.
    out->dialog()->exec();
    // Released only once exec() has returned, as the open dialog still works with this output.
    m_output.release();
}

void Pagrex::runReportToPreview()
{
    auto *out = new PagrexPreviewOutput;
    setOutput(out, true);
    out->setAutoDelete(false);
    // Calls runReport() and not runAndRelease(): the preview output stays the current one after
    // the run, until a later run puts its own in place.
    runReport();
}

void Pagrex::runReportToSVG(const QString &filename)
{
    auto *out = new PagrexSvgOutput;
    setOutput(out, true);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToImage(const QString &filename)
{
    auto *out = new PagrexImageOutput;
    setOutput(out, true);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToText(const QString &filename, const QString &templateFileName)
{
    auto *out = new PagrexTextOutput;
    setOutput(out, true);
    out->setFileName(filename);
    out->setTemplateFileName(templateFileName);
    // runAndRelease() would drop the result that is tested here, so the run and the release are
    // written out separately.
    if (!runReport())
        m_definition->error().setError(tr("Invalid text output template."));
    m_output.release();
}

void Pagrex::runReportToHtml(const QString &filename, int strategy, const QString &cssFile)
{
    auto *out = new PagrexHtmlOutput;
    setOutput(out, true);
    out->setTableStrategy(strategy);
    out->setStyleSheetFile(cssFile);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToExcelHtml(const QString &filename)
{
    auto *out = new PagrexExcelHtmlOutput;
    setOutput(out, true);
    out->setFileName(filename);
    runAndRelease();
}
