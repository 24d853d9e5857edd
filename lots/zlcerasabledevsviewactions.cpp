// What the erasable devices tab does for the selected rows and the lot: a
// code's pictures or description, certificates for unsecured drives, print
// and export requests, and the units for "Selected units".
#include "lots/zlcerasabledevsview.h"

#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "export/zlcexportdlg.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "devices/zlceraseddlg.h"
#include "lots/obscodelinks.h"
#include "lots/zlcerasablesmodel.h"
#include "lots/zlcprintrequests.h"
#include "report/program/zlcprintdlg.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/gridtableview.h"

namespace {

QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    // The false keeps Qt from opening the connection here. If it is closed, the queries below
    // fail, and their callers get false or an empty list.
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

} // namespace

// ---- code links -----------------------------------------------------------

bool ZlcErasableDevsView::codeHasPictures(quint32 nUnitID, const QString &sCode, bool bSecondAudit) const
{
    // Only pictures taken under the unit's present hardware id count.
    QSqlQuery query(database());
    // The audit condition is glued onto the SQL text before prepare(), so it must already be
    // complete SQL; only the ids and the code are bound. A unit that is not in Units, or whose
    // HwID is NULL, matches no picture, because a comparison with NULL is never true.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = :UnitID AND ObservCode = :Code "
                                 "AND HwID = (SELECT HwID FROM Units WHERE UnitID = :Unit)")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, bSecondAudit));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    query.bindValue(QStringLiteral(":Code"), sCode);
    query.bindValue(QStringLiteral(":Unit"), nUnitID);
    // A failed query counts as no pictures, so the link then opens the description instead.
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Finds the unit from the clicked row and the code from the link's href, then opens the picture
// dialog if that code has pictures in the shown audit, or the description dialog if it has none.
void ZlcErasableDevsView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    if (!args || args->modelRow() < 0)
        return;
    const quint32 nUnitID =
        m_pModel->index(args->modelRow(), ZlcErasablesModel::ColUnitId).data(Qt::EditRole).toUInt();
    const QString sCode = ObsCodeLinks::codeOfLink(args->href());
    // shownAudit() counts from 0, so 1 is the second audit; the picture dialog takes the same 0 or
    // 1.
    const bool bSecondAudit = shownAudit() == 1;
    QDialog *pDialog = nullptr;
    if (codeHasPictures(nUnitID, sCode, bSecondAudit))
        pDialog = new ZlcUnitDefectPictures(this, nUnitID, sCode, bSecondAudit ? 1 : 0);
    else
        pDialog = new ZlcUnitDefectDlg(this, nUnitID, sCode);
    pDialog->exec();
    // The tab is the dialog's parent and would keep it until the tab itself goes, so each click
    // would leave one more dialog behind without this delete.
    delete pDialog;
}

// ---- certificates ---------------------------------------------------------

QList<quint32> ZlcErasableDevsView::selectedDeviceIds()
{
    QList<quint32> ids;
    const QList<int> rows = m_pView->selection()->modelRows();
    // The id is read by model row with the edit role, which the model passes through unchanged.
    for (int row : rows)
        ids << m_pModel->index(row, ZlcErasablesModel::ColId).data(Qt::EditRole).toUInt();
    return ids;
}

// Certificates need the cipher key, so without it the user gets a message and no dialog opens.
void ZlcErasableDevsView::OnEditDevice()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    if (!pGlobal || pGlobal->cipherKey().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Stalwen Manager"),
                                 tr("Unable to sign certificates. Maybe you are connecting to the server remotely?\n"
                                    "Please check your connection to the server and restart the application."),
                                 QMessageBox::Ok);
        return;
    }
    int result = 0;
    {
        // The ids are collected before the dialog appears. The inner block destroys the dialog
        // before OnLoadDevs() replaces the rows they came from.
        ZlcErasedDlg dialog(this, selectedDeviceIds());
        dialog.setModal(true);
        result = dialog.exec();
    }
    // Any result other than 0 reloads the list, not just QDialog::Accepted.
    if (result != 0)
        OnLoadDevs();
}

// ---- print and export -----------------------------------------------------

QStringList ZlcErasableDevsView::lotUnitIds() const
{
    // Reads the units from the table and not from the grid, so the filters and the selection have
    // no effect on a per-unit print.
    QStringList ids;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("select UnitID from Units where LotID = %1").arg(m_nLotId)))
        return ids;
    while (query.next())
        ids << QString::number(query.value(0).toUInt());
    return ids;
}

void ZlcErasableDevsView::OnPrtDevice()
{
    ZlcPrintDlg dialog(this, kUsageType::ErasableDevices);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // A per-unit print passes on the list of unit ids, while a single report gets just the lot id
    // as its parameter.
    if (dialog.isPrintPerUnit())
        ZlcPrintRequests::perUnit(this, dialog, lotUnitIds());
    else
        ZlcPrintRequests::single(this, dialog, kUsageType::ErasableDevices, QString::number(m_nLotId), this);
}

void ZlcErasableDevsView::OnExpDevice()
{
    ZlcExportDlg dialog(this, kUsageType::ErasableDevices, true);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The dialog only collects the choices; the export is left to whatever is connected to the
    // signal.
    emit OnExport(dialog.formatName(), kUsageType::ErasableDevices, QString::number(m_nLotId), dialog.isZip(),
                  dialog.isOpenFile(), dialog.expFileType(), dialog.isOnly1stAudit(), dialog.isOnly2ndAudit());
}

// ---- selected units -------------------------------------------------------

QStringList ZlcErasableDevsView::selectedUnitIds()
{
    QStringList ids;
    const QList<int> rows = m_pView->selection()->modelRows();
    // One id is added per selected row, so a unit with two selected drives comes twice: rows of
    // units 12, 12 and 15 give "12", "12", "15".
    for (int row : rows)
        ids << QString::number(m_pModel->index(row, ZlcErasablesModel::ColUnitId).data(Qt::EditRole).toUInt());
    return ids;
}

void ZlcErasableDevsView::OnAddToSelectedUnits()
{
    const QStringList ids = selectedUnitIds();
    // With nothing selected no signal goes out, so receivers never get an empty list.
    if (!ids.isEmpty())
        emit OnAddUnitsToSelectedUnits(ids);
}
