#pragma once

#include <QObject>

#include "widgets/grid/gridenums.h"

class QFrame;
class QWidget;
class Grid;
class GridTableView;
class ZlxGridResetBtn;

// What every grid view does to its grid, in one place: the common options
// and colours, the per-column editor set-up, the reset button in the corner,
// the user's layout file, and the zoom and pinning a view has stored.
// The views own one object each; it keeps no state and watches the grids
// that carry its reset button, to keep the button in their corner.
class ZlxQtitanGridCfg : public QObject
{
    Q_OBJECT

public:
    explicit ZlxQtitanGridCfg(QObject *pParent = nullptr);

    // A table-view grid of that object name filling the frame (a layout
    // without margins).
    static Grid *createGridIn(QFrame *pFrame, const char *pName);

    // Puts a reset button ("btn_reset") on the grid and keeps it 1 pixel
    // from the bottom-right edges whenever the grid is resized.
    ZlxGridResetBtn *addResetButton(Grid *pGrid);

    // Layout files are <writable ConfigLocation>/<sName>.xml; a missing
    // file is no error: loading and removing then do nothing.
    static bool layoutExists(const QString &sName);
    static void loadLayout(Grid *pGrid, const QString &sName);
    // Does nothing when the configuration folder cannot be created.
    static void saveLayout(Grid *pGrid, const QString &sName);
    static void removeLayout(const QString &sName);

    // Clears filters and grouping and focuses and selects the first row;
    // nothing at all when the model has no rows.
    static void resetGrid(GridTableView *pView);

    // Editable columns get the activation policy; every column gets the
    // decoration colour and the alignment of its editor kind. The number is
    // the activation value of the older grid code (48 everywhere).
    static void setupColumns(GridTableView *pView, int activationFlags);
    static void setupColumns(GridTableView *pView, GridEditTriggers triggers);
    // For grids that must stay read-only; run after setupColumns.
    static void resetColumnEditors(GridTableView *pView);

    static void setupGridOptions(GridTableView *pView, bool bGroupPanel, bool bHorzScrollBar, bool bVertScrollBar);
    // The view's own colours over the grid widget's; roles the view does not
    // set come from the grid widget.
    static void applyGridPalette(GridTableView *pView);

    // What a view restores from its "_zoomf" and "_pin" settings after
    // loading its layout. The stored zoom factor to save is the view's
    // zoomFactor(), which reads 1.0 while zooming is off.
    static void applyZoomAndPinning(GridTableView *pView, double zoomFactor, bool bPinned);
    // The pinned state is both pinning switches, always set together; the
    // second (right) switch is the one read back.
    static void setPinned(GridTableView *pView, bool bPinned);
    static bool isPinned(const GridTableView *pView);

protected:
    bool eventFilter(QObject *pWatched, QEvent *pEvent) override;

private:
    static QString layoutFolder();
    static QString layoutPath(const QString &sName);
    static void placeResetButton(QWidget *pGrid);
    static void decorateResetButton(ZlxGridResetBtn *pButton);
    static Qt::Alignment editorKindAlignment(GridEditorKind kind);
};
