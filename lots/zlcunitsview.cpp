#include "lots/zlcunitsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcclientview.h"
#include "core/zlcgridsettings.h"
#include "lots/zlcpanecollapser.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

constexpr int kStylesDelayMs = 100;
constexpr int kFocusReportDelayMs = 10;
constexpr int kFilterOffFocusDelayMs = 5;

const char kLayoutName[] = "client_tbl_units";
const char kExpandedKey[] = "UnitsExpanded";
const int kColumnActivation = 48;
// From this many units on, a sort would keep the station busy for too long.
const int kSortingLimit = 5000;

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

bool recycleBinMode()
{
    return global() && global()->recycleBinMode();
}

QSqlDatabase database()
{
    return QSqlDatabase::database(global() ? global()->connectionName() : QString(), false);
}

} // namespace

ZlcUnitsView::ZlcUnitsView(ZlcClientView *pTab)
    : QWidget(pTab), m_pTab(pTab)
{
    buildForm();
    const ZlcPaneCollapser::Parts collapseParts{this, m_pTab, m_pBtnExpandUnits, m_pFrmThdr, m_pFrmMain, m_pFrmCtrls,
                                                m_pMainLayout, m_pHeaderSpacer};
    m_pCollapser = std::make_unique<ZlcPaneCollapser>(collapseParts, ZlcPaneCollapser::SizeMemory::SizeAtCollapse,
                                                      QLatin1String(kExpandedKey));
    setMinimumHeight(150);

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pUsers = new ZlcUsers(this);
    m_pUsers->load();
    m_pUser = m_pUsers->user(global() ? global()->userName() : QString());

    m_bAutoCreateUnits = readAutoCreateUnits();
    m_bDoubleAuditing = global() && global()->doubleAuditing();
    m_pFrmThdr->setStyleSheet(ZlxFrameStyle::sheet(m_pFrmThdr->objectName(), 0, QString()));
    m_pChkShowAudited->setChecked(true);
    m_pBtnRestore->setVisible(recycleBinMode());
    m_pCollapser->restoreState();

    createUnitsGrid();
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcUnitsView::OnResetUnitsGrid,
                                    &ZlcUnitsView::OnSaveGridSettings,
                                    &ZlcUnitsView::OnRestoreDefaultGridSettings);
    connectControls();
    updateControls();
}

ZlcUnitsView::~ZlcUnitsView()
{
    m_pCollapser->saveState();
}

// ---- construction steps ---------------------------------------------------

void ZlcUnitsView::createUnitsGrid()
{
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pView = m_pGrid->tableView();
    m_pModel = new ZlcUnitsModel(m_pGrid, m_bDoubleAuditing);
    m_pModel->setQuery(UnitsGridSql::emptyUnitsStatement(), database());
    m_pFrmUnits->layout()->addWidget(m_pGrid);
    m_pColumns = new ZlcUnitsGridColumns(m_pView, m_pModel, ZlcUnitsGridColumns::Options(), this);
    connect(m_pColumns, &ZlcUnitsGridColumns::codeButtonRowFocused, this, [this](int row) { m_nSavedRow = row; });
    connect(m_pColumns, &ZlcUnitsGridColumns::editCodesRequested, this, &ZlcUnitsView::editObservCodes);
    OnInitializeUnitsGrid();
    QTimer::singleShot(kStylesDelayMs, this, &ZlcUnitsView::OnSetStyles);

    connect(m_pView, &GridTableView::selectionChanged, this, &ZlcUnitsView::OnGridSelectionChanged);
    GridModelController *pController = m_pView->modelController();
    connect(pController, &GridModelController::changed, this, &ZlcUnitsView::OnModelChanged);
    connect(m_pView, &GridTableView::filterDeactivated, this, &ZlcUnitsView::OnGridFilterDeactivated);
    connect(m_pView, &GridTableView::editorStarting, this, &ZlcUnitsView::OnEditorStarting);
    connect(m_pView, &GridTableView::editorStopped, this, &ZlcUnitsView::OnEditorStopped);
    connect(m_pView, &GridTableView::rowDblClicked, this, &ZlcUnitsView::OnRowDblClicked);
    connect(m_pView, &GridTableView::editorLinkActivated, this, &ZlcUnitsView::OnActivateEditorLink);
}

bool ZlcUnitsView::readAutoCreateUnits() const
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT Type FROM Clients_Params WHERE Name = 'AutoCreateUnits'")) || !query.next())
        return false;
    return query.value(0).toInt() == 1;
}

void ZlcUnitsView::reloadGlobalParams()
{
    m_bAutoCreateUnits = readAutoCreateUnits();
    updateControls();
}

// ---- collapsing -----------------------------------------------------------

void ZlcUnitsView::OnToggleClicked(bool bChecked)
{
    m_pCollapser->toggle(bChecked);
}

