// The units grid's columns, their combo lists, who may edit which column,
// and the closed-lot confirmation.
#include "lots/zlcunitsview.h"

#include <QMessageBox>
#include <QTimer>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSet>
#include <QSqlError>
#include <QSqlQueryModel>
#include <QStandardItemModel>

#include "app/userentry.h"
#include "app/zlcglobal.h"
#include "defects/obscodes.h"
#include "defects/zlceditobscodesdlg.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "app/columnlengths.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcunitslookuplists.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

QString userName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
}

using namespace UnitsGridSql;
const char *const kUserStartList = kUserShowingList;
const char *const kUserRestingList = kUserShowingList;
const char *const kGradeRestingList = kGradeShowingList;

} // namespace

GridTableColumn *ZlcUnitsView::column(const char *pName) const
{
    return m_pView->columnByName(QLatin1String(pName));
}

QString ZlcUnitsView::focusedCell(int modelColumn) const
{
    const int row = m_pView->focusedRow();
    if (row < 0 || !m_pView->isDataRow(row))
        return QString();
    return m_pView->modelIndex(row, modelColumn).data(Qt::EditRole).toString();
}

// ---- columns --------------------------------------------------------------

void ZlcUnitsView::initColumns()
{
    for (const UnitsGridSql::ColumnSpec &spec : UnitsGridSql::kColumns) {
        if (GridTableColumn *pColumn = column(spec.pName)) {
            pColumn->setCaption(tr(spec.pCaption));
            pColumn->setWidth(spec.width);
            pColumn->setEditorKind(GridEditorKind::Text);
        }
    }
    applyColumnLengths(m_pView, "Units");
    QList<const char *> hidden = {"Exported", "HwID", "WarehLocation", "PackGroupType", "PackGroupNumber",
                                  "DiskSize", "RAM", "Optical"};
    if (!m_bDoubleAuditing)
        hidden << "RGrade" << "RObservCodes" << "RObservNotes" << "RUser" << "RAudited";
    for (const char *pName : hidden)
        if (GridTableColumn *pColumn = column(pName))
            pColumn->setVisible(false);
    for (const char *pName : {"Created", "Audited", "RAudited"})
        if (GridTableColumn *pColumn = column(pName))
            pColumn->setEditorKind(GridEditorKind::DateTime);
    for (const char *pName : {"ObservCodes", "RObservCodes"}) {
        if (GridTableColumn *pColumn = column(pName)) {
            pColumn->setEditorKind(GridEditorKind::Memo);
            pColumn->setHtml(true);
            pColumn->setEditable(false);
        }
    }
    if (GridTableColumn *pCodes = column("ObservCodes")) {
        pCodes->setCellButton(GridCellButton::FocusedRow);
        connect(pCodes, &GridTableColumn::buttonClicked, this, &ZlcUnitsView::OnObsCodeTblCellBtnClicked);
    }
    if (GridTableColumn *pRCodes = column("RObservCodes"); pRCodes && m_bDoubleAuditing) {
        pRCodes->setCellButton(GridCellButton::FocusedRow);
        connect(pRCodes, &GridTableColumn::buttonClicked, this, &ZlcUnitsView::OnRObsCodeTblCellBtnClicked);
    }
    setupLookupEditors();
    applyEditRights();
    if (GridTableColumn *pUnitId = column("UnitID"))
        pUnitId->setFooterSummary(GridSummary::Count);
    m_pView->setFooterVisible(true);
}

void ZlcUnitsView::loadList(QSqlQueryModel *pList, const QString &sQuery) const
{
    ZlcUnitsLookupLists::load(pList, sQuery);
}

