/*
 * Holds the state and default behaviour shared by the output back-ends: painter, report options,
 * unit conversion, page rotation and output type. Most drawing hooks do nothing here, and derived
 * classes override what they need. Fonts and colours pass through a small cache, so that
 * consecutive items with the same style leave the painter untouched.
 */
#include "report/engine/pagrexoutput.h"


#include <QFont>
#include <QPainter>
#include <QTransform>

PagrexOutput::PagrexOutput(QObject *parent)
    : QObject(parent)
{
}

PagrexOutput::~PagrexOutput()
{
    delete m_painter;
}

void PagrexOutput::setCopies(int copies)
{
    m_copies = copies;
}

void PagrexOutput::setFileName(const QString &fileName)
{
    m_files.setFileName(fileName);
}

void PagrexOutput::renderItem(PagrexItem *, const QRectF &)
{
}

int PagrexOutput::resolution() const
{
    return int(m_unitConverter.dpi());
}

void PagrexOutput::setResolution(int dpi)
{
    m_unitConverter.setDpi(dpi);
}

QPaintDevice *PagrexOutput::device() const
{
    return nullptr;
}

bool PagrexOutput::renderSection(PagrexSection *, PagrexEvaluator *)
{
    return false;
}

void PagrexOutput::sectionBegin(PagrexSection *, PagrexEvaluator *)
{
}

void PagrexOutput::sectionEnd(PagrexSection *, PagrexEvaluator *)
{
}

void PagrexOutput::setContentHeight(double)
{
}

void PagrexOutput::setOutputType(int type)
{
    m_outputType = type;
}

void PagrexOutput::setPainter(QPainter *painter)
{
    // The output deletes this painter later, so it must be on the heap. Call deletePainter() first
    // if one is already held.
    m_painter = painter;
}

void PagrexOutput::useItemFont(const QFont &font, bool scaleToOutput)
{
    // A restore or another item's own font leaves the painter with a
    // different one, which the first comparison sees.
    if (m_painter->font() == m_painterFont && font == m_itemFont)
        return;
    QFont shown = font;
    if (scaleToOutput)
        scaleFontToResolution(shown);
    m_painter->setFont(shown);
    // The unscaled font is remembered for comparing with the next item's, and the painter's font
    // is read back because setting it may resolve attributes.
    m_itemFont = font;
    m_painterFont = m_painter->font();
}

void PagrexOutput::useTextColor(const QColor &color)
{
    // The pen is made again only when the colour changes: the painter's
    // copy of it then compares by its shared data alone.
    if (m_textPen.color() != color)
        m_textPen = QPen(color);
    if (m_painter->pen() != m_textPen)
        m_painter->setPen(m_textPen);
}

void PagrexOutput::deletePainter()
{
    delete m_painter;
    // Keeps the destructor from deleting it a second time.
    m_painter = nullptr;
}

void PagrexOutput::applyRotation(QPainter *painter)
{
    if (!painter || !isRotated())
        return;
    const bool portrait = m_reportOptions.orientation() == PagrexReportOptions::Portrait;
    const int width = m_unitConverter.mmToPixel(m_reportOptions.pageWidth());
    const int height = m_unitConverter.mmToPixel(m_reportOptions.pageHeight());
    // a and b are the width and height of the page as laid out; landscape swaps the two stored
    // lengths.
    const int a = portrait ? width : height;
    const int b = portrait ? height : width;
    QTransform transform;
    // Turning about the origin moves the page off the sheet, and the shift brings it back. At 90
    // degrees a point (x, y) lands on (b - y, x); at 270 or -90 on (y, a - x).
    if (m_rotation == 90)
        transform.translate(b, 0);
    else if (m_rotation == 180)
        transform.translate(a, b);
    else
        transform.translate(0, a);
    transform.rotate(m_rotation, Qt::ZAxis);
    // Replaces whatever transform the painter had.
    painter->setTransform(transform);
}

void PagrexOutput::customizePainter(QPainter *)
{
}

bool PagrexOutput::isRotated() const
{
    return m_rotation == 90 || m_rotation == 180 || m_rotation == 270 || m_rotation == -90;
}

void PagrexOutput::setReportOptions(const PagrexReportOptions &options)
{
    m_reportOptions = options;
    if (options.endless())
        m_runFlags.endless = true;
}

void PagrexOutput::scaleFontToResolution(QFont &font) const
{
    if (m_outputType != PreviewOutput)
        return;
    // At 192 dpi on a 96 dpi screen a 10 point font becomes 20 points.
    const double factor = m_unitConverter.dpi() / PagrexUnitConverter::screenDpi();
    const double size = factor * font.pointSizeF();
    // A font sized in pixels reports -1 points and is left as it is.
    if (size > 0)
        font.setPointSizeF(size);
}
