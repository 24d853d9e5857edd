#pragma once

#include <QWidget>
#include <QtGlobal>

// The child widget of that kind and object name. A form that lost one is
// broken, so a missing widget ends the test binary at once.
template <class T>
T *namedChild(QWidget *parent, const char *name)
{
    T *widget = parent->findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("missing widget %s", name);
    return widget;
}
