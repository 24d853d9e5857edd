#pragma once

#include <QFrame>

#include "widgets/zlxframestyle.h"
#include "widgets/zlxnamedwidget.h"

// The frame "frm_Main" that holds an administration dialog's form, in the
// program's dialog frame style.
inline QFrame *mainDialogFrame(QWidget *pDialog)
{
    auto *pMain = zlxNamedWidget<QFrame>(pDialog, QStringLiteral("frm_Main"));
    pMain->setStyleSheet(ZlxFrameStyle::sheet(pMain->objectName(), 3, QString()));
    return pMain;
}
