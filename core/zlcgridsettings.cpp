#include "core/zlcgridsettings.h"

#include <QString>

#include "core/zlcglobal.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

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
    ZlxQtitanGridCfg::applyZoomAndPinning(pView, ZlcGlobal::settingValue(zoomKey(pName), 1.0).toDouble(),
                                          ZlcGlobal::settingValue(pinKey(pName), false).toBool());
}

void ZlcGridSettings::save(Grid *pGrid, const char *pName)
{
    ZlxQtitanGridCfg::saveLayout(pGrid, QLatin1String(pName));
    ZlcGlobal::setSettingValue(zoomKey(pName), pGrid->tableView()->zoomFactor());
    ZlcGlobal::setSettingValue(pinKey(pName), ZlxQtitanGridCfg::isPinned(pGrid->tableView()));
}

void ZlcGridSettings::restoreDefaults(const char *pName)
{
    ZlxQtitanGridCfg::removeLayout(QLatin1String(pName));
    ZlcGlobal::setSettingValue(zoomKey(pName), 1.0);
    ZlcGlobal::setSettingValue(pinKey(pName), false);
}
