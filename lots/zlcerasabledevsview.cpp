/*
 * Shows the storage drives of one lot in a grid, filtered by secured state and audit, and lets the
 * user certify, print, export or collect their units. The lot, the two check boxes and the audit
 * choice feed OnLoadDevs, which rebuilds the query, refills the model and refreshes the captions.
 * Selection changes go through OnDeviceFocus, which sets m_bHasRows and m_bSecuredSelected, and
 * updateButtons turns those flags into enabled buttons. Construction order matters: users, lots
 * and restored filters come before the grid, the first load follows, and the form's signals are
 * connected last.
 */
#include "lots/zlcerasabledevsview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "core/zlcpaneform.h"
#include "core/zlcusers.h"
#include "defects/obscodes.h"
#include "defects/zlcunitdefectdlg.h"
#include "defects/zlcunitdefectpictures.h"
#include "devices/zlceraseddlg.h"
#include "export/zlcexportdlg.h"
#include "lots/obscodelinks.h"
#include "lots/zlcerasablesmodel.h"
#include "lots/zlcprintrequests.h"
#include "print/zlcprintdlg.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxerasedelegate.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxtestsdelegate.h"

namespace {

// Both delays are single-shot timers: the first postpones the palette after the grid is set up,
// the second postpones the button update after a load has selected its first row.
constexpr int kStylesDelayMs = 100;
constexpr int kFocusReportDelayMs = 10;

const char kBlue[] = "color: #0063B1;";

// The key under which the layout is saved, loaded, zoomed and reset. All of these calls must use
// the same name, or a saved layout is not found again.
const char kLayoutName[] = "erasable_tbl_devs";
// Larger results stay in the order the server gives: sorting them is too slow.
const int kSortingLimit = 5000;
const bool kGroupPanelShown = true;
const bool kGroupPanelHidden = false;
const bool kScrollBarAlwaysOn = true;

// The first SELECT gives one blank row per lot, which UNION folds into a single row with LotID 0.
// Sorting by LotID puts it on top, so row 0 means "no lot" and the searches below start at row 1.
// Only lots with Status 0 are offered.
const char kLotsList[] =
    " SELECT 0 AS LotID, '' AS Description FROM Lots  UNION SELECT LotID, concat(Number, '  -  ', Customer, '  -  ', "
    "Description) AS Description  FROM Lots WHERE Status = 0 ORDER BY LotID";
// Returns no rows, since a NULL UnitID cannot satisfy the join, but still gives the model its
// columns before the first load. The column list must keep the same order as kDevices, because the
// Col constants address both results by position.
const char kEmptyDevices[] =
    " SELECT u.UnitID, u.ProductType, u.Manufacturer AS UManufacturer, u.Model AS UModel, u.SerialNumber AS "
    "USerialNumber, u.HwID, u.ObservCodes, u.ObservNotes,  d.ID, d.Category, d.Manufacturer, d.Model, d.Serial, "
    "d.Size, d.Erased, d.Tested, '' as Software  FROM Units u INNER JOIN Units_Devices d ON u.UnitID = d.UnitID  "
    "WHERE u.UnitID IS NULL ";
// %1 and %2 take the code and note columns of the chosen audit, %3 the audit number, %4 the lot
// and %5 the state filter. The aliases keep the column names equal for both audits. Software is
// filled only for states 2, 3 and 8: state 8 gives 'External', while 2 and 3 are decided by the
// device type.
const char kDevices[] =
    " SELECT u.UnitID, u.ProductType, u.Manufacturer AS UManufacturer, u.Model AS UModel, u.SerialNumber AS "
    "USerialNumber, u.HwID,  %1 as ObservCodes, %2 as ObservNotes,  d.ID, d.Category, d.Manufacturer, d.Model, "
    "d.Serial, d.Size, d.Erased, d.Tested,  if(d.Erased = 3 OR d.Erased = 8 OR d.Erased = 2, IF(d.Erased = 8, "
    "'External', if(d.Type = 8, 'WipeDrive', 'Kelvaro')), '') AS Software  FROM Units u INNER JOIN Units_Devices d "
    "ON u.UnitID = d.UnitID  WHERE d.Category = 'STORAGE' AND d.Refurbished = %3  AND u.LotID = %4 %5";
// Both captions' counts in one read; a NULL state counts in neither.
const char kStateCounts[] =
    "SELECT COALESCE(SUM(d.Erased IN (3, 5, 6, 7, 8)), 0), COALESCE(SUM(d.Erased IN (0, 1, 2, 4)), 0) FROM Units u "
    "INNER JOIN Units_Devices d ON u.UnitID = d.UnitID  WHERE d.Category = 'STORAGE' AND d.Refurbished = %1  AND "
    "u.LotID = %2";

// One visible column: its model index, its untranslated caption and its default width in pixels.
struct ColumnSpec {
    int column;
    const char *pCaption;
    int width;
};

// The captions are only marked for translation here, as the table is built before a translator may
// be installed; setupDevsColumns translates them when it applies them. The order of the entries
// has no effect, because each one names its column.
const ColumnSpec kColumns[] = {
    {ZlcErasablesModel::ColUnitId, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Unit ID"), 70},
    {ZlcErasablesModel::ColProductType, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Product type"), 150},
    {ZlcErasablesModel::ColUManufacturer, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Manufacturer"), 90},
    {ZlcErasablesModel::ColUModel, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Model"), 90},
    {ZlcErasablesModel::ColUSerialNumber, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Serial"), 80},
    {ZlcErasablesModel::ColObservCodes, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Observations"), 90},
    {ZlcErasablesModel::ColObservNotes, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Comments"), 250},
    {ZlcErasablesModel::ColCategory, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Category"), 120},
    {ZlcErasablesModel::ColManufacturer, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Manufacturer"), 100},
    {ZlcErasablesModel::ColModel, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Model"), 90},
    {ZlcErasablesModel::ColSerial, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Serial"), 80},
    {ZlcErasablesModel::ColSize, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Size"), 70},
    {ZlcErasablesModel::ColErased, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Secured"), 70},
    {ZlcErasablesModel::ColTested, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Tested"), 70},
    {ZlcErasablesModel::ColSoftware, QT_TRANSLATE_NOOP("ZlcErasableDevsView", "Software"), 70},
};

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

// The false keeps Qt from opening a closed connection on its own, so a query then fails instead of
// blocking on a connection attempt. A missing global object gives an empty connection name.
QSqlDatabase database()
{
    return QSqlDatabase::database(global() ? global()->connectionName() : QString(), false);
}

// The secured and not secured counts of a statement's first row; 0 and 0 when it fails.
QPair<int, int> countsOf(const QString &sStatement)
{
    QSqlQuery query(database());
    // Without a row from next() the value() calls would have nothing to read, so a failed
    // statement and an empty result are treated alike.
    if (!query.exec(sStatement) || !query.next())
        return {0, 0};
    return {query.value(0).toInt(), query.value(1).toInt()};
}

} // namespace

// The header line with the lot, the two filters, the audit choice and the
// action buttons over the grid's frame.
struct ZlcErasableDevsView::Form
{
    // These pointers do not own anything: the widgets belong to the pane through their Qt parents.
    // They stay null until build() has run.
    QFrame *pFrmThdr = nullptr;
    QComboBox *pCmbLot = nullptr;
    QCheckBox *pChkShowSecured = nullptr;
    QCheckBox *pChkShowNotSecured = nullptr;
    QRadioButton *pRbt1stAudit = nullptr;
    QRadioButton *pRbt2ndAudit = nullptr;
    QPushButton *pBtnEdtDev = nullptr;
    QPushButton *pBtnPrtDevs = nullptr;
    QPushButton *pBtnExpDevs = nullptr;
    QPushButton *pBtnAddToSelUnits = nullptr;
    QPushButton *pBtnRefreshData = nullptr;
    QFrame *pFrmMain = nullptr;

    // The icon buttons' tool tips are the tab's texts.
    static QString tr(const char *pText) { return ZlcErasableDevsView::tr(pText); }

    void build(QWidget *pPane);
    void buildHeader(QWidget *pPane);
};

// Creates the widgets and layouts only; data, filters and signals are added by initView.
void ZlcErasableDevsView::Form::build(QWidget *pPane)
{
    pPane->setObjectName(QStringLiteral("ZlcErasableDevsView"));
    pPane->resize(1128, 396);
    auto *pLayout = new QVBoxLayout(pPane);
    pLayout->setObjectName(QStringLiteral("verticalLayout"));
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(9, 9, 9, 9);
    // Creates pFrmThdr, so it must come before the line that adds that frame to the layout.
    buildHeader(pPane);
    pLayout->addWidget(pFrmThdr);

    pFrmMain = new QFrame(pPane);
    pFrmMain->setObjectName(QStringLiteral("frm_Main"));
    pFrmMain->setFrameShape(QFrame::NoFrame);
    // The frame holds nothing yet; setupGrid puts the grid into this layout through
    // pFrmMain->layout().
    auto *pMainGrid = new QGridLayout(pFrmMain);
    pMainGrid->setObjectName(QStringLiteral("gridLayout"));
    pMainGrid->setSpacing(6);
    pMainGrid->setContentsMargins(12, 1, 8, 8);
    pLayout->addWidget(pFrmMain);
}

// Lays out one row from left to right: lot label and combo box, the two filters, the audit choice,
// then the icon buttons. The combo box has the only stretch factor, so it absorbs the extra width.
void ZlcErasableDevsView::Form::buildHeader(QWidget *pPane)
{
    pFrmThdr = new QFrame(pPane);
    pFrmThdr->setObjectName(QStringLiteral("frm_Thdr"));
    pFrmThdr->setFrameShape(QFrame::NoFrame);
    pFrmThdr->setFixedHeight(31);
    auto *pRow = new QHBoxLayout(pFrmThdr);
    pRow->setObjectName(QStringLiteral("horizontalLayout"));
    pRow->setSpacing(6);
    pRow->setContentsMargins(12, 6, 8, 0);

    auto *pLabel = new QLabel(tr("Lot:"), pFrmThdr);
    pLabel->setObjectName(QStringLiteral("label"));
    pLabel->setStyleSheet(QLatin1String(kBlue));
    pLabel->setMaximumHeight(23);
    pRow->addWidget(pLabel);

    pCmbLot = new QComboBox(pFrmThdr);
    pCmbLot->setObjectName(QStringLiteral("cmb_Lot"));
    // Editable so that the combo box has a line edit. initView calls lineEdit(), which would
    // return null otherwise, and makes it read-only to stop the user from typing.
    pCmbLot->setEditable(true);
    pCmbLot->setMinimumWidth(426);
    pCmbLot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    if (auto *pList = qobject_cast<QListView *>(pCmbLot->view()))
        pList->setSpacing(1);
    pRow->addWidget(pCmbLot, 1);
    pRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    pChkShowSecured = new QCheckBox(tr("Secured"), pFrmThdr);
    pChkShowSecured->setObjectName(QStringLiteral("chk_ShowSecured"));
    pChkShowSecured->setMinimumWidth(90);
    pChkShowNotSecured = new QCheckBox(tr("Not secured"), pFrmThdr);
    pChkShowNotSecured->setObjectName(QStringLiteral("chk_ShowNotSecured"));
    pChkShowNotSecured->setMinimumWidth(110);
    pRbt1stAudit = new QRadioButton(tr("1st audit"), pFrmThdr);
    pRbt1stAudit->setObjectName(QStringLiteral("rbt_1stAudit"));
    // Set before any signal is connected, so the default choice does not start a load. The two
    // radio buttons exclude each other because they share pFrmThdr as parent.
    pRbt1stAudit->setChecked(true);
    pRbt2ndAudit = new QRadioButton(tr("2nd audit"), pFrmThdr);
    pRbt2ndAudit->setObjectName(QStringLiteral("rbt_2ndAudit"));
    for (QWidget *pChoice : {static_cast<QWidget *>(pChkShowSecured), static_cast<QWidget *>(pChkShowNotSecured),
                             static_cast<QWidget *>(pRbt1stAudit), static_cast<QWidget *>(pRbt2ndAudit)}) {
        pChoice->setStyleSheet(QLatin1String(kBlue));
        pRow->addWidget(pChoice);
    }
    pRow->addItem(new QSpacerItem(50, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    // Ties each button member to its object name, icon and tool tip, so a new button needs an
    // entry here and a member in Form. The table is static because it is the same for every
    // instance.
    static const ZlcPaneForm::IconButton<Form> buttons[] = {
        {&Form::pBtnEdtDev, "btn_EdtDev", ":/btns/certificate.png",
         QT_TR_NOOP("Certify the destruction or degaussing of a device")},
        {&Form::pBtnPrtDevs, "btn_PrtDevs", ":/btns/print.png",
         QT_TR_NOOP("Print a report (CTRL + P)")},
        {&Form::pBtnExpDevs, "btn_ExpDevs", ":/btns/expforms.png",
         QT_TR_NOOP("Export the units to a file")},
        {&Form::pBtnAddToSelUnits, "btn_AddToSelUnits", ":/menu/units.png",
         QT_TR_NOOP("<html><head/><body><p>Add the units of the selected devices to the Selected Units tab.</p>"
                    "</body></html>")},
        {&Form::pBtnRefreshData, "btn_RefreshData", ":/btns/refresh.png",
         QT_TR_NOOP("Refresh data")},
    };
    // Has to fill the button members named in the table, since connectSignals and updateButtons
    // use them without a null check.
    ZlcPaneForm::addIconButtons(this, pFrmThdr, buttons);
}

ZlcErasableDevsView::ZlcErasableDevsView(QWidget *parent, quint32 nLotID, const QString &sParams)
    : QWidget(parent), m_form(new Form), m_nLotId(nLotID), m_sParams(sParams)
{
    m_form->build(this);
    setWindowTitle(tr("Erasable devices"));
    initView();
}

ZlcErasableDevsView::~ZlcErasableDevsView()
{
    // The grid is still alive here: QWidget deletes its children only after this body has
    // finished. The layout is therefore saved each time the tab is closed.
    ZlxQtitanGridCfg::saveLayout(m_pGrid, QLatin1String(kLayoutName));
}

// ---- construction ---------------------------------------------------------

void ZlcErasableDevsView::initView()
{
    Form &f = *m_form;
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pUsers = new ZlcUsers(this);
    // The users must be loaded before setupGrid and OnLoadDevs, because both can lead to
    // updateButtons, which looks up the current user in m_pUsers.
    m_pUsers->load();
    m_bHasRows = false;
    m_bSecuredSelected = false;
    f.pCmbLot->lineEdit()->setReadOnly(true);
    // The lots come first, as applyRestoreString searches m_pLotsModel for the saved lot and so
    // overrules the lot passed to the constructor.
    loadLots();
    applyRestoreString();

    // Must be known before the first load, because shownAudit answers 0 while it is false. With
    // single auditing the radio buttons are hidden and the first audit is always shown.
    m_bDoubleAuditing = global() && global()->doubleAuditing();
    if (!m_bDoubleAuditing) {
        f.pRbt1stAudit->hide();
        f.pRbt2ndAudit->hide();
    }
    setupGrid();
    // Called directly because the form's signals are not connected yet: the lot and the filters
    // were set above without starting a load each.
    OnLoadDevs();

    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcErasableDevsView::OnResetDevsGrid,
                                    &ZlcErasableDevsView::OnSaveGridSettings,
                                    &ZlcErasableDevsView::OnRestoreDefaultGridSettings);
    connectSignals();
    updateButtons();
}

// Reads back what tabParams wrote. For example "LotID:12;Secured:1;NotSecured:0" gives the values
// 12, 1 and 0, which select lot 12, tick the first box and clear the second. Only the position of
// a part counts, not its label, so the order must match tabParams.
void ZlcErasableDevsView::applyRestoreString()
{
    Form &f = *m_form;
    // A tab opened without saved parameters shows both states.
    if (m_sParams.isEmpty()) {
        f.pChkShowSecured->setChecked(true);
        f.pChkShowNotSecured->setChecked(true);
        return;
    }
    const QStringList parts = m_sParams.split(QLatin1Char(';'));
    // Any other number of parts leaves the lot and both boxes as they were.
    if (parts.size() != 3)
        return;
    // Takes the text after the first colon; a part without a colon becomes an empty value, which
    // reads as lot 0 or as an unticked box.
    QStringList values;
    for (const QString &sPart : parts)
        values << (sPart.contains(QLatin1Char(':')) ? sPart.section(QLatin1Char(':'), 1) : QString());
    const quint32 nLotID = values.at(0).toUInt();
    if (nLotID != 0) {
        // A saved lot that is no longer listed, for example because its Status has changed, is
        // ignored and the lot set by loadLots stays.
        for (int row = 1; row < m_pLotsModel->rowCount(); ++row) {
            if (m_pLotsModel->index(row, 0).data().toUInt() == nLotID) {
                f.pCmbLot->setCurrentIndex(row);
                // Stored by hand, since OnLotsComboChanged is not connected at this point.
                m_nLotId = nLotID;
                break;
            }
        }
    }
    f.pChkShowSecured->setChecked(values.at(1) == QLatin1String("1"));
    f.pChkShowNotSecured->setChecked(values.at(2) == QLatin1String("1"));
}

// Fills the combo box and selects the lot passed to the constructor. The combo box shows column 1,
// the description, while the ID is read from column 0 of the same row.
void ZlcErasableDevsView::loadLots()
{
    Form &f = *m_form;
    m_pLotsModel = new QSqlQueryModel(this);
    m_pLotsModel->setQuery(QLatin1String(kLotsList), database());
    // QSqlQueryModel may read long results in batches; without this loop a lot beyond the first
    // batch would not be found by the searches.
    while (m_pLotsModel->canFetchMore())
        m_pLotsModel->fetchMore();
    f.pCmbLot->setModel(m_pLotsModel);
    f.pCmbLot->setModelColumn(1);
    int current = 0;
    if (m_nLotId != 0) {
        for (int row = 1; row < m_pLotsModel->rowCount(); ++row) {
            if (m_pLotsModel->index(row, 0).data().toUInt() == m_nLotId) {
                current = row;
                break;
            }
        }
        // A lot that is not in the list falls back to 0, so the query does not use a lot other
        // than the one the combo box shows.
        if (current == 0)
            m_nLotId = 0;
    }
    f.pCmbLot->setCurrentIndex(current);
}

void ZlcErasableDevsView::connectSignals()
{
    Form &f = *m_form;
    connect(f.pCmbLot, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcErasableDevsView::OnLotsComboChanged);
    // Only the second radio button is connected. Switching the audit toggles both buttons, so
    // connecting both would load the list twice per click.
    for (QAbstractButton *pChoice : {static_cast<QAbstractButton *>(f.pChkShowSecured),
                                     static_cast<QAbstractButton *>(f.pChkShowNotSecured),
                                     static_cast<QAbstractButton *>(f.pRbt2ndAudit)})
        connect(pChoice, &QAbstractButton::toggled, this, &ZlcErasableDevsView::OnLoadDevs);
    connect(f.pBtnEdtDev, &QPushButton::clicked, this, &ZlcErasableDevsView::OnEditDevice);
    connect(f.pBtnPrtDevs, &QPushButton::clicked, this, &ZlcErasableDevsView::OnPrtDevice);
    connect(f.pBtnExpDevs, &QPushButton::clicked, this, &ZlcErasableDevsView::OnExpDevice);
    connect(f.pBtnRefreshData, &QPushButton::clicked, this, &ZlcErasableDevsView::OnLoadDevs);
    connect(f.pBtnAddToSelUnits, &QPushButton::clicked, this, &ZlcErasableDevsView::OnAddToSelectedUnits);
}

// Writes the state that applyRestoreString reads back, such as "LotID:12;Secured:1;NotSecured:0".
// The three parts and their order must stay in step with that method.
QString ZlcErasableDevsView::tabParams() const
{
    return QStringLiteral("LotID:%1;Secured:%2;NotSecured:%3")
        .arg(m_nLotId)
        .arg(m_form->pChkShowSecured->isChecked() ? 1 : 0)
        .arg(m_form->pChkShowNotSecured->isChecked() ? 1 : 0);
}

// ---- grid -----------------------------------------------------------------

void ZlcErasableDevsView::setupGrid()
{
    // Created without a parent; adding it to the layout of pFrmMain below gives it one, and with
    // it an owner.
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    connect(m_pView, &GridTableView::selectionChanged, this, &ZlcErasableDevsView::OnGridSelectionChanged);
    m_pModel = new ZlcErasablesModel(m_pGrid);
    // Run before setModel, so that the view finds its columns and setupDevsColumns can set them up
    // although no device has been read yet.
    m_pModel->setQuery(QLatin1String(kEmptyDevices), database());
    // Both delegates must exist before setupDevsColumns, which assigns them to the Secured and
    // Tested columns.
    m_pEraseDelegate = new ZlxEraseDelegate(m_pGrid, m_pModel, ZlcErasablesModel::ColCategory);
    m_pTestsDelegate = new ZlxTestsDelegate(m_pGrid);
    m_pView->setModel(m_pModel);
    m_form->pFrmMain->layout()->addWidget(m_pGrid);
    setupDevsColumns();
    applyGridOptions(kGroupPanelHidden);
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    // With this as the context object, Qt drops the call if the tab is destroyed before the delay
    // has passed.
    QTimer::singleShot(kStylesDelayMs, this, &ZlcErasableDevsView::OnSetStyles);
    m_pView->setSortingEnabled(false);
    connect(m_pView, &GridTableView::editorLinkActivated, this, &ZlcErasableDevsView::OnActivateEditorLink);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
}

// Applies the default captions, widths and editors. It runs before applyGridOptions, at
// construction and on reset, so that the saved layout is loaded after the defaults. Each column is
// tested for null, so a missing one is skipped.
void ZlcErasableDevsView::setupDevsColumns()
{
    for (const ColumnSpec &spec : kColumns) {
        if (GridTableColumn *pColumn = m_pView->column(spec.column)) {
            pColumn->setCaption(tr(spec.pCaption));
            pColumn->setWidth(spec.width);
            pColumn->setEditorKind(GridEditorKind::Text);
        }
    }
    // Hidden but still needed in the result: selectedDeviceIds reads the device ID from ColId.
    for (int hidden : {ZlcErasablesModel::ColHwId, ZlcErasablesModel::ColId})
        if (GridTableColumn *pColumn = m_pView->column(hidden))
            pColumn->setVisible(false);
    // The codes are shown as HTML because they carry links; a click on one arrives in
    // OnActivateEditorLink.
    if (GridTableColumn *pCodes = m_pView->column(ZlcErasablesModel::ColObservCodes)) {
        pCodes->setEditorKind(GridEditorKind::Memo);
        pCodes->setHtml(true);
    }
    if (GridTableColumn *pErased = m_pView->column(ZlcErasablesModel::ColErased)) {
        pErased->setEditorKind(GridEditorKind::Delegate);
        pErased->setItemDelegate(m_pEraseDelegate);
    }
    if (GridTableColumn *pTested = m_pView->column(ZlcErasablesModel::ColTested)) {
        pTested->setEditorKind(GridEditorKind::Delegate);
        pTested->setItemDelegate(m_pTestsDelegate);
    }
    if (GridTableColumn *pUnitId = m_pView->column(ZlcErasablesModel::ColUnitId))
        pUnitId->setGroupSummary(GridSummary::Count);
}

// The options, the saved layout and no editing: what construction and every
// reset of the grid apply alike.
void ZlcErasableDevsView::applyGridOptions(bool bGroupPanel)
{
    ZlxQtitanGridCfg::setupGridOptions(m_pView, bGroupPanel, kScrollBarAlwaysOn, kScrollBarAlwaysOn);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, GridEditTrigger::Standard);
}

void ZlcErasableDevsView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

// Detaches and reattaches the model, then repeats the column setup, the options and the zoom in
// the order used by setupGrid. The model keeps its rows, so nothing is read from the server.
void ZlcErasableDevsView::OnResetDevsGrid()
{
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    m_form->pFrmMain->layout()->addWidget(m_pGrid);
    setupDevsColumns();
    applyGridOptions(kGroupPanelShown);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
}

void ZlcErasableDevsView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

// The stored settings must be restored first, because the reset loads the layout again under the
// same name.
void ZlcErasableDevsView::OnRestoreDefaultGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnResetDevsGrid();
}

// ---- loading --------------------------------------------------------------

int ZlcErasableDevsView::shownAudit() const
{
    // Returns 1 for the second audit and 0 for the first, the same numbers that kDevices and
    // kStateCounts compare with d.Refurbished.
    return m_bDoubleAuditing && m_form->pRbt2ndAudit->isChecked() ? 1 : 0;
}

// Turns the two check boxes into the end of the WHERE clause. Its state sets must agree with
// kStateCounts and with isSecured and isNotSecured of the model; otherwise the captions would not
// match the rows listed.
QString ZlcErasableDevsView::filterCondition() const
{
    const bool bSecured = m_form->pChkShowSecured->isChecked();
    const bool bNotSecured = m_form->pChkShowNotSecured->isChecked();
    // No condition at all, so rows whose state is NULL or in neither set are listed too.
    if (bSecured && bNotSecured)
        return QStringLiteral(" ");
    if (bSecured)
        return QStringLiteral(" AND (Erased = 3 OR Erased = 5 OR Erased = 6 OR Erased = 7 OR Erased = 8) ");
    if (bNotSecured)
        return QStringLiteral(" AND (Erased = 0  OR Erased = 1 OR Erased = 2 OR Erased = 4) ");
    // With both boxes clear, -1 belongs to neither set, so the list shows no drive of either kind.
    return QStringLiteral(" AND (Erased = -1) ");
}

// Joins the unit IDs of the loaded rows with commas, dropping only repeats that follow each other:
// rows of units 7, 7, 9 and 7 give "7,9,7". An empty model gives an empty string.
QString ZlcErasableDevsView::listedUnitIds() const
{
    QStringList ids;
    quint32 nLast = 0;
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        // A unit's drives mostly come one after another; a unit named twice
        // changes nothing in the answer.
        const quint32 nUnit = m_pModel->QSqlQueryModel::data(m_pModel->index(row, ZlcErasablesModel::ColUnitId)).toUInt();
        if (nUnit != nLast)
            ids << QString::number(nUnit);
        nLast = nUnit;
    }
    return ids.join(QLatin1Char(','));
}

// The one place that reads the drives; the lot, the filters, the audit, the refresh button and a
// signed certificate all end up here. It fills the model, hands it the picture keys, selects the
// first row and updates the captions.
void ZlcErasableDevsView::OnLoadDevs()
{
    // Off while the rows are replaced. updateButtons switches it on again if the new result is
    // small enough.
    m_pView->setSortingEnabled(false);
    const int nAudit = shownAudit();
    // The second audit has its own code and note columns, the ones with the R prefix.
    const QString sCodes = nAudit == 1 ? QStringLiteral("u.RObservCodes") : QStringLiteral("u.ObservCodes");
    const QString sNotes = nAudit == 1 ? QStringLiteral("u.RObservNotes") : QStringLiteral("u.ObservNotes");
    const QString sCondition = filterCondition();
    const QString sAudit = QString::number(nAudit);
    const QString sLot = QString::number(m_nLotId);

    // One arg() call with all five strings replaces the markers in a single pass, so a percent
    // sign inside a value is not taken for another marker.
    m_pModel->setQuery(QString::fromLatin1(kDevices).arg(sCodes, sNotes, sAudit, sLot, sCondition), database());
    // Reads every row now, because rowCount decides about sorting, and listedUnitIds and
    // loadedStateCounts walk over all rows.
    while (m_pModel->canFetchMore())
        m_pModel->fetchMore();
    // The blue codes are those of the units just listed: their pictures are
    // read by the units' IDs, without looking their drives up once more.
    const QString sUnits = listedUnitIds();
    // An empty list skips the read, as there are no IDs to ask for, and replaces the keys of the
    // previous load.
    m_pModel->setDefectPictureKeys(sUnits.isEmpty() ? QStringList()
                                                    : ObsCodeLinks::readPictureKeys(sUnits, m_bDoubleAuditing),
                                   nAudit);

    if (m_pModel->rowCount() > 0) {
        m_pView->clearSelection();
        m_pView->selectRow(0);
        // Delayed so that the buttons are worked out from the event loop, after this load has
        // finished and the new selection is in place.
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcErasableDevsView::OnDeviceFocus);
    } else {
        // With no row to select, the delayed call is not made, so the buttons are updated here.
        m_bHasRows = false;
        updateButtons();
    }
    // With every state shown the rows just read are the rows the captions
    // count, so the counts come from them and not from the server again.
    if (m_form->pChkShowSecured->isChecked() && m_form->pChkShowNotSecured->isChecked())
        setCaptions(loadedStateCounts());
    else
        OnSetCbCaps();
}

// Counts as kStateCounts does, but from the rows in the model. It is right only while both boxes
// are ticked, because otherwise the rows of one state are not loaded.
QPair<int, int> ZlcErasableDevsView::loadedStateCounts() const
{
    QPair<int, int> counts{0, 0};
    for (int row = 0; row < m_pModel->rowCount(); ++row) {
        const QVariant erased = m_pModel->index(row, ZlcErasablesModel::ColErased).data(Qt::EditRole);
        // toInt() would turn a NULL into 0, which the filter lists as not secured; skipping it
        // keeps the result equal to the SQL count.
        if (erased.isNull())
            continue;
        const int state = erased.toInt();
        if (ZlcErasablesModel::isSecured(state))
            ++counts.first;
        else if (ZlcErasablesModel::isNotSecured(state))
            ++counts.second;
    }
    return counts;
}

void ZlcErasableDevsView::setCaptions(const QPair<int, int> &counts)
{
    m_form->pChkShowSecured->setText(tr("Secured (%1)").arg(counts.first));
    m_form->pChkShowNotSecured->setText(tr("Not secured (%1)").arg(counts.second));
}

// Asks the server for both counts, whatever the filters are, so the caption of an unticked box
// still shows how many drives it would add.
void ZlcErasableDevsView::OnSetCbCaps()
{
    const QString sAudit = QString::number(shownAudit());
    const QString sLot = QString::number(m_nLotId);
    setCaptions(countsOf(QString::fromLatin1(kStateCounts).arg(sAudit, sLot)));
}

void ZlcErasableDevsView::OnLotsComboChanged(int selectedIndex)
{
    // Row 0 is the blank entry and -1 means no selection; both give lot 0.
    m_nLotId = selectedIndex > 0 ? m_pLotsModel->index(selectedIndex, 0).data().toUInt() : 0;
    // The load sets the captions' counts too.
    OnLoadDevs();
}

// ---- selection and buttons -------------------------------------------------

void ZlcErasableDevsView::OnGridSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection)
{
    // The arguments are not needed, as OnDeviceFocus reads the whole selection from the view.
    Q_UNUSED(newSelection)
    Q_UNUSED(oldSelection)
    OnDeviceFocus();
}

void ZlcErasableDevsView::OnDeviceFocus()
{
    // Both flags are cleared first, so a result from an earlier selection cannot survive when
    // there are no rows.
    m_bHasRows = false;
    m_bSecuredSelected = false;
    if (m_pModel->rowCount() > 0 && m_pView->rowCount() > 0) {
        m_bHasRows = true;
        m_bSecuredSelected = selectionHasSecured();
        updateButtons();
    }
}

// One secured row among several selected is enough for true; an empty selection gives false.
bool ZlcErasableDevsView::selectionHasSecured()
{
    const QList<int> rows = m_pView->selection()->modelRows();
    for (int row : rows)
        if (ZlcErasablesModel::isSecured(m_pModel->index(row, ZlcErasablesModel::ColErased).data(Qt::EditRole).toInt()))
            return true;
    return false;
}

// Sets the buttons from the user's rights and the two flags, then decides about sorting. It runs
// on every selection change as well as after loads, so it has to stay cheap.
void ZlcErasableDevsView::updateButtons()
{
    Form &f = *m_form;
    bool bMaySign = false;
    // A user who is not found leaves bMaySign false. Otherwise kinds 0 and 1 may sign, and other
    // kinds only with the right to edit units.
    if (const UserEntry *pUser = m_pUsers->user(global() ? global()->userName() : QString()))
        bMaySign = pUser->kind() == 0 || pUser->kind() == 1 || pUser->canEditUnits();
    // A single secured drive in the selection disables signing for all of them. The other buttons
    // need only a loaded row, whatever is selected.
    f.pBtnEdtDev->setEnabled(bMaySign && m_bHasRows && !m_bSecuredSelected);
    f.pBtnExpDevs->setEnabled(m_bHasRows);
    f.pBtnPrtDevs->setEnabled(m_bHasRows);
    f.pBtnAddToSelUnits->setEnabled(m_bHasRows);

    const bool bWasSorting = m_pView->isSortingEnabled();
    // 4999 rows can be sorted, 5000 cannot.
    const bool bSortable = m_pModel->rowCount() < kSortingLimit;
    m_pView->setSortingEnabled(bSortable);
    // Loads switch sorting off; the saved sort order comes back with the layout.
    if (bSortable && !bWasSorting)
        ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
}

// ---- code links -----------------------------------------------------------

bool ZlcErasableDevsView::codeHasPictures(quint32 nUnitID, const QString &sCode, bool bSecondAudit) const
{
    // Only pictures taken under the unit's present hardware id count.
    QSqlQuery query(database());
    // The audit condition is appended before prepare(), which needs the complete statement. The
    // unit ID is bound under two names, so that each placeholder occurs only once.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Pictures WHERE UnitID = :UnitID AND ObservCode = :Code "
                                 "AND HwID = (SELECT HwID FROM Units WHERE UnitID = :Unit)")
                  + ObsCodes::auditCondition(m_bDoubleAuditing, bSecondAudit));
    query.bindValue(QStringLiteral(":UnitID"), nUnitID);
    query.bindValue(QStringLiteral(":Code"), sCode);
    query.bindValue(QStringLiteral(":Unit"), nUnitID);
    // A failed query counts as "no pictures", and the caller then opens the dialog without them.
    return query.exec() && query.next() && query.value(0).toInt() > 0;
}

// Opens the pictures of a clicked code, or the unit's defect dialog when the code has none for the
// audit shown.
void ZlcErasableDevsView::OnActivateEditorLink(EditorLinkEventArgs *args)
{
    // A negative row belongs to no device, so there is no unit to look up.
    if (!args || args->modelRow() < 0)
        return;
    const quint32 nUnitID =
        m_pModel->index(args->modelRow(), ZlcErasablesModel::ColUnitId).data(Qt::EditRole).toUInt();
    const QString sCode = ObsCodeLinks::codeOfLink(args->href());
    const bool bSecondAudit = shownAudit() == 1;
    QDialog *pDialog = nullptr;
    if (codeHasPictures(nUnitID, sCode, bSecondAudit))
        pDialog = new ZlcUnitDefectPictures(this, nUnitID, sCode, bSecondAudit ? 1 : 0);
    else
        pDialog = new ZlcUnitDefectDlg(this, nUnitID, sCode);
    pDialog->exec();
    // exec() returns only once the dialog is closed, so it can be deleted right away instead of
    // staying a child of the tab until that is destroyed.
    delete pDialog;
}

// ---- certificates ---------------------------------------------------------

QList<quint32> ZlcErasableDevsView::selectedDeviceIds()
{
    QList<quint32> ids;
    const QList<int> rows = m_pView->selection()->modelRows();
    for (int row : rows)
        ids << m_pModel->index(row, ZlcErasablesModel::ColId).data(Qt::EditRole).toUInt();
    return ids;
}

// Passes the selected drives to the certificate dialog. Without a cipher key it stops with a
// message before the dialog is created.
void ZlcErasableDevsView::OnEditDevice()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    if (!pGlobal || pGlobal->cipherKey().isEmpty()) {
        QMessageBox::information(this, QStringLiteral("Stalwen Manager"),
                                 tr("Unable to sign certificates. Maybe you are connecting to the server remotely?\n"
                                    "Please check your connection to the server and restart the application."),
                                 QMessageBox::Ok);
        return;
    }
    int result = 0;
    {
        // The inner block destroys the dialog before the list is loaded again; only its result is
        // kept.
        ZlcErasedDlg dialog(this, selectedDeviceIds());
        dialog.setModal(true);
        result = dialog.exec();
    }
    // Zero is QDialog::Rejected, so a cancelled dialog leaves the list and its selection alone.
    if (result != 0)
        OnLoadDevs();
}

// ---- print and export -----------------------------------------------------

QStringList ZlcErasableDevsView::lotUnitIds() const
{
    QStringList ids;
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("select UnitID from Units where LotID = %1").arg(m_nLotId)))
        return ids;
    while (query.next())
        ids << QString::number(query.value(0).toUInt());
    return ids;
}

void ZlcErasableDevsView::OnPrtDevice()
{
    ZlcPrintDlg dialog(this, kUsageType::ErasableDevices);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Per unit, the request gets the IDs of all units in the lot; otherwise a single request gets
    // the lot ID. The dialog must still exist here, because both calls read the user's choices
    // from it.
    if (dialog.isPrintPerUnit())
        ZlcPrintRequests::perUnit(this, dialog, lotUnitIds());
    else
        ZlcPrintRequests::single(this, dialog, kUsageType::ErasableDevices, QString::number(m_nLotId), this);
}

void ZlcErasableDevsView::OnExpDevice()
{
    ZlcExportDlg dialog(this, kUsageType::ErasableDevices, true);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Only announces the export; the connected receiver has to carry it out. It gets the lot ID,
    // not the selected rows or the state filter.
    emit OnExport(dialog.formatName(), kUsageType::ErasableDevices, QString::number(m_nLotId), dialog.isZip(),
                  dialog.isOpenFile(), dialog.expFileType(), dialog.isOnly1stAudit(), dialog.isOnly2ndAudit());
}

// ---- selected units -------------------------------------------------------

QStringList ZlcErasableDevsView::selectedUnitIds()
{
    QStringList ids;
    const QList<int> rows = m_pView->selection()->modelRows();
    for (int row : rows)
        ids << QString::number(m_pModel->index(row, ZlcErasablesModel::ColUnitId).data(Qt::EditRole).toUInt());
    return ids;
}

void ZlcErasableDevsView::OnAddToSelectedUnits()
{
    const QStringList ids = selectedUnitIds();
    // The button depends on loaded rows, not on a selection, so the list can be empty; nothing is
    // emitted then.
    if (!ids.isEmpty())
        emit OnAddUnitsToSelectedUnits(ids);
}
