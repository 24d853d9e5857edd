/*
 * Keeps a current pen and brush for shapes in step with a tool bar's controls and moves them to
 * and from shape items. A control's slot first changes m_pen or m_brush, then calls notifyChange
 * with a property code; applyToItem turns such a code into the matching write on one shape.
 * loadFromItem goes the other way and, like resetToDefaults, passes no change on. Line width lives
 * twice: in millimetres in the box and the shape data, in pixels in m_pen.
 */
#include "report/designer/pxdshapepropertymanager.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdfillpatterncombo.h"
#include "report/designer/pxdlinestylecombo.h"

#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/items/pagrexshapedata.h"
#include "report/items/pagrexshapeitem.h"

#include <QAction>
#include <QDoubleSpinBox>
#include <QToolBar>

namespace {

constexpr double kMaximumWidthMm = 10;
constexpr double kWidthStepMm = 0.05;
constexpr double kDefaultWidthMm = 0.1;
// Combo indexes equal the toolkit's style values, so 1 is Qt::SolidLine here and 0 is Qt::NoBrush
// below.
constexpr int kSolidIndex = 1;
constexpr int kNoFillIndex = 0;
// The combos' pen styles 0 to 6 and brush styles 0 to 14 are the toolkit's.
constexpr int kLastPenStyle = Qt::CustomDashLine;
constexpr int kLastBrushStyle = Qt::DiagCrossPattern;

} // namespace

PxdShapePropertyManager::PxdShapePropertyManager(QObject *parent)
    : PxdPropertyManager(parent)
{
    m_pLineColor = new QAction(colorIcon(Qt::black), tr("Line &color..."), this);
    connect(m_pLineColor, &QAction::triggered, this, &PxdShapePropertyManager::lineColor);
    m_pFillColor = new QAction(colorIcon(Qt::black), tr("Fill &color..."), this);
    connect(m_pFillColor, &QAction::triggered, this, &PxdShapePropertyManager::fillColor);
}

void PxdShapePropertyManager::buildToolBar(QToolBar *toolBar)
{
    m_pToolBar = toolBar;
    if (!toolBar)
        return;
    m_pLineWidth = new QDoubleSpinBox(toolBar);
    m_pLineWidth->setRange(0, kMaximumWidthMm);
    m_pLineWidth->setDecimals(2);
    m_pLineWidth->setSingleStep(kWidthStepMm);
    m_pLineWidth->setSuffix(QStringLiteral(" mm"));
    // valueChanged also fires when code sets the box, which is why showLineWidth raises
    // m_bShowing; the combos use activated, which fires for the user's choice alone.
    connect(m_pLineWidth, QOverload<double>::of(&QDoubleSpinBox::valueChanged), this,
            &PxdShapePropertyManager::lineWidth);
    m_pLineStyle = new PxdLineStyleCombo(toolBar);
    connect(m_pLineStyle, QOverload<int>::of(&QComboBox::activated), this, &PxdShapePropertyManager::lineStyle);
    m_pLineStyle->setCurrentIndex(kSolidIndex);
    m_pFillPattern = new PxdFillPatternCombo(toolBar);
    connect(m_pFillPattern, QOverload<int>::of(&QComboBox::activated), this, &PxdShapePropertyManager::fillPattern);
    m_pFillPattern->setCurrentIndex(kNoFillIndex);

    toolBar->addWidget(m_pLineStyle);
    toolBar->addWidget(m_pLineWidth);
    toolBar->addAction(m_pLineColor);
    toolBar->addSeparator();
    toolBar->addWidget(m_pFillPattern);
    toolBar->addAction(m_pFillColor);
    setEnabled(false);
}

void PxdShapePropertyManager::setEnabled(bool enabled)
{
    if (m_pLineStyle)
        m_pLineStyle->setEnabled(enabled);
    if (m_pLineWidth)
        m_pLineWidth->setEnabled(enabled);
    if (m_pFillPattern)
        m_pFillPattern->setEnabled(enabled);
    // The two actions need no null check: the constructor makes them, while the other controls
    // wait for buildToolBar.
    m_pLineColor->setEnabled(enabled);
    m_pFillColor->setEnabled(enabled);
}

// --- controls ------------------------------------------------------------------------

void PxdShapePropertyManager::lineStyle(int idx)
{
    // Index 1 and anything outside 0 to 6 become a solid line: 3 gives Qt::DotLine, 7 or -1 gives
    // Qt::SolidLine.
    const bool own = idx == Qt::NoPen || (idx >= Qt::DashLine && idx <= kLastPenStyle);
    m_pen.setStyle(own ? Qt::PenStyle(idx) : Qt::SolidLine);
    notifyChange(PxdPropertyCode::LineStyle);
}

void PxdShapePropertyManager::lineWidth(double w)
{
    m_pen.setWidth(PagrexUnitConverter().mmToPixel(w));
    // Only the user's own change in the box reaches the items.
    if (!m_bShowing)
        notifyChange(PxdPropertyCode::LineWidth);
}

