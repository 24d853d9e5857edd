#include "lots/zlclotsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "lots/zlcclientview.h"
#include "core/zlcgridsettings.h"
#include "lots/lotslistsql.h"
#include "lots/zlclotsmodel.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcpanecollapser.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxstatusdelegate.h"
#include "widgets/zlxthemeicon.h"

namespace {

constexpr int kStylesDelayMs = 160;
constexpr int kFocusReportDelayMs = 10;
// A click moves the focus on press and reports its row on release; for this
// long after a focus change announced a lot, a row click announces none.
constexpr int kRowClickQuietMs = 200;

const char kLayoutName[] = "client_tbl_lots";
const char kExpandedKey[] = "LotsExpanded";
// The activation value every grid of the program uses (see ZlxQtitanGridCfg).
const int kColumnActivation = 48;

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

bool recycleBinMode()
{
    return global() && global()->recycleBinMode();
}

bool duplicateDeletionMode()
{
    return global() && global()->duplicateDeletionMode();
}

} // namespace

// The buttons' pictures live in this library; a static library's resources
// are linked only when something names them.
static void initLotsResources()
{
    Q_INIT_RESOURCE(zlclots);
}

ZlcLotsView::ZlcLotsView(ZlcClientView *pTab, const QString &sParams)
    : QWidget(pTab), m_pTab(pTab), m_sParams(sParams)
{
    initLotsResources();
    buildForm();
    const ZlcPaneCollapser::Parts collapseParts{this, m_pTab, m_pBtnExpandLots, m_pFrmThdr, m_pFrmMain, m_pFrmCtrls,
                                                m_pMainLayout, m_pLastSpacer, m_pHeaderLayout};
    m_pCollapser = std::make_unique<ZlcPaneCollapser>(collapseParts, ZlcPaneCollapser::SizeMemory::FormSize,
                                                      QLatin1String(kExpandedKey));
    setMinimumHeight(130);

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pUsers = new ZlcUsers(this);
    m_pUsers->load();
    m_pUser = m_pUsers->user(global() ? global()->userName() : QString());

    m_pBtnUpdLots->setEnabled(false);
    m_pFrmThdr->setStyleSheet(ZlxFrameStyle::sheet(m_pFrmThdr->objectName(), 0, QString()));

    applyRestoreParams(sParams);
    m_pLblDuplicateDevMode->setVisible(duplicateDeletionMode());
    m_pBtnRestore->setVisible(recycleBinMode());
    m_pBtnEmptyBin->setVisible(recycleBinMode());
    m_pCollapser->restoreState();

    createLotsGrid();
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcLotsView::OnResetLotsGrid,
                                    &ZlcLotsView::OnSaveGridSettings,
                                    &ZlcLotsView::OnRestoreDefaultGridSettings);

    connectControls();
    m_pDuplShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")), this);
    connect(m_pDuplShortcut, &QShortcut::activated, this, &ZlcLotsView::OnDuplDevShortcutActivated);

    m_bUploadReady = global() && global()->itadUploadState() == 3;
    updateButtons();
}

ZlcLotsView::~ZlcLotsView()
{
    m_pCollapser->saveState();
}

// ---- construction steps ---------------------------------------------------

void ZlcLotsView::applyRestoreParams(const QString &sParams)
{
    if (sParams.isEmpty()) {
        m_pChkShowOpen->setChecked(true);
        m_pChkShowClosed->setChecked(false);
        m_pChkShowPending->setChecked(false);
        return;
    }
    const QStringList parts = sParams.split(QLatin1Char(';'));
    if (parts.size() != 3)
        return;
    QCheckBox *const boxes[] = {m_pChkShowOpen, m_pChkShowClosed, m_pChkShowPending};
    for (int i = 0; i < 3; ++i)
        boxes[i]->setChecked(parts.at(i).section(QLatin1Char(':'), 1, 1) == QLatin1String("1"));
}

void ZlcLotsView::createLotsGrid()
{
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    m_pModel = new ZlcLotsModel(m_pGrid);
    m_pStatusDelegate = new ZlxStatusDelegate(m_pGrid);
    const QString sConnection = global() ? global()->connectionName() : QString();
    m_pModel->setQuery(LotsListSql::statement(QStringLiteral("LotID IS NULL"), false),
                       QSqlDatabase::database(sConnection, false));

    m_pFrmLots->layout()->addWidget(m_pGrid);
    setupLotsGrid();

    connect(m_pView, &GridTableView::rowClicked, this, &ZlcLotsView::OnLotRowClicked);
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcLotsView::OnLotFocused);
    if (m_pUser && m_pUser->canEditLots())
        connect(m_pView, &GridTableView::rowDblClicked, this, &ZlcLotsView::OnEdtLot);
    QTimer::singleShot(kStylesDelayMs, this, &ZlcLotsView::OnSetStyles);
}

void ZlcLotsView::setupLotsGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    setupLotsColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    for (const char *pName : {"TotalUnits", "PendingUnits"}) {
        if (GridTableColumn *pColumn = m_pView->columnByName(QLatin1String(pName)))
            pColumn->setAlignment(Qt::AlignCenter);
    }
}

