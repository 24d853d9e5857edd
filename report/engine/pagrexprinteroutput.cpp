/*
 * Drives a QPrinter through a report run. setup() applies the report's page options to the
 * printer, asks the user if wanted and copies the choices back into the options; begin() then
 * opens a painter or carries on with the one a batch already has, newPage() feeds sheets, and
 * end() closes the job with the last report. The unit converter has to follow the printer's
 * resolution, so the methods that change one also update the other. The static page helpers need
 * no instance and serve the preview window too.
 */
#include "report/engine/pagrexprinteroutput.h"

#include <QApplication>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {

// With this id the paper comes from the millimetre size in the options instead of the id table.
constexpr int kCustomPageId = 30;
// Upper end of the range that stands for all pages.
constexpr int kAllPagesLast = 9999;

QPrinter::PrinterMode printerModeOf(int mode)
{
    switch (mode) {
    case 0: return QPrinter::ScreenResolution;
    case 1: return QPrinter::PrinterResolution;
    default: return QPrinter::HighResolution;
    }
}

} // namespace

// Mode 2 falls to the default case, high resolution; a dpi of -1 leaves the printer's resolution
// alone.
PagrexPrinterOutput::PagrexPrinterOutput(QObject *parent)
    : PagrexPrinterOutput(2, -1, parent)
{
}

PagrexPrinterOutput::PagrexPrinterOutput(int printerMode, int dpi, QObject *parent)
    : PagrexOutput(parent)
{
    setOutputType(PrinterOutput);
    // A virtual call in a constructor reaches this class's version, so an override in a subclass
    // is not used here.
    m_printer = createPrinter(printerMode, dpi);
}

PagrexPrinterOutput::~PagrexPrinterOutput()
{
    // A batch stopped by a failure never reached its last end(): close the
    // job here rather than leave the painter on a deleted printer.
    if (painter()) {
        painter()->end();
        deletePainter();
    }
    delete m_printer;
}

// Page sizes.

int PagrexPrinterOutput::toolkitPageSizeId(int id)
{
    // Executive keeps its own paper (the toolkit's 190.5 x 254 mm) rather
    // than falling back to A4.
    if ((id >= 1 && id <= 61) || (id >= 63 && id <= 70) || (id >= 72 && id <= 118))
        return id;
    if (id == 71)
        return QPageSize::Executive;
    // Ids below 1, 62 and those above 118 end here.
    return QPageSize::A4;
}

int PagrexPrinterOutput::reportPageSizeId(int toolkitId)
{
    return toolkitPageSizeId(toolkitId);
}

QPageLayout::Orientation PagrexPrinterOutput::orientationOf(const PagrexReportOptions &options)
{
    return options.orientation() == 1 ? QPageLayout::Landscape : QPageLayout::Portrait;
}

QPageSize PagrexPrinterOutput::pageSizeOf(const PagrexReportOptions &options)
{
    if (options.pageSizeId() != kCustomPageId)
        return QPageSize(QPageSize::PageSizeId(toolkitPageSizeId(options.pageSizeId())));
    // A landscape size is stored as it is seen: 200 x 100 mm becomes 100 x 200 upright, and the
    // landscape orientation makes it 200 wide again. Without the swap it would be turned twice.
    QSizeF size = options.pageSize();
    if (orientationOf(options) == QPageLayout::Landscape)
        size.transpose();
    return QPageSize(size, QPageSize::Millimeter, QString(), QPageSize::FuzzyMatch);
}

// Printer.

QPrinter *PagrexPrinterOutput::createPrinter(const QPrinterInfo &info, int printerMode, int dpi)
{
    auto *printer = new QPrinter(info, printerModeOf(printerMode));
    if (dpi > 0) {
        unitConverter().setDpi(dpi);
        printer->setResolution(dpi);
    }
    return printer;
}

QPrinter *PagrexPrinterOutput::createPrinter(int printerMode, int dpi)
{
    return createPrinter(QPrinterInfo::defaultPrinter(), printerMode, dpi);
}

void PagrexPrinterOutput::configurePrinter()
{
    const PagrexReportOptions &options = reportOptions();
    const QPageLayout::Orientation orientation = orientationOf(options);
    m_printer->setPageOrientation(orientation);
    if (options.pageSizeId() == kCustomPageId)
        m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_printer->setPageSize(pageSizeOf(options));
    m_printer->setPageOrientation(orientation);
    m_printer->setFullPage(true);
    m_printer->setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    m_printer->setCopyCount(copies());
    // Read back from the printer, which may settle on a resolution near the requested one.
    unitConverter().setDpi(m_printer->resolution());
    // Flips the orientation set above, so it has to follow it. The hook comes last and can
    // override everything.
    adjustOrientation(m_printer);
    customizePrinter(m_printer);
}

