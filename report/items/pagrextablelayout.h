#pragma once

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"

#include <QPainter>
#include <QSizeF>

// What the table and cross-table items share: on which outputs they lay
// their rows out, where a page's room ends, and the grid the designer
// draws for them.
namespace PagrexTableLayout {

// Painting outputs and the page-counting null output; the markup and text
// outputs only record the item.
inline bool laysOutRows(const PagrexOutput *output)
{
    const int type = output->outputType();
    return (type >= PagrexOutput::PreviewOutput && type <= PagrexOutput::ImageOutput)
        || type == PagrexOutput::NullOutput || type == PagrexOutput::PdfWriterOutput;
}

// The y in millimetres where the page footer begins (the bottom margin
// when there is none).
inline double roomBottomMm(const PagrexDef *definition)
{
    const PagrexReportOptions &options = definition->options();
    const PagrexSection *footer = definition->pageFooter();
    return options.pageHeight() - options.margins().bottom - (footer ? footer->height() : 0);
}

// Lines every 60 by 20 scene pixels.
inline void paintDesignerGrid(QPainter *painter, const QSizeF &size)
{
    constexpr int kGridX = 60;
    constexpr int kGridY = 20;
    for (int x = kGridX; x < size.width(); x += kGridX)
        painter->drawLine(QPointF(x, 0), QPointF(x, size.height()));
    for (int y = kGridY; y < size.height(); y += kGridY)
        painter->drawLine(QPointF(0, y), QPointF(size.width(), y));
}

} // namespace PagrexTableLayout
