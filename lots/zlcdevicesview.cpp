/*
 * Shows the devices of the unit chosen in the client tab, with an optional picture beside the grid
 * and a header that can collapse the pane. setUnit is the entry point: it drops the rights of the
 * previous unit, settles the audit choice, reloads rows and picture, and works out the editing
 * rights anew. One model object lives as long as the grid and is queried again for each load.
 * Rights come from the unit's lot, the user and the last audit, and end up as editable flags on
 * the view's columns, which the deletion of devices consults too. Picture display and collapse
 * state are read in the constructor and saved in the destructor.
 */
#include "lots/zlcdevicesview.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLayout>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "bounded/boundedimage.h"
#include "core/columnlengths.h"
#include "core/storedpicture.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "core/zlcusers.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdevicesmodel.h"
#include "lots/zlcimgviewerdlg.h"
#include "lots/zlcpanecollapser.h"
#include "platform/zlcsettings.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxerasedelegate.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqlabel.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxtestsdelegate.h"
#include "widgets/zlxthemeicon.h"
#include "widgets/zlxframestyle.h"

namespace {

constexpr int kStylesDelayMs = 100;

// Shared by the loading, saving and restoring calls for this grid, which must agree on the key.
const char kLayoutName[] = "client_tbl_devs";
const char kExpandedKey[] = "DevicesExpanded";
const char kShowPicturesKey[] = "UnitShowPictures";
const int kColumnActivation = 48;
// Quiet time in milliseconds after the last resize before the picture is scaled again. With
// resizes at 0, 100 and 200 the timer is restarted twice and fires once, at 350.
const int kResizeSettleMs = 150;

// %1 is the unit and %2 the table, live or recycle bin. The constant 0 and 1 keep the model from
// colouring any row.
const char kPlainDevices[] =
    "SELECT ID, Category, Didx, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Erased, Tested, "
    "0 as RefMod, 1 as RefOrigExists FROM %2 WHERE UnitID=%1";
// Selects one audit's rows and counts two things for each: RefMod the counterparts that differ in
// Size, Speed or Info1 to Info3, RefOrigExists the counterparts at all. Here a counterpart is
// another row of the same unit with equal category, index, manufacturer, model and serial. %2 is
// the table in all three places, so both counts look at the table the rows come from.
const char kAuditDevices[] =
    "SELECT ID, Category, Didx, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Erased, Tested,  "
    "(select count(*) from %2 ud2  where ud2.ID <> ud.ID AND ud2.UnitID = ud.UnitID and ud2.Category = ud.Category "
    "and ud2.Didx = ud.Didx and ud2.Manufacturer = ud.Manufacturer and ud2.Model = ud.Model and ud2.Serial = "
    "ud.Serial  and (ud2.Size <> ud.Size or ud2.Speed <> ud.Speed or ud2.Info1 <> ud.Info1 or ud2.Info2 <> ud.Info2 "
    "or ud2.Info3 <> ud.Info3 ) ) as RefMod,  (select count(*) from %2 ud3  where  ud3.ID <> ud.ID AND ud3.UnitID = "
    "ud.UnitID and ud3.Category = ud.Category and ud3.Didx = ud.Didx and ud3.Manufacturer = ud.Manufacturer and "
    "ud3.Model = ud.Model and ud3.Serial = ud.Serial) as RefOrigExists  FROM %2 ud WHERE ud.UnitID=%1 AND "
    "ud.Refurbished = %3; ";

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

// Hands out the named connection without opening it; callers treat a failing query as no result.
QSqlDatabase database()
{
    return QSqlDatabase::database(global() ? global()->connectionName() : QString(), false);
}

// Without a ZlcGlobal instance the pane works on the live table.
bool recycleBinMode()
{
    return global() && global()->recycleBinMode();
}

} // namespace

