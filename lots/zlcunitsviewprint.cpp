// The units pane's printing: a unit report asked of the main window through
// the print dialog, labels of the selected units printed here, and the
// blank-unit dialog.
#include "lots/zlcunitsview.h"

#include <QMessageBox>

#include "app/zlcglobal.h"
#include "lots/zlcaddunitdlg.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcunitlabels.h"
#include "report/program/zlcprintdlg.h"

void ZlcUnitsView::OnPrtUnit()
{
    if (m_nFocusedUnitId == 0)
        return;
    auto *pDialog = new ZlcPrintDlg(this, kUsageType::Units);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted)
        ZlcPrintRequests::single(this, *pDialog, kUsageType::Units, QString::number(m_nFocusedUnitId), nullptr);
    pDialog->deleteLater();
}

void ZlcUnitsView::OnPrtLabel()
{
    const QStringList ids = selectedUnitIds();
    printUnitLabels(this, ids, ids);
}

void ZlcUnitsView::OnAddBlankUnits()
{
    auto *pDialog = new ZlcAddUnitDlg(this);
    pDialog->setModal(true);
    pDialog->setLotId(m_nLotId);
    if (pDialog->exec() == QDialog::Accepted)
        emit OnUnitsAddRem();
    pDialog->deleteLater();
}
