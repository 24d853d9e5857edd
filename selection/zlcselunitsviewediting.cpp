// Who may change what in the tab, the permission for closed lots, and the
// unit actions: observation codes, code pictures, devices, moving every
// unit to a lot and the sites' exported mark.
#include "selection/zlcselunitsview.h"

#include <QMessageBox>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcdevicesdlg.h"
#include "lots/zlcselectlotdlg.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/columngroupargs.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

// Decides what the user may change on the focused unit and runs the actions that write to units.
// Three facts are combined: the user's rights, whose unit it is, and whether its lot is open or
// bEditClosedLots lifts that limit. The row and column steps turn them into column flags, while
// the code and device actions ask mayChangeFocusedUnit when they run. This needs nFocusedUnitID
// and the grid's focused row to stand for the same unit. Moving units and setting the exported
// mark work on the whole list through validUnitIdList and do not depend on the focus.
const char kTitle[] = "Stalwen Manager";

QString userName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
}

} // namespace

// ---- the tests --------------------------------------------------------------

bool ZlcSelUnitsView::isFocusedLotOpen() const
{
    if (nFocusedUnitID == 0)
        return false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Status FROM Lots WHERE LotID = (SELECT LotID FROM Units WHERE UnitID = :unit)"));
    query.bindValue(QStringLiteral(":unit"), nFocusedUnitID);
    // A failed statement, or a unit whose lot is not found, counts as closed, so an unknown state
    // locks editing rather than allowing it.
    if (!query.exec() || !query.next())
        return false;
    const int status = query.value(0).toInt();
    // Two states count as open: status 0 and 2 return true, status 1 returns false.
    return status == 0 || status == 2;
}

bool ZlcSelUnitsView::isFocusedPackageOpen() const
{
    return UnitsGridSql::isUnitPackageOpen(nFocusedUnitID);
}

// Ownership follows the latest audit: once RGrade is filled, RUser decides, before that User. With
// User "A", RUser "B" and a filled RGrade, the unit belongs to "B" and no longer to "A". Without a
// focused data row, as on a group row, nobody owns it.
bool ZlcSelUnitsView::isFocusedUnitOwn() const
{
    const int row = m_pView->focusedRow();
    if (row < 0 || !m_pView->isDataRow(row))
        return false;
    const bool bSecond = !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
    return m_pColumns->focusedCell(bSecond ? ZlcUnitsModel::ColRUser : ZlcUnitsModel::ColUser) == userName();
}

bool ZlcSelUnitsView::mayEditFocusedUnit() const
{
    // An administrator passes without the ownership test; other users need both the edit right and
    // their own unit.
    return isAdministrator() || (canEditUnits() && isFocusedUnitOwn());
}

bool ZlcSelUnitsView::mayChangeFocusedUnit() const
{
    // The flag is tested before the lot, so the lot query is spared once closed lots are
    // permitted. The permission replaces the lot test alone; rights and ownership still have to
    // hold.
    return nFocusedUnitID != 0 && (bEditClosedLots || isFocusedLotOpen()) && mayEditFocusedUnit();
}

// ---- editability ------------------------------------------------------------

void ZlcSelUnitsView::applyRowEditability()
{
    if (bEditClosedLots || isFocusedLotOpen()) {
        applyColumnEditability();
        return;
    }
    // A closed lot is decided before any right is looked at, so an administrator without the
    // permission also ends here. The open editor is posted before the column editors are reset.
    m_pView->postEditor();
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
}

void ZlcSelUnitsView::OnUpdateRowEditability()
{
    applyRowEditability();
}

// Sets the flag of each column from the general right, then lets narrower rules override it. The
// order matters: a later rule wins over an earlier one. For a user who is no administrator but
// owns the focused unit, "UnitID" ends false, "HwID" false and an unlisted column true.
void ZlcSelUnitsView::applyColumnEditability()
{
    static const QSet<QString> never = {"UnitID", "ObservCodes", "RObservCodes", "Processor",
                                        "Videocard1", "Videocard2", "IMEI"};
    static const QSet<QString> adminOnly = {"Exported", "User", "RUser", "HwID", "Created", "Audited", "RAudited"};
    static const QSet<QString> secondAudit = {"RGrade", "RObservNotes", "RUser", "RAudited"};
    const bool bAdmin = isAdministrator();
    const bool bMayEdit = mayEditFocusedUnit();
    const int row = m_pView->focusedRow();
    const bool bFocused = row >= 0 && m_pView->isDataRow(row);
    // Without double auditing the second audit's columns are locked for every row; with it, they
    // are locked while the focused unit has no RGrade.
    const bool bNoSecondAudit =
        !bDoubleAuditing || (bFocused && m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty());
    const QList<GridTableColumn *> columns = m_pView->columns();
    for (GridTableColumn *pColumn : columns) {
        const QString sName = pColumn->fieldName();
        bool bEditable = bMayEdit;
        if (never.contains(sName))
            bEditable = false;
        else if (adminOnly.contains(sName))
            bEditable = bAdmin;
        // The package column ignores ownership and depends on the package instead: a user with the
        // edit right may change it on another user's unit as long as the package is open.
        if (sName == QLatin1String("PackGroupNumber"))
            bEditable = canEditUnits() && isFocusedPackageOpen();
        // Comes last so that it also overrides the administrator's right to RUser and RAudited.
        if (bNoSecondAudit && secondAudit.contains(sName))
            bEditable = false;
        pColumn->setEditable(bEditable);
    }
}

