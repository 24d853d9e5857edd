#pragma once

#include <QLatin1String>
#include <QPushButton>
#include <QString>
#include <QWidget>

#include "widgets/zlxthemeicon.h"

// A widget or layout of a form built in code, given the object name that
// the style sheets, the stored settings and the tests know it by, and
// handed back for the layout.
template <class T> T *zlxNamed(T *pObject, const QString &sName)
{
    pObject->setObjectName(sName);
    return pObject;
}

// A new widget of the parent, named so.
template <class T> T *zlxNamedWidget(QWidget *pParent, const QString &sName)
{
    return zlxNamed(new T(pParent), sName);
}

// The same for a widget that shows a caption from the start (a label, a
// check box, a button).
template <class T> T *zlxNamedWidget(QWidget *pParent, const QString &sName, const QString &sText)
{
    T *pWidget = zlxNamedWidget<T>(pParent, sName);
    pWidget->setText(sText);
    return pWidget;
}

// A push button with a caption, at least as wide as the dialogs' buttons.
inline QPushButton *zlxNamedTextButton(QWidget *pParent, const QString &sName, const QString &sText,
                                       int nMinWidth = 90)
{
    auto *pButton = zlxNamedWidget<QPushButton>(pParent, sName, sText);
    pButton->setMinimumWidth(nMinWidth);
    return pButton;
}

// The small square buttons beside a list: an icon and a tool tip, no text.
inline QPushButton *zlxNamedIconButton(QWidget *pParent, const QString &sName, const char *pIcon,
                                       const QString &sToolTip)
{
    auto *pButton = zlxNamedWidget<QPushButton>(pParent, sName);
    pButton->setMinimumSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    pButton->setToolTip(sToolTip);
    return pButton;
}