// The header line with the audit choice, the delete button and the picture
// switch over the frame that holds grid and picture.
struct ZlcDevicesView::Form
{
    QVBoxLayout *pMainLayout = nullptr;
    QFrame *pFrmThdr = nullptr;
    QHBoxLayout *pHeaderLayout = nullptr;
    QToolButton *pBtnExpandDevices = nullptr;
    QFrame *pFrmCtrls = nullptr;
    QRadioButton *pRbt1stAudit = nullptr;
    QRadioButton *pRbt2ndAudit = nullptr;
    QPushButton *pBtnRemove = nullptr;
    QCheckBox *pChkShowPicture = nullptr;
    QSpacerItem *pHeaderSpacer = nullptr;
    QFrame *pFrmMain = nullptr;
    QFrame *pFrmDevices = nullptr;
    ZlxQLabel *pLblPicture = nullptr;

    // Hides nothing but the context: texts in Form are translated as texts of ZlcDevicesView.
    static QString tr(const char *pText) { return ZlcDevicesView::tr(pText); }

    void build(QWidget *pPane);
    void buildHeader(QWidget *pPane);
};

// The main layout has to exist before buildHeader, which adds the header line to it. frm_Devices
// is left with an empty horizontal layout that createDevicesGrid and createPictureLabel fill
// later.
void ZlcDevicesView::Form::build(QWidget *pPane)
{
    pPane->setObjectName(QStringLiteral("ZlcDevicesView"));
    pPane->setWindowTitle(tr("Devices"));
    pPane->resize(727, 187);
    pMainLayout = new QVBoxLayout(pPane);
    pMainLayout->setObjectName(QStringLiteral("lay_DevicesMainLayout"));
    pMainLayout->setSpacing(2);
    pMainLayout->setContentsMargins(0, 0, 0, 0);

    buildHeader(pPane);

    pFrmMain = new QFrame(pPane);
    pFrmMain->setObjectName(QStringLiteral("frm_Main"));
    auto *pMainGrid = new QGridLayout(pFrmMain);
    pMainGrid->setContentsMargins(4, 1, 4, 4);
    pFrmDevices = new QFrame(pFrmMain);
    pFrmDevices->setObjectName(QStringLiteral("frm_Devices"));
    auto *pDevicesLayout = new QHBoxLayout(pFrmDevices);
    pDevicesLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pDevicesLayout->setContentsMargins(8, 0, 4, 4);
    pMainGrid->addWidget(pFrmDevices, 0, 0);
    pMainLayout->addWidget(pFrmMain);
}

