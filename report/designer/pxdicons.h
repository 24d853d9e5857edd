#pragma once

#include <QIcon>

// The designer's icon of a given name: the desktop theme's picture where a
// freedesktop name fits, else the designer's own resource
// ":/designer/images/24x24/<name>.svg" (or ".png"); a null icon when
// neither has one.
QIcon pxdIcon(const char *name);
