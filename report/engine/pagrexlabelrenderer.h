#pragma once

class PagrexDirector;

// A label report: one label per row of the first detail's source, placed
// on the sheet's grid across or down as the label layout says, sheet by
// sheet. Made by the director for one run.
class PagrexLabelRenderer
{
public:
    explicit PagrexLabelRenderer(PagrexDirector *director) : m_director(director) {}

    bool render();

private:
    PagrexDirector *m_director;
};
