// The lots pane's hand-over to printing and export: the print dialog's
// choice becomes one request for the lot or one per unit, the export
// dialog's choice an export request, and the lot data exchange its dialog.
#include "lots/zlclotsview.h"

#include <algorithm>

#include "lots/zlcdataexchangedlg.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcrecyclebin.h"
#include "export/zlcexportdlg.h"
#include "report/program/zlcprintdlg.h"

namespace {

// The live units of the lot, lowest first so that the jobs and the preview
// follow the lot's order, without the list's leading "0" entry. The bin's
// list comes in the server's order, which its renumbering relies on.
QStringList lotUnitIds(QWidget *pParent, quint32 nLotID)
{
    QString sList;
    if (!ZlcRecycleBin(pParent, nLotID).lotUnitIdList(sList, false))
        return QStringList();
    QList<quint32> numbers;
    for (const QString &id : sList.split(QLatin1Char(','))) {
        if (id.toUInt() != 0)
            numbers << id.toUInt();
    }
    std::sort(numbers.begin(), numbers.end());
    QStringList ids;
    for (const quint32 nId : qAsConst(numbers))
        ids << QString::number(nId);
    return ids;
}

} // namespace

void ZlcLotsView::OnPrtLot()
{
    if (m_nFocusedLotId == 0)
        return;
    ZlcPrintDlg dialog(this, kUsageType::Lots);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    if (dialog.isPrintPerUnit())
        printPerUnit(dialog);
    else
        printWholeLot(dialog);
}

void ZlcLotsView::printPerUnit(const ZlcPrintDlg &dialog)
{
    ZlcPrintRequests::perUnit(this, dialog, lotUnitIds(this, m_nFocusedLotId));
}

void ZlcLotsView::printWholeLot(const ZlcPrintDlg &dialog)
{
    ZlcPrintRequests::single(this, dialog, kUsageType::Lots, QString::number(m_nFocusedLotId), this);
}

void ZlcLotsView::OnExpLot()
{
    ZlcExportDlg dialog(this, kUsageType::Lots, false);
    dialog.setModal(true);
    dialog.setPluginFormats(m_lExportPluginDescs);
    if (dialog.exec() != QDialog::Accepted)
        return;
    emit OnExport(dialog.formatName(), kUsageType::Lots, QString::number(m_nFocusedLotId), dialog.isZip(),
                  dialog.isOpenFile(), dialog.expFileType(), dialog.isOnly1stAudit(), dialog.isOnly2ndAudit());
}

void ZlcLotsView::OnBSDX()
{
    {
        ZlcDataExchangeDlg dialog(this, m_nFocusedLotId);
        dialog.setModal(true);
        dialog.exec();
    }
    // Whatever the dialog did, an import may have added a lot.
    OnFilterLots();
    updateButtons();
}
