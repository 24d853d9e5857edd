#pragma once

// A view's zoom and the sizes it scales: the table's font, the row, header
// and group-panel heights, and the same font and heights on the footer, the
// group panel and the filter bar; the column widths follow through the
// sizer. One per view, private to the grid.

#include <QFont>

#include <functional>

class GridColumnSizer;
class GridFilterBar;
class GridFooter;
class GridGroupPanel;
class GridTableWidget;

class GridZoom
{
public:
    struct Pieces {
        GridTableWidget *pTable;
        GridFooter *pFooter;
        GridGroupPanel *pGroupPanel;
        GridFilterBar *pFilterBar;
        GridColumnSizer *pSizer;
        // Shows the new factor (in percent) over the grid for a moment.
        std::function<void(int percent)> showOverlay;
    };

    explicit GridZoom(const Pieces &pieces) : m_pieces(pieces) {}

    // A size at a zoom, never below 1.
    static int scaled(int size, double zoom);

    // 0.5 to 2.0; applied at once while zoom is enabled.
    void setFactor(double factor);
    // The factor as set, also while zoom is disabled; a layout keeps it
    // without applying it before it switches zoom on or off.
    double storedFactor() const { return m_zoom; }
    void setStoredFactor(double factor) { m_zoom = factor; }
    // The factor in effect: 1.0 while zoom is disabled.
    double factor() const;
    void setEnabled(bool bEnabled);
    bool isEnabled() const { return m_bEnabled; }
    // Ctrl and the wheel or the keys: steps of 0.1, shown over the grid.
    void userZoom(int steps);
    // The steps that lead back to 1.0.
    int stepsToNormal() const;

    void setRowHeight(int height);
    int rowHeight() const { return m_rowHeight; }
    void setHeaderHeight(int height);
    int headerHeight() const { return m_headerHeight; }
    void setGroupPanelHeight(int height);
    int groupPanelHeight() const { return m_groupPanelHeight; }

    // The font the factor scales.
    void setBaseFont(const QFont &font) { m_baseFont = font; }
    // Puts the font and the heights at the factor on the table and the pieces.
    void apply();

private:
    Pieces m_pieces;
    QFont m_baseFont;
    double m_zoom = 1.0;
    bool m_bEnabled = true;
    int m_rowHeight = 20;
    int m_headerHeight = 20;
    int m_groupPanelHeight = 27;
};
