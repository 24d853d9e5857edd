/*
 * Decides who may edit which column of the units grid and what the column editors offer.
 * setupColumns() has to run before an editor opens or a list is refreshed, because it creates the
 * lookup lists that those paths use unchecked. Column rights are worked out from the user and the
 * focused row, while editor signals narrow a list and later load it back. Code buttons and code
 * links lead to dialogs instead of cell editors. The permission for a closed lot is kept here
 * until forbidClosedLotEdit() takes it back.
 */
#include "lots/zlcunitsediting.h"

#include <QMessageBox>
#include <QSet>
#include <QWidget>

#include <utility>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"

namespace {

// The name is empty while there is no global object.
QString userName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
}

using namespace UnitsGridSql;

} // namespace

ZlcUnitsEditing::ZlcUnitsEditing(QWidget *pPane, GridTableView *pView, ZlcUnitsGridColumns *pColumns,
                                 const UserEntry *pUser, bool bDoubleAuditing, std::function<quint32()> lotId,
                                 std::function<quint32()> focusedUnitId)
    : QObject(pPane)
    , m_pPane(pPane)
    , m_pView(pView)
    , m_pColumns(pColumns)
    , m_pUser(pUser)
    , m_bDoubleAuditing(bDoubleAuditing)
    , m_lotId(std::move(lotId))
    , m_focusedUnitId(std::move(focusedUnitId))
{
    // Connected once here and not in setupColumns(), which runs again at every grid initialisation
    // and would double these connections.
    connect(m_pView, &GridTableView::editorStarting, this, &ZlcUnitsEditing::OnEditorStarting);
    connect(m_pView, &GridTableView::editorStopped, this, &ZlcUnitsEditing::OnEditorStopped);
    connect(m_pView, &GridTableView::editorLinkActivated, this, &ZlcUnitsEditing::OnActivateEditorLink);
    connect(m_pColumns, &ZlcUnitsGridColumns::editCodesRequested, this, &ZlcUnitsEditing::editObservCodes);
}

// Kinds 0 and 1 both count as administrator; without a user the answer is false.
bool ZlcUnitsEditing::isAdministrator() const
{
    return m_pUser && (m_pUser->kind() == 0 || m_pUser->kind() == 1);
}

// ---- columns --------------------------------------------------------------

void ZlcUnitsEditing::setupColumns()
{
    // The order matters: this call sets editor kinds back to Text, so the lists are bound after
    // it, and the rights come last because they overwrite the editable flag of each column.
    m_pColumns->setupColumns(m_bDoubleAuditing);
    setupLookupEditors();
    applyEditRights();
}

void ZlcUnitsEditing::setupLookupEditors()
{
    if (!m_pLists) {
        m_pLists = new ZlcUnitsLookupLists(this);
        // Where every lot has an ID this query matches no row, so the lot list starts empty until
        // loadLotList() or a lot editor fills it.
        ZlcUnitsLookupLists::load(m_pLists->lots(), QStringLiteral("SELECT LotID FROM Lots WHERE LotID IS NULL"));
    }
    // Bound on each call, although the lists are made once, since the grid's columns may have been
    // set up anew.
    m_pLists->bind(m_pView, false, true);
}

void ZlcUnitsEditing::loadLotList()
{
    const quint32 nLotId = m_lotId();
    // For a closed lot 12 the query ends in "LotID = 12", so that lot is the single choice.
    ZlcUnitsLookupLists::load(m_pLists->lots(),
                              UnitsGridSql::isLotOpen(nLotId) ? QLatin1String(kOpenLotsList)
                                                : QStringLiteral("SELECT LotID FROM Lots WHERE LotID = %1 ").arg(nLotId));
}

void ZlcUnitsEditing::refreshPictureList()
{
    ZlcUnitsLookupLists::load(m_pLists->pictures(), QLatin1String(kPictureList));
}

void ZlcUnitsEditing::refreshPackageList()
{
    ZlcUnitsLookupLists::load(m_pLists->packages(), QLatin1String(kOpenPackagesList));
}

// ---- rights ---------------------------------------------------------------

bool ZlcUnitsEditing::isFocusedUnitAuditedByUser() const
{
    const int row = m_pView->focusedRow();
    if (row < 0 || !m_pView->isDataRow(row))
        return false;
    // A filled second grade hands the unit to the second auditor: with User "A", RUser "B" and a
    // second grade set, B passes and A does not.
    const bool bSecond = !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
    const QString sUser = m_pColumns->focusedCell(bSecond ? ZlcUnitsModel::ColRUser : ZlcUnitsModel::ColUser);
    return sUser == userName();
}

bool ZlcUnitsEditing::isFocusedUnitPackageOpen() const
{
    return UnitsGridSql::isUnitPackageOpen(m_focusedUnitId());
}

