#pragma once

// The small widgets of the administration forms, each made with its object
// name: the style sheets and the tests find them by it.

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLatin1String>
#include <QPushButton>
#include <QString>

#include "core/zlcglobal.h"
#include "widgets/zlxthemeicon.h"

inline QFrame *namedFrame(QWidget *pParent, const char *pName)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    return pFrame;
}

inline QLabel *namedLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    return pLabel;
}

inline QCheckBox *namedCheckBox(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    return pBox;
}

// A push button with a caption, at least as wide as the dialogs' buttons.
inline QPushButton *namedTextButton(QWidget *pParent, const char *pName, const QString &sText, int nMinWidth = 90)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumWidth(nMinWidth);
    return pButton;
}

// The small square buttons beside a list: an icon and a tool tip, no text.
inline QPushButton *namedIconButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sToolTip)
{
    auto *pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    pButton->setToolTip(sToolTip);
    return pButton;
}

// The frame "frm_Main" that holds a dialog's form, in the program's dialog
// frame style.
inline QFrame *mainDialogFrame(QWidget *pDialog)
{
    QFrame *pMain = namedFrame(pDialog, "frm_Main");
    if (const ZlcGlobal *pGlobal = ZlcGlobal::instance())
        pMain->setStyleSheet(pGlobal->frameStyleSheet(pMain->objectName(), 3, QString()));
    return pMain;
}