void PagrexPrinterOutput::customizePrinter(QPrinter *)
{
}

void PagrexPrinterOutput::adjustOrientation(QPagedPaintDevice *device)
{
    // A quarter turn swaps the sheet's sides; 0 and 180 keep them. This toggles, so a second call
    // in a row would undo the first.
    const int degrees = rotation();
    if (degrees != 90 && degrees != 270 && degrees != -90)
        return;
    const QPageLayout layout = device->pageLayout();
    device->setPageOrientation(layout.orientation() == QPageLayout::Portrait ? QPageLayout::Landscape
                                                                             : QPageLayout::Portrait);
}

void PagrexPrinterOutput::setCopies(int copies)
{
    PagrexOutput::setCopies(copies);
    m_printer->setCopyCount(copies);
}

int PagrexPrinterOutput::resolution() const
{
    return m_printer->resolution();
}

void PagrexPrinterOutput::setResolution(int dpi)
{
    unitConverter().setDpi(dpi);
    m_printer->setResolution(dpi);
}

QPaintDevice *PagrexPrinterOutput::device() const
{
    return m_printer;
}

void PagrexPrinterOutput::setContentHeight(double mm)
{
    setContentHeightOf(m_printer, mm);
}

void PagrexPrinterOutput::setContentHeightOf(QPagedPaintDevice *device, double mm)
{
    // Takes the width as currently oriented and then sets portrait, so a 297 mm wide landscape
    // sheet stays 297 mm wide.
    const QSizeF size(device->pageLayout().fullRect(QPageLayout::Millimeter).width(), mm);
    device->setPageLayout(QPageLayout(QPageSize(size, QPageSize::Millimeter), QPageLayout::Portrait,
                                      QMarginsF(), QPageLayout::Millimeter, QMarginsF()));
}

// Run.

bool PagrexPrinterOutput::setup()
{
    configurePrinter();
    // Once answered, the dialog is not shown again for later reports; false comes back only when
    // the user cancels.
    if (!runFlags().showPrintDialog || m_dialogDone)
        return true;
    if (!runPrintDialog())
        return false;
    takeDialogChoices();
    m_dialogDone = true;
    return true;
}

bool PagrexPrinterOutput::runPrintDialog()
{
    // Takes off one override cursor, such as a wait cursor, so the dialog gets a normal pointer.
    // It is not put back here.
    if (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    QPrintDialog dialog(m_printer, parentWidget());
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // The base version is enough, as the printer already holds the count from the dialog.
    PagrexOutput::setCopies(m_printer->copyCount());
    if (dialog.printRange() == QAbstractPrintDialog::PageRange)
        pageSelection().setPageRange(dialog.fromPage(), dialog.toPage());
    else if (dialog.printRange() == QAbstractPrintDialog::AllPages)
        pageSelection().setPageRange(1, kAllPagesLast);
    return true;
}

void PagrexPrinterOutput::takeDialogChoices()
{
    // The user may have picked another printer, resolution or paper, and the report has to be laid
    // out for that.
    unitConverter().setDpi(m_printer->resolution());
    const QPageLayout layout = m_printer->pageLayout();
    const int orientation = layout.orientation() == QPageLayout::Landscape ? 1 : 0;
    reportOptions().setPageSizeId(reportPageSizeId(layout.pageSize().id()), orientation);
}

void PagrexPrinterOutput::cleanup()
{
}

void PagrexPrinterOutput::beginOnDevice(QPaintDevice *device, bool customize)
{
    // Later reports in a batch reuse the open painter and break the page only if something was
    // painted, which avoids blank sheets.
    if (runFlags().startsDocument()) {
        auto *painter = new QPainter(device);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        applyRotation(painter);
        if (customize)
            customizePainter(painter);
        setPainter(painter);
        setPageHasContent(false);
    } else if (pageHasContent()) {
        newPage();
    }
}

bool PagrexPrinterOutput::endOnDevice()
{
    // False leaves the painter open for the next report of the batch.
    if (!runFlags().endsDocument())
        return false;
    if (painter())
        painter()->end();
    deletePainter();
    return true;
}

void PagrexPrinterOutput::begin()
{
    beginOnDevice(m_printer, true);
}

void PagrexPrinterOutput::end()
{
    // Keeps a later setup() on this object from asking again.
    if (endOnDevice() && runFlags().batchMode)
        m_dialogDone = true;
}

void PagrexPrinterOutput::newPage()
{
    m_printer->newPage();
    // Without this reset, the next report in a batch would break again on a still empty sheet.
    setPageHasContent(false);
}
