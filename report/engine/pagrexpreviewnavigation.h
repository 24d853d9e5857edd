#pragma once

class PagrexPreviewOutput;

// Where a preview stands in its output: the page shown and the report of a
// batch it belongs to, both 1-based. Paging does not change the report;
// only stepping to another report does.
class PagrexPreviewNavigation
{
public:
    // Not owned; a new output starts at its first report.
    void setOutput(const PagrexPreviewOutput *output);
    bool hasOutput() const;
    int pageCount() const;
    int reportCount() const;

    int currentPage() const;
    void setCurrentPage(int page);
    int currentReport() const;
    // Moves by `delta` reports when there is one that way; whether it moved.
    bool stepReport(int delta);
    int currentReportFirstPage() const;

private:
    const PagrexPreviewOutput *m_output = nullptr;
    int m_currentPage = 1;
    int m_currentReport = 1;
};