void PxdShapePropertyManager::lineColor()
{
    const QColor chosen = chooseColor(m_lineColor);
    if (!chosen.isValid())
        return;
    // The pen must hold the colour before the change is passed on, since applyToItem copies m_pen
    // as a whole.
    showLineColor(chosen);
    notifyChange(PxdPropertyCode::LineColor);
}

void PxdShapePropertyManager::fillPattern(int idx)
{
    // The gradients and the texture have no style of their own: no fill.
    const bool own = idx >= Qt::SolidPattern && idx <= kLastBrushStyle;
    // Indexes 1 to 14 are brush styles as they stand; 0, 15 or -1 gives Qt::NoBrush, and the brush
    // keeps its colour.
    m_brush.setStyle(own ? Qt::BrushStyle(idx) : Qt::NoBrush);
    notifyChange(PxdPropertyCode::FillPattern);
}

void PxdShapePropertyManager::fillColor()
{
    const QColor chosen = chooseColor(m_fillColor);
    if (!chosen.isValid())
        return;
    showFillColor(chosen);
    notifyChange(PxdPropertyCode::FillColor);
}

void PxdShapePropertyManager::showLineColor(const QColor &color)
{
    m_pLineColor->setIcon(colorIcon(color));
    m_lineColor = color;
    m_pen.setColor(color);
}

void PxdShapePropertyManager::showFillColor(const QColor &color)
{
    m_pFillColor->setIcon(colorIcon(color));
    m_fillColor = color;
    m_brush.setColor(color);
}

void PxdShapePropertyManager::showLineWidth(double mm)
{
    // setValue may call lineWidth through valueChanged; the flag keeps that call, and the direct
    // one below, from reaching the items.
    m_bShowing = true;
    if (m_pLineWidth) {
        m_pLineWidth->setValue(mm);
        // The box clamps and rounds, so its value is read back: 12 becomes 10, and 0.126 becomes
        // 0.13.
        mm = m_pLineWidth->value();
    }
    // Called directly because valueChanged stays silent when the box already had this value, yet
    // m_pen may just have been replaced.
    lineWidth(mm);
    m_bShowing = false;
}

// --- items ---------------------------------------------------------------------------

void PxdShapePropertyManager::applyToItem(PagrexItem *item, int code)
{
    // A text change leaves shapes alone.
    auto *shape = dynamic_cast<PagrexShapeItem *>(item);
    if (!shape || PxdPropertyCode::isTextCode(code))
        return;
    const double widthMm = m_pLineWidth ? m_pLineWidth->value() : kDefaultWidthMm;
    switch (code) {
    case PxdPropertyCode::All:
        // All leaves the shape's pen alone: colour and style reach it only through their own
        // codes.
        shape->setBrush(m_brush);
        shape->shapeData()->lineWidth = widthMm;
        break;
    case PxdPropertyCode::LineColor:
    case PxdPropertyCode::LineStyle:
        // The whole pen is replaced, so a colour change also brings the current style and pixel
        // width to the shape.
        shape->setPen(m_pen);
        break;
    case PxdPropertyCode::LineWidth:
        shape->shapeData()->lineWidth = widthMm;
        break;
    case PxdPropertyCode::FillColor:
    case PxdPropertyCode::FillPattern:
        shape->setBrush(m_brush);
        break;
    default:
        break;
    }
    shape->update();
    if (PxdDocument *doc = document())
        doc->setDocumentModified();
}

void PxdShapePropertyManager::loadFromItem(PagrexItem *item)
{
    auto *shape = dynamic_cast<PagrexShapeItem *>(item);
    if (!shape)
        return;
    // Copied first, because the show methods below write colour and width into m_pen and m_brush.
    m_pen = shape->pen();
    m_brush = shape->brush();
    const int penStyle = m_pen.style();
    const int brushStyle = m_brush.style();
    if (m_pLineStyle)
        m_pLineStyle->setCurrentIndex(penStyle >= Qt::SolidLine && penStyle <= kLastPenStyle ? penStyle : 0);
    if (m_pFillPattern) {
        // A gradient or texture shows as no fill, yet m_brush keeps that style until a pattern is
        // picked.
        m_pFillPattern->setCurrentIndex(brushStyle >= Qt::SolidPattern && brushStyle <= kLastBrushStyle ? brushStyle
                                                                                                          : kNoFillIndex);
    }
    showLineColor(m_pen.color());
    showLineWidth(shape->shapeData()->lineWidth);
    showFillColor(m_brush.color());
    setEnabled(true);
}

void PxdShapePropertyManager::resetToDefaults()
{
    // Replaced before the show methods, which then put the default colours and width into them.
    // QBrush() has no fill, so the white shows only once a pattern is chosen.
    m_pen = QPen();
    m_brush = QBrush();
    if (m_pLineStyle)
        m_pLineStyle->setCurrentIndex(kSolidIndex);
    if (m_pFillPattern)
        m_pFillPattern->setCurrentIndex(kNoFillIndex);
    showFillColor(Qt::white);
    showLineColor(Qt::black);
    showLineWidth(kDefaultWidthMm);
}