void ZlcDevicesView::Form::buildHeader(QWidget *pPane)
{
    pFrmThdr = new QFrame(pPane);
    pFrmThdr->setObjectName(QStringLiteral("frm_Thdr"));
    pFrmThdr->setFrameShape(QFrame::NoFrame);
    pFrmThdr->setFixedHeight(31);
    pHeaderLayout = new QHBoxLayout(pFrmThdr);
    pHeaderLayout->setContentsMargins(10, 6, 8, 0);

    pBtnExpandDevices = new QToolButton(pFrmThdr);
    pBtnExpandDevices->setObjectName(QStringLiteral("btn_ExpandDevices"));
    pBtnExpandDevices->setText(tr("DEVICES"));
    pBtnExpandDevices->setFixedSize(100, 17);
    pBtnExpandDevices->setStyleSheet(QStringLiteral("color: #0063B1;"));
    pBtnExpandDevices->setIconSize(QSize(12, 12));
    pBtnExpandDevices->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // Starts checked with the arrow down, the state of an open pane; the collapser restores the
    // saved state afterwards.
    pBtnExpandDevices->setCheckable(true);
    pBtnExpandDevices->setChecked(true);
    pBtnExpandDevices->setArrowType(Qt::DownArrow);
    pHeaderLayout->addWidget(pBtnExpandDevices);

    pFrmCtrls = new QFrame(pFrmThdr);
    pFrmCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    pFrmCtrls->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *pCtrls = new QGridLayout(pFrmCtrls);
    pCtrls->setObjectName(QStringLiteral("gridLayout_2"));
    pCtrls->setContentsMargins(0, 0, 0, 0);
    pRbt1stAudit = new QRadioButton(tr("1st audit"), pFrmCtrls);
    pRbt1stAudit->setObjectName(QStringLiteral("rbt_1stAudit"));
    pRbt1stAudit->setMinimumSize(80, 23);
    // Checked before any slot is connected, so building the header loads nothing.
    pRbt1stAudit->setChecked(true);
    pRbt2ndAudit = new QRadioButton(tr("2nd audit"), pFrmCtrls);
    pRbt2ndAudit->setObjectName(QStringLiteral("rbt_2ndAudit"));
    pRbt2ndAudit->setMinimumSize(100, 23);
    pBtnRemove = new QPushButton(pFrmCtrls);
    pBtnRemove->setObjectName(QStringLiteral("btn_Remove"));
    pBtnRemove->setFixedSize(30, 22);
    pBtnRemove->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/rem.png")));
    pBtnRemove->setToolTip(tr("Delete selected devices"));
    pChkShowPicture = new QCheckBox(tr("Show picture"), pFrmCtrls);
    pChkShowPicture->setObjectName(QStringLiteral("chk_ShowPicture"));
    pChkShowPicture->setFixedHeight(23);
    pCtrls->addWidget(pRbt1stAudit, 0, 0);
    pCtrls->addWidget(pRbt2ndAudit, 0, 1);
    pCtrls->addItem(new QSpacerItem(594, 19, QSizePolicy::Expanding, QSizePolicy::Minimum), 0, 2);
    pCtrls->addWidget(pBtnRemove, 0, 3);
    pCtrls->addWidget(pChkShowPicture, 0, 4);
    pHeaderLayout->addWidget(pFrmCtrls);
    // Has no width at first; the pointer is kept because the collapser receives it together with
    // the header layout.
    pHeaderSpacer = new QSpacerItem(0, 20, QSizePolicy::Fixed, QSizePolicy::Minimum);
    pHeaderLayout->addItem(pHeaderSpacer);
    pMainLayout->addWidget(pFrmThdr);
}

// The order of the steps carries dependencies. The collapser needs the built widgets, and
// restoreViewSettings needs the collapser. The two mode flags must be set before the grid is
// created, because the model and the selection policy read them, and the picture label takes its
// visibility from the restored setting.
ZlcDevicesView::ZlcDevicesView(ZlcClientView *pTab)
    : QWidget(pTab), m_form(new Form), m_pTab(pTab)
{
    Form &f = *m_form;
    f.build(this);
    setMinimumHeight(130);
    const ZlcPaneCollapser::Parts collapseParts{this, m_pTab, f.pBtnExpandDevices, f.pFrmThdr, f.pFrmMain,
                                                f.pFrmCtrls, f.pHeaderLayout, f.pHeaderSpacer};
    m_pCollapser = std::make_unique<ZlcPaneCollapser>(collapseParts, ZlcPaneCollapser::SizeMemory::SizeAtCollapse,
                                                      QLatin1String(kExpandedKey));
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    f.pFrmThdr->setStyleSheet(ZlxFrameStyle::sheet(f.pFrmThdr->objectName(), 0, QString()));
    // Runs before the check box is connected below, so ticking it here does not call
    // OnShowPictures while there is no picture label yet.
    restoreViewSettings();
    m_bDoubleAuditing = global() && global()->doubleAuditing();
    f.pRbt1stAudit->setVisible(m_bDoubleAuditing);
    f.pRbt2ndAudit->setVisible(m_bDoubleAuditing);
    m_bDuplicateMode = global() && global()->duplicateDeletionMode();
    f.pBtnRemove->setVisible(m_bDuplicateMode);
    // Connected here only if the mode is already on; otherwise OnDuplicateMode does it when the
    // mode is switched on.
    if (m_bDuplicateMode)
        connect(f.pBtnRemove, &QPushButton::clicked, this, &ZlcDevicesView::OnRemoveDevices);

    createDevicesGrid();
    createPictureLabel();

    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcDevicesView::OnResetDevsGrid,
                                    &ZlcDevicesView::OnSaveGridSettings,
                                    &ZlcDevicesView::OnRestoreDefaultGridSettings);
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcDevicesView::OnDeviceFocused);
    // Uses clicked and not toggled, so setting the button from code does not reach
    // OnToggleClicked.
    connect(f.pBtnExpandDevices, &QToolButton::clicked, this, &ZlcDevicesView::OnToggleClicked);
    connect(f.pChkShowPicture, &QCheckBox::toggled, this, &ZlcDevicesView::OnShowPictures);
    connectRadioButtons(true);
    connect(f.pLblPicture, &ZlxQLabel::clicked, this, &ZlcDevicesView::OnShowPictureDialog);

    m_pResizeTimer = new QTimer(this);
    m_pResizeTimer->setSingleShot(true);
    m_pResizeTimer->setInterval(kResizeSettleMs);
    connect(m_pResizeTimer, &QTimer::timeout, this, &ZlcDevicesView::OnResizeEnds);
}

