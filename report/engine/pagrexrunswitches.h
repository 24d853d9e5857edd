#pragma once

// How the director runs a report: a counting pass first, a page break
// between zones, sub-reports on a page of their own, rows held back to trim
// the data to the page, variables of the current source only, and an alert
// on a variable that fails.
struct PagrexRunSwitches
{
    bool doublePass = false;
    bool zoneBreak = false;
    bool subReportOnNewPage = false;
    bool dataTrimming = true;
    bool updateOnlyCurrentDataSourceVariables = false;
    bool varErrorAlert = false;

    bool operator==(const PagrexRunSwitches &other) const
    {
        return doublePass == other.doublePass && zoneBreak == other.zoneBreak
            && subReportOnNewPage == other.subReportOnNewPage && dataTrimming == other.dataTrimming
            && updateOnlyCurrentDataSourceVariables == other.updateOnlyCurrentDataSourceVariables
            && varErrorAlert == other.varErrorAlert;
    }
};
