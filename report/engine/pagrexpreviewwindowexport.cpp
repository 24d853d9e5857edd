// The preview window's print and export actions.

#include "report/engine/pagrexpreviewwindow.h"
#include "report/engine/pagrexpreviewwindow_p.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexpreviewoutput.h"
#include "report/engine/pagrexprinteroutput.h"

#include <QApplication>
#include <QDateTime>
#include <QFileDialog>
#include <QFileInfo>
#include <QPainter>
#include <QPicture>
#include <QPrintDialog>
#include <QPrinter>

namespace {

// Ends the wait cursor however the run leaves.
class WaitCursor
{
public:
    // Override cursors form a stack in QApplication, so this push needs exactly one matching pop.
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // A copy would pop the cursor a second time.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

// Joins folder, name and extension: "/out", "list" and "pdf" give "/out/list.pdf". An empty name
// falls back to "report", and without a last folder the result is a bare file name.
QString PagrexPreviewWindow::exportFileName(const QString &extension) const
{
    QString name = d->exportName.isEmpty() ? QStringLiteral("report") : d->exportName;
    // A file name may hold neither ':' nor '/', which the toolkit's date text has.
    name.replace(QLatin1String("{DT}"),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    QString proposal;
    if (!d->lastDirectory.isEmpty())
        proposal = d->lastDirectory + QLatin1Char('/');
    return proposal + name + QLatin1Char('.') + extension;
}

void PagrexPreviewWindow::activatePrint()
{
    // The run shows its own print dialog if asked to. Returning here, even after a failed run,
    // keeps the recorded pages from being printed on top.
    if (d->report) {
        d->report->reset(false);
        d->report->runReportToPrinter(1, d->showPrintDialog, this, d->printerName);
        d->printDone = d->report->lastRunSucceeded();
        if (d->printDone)
            emit runPrinterDone();
        return;
    }
    if (!d->output)
        return;
    QPrinter printer(QPrinter::HighResolution);
    if (!d->printerName.isEmpty())
        printer.setPrinterName(d->printerName);
    // Done before the dialog, so that it opens with the report's paper and the user's changes
    // there are the last word.
    preparePrinter(&printer);
    if (d->showPrintDialog) {
        QPrintDialog dialog(&printer, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
    }
    printRecordedPages(&printer);
    d->printDone = true;
}

void PagrexPreviewWindow::activatePdf()
{
    const QString file = QFileDialog::getSaveFileName(this, tr("Save PDF File"), exportFileName(QStringLiteral("pdf")),
                                                      tr("Pdf files (*.pdf)"));
    if (file.isEmpty())
        return;
    // Blocks further input to the window while the file is written. Any path added below has to
    // reach setEnabled(true), or the window stays dead.
    setEnabled(false);
    d->lastDirectory = QFileInfo(file).absolutePath();
    if (d->report) {
        {
            // The inner block ends the wait cursor before runPdfDone is emitted, so a slot that
            // opens a message box shows the normal cursor.
            WaitCursor wait;
            d->report->reset(false);
            d->report->runReportToPdf(file);
        }
        d->pdfDone = d->report->lastRunSucceeded();
        if (d->pdfDone)
            emit runPdfDone();
    } else if (d->output) {
        // No dialog sets a page range on this printer, so printRecordedPages writes all pages.
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        preparePrinter(&printer);
        printRecordedPages(&printer);
        d->pdfDone = true;
    }
    setEnabled(true);
}

// Recorded pages cannot be turned into SVG or HTML: both exports need the report.
bool PagrexPreviewWindow::rerunToFile(const QString &title, const QString &extension, const QString &filter,
                                      const std::function<void(Pagrex *, const QString &)> &run)
{
    const QString file = QFileDialog::getSaveFileName(this, title, exportFileName(extension), filter);
    if (file.isEmpty())
        return false;
    d->lastDirectory = QFileInfo(file).absolutePath();
    // Tested only after the dialog, so the chosen folder is remembered even when there is no
    // report to run.
    if (!d->report)
        return false;
    // Lives until the return, so the caller emits its signal with the normal cursor back.
    WaitCursor wait;
    d->report->reset(false);
    run(d->report, file);
    return d->report->lastRunSucceeded();
}

void PagrexPreviewWindow::activateSvg()
{
    d->svgDone = rerunToFile(tr("Save to SVG File(s)"), QStringLiteral("svg"), tr("Svg files (*.svg)"),
                             [](Pagrex *report, const QString &file) { report->runReportToSVG(file); });
    if (d->svgDone)
        emit runSvgDone();
}

// The plain HTML output: a spreadsheet program opens it as well.
void PagrexPreviewWindow::activateXls()
{
    // The lambda fills in the further arguments of runReportToHtml to fit the signature that
    // rerunToFile expects.
    d->xlsDone = rerunToFile(tr("Save to XLS/HTML File"), QStringLiteral("xls"), tr("Xls files (*.xls)"),
                             [](Pagrex *report, const QString &file) { report->runReportToHtml(file, 0, QString()); });
    if (d->xlsDone)
        emit runXlsDone();
}

void PagrexPreviewWindow::preparePrinter(QPrinter *printer) const
{
    // Needs an output: both callers check for one first. Full page and zero margins put the origin
    // at the paper's corner, where the recorded coordinates start.
    const PagrexReportOptions &options = d->output->reportOptions();
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(PagrexPrinterOutput::pageSizeOf(options),
                                       PagrexPrinterOutput::orientationOf(options), QMarginsF(0, 0, 0, 0)));
}

void PagrexPreviewWindow::printRecordedPages(QPrinter *printer) const
{
    // Opens the print job; its destructor closes the job when the method returns.
    QPainter painter(printer);
    // Pages were recorded in the output's device units; the printer has its own.
    const double factor = double(printer->resolution()) / d->output->unitConverter().dpi();
    // Pages recorded at 96 dpi need a factor of 12.5 on a 1200 dpi printer: a point 96 units in
    // lands at 1200, still one inch from the edge.
    painter.scale(factor, factor);
    const bool range = printer->printRange() == QPrinter::PageRange;
    bool first = true;
    for (int n = 1; n <= d->output->pageCount(); ++n) {
        if (range && (n < printer->fromPage() || n > printer->toPage()))
            continue;
        // Breaks before each printed page but the first. Testing n > 1 instead would put out a
        // blank sheet when the range starts at page 2.
        if (!first)
            printer->newPage();
        first = false;
        QPicture picture;
        PagrexPreviewOutput::loadPicture(d->output->pages().at(n - 1), &picture);
        painter.drawPicture(0, 0, picture);
    }
}
