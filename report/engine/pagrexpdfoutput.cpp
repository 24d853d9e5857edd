/*
 * Settles the resolution of a PDF run and leaves the painting to the base class. setFileName()
 * swaps in a new writer, so it has to come before setup(), which gives that writer the report's
 * page.
 */
#include "report/engine/pagrexpdfoutput.h"

#include "report/engine/pagrexprinteroutput.h"

#include <QGuiApplication>
#include <QPdfWriter>
#include <QScreen>

namespace {
constexpr int kHighResolutionDpi = 1200;
constexpr int kPrinterResolutionDpi = 72;
// What the toolkit takes when no screen is known yet.
constexpr int kNoScreenDpi = 100;
}

PagrexPdfOutput::PagrexPdfOutput(int printerMode, int dpi, int outputFormat, QObject *parent)
    : PagrexPdfWriterOutput(QString(), parent)
    , m_outputFormat(outputFormat)
{
    setOutputType(PdfOutput);
    setShowPrintDialog(false);
    // setDpi() only stores the value, for replaceWriter() and configureWriter() to apply later;
    // the setResolution() after it brings the present writer and the unit converter in line.
    setDpi(dpi > 0 ? dpi : printerModeDpi(printerMode));
    setResolution(this->dpi());
}

int PagrexPdfOutput::printerModeDpi(int printerMode)
{
    switch (printerMode) {
    case 0: {
        const QScreen *screen = QGuiApplication::primaryScreen();
        return screen ? qRound(screen->logicalDotsPerInchY()) : kNoScreenDpi;
    }
    case 1: return kPrinterResolutionDpi;
    default: return kHighResolutionDpi;
    }
}

void PagrexPdfOutput::setFileName(const QString &fileName)
{
    replaceWriter(fileName);
}

bool PagrexPdfOutput::setup()
{
    configureWriter();
    return true;
}

void PagrexPdfOutput::setContentHeight(double mm)
{
    PagrexPrinterOutput::setContentHeightOf(writer(), mm);
}
