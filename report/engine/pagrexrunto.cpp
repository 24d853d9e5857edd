// The runReportTo... family: each replaces the current output by a fresh one
// of its kind, runs the report into it and deletes it again.

#include "report/engine/pagrex.h"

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

void Pagrex::replaceOutput(PagrexOutput *output)
{
    deleteOutputIfOwned();
    m_output = output;
}

void Pagrex::runAndRelease()
{
    runReport();
    deleteOutputIfOwned();
}

void Pagrex::runReportToPrinter(int copies, bool showdialog, QWidget *parent, const QString &printerName)
{
    auto *out = new PagrexPrinterOutput(m_printerResolutionMode, m_printerDpi);
    replaceOutput(out);
    out->setCopies(copies);
    out->runFlags().showPrintDialog = showdialog;
    out->setParentWidget(parent);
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
    if (target.exists() && !target.isWritable()) {
        setError(tr("File is not writable: %1").arg(filename));
        m_lastRunSucceeded = false;
        return;
    }
    // The writer embeds font subsets: without them Qt on this platform draws
    // every glyph as an outline, hundreds of times larger and slower.
    auto *out = new PagrexPdfOutput(m_printerResolutionMode, m_printerDpi, kPdfFormat);
    replaceOutput(out);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToPdfWriter(const QString &filename, int dpi)
{
    auto *out = new PagrexPdfWriterOutput(filename);
    replaceOutput(out);
    out->setDpi(dpi);
    runAndRelease();
}

void Pagrex::runReportToPdfWriter(QIODevice *device, int dpi)
{
    auto *out = new PagrexPdfWriterOutput(device);
    replaceOutput(out);
    out->setDpi(dpi);
    runAndRelease();
}

void Pagrex::runReportToQtPreview()
{
    auto *out = new PagrexQtPreviewOutput(true, m_printerResolutionMode, m_printerDpi);
    replaceOutput(out);
    out->setAutoDelete(true);
    out->setReport(this);
    emit showQtPreviewDialog();
    // The dialog's page requests run the report into this output.
    out->dialog()->exec();
    deleteOutputIfOwned();
}

void Pagrex::runReportToPreview()
{
    auto *out = new PagrexPreviewOutput;
    replaceOutput(out);
    out->setAutoDelete(false);
    runReport();
}

void Pagrex::runReportToSVG(const QString &filename)
{
    auto *out = new PagrexSvgOutput;
    replaceOutput(out);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToImage(const QString &filename)
{
    auto *out = new PagrexImageOutput;
    replaceOutput(out);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToText(const QString &filename, const QString &templateFileName)
{
    auto *out = new PagrexTextOutput;
    replaceOutput(out);
    out->setFileName(filename);
    out->setTemplateFileName(templateFileName);
    if (!runReport())
        setError(tr("Invalid text output template."));
    deleteOutputIfOwned();
}

void Pagrex::runReportToHtml(const QString &filename, int strategy, const QString &cssFile)
{
    auto *out = new PagrexHtmlOutput;
    replaceOutput(out);
    out->setTableStrategy(strategy);
    out->setStyleSheetFile(cssFile);
    out->setFileName(filename);
    runAndRelease();
}

void Pagrex::runReportToExcelHtml(const QString &filename)
{
    auto *out = new PagrexExcelHtmlOutput;
    replaceOutput(out);
    out->setFileName(filename);
    runAndRelease();
}
