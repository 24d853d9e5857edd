// What the packages tab does to packages and their units: add, edit,
// delete, close and re-open, remove a unit, print and export requests, and
// the defect dialogs behind the code links.
#include "lots/zlcpackagesview.h"

#include <QDir>
#include <QMessageBox>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "core/sqltransaction.h"
#include "export/zlcexportdlg.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "lots/zlcaddpackagedlg.h"
#include "lots/zlcprintrequests.h"
#include "report/program/zlcprintdlg.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"

namespace {

// Carries out the user's commands on the packages and units shown in the tab. The handlers take
// their target from the remembered current package and unit, which they read but never set, so the
// selection has to be in place before a command runs; an ID of 0 stands for no choice. Changes go
// through a confirmation or a dialog, then to the database, and the matching refresh runs
// afterwards to bring the grids up to date. Printing and exporting change no data here: the
// dialog's choices are passed on as a request.
const char kTitle[] = "Stalwen Manager";

// The second argument false keeps Qt from opening the connection as a side effect of looking it
// up, so a closed connection stays closed and queries on it fail.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

} // namespace

// Anything but an explicit Yes counts as refusal, including dismissing the box with Escape.
// NoButton leaves the choice of default button to Qt.
bool ZlcPackagesView::confirm(const QString &sText)
{
    return QMessageBox::question(this, tr(kTitle), sText, QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton)
           == QMessageBox::Yes;
}

// ---- add and edit ---------------------------------------------------------

void ZlcPackagesView::runPackageDialog(quint32 nPackageID)
{
    // An ID of 0, as passed by OnAddPackage, means a new package. The list is filtered again only
    // after the dialog is accepted, so cancelling leaves the grids and the selection untouched.
    auto *pDialog = new ZlcAddPackageDlg(this, nPackageID);
    const int result = pDialog->exec();
    pDialog->deleteLater();
    if (result == QDialog::Accepted)
        OnFilterPackages();
}

void ZlcPackagesView::OnAddPackage()
{
    runPackageDialog(0);
}

void ZlcPackagesView::OnEdtPackage()
{
    runPackageDialog(m_nCurrentPackage);
}

void ZlcPackagesView::OnPackageRowDblClick(RowClickEventArgs *args)
{
    // Clicks on rows that hold no data are ignored. The arguments serve only for this test: the
    // package to edit and its open state come from the current selection.
    if (!args || !args->isDataRow())
        return;
    if (!m_bCurrentOpen) {
        QMessageBox::information(this, tr(kTitle), tr("The package is Closed and cannot be edited"));
        return;
    }
    runPackageDialog(m_nCurrentPackage);
}

// ---- delete, close, re-open -----------------------------------------------

bool ZlcPackagesView::releaseAndDeletePackage()
{
    QSqlDatabase db = database();
    // Both statements share one transaction, so units are not released while their package stays,
    // or the reverse.
    SqlTransaction transaction(db);
    if (!transaction.begin())
        return false;
    QSqlQuery release(db);
    // Units point to their package by type and number, not by its ID, hence the two different keys
    // in this method.
    release.prepare(QStringLiteral("UPDATE Units SET PackGroupType = '', PackGroupNumber = 0 "
                                   "WHERE PackGroupType = :type AND PackGroupNumber = :number"));
    release.bindValue(QStringLiteral(":type"), m_sCurrentType);
    release.bindValue(QStringLiteral(":number"), m_nCurrentNumber);
    if (!transaction.exec(release))
        return false;
    QSqlQuery remove(db);
    remove.prepare(QStringLiteral("DELETE FROM Units_Packaging WHERE ID = :id"));
    remove.bindValue(QStringLiteral(":id"), m_nCurrentPackage);
    // The commit is reached only if the delete succeeded, and the method reports true only if the
    // commit did too.
    return transaction.exec(remove) && transaction.commit();
}

void ZlcPackagesView::OnDelPackage()
{
    if (m_nCurrentPackage == 0)
        return;
    // Type "BOX" with number 12 reads "(BOX 12)" in the question.
    const QString sPackage = QStringLiteral("(%1 %2)").arg(m_sCurrentType).arg(m_nCurrentNumber);
    if (!confirm(tr("Do you want to delete package %1 and release all the units it contains?").arg(sPackage)))
        return;
    if (releaseAndDeletePackage())
        OnFilterPackages();
}

