#include "report/engine/pagrexpagespace.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"

namespace {
// What an endless output has left below any position.
constexpr double kEndlessSpace = 999999;
}

bool PagrexPageSpace::isEndless() const
{
    const PagrexOutput *out = m_director->output();
    return out && out->runFlags().endless;
}

double PagrexPageSpace::pageFooterHeight() const
{
    const PagrexSection *footer = m_director->reportDef()->pageFooter();
    return footer ? footer->height() : 0;
}

double PagrexPageSpace::spaceLeft(double y) const
{
    if (isEndless())
        return kEndlessSpace;
    if (y < 0)
        y = m_y;
    const PagrexReportOptions &options = m_director->reportDef()->options();
    return options.pageHeight() - options.margins().bottom - pageFooterHeight() - y;
}

double PagrexPageSpace::pageFooterTop() const
{
    if (isEndless())
        return -1;
    const PagrexReportOptions &options = m_director->reportDef()->options();
    return options.pageHeight() - options.margins().bottom - pageFooterHeight();
}

double PagrexPageSpace::contentWidth() const
{
    const PagrexReportOptions &options = m_director->reportDef()->options();
    return options.pageWidth() - options.margins().left - options.margins().right;
}
