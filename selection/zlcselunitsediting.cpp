/*
 * Decides what the current user may change in the units grid and carries out the changes made
 * through dialogs or on a whole list of units. The rights come from the user's kind, the owner of
 * the focused row and the state of its lot; a null user has none. Editability is set on columns,
 * not on rows, so applyRowEditability() has to run again whenever the focus moves. Once given, the
 * permission to edit closed lots counts in both the row test and the dialogs' test.
 */
#include "selection/zlcselunitsediting.h"

#include <QMessageBox>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcdevicesdlg.h"
#include "lots/zlcselectlotdlg.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

const char kTitle[] = "Stalwen Manager";

QString userName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
}

} // namespace

ZlcSelUnitsEditing::ZlcSelUnitsEditing(QWidget *pPane, GridTableView *pView, ZlcUnitsGridColumns *pColumns,
                                       const UserEntry *pCurrentUser, bool bDoubleAuditing,
                                       std::function<quint32()> focusedUnit)
    : QObject(pPane)
    , m_pPane(pPane)
    , m_pView(pView)
    , m_pColumns(pColumns)
    , pCurrentUser(pCurrentUser)
    , bDoubleAuditing(bDoubleAuditing)
    , m_focusedUnit(std::move(focusedUnit))
{
}

// ---- the tests --------------------------------------------------------------

bool ZlcSelUnitsEditing::isAdministrator() const
{
    // Kinds 0 and 1 both count as administrators.
    return pCurrentUser && (pCurrentUser->kind() == 0 || pCurrentUser->kind() == 1);
}

bool ZlcSelUnitsEditing::canEditUnits() const
{
    return pCurrentUser && pCurrentUser->canEditUnits();
}

bool ZlcSelUnitsEditing::isFocusedLotOpen() const
{
    const quint32 nFocusedUnitID = m_focusedUnit();
    // 0 stands for no focused unit, which counts as not open, without a look at the lot.
    return nFocusedUnitID != 0 && UnitsGridSql::isUnitLotOpen(nFocusedUnitID);
}

bool ZlcSelUnitsEditing::isFocusedPackageOpen() const
{
    return UnitsGridSql::isUnitPackageOpen(m_focusedUnit());
}

// A unit with a second grade belongs to the second auditor: with User "a", RUser "b" and RGrade
// filled in, only "b" owns it. While RGrade is empty the first auditor does. A row without data
// has no owner.
bool ZlcSelUnitsEditing::isFocusedUnitOwn() const
{
    const int row = m_pView->focusedRow();
    if (row < 0 || !m_pView->isDataRow(row))
        return false;
    const bool bSecond = !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
    return m_pColumns->focusedCell(bSecond ? ZlcUnitsModel::ColRUser : ZlcUnitsModel::ColUser) == userName();
}

bool ZlcSelUnitsEditing::mayEditFocusedUnit() const
{
    return isAdministrator() || (canEditUnits() && isFocusedUnitOwn());
}

// The permission for closed lots replaces only the lot test; the user still needs the right to
// edit this unit.
bool ZlcSelUnitsEditing::mayChangeFocusedUnit() const
{
    return m_focusedUnit() != 0 && (bEditClosedLots || isFocusedLotOpen()) && mayEditFocusedUnit();
}

// ---- editability ------------------------------------------------------------

void ZlcSelUnitsEditing::applyRowEditability()
{
    if (bEditClosedLots || isFocusedLotOpen()) {
        applyColumnEditability();
        return;
    }
    // A value still being typed is posted before the column editors are reset.
    m_pView->postEditor();
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
}

// The rules run from general to special, and a later one overrides an earlier one. RUser, for
// example, is opened for an administrator by the adminOnly rule, then closed again by the last
// rule if the focused unit has no second grade. Reordering the tests changes the result.
void ZlcSelUnitsEditing::applyColumnEditability()
{
    static const QSet<QString> never = {"UnitID", "ObservCodes", "RObservCodes", "Processor",
                                        "Videocard1", "Videocard2", "IMEI"};
    static const QSet<QString> adminOnly = {"Exported", "User", "RUser", "HwID", "Created", "Audited", "RAudited"};
    static const QSet<QString> secondAudit = {"RGrade", "RObservNotes", "RUser", "RAudited"};
    const bool bAdmin = isAdministrator();
    const bool bMayEdit = mayEditFocusedUnit();
    const int row = m_pView->focusedRow();
    const bool bFocused = row >= 0 && m_pView->isDataRow(row);
    // Without a focused data row only the double auditing setting decides, since there is no grade
    // to look at.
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
        // Depends on the package instead of the lot's owner: a user with the edit right may change
        // it on another user's unit, and an administrator needs that right too.
        if (sName == QLatin1String("PackGroupNumber"))
            bEditable = canEditUnits() && isFocusedPackageOpen();
        if (bNoSecondAudit && secondAudit.contains(sName))
            bEditable = false;
        pColumn->setEditable(bEditable);
    }
}

