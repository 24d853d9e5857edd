#pragma once

#include <QString>
#include <QWidget>

// A widget of a form built in code, made with its object name: the style
// sheets and the tests find it by that name.
template <class T> T *zlxNamedWidget(QWidget *pParent, const QString &sName)
{
    T *pWidget = new T(pParent);
    pWidget->setObjectName(sName);
    return pWidget;
}