void ZlcLotsView::setupLotsColumns()
{
    struct ColumnSpec {
        const char *pName;
        const char *pCaption; // nullptr: the field name
        int width;
        GridEditorKind kind;
    };
    static const ColumnSpec specs[] = {
        {"LotID", "Lot ID", 80, GridEditorKind::Text},
        {"Number", nullptr, 80, GridEditorKind::Text},
        {"Owner", nullptr, 100, GridEditorKind::Text},
        {"Customer", nullptr, 200, GridEditorKind::Text},
        {"Description", nullptr, 200, GridEditorKind::Text},
        {"Status", nullptr, 80, GridEditorKind::Delegate},
        {"Created", nullptr, 100, GridEditorKind::DateTime},
        {"Uploaded", nullptr, 100, GridEditorKind::DateTime},
        {"TotalUnits", "Total units", 100, GridEditorKind::Text},
        {"PendingUnits", "Pending units", 100, GridEditorKind::Text},
    };
    for (const ColumnSpec &spec : specs) {
        GridTableColumn *pColumn = m_pView->columnByName(QLatin1String(spec.pName));
        if (!pColumn)
            continue;
        pColumn->setCaption(spec.pCaption ? tr(spec.pCaption) : QLatin1String(spec.pName));
        pColumn->setWidth(spec.width);
        pColumn->setEditorKind(spec.kind);
    }
    if (GridTableColumn *pLotId = m_pView->columnByName(QStringLiteral("LotID")))
        pLotId->setFooterSummary(GridSummary::Count);
    if (GridTableColumn *pStatus = m_pView->columnByName(QStringLiteral("Status")))
        pStatus->setItemDelegate(m_pStatusDelegate);
    if (GridTableColumn *pUploaded = m_pView->columnByName(QStringLiteral("Uploaded")))
        pUploaded->setVisible(false);
    m_pView->setFooterVisible(true);
}

// ---- the list -------------------------------------------------------------

QString ZlcLotsView::statusCondition() const
{
    const bool bOpen = m_pChkShowOpen->isChecked();
    const bool bClosed = m_pChkShowClosed->isChecked();
    const bool bPending = m_pChkShowPending->isChecked();
    if (bOpen && bClosed && bPending)
        return QStringLiteral(" (Status = 0 OR Status = 1 OR Status = 2) ");
    if (bOpen && bClosed)
        return QStringLiteral(" (Status = 0 OR Status = 1) ");
    if (bOpen && bPending)
        return QStringLiteral(" (Status = 0 OR Status = 2) ");
    if (bClosed && bPending)
        return QStringLiteral(" (Status = 1 OR Status = 2) ");
    if (bOpen)
        return QStringLiteral(" Status = 0 ");
    if (bClosed)
        return QStringLiteral(" Status = 1 ");
    if (bPending)
        return QStringLiteral(" Status = 2 ");
    return QStringLiteral(" Status = -1 ");
}

QString ZlcLotsView::ownerCondition() const
{
    const ZlcOwnerLimit limit(m_pUser ? m_pUser->owners() : QStringList(),
                              global() ? global()->userName() : QString());
    return limit.isUnlimited() ? QString() : QStringLiteral(" AND %1 ").arg(limit.lotsCondition());
}

void ZlcLotsView::OnFilterLots()
{
    const bool bBin = recycleBinMode();
    // The duplicate mode replaces the status filter only: the owner
    // restriction still holds. Its condition names the live tables, so it
    // has no place in the recycle bin.
    QString sCondition = statusCondition();
    if (duplicateDeletionMode() && !bBin)
        sCondition = QStringLiteral(
            " LotID IN ( SELECT LotID FROM Units WHERE UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, Category, "
            "Didx, Refurbished, COUNT(*) as Cnt FROM Units_Devices GROUP BY UnitID, Category, Didx, Refurbished "
            "HAVING Cnt > 1 ) b ) ) ");
    sCondition += ownerCondition();

    m_nFocusedRow = m_pView->focusedRow();
    const QString sConnection = global() ? global()->connectionName() : QString();
    m_pModel->setQuery(LotsListSql::statement(sCondition, bBin), QSqlDatabase::database(sConnection, false));

    if (m_pModel->rowCount() > 0) {
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcLotsView::OnLotFocus);
        return;
    }
    m_nFocusedLotId = 0;
    m_nFocusedStatus = 1;
    m_bForcedNotice = false;
    updateButtons();
    emit OnLotClicked(0);
}

void ZlcLotsView::OnLotFocus()
{
    int row = m_nFocusedRow < 0 ? 0 : m_nFocusedRow;
    // The list may have become shorter than the row remembered.
    if (row >= m_pView->rowCount())
        row = m_pView->rowCount() - 1;
    if (row >= 0)
        m_pView->setFocusedRow(row);
    evaluateFocus(m_pView->focusedRow());
}

