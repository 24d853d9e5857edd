// The units grid's columns and combo lists as the pane sets them, who may
// edit which column, the closed-lot confirmation and the codes' dialogs.
#include "lots/zlcunitsview.h"

#include <QMessageBox>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>
#include <QSqlError>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "core/columnlengths.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

// Gives an empty string when there is no ZlcGlobal instance, so callers need no check of their
// own.
QString userName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
}

using namespace UnitsGridSql;

} // namespace

GridTableColumn *ZlcUnitsView::column(const char *pName) const
{
    return m_pView->columnByName(QLatin1String(pName));
}

// ---- columns --------------------------------------------------------------

void ZlcUnitsView::initColumns()
{
    // The rights come last because they set the editable flag of each column in the view, whatever
    // the steps before left there.
    m_pColumns->setupColumns(m_bDoubleAuditing);
    setupLookupEditors();
    applyEditRights();
}

void ZlcUnitsView::setupLookupEditors()
{
    // The lists outlive a grid initialisation; only the first one makes them.
    if (!m_pLists) {
        m_pLists = new ZlcUnitsLookupLists(this);
        // This query matches only null LotIDs, so the list offers no lot number until setLotList()
        // loads it.
        ZlcUnitsLookupLists::load(m_pLists->lots(), QStringLiteral("SELECT LotID FROM Lots WHERE LotID IS NULL"));
    }
    // Binding stands outside the condition, since every initialisation has to tie the kept lists
    // to the view's columns again.
    m_pLists->bind(m_pView, false, true);
}

void ZlcUnitsView::setLotList()
{
    // A unit of an open lot can choose among the open lots, while a closed lot offers only itself:
    // with m_nLotId 57 the query ends in "WHERE LotID = 57".
    m_sLotListQuery = isLotOpen() ? QLatin1String(kOpenLotsList)
                                  : QStringLiteral("SELECT LotID FROM Lots WHERE LotID = %1 ").arg(m_nLotId);
    ZlcUnitsLookupLists::load(m_pLists->lots(), m_sLotListQuery);
}

void ZlcUnitsView::OnRefreshPicturesCmb()
{
    ZlcUnitsLookupLists::load(m_pLists->pictures(), QLatin1String(kPictureList));
}

void ZlcUnitsView::OnRefreshPackNumberCmb()
{
    ZlcUnitsLookupLists::load(m_pLists->packages(), QLatin1String(kOpenPackagesList));
}

// ---- rights ---------------------------------------------------------------

bool ZlcUnitsView::isFocusedUnitAuditedByUser() const
{
    const int row = m_pView->focusedRow();
    // A negative row means no focus, and a row without data has no auditor to compare.
    if (row < 0 || !m_pView->isDataRow(row))
        return false;
    // A filled RGrade marks a second audit, and from then on RUser counts instead of User. If A
    // did the first audit and B the second, the answer is true for B and false for A.
    const bool bSecond = !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
    const QString sUser = m_pColumns->focusedCell(bSecond ? ZlcUnitsModel::ColRUser : ZlcUnitsModel::ColUser);
    return sUser == userName();
}

bool ZlcUnitsView::isFocusedUnitPackageOpen() const
{
    return UnitsGridSql::isUnitPackageOpen(m_nFocusedUnitId);
}

// The flags belong to whole columns, but the rules read the focused row. The result therefore fits
// that row only and has to be worked out again when the focus moves to another unit.
void ZlcUnitsView::applyEditRights()
{
    const bool bAdmin = isAdministrator();
    const bool bEditRight = m_pUser && m_pUser->canEditUnits();
    // Administrators may edit any unit; others need both the edit right and to be the auditor who
    // counts for the focused unit.
    const bool bMayEdit = bAdmin || (bEditRight && isFocusedUnitAuditedByUser());
    const bool bFocused = m_pView->focusedRow() >= 0 && m_pView->isDataRow(m_pView->focusedRow());
    // Without a focused row the second-audit columns follow their first rule alone.
    const bool bSecondAudit = m_bDoubleAuditing
                              && (!bFocused || !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty());

    // These fields are closed even to administrators; the two code columns change through the
    // dialog that editObservCodes() opens. Names are compared exactly, and a field that no branch
    // below names follows bMayEdit, so a new read-only column must be added here.
    const QSet<QString> never = {"UnitID", "ObservCodes", "RObservCodes", "DiskSize", "RAM", "Optical",
                                 "Processor", "Videocard1", "Videocard2", "IMEI"};
    const QSet<QString> adminOnly = {"Exported", "User", "HwID", "Created", "Audited"};
    const QList<GridTableColumn *> columns = m_pView->columns();
    for (GridTableColumn *pColumn : columns) {
        const QString sName = pColumn->fieldName();
        bool bEditable = bMayEdit;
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
        // PackGroupNumber is the one column that follows bEditRight and the state of the package
        // instead of bMayEdit, so who audited the unit does not matter for it.
        pColumn->setEditable(bEditable);
    }
}