// ---- loading --------------------------------------------------------------

void ZlcUnitsView::setLot(quint32 nLotID)
{
    m_pView->postEditor();
    m_nLotId = nLotID;
    OnFilterUnits();
    setLotList();
}

QString ZlcUnitsView::filterCondition() const
{
    if (global() && global()->duplicateDeletionMode())
        return QStringLiteral(
            " AND UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, Category, Didx, Refurbished, COUNT(*) as Cnt "
            "FROM Units_Devices GROUP BY UnitID, Category, Didx, Refurbished HAVING Cnt > 1 ) b ) ");
    const bool bAudited = m_pChkShowAudited->isChecked();
    const bool bPending = m_pChkShowPending->isChecked();
    if (bAudited && bPending)
        return QString();
    if (bAudited)
        return QStringLiteral(" AND Audited <> '2001-01-01 00:00:00' ");
    if (bPending)
        return QStringLiteral(" AND Audited = '2001-01-01 00:00:00' ");
    return QStringLiteral(" AND LotID = 0");
}

QStringList ZlcUnitsView::readDefectPictureKeys(const QString &sCondition) const
{
    // The keys name the live tables also in the recycle bin: binned units
    // show no blue codes.
    return ObsCodeLinks::readPictureKeys(
        QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 %2").arg(m_nLotId).arg(sCondition), m_bDoubleAuditing);
}

QString ZlcUnitsView::unitsQuery(const QString &sCondition) const
{
    const bool bBin = recycleBinMode();
    // The condition is one of the fixed texts above.
    return UnitsGridSql::unitsStatement(QStringLiteral("LotID = %1 %2").arg(QString::number(m_nLotId), sCondition),
                                        bBin ? QStringLiteral("Zap_Units") : QStringLiteral("Units"),
                                        bBin ? QStringLiteral("Zap_Units_Devices") : QStringLiteral("Units_Devices"));
}

void ZlcUnitsView::OnFilterUnits()
{
    const QString sCondition = filterCondition();
    m_pModel->setDefectPictureKeys(readDefectPictureKeys(sCondition));
    m_bLoading = true;
    m_pModel->setQuery(unitsQuery(sCondition), database());
    if (m_pModel->rowCount() > 0) {
        m_pView->clearSelection();
        m_pView->setFocusedRow(0);
        m_bLoading = false;
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcUnitsView::OnUnitFocus);
        return;
    }
    m_bLoading = false;
    m_nFocusedUnitId = 0;
    m_bSingleSelection = false;
    updateControls();
    emit OnUnitClicked(0);
}

void ZlcUnitsView::OnRefreshUnits()
{
    m_nSavedRow = m_pView->focusedRow();
    m_bRefreshPending = true;
    OnFilterUnits();
    OnRefreshPicturesCmb();
    OnRefreshPackNumberCmb();
    QTimer::singleShot(kRefocusDelayMs, this, &ZlcUnitsView::OnRefocusRow);
}

void ZlcUnitsView::OnUnitsCreated()
{
    emit OnUnitsAddRem();
    OnRefreshUnits();
}

void ZlcUnitsView::OnRefocusRow()
{
    if (m_nSavedRow >= 0 && m_nSavedRow < m_pView->rowCount())
        m_pView->setFocusedRow(m_nSavedRow);
}

// ---- selection ------------------------------------------------------------

void ZlcUnitsView::OnUnitFocus()
{
    OnGridSelectionChanged(m_pView->selection(), nullptr);
}

void ZlcUnitsView::OnGridFilterDeactivated()
{
    QTimer::singleShot(kFilterOffFocusDelayMs, this, &ZlcUnitsView::OnUnitFocus);
}

void ZlcUnitsView::OnGridSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection)
{
    Q_UNUSED(oldSelection)
    if (m_bLoading)
        return;
    const quint32 nPrevious = m_nFocusedUnitId;
    m_nFocusedUnitId = 0;
    m_bSingleSelection = false;
    if (m_pModel->rowCount() < 1 || m_pView->rowCount() < 1) {
        emit OnUnitClicked(0);
        return;
    }
    const int focused = m_pView->focusedRow();
    if (newSelection && newSelection->count() == 1 && focused >= 0 && m_pView->isDataRow(focused)) {
        const QStringList ids = selectedUnitIds();
        if (ids.isEmpty())
            return;
        m_nFocusedUnitId = ids.first().toUInt();
        m_bSingleSelection = true;
    }
    if (m_nFocusedUnitId != nPrevious)
        m_bClosedLotEditPermitted = false;
    updateControls();
    if (m_nFocusedUnitId != nPrevious || m_bRefreshPending) {
        m_bRefreshPending = false;
        emit OnUnitClicked(m_nFocusedUnitId);
    }
}

