#pragma once

// What a code link opened: the dialog's title, unit and code, and the audit
// of a pictures dialog; recordDefectDialog() reads them off the dialog.

#include <QDialog>
#include <QLabel>
#include <QString>

#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "support/modalanswerer.h"

struct DefectDialogSeen {
    QString sTitle;
    quint32 nUnit = 0;
    QString sCode;
    int nAudit = -1;
};

inline void recordDefectDialog(QDialog *pDialog, DefectDialogSeen &seen)
{
    seen.sTitle = pDialog->windowTitle();
    if (auto *pPictures = qobject_cast<ZlcUnitDefectPictures *>(pDialog)) {
        seen.nUnit = pPictures->unitId();
        seen.sCode = pPictures->code();
        seen.nAudit = pPictures->audit();
    } else if (auto *pDescription = qobject_cast<ZlcUnitDefectDlg *>(pDialog)) {
        seen.nUnit = pDescription->unitId();
        seen.sCode = pDescription->findChild<QLabel *>(QStringLiteral("lbl_ErrCodeValue"))->text();
    }
}

// Every dialog a code link opens is read into seen and closed.
inline void catchDefectDialogs(ModalAnswerer &catcher, DefectDialogSeen &seen)
{
    catcher.onEveryDialog("QDialog", [&seen](QDialog *pDialog) {
        recordDefectDialog(pDialog, seen);
        pDialog->reject();
    });
}
