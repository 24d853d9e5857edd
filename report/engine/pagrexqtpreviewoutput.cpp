/*
 * Runs a report into a print preview dialog: each paint request takes the page range and copy
 * count from the preview printer and starts the report, and setup() puts the remembered copies on
 * the configured printer.
 */
#include "report/engine/pagrexqtpreviewoutput.h"

#include "report/engine/pagrex.h"

#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QSettings>

const char *const PagrexQtPreviewOutput::kGeometryKey = "geometry/qtpreviewwindow";

namespace {
constexpr int kAllPagesLast = 9999;
}

PagrexQtPreviewOutput::PagrexQtPreviewOutput(bool createDialog, int printerMode, int dpi, QObject *parent)
    : PagrexPrinterOutput(printerMode, dpi, parent)
    , m_ownDialog(createDialog)
{
    setOutputType(QtPreviewOutput);
    if (!createDialog)
        return;
    m_dialog = new QPrintPreviewDialog(printer());
    m_dialog->restoreGeometry(QSettings().value(QLatin1String(kGeometryKey)).toByteArray());
    connect(m_dialog, &QPrintPreviewDialog::paintRequested, this, &PagrexQtPreviewOutput::printPreview);
}

PagrexQtPreviewOutput::~PagrexQtPreviewOutput()
{
    if (m_ownDialog && m_dialog) {
        // The geometry has to be read while the dialog still exists.
        QSettings().setValue(QLatin1String(kGeometryKey), m_dialog->saveGeometry());
        delete m_dialog;
    }
}

void PagrexQtPreviewOutput::printPreview(QPrinter *previewPrinter)
{
    int from = previewPrinter->fromPage();
    int to = previewPrinter->toPage();
    // A printer with no range set reports 0 and 0, which becomes pages 1 to 9999.
    if (from <= 0 && to <= 0) {
        from = 1;
        to = kAllPagesLast;
    }
    // Kept for setup(), which applies it after configurePrinter().
    m_nextCopies = previewPrinter->copyCount();
    if (!m_report)
        return;
    if (PagrexOutput *current = m_report->output())
        current->pageSelection().setPageRange(from, to);
    m_report->runReport();
}

bool PagrexQtPreviewOutput::setup()
{
    configurePrinter();
    printer()->setCopyCount(m_nextCopies);
    return true;
}