void ZlcUnitsView::setupLookupEditors()
{
    // The lists outlive a grid initialisation; only the first one makes them.
    if (!m_pLists) {
        m_pLists = new ZlcUnitsLookupLists(this);
        m_pLotList = m_pLists->lots();
        m_pProductList = m_pLists->products();
        m_pManufacturerList = m_pLists->manufacturers();
        m_pPictureList = m_pLists->pictures();
        m_pGradeList = m_pLists->grades();
        m_pUserList = m_pLists->users();
        m_pPackNumberList = m_pLists->packages();
        loadList(m_pLotList, QStringLiteral("SELECT LotID FROM Lots WHERE LotID IS NULL"));
    }
    m_pLists->bind(m_pView, false, true);
}

void ZlcUnitsView::setLotList()
{
    m_sLotListQuery = isLotOpen() ? QLatin1String(kOpenLotsList)
                                  : QStringLiteral("SELECT LotID FROM Lots WHERE LotID = %1 ").arg(m_nLotId);
    loadList(m_pLotList, m_sLotListQuery);
}

void ZlcUnitsView::OnRefreshPicturesCmb()
{
    loadList(m_pPictureList, QLatin1String(kPictureList));
}

void ZlcUnitsView::OnRefreshPackNumberCmb()
{
    loadList(m_pPackNumberList, QLatin1String(kOpenPackagesList));
}

// ---- rights ---------------------------------------------------------------

bool ZlcUnitsView::isFocusedUnitAuditedByUser() const
{
    const int row = m_pView->focusedRow();
    if (row < 0 || !m_pView->isDataRow(row))
        return false;
    const bool bSecond = !focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
    const QString sUser = focusedCell(bSecond ? ZlcUnitsModel::ColRUser : ZlcUnitsModel::ColUser);
    return sUser == userName();
}

bool ZlcUnitsView::isFocusedUnitPackageOpen() const
{
    return UnitsGridSql::isUnitPackageOpen(m_nFocusedUnitId);
}

bool ZlcUnitsView::hasDefectPictures(quint32 nUnitID, const QString &sCode, bool bSecondAudit) const
{
    return ObsCodes::unitHasPictureRow(nUnitID, sCode, m_bDoubleAuditing, bSecondAudit);
}

void ZlcUnitsView::applyEditRights()
{
    const bool bAdmin = isAdministrator();
    const bool bEditRight = m_pUser && m_pUser->canEditUnits();
    const bool bMayEdit = bAdmin || (bEditRight && isFocusedUnitAuditedByUser());
    const bool bFocused = m_pView->focusedRow() >= 0 && m_pView->isDataRow(m_pView->focusedRow());
    // Without a focused row the second-audit columns follow their first rule alone.
    const bool bSecondAudit = m_bDoubleAuditing
                              && (!bFocused || !focusedCell(ZlcUnitsModel::ColRGrade).isEmpty());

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
        pColumn->setEditable(bEditable);
    }
}

// ---- editors --------------------------------------------------------------

void ZlcUnitsView::OnEditorStarting(EditorEventArgs *pArgs)
{
    if (!pArgs || !pArgs->column())
        return;
    switch (pArgs->column()->modelColumn()) {
    case ZlcUnitsModel::ColLotId:
        loadList(m_pLotList, QLatin1String(kOpenLotsList));
        break;
    case ZlcUnitsModel::ColProductType:
        loadList(m_pProductList, QLatin1String(kProductList));
        break;
    case ZlcUnitsModel::ColManufacturer:
        loadList(m_pManufacturerList, QLatin1String(kManufacturerList));
        break;
    case ZlcUnitsModel::ColPictureId:
        OnRefreshPicturesCmb();
        break;
    case ZlcUnitsModel::ColGrade:
    case ZlcUnitsModel::ColRGrade:
        loadList(m_pGradeList, QLatin1String(kGradeEditingList));
        break;
    case ZlcUnitsModel::ColPackGroupNumber:
        if (isFocusedUnitPackageOpen())
            OnRefreshPackNumberCmb();
        break;
    case ZlcUnitsModel::ColUser:
    case ZlcUnitsModel::ColRUser:
        loadList(m_pUserList, QLatin1String(kUserEditingList));
        break;
    default:
        break;
    }
}

