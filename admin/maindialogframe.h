#pragma once

#include <QFrame>

#include "core/zlcglobal.h"
#include "widgets/zlxnamedwidget.h"

// The frame "frm_Main" that holds an administration dialog's form, in the
// program's dialog frame style.
inline QFrame *mainDialogFrame(QWidget *pDialog)
{
    auto *pMain = zlxNamedWidget<QFrame>(pDialog, QStringLiteral("frm_Main"));
    if (const ZlcGlobal *pGlobal = ZlcGlobal::instance())
        pMain->setStyleSheet(pGlobal->frameStyleSheet(pMain->objectName(), 3, QString()));
    return pMain;
}
