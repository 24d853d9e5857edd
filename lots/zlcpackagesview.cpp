#include "lots/zlcpackagesview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QIcon>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>

#include "core/zlcglobal.h"
#include "lots/obscodelinks.h"
#include "core/zlcgridsettings.h"
#include "lots/zlcunitsmodel.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxthemeicon.h"
#include "platform/zlcsettings.h"

namespace {

constexpr int kFirstLoadDelayMs = 20;
constexpr int kStylesDelayMs = 100;

const char kShowPicturesKey[] = "PackageShowPictures";

const char kPackagesStatement[] =
    "SELECT up.ID, up.PackGroupType, up.PackGroupNumber, up.WarehLocation, up.Status, up.Weight, up.Length, "
    "up.Width,  up.Height, up.Comments, TotalUnits FROM Units_Packaging up LEFT OUTER JOIN     (SELECT "
    "PackGroupNumber AS pgn, COUNT(*) AS TotalUnits     FROM Units GROUP BY pgn) b  ON b.pgN = up.PackGroupNumber "
    "WHERE %1";

const char kUnitsColumns[] =
    "SELECT UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, SerialNumber, Chassis, Exported, "
    "PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, RObservNotes, "
    "WarehLocation, PackGroupType, PackGroupNumber, User, RUser, HwID, Created, Audited, RAudited";

const char kLotsStatement[] =
    " SELECT 0 AS LotID, '' AS Description FROM Lots  UNION SELECT LotID, concat(Number, '  -  ', Customer, "
    "'  -  ', Description) AS Description  FROM Lots WHERE Status = 0 ORDER BY LotID";

const char kOpenPackagesStatement[] = "SELECT DISTINCT PackGroupNumber FROM Units_Packaging WHERE Status = 'Open' ";

// The seven columns read from the unit's devices of its latest audit.
struct DeviceColumn {
    const char *pAlias;
    const char *pField;
    const char *pCategory;
    const char *pIndex;
    bool bPhonesOnly;
};

const DeviceColumn kDeviceColumns[] = {
    {"DiskSize", "Size", "STORAGE", "0", false}, {"RAM", "Size", "BOARD", "0", false},
    {"Optical", "Info1", "OPTICAL", "0", false}, {"Processor", "Model", "CPU", "0", false},
    {"Videocard1", "Model", "VIDEO", "0", false}, {"Videocard2", "Model", "VIDEO", "1", false},
    {"IMEI", "Info2", "BOARD", "0", true},
};

QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

// The number after the ":" of one part of the tab parameters; 0 without one.
uint partValue(const QString &sPart)
{
    const int colon = sPart.indexOf(QLatin1Char(':'));
    return colon < 0 ? 0 : sPart.mid(colon + 1).toUInt();
}

} // namespace

ZlcPackagesView::ZlcPackagesView(QWidget *pParent, const QString &sParams)
    : QWidget(pParent), m_sTabParams(sParams)
{
    buildForm();
    setWindowTitle(tr("Packages"));

    m_bShowPictures = ZlcSettings::value(QLatin1String(kShowPicturesKey), false).toBool();
    chk_ShowPictures->setChecked(m_bShowPictures);
    m_bDoubleAuditing = ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();

    setupView();
    restoreTabParams();
    setupPictureLabels();

    QTimer::singleShot(kFirstLoadDelayMs, this, &ZlcPackagesView::OnFilterPackages);
    connectControls();
    updateButtons();
}

ZlcPackagesView::~ZlcPackagesView()
{
    saveShowPictures();
}

QString ZlcPackagesView::tabParams() const
{
    return QStringLiteral("LotID:%1;Open:%2;Closed:%3")
        .arg(m_nLotFilter)
        .arg(chk_ShowOpen->isChecked() ? 1 : 0)
        .arg(chk_ShowClosed->isChecked() ? 1 : 0);
}

// ---- construction steps ---------------------------------------------------

void ZlcPackagesView::setupView()
{
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    createGrids();
    m_pLotsList = new QSqlQueryModel(this);
    m_pLotsList->setQuery(QLatin1String(kLotsStatement), database());
    cmb_Lots->setModel(m_pLotsList);
    cmb_Lots->setModelColumn(1);
    cmb_Lots->lineEdit()->setReadOnly(true);
    frm_TblPackages->layout()->addWidget(m_pPackagesGrid);
    frm_TblUnits->layout()->addWidget(m_pUnitsGrid);
    setupPackagesGrid();
    setupUnitsGrid();
    addResetButtons();
    QTimer::singleShot(kStylesDelayMs, this, &ZlcPackagesView::OnSetGridStyles);
}

