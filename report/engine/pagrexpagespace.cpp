/*
 * Works out the usable part of a page from the report's options: where the page footer starts and
 * how wide the space between the side margins is.
 */
#include "report/engine/pagrexpagespace.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"

void PagrexPageSpace::measure()
{
    const PagrexOutput *out = m_director->output();
    m_endless = out && out->runFlags().endless;
    const PagrexReportOptions &options = m_director->reportDef()->options();
    // A 297 mm page with a bottom margin of 15 and a footer of 10 gives 272.
    m_footerTop = options.pageHeight() - options.margins().bottom - pageFooterHeight();
    m_contentWidth = options.pageWidth() - options.margins().left - options.margins().right;
}

double PagrexPageSpace::pageFooterHeight() const
{
    const PagrexSection *footer = m_director->reportDef()->pageFooter();
    return footer ? footer->height() : 0;
}