// The settings are saved in the body, while the collapser member still exists. Form is complete
// here, as its unique_ptr needs for deletion.
ZlcDevicesView::~ZlcDevicesView()
{
    saveViewSettings();
}

// Called before createPictureLabel, which puts the grid to the left of the picture in their shared
// layout. Model and delegates are children of the grid and are made once; later loads change only
// the query.
void ZlcDevicesView::createDevicesGrid()
{
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pView = m_pGrid->tableView();
    m_pModel = new ZlcDevicesModel(m_pGrid, m_bDoubleAuditing);
    // Gives the model its columns before a unit is set, so that the columns can be found by name
    // during setup.
    m_pModel->setQuery(QString::fromLatin1(kPlainDevices).arg(QStringLiteral("0"), QStringLiteral("Units_Devices")),
                       database());
    m_pEraseDelegate = new ZlxEraseDelegate(m_pGrid, m_pModel, ZlcDevicesModel::ColCategory);
    m_pTestsDelegate = new ZlxTestsDelegate(m_pGrid);
    m_form->pFrmDevices->layout()->addWidget(m_pGrid);
    // Needs the model and both delegates, so it comes after them.
    OnInitializeDevsGrid();
    QTimer::singleShot(kStylesDelayMs, this, &ZlcDevicesView::OnSetStyles);
}

void ZlcDevicesView::createPictureLabel()
{
    Form &f = *m_form;
    f.pLblPicture = new ZlxQLabel(f.pFrmDevices);
    f.pLblPicture->setObjectName(QStringLiteral("lbl_Picture"));
    f.pLblPicture->setMinimumWidth(200);
    f.pLblPicture->setFrameShape(QFrame::Box);
    f.pLblPicture->setStyleSheet(QStringLiteral("background-color: white"));
    f.pLblPicture->setAlignment(Qt::AlignCenter);
    f.pFrmDevices->layout()->addWidget(f.pLblPicture);
    f.pLblPicture->setVisible(m_bShowPictures);
}

// Qt would accept a second connection of the same slot and call it twice per switch. The
// remembered state turns a repeated connect or disconnect into a no-op, so setUnit may call this
// without checking.
void ZlcDevicesView::connectRadioButtons(bool bConnect)
{
    if (bConnect == m_bRadiosConnected)
        return;
    m_bRadiosConnected = bConnect;
    for (QRadioButton *pButton : {m_form->pRbt1stAudit, m_form->pRbt2ndAudit}) {
        if (bConnect)
            connect(pButton, &QRadioButton::toggled, this, &ZlcDevicesView::OnRefurbToggled);
        else
            disconnect(pButton, &QRadioButton::toggled, this, &ZlcDevicesView::OnRefurbToggled);
    }
}

