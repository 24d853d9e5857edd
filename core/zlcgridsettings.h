#pragma once

#include <QObject>

#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"

class Grid;
class GridTableView;

// What the user keeps of one grid of a pane under the grid's name: the
// saved layout, the zoom factor ("<name>_zoomf") and the pinning
// ("<name>_pin").
class ZlcGridSettings
{
public:
    // The stored zoom (1.0 when none) and pinning (none when unset).
    static void applyZoomAndPinning(GridTableView *pView, const char *pName);
    static void save(Grid *pGrid, const char *pName);
    // Removes the layout and sets zoom and pinning back to their defaults.
    static void restoreDefaults(const char *pName);

    // The grid's reset button, its click and its two menu entries ("save
    // mine", "back to defaults") answered by the pane's slots.
    template <class Pane>
    static void addResetButton(ZlxQtitanGridCfg *pGridCfg, Grid *pGrid, Pane *pPane, void (Pane::*onReset)(),
                               void (Pane::*onSave)(), void (Pane::*onDefaults)())
    {
        ZlxGridResetBtn *pReset = pGridCfg->addResetButton(pGrid);
        QObject::connect(pReset, &ZlxGridResetBtn::clicked, pPane, onReset);
        QObject::connect(pReset, &ZlxGridResetBtn::saveMySettings, pPane, onSave);
        QObject::connect(pReset, &ZlxGridResetBtn::restoreDefaults, pPane, onDefaults);
    }
};