bool ZlcPackagesView::confirmClosePackage()
{
    return confirm(tr("Do you want to close this Package?"));
}

void ZlcPackagesView::writePackageStatus(const QString &sStatus)
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("UPDATE Units_Packaging SET Status = :status WHERE ID = :id "));
    query.bindValue(QStringLiteral(":status"), sStatus);
    query.bindValue(QStringLiteral(":id"), m_nCurrentPackage);
    query.exec();
}

void ZlcPackagesView::OnTogglePckStatus()
{
    if (m_nCurrentPackage == 0)
        return;
    // An open package asks the closing question, a closed one the re-opening question; refusing
    // either leaves the status as it was.
    if (m_bCurrentOpen ? !confirmClosePackage() : !confirm(tr("Re-open the package?")))
        return;
    // Writes the opposite of the remembered state. m_bCurrentOpen itself is not changed here.
    writePackageStatus(m_bCurrentOpen ? QStringLiteral("Closed") : QStringLiteral("Open"));
    OnFilterPackages();
}

void ZlcPackagesView::OnRemUnitFromPackage()
{
    if (m_nCurrentUnit == 0)
        return;
    if (!confirm(tr("Do you want to remove this unit from its current package?")))
        return;
    QSqlQuery query(database());
    // Membership is the type and number pair on the unit, so blanking both takes it out of the
    // package; the unit's row itself stays.
    query.prepare(QStringLiteral("UPDATE Units SET PackGroupType = '', PackGroupNumber = 0 WHERE UnitID = :unit "));
    query.bindValue(QStringLiteral(":unit"), m_nCurrentUnit);
    if (!query.exec())
        return;
    OnRefreshUnits();
}

// ---- print and export -----------------------------------------------------

void ZlcPackagesView::OnPrtPackage()
{
    if (m_nCurrentPackage == 0)
        return;
    auto *pDialog = new ZlcPrintDlg(this, kUsageType::Packages);
    const int result = pDialog->exec();
    pDialog->deleteLater();
    if (result != QDialog::Accepted)
        return;
    // The dialog can still be read after deleteLater(), because the deletion waits until control
    // returns to the event loop.
    ZlcPrintRequests::single(this, *pDialog, kUsageType::Packages, QString::number(m_nCurrentPackage), this);
}

void ZlcPackagesView::OnExpPackage()
{
    if (m_nCurrentPackage == 0)
        return;
    auto *pDialog = new ZlcExportDlg(this, kUsageType::Packages, true);
    const int result = pDialog->exec();
    pDialog->deleteLater();
    if (result != QDialog::Accepted)
        return;
    // The package ID travels as decimal text, since the signal carries its parameters as a string.
    emit OnExport(pDialog->formatName(), kUsageType::Packages, QString::number(m_nCurrentPackage),
                  pDialog->isZip(), pDialog->isOpenFile(), pDialog->expFileType(), pDialog->isOnly1stAudit(),
                  pDialog->isOnly2ndAudit());
}

// ---- code links -----------------------------------------------------------

bool ZlcPackagesView::defectHasPictures(quint32 nUnitID, const QString &sCode, int nAudit) const
{
    return ObsCodes::unitHasPictureRow(nUnitID, sCode, m_bDoubleAuditing, nAudit == 1);
}

void ZlcPackagesView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    if (!args || !args->column() || m_nCurrentUnit == 0)
        return;
    const QString sCode = args->text();
    // The column is told apart by its caption: "Observations" gives 0 for the first audit and any
    // other caption gives 1. Changing that caption in the grid without changing it here would send
    // first audit links to the second.
    const int nAudit = args->column()->caption() == QLatin1String("Observations") ? 0 : 1;
    QDialog *pDialog = nullptr;
    // A code with a picture row opens the picture dialog, which needs the audit number; otherwise
    // the plain defect dialog opens for the unit and code alone.
    if (defectHasPictures(m_nCurrentUnit, sCode, nAudit))
        pDialog = new ZlcUnitDefectPictures(this, m_nCurrentUnit, sCode, nAudit);
    else
        pDialog = new ZlcUnitDefectDlg(this, m_nCurrentUnit, sCode);
    pDialog->exec();
    pDialog->deleteLater();
}
