/*
 * Prints or saves what a preview shows, in one of two ways. With a report object, the report is
 * reset, run to the chosen target and asked whether it succeeded. Without one, print() and
 * writePdf() set up a QPrinter through preparePrinter() and replay the recorded pictures in
 * printRecordedPages(). The return values speak only of runs by the report object, so the recorded
 * way answers false even when it sets its done flag. The save dialogs share one folder, which is
 * updated as soon as a file is chosen.
 */
#include "report/engine/pagrexpreviewexport.h"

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
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Override cursors form a stack, so a copy would restore twice for one set and take away
    // somebody else's cursor.
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};

} // namespace

PagrexPreviewExport::PagrexPreviewExport(QWidget *window)
    : m_window(window)
{
}

void PagrexPreviewExport::setReport(Pagrex *report)
{
    // The QPointer turns null when the report object is deleted; print and PDF then fall back to
    // the recorded pages.
    m_report = report;
}

QString PagrexPreviewExport::lastDirectory() const
{
    return m_lastDirectory;
}

void PagrexPreviewExport::setLastDirectory(const QString &folder)
{
    m_lastDirectory = folder;
}

QString PagrexPreviewExport::exportName() const
{
    return m_exportName;
}

void PagrexPreviewExport::setExportName(const QString &name)
{
    m_exportName = name;
}

bool PagrexPreviewExport::printDone() const
{
    return m_printDone;
}

bool PagrexPreviewExport::pdfDone() const
{
    return m_pdfDone;
}

bool PagrexPreviewExport::svgDone() const
{
    return m_svgDone;
}

bool PagrexPreviewExport::xlsDone() const
{
    return m_xlsDone;
}

