#include "report/engine/pagreximageoutput.h"

#include <QFileInfo>
#include <QPainter>

#include <algorithm>

namespace {
constexpr double kMetresPerInch = 0.0254;
} // namespace

PagrexImageOutput::PagrexImageOutput(QObject *parent)
    : PagrexOutput(parent)
{
    setOutputType(ImageOutput);
}

PagrexImageOutput::~PagrexImageOutput()
{
    // A run that never reached end() leaves its painter on the last image.
    if (painter() && painter()->isActive())
        painter()->end();
}

bool PagrexImageOutput::setup()
{
    return true;
}

void PagrexImageOutput::cleanup()
{
}

void PagrexImageOutput::begin()
{
    m_pages.clear();
    setPainter(new QPainter);
    newPage();
}

void PagrexImageOutput::newPage()
{
    // newPage() without begin() still draws rather than crashing.
    if (!painter())
        setPainter(new QPainter);
    QPainter *p = painter();
    if (p->isActive())
        p->end();
    m_pageSize = QSize(unitConverter().mmToPixel(reportOptions().pageWidth()), pageHeightPixels());
    m_pages.append(QImage(m_pageSize, m_format));
    // The file says the resolution the page is drawn at, so that it prints
    // at the page's own size.
    const int dotsPerMeter = qRound(unitConverter().dpi() / kMetresPerInch);
    m_pages.last().setDotsPerMeterX(dotsPerMeter);
    m_pages.last().setDotsPerMeterY(dotsPerMeter);
    p->begin(&m_pages.last());
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    applyRotation(p);
    customizePainter(p);
    p->setPen(Qt::NoPen);
    p->setBrush(QBrush(Qt::white, Qt::SolidPattern));
    p->drawRect(0, 0, m_pageSize.width(), m_pageSize.height());
}

int PagrexImageOutput::pageHeightPixels() const
{
    if (!runFlags().endless)
        return unitConverter().mmToPixel(reportOptions().pageHeight());
    if (m_contentHeight > 0)
        return unitConverter().mmToPixel(m_contentHeight + reportOptions().margins().bottom);
    return kEndlessPageHeight;
}

void PagrexImageOutput::end()
{
    if (painter() && painter()->isActive())
        painter()->end();
    deletePainter();
    if (runFlags().endless)
        saveEndlessImage();
    else
        savePages();
    m_pages.clear();
}

void PagrexImageOutput::setContentHeight(double mm)
{
    m_contentHeight = mm;
}

// Cut below the content; never past the image drawn.
void PagrexImageOutput::saveEndlessImage()
{
    if (m_pages.isEmpty())
        return;
    const QImage &page = m_pages.first();
    const int height = std::min(
        page.height(), unitConverter().mmToPixel(reportOptions().margins().bottom + lastPosition().y()));
    if (!page.copy(0, 0, page.width(), std::max(height, 1)).save(files().fileName()))
        files().recordUnwritable(files().fileName());
}

void PagrexImageOutput::savePages()
{
    const QString suffix = QFileInfo(files().fileName()).suffix();
    const QByteArray format = suffix.toLatin1();
    // Without a suffix there is no format to save in.
    if (format.isEmpty() && !m_pages.isEmpty()) {
        files().recordUnwritable(files().fileName());
        return;
    }
    // The reports of a batch go on numbering their pages.
    for (const QImage &page : qAsConst(m_pages)) {
        const QString name = files().numberedFileName(++m_savedPages, suffix);
        if (!page.save(name, format.constData())) {
            files().recordUnwritable(name);
            return;
        }
    }
}