// The result fits the row focused at the time of the call, so it has to be called again when the
// focus moves or the unit's audit changes.
void ZlcUnitsEditing::applyEditRights()
{
    const bool bAdmin = isAdministrator();
    const bool bEditRight = m_pUser && m_pUser->canEditUnits();
    const bool bMayEdit = bAdmin || (bEditRight && isFocusedUnitAuditedByUser());
    const bool bFocused = m_pView->focusedRow() >= 0 && m_pView->isDataRow(m_pView->focusedRow());
    // Without a focused row the second-audit columns follow their first rule alone.
    const bool bSecondAudit = m_bDoubleAuditing
                              && (!bFocused || !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty());

    // These stay closed to administrators too; the codes are changed through their dialog.
    const QSet<QString> never = {"UnitID", "ObservCodes", "RObservCodes", "DiskSize", "RAM", "Optical",
                                 "Processor", "Videocard1", "Videocard2", "IMEI"};
    const QSet<QString> adminOnly = {"Exported", "User", "HwID", "Created", "Audited"};
    const QList<GridTableColumn *> columns = m_pView->columns();
    for (GridTableColumn *pColumn : columns) {
        const QString sName = pColumn->fieldName();
        // Columns that no rule below names keep this general right.
        bool bEditable = bMayEdit;
        // The first match wins. An administrator without double auditing gets RUser as true &&
        // false, so it stays closed. The package number asks for the edit right and an open
        // package, whoever audited the unit, and the package is looked up for that column alone.
        if (never.contains(sName))
            bEditable = false;
        else if (adminOnly.contains(sName))
            bEditable = bAdmin;
        else if (sName == QLatin1String("RUser") || sName == QLatin1String("RAudited"))
            bEditable = bAdmin && bSecondAudit;
        else if (sName == QLatin1String("RGrade") || sName == QLatin1String("RObservNotes"))
            bEditable = bMayEdit && bSecondAudit;
        else if (sName == QLatin1String("PackGroupNumber"))
            bEditable = bEditRight && isFocusedUnitPackageOpen();
        pColumn->setEditable(bEditable);
    }
}

// ---- editors --------------------------------------------------------------

void ZlcUnitsEditing::OnEditorStarting(EditorEventArgs *pArgs)
{
    // The package check is handed over as a function, so its lookup runs only if the list needs
    // it.
    if (pArgs && pArgs->column())
        m_pColumns->loadEditingList(m_pLists, pArgs->column()->modelColumn(),
                                    [this] { return isFocusedUnitPackageOpen(); });
}

void ZlcUnitsEditing::OnEditorStopped(EditorEventArgs *pArgs)
{
    if (pArgs && pArgs->column())
        m_pColumns->loadRestingList(m_pLists, pArgs->column()->modelColumn());
}

void ZlcUnitsEditing::confirmClosedLotEdit()
{
    const quint32 nLotId = m_lotId();
    // Lot 0 means there is no lot to ask about, and a permission already given is not asked for
    // twice.
    if (nLotId == 0 || UnitsGridSql::isLotOpen(nLotId) || m_bClosedLotEditPermitted)
        return;
    if (!isAdministrator() && !(m_pUser && m_pUser->canEditUnits()))
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        m_pPane, tr("Stalwen Manager"), tr("This unit belongs to a closed lot. Do you want to edit it anyway?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Set before the signal, so that its receivers already find closedLotEditPermitted() true. The
    // rights are refreshed before showEditor(), which then meets the flags of the row focused now.
    m_bClosedLotEditPermitted = true;
    applyEditRights();
    m_pView->showEditor();
    emit closedLotEditConfirmed();
}

// ---- observation codes ----------------------------------------------------

bool ZlcUnitsEditing::mayEditObservCodes(bool bSecondAudit) const
{
    // The code columns are closed to cell editing, so the column rights do not guard the dialog
    // and the conditions are checked here: a focused unit, an open lot or the given permission,
    // and the user's right to the unit.
    if (m_focusedUnitId() == 0)
        return false;
    if (!UnitsGridSql::isLotOpen(m_lotId()) && !m_bClosedLotEditPermitted)
        return false;
    if (!isAdministrator() && !(m_pUser && m_pUser->canEditUnits() && isFocusedUnitAuditedByUser()))
        return false;
    // Second-audit codes need a second grade first.
    return !bSecondAudit || !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
}

void ZlcUnitsEditing::editObservCodes(bool bSecondAudit)
{
    // Checked when the request arrives, which is a moment after the click, against the unit
    // focused by then.
    if (!mayEditObservCodes(bSecondAudit))
        return;
    if (!ZlcUnitsGridColumns::editCodes(m_pPane, m_focusedUnitId(), bSecondAudit))
        return;
    emit codesEdited();
}

void ZlcUnitsEditing::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    // A null event, a missing column or unit 0 is turned away by openCodeLink() itself.
    ZlcUnitsGridColumns::openCodeLink(m_pPane, m_focusedUnitId(), args, m_bDoubleAuditing);
}
