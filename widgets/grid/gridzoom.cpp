/*
 * Scales one grid view's font and heights by a single factor. The setters store unscaled values
 * and apply() computes every size afresh from them, so repeated zooming adds up no rounding error.
 * While zoom is disabled, factor() yields 1.0 and the stored factor waits for setEnabled().
 */
#include "widgets/grid/gridzoom_p.h"

#include <QHeaderView>

#include <cmath>

#include "widgets/grid/gridcolumnsizer_p.h"
#include "widgets/grid/gridfilterbar_p.h"
#include "widgets/grid/gridfooter_p.h"
#include "widgets/grid/gridgrouppanel_p.h"
#include "widgets/grid/gridheaderview_p.h"
#include "widgets/grid/gridtablewidget_p.h"

namespace {

const double kMinZoom = 0.5;
const double kMaxZoom = 2.0;

} // namespace

int GridZoom::scaled(int size, double zoom)
{
    return qMax(1, int(std::lround(size * zoom)));
}

void GridZoom::setFactor(double factor)
{
    m_zoom = qBound(kMinZoom, factor, kMaxZoom);
    if (m_bEnabled)
        apply();
}

double GridZoom::factor() const
{
    return m_bEnabled ? m_zoom : 1.0;
}

void GridZoom::setEnabled(bool bEnabled)
{
    m_bEnabled = bEnabled;
    apply();
}

void GridZoom::userZoom(int steps)
{
    if (!m_bEnabled || steps == 0)
        return;
    // Rounding lands on whole tenths even from an odd start: 1.23 plus one step is 1.33, which
    // becomes 1.3.
    setFactor(std::round((m_zoom + 0.1 * steps) * 10.0) / 10.0);
    // Read after setFactor() has clamped it, so a step past the top still shows 200.
    m_pieces.showOverlay(int(std::lround(m_zoom * 100)));
}

int GridZoom::stepsToNormal() const
{
    // Needs rounding: at 0.9 the product falls just below 1 and truncation would give 0 steps.
    return int(std::lround((1.0 - m_zoom) * 10));
}

void GridZoom::setRowHeight(int height)
{
    m_rowHeight = qMax(1, height);
    apply();
}

void GridZoom::setHeaderHeight(int height)
{
    m_headerHeight = qMax(1, height);
    apply();
}

void GridZoom::setGroupPanelHeight(int height)
{
    m_groupPanelHeight = qMax(1, height);
    apply();
}

void GridZoom::apply()
{
    const double zoom = factor();
    QFont font = m_baseFont;
    // A font sized in pixels reports a point size of -1.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() * zoom);
    else
        font.setPixelSize(scaled(font.pixelSize(), zoom));
    GridTableWidget *pTable = m_pieces.pTable;
    pTable->setFont(font);
    pTable->verticalHeader()->setDefaultSectionSize(scaled(m_rowHeight, zoom));
    pTable->gridHeader()->setFixedSectionHeight(scaled(m_headerHeight, zoom));
    m_pieces.pFooter->setFont(font);
    m_pieces.pFooter->setRowHeight(scaled(m_rowHeight, zoom));
    m_pieces.pGroupPanel->setFont(font);
    m_pieces.pGroupPanel->setPanelHeight(scaled(m_groupPanelHeight, zoom));
    m_pieces.pFilterBar->setFont(font);
    m_pieces.pSizer->applyAllToHeader();
}
