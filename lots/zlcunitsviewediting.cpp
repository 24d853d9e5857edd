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
#include "lots/obscodelinks.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/cellbuttonclickeventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

QString userName()
{
    return ZlcGlobal::instance() ? ZlcGlobal::instance()->userName() : QString();
}

const char kOpenLotsList[] = "SELECT LotID FROM Lots WHERE Status = 0 OR Status = 2 ORDER BY LotID";
const char kProductList[] =
    "SELECT Name FROM Clients_Products union select distinct ProductType as Name from Units ORDER BY Name";
const char kManufacturerList[] =
    "SELECT Name FROM Clients_Manufacturers union select distinct Manufacturer as Name from Units ORDER BY Name";
const char kPictureList[] = "SELECT ID FROM Clients_Pictures ORDER BY ID";
const char kGradeRestingList[] =
    "SELECT '' AS Name UNION SELECT Name FROM Clients_Grade  union select distinct binary(Grade) as Name from Units "
    " union select distinct binary(RGrade) as Name from Units ORDER BY Name ";
const char kGradeEditingList[] = "SELECT '' AS Name UNION SELECT Name FROM Clients_Grade";
const char kUserStartList[] =
    "select UserName from Users union select distinct binary(User) as UserName from Units  union select distinct "
    "binary(RUser) from Units as UserName ORDER BY UserName";
const char kUserRestingList[] =
    "select UserName from Users union select distinct binary(User) from Units as UserName  union select distinct "
    "binary(RUser) from Units as UserName ORDER BY UserName";
const char kUserEditingList[] = "SELECT UserName FROM Users ORDER BY UserName";
const char kAllPackagesList[] = "SELECT PackGroupNumber FROM Units_Packaging ORDER BY PackGroupNumber";
const char kOpenPackagesList[] =
    "SELECT PackGroupNumber FROM Units_Packaging WHERE Status = 'Open' ORDER BY PackGroupNumber";

struct ColumnSpec {
    const char *pName;
    const char *pCaption;
    int width;
};

const ColumnSpec kColumns[] = {
    {"UnitID", "Unit ID", 70}, {"LotID", "Lot ID", 70}, {"ProductType", "Product type", 130},
    {"Manufacturer", "Manufacturer", 130}, {"Model", "Model", 130}, {"PartNumber", "Part number", 80},
    {"SerialNumber", "Serial number", 100}, {"Chassis", "Chassis", 80}, {"Exported", "Exported", 80},
    {"PictureID", "Picture ID", 80}, {"AssetTag", "Asset tag", 80}, {"Grade", "Grade", 80},
    {"ObservCodes", "Observations", 120}, {"ObservNotes", "Comments", 120}, {"OSRestored", "OS installed", 80},
    {"RGrade", "Ref. Grade", 80}, {"RObservCodes", "Ref. Observations", 120}, {"RObservNotes", "Ref. Comments", 120},
    {"WarehLocation", "Warehouse loc.", 80}, {"PackGroupType", "Pack type", 80}, {"PackGroupNumber", "Pack #", 80},
    {"User", "User", 80}, {"RUser", "Ref. User", 80}, {"HwID", "Hw ID", 80}, {"Created", "Created", 100},
    {"Audited", "Audited", 100}, {"RAudited", "Ref. Audited", 100}, {"DiskSize", "Disk Size", 100},
    {"RAM", "RAM", 100}, {"Optical", "Optical", 100}, {"Processor", "Processor", 120},
    {"Videocard1", "Videocard 1", 120}, {"Videocard2", "Videocard 2", 120}, {"IMEI", "IMEI", 100},
};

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
    for (const ColumnSpec &spec : kColumns) {
        if (GridTableColumn *pColumn = column(spec.pName)) {
            pColumn->setCaption(tr(spec.pCaption));
            pColumn->setWidth(spec.width);
            pColumn->setEditorKind(GridEditorKind::Text);
        }
    }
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

QSqlQueryModel *ZlcUnitsView::makeListModel(const QString &sQuery)
{
    auto *pList = new QSqlQueryModel(this);
    loadList(pList, sQuery);
    return pList;
}