void ZlcSelUnitsEditing::askEditClosedLots()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        m_pPane, QLatin1String(kTitle),
        tr("This lot is closed. Permit editing of closed lots? \n(Answer only applies in the current session of "
           "selected units)"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Nothing here takes the permission back, so the question is settled for the life of this
    // object. The columns are then set directly, as the lot's state no longer matters.
    bEditClosedLots = true;
    applyColumnEditability();
}

// ---- observation codes ------------------------------------------------------

bool ZlcSelUnitsEditing::editObservCodes(bool bSecondAudit)
{
    if (!mayChangeFocusedUnit())
        return false;
    // Second audit codes need a second grade first. False means here that no dialog was opened.
    if (bSecondAudit && m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty())
        return false;
    return ZlcUnitsGridColumns::editCodes(m_pPane, m_focusedUnit(), bSecondAudit);
}

void ZlcSelUnitsEditing::openCodeLink(EditorLinkEventArgs *pArgs)
{
    ZlcUnitsGridColumns::openCodeLink(m_pPane, m_focusedUnit(), pArgs, bDoubleAuditing);
}

// ---- devices, lots, exported mark -------------------------------------------

void ZlcSelUnitsEditing::showDevices()
{
    // The dialog opens for a unit the user may not change as well; the last argument tells it
    // which case it is.
    auto *pDialog = new ZlcDevicesDlg(m_pPane, m_focusedUnit(), mayChangeFocusedUnit());
    pDialog->setModal(true);
    pDialog->exec();
    pDialog->deleteLater();
}

// sUnitIdList has to be whole numbers joined by commas, as it becomes part of the statement.
// nCount only feeds the question and is not compared with the list. False covers a cancelled
// choice, a No and a failed update alike.
bool ZlcSelUnitsEditing::moveToLot(const QString &sUnitIdList, int nCount)
{
    auto *pDialog = new ZlcSelectLotDlg(m_pPane);
    pDialog->setModal(true);
    const bool bChosen = pDialog->exec() == QDialog::Accepted;
    // The lot is read before the dialog is given up, and used only if the choice was accepted.
    const quint32 nLotId = pDialog->returnLotIdField();
    const QString sNumber = pDialog->returnLotTextField();
    pDialog->deleteLater();
    if (!bChosen)
        return false;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        m_pPane, QLatin1String(kTitle),
        tr("Are you sure you want to move all units in the tab (%1) to lot %2? ").arg(nCount).arg(sNumber),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // A placeholder binds one value, not a list, so only the lot is bound. An empty list would
    // give "IN ()", which the server rejects, and its message is then shown.
    query.prepare(QStringLiteral("UPDATE Units SET LotID = :lot WHERE UnitID IN (%1)").arg(sUnitIdList));
    query.bindValue(QStringLiteral(":lot"), nLotId);
    if (!query.exec()) {
        QMessageBox::information(m_pPane, QLatin1String(kTitle), query.lastError().databaseText());
        return false;
    }
    QMessageBox::information(m_pPane, QLatin1String(kTitle), tr("Units moved successfully"));
    return true;
}

// Takes the same kind of list as moveToLot(), but asks nothing first. The mark is written whatever
// the column held before, and the caller gets no result: success and failure are only shown to the
// user.
void ZlcSelUnitsEditing::markExported(const QString &sUnitIdList)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("UPDATE Units SET Exported = 3 WHERE UnitID IN (%1)").arg(sUnitIdList))) {
        QMessageBox::information(m_pPane, QLatin1String(kTitle), query.lastError().databaseText());
        return;
    }
    QMessageBox::information(m_pPane, QLatin1String(kTitle), tr("Units updated successfully"));
}