// ---- editors --------------------------------------------------------------

void ZlcUnitsView::OnEditorStarting(EditorEventArgs *pArgs)
{
    // The package test is handed over as a function, which leaves it to loadEditingList() whether
    // and when to ask.
    if (pArgs && pArgs->column())
        m_pColumns->loadEditingList(m_pLists, pArgs->column()->modelColumn(),
                                    [this] { return isFocusedUnitPackageOpen(); });
}

void ZlcUnitsView::OnEditorStopped(EditorEventArgs *pArgs)
{
    // Counterpart of OnEditorStarting(): the column's list goes back to its resting content once
    // the editor closes.
    if (pArgs && pArgs->column())
        m_pColumns->loadRestingList(m_pLists, pArgs->column()->modelColumn());
}

void ZlcUnitsView::OnRowDblClicked(RowClickEventArgs *pArgs)
{
    Q_UNUSED(pArgs)
    if (m_nLotId == 0 || isLotOpen() || m_bClosedLotEditPermitted)
        return;
    // A user without the edit right is not asked, as a yes would not give that right.
    if (!isAdministrator() && !(m_pUser && m_pUser->canEditUnits()))
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Stalwen Manager"), tr("This unit belongs to a closed lot. Do you want to edit it anyway?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // The flag spares further double clicks the question and lets mayEditObservCodes() pass for a
    // closed lot.
    m_bClosedLotEditPermitted = true;
    applyEditRights();
    m_pView->showEditor();
    emit OnPermitEditClosedLot();
}

// ---- observation codes ----------------------------------------------------

bool ZlcUnitsView::mayEditObservCodes(bool bSecondAudit) const
{
    // Checks run from the unit to the lot to the user. After a second audit the first auditor
    // fails the user check even for the first audit's codes, because isFocusedUnitAuditedByUser()
    // then compares RUser.
    if (m_nFocusedUnitId == 0)
        return false;
    if (!isLotOpen() && !m_bClosedLotEditPermitted)
        return false;
    if (!isAdministrator() && !(m_pUser && m_pUser->canEditUnits() && isFocusedUnitAuditedByUser()))
        return false;
    // Second-audit codes need a second audit, which a filled RGrade shows; first-audit codes have
    // no such condition.
    return !bSecondAudit || !m_pColumns->focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
}

void ZlcUnitsView::editObservCodes(bool bSecondAudit)
{
    if (!mayEditObservCodes(bSecondAudit))
        return;
    // A false result ends here, which saves a reload and keeps the focus where it is.
    if (!ZlcUnitsGridColumns::editCodes(this, m_nFocusedUnitId, bSecondAudit))
        return;
    OnRefreshUnits();
    // The reload reports its own first row a little later, so focusing the edited row at once
    // would be overridden. The pane is the timer's context, so nothing is called if it is
    // destroyed within the 200 ms.
    QTimer::singleShot(kRefocusDelayMs, this, &ZlcUnitsView::OnRefocusRow);
}

void ZlcUnitsView::OnEditObservCodes()
{
    editObservCodes(false);
}

void ZlcUnitsView::OnEditRObservCodes()
{
    editObservCodes(true);
}

void ZlcUnitsView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    ZlcUnitsGridColumns::openCodeLink(this, m_nFocusedUnitId, args, m_bDoubleAuditing);
}
