/*
 * Drives a QPdfWriter through a report run: setup() gives it page and resolution, begin() opens a
 * painter on it, and end() closes the painter, which finishes the document. The run flags let
 * several runs share one painter, so that a later report carries on in the same file. The writer
 * belongs to this object and is replaced along with the file name, while m_dpi carries the
 * resolution over.
 */
#include "report/engine/pagrexpdfwriteroutput.h"

#include "report/engine/pagrexprinteroutput.h"

#include <QPainter>
#include <QPdfWriter>

PagrexPdfWriterOutput::PagrexPdfWriterOutput(const QString &fileName, QObject *parent)
    : PagrexOutput(parent)
    , m_writer(new QPdfWriter(fileName))
{
    setOutputType(PdfWriterOutput);
    PagrexOutput::setFileName(fileName);
}

PagrexPdfWriterOutput::PagrexPdfWriterOutput(QIODevice *device, QObject *parent)
    : PagrexOutput(parent)
    , m_writer(new QPdfWriter(device))
{
    setOutputType(PdfWriterOutput);
}

PagrexPdfWriterOutput::~PagrexPdfWriterOutput()
{
    // A run that broke off may leave its painter open, and a painter has to end before the device
    // it paints on is deleted.
    if (painter()) {
        painter()->end();
        deletePainter();
    }
    delete m_writer;
}

void PagrexPdfWriterOutput::replaceWriter(const QString &fileName)
{
    PagrexOutput::setFileName(fileName);
    delete m_writer;
    m_writer = new QPdfWriter(fileName);
    m_writer->setResolution(m_dpi);
}

bool PagrexPdfWriterOutput::setup()
{
    m_writer->setCreator(QStringLiteral("Pagrex"));
    configureWriter();
    return true;
}

void PagrexPdfWriterOutput::configureWriter()
{
    // A custom size gets its own page, as the printer does.
    const PagrexReportOptions &options = reportOptions();
    // Zero margins put the origin at the paper's corner; the report's own margins are not the
    // writer's business.
    m_writer->setPageLayout(QPageLayout(PagrexPrinterOutput::pageSizeOf(options),
                                        PagrexPrinterOutput::orientationOf(options), QMarginsF(),
                                        QPageLayout::Millimeter, QMarginsF()));
    setResolution(m_dpi);
    const int degrees = rotation();
    // A page turned by 90 degrees needs its sides exchanged, so portrait becomes landscape; 180
    // keeps the shape.
    if (degrees == 90 || degrees == 270 || degrees == -90) {
        const bool portrait = m_writer->pageLayout().orientation() == QPageLayout::Portrait;
        m_writer->setPageOrientation(portrait ? QPageLayout::Landscape : QPageLayout::Portrait);
    }
}

void PagrexPdfWriterOutput::cleanup()
{
}

void PagrexPdfWriterOutput::begin()
{
    if (runFlags().startsDocument()) {
        auto *painter = new QPainter(m_writer);
        painter->setRenderHint(QPainter::SmoothPixmapTransform);
        painter->setRenderHint(QPainter::Antialiasing);
        applyRotation(painter);
        setPainter(painter);
        setPageHasContent(false);
    } else if (pageHasContent()) {
        // A run that continues a document asks for a fresh page only if the current one has
        // content, which avoids a blank page between reports.
        newPage();
    }
}

void PagrexPdfWriterOutput::end()
{
    if (!runFlags().endsDocument())
        return;
    if (painter())
        painter()->end();
    deletePainter();
}

void PagrexPdfWriterOutput::newPage()
{
    m_writer->newPage();
    setPageHasContent(false);
}

int PagrexPdfWriterOutput::resolution() const
{
    return m_writer->resolution();
}

void PagrexPdfWriterOutput::setResolution(int dpi)
{
    // Converter and writer have to change together, or positions would be computed for another
    // resolution than the one painted at.
    unitConverter().setDpi(dpi);
    m_writer->setResolution(dpi);
}

QPaintDevice *PagrexPdfWriterOutput::device() const
{
    return m_writer;
}
