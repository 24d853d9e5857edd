// The tab's reports, exports and labels: the print and export dialogs'
// choices become requests for the main window; labels print here.
#include "selection/zlcselunitsview.h"

#include "export/zlcexportdlg.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcunitlabels.h"
#include "lots/zlcunitsmodel.h"
#include "report/program/zlcprintdlg.h"

QStringList ZlcSelUnitsView::modelUnitIds() const
{
    QStringList ids;
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        ids << m_pModel->index(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toString();
    return ids;
}

void ZlcSelUnitsView::OnPrtUnit()
{
    if (m_pModel->rowCount() == 0)
        return;
    const QStringList ids = modelUnitIds();
    auto *pDialog = new ZlcPrintDlg(this, kUsageType::SelectedUnits);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted) {
        if (pDialog->isPrintPerUnit())
            ZlcPrintRequests::perUnit(this, *pDialog, ids);
        else
            ZlcPrintRequests::single(this, *pDialog, kUsageType::SelectedUnits, ids.join(QLatin1Char(',')), this,
                                     QStringLiteral("SelectedUnits"));
    }
    pDialog->deleteLater();
}

void ZlcSelUnitsView::OnExpUnit()
{
    auto *pDialog = new ZlcExportDlg(this, kUsageType::SelectedUnits, true);
    pDialog->setModal(true);
    const QString sUnits = modelUnitIds().join(QLatin1Char(','));
    if (pDialog->exec() == QDialog::Accepted)
        emit OnExport(pDialog->formatName(), kUsageType::SelectedUnits, sUnits, pDialog->isZip(),
                      pDialog->isOpenFile(), pDialog->expFileType(), pDialog->isOnly1stAudit(),
                      pDialog->isOnly2ndAudit());
    pDialog->deleteLater();
}

void ZlcSelUnitsView::OnPrtLabels()
{
    if (lUnitIds.isEmpty())
        return;
    // Every unit of the tab, in list order: the selection only has to exist.
    printUnitLabels(this, selectedUnitIds(), lUnitIds);
}