void ZlcPackagesView::createGrids()
{
    m_pPackagesGrid = new Grid;
    m_pPackagesGrid->setObjectName(QStringLiteral("grd_Packages"));
    m_pPackagesGrid->setViewType(Grid::TableView);
    m_pPackagesView = m_pPackagesGrid->tableView();
    m_pUnitsGrid = new Grid;
    m_pUnitsGrid->setObjectName(QStringLiteral("grd_Units"));
    m_pUnitsGrid->setViewType(Grid::TableView);
    m_pUnitsView = m_pUnitsGrid->tableView();

    m_pPackagesModel = new QSqlQueryModel(m_pPackagesGrid);
    m_pPackagesModel->setQuery(packagesQuery(QStringLiteral(" ID = 0")), database());
    m_pUnitsModel = new ZlcUnitsModel(m_pUnitsGrid, m_bDoubleAuditing);
    m_pUnitsModel->setQuery(QLatin1String(kUnitsColumns)
                                + QStringLiteral(", '' AS DiskSize, '' AS RAM, '' AS Optical, '' AS Processor, "
                                                 "'' AS Videocard1, '' AS Videocard2, '' AS IMEI FROM Units "
                                                 "WHERE UnitID IS NULL"),
                            database());
    m_pOpenPackageList = new QSqlQueryModel(this);
}

void ZlcPackagesView::addResetButtons()
{
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pPackagesGrid, this, &ZlcPackagesView::OnResetPackagesGrid,
                                    &ZlcPackagesView::OnSavePackagesGridSettings,
                                    &ZlcPackagesView::OnRestoreDefaultPackagesGridSettings);
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pUnitsGrid, this, &ZlcPackagesView::OnResetUnitsGrid,
                                    &ZlcPackagesView::OnSaveUnitsGridSettings,
                                    &ZlcPackagesView::OnRestoreDefaultUnitsGridSettings);
}

void ZlcPackagesView::restoreTabParams()
{
    if (m_sTabParams.isEmpty()) {
        chk_ShowOpen->setChecked(true);
        chk_ShowClosed->setChecked(false);
        return;
    }
    const QStringList parts = m_sTabParams.split(QLatin1Char(';'));
    if (parts.size() != 3)
        return;
    const uint nLot = partValue(parts.at(0));
    for (int row = 1; nLot != 0 && row < m_pLotsList->rowCount(); ++row) {
        if (m_pLotsList->index(row, 0).data().toUInt() == nLot) {
            m_nLotFilter = int(nLot);
            cmb_Lots->setCurrentIndex(row);
            break;
        }
    }
    chk_ShowOpen->setChecked(partValue(parts.at(1)) == 1);
    chk_ShowClosed->setChecked(partValue(parts.at(2)) == 1);
}

