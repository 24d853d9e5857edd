#include "report/engine/pagrexpdfoutput.h"

#include <QPrinter>

PagrexPdfOutput::PagrexPdfOutput(int printerMode, int dpi, int outputFormat, QObject *parent)
    : PagrexPrinterOutput(printerMode, dpi, parent)
    , m_outputFormat(outputFormat)
{
    setOutputType(PdfOutput);
    setShowPrintDialog(false);
    printer()->setColorMode(QPrinter::Color);
}

void PagrexPdfOutput::setFileName(const QString &fileName)
{
    PagrexOutput::setFileName(fileName);
    printer()->setOutputFileName(fileName);
    printer()->setOutputFormat(QPrinter::OutputFormat(m_outputFormat));
}
