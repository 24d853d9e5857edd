/*
 * Shows the device rows of one unit in a grid and, where a second audit exists, switches between
 * the two audits. The constructor builds the widgets; initDialog then reads the double-auditing
 * setting, looks for a second audit, sets up the grid and loads the rows, in that order. setupGrid
 * gives the view a fresh model that is queried for unit 0, so loadDevices has to follow whenever
 * the grid is rebuilt. m_bDoubleAuditing and m_bSecondAudit together decide which of the two
 * queries runs. Edits are written by the model, not by the dialog.
 */
#include "lots/zlcdevicesdlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>

#include "core/zlcglobal.h"
#include "lots/zlcdevicesmodel.h"
#include "core/zlcgridsettings.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxerasedelegate.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxtestsdelegate.h"
#include "widgets/zlxframestyle.h"

namespace {

// Milliseconds until OnSetStyles applies the grid palette; the timer fires from the event loop,
// after the constructor has returned.
constexpr int kStylesDelayMs = 20;

// The one key for saving, loading and resetting this grid's settings; a different key in one of
// these calls would separate what is saved from what is loaded.
const char kLayoutName[] = "selunits_devices";
const bool kGroupPanelShown = true;
const bool kScrollBarAlwaysOn = true;

// The constants stand in for the two counts of kAuditDevices: 0 changed and 1 counterpart leave a
// row uncoloured, and the column positions stay as ZlcDevicesModel expects them.
const char kPlainDevices[] =
    "SELECT ID, Category, Didx, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Erased, Tested, "
    "0 as RefMod, 1 as RefOrigExists FROM Units_Devices WHERE UnitID=%1";
// A counterpart is another row of the unit with the same category, index,
// manufacturer, model and serial. The comparisons are NULL-safe: a column
// that is NULL on both sides is equal, and NULL against a value differs.
const char kAuditDevices[] =
    "SELECT ID, Category, Didx, Manufacturer, Model, Serial, Size, Speed, Info1, Info2, Info3, Erased, Tested,  "
    "(select count(*) from Units_Devices ud2  where ud2.ID <> ud.ID AND ud2.UnitID = ud.UnitID and ud2.Category <=> "
    "ud.Category and ud2.Didx <=> ud.Didx and ud2.Manufacturer <=> ud.Manufacturer and ud2.Model <=> ud.Model and "
    "ud2.Serial <=> ud.Serial  and (NOT ud2.Size <=> ud.Size or NOT ud2.Speed <=> ud.Speed or NOT ud2.Info1 <=> "
    "ud.Info1 or NOT ud2.Info2 <=> ud.Info2 or NOT ud2.Info3 <=> ud.Info3 or NOT ud2.Erased <=> ud.Erased or NOT "
    "ud2.Tested <=> ud.Tested) ) as RefMod,  (select count(*) from Units_Devices ud3  where  ud3.ID <> ud.ID AND "
    "ud3.UnitID = ud.UnitID and ud3.Category <=> ud.Category and ud3.Didx <=> ud.Didx and ud3.Manufacturer <=> "
    "ud.Manufacturer and ud3.Model <=> ud.Model and ud3.Serial <=> ud.Serial) as RefOrigExists  FROM Units_Devices "
    "ud WHERE ud.UnitID=%1 AND ud.Refurbished = %2; ";

// The false argument returns the connection as it is, without trying to open it, so on a closed
// connection the queries here fail.
QSqlDatabase database()
{
    ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return QSqlDatabase::database(pGlobal ? pGlobal->connectionName() : QString(), false);
}

} // namespace

// Plain pointers to widgets that the Qt parent tree owns; destroying the struct deletes no widget.
struct ZlcDevicesDlg::Form
{
    QFrame *frm_Main = nullptr;
    QLabel *lbl_unit = nullptr;
    QFrame *frm_Rbtns = nullptr;
    QRadioButton *rbt_1stAudit = nullptr;
    QRadioButton *rbt_2ndAudit = nullptr;
    QFrame *frm_TblDevices = nullptr;
    QPushButton *btn_close = nullptr;
};

// The order matters: initDialog uses the widgets from buildForm and hands m_pGridCfg to the reset
// button, so both must exist before it runs.
ZlcDevicesDlg::ZlcDevicesDlg(QWidget *parent, quint32 nUnitID, bool bEditable)
    : QDialog(parent), m_form(new Form), m_nUnitId(nUnitID), m_bEditable(bEditable)
{
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Devices"));
    QPalette palette = this->palette();
    palette.setBrush(QPalette::All, QPalette::Window, Qt::white);
    setPalette(palette);
    setAutoFillBackground(true);
    m_pGridCfg = new ZlxQtitanGridCfg(this);
    initDialog();
}

// Defined here, where Form is complete, because the unique_ptr must be able to delete it.
ZlcDevicesDlg::~ZlcDevicesDlg() = default;