void ZlcPackagesView::connectControls()
{
    connect(m_pPackagesView, &GridTableView::selectionChanged, this, &ZlcPackagesView::OnPackageRowSelectionChanged);
    connect(m_pPackagesView, &GridTableView::rowDblClicked, this, &ZlcPackagesView::OnPackageRowDblClick);
    connect(m_pUnitsView, &GridTableView::editorLinkActivated, this, &ZlcPackagesView::OnActivateEditorLink);
    connect(m_pUnitsView, &GridTableView::focusRowChanged, this, &ZlcPackagesView::OnUnitsFocusRowChanged);
    connect(m_pUnitsView->modelController(), &GridModelController::changed, this, &ZlcPackagesView::OnUpdateUserCols);
    connect(chk_ShowOpen, &QCheckBox::toggled, this, &ZlcPackagesView::OnChkOpenToggled);
    connect(chk_ShowClosed, &QCheckBox::toggled, this, &ZlcPackagesView::OnChkClosedToggled);
    connect(cmb_Lots, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcPackagesView::OnCmbLotsCurIdxChanged);
    connect(btn_AddPck, &QPushButton::clicked, this, &ZlcPackagesView::OnAddPackage);
    connect(btn_EdtPck, &QPushButton::clicked, this, &ZlcPackagesView::OnEdtPackage);
    connect(btn_DelPck, &QPushButton::clicked, this, &ZlcPackagesView::OnDelPackage);
    connect(btn_PrtPck, &QPushButton::clicked, this, &ZlcPackagesView::OnPrtPackage);
    connect(btn_ExpPck, &QPushButton::clicked, this, &ZlcPackagesView::OnExpPackage);
    connect(btn_TglStatusPck, &QPushButton::clicked, this, &ZlcPackagesView::OnTogglePckStatus);
    connect(btn_RemUnit, &QPushButton::clicked, this, &ZlcPackagesView::OnRemUnitFromPackage);
    connect(btn_RefreshPackages, &QPushButton::clicked, this, &ZlcPackagesView::OnRefreshPackages);
    connect(btn_RefreshUnits, &QPushButton::clicked, this, &ZlcPackagesView::OnRefreshUnits);
    connect(chk_ShowPictures, &QCheckBox::toggled, this, &ZlcPackagesView::OnShowPictures);

    void (ZlcPackagesView::*const clicked[kPictureSlots])() = {
        &ZlcPackagesView::OnPicture1Clicked, &ZlcPackagesView::OnPicture2Clicked,
        &ZlcPackagesView::OnPicture3Clicked, &ZlcPackagesView::OnPicture4Clicked};
    void (ZlcPackagesView::*const doubleClicked[kPictureSlots])() = {
        &ZlcPackagesView::OnPicture1DoubleClicked, &ZlcPackagesView::OnPicture2DoubleClicked,
        &ZlcPackagesView::OnPicture3DoubleClicked, &ZlcPackagesView::OnPicture4DoubleClicked};
    for (int nSlot = 0; nSlot < kPictureSlots; ++nSlot) {
        connect(m_slots[nSlot].pLabel, &ZlxQLabel::clicked, this, clicked[nSlot]);
        connect(m_slots[nSlot].pLabel, &ZlxQLabel::doubleClicked, this, doubleClicked[nSlot]);
    }
    connect(spl_Horizontal, &QSplitter::splitterMoved, this, &ZlcPackagesView::OnSplitterMove);
}

// ---- filtering ------------------------------------------------------------

QString ZlcPackagesView::packagesQuery(const QString &sFilter) const
{
    return QLatin1String(kPackagesStatement).arg(sFilter);
}

QString ZlcPackagesView::packagesFilter() const
{
    const bool bOpen = chk_ShowOpen->isChecked();
    const bool bClosed = chk_ShowClosed->isChecked();
    if (!bOpen && !bClosed)
        return QStringLiteral(" ID IS NULL ");
    QString sFilter = bOpen && bClosed ? QStringLiteral(" ID <> 0 ")
                      : bOpen          ? QStringLiteral(" Status = 'Open' ")
                                       : QStringLiteral(" Status = 'Closed' ");
    if (m_nLotFilter > 0)
        sFilter = QStringLiteral("%1 and PackGroupNumber IN (SELECT DISTINCT PackGroupNumber FROM Units WHERE "
                                 "LotID = %2) ")
                      .arg(sFilter)
                      .arg(m_nLotFilter);
    return sFilter;
}

void ZlcPackagesView::reloadOpenPackageList()
{
    m_pOpenPackageList->setQuery(QLatin1String(kOpenPackagesStatement), database());
}

void ZlcPackagesView::OnFilterPackages()
{
    const QString sFilter = packagesFilter();
    // The reload must not drive the units grid; the refresh below does.
    disconnect(m_pPackagesView, &GridTableView::selectionChanged, this,
               &ZlcPackagesView::OnPackageRowSelectionChanged);
    reloadOpenPackageList();
    m_pPackagesModel->setQuery(packagesQuery(sFilter), database());
    connect(m_pPackagesView, &GridTableView::selectionChanged, this, &ZlcPackagesView::OnPackageRowSelectionChanged);
    const QList<GridTableColumn *> columns = m_pPackagesView->columns();
    for (GridTableColumn *pColumn : columns) {
        if (pColumn->isVisible()) {
            m_pPackagesView->setFocusedColumn(pColumn);
            break;
        }
    }
    m_pPackagesView->refreshSelection();
}

void ZlcPackagesView::OnRefreshPackages()
{
    OnFilterPackages();
}

void ZlcPackagesView::runGuardedFilter()
{
    if (m_bFilterGuard)
        return;
    m_bFilterGuard = true;
    OnFilterPackages();
    m_bFilterGuard = false;
}

void ZlcPackagesView::OnChkOpenToggled(bool toggledOn)
{
    Q_UNUSED(toggledOn)
    runGuardedFilter();
}

void ZlcPackagesView::OnChkClosedToggled(bool toggledOn)
{
    Q_UNUSED(toggledOn)
    runGuardedFilter();
}

