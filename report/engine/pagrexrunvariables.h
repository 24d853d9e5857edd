#pragma once

class PagrexDataSource;
class PagrexDirector;

// The definition's variables during a run: their resets, their update for
// each row, and the hold that keeps a row out of the totals a header or a
// page footer shows.
class PagrexRunVariables
{
public:
    // Who holds: the report header, a group header, a stepped-back page change.
    enum HoldContext { ReportHeaderHold = 100, GroupHeaderHold = 200, PageBreakHold = 300 };

    explicit PagrexRunVariables(PagrexDirector *director) : m_director(director) {}

    // Takes the current row out of the variables of the current source, or
    // puts it back. Holds do not nest: only the context that holds releases.
    void hold(bool hold, int context);
    void releaseAll() { m_holdContext = -1; }
    // Adds the current row; a failing variable stops the run when the report alerts.
    void update();
    void resetAll();
    void resetOf(PagrexDataSource *source);
    void resetPageScope();

private:
    PagrexDirector *m_director;
    int m_holdContext = -1;
};
