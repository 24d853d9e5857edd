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
    // A new model or a new list of the model (a reset): the rows it first
    // shows may widen the columns again.
    void forgetContent() { m_bContentFitted = false; }
    // Columns start at least as wide as the widest value of the rows first
    // shown (up to a cap), whether a form gave them a width or not, so dates,
    // numbers and names are not cut while the grid has room; a user's width
    // and a fixed one stay. Once per list: rows added later keep the widths,
    // and a new list only widens them.
    void fitToFirstRows();
    // A section the user resized: the column keeps it, within its limits.
    void sectionResized(int logical, int newSize);

private:
    void fitToShownRows();

    // The first rows a model shows set the widths of columns no user sized.
    static constexpr int kContentFitRows = 200;
    static constexpr int kContentWidthCap = 480;
    static constexpr int kContentPadding = 10; // the cell's text margins and grid line

    GridTableView *m_pView;
    // Set while the sizer itself resizes sections, which is no user's resize.
    bool m_bUpdatingSections = false;
    bool m_bContentFitted = false;
    bool m_bContentFitPending = false;
};