// ---- grid -----------------------------------------------------------------

void ZlcDevicesView::OnInitializeDevsGrid()
{
    // The model object stays the same on every reset, so the view is detached from it and then
    // given it again before the columns are set up.
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    setupColumns();
    applyEditRights();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, false, true, true);
    // Comes after the default captions and widths, which would otherwise overwrite the saved
    // layout.
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    // Set again on every initialisation; OnRemoveDevices deletes whatever rows are selected, and
    // this policy lets the user pick several.
    if (m_bDuplicateMode)
        m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
}

void ZlcDevicesView::setupColumns()
{
    ZlcDevicesModel::setupGridColumns(m_pView, m_pEraseDelegate, m_pTestsDelegate);
    // Names the live table even when the rows come from Zap_Units_Devices.
    applyColumnLengths(m_pView, "Units_Devices");
}

void ZlcDevicesView::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcDevicesView::OnResetDevsGrid()
{
    OnInitializeDevsGrid();
    ZlxQtitanGridCfg::resetGrid(m_pView);
}

void ZlcDevicesView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcDevicesView::OnRestoreDefaultGridSettings()
{
    ZlcGridSettings::restoreDefaults(kLayoutName);
    OnInitializeDevsGrid();
}

// ---- the unit -------------------------------------------------------------

void ZlcDevicesView::setUnit(quint32 nUnitID)
{
    // Switches the pane to another unit. The permission for a closed lot is cleared here, so
    // permitEditClosedLot has to be called after this method, once per unit.
    Form &f = *m_form;
    m_nUnitId = nUnitID;
    m_bClosedLotEditPermitted = false;
    m_bHasSecondAudit = false;
    // Has to come before the reload, while an open editor still belongs to a row of the old unit.
    // The model updates by the row's own ID, so it does not matter that m_nUnitId has already
    // changed.
    m_pView->postEditor();
    if (m_bDoubleAuditing) {
        QSqlQuery query(database());
        query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = :unit AND Refurbished = 1 "));
        query.bindValue(QStringLiteral(":unit"), nUnitID);
        // A failing query counts as no second audit, and the plain query is used.
        m_bHasSecondAudit = query.exec() && query.next() && query.value(0).toInt() > 0;
        if (m_bHasSecondAudit) {
            // The enabled state tells what the previous unit was like. Disabled buttons mean it
            // had no second audit, and the choice starts at the 1st; if they are enabled already,
            // the user's choice carries over to the new unit.
            if (!f.pRbt1stAudit->isEnabled()) {
                f.pRbt1stAudit->setChecked(true);
                f.pRbt2ndAudit->setChecked(false);
                f.pRbt1stAudit->setEnabled(true);
                f.pRbt2ndAudit->setEnabled(true);
                // Connected after the buttons are set, so that setting them does not load the rows
                // a first time before the reload below.
                connectRadioButtons(true);
            }
        } else {
            // Disconnected first, because checking the 1st audit would otherwise call
            // OnRefurbToggled and load the rows twice.
            connectRadioButtons(false);
            f.pRbt1stAudit->setChecked(true);
            f.pRbt2ndAudit->setChecked(false);
            f.pRbt1stAudit->setEnabled(false);
            f.pRbt2ndAudit->setEnabled(false);
        }
    }
    reloadDevices();
    // A reload that keeps the focused row reports no focus change; the new
    // unit's rights must hold all the same.
    OnDeviceFocused(-1, m_pView->focusedRow());
}