void ZlcUnitsView::OnEditorStopped(EditorEventArgs *pArgs)
{
    if (!pArgs || !pArgs->column())
        return;
    switch (pArgs->column()->modelColumn()) {
    case ZlcUnitsModel::ColGrade:
    case ZlcUnitsModel::ColRGrade:
        loadList(m_pGradeList, QLatin1String(kGradeRestingList));
        break;
    case ZlcUnitsModel::ColPackGroupNumber:
        loadList(m_pPackNumberList, QLatin1String(kAllPackagesList));
        break;
    case ZlcUnitsModel::ColUser:
    case ZlcUnitsModel::ColRUser:
        loadList(m_pUserList, QLatin1String(kUserRestingList));
        break;
    default:
        break;
    }
}

void ZlcUnitsView::OnRowDblClicked(RowClickEventArgs *pArgs)
{
    Q_UNUSED(pArgs)
    if (m_nLotId == 0 || isLotOpen() || m_bClosedLotEditPermitted)
        return;
    if (!isAdministrator() && !(m_pUser && m_pUser->canEditUnits()))
        return;
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr("Stalwen Manager"), tr("This unit belongs to a closed lot. Do you want to edit it anyway?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    m_bClosedLotEditPermitted = true;
    applyEditRights();
    m_pView->showEditor();
    emit OnPermitEditClosedLot();
}

// ---- observation codes ----------------------------------------------------

bool ZlcUnitsView::mayEditObservCodes(bool bSecondAudit) const
{
    if (m_nFocusedUnitId == 0)
        return false;
    if (!isLotOpen() && !m_bClosedLotEditPermitted)
        return false;
    if (!isAdministrator() && !(m_pUser && m_pUser->canEditUnits() && isFocusedUnitAuditedByUser()))
        return false;
    return !bSecondAudit || !focusedCell(ZlcUnitsModel::ColRGrade).isEmpty();
}

void ZlcUnitsView::editObservCodes(bool bSecondAudit)
{
    if (!mayEditObservCodes(bSecondAudit))
        return;
    auto *pDialog = new ZlcEditObsCodesDlg(this, m_nFocusedUnitId, QString(), bSecondAudit, false);
    const int result = pDialog->exec();
    pDialog->deleteLater();
    if (result != QDialog::Accepted)
        return;
    OnRefreshUnits();
    QTimer::singleShot(200, this, &ZlcUnitsView::OnRefocusRow);
}

void ZlcUnitsView::OnEditObservCodes()
{
    editObservCodes(false);
}

void ZlcUnitsView::OnEditRObservCodes()
{
    editObservCodes(true);
}

void ZlcUnitsView::focusButtonRow(CellButtonClickEventArgs *pArgs)
{
    if (!pArgs)
        return;
    if (pArgs->row() != m_pView->focusedRow())
        m_pView->setFocusedRow(pArgs->row());
    m_nSavedRow = pArgs->row();
}

void ZlcUnitsView::OnObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args)
{
    focusButtonRow(args);
    // After the focus change has been handled.
    QTimer::singleShot(200, this, &ZlcUnitsView::OnEditObservCodes);
}

void ZlcUnitsView::OnRObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args)
{
    focusButtonRow(args);
    QTimer::singleShot(200, this, &ZlcUnitsView::OnEditRObservCodes);
}

void ZlcUnitsView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    if (!args || !args->column() || m_nFocusedUnitId == 0)
        return;
    const QString sCode = ObsCodeLinks::codeOfLink(args->href());
    const bool bSecondAudit = args->column()->caption() != QLatin1String("Observations");
    QDialog *pDialog = nullptr;
    if (hasDefectPictures(m_nFocusedUnitId, sCode, bSecondAudit))
        pDialog = new ZlcUnitDefectPictures(this, m_nFocusedUnitId, sCode, bSecondAudit ? 1 : 0);
    else
        pDialog = new ZlcUnitDefectDlg(this, m_nFocusedUnitId, sCode);
    pDialog->exec();
    pDialog->deleteLater();
}