void ZlcPackagesView::OnCmbLotsCurIdxChanged(int index)
{
    m_nLotFilter = index <= 0 ? 0 : m_pLotsList->index(index, 0).data().toInt();
    runGuardedFilter();
}

// ---- selection ------------------------------------------------------------

QString ZlcPackagesView::unitsQuery(const QString &sFilter) const
{
    const QString sDevice = QStringLiteral(
        "(SELECT %1 FROM Units_Devices d WHERE d.UnitID = u.UnitID%2 AND d.Category = '%3' AND d.Didx = '%4' "
        "AND d.Refurbished = if(u.RAudited = '2001-01-01 00:00:00', 0, 1) LIMIT 1) AS %5");
    QStringList devices;
    for (const DeviceColumn &device : kDeviceColumns)
        devices << sDevice.arg(QLatin1String(device.pField),
                               device.bPhonesOnly ? QStringLiteral(" AND u.ProductType IN ('SMARTPHONE', 'TABLET')")
                                                  : QString(),
                               QLatin1String(device.pCategory), QLatin1String(device.pIndex),
                               QLatin1String(device.pAlias));
    return QLatin1String(kUnitsColumns) + QStringLiteral(", ") + devices.join(QStringLiteral(", "))
           + QStringLiteral(" FROM Units u WHERE %1").arg(sFilter);
}

QStringList ZlcPackagesView::readDefectPictureKeys(const QString &sFilter) const
{
    return ObsCodeLinks::readPictureKeys(QStringLiteral("SELECT UnitID FROM Units WHERE %1").arg(sFilter),
                                         m_bDoubleAuditing);
}

void ZlcPackagesView::clearCurrentPackage()
{
    m_nCurrentPackage = 0;
    m_bCurrentOpen = false;
}

void ZlcPackagesView::OnPackageRowSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection)
{
    Q_UNUSED(oldSelection)
    QString sFilter;
    const QList<int> rows = newSelection ? newSelection->modelRows() : QList<int>();
    if (rows.isEmpty()) {
        if (m_nCurrentPackage == 0)
            return;
        sFilter = QStringLiteral(" UnitID IS NULL ");
        clearCurrentPackage();
    } else {
        const int row = rows.first();
        const quint32 nId = m_pPackagesModel->index(row, 0).data().toUInt();
        if (nId == m_nCurrentPackage)
            return;
        m_nCurrentPackage = nId;
        m_sCurrentType = m_pPackagesModel->index(row, 1).data().toString();
        m_nCurrentNumber = m_pPackagesModel->index(row, 2).data().toInt();
        m_bCurrentOpen = m_pPackagesModel->index(row, 4).data().toString() == QLatin1String("Open");
        sFilter = QStringLiteral(" PackGroupNumber = %1").arg(m_nCurrentNumber);
    }
    m_pUnitsModel->setDefectPictureKeys(readDefectPictureKeys(sFilter));
    m_pUnitsModel->setQuery(unitsQuery(sFilter), database());
    readFocusedUnit(m_pUnitsView->focusedRow());
    updateButtons();
    loadPictures();
}

void ZlcPackagesView::OnRefreshUnits()
{
    clearCurrentPackage();
    OnPackageRowSelectionChanged(m_pPackagesView->selection(), m_pPackagesView->selection());
}

void ZlcPackagesView::readFocusedUnit(int row)
{
    m_nCurrentUnit = 0;
    if (row >= 0 && row < m_pUnitsView->rowCount() && m_pUnitsView->isDataRow(row))
        m_nCurrentUnit = m_pUnitsView->modelIndex(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt();
}

void ZlcPackagesView::OnUnitsFocusRowChanged(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    readFocusedUnit(newRow);
    updateButtons();
}

void ZlcPackagesView::updateButtons()
{
    const bool bPackage = m_nCurrentPackage != 0;
    btn_EdtPck->setEnabled(bPackage && m_bCurrentOpen);
    for (QPushButton *pButton : {btn_DelPck, btn_PrtPck, btn_ExpPck, btn_TglStatusPck})
        pButton->setEnabled(bPackage);
    btn_RemUnit->setEnabled(bPackage && m_bCurrentOpen && m_nCurrentUnit != 0);
    if (m_bCurrentOpen) {
        btn_TglStatusPck->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/closelot.png")));
        btn_TglStatusPck->setToolTip(tr("Close the selected package"));
    } else {
        btn_TglStatusPck->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/openlot.png")));
        btn_TglStatusPck->setToolTip(tr("Open the selected package"));
    }
}