// Loads the rows for the current unit, table and audit choice, then its picture. It changes no
// rights; setUnit takes care of these.
void ZlcDevicesView::reloadDevices()
{
    const QString sTable = recycleBinMode() ? QStringLiteral("Zap_Units_Devices") : QStringLiteral("Units_Devices");
    const QString sUnit = QString::number(m_nUnitId);
    QString sQuery;
    // The arg call with several texts fills all the markers in one pass. For live unit 57 and the
    // 2nd audit the query ends in FROM Units_Devices ud WHERE ud.UnitID=57 AND ud.Refurbished = 1.
    if (!m_bDoubleAuditing || !m_bHasSecondAudit)
        sQuery = QString::fromLatin1(kPlainDevices).arg(sUnit, sTable);
    else
        sQuery = QString::fromLatin1(kAuditDevices)
                     .arg(sUnit, sTable, m_form->pRbt2ndAudit->isChecked() ? QStringLiteral("1") : QStringLiteral("0"));
    m_pModel->setQuery(sQuery, database());

    // Cleared first, so a failed query or an unknown unit leaves 0, which means no picture, and
    // not the picture of the previous unit. A NULL PictureID also converts to 0.
    m_nPictureId = 0;
    QSqlQuery picture(database());
    picture.prepare(QStringLiteral("SELECT PictureID FROM Units WHERE UnitID=:unit"));
    picture.bindValue(QStringLiteral(":unit"), m_nUnitId);
    if (picture.exec() && picture.next())
        m_nPictureId = picture.value(0).toUInt();
    showModelPicture();
}

void ZlcDevicesView::OnRefurbToggled(bool bToggleOn)
{
    // Each switch reports one button off and one on; only the second report loads.
    if (bToggleOn)
        reloadDevices();
}

// ---- rights ---------------------------------------------------------------

void ZlcDevicesView::permitEditClosedLot()
{
    // Holds until the next setUnit. While it is set, OnDeviceFocused no longer asks whether the
    // lot is open, but the user's own rights still apply.
    m_bClosedLotEditPermitted = true;
    applyEditRights();
}

// The rights depend on the unit and not on the row, so both arguments are ignored and callers may
// pass -1 to have the rights worked out again. The state of the lot is looked up on every call, so
// a lot closed in the meantime is noticed at the next change of row.
void ZlcDevicesView::OnDeviceFocused(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    Q_UNUSED(newRow)
    if (m_bClosedLotEditPermitted) {
        applyEditRights();
        return;
    }
    if (UnitsGridSql::isUnitLotOpen(m_nUnitId))
        applyEditRights();
    else
        makeReadOnly();
}

void ZlcDevicesView::makeReadOnly()
{
    // An open editor is finished before the column editors are reset.
    m_pView->postEditor();
    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
}

// The SQL picks RUser when RAudited holds anything but the given date, and User when it holds that
// date or NULL, since a NULL condition counts as false. A failed query or a missing unit yields
// false. The names are compared with case.
bool ZlcDevicesView::isLastAuditUser(const QString &sUserName) const
{
    QSqlQuery query(database());
    query.prepare(QStringLiteral("select if(RAudited <> '2001-01-01 00:00:00', RUser, User) as User from Units "
                                 "where UnitID = :unit"));
    query.bindValue(QStringLiteral(":unit"), m_nUnitId);
    return query.exec() && query.next() && query.value(0).toString() == sUserName;
}

