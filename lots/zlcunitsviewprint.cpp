// The units pane's printing: a unit report asked of the main window through
// the print dialog, labels of the selected units printed here, and the
// dialogs that create blank units and units with predefined values.
#include "lots/zlcunitsview.h"

#include <QMessageBox>

#include "core/zlcglobal.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"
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

void ZlcUnitsView::OnAddPredefValsUnits()
{
    auto *pDialog = new ZlcAddPredefValsUnitsDlg(this);
    pDialog->setModal(true);
    pDialog->setLotId(m_nLotId);
    // It stays open for several runs; each finished one reloads the pane.
    connect(pDialog, &ZlcAddPredefValsUnitsDlg::OnUnitsCreated, this, &ZlcUnitsView::OnUnitsCreated);
    pDialog->exec();
    disconnect(pDialog, &ZlcAddPredefValsUnitsDlg::OnUnitsCreated, this, &ZlcUnitsView::OnUnitsCreated);
    pDialog->deleteLater();
}
