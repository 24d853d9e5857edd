#pragma once

// Hands every modal dialog that opens while it lives to a recorder, then
// closes it, so a test can see which dialog a view ran and with what.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QObject>
#include <QTimer>

#include <functional>

#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"

class ModalCatcher : public QObject
{
public:
    explicit ModalCatcher(std::function<void(QDialog *)> record) : m_record(std::move(record))
    {
        connect(&m_timer, &QTimer::timeout, this, &ModalCatcher::look);
        m_timer.start(10);
    }
    int caught = 0;

private:
    void look()
    {
        auto *pDialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!pDialog || !pDialog->isVisible())
            return;
        ++caught;
        m_record(pDialog);
        pDialog->reject();
    }
    std::function<void(QDialog *)> m_record;
    QTimer m_timer;
};

// What a code link opened: the dialog's title, unit and code, and the audit
// of a pictures dialog.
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