void ZlcLotsView::OnLotFocused(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    evaluateFocus(newRow);
}

void ZlcLotsView::evaluateFocus(int row)
{
    const quint32 nPrevious = m_nFocusedLotId;
    m_nFocusedLotId = 0;
    m_nFocusedStatus = 1;
    if (m_pModel->rowCount() < 1)
        return;
    if (row >= 0 && row < m_pView->rowCount() && m_pView->isDataRow(row)) {
        m_nFocusedLotId = m_pView->modelIndex(row, ZlcLotsModel::ColLotId).data(Qt::EditRole).toUInt();
        const int status = m_pView->modelIndex(row, ZlcLotsModel::ColStatus).data(Qt::EditRole).toInt();
        m_nFocusedStatus = (status == 0 || status == 2) ? status : 1;
    }
    updateButtons();
    if (m_nFocusedLotId != nPrevious || m_bForcedNotice) {
        emit OnLotClicked(m_nFocusedLotId);
        m_bForcedNotice = false;
        m_bNoticeOnRowClick = false;
        QTimer::singleShot(kRowClickQuietMs, this, &ZlcLotsView::OnResetEmitOnRowClick);
    }
}

void ZlcLotsView::OnLotRowClicked(RowClickEventArgs *pArgs)
{
    if (m_pModel->rowCount() > 0 && pArgs && pArgs->isDataRow() && m_bNoticeOnRowClick)
        emit OnLotClicked(m_nFocusedLotId);
}

void ZlcLotsView::OnResetEmitOnRowClick()
{
    m_bNoticeOnRowClick = true;
}

bool ZlcLotsView::userCanEditLots() const
{
    return m_pUser && m_pUser->canEditLots();
}

void ZlcLotsView::updateButtons()
{
    const bool bFocused = m_nFocusedLotId != 0;
    if (recycleBinMode()) {
        m_pBtnRestore->show();
        m_pBtnRestore->setEnabled(bFocused);
        m_pBtnEmptyBin->show();
        m_pBtnEmptyBin->setEnabled(bFocused);
        for (QPushButton *pButton : {m_pBtnAddLots, m_pBtnEdtLots, m_pBtnTglStatus, m_pBtnAddToSelUnits,
                                     m_pBtnExpLots, m_pBtnPrtLots, m_pBtnUpdLots, m_pBtnExpBSdx})
            pButton->setEnabled(false);
        m_pBtnRemLots->setEnabled(bFocused && userCanEditLots());
        return;
    }
    m_pBtnRestore->hide();
    m_pBtnEmptyBin->hide();
    m_pBtnAddLots->setEnabled(m_pUser && m_pUser->canCreateLots());
    m_pBtnEdtLots->setEnabled(bFocused && userCanEditLots() && (m_nFocusedStatus == 0 || m_nFocusedStatus == 2));
    m_pBtnTglStatus->setEnabled(bFocused && userCanEditLots() && (m_nFocusedStatus == 0 || m_nFocusedStatus == 1));
    updateToggleButton();
    m_pBtnExpLots->setEnabled(bFocused);
    m_pBtnPrtLots->setEnabled(bFocused);
    m_pBtnRemLots->setEnabled(bFocused && userCanEditLots());
    const bool bMayUpload = m_pUser && (m_pUser->kind() == 0 || m_pUser->kind() == 1 || m_pUser->canUploadLots());
    m_pBtnUpdLots->setEnabled(bFocused && m_bUploadReady && bMayUpload);
    m_pBtnExpBSdx->setEnabled(true);
}

void ZlcLotsView::updateToggleButton()
{
    const bool bClosed = m_nFocusedStatus == 1;
    m_pBtnTglStatus->setIcon(ZlxThemeIcon::icon(bClosed ? QStringLiteral(":/btns/openlot.png") : QStringLiteral(":/btns/closelot.png")));
    if (bClosed)
        m_pBtnTglStatus->setToolTip(tr("Open the selected lot"));
    else if (m_nFocusedStatus == 0)
        m_pBtnTglStatus->setToolTip(tr("Close the selected lot"));
    else
        m_pBtnTglStatus->setToolTip(QString());
}

void ZlcLotsView::refreshUploadState()
{
    m_bUploadReady = global() && global()->itadUploadState() == 3;
    updateButtons();
}

void ZlcLotsView::enterRecycleBin()
{
    // Checking the boxes reloads already; the last reload is the one that counts.
    m_pChkShowOpen->setChecked(true);
    m_pChkShowClosed->setChecked(true);
    m_pChkShowPending->setChecked(true);
    m_nFocusedLotId = 0;
    OnFilterLots();
    updateButtons();
}

QString ZlcLotsView::tabParams() const
{
    return QStringLiteral("Open:%1;Closed:%2;Pending:%3")
        .arg(m_pChkShowOpen->isChecked() ? 1 : 0)
        .arg(m_pChkShowClosed->isChecked() ? 1 : 0)
        .arg(m_pChkShowPending->isChecked() ? 1 : 0);
}
