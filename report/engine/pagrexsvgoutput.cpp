/*
 * Draws each page through a QPainter into a QSvgGenerator that writes to a memory buffer, then
 * hands the finished bytes to files(). begin() creates the painter and opens the first page,
 * newPage() closes the active page before opening the next, and end() closes the last one. The
 * painter is reused from page to page, while each page gets its own generator.
 */
#include "report/engine/pagrexsvgoutput.h"

#include <QPainter>
#include <QSvgGenerator>

namespace {
constexpr int kSvgDpi = 96;
}

PagrexSvgOutput::PagrexSvgOutput(QObject *parent)
    : PagrexOutput(parent)
{
    setOutputType(SvgOutput);
}

PagrexSvgOutput::~PagrexSvgOutput()
{
    // A run that never reached end() leaves its painter on the generator.
    if (painter() && painter()->isActive())
        painter()->end();
    delete m_generator;
}

bool PagrexSvgOutput::setup()
{
    unitConverter().setDpi(kSvgDpi);
    return true;
}

void PagrexSvgOutput::cleanup()
{
}

// The reports of a batch go on numbering their pages.
void PagrexSvgOutput::begin()
{
    setPainter(new QPainter);
    newPage();
}

void PagrexSvgOutput::newPage()
{
    // Counted before the old page is closed, which is why closePage() names its file by
    // m_openPage: when page 2 begins the counter is already 2, but the file written is page 1.
    ++m_pageCounter;
    // newPage() without begin() still writes rather than crashing.
    if (!painter())
        setPainter(new QPainter);
    if (painter()->isActive())
        closePage();
    openPage();
}

void PagrexSvgOutput::end()
{
    if (painter() && painter()->isActive())
        closePage();
    deletePainter();
}

void PagrexSvgOutput::openPage()
{
    const PagrexReportOptions &options = reportOptions();
    const int width = unitConverter().mmToPixel(options.pageWidth());
    const int height = unitConverter().mmToPixel(options.pageHeight());
    // QBuffer refuses setData() while it is open, so it is closed first.
    m_pageBytes.close();
    m_pageBytes.setData(QByteArray());
    m_pageBytes.open(QIODevice::WriteOnly);
    m_generator = new QSvgGenerator;
    m_generator->setResolution(kSvgDpi);
    m_generator->setSize(QSize(width, height));
    m_generator->setViewBox(QRect(0, 0, width, height));
    m_generator->setTitle(options.name());
    m_generator->setDescription(options.name() + QLatin1Char(' ') + tr("page %1").arg(m_pageCounter));
    m_generator->setOutputDevice(&m_pageBytes);
    m_openPage = m_pageCounter;
    QPainter *p = painter();
    // begin() resets the painter's state, so rotation, pen and brush are set again for each page.
    p->begin(m_generator);
    applyRotation(p);
    customizePainter(p);
    p->setPen(Qt::black);
    p->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    p->drawRect(0, 0, width, height);
}

void PagrexSvgOutput::closePage()
{
    // Ending the painter completes the SVG in the buffer, so it must come before the generator is
    // deleted and the bytes are read.
    painter()->end();
    delete m_generator;
    m_generator = nullptr;
    m_pageBytes.close();
    files().writeOutputFile(files().numberedFileName(m_openPage, QStringLiteral("svg")), m_pageBytes.data());
    m_pageBytes.setData(QByteArray());
}