QString PagrexPreviewExport::proposedFileName(const QString &extension) const
{
    QString name = m_exportName.isEmpty() ? QStringLiteral("report") : m_exportName;
    // A file name may hold neither ':' nor '/', which the toolkit's date text has.
    name.replace(QLatin1String("{DT}"),
                 QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_HH-mm-ss")));
    QString proposal;
    // Folder "/out", name "sales" and extension "pdf" give "/out/sales.pdf"; without a folder the
    // proposal is just "sales.pdf".
    if (!m_lastDirectory.isEmpty())
        proposal = m_lastDirectory + QLatin1Char('/');
    return proposal + name + QLatin1Char('.') + extension;
}

bool PagrexPreviewExport::print(const PagrexPreviewOutput *recorded)
{
    if (m_report) {
        m_report->reset(false);
        m_report->runReportToPrinter(1, m_showPrintDialog, m_window, m_printerName);
        m_printDone = m_report->lastRunSucceeded();
        return m_printDone;
    }
    if (!recorded)
        return false;
    QPrinter printer(QPrinter::HighResolution);
    if (!m_printerName.isEmpty())
        printer.setPrinterName(m_printerName);
    // Comes before the dialog so that it opens with the report's paper and orientation, and so
    // that what the user changes there is not overwritten.
    preparePrinter(&printer, recorded);
    if (m_showPrintDialog) {
        QPrintDialog dialog(&printer, m_window);
        if (dialog.exec() != QDialog::Accepted)
            return false;
    }
    printRecordedPages(&printer, recorded);
    m_printDone = true;
    // False although the pages were printed, because no report object ran that could be announced.
    return false;
}

bool PagrexPreviewExport::writePdf(const PagrexPreviewOutput *recorded)
{
    const QString file = QFileDialog::getSaveFileName(m_window, tr("Save PDF File"),
                                                      proposedFileName(QStringLiteral("pdf")),
                                                      tr("Pdf files (*.pdf)"));
    if (file.isEmpty())
        return false;
    // The window stays disabled until the setEnabled(true) at the end, so a return added in
    // between would leave it unusable.
    m_window->setEnabled(false);
    m_lastDirectory = QFileInfo(file).absolutePath();
    bool announced = false;
    if (m_report) {
        {
            // The inner block ends the wait cursor as soon as the run is over, before the window
            // is enabled again.
            WaitCursor wait;
            m_report->reset(false);
            m_report->runReportToPdf(file);
        }
        m_pdfDone = m_report->lastRunSucceeded();
        announced = m_pdfDone;
    } else if (recorded) {
        QPrinter printer(QPrinter::ScreenResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(file);
        preparePrinter(&printer, recorded);
        printRecordedPages(&printer, recorded);
        m_pdfDone = true;
    }
    m_window->setEnabled(true);
    return announced;
}

// Recorded pages cannot be turned into SVG or HTML: both exports need the report.
bool PagrexPreviewExport::rerunToFile(const QString &title, const QString &extension, const QString &filter,
                                      const std::function<void(Pagrex *, const QString &)> &run)
{
    const QString file = QFileDialog::getSaveFileName(m_window, title, proposedFileName(extension), filter);
    if (file.isEmpty())
        return false;
    // Kept ahead of the report check, so the folder is remembered even when there is no report to
    // run.
    m_lastDirectory = QFileInfo(file).absolutePath();
    if (!m_report)
        return false;
    WaitCursor wait;
    m_report->reset(false);
    run(m_report, file);
    return m_report->lastRunSucceeded();
}

bool PagrexPreviewExport::writeSvg()
{
    // A cancelled dialog answers false too and so clears an earlier success, whereas in writePdf()
    // a cancel leaves m_pdfDone as it was.
    m_svgDone = rerunToFile(tr("Save to SVG File(s)"), QStringLiteral("svg"), tr("Svg files (*.svg)"),
                            [](Pagrex *report, const QString &file) { report->runReportToSVG(file); });
    return m_svgDone;
}

// The plain HTML output: a spreadsheet program opens it as well.
bool PagrexPreviewExport::writeXls()
{
    m_xlsDone = rerunToFile(tr("Save to XLS/HTML File"), QStringLiteral("xls"), tr("Xls files (*.xls)"),
                            [](Pagrex *report, const QString &file) { report->runReportToHtml(file, 0, QString()); });
    return m_xlsDone;
}

void PagrexPreviewExport::preparePrinter(QPrinter *printer, const PagrexPreviewOutput *recorded)
{
    const PagrexReportOptions &options = recorded->reportOptions();
    // Full page mode with zero margins puts the origin at the paper's corner instead of that of
    // the printable area, so recorded positions need scaling but no shift.
    printer->setFullPage(true);
    printer->setPageLayout(QPageLayout(PagrexPrinterOutput::pageSizeOf(options),
                                       PagrexPrinterOutput::orientationOf(options), QMarginsF(0, 0, 0, 0)));
}

void PagrexPreviewExport::printRecordedPages(QPrinter *printer, const PagrexPreviewOutput *recorded)
{
    QPainter painter(printer);
    // Pages were recorded in the output's device units; the printer has its own.
    const double factor = double(printer->resolution()) / recorded->unitConverter().dpi();
    // Pages recorded at 96 dpi on a printer of 1200 dpi give a factor of 12.5, so a point at 96
    // lands at 1200, one inch in both.
    painter.scale(factor, factor);
    const bool range = printer->printRange() == QPrinter::PageRange;
    bool first = true;
    for (int n = 1; n <= recorded->pageCount(); ++n) {
        // Both limits belong to the range and count from 1, as n does.
        if (range && (n < printer->fromPage() || n > printer->toPage()))
            continue;
        // The painter starts with a page already open, so a new one is needed only between printed
        // pages. Testing for the first printed page instead of n == 1 keeps a range of 3 to 5 from
        // starting with a blank sheet.
        if (!first)
            printer->newPage();
        first = false;
        QPicture picture;
        PagrexPreviewOutput::loadPicture(recorded->pages().at(n - 1), &picture);
        painter.drawPicture(0, 0, picture);
    }
}