// Lays out unit line, audit choice, grid frame and button line from top to bottom. The grid itself
// comes later from initDialog, into the empty layout of frm_TblDevices.
void ZlcDevicesDlg::buildForm()
{
    Form &f = *m_form;
    resize(1264, 872);
    auto *pOuter = new QGridLayout(this);
    pOuter->setObjectName(QStringLiteral("gridLayout"));
    pOuter->setContentsMargins(4, 4, 4, 4);
    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    f.frm_Main->setFrameShape(QFrame::Box);
    pOuter->addWidget(f.frm_Main, 0, 0);
    auto *pMain = new QGridLayout(f.frm_Main);
    pMain->setObjectName(QStringLiteral("gridLayout_3"));
    pMain->setContentsMargins(4, 0, 4, 2);

    auto *pFrame = new QFrame(f.frm_Main);
    pFrame->setObjectName(QStringLiteral("frame"));
    pFrame->setFrameShape(QFrame::NoFrame);
    pFrame->setMaximumHeight(27);
    auto *pTop = new QHBoxLayout(pFrame);
    pTop->setSpacing(6);
    pTop->setContentsMargins(4, 2, 4, 2);
    f.lbl_unit = new QLabel(tr("Devices for unit:"), pFrame);
    f.lbl_unit->setObjectName(QStringLiteral("lbl_unit"));
    f.lbl_unit->setMinimumSize(200, 23);
    pTop->addWidget(f.lbl_unit);
    pTop->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pMain->addWidget(pFrame, 0, 0);

    f.frm_Rbtns = new QFrame(f.frm_Main);
    f.frm_Rbtns->setObjectName(QStringLiteral("frm_Rbtns"));
    f.frm_Rbtns->setFrameShape(QFrame::NoFrame);
    auto *pRadios = new QHBoxLayout(f.frm_Rbtns);
    pRadios->setContentsMargins(4, 2, 4, 2);
    f.rbt_1stAudit = new QRadioButton(tr("1st audit"), f.frm_Rbtns);
    f.rbt_1stAudit->setObjectName(QStringLiteral("rbt_1stAudit"));
    f.rbt_1stAudit->setMinimumSize(80, 23);
    f.rbt_1stAudit->setChecked(true);
    f.rbt_2ndAudit = new QRadioButton(tr("2nd audit"), f.frm_Rbtns);
    f.rbt_2ndAudit->setObjectName(QStringLiteral("rbt_2ndAudit"));
    f.rbt_2ndAudit->setMinimumSize(90, 23);
    pRadios->addWidget(f.rbt_1stAudit);
    pRadios->addWidget(f.rbt_2ndAudit);
    pRadios->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pMain->addWidget(f.frm_Rbtns, 1, 0);

    f.frm_TblDevices = new QFrame(f.frm_Main);
    f.frm_TblDevices->setObjectName(QStringLiteral("frm_TblDevices"));
    auto *pTable = new QGridLayout(f.frm_TblDevices);
    pTable->setObjectName(QStringLiteral("gridLayout_2"));
    pTable->setContentsMargins(0, 0, 0, 0);
    pMain->addWidget(f.frm_TblDevices, 2, 0);
    // Only the grid row stretches, so extra height goes to the table.
    pMain->setRowStretch(2, 1);

    auto *pBottom = new QFrame(f.frm_Main);
    pBottom->setObjectName(QStringLiteral("frame_2"));
    pBottom->setFrameShape(QFrame::NoFrame);
    pBottom->setMaximumHeight(43);
    auto *pButtons = new QHBoxLayout(pBottom);
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.btn_close = new QPushButton(tr("Close"), pBottom);
    f.btn_close->setObjectName(QStringLiteral("btn_close"));
    f.btn_close->setMinimumWidth(90);
    pButtons->addWidget(f.btn_close);
    pMain->addWidget(pBottom, 3, 0);
}

void ZlcDevicesDlg::initDialog()
{
    Form &f = *m_form;
    // The sheet is built from the object name, so the frame must have been named before.
    f.frm_Main->setStyleSheet(ZlxFrameStyle::sheet(f.frm_Main->objectName(), 3, QString()));
    f.lbl_unit->setText(tr("Devices for unit: %1").arg(m_nUnitId));

    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    // The grid is created without a parent; adding it to the layout makes it a child of
    // frm_TblDevices.
    f.frm_TblDevices->layout()->addWidget(m_pGrid);
    m_pTestsDelegate = new ZlxTestsDelegate(m_pGrid);
    ZlcGridSettings::addResetButton(m_pGridCfg, m_pGrid, this, &ZlcDevicesDlg::OnResetGrid,
                                    &ZlcDevicesDlg::OnSaveGridSettings, &ZlcDevicesDlg::OnRestoreDefaultGridSettings);

    // Has to be known before checkSecondAudit and setupGrid, which both read it. Without a
    // ZlcGlobal instance double auditing counts as off.
    m_bDoubleAuditing = ZlcGlobal::instance() && ZlcGlobal::instance()->doubleAuditing();
    if (!m_bDoubleAuditing)
        f.frm_Rbtns->hide();
    checkSecondAudit();
    setupGrid();

    connect(f.btn_close, &QPushButton::clicked, this, &QDialog::accept);
    QTimer::singleShot(kStylesDelayMs, this, &ZlcDevicesDlg::OnSetStyles);
    loadDevices();
}