// Users of kind 0 and 1 may edit any unit; others need the right to edit units and must have made
// the unit's last audit. For example, a user of kind 2 with that right still gets read-only
// columns when RUser decides and names someone else. The users are loaded afresh on each call, and
// an unknown user may edit nothing.
void ZlcDevicesView::applyEditRights()
{
    ZlcUsers users;
    users.load();
    UserEntry *pUser = users.user(global() ? global()->userName() : QString());
    bool bEditable = false;
    if (pUser) {
        if (pUser->kind() == 0 || pUser->kind() == 1)
            bEditable = true;
        else
            bEditable = pUser->canEditUnits() && isLastAuditUser(pUser->userName());
    }
    // The general right goes to every column first and is then narrowed for two of them, so the
    // order must stay. For Erased and Tested the flag has no effect on storage, as the model's
    // setData refuses them.
    const QList<GridTableColumn *> columns = m_pView->columns();
    for (GridTableColumn *pColumn : columns)
        pColumn->setEditable(bEditable);
    // Category stays locked for everyone; the erase delegate is built on this column.
    if (GridTableColumn *pCategory = m_pView->columnByName(QStringLiteral("Category")))
        pCategory->setEditable(false);
    // The index can be corrected only while duplicates are being deleted.
    if (GridTableColumn *pDidx = m_pView->columnByName(QStringLiteral("Didx")))
        pDidx->setEditable(bEditable && m_bDuplicateMode);
}

// ---- duplicate deletion ---------------------------------------------------

void ZlcDevicesView::OnDuplicateMode()
{
    // Connects on the first call only. A second connection, also after the constructor has made
    // one, would run OnRemoveDevices twice for one click.
    if (!m_bDuplicateMode)
        connect(m_form->pBtnRemove, &QPushButton::clicked, this, &ZlcDevicesView::OnRemoveDevices);
    m_bDuplicateMode = true;
    m_form->pBtnRemove->show();
    if (GridTableColumn *pDidx = m_pView->columnByName(QStringLiteral("Didx")))
        pDidx->setEditable(true);
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
}

void ZlcDevicesView::OnRemoveDevices()
{
    // The bin lists Zap_ row IDs, which name unrelated live rows; and only
    // those who may edit the unit's devices may delete them.
    if (recycleBinMode() || m_pModel->rowCount() < 1 || m_pView->selection()->isEmpty())
        return;
    // Works out the rights again at the moment of deletion, since the lot may have been closed
    // after the row got the focus.
    OnDeviceFocused(-1, m_pView->focusedRow());
    // Manufacturer carries the general right unchanged, while Category is always locked and Didx
    // also depends on the duplicate mode, so neither of those could answer this question.
    GridTableColumn *pManufacturer = m_pView->columnByName(QStringLiteral("Manufacturer"));
    if (!pManufacturer || !pManufacturer->isEditable())
        return;
    QStringList ids;
    const QList<int> rows = m_pView->selection()->modelRows();
    for (int row : rows) {
        bool bOk = false;
        const quint32 nId = m_pModel->index(row, ZlcDevicesModel::ColId).data(Qt::EditRole).toUInt(&bOk);
        // Rows whose ID does not convert to a number are left out, so the list joined into the
        // statement consists of digits and commas: rows 12 and 15 give IN (12,15).
        if (bOk)
            ids << QString::number(nId);
    }
    // An empty list would produce IN (), which MySQL rejects as a syntax error.
    if (ids.isEmpty())
        return;
    QSqlQuery query(database());
    // On failure the user sees the database's message and the rows stay as they are, without a
    // reload.
    if (!query.exec(QStringLiteral("DELETE FROM Units_Devices WHERE ID IN (%1)").arg(ids.join(QLatin1Char(','))))) {
        QMessageBox::critical(this, tr("Stalwen Manager"), query.lastError().text());
        return;
    }
    // Reports what the database deleted, which is fewer than the selection if some rows were
    // already gone.
    QMessageBox::information(this, tr("Stalwen Manager"), tr("%1 device(s) deleted.").arg(query.numRowsAffected()));
    reloadDevices();
}

// ---- picture --------------------------------------------------------------

QByteArray ZlcDevicesView::modelPictureBytes(bool *pFound) const
{
    // pFound tells a missing picture row from one whose data is empty, as both return empty bytes.
    // It is optional and is cleared first, so it is false on every early return.
    if (pFound)
        *pFound = false;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT P1Data FROM Clients_Pictures WHERE ID = :id"));
    query.bindValue(QStringLiteral(":id"), m_nPictureId);
    if (!query.exec() || !query.next())
        return QByteArray();
    if (pFound)
        *pFound = true;
    return unpackStoredPicture(query.value(0).toByteArray());
}

