/*
 * Prints labels by walking the sheet's grid in two nested loops, drawing the detail section at
 * each cell and then moving its source one row on. Layout and margins come from the report
 * options; the director holds the page and the finished flag that stops the loops. When the grid
 * is full and data remain, a page break leads to the next sheet.
 */
#include "report/engine/pagrexlabelrenderer.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"

bool PagrexLabelRenderer::render()
{
    PagrexDirector &d = *m_director;
    PagrexDef *definition = d.reportDef();
    PagrexSection *detail = definition->details().value(0);
    PagrexDataSource *source = d.m_sources.sourceOf(detail);
    if (!source)
        return false;
    const PagrexReportOptions &options = definition->options();
    // The options default to 0 labels a row or column, which would place
    // nothing and never advance the data.
    const int columns = qMax(1, options.labelLayout().columnCount);
    const int rows = qMax(1, options.labelLayout().rowCount);
    const bool vertical = options.labelLayout().direction == PagrexLabelLayout::Vertical;
    const double stepX = options.labelLayout().size.width() + options.labelLayout().hGap;
    const double stepY = options.labelLayout().size.height() + options.labelLayout().vGap;
    // The inner loop runs along the direction of filling: with 3 columns and 8 rows, Horizontal
    // gives outer 8 and inner 3, Vertical outer 3 and inner 8.
    const int outer = vertical ? columns : rows;
    const int inner = vertical ? rows : columns;
    d.beginPage();
    while (!d.isFinished()) {
        for (int i = 0; i < outer && !d.isFinished(); ++i) {
            for (int j = 0; j < inner && !d.isFinished(); ++j) {
                const int column = vertical ? i : j;
                const int row = vertical ? j : i;
                // With labels 70 mm wide and a gap of 2, column 2 starts 144 mm right of the
                // margin.
                d.page().setPaintPosition(QPointF(options.margins().left + column * stepX,
                                                  options.margins().top + row * stepY));
                d.renderSection(detail, nullptr);
                if (!source->next()) {
                    // The last sheet ends here, without a page footer.
                    d.setFinished(true);
                    return true;
                }
            }
        }
        if (!d.isFinished())
            d.pageBreak(false, false);
    }
    return true;
}
