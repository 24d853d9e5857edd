#pragma once

// How wide a view's columns are. Widths are kept per column at zoom 1.0;
// this puts them on the header's sections at the view's zoom, widens a
// column to its caption and, once per model, to the widest value of the
// rows first shown, and takes a user's resize back into the column. One per
// view, private to the grid.

class GridTableColumn;
class GridTableView;

class GridColumnSizer
{
public:
    explicit GridColumnSizer(GridTableView *pView) : m_pView(pView) {}

    // The column's width, visibility and resize mode on its section.
    void applyToHeader(GridTableColumn *pColumn);
    // Every column on its section, as after a new zoom.
    void applyAllToHeader();
    // A model's new columns: widened to their captions, then on the header.
    void setUpNewColumns();
    // The width the caption (and the filter button) needs, at zoom 1.0.
    int captionWidth(const GridTableColumn *pColumn) const;
    // Every column widened to its caption, as when filtering comes or goes.
    void fitToCaptions();
    // A new model: the rows it first shows set the widths again.
    void forgetContent() { m_bContentFitted = false; }
    // Columns no form gave a width start as wide as the widest value of the
    // rows first shown (up to a cap), so dates, numbers and names are not
    // cut while the grid has room. Once per model: later rows keep the widths.
    void fitToFirstRows();
    // A section the user resized: the column keeps it, within its limits.
    void sectionResized(int logical, int newSize);

private:
    void fitToShownRows();

    // The first rows a model shows set the width of columns no form sized.
    static constexpr int kContentFitRows = 200;
    static constexpr int kContentWidthCap = 320;
    static constexpr int kContentPadding = 10; // the cell's text margins and grid line

    GridTableView *m_pView;
    // Set while the sizer itself resizes sections, which is no user's resize.
    bool m_bUpdatingSections = false;
    bool m_bContentFitted = false;
    bool m_bContentFitPending = false;
};