// Draws the stored picture or, when pictures are off, the unit has none or its row is missing, the
// placeholder. The picture is read and scaled from the stored original on each call, so repeated
// resizing does not wear down its quality.
void ZlcDevicesView::showModelPicture()
{
    Form &f = *m_form;
    bool bFound = false;
    if (m_bShowPictures && m_nPictureId != 0) {
        const QByteArray bytes = modelPictureBytes(&bFound);
        if (bFound) {
            QPixmap picture = boundedPixmap(bytes);
            // Bytes that give no pixmap skip the scaling, and the null pixmap then clears the
            // label instead of leaving the previous unit's picture there.
            if (!picture.isNull())
                picture = picture.scaled(f.pLblPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            f.pLblPicture->setPixmap(picture);
            return;
        }
    }
    // isVisible is also false while a parent is hidden, so no placeholder is scaled for a label
    // nobody can see.
    if (f.pLblPicture->isVisible())
        f.pLblPicture->setPixmap(QPixmap(QStringLiteral(":/pics/nopicture.png"))
                                     .scaled(f.pLblPicture->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

void ZlcDevicesView::OnShowPictures(bool toggleOn)
{
    m_bShowPictures = toggleOn;
    OnUpdatePictureView();
}

void ZlcDevicesView::OnUpdatePictureView()
{
    // The label is shown before the picture is drawn, because showModelPicture draws the
    // placeholder only on a visible label.
    m_form->pLblPicture->setVisible(m_bShowPictures);
    if (m_bShowPictures)
        showModelPicture();
}

void ZlcDevicesView::OnResizeEnds()
{
    // The pixmap was scaled to the label's earlier size and has to be made again for the new one.
    showModelPicture();
}

void ZlcDevicesView::resizeEvent(QResizeEvent *pEvent)
{
    // Starting a running timer restarts it, so dragging the border reads the picture once at the
    // end and not at every step. The check covers events that arrive before the constructor has
    // made the timer.
    if (m_pResizeTimer)
        m_pResizeTimer->start();
    QWidget::resizeEvent(pEvent);
}

void ZlcDevicesView::OnShowPictureDialog()
{
    // Paints the label at once, before the query and the dialog's own event loop.
    m_form->pLblPicture->repaint();
    if (!m_bShowPictures || m_nPictureId == 0)
        return;
    const QByteArray bytes = modelPictureBytes();
    // A missing row, a failed query and empty data all end here without opening a dialog.
    if (bytes.isEmpty())
        return;
    auto *pDialog = new ZlcImgViewerDlg(bytes, this);
    pDialog->exec();
    // exec returns when the dialog is closed. Without the deletion every viewing would leave one
    // more dialog as a child of this pane until the pane is destroyed.
    pDialog->deleteLater();
}

// ---- view settings --------------------------------------------------------

void ZlcDevicesView::restoreViewSettings()
{
    // Pictures are off until the user has switched them on once.
    m_bShowPictures = ZlcSettings::value(QLatin1String(kShowPicturesKey), false).toBool();
    m_form->pChkShowPicture->setChecked(m_bShowPictures);
    m_pCollapser->restoreState();
}

void ZlcDevicesView::saveViewSettings()
{
    // Counterpart of restoreViewSettings; both use the same key, and the collapser keeps its own
    // state under the key it was given.
    ZlcSettings::setValue(QLatin1String(kShowPicturesKey), m_bShowPictures);
    m_pCollapser->saveState();
}

void ZlcDevicesView::OnToggleClicked(bool bChecked)
{
    m_pCollapser->toggle(bChecked);
}

ZlxQLabel *ZlcDevicesView::pictureLabel() const
{
    return m_form->pLblPicture;
}