void ZlcUnitsView::loadList(QSqlQueryModel *pList, const QString &sQuery) const
{
    // A failing list leaves its combo empty.
    pList->setQuery(sQuery, database());
    if (pList->lastError().isValid())
        pList->clear();
}

QStandardItemModel *ZlcUnitsView::makeFixedList(const QString &sHeader, const QStringList &lItems)
{
    auto *pList = new QStandardItemModel(0, 1, this);
    pList->setHeaderData(0, Qt::Horizontal, sHeader, Qt::EditRole);
    for (const QString &sItem : lItems)
        pList->appendRow(new QStandardItem(sItem));
    return pList;
}

void ZlcUnitsView::setComboColumn(const char *pName, QAbstractItemModel *pList, const QString &sListColumn)
{
    GridTableColumn *pColumn = column(pName);
    if (!pColumn)
        return;
    pColumn->setEditorKind(GridEditorKind::ComboBox);
    pColumn->setComboList(pList, sListColumn);
}

void ZlcUnitsView::setupLookupEditors()
{
    // The lists outlive a grid initialisation; only the first one makes them.
    if (!m_pLotList) {
        m_sLotListQuery = QStringLiteral("SELECT LotID FROM Lots WHERE LotID IS NULL");
        m_pLotList = makeListModel(m_sLotListQuery);
        m_pProductList = makeListModel(QLatin1String(kProductList));
        m_pManufacturerList = makeListModel(QLatin1String(kManufacturerList));
        m_pPictureList = makeListModel(QLatin1String(kPictureList));
        m_pGradeList = makeListModel(QLatin1String(kGradeRestingList));
        m_pUserList = makeListModel(QLatin1String(kUserStartList));
        m_pPackNumberList = makeListModel(QLatin1String(kAllPackagesList));
        m_pChassisList = makeFixedList(QStringLiteral("Chassis"),
                                       {"ALL IN ONE", "BLADE", "DESKTOP", "HANDHELD", "LAPTOP", "MIDI TOWER",
                                        "MINI TOWER", "RACK", "SERVER", "SFF", "TABLET", "TABLET PC", "TINY", "TOWER",
                                        "USDT"});
        m_pExportedList = makeFixedList(QStringLiteral("Exported"), {"0", "1", "2", "3"});
        m_pPackTypeList = makeFixedList(QStringLiteral("PackType"), {"Box", "Pallet", "Other"});
    }
    setComboColumn("LotID", m_pLotList, QStringLiteral("LotID"));
    setComboColumn("ProductType", m_pProductList, QStringLiteral("Name"));
    setComboColumn("Manufacturer", m_pManufacturerList, QStringLiteral("Name"));
    setComboColumn("Chassis", m_pChassisList, QStringLiteral("Chassis"));
    setComboColumn("Exported", m_pExportedList, QStringLiteral("Exported"));
    setComboColumn("PictureID", m_pPictureList, QStringLiteral("ID"));
    setComboColumn("Grade", m_pGradeList, QStringLiteral("Name"));
    setComboColumn("RGrade", m_pGradeList, QStringLiteral("Name"));
    setComboColumn("PackGroupType", m_pPackTypeList, QStringLiteral("PackType"));
    setComboColumn("PackGroupNumber", m_pPackNumberList, QStringLiteral("PackGroupNumber"));
    setComboColumn("User", m_pUserList, QStringLiteral("UserName"));
    setComboColumn("RUser", m_pUserList, QStringLiteral("UserName"));
    if (GridTableColumn *pChassis = column("Chassis"))
        pChassis->setComboTyping(true);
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
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT Status FROM Units_Packaging INNER JOIN Units ON "
                                 "Units_Packaging.PackGroupNumber = Units.PackGroupNumber WHERE Units.UnitID = :unit"));
    query.bindValue(QStringLiteral(":unit"), m_nFocusedUnitId);
    // A failure must not open an editor the rule would refuse.
    if (!query.exec())
        return false;
    if (!query.next())
        return true;
    return query.value(0).toString() == QLatin1String("Open");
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
