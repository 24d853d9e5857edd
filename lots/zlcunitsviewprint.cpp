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

namespace {

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText, QMessageBox::Ok);
}

} // namespace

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
    const QString sFormat = ZlcGlobal::settingValue(QStringLiteral("LabelFormat/Name"), QString()).toString();
    const QString sPrinter = ZlcGlobal::settingValue(QStringLiteral("LabelPrinter/Name"), QString()).toString();
    if (sFormat.isEmpty()) {
        inform(this, tr("No default label format selected"));
        return;
    }
    QString sXml;
    quint32 nTransform = 0;
    loadReportFormat(sFormat, sXml, nTransform);
    if (sXml.isEmpty()) {
        inform(this, tr("The report datasource is missing"));
        return;
    }
    const QStringList ids = selectedUnitIds();
    if (ids.isEmpty()) {
        inform(this, tr("No selected units\nPlease select a units)"));
        return;
    }
    const quint32 nAudit = ZlcGlobal::settingValue(QStringLiteral("LabelPrinter/Audit"), 1).toUInt();
    QString sError;
    for (const QString &id : ids) {
        if (printUnitLabel(this, sPrinter, sXml, id, nTransform, nAudit, sError))
            break;
    }
    if (!sError.isEmpty())
        inform(this, sError);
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
