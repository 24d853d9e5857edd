/*
 * Saves, applies and resets the layout, zoom and pinning kept for one grid. The name ties them
 * together: a grid must be given the same name in each call, since the setting keys are built from
 * it.
 */
#include "core/zlcgridsettings.h"

#include <QString>

#include "core/zlcglobal.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

QString zoomKey(const char *pName)
{
    return QLatin1String(pName) + QLatin1String("_zoomf");
}

QString pinKey(const char *pName)
{
    return QLatin1String(pName) + QLatin1String("_pin");
}

} // namespace

void ZlcGridSettings::applyZoomAndPinning(GridTableView *pView, const char *pName)
{
    ZlxQtitanGridCfg::applyZoomAndPinning(pView, ZlcSettings::value(zoomKey(pName), 1.0).toDouble(),
                                          ZlcSettings::value(pinKey(pName), false).toBool());
}

void ZlcGridSettings::save(Grid *pGrid, const char *pName)
{
    ZlxQtitanGridCfg::saveLayout(pGrid, QLatin1String(pName));
    ZlcSettings::setValue(zoomKey(pName), pGrid->tableView()->zoomFactor());
    ZlcSettings::setValue(pinKey(pName), ZlxQtitanGridCfg::isPinned(pGrid->tableView()));
}

void ZlcGridSettings::restoreDefaults(const char *pName)
{
    ZlxQtitanGridCfg::removeLayout(QLatin1String(pName));
    // Same values as the fallbacks in applyZoomAndPinning; only stored values change here, as no
    // grid is passed in.
    ZlcSettings::setValue(zoomKey(pName), 1.0);
    ZlcSettings::setValue(pinKey(pName), false);
}
