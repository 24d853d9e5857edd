#pragma once

#include <QIcon>
#include <QString>

// The icons of menus and tool buttons. Each of the program's own pictures
// that has a freedesktop counterpart is taken from the desktop's icon theme
// (Adwaita where the desktop names none), so the program looks like the
// desktop it runs on; the picture itself stays the fallback.
namespace ZlxThemeIcon {

// The icon for one of the program's resource pictures, e.g. ":/menu/exit.png".
QIcon icon(const QString &sResource);
// The freedesktop name standing for the picture; empty when none fits.
QString themeName(const QString &sResource);

} // namespace ZlxThemeIcon
