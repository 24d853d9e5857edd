#pragma once

#include <QLatin1String>

// Gives a form's widget its object name as it is made: the dialogs' tests,
// style sheets and stored geometry find the controls by it.
template <typename W>
W *pxdNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
