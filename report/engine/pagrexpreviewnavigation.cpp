/*
 * Keeps the page and the report a preview stands on and steps between the reports in its output.
 * The output is only pointed at, so it has to stay alive until setOutput() replaces it.
 */
#include "report/engine/pagrexpreviewnavigation.h"

#include "report/engine/pagrexpreviewoutput.h"

void PagrexPreviewNavigation::setOutput(const PagrexPreviewOutput *output)
{
    m_output = output;
    m_currentReport = 1;
}

bool PagrexPreviewNavigation::hasOutput() const
{
    return m_output != nullptr;
}

int PagrexPreviewNavigation::pageCount() const
{
    return m_output ? m_output->pageCount() : 0;
}

int PagrexPreviewNavigation::reportCount() const
{
    return m_output ? m_output->reportFirstPages().size() : 0;
}

int PagrexPreviewNavigation::currentPage() const
{
    return m_currentPage;
}

void PagrexPreviewNavigation::setCurrentPage(int page)
{
    m_currentPage = page;
}

int PagrexPreviewNavigation::currentReport() const
{
    return m_currentReport;
}

bool PagrexPreviewNavigation::stepReport(int delta)
{
    // With three reports and the third current, a delta of 1 gives 4 and is refused, leaving 3.
    const int report = m_currentReport + delta;
    if (!m_output || report < 1 || report > reportCount())
        return false;
    m_currentReport = report;
    return true;
}

int PagrexPreviewNavigation::currentReportFirstPage() const
{
    // Needs an output with at least one report, so check reportCount() first.
    return m_output->reportFirstPages().at(m_currentReport - 1);
}