void ZlcDevicesDlg::checkSecondAudit()
{
    Form &f = *m_form;
    if (!m_bDoubleAuditing)
        return;
    QSqlQuery query(database());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units_Devices WHERE UnitID = :UnitID AND Refurbished = 1 "));
    query.bindValue(QStringLiteral(":UnitID"), m_nUnitId);
    // A failed query counts the same as no second audit; the dialog then shows the unit's rows
    // undivided.
    m_bSecondAudit = query.exec() && query.next() && query.value(0).toInt() > 0;
    f.rbt_1stAudit->setChecked(true);
    f.rbt_2ndAudit->setChecked(false);
    f.rbt_1stAudit->setEnabled(m_bSecondAudit);
    f.rbt_2ndAudit->setEnabled(m_bSecondAudit);
    for (QRadioButton *pButton : {f.rbt_1stAudit, f.rbt_2ndAudit}) {
        // Disconnecting first keeps a repeated call from connecting the slot twice, which would
        // load the rows twice per switch.
        disconnect(pButton, &QRadioButton::toggled, this, &ZlcDevicesDlg::OnRefurbToggled);
        if (m_bSecondAudit)
            connect(pButton, &QRadioButton::toggled, this, &ZlcDevicesDlg::OnRefurbToggled);
    }
}

void ZlcDevicesDlg::setupGrid()
{
    ZlcDevicesModel *pOld = m_pModel;
    m_pModel = new ZlcDevicesModel(m_pGrid, m_bDoubleAuditing);
    // The query for unit 0 gives the model its columns before the view takes it, because
    // setupDeviceColumns looks the columns up by name.
    m_pModel->setQuery(QString::fromLatin1(kPlainDevices).arg(0), database());
    m_pView->setModel(m_pModel);
    // The old model goes only after the view has switched to the new one. On the first call it is
    // null and the delete does nothing.
    delete pOld;
    // The erasure word is read from the category of the row being painted.
    delete m_pEraseDelegate;
    m_pEraseDelegate = new ZlxEraseDelegate(m_pGrid, m_pModel, ZlcDevicesModel::ColCategory);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    setupDeviceColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, kGroupPanelShown, kScrollBarAlwaysOn, kScrollBarAlwaysOn);
    // Loaded after the default captions and widths are set, so that these do not overwrite the
    // saved layout.
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    if (!m_bEditable)
        ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    ZlxQtitanGridCfg::setupColumns(m_pView, GridEditTrigger::Standard);
}

void ZlcDevicesDlg::setupDeviceColumns()
{
    ZlcDevicesModel::setupGridColumns(m_pView, m_pEraseDelegate, m_pTestsDelegate);
}

// Compares the audits only when double auditing is on and a second audit was found. For unit 57
// with the 2nd audit chosen, the chained arg calls fill %1 and then %2, and the query ends in
// ud.UnitID=57 AND ud.Refurbished = 1.
void ZlcDevicesDlg::loadDevices()
{
    QString sQuery;
    if (!m_bDoubleAuditing || !m_bSecondAudit)
        sQuery = QString::fromLatin1(kPlainDevices).arg(m_nUnitId);
    else
        sQuery = QString::fromLatin1(kAuditDevices).arg(m_nUnitId).arg(m_form->rbt_2ndAudit->isChecked() ? 1 : 0);
    m_pModel->setQuery(sQuery, database());
}

void ZlcDevicesDlg::OnRefurbToggled(bool bToggleOn)
{
    // A switch flips both buttons and so calls this slot twice; reacting to the one turned on
    // loads the rows once.
    if (bToggleOn)
        loadDevices();
}

void ZlcDevicesDlg::OnSetStyles()
{
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
}

void ZlcDevicesDlg::OnResetGrid()
{
    // Leaves the model queried for unit 0, so the rows must be loaded again afterwards.
    setupGrid();
    loadDevices();
}

void ZlcDevicesDlg::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcDevicesDlg::OnRestoreDefaultGridSettings()
{
    // Has to come before setupGrid, which reads the settings stored under the same key.
    ZlcGridSettings::restoreDefaults(kLayoutName);
    setupGrid();
    loadDevices();
}