QStringList ZlcUnitsView::selectedUnitIds() const
{
    return m_pColumns->selectedUnitIds();
}

void ZlcUnitsView::OnAddToSelUnits()
{
    emit OnAddUnitsToSelectedUnits(selectedUnitIds());
}

// ---- controls -------------------------------------------------------------

bool ZlcUnitsView::isAdministrator() const
{
    return m_pUser && (m_pUser->kind() == 0 || m_pUser->kind() == 1);
}

bool ZlcUnitsView::isLotOpen() const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT Status FROM Lots WHERE LotID = :lot"));
    query.bindValue(QStringLiteral(":lot"), m_nLotId);
    if (!query.exec() || !query.next())
        return false;
    const int status = query.value(0).toInt();
    return status == 0 || status == 2;
}

void ZlcUnitsView::updateControls()
{
    const bool bRows = m_pModel && m_pModel->rowCount() > 0;
    if (recycleBinMode()) {
        m_pBtnRestore->show();
        m_pBtnRestore->setEnabled(bRows);
        for (QPushButton *pButton : {m_pBtnAddBlankUnits, m_pBtnAddPredefUnits, m_pBtnRemUnits, m_pBtnPrtLabel,
                                     m_pBtnPrtUnits, m_pBtnAddToSelUnits})
            pButton->setEnabled(false);
        return;
    }
    m_pBtnRestore->hide();
    const bool bLotOpen = isLotOpen();
    const bool bShown = m_nLotId != 0;
    const bool bCreate = m_pUser && m_pUser->canCreateUnits();
    m_pBtnAddBlankUnits->setEnabled(bShown && bLotOpen && bCreate && !m_bAutoCreateUnits);
    m_pBtnAddPredefUnits->setEnabled(bShown && bLotOpen && bCreate);
    m_pBtnRemUnits->setEnabled(bRows && bLotOpen
                               && (isAdministrator()
                                   || (m_pUser && m_pUser->canEditUnits() && isFocusedUnitAuditedByUser())));
    m_pBtnPrtUnits->setEnabled(bRows && m_bSingleSelection);
    m_pBtnPrtLabel->setEnabled(bRows);
    m_pBtnAddToSelUnits->setEnabled(bRows);
    m_pChkShowAudited->setEnabled(!m_bAutoCreateUnits);
    m_pChkShowPending->setEnabled(!m_bAutoCreateUnits);

    if (bLotOpen || !bShown || m_bClosedLotEditPermitted) {
        applyEditRights();
    } else {
        m_pView->postEditor();
        ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    }
    applySortingRule();
    update();
}

void ZlcUnitsView::applySortingRule()
{
    const bool bWasEnabled = m_pView->isSortingEnabled();
    const bool bEnable = m_pModel->rowCount() < kSortingLimit;
    if (!bEnable && m_pView->sortColumn())
        m_pView->clearSorting();
    m_pView->setSortingEnabled(bEnable);
    if (!bWasEnabled && bEnable)
        ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
}

// ---- grid settings --------------------------------------------------------

void ZlcUnitsView::OnInitializeUnitsGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    initColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    // Several units go to the bin, a selection or a report at once.
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    m_pView->setSortingEnabled(false);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    OnUpdateUserCols();
}

void ZlcUnitsView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcUnitsView::OnRestoreDefaultGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnInitializeUnitsGrid();
    setLot(m_nLotId);
}

void ZlcUnitsView::OnResetUnitsGrid()
{
    OnInitializeUnitsGrid();
    setLot(m_nLotId);
    ZlxQtitanGridCfg::resetGrid(m_pView);
}

void ZlcUnitsView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcUnitsView::OnModelChanged()
{
    OnUpdateUserCols();
}

// ---- user columns ---------------------------------------------------------

bool ZlcUnitsView::userColumnsHidden() const
{
    const QString sKey = QStringLiteral("UserColHidden/%1").arg(global() ? global()->userName() : QString());
    const bool bHidden = ZlcSettings::value(sKey, false).toBool();
    if (bHidden && isAdministrator()) {
        ZlcSettings::remove(sKey);
        return false;
    }
    return bHidden;
}

void ZlcUnitsView::hideUserColumns()
{
    m_pColumns->hideUserColumns();
}

void ZlcUnitsView::OnUpdateUserCols()
{
    if (userColumnsHidden())
        hideUserColumns();
}

void ZlcUnitsView::OnHideUserCols()
{
    hideUserColumns();
}

void ZlcUnitsView::applyServerIdRule()
{
    if (global() && global()->mainServerId().contains(QLatin1String("KORVAL")) && !isAdministrator())
        ZlcSettings::setValue(QStringLiteral("UserColHidden/%1").arg(global()->userName()), true);
    OnUpdateUserCols();
}
