#pragma once

#include <QLatin1String>

// Gives a widget of a hand-built form the object name the form's tests and
// stored settings know it by, and hands it back for the layout.
template <typename W>
W *pxdNamed(W *widget, const char *name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}