void ZlcSelUnitsView::OnAskEditClosedLots()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QLatin1String(kTitle),
        tr("This lot is closed. Permit editing of closed lots? \n(Answer only applies in the current session of "
           "selected units)"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The flag belongs to this tab, so other tabs keep asking. With it set the lot no longer
    // matters, which is why the column rules can be applied directly.
    bEditClosedLots = true;
    applyColumnEditability();
}

// ---- observation codes ------------------------------------------------------

void ZlcSelUnitsView::editObservCodes(bool bSecondAudit)
{
    // Checked here as well as through the column flags, because a toolbar action or shortcut can
    // arrive without passing through a cell.
    if (!mayChangeFocusedUnit())
        return;
    if (bSecondAudit && m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty())
        return;
    // The units are read again only if the call reports true; otherwise the grid keeps its rows.
    if (ZlcUnitsGridColumns::editCodes(this, nFocusedUnitID, bSecondAudit))
        reloadUnits();
}

void ZlcSelUnitsView::OnEditObservCodes()
{
    editObservCodes(false);
}

void ZlcSelUnitsView::OnEditRObservCodes()
{
    editObservCodes(true);
}

void ZlcSelUnitsView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    ZlcUnitsGridColumns::openCodeLink(this, nFocusedUnitID, args, bDoubleAuditing);
}

// ---- devices, lots, exported mark -------------------------------------------

void ZlcSelUnitsView::OnShowDevices()
{
    // The dialog opens whatever the rights are; the last argument tells it whether this unit may
    // be changed.
    auto *pDialog = new ZlcDevicesDlg(this, nFocusedUnitID, mayChangeFocusedUnit());
    pDialog->setModal(true);
    pDialog->exec();
    pDialog->deleteLater();
}

void ZlcSelUnitsView::OnMoveToLot()
{
    if (lUnitIds.isEmpty())
        return;
    auto *pDialog = new ZlcSelectLotDlg(this);
    pDialog->setModal(true);
    const bool bChosen = pDialog->exec() == QDialog::Accepted;
    // Both values are fetched before the dialog is given up for deletion, as the question and the
    // statement below still need them.
    const quint32 nLotId = pDialog->returnLotIdField();
    const QString sNumber = pDialog->returnLotTextField();
    pDialog->deleteLater();
    if (!bChosen)
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, QLatin1String(kTitle),
        tr("Are you sure you want to move all units in the tab (%1) to lot %2? ").arg(lUnitIds.size()).arg(sNumber),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The UnitIDs go into the text because one placeholder cannot stand for a list; the "0" given
    // for an empty list keeps IN (...) valid SQL.
    query.prepare(QStringLiteral("UPDATE Units SET LotID = :lot WHERE UnitID IN (%1)").arg(validUnitIdList()));
    query.bindValue(QStringLiteral(":lot"), nLotId);
    if (!query.exec()) {
        QMessageBox::information(this, QLatin1String(kTitle), query.lastError().databaseText());
        return;
    }
    QMessageBox::information(this, QLatin1String(kTitle), tr("Units moved successfully"));
    // The rows are read again to show the new lot, and the signal lets listeners refresh their
    // lots. Neither happens after a failed update, which returns above.
    reloadUnits();
    emit OnRefreshLots();
}

void ZlcSelUnitsView::OnTempSetExp3()
{
    if (lUnitIds.isEmpty())
        return;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("UPDATE Units SET Exported = 3 WHERE UnitID IN (%1)").arg(validUnitIdList()))) {
        QMessageBox::information(this, QLatin1String(kTitle), query.lastError().databaseText());
        return;
    }
    QMessageBox::information(this, QLatin1String(kTitle), tr("Units updated successfully"));
}
