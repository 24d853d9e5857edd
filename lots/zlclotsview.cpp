/*
 * Builds the lots pane, turns its filter boxes into an SQL condition and hands the user's actions
 * to helper objects. The list is loaded through OnFilterLots, which joins the status condition, or
 * the duplicate-device one, with the owner limit and passes it to the grid. The grid answers with
 * focusEvaluated, and updateButtons then sets the buttons from the focused lot, its status and the
 * user's rights. Recycle-bin and duplicate mode live in the global object, so they are read afresh
 * at each use. The constructor has to build the form, load the user and create the parts before
 * updateButtons can run.
 */
#include "lots/zlclotsview.h"

#include <algorithm>

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "core/zlcusers.h"
#include "export/zlcexportdlg.h"
#include "lots/zlcaddlotdlg.h"
#include "lots/zlcclientview.h"
#include "lots/zlcdataexchangedlg.h"
#include "lots/zlclotdeletion.h"
#include "lots/zlclotsgrid.h"
#include "lots/zlclotupload.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcpanecollapser.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcrecyclebin.h"
#include "print/zlcprintdlg.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxthemeicon.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxdialogsize.h"

namespace {

// Time from the pane's first show to its first list load, see showEvent.
constexpr int kFirstLoadDelayMs = 150;

const QSize kFormSize(1643, 249);
// The collapser keeps the expanded state under this key, so a new name would lose the state saved
// so far.
const char kExpandedKey[] = "LotsExpanded";

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

// Without a global object this is false, and the pane then lists the live lots.
bool recycleBinMode()
{
    return global() && global()->recycleBinMode();
}

bool duplicateDeletionMode()
{
    return global() && global()->duplicateDeletionMode();
}

QString boxTitle()
{
    return QStringLiteral("Stalwen Manager");
}

// Closing the box without an answer counts as No, so the callers go on only after an explicit Yes.
bool askYesNo(QWidget *pParent, const QString &sText)
{
    return QMessageBox::question(pParent, boxTitle(), sText, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

QCheckBox *makeFilterBox(QWidget *pParent, const char *pName, const QString &sText, int width)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setFixedHeight(23);
    pBox->setStyleSheet(QStringLiteral("margin-top: 2px;"));
    // The form's width is a minimum: this platform's fonts are wider.
    ZlxDialogSize::keepTextWhole(pBox, width);
    // A fixed box does not grow with the header; the expanding spacers of the row take up the
    // spare width.
    pBox->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return pBox;
}

QPushButton *makeBinButton(QWidget *pParent, const char *pName, const QString &sText, int minWidth)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumWidth(minWidth);
    pButton->setFixedHeight(22);
    pButton->setStyleSheet(QStringLiteral("COLOR:GREEN"));
    return pButton;
}

// The text is appended to a finished condition, hence the leading AND; a user without a limit adds
// nothing. With no user entry the limit is built from an empty owner list and the logged-in name,
// and ZlcOwnerLimit decides what that allows.
QString ownerCondition(const UserEntry *pUser)
{
    const ZlcOwnerLimit limit(pUser ? pUser->owners() : QStringList(), global() ? global()->userName() : QString());
    return limit.isUnlimited() ? QString() : QStringLiteral(" AND %1 ").arg(limit.lotsCondition());
}

bool confirmCloseLot(QWidget *pParent, quint32 nLotId)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Units holding this fixed date are the ones the question reports as not audited. With 3 of
    // them the user is asked about 3 units, with none the plain question at the end is used.
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Units WHERE LotID = :lotId AND Audited = '2001-01-01 00:00:00' "));
    query.bindValue(QStringLiteral(":lotId"), nLotId);
    qlonglong pending = 0;
    // A query that fails leaves the count at 0, so the user still gets the plain question and can
    // go on.
    if (query.exec() && query.next())
        pending = query.value(0).toLongLong();
    if (pending != 0)
        return askYesNo(pParent, ZlcLotsView::tr("%1 unit(s) in this lot have not been audited yet. Do you want to "
                                                 "close it anyway?")
                                     .arg(pending));
    return askYesNo(pParent, ZlcLotsView::tr("Do you want to close the lot?"));
}

// The live units of the lot, lowest first so that the jobs and the preview
// follow the lot's order, without the list's leading "0" entry. The bin's
// list comes in the server's order, which its renumbering relies on.
QStringList lotUnitIds(QWidget *pParent, quint32 nLotID)
{
    QString sList;
    // A failed read gives an empty list, the same result as a lot without units.
    if (!ZlcRecycleBin(pParent, nLotID).lotUnitIdList(sList, false))
        return QStringList();
    QList<quint32> numbers;
    for (const QString &id : sList.split(QLatin1Char(','))) {
        // toUInt gives 0 for text that is not a number, so this test drops the "0" entry and any
        // unreadable one: "0,12,9" leaves 12 and 9.
        if (id.toUInt() != 0)
            numbers << id.toUInt();
    }
    // The ids are sorted as numbers because text order would put "12" before "9".
    std::sort(numbers.begin(), numbers.end());
    QStringList ids;
    for (const quint32 nId : qAsConst(numbers))
        ids << QString::number(nId);
    return ids;
}

} // namespace

// The buttons' pictures live in this library, the refresh picture that
// every pane shares in the core's; a static library's resources are
// linked only when something names them.
static void initLotsResources()
{
    // Q_INIT_RESOURCE declares a function of its own and does not work inside a namespace, so this
    // function has to stay outside the anonymous one above.
    Q_INIT_RESOURCE(zlclots);
    Q_INIT_RESOURCE(zlcmain);
}

// The header line of filters and buttons over the frame that holds the grid.
struct ZlcLotsView::Form
{
    // The struct only points at the widgets and layouts and never deletes them. All pointers are
    // null until build() has run.
    QVBoxLayout *pMainLayout = nullptr;
    QFrame *pFrmThdr = nullptr;
    QHBoxLayout *pHeaderLayout = nullptr;
    QToolButton *pBtnExpandLots = nullptr;
    QFrame *pFrmCtrls = nullptr;
    QCheckBox *pChkShowOpen = nullptr;
    QCheckBox *pChkShowClosed = nullptr;
    QCheckBox *pChkShowPending = nullptr;
    QLabel *pLblDuplicateDevMode = nullptr;
    QPushButton *pBtnRestore = nullptr;
    QPushButton *pBtnEmptyBin = nullptr;
    QPushButton *pBtnAddLots = nullptr;
    QPushButton *pBtnRemLots = nullptr;
    QPushButton *pBtnEdtLots = nullptr;
    QPushButton *pBtnTglStatus = nullptr;
    QPushButton *pBtnAddToSelUnits = nullptr;
    QPushButton *pBtnPrtLots = nullptr;
    QPushButton *pBtnExpLots = nullptr;
    QPushButton *pBtnUpdLots = nullptr;
    QPushButton *pBtnExpBSdx = nullptr;
    QPushButton *pBtnRefresh = nullptr;
    // A layout item, not a widget; the collapser gets it together with pHeaderLayout.
    QSpacerItem *pLastSpacer = nullptr;
    QFrame *pFrmMain = nullptr;
    QFrame *pFrmLots = nullptr;

    // The icon buttons' tool tips are the pane's texts.
    static QString tr(const char *pText) { return ZlcLotsView::tr(pText); }

    // Has to run first and only once: it calls buildHeader, which calls addLotButtons, and the two
    // methods below use the check boxes made there.
    void build(QWidget *pPane);
    void buildHeader(QWidget *pPane);
    void addLotButtons();
    void applyRestoreParams(const QString &sParams);
    QString statusCondition() const;
};

void ZlcLotsView::Form::build(QWidget *pPane)
{
    pPane->setObjectName(QStringLiteral("ZlcLotsView"));
    pPane->resize(kFormSize);

    pMainLayout = ZlcPaneForm::createMainLayout(pPane, "lay_LotsMainLayout");
    // The header is put into the main layout before the main frame, which keeps it above the grid.
    buildHeader(pPane);

    pFrmMain = ZlcPaneForm::addMainFrame(pMainLayout, "frm_Lots", &pFrmLots);
    auto *pLotsLayout = new QVBoxLayout(pFrmLots);
    pLotsLayout->setObjectName(QStringLiteral("verticalLayout_2"));
    pLotsLayout->setSpacing(6);
    pLotsLayout->setContentsMargins(8, 0, 4, 4);

    // Each call places its second widget right after its first, so the chain has to be set up from
    // left to right. A button inserted in the middle needs both neighbouring calls changed.
    QWidget::setTabOrder(pBtnExpandLots, pChkShowOpen);
    QWidget::setTabOrder(pChkShowOpen, pChkShowClosed);
    QWidget::setTabOrder(pChkShowClosed, pChkShowPending);
    QWidget::setTabOrder(pChkShowPending, pBtnRestore);
    QWidget::setTabOrder(pBtnRestore, pBtnEmptyBin);
    QWidget::setTabOrder(pBtnEmptyBin, pBtnAddLots);
    QWidget::setTabOrder(pBtnAddLots, pBtnRemLots);
    QWidget::setTabOrder(pBtnRemLots, pBtnEdtLots);
    QWidget::setTabOrder(pBtnEdtLots, pBtnTglStatus);
    QWidget::setTabOrder(pBtnTglStatus, pBtnAddToSelUnits);
    QWidget::setTabOrder(pBtnAddToSelUnits, pBtnPrtLots);
    QWidget::setTabOrder(pBtnPrtLots, pBtnExpLots);
    QWidget::setTabOrder(pBtnExpLots, pBtnUpdLots);
    QWidget::setTabOrder(pBtnUpdLots, pBtnRefresh);
}

void ZlcLotsView::Form::buildHeader(QWidget *pPane)
{
    const ZlcPaneForm::Header header = ZlcPaneForm::createHeader(pPane, "btn_ExpandLots", tr("LOTS"), 6);
    pFrmThdr = header.pFrame;
    pHeaderLayout = header.pLayout;
    pHeaderLayout->setObjectName(QStringLiteral("horizontalLayout"));
    pBtnExpandLots = header.pToggle;
    pFrmCtrls = header.pCtrls;
    QHBoxLayout *pCtrls = ZlcPaneForm::createControlsRow(pFrmCtrls);
    pCtrls->setObjectName(QStringLiteral("horizontalLayout_2"));

    pChkShowOpen = makeFilterBox(pFrmCtrls, "chk_ShowOpen", tr("Open"), 100);
    pChkShowClosed = makeFilterBox(pFrmCtrls, "chk_ShowClosed", tr("Closed"), 100);
    pChkShowPending = makeFilterBox(pFrmCtrls, "chk_ShowPending", tr("Pending"), 80);
    pCtrls->addWidget(pChkShowOpen);
    pCtrls->addWidget(pChkShowClosed);
    pCtrls->addWidget(pChkShowPending);

    pLblDuplicateDevMode = new QLabel(tr("DUPLICATE DEVICES DELETION MODE. LOG OUT TO EXIT THIS MODE."), pFrmCtrls);
    pLblDuplicateDevMode->setObjectName(QStringLiteral("lbl_DuplicateDevMode"));
    pLblDuplicateDevMode->setStyleSheet(QStringLiteral("COLOR:RED"));
    pCtrls->addWidget(pLblDuplicateDevMode);
    // The expanding spacer pushes the buttons to the right, and the fixed one keeps a gap of 72
    // pixels even when the row is narrow.
    pCtrls->addItem(new QSpacerItem(204, 18, QSizePolicy::Expanding, QSizePolicy::Minimum));
    pCtrls->addItem(new QSpacerItem(72, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));

    // The two bin buttons are always created; the constructor and updateButtons show them only in
    // recycle-bin mode.
    pBtnRestore = makeBinButton(pFrmCtrls, "btn_Restore", tr("RESTORE SELECTED LOT"), 200);
    pBtnRestore->setToolTip(tr("Restore the selected Lot from the Recycle Bin"));
    pBtnEmptyBin = makeBinButton(pFrmCtrls, "btn_EmptyBin", tr("EMPTY RECYCLE BIN"), 150);
    pCtrls->addWidget(pBtnRestore);
    pCtrls->addWidget(pBtnEmptyBin);
    pCtrls->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addLotButtons();

    pLastSpacer = ZlcPaneForm::finishHeader(header, pMainLayout);
}

void ZlcLotsView::Form::addLotButtons()
{
    // Each row names the Form member that receives the button, its object name, picture and tool
    // tip. Member pointers let one static table serve every Form. QT_TR_NOOP only marks a text for
    // translation, since the table is filled once; the lookup is left for when the buttons are
    // made.
    static const ZlcPaneForm::IconButton<Form> buttons[] = {
        {&Form::pBtnAddLots, "btn_AddLots", ":/btns/add.png", QT_TR_NOOP("Add a new lot")},
        {&Form::pBtnRemLots, "btn_RemLots", ":/btns/rem.png",
         QT_TR_NOOP("Delete the selected lot and all the units it contains")},
        {&Form::pBtnEdtLots, "btn_EdtLots", ":/btns/modify.png", QT_TR_NOOP("Edit the fields of the selected lot")},
        {&Form::pBtnTglStatus, "btn_TglStatus", ":/btns/openlot.png", QT_TR_NOOP("Close the selected lot")},
        {&Form::pBtnAddToSelUnits, "btn_AddToSelUnits", ":/menu/units.png",
         QT_TR_NOOP("Add all the units in the lot to the \"Selected units\" window")},
        {&Form::pBtnPrtLots, "btn_PrtLots", ":/btns/print.png", QT_TR_NOOP("Print a report (CTRL + P)")},
        {&Form::pBtnExpLots, "btn_ExpLots", ":/btns/expforms.png",
         QT_TR_NOOP("Export the units in this lot to a file")},
        {&Form::pBtnUpdLots, "btn_UpdLots", ":/btns/upload.png",
         QT_TR_NOOP("Upload the units in this lot to an ERP system")},
        {&Form::pBtnExpBSdx, "btn_ExpBSdx", ":/btns/bsdx.png",
         QT_TR_NOOP("Export and import Lots with Kelvaro Stalwen Data Exchange")},
        {&Form::pBtnRefresh, "btn_Refresh", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, pFrmCtrls, buttons);
}

// Takes the text that tabParams() writes. It has to run before connectControls(): each box that
// changes would otherwise start a reload while the grid does not exist yet.
void ZlcLotsView::Form::applyRestoreParams(const QString &sParams)
{
    // Without saved parameters the pane starts with the open lots only.
    if (sParams.isEmpty()) {
        pChkShowOpen->setChecked(true);
        pChkShowClosed->setChecked(false);
        pChkShowPending->setChecked(false);
        return;
    }
    const QStringList parts = sParams.split(QLatin1Char(';'));
    // Text that does not have exactly three parts is ignored and the boxes stay as they are.
    if (parts.size() != 3)
        return;
    // The parts are matched by position, not by name, so this order must stay that of tabParams().
    // "Open:1;Closed:0;Pending:1" checks the first and the third box; a value other than "1"
    // clears its box.
    QCheckBox *const boxes[] = {pChkShowOpen, pChkShowClosed, pChkShowPending};
    for (int i = 0; i < 3; ++i)
        boxes[i]->setChecked(parts.at(i).section(QLatin1Char(':'), 1, 1) == QLatin1String("1"));
}

// The result is never empty, because OnFilterLots may append " AND ..." to it. The OR forms need
// their parentheses for the same reason: AND binds tighter, so in "Status = 0 OR Status = 1 AND
// owner" the owner limit would not apply to open lots.
QString ZlcLotsView::Form::statusCondition() const
{
    const bool bOpen = pChkShowOpen->isChecked();
    const bool bClosed = pChkShowClosed->isChecked();
    const bool bPending = pChkShowPending->isChecked();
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
    // With no box checked the list should be empty. None of the filters uses -1 as a status, so
    // this matches no open, closed or pending lot and still leaves a valid condition.
    return QStringLiteral(" Status = -1 ");
}

ZlcLotsView::ZlcLotsView(ZlcClientView *pTab, const QString &sParams)
    : QWidget(pTab), m_form(new Form), m_pTab(pTab)
{
    initLotsResources();
    Form &f = *m_form;
    f.build(this);
    // The collapser works on the pane's own widgets, so it can be made only after build().
    const ZlcPaneCollapser::Parts collapseParts{this, m_pTab, f.pBtnExpandLots, f.pFrmThdr, f.pFrmMain, f.pFrmCtrls,
                                                f.pMainLayout, f.pLastSpacer, f.pHeaderLayout};
    m_pCollapser = std::make_unique<ZlcPaneCollapser>(collapseParts, ZlcPaneCollapser::SizeMemory::FormSize,
                                                      QLatin1String(kExpandedKey));
    setMinimumHeight(130);

    m_pUsers = new ZlcUsers(this);
    m_pUsers->load();
    // May be null when the name is not found, so each use of m_pUser tests it first. The entry
    // comes from m_pUsers, which is kept as long as the pane.
    m_pUser = m_pUsers->user(global() ? global()->userName() : QString());

    f.pBtnUpdLots->setEnabled(false);
    f.pFrmThdr->setStyleSheet(ZlxFrameStyle::sheet(f.pFrmThdr->objectName(), 0, QString()));

    // Done before the controls are connected, so that setting the boxes does not reload the list;
    // the first load is left to showEvent.
    f.applyRestoreParams(sParams);
    f.pLblDuplicateDevMode->setVisible(duplicateDeletionMode());
    f.pBtnRestore->setVisible(recycleBinMode());
    f.pBtnEmptyBin->setVisible(recycleBinMode());
    m_pCollapser->restoreState();

    // createParts() reads the user's rights and connectControls() wires boxes whose slot needs the
    // grid, so both come after the user is loaded and in this order.
    createParts();
    connectControls();
    auto *pDuplShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+Alt+E")), this);
    connect(pDuplShortcut, &QShortcut::activated, this, &ZlcLotsView::OnDuplDevShortcutActivated);

    // Kept in a member because updateButtons() runs on every focus change; refreshUploadState()
    // reads the state again.
    m_bUploadReady = global() && global()->itadUploadState() == 3;
    // Reads the focused lot from the grid, so it cannot move above createParts().
    updateButtons();
}

// Defined here because Form and the collapser are incomplete types in the header, and unique_ptr
// needs the full types to delete them. The state is saved while the pane's widgets still exist.
ZlcLotsView::~ZlcLotsView()
{
    m_pCollapser->saveState();
}

void ZlcLotsView::createLotsGrid()
{
    m_pLotsGrid = new ZlcLotsGrid(m_form->pFrmLots);
    // The grid drives the pane through these signals: a new focus sets the buttons, a click goes
    // on to the tab as OnLotClicked, and a reload request comes back to OnFilterLots, which alone
    // knows the full condition.
    connect(m_pLotsGrid, &ZlcLotsGrid::focusEvaluated, this, &ZlcLotsView::updateButtons);
    connect(m_pLotsGrid, &ZlcLotsGrid::lotClicked, this, &ZlcLotsView::OnLotClicked);
    connect(m_pLotsGrid, &ZlcLotsGrid::reloadRequested, this, &ZlcLotsView::OnFilterLots);
}

void ZlcLotsView::setupLotsGrid()
{
    m_pLotsGrid->setupGrid();
}

void ZlcLotsView::setupLotsColumns()
{
    m_pLotsGrid->setupColumns();
}

void ZlcLotsView::createParts()
{
    createLotsGrid();
    // The right is checked once, at construction. Users without it get no reaction to a double
    // click, just as their Edit button stays disabled.
    if (userCanEditLots())
        connect(lotsTableView(), &GridTableView::rowDblClicked, this, &ZlcLotsView::OnEdtLot);

    // The parts get a function instead of an id, so they see the lot that is focused when they
    // act, not the one focused now.
    const auto focusedLot = [this] { return focusedLotId(); };
    m_pUpload = new ZlcLotUpload(this, focusedLot);
    // The pane is only a relay between the tab and the upload: requests and plug-in data pass
    // through its own signals, so the tab never has to know the upload object.
    connect(this, &ZlcLotsView::OnSendToPlugin, m_pUpload, &ZlcLotUpload::OnSendToPlugin);
    connect(m_pUpload, &ZlcLotUpload::OnGetBAData, this, &ZlcLotsView::OnGetBAData);
    connect(this, &ZlcLotsView::OnSetBAData, m_pUpload, &ZlcLotUpload::OnSetBAData);

    m_pDeletion = new ZlcLotDeletion(this, focusedLot);
    // Deleting a lot takes a round trip: this signal asks whether the lot is in use, and the
    // answer comes back through onLotInUseAnswer().
    connect(m_pDeletion, &ZlcLotDeletion::checkLotInUse, this, &ZlcLotsView::OnCheckDeleteLot);
    connect(m_pDeletion, &ZlcLotDeletion::listChanged, this, [this](bool bAnnounce) {
        if (bAnnounce)
            reloadAnnouncing();
        else
            OnFilterLots();
    });
    connect(m_pDeletion, &ZlcLotDeletion::lotRemoved, this, [this](quint32 nLotId) {
        // The tab gets a text key, "Lots-42" for lot 42, with true for a removed lot;
        // OnNotifyAddLot sends the same key with false.
        if (m_pTab)
            m_pTab->notifyLotChange(QStringLiteral("Lots-%1").arg(nLotId), true);
    });
}

void ZlcLotsView::connectControls()
{
    const Form &f = *m_form;
    connect(f.pBtnExpandLots, &QToolButton::clicked, this, &ZlcLotsView::OnToggleClicked);
    // toggled also fires when code changes a box, unlike clicked, so enterRecycleBin() sets off
    // reloads through these connections too.
    connect(f.pChkShowOpen, &QCheckBox::toggled, this, &ZlcLotsView::OnFilterLots);
    connect(f.pChkShowClosed, &QCheckBox::toggled, this, &ZlcLotsView::OnFilterLots);
    connect(f.pChkShowPending, &QCheckBox::toggled, this, &ZlcLotsView::OnFilterLots);
    connect(f.pBtnRefresh, &QPushButton::clicked, this, &ZlcLotsView::OnRefresh);
    connect(f.pBtnAddLots, &QPushButton::clicked, this, &ZlcLotsView::OnAddLot);
    connect(f.pBtnRemLots, &QPushButton::clicked, this, &ZlcLotsView::OnRemLot);
    connect(f.pBtnEdtLots, &QPushButton::clicked, this, &ZlcLotsView::OnEdtLot);
    connect(f.pBtnTglStatus, &QPushButton::clicked, this, &ZlcLotsView::OnToggleStatus);
    connect(f.pBtnAddToSelUnits, &QPushButton::clicked, this, &ZlcLotsView::OnAddToSelUnits);
    connect(f.pBtnPrtLots, &QPushButton::clicked, this, &ZlcLotsView::OnPrtLot);
    connect(f.pBtnExpLots, &QPushButton::clicked, this, &ZlcLotsView::OnExpLot);
    connect(f.pBtnUpdLots, &QPushButton::clicked, this, &ZlcLotsView::OnUpdLot);
    connect(f.pBtnRestore, &QPushButton::clicked, this, &ZlcLotsView::OnRestoreLot);
    connect(f.pBtnEmptyBin, &QPushButton::clicked, this, &ZlcLotsView::OnEmptyBin);
    connect(f.pBtnExpBSdx, &QPushButton::clicked, this, &ZlcLotsView::OnBSDX);
}

// ---- what the tab and its tests see ---------------------------------------

GridTableView *ZlcLotsView::lotsTableView() const
{
    return m_pLotsGrid->view();
}

Grid *ZlcLotsView::lotsGrid() const
{
    return m_pLotsGrid->grid();
}

quint32 ZlcLotsView::focusedLotId() const
{
    return m_pLotsGrid->focusedLotId();
}

int ZlcLotsView::focusedStatus() const
{
    return m_pLotsGrid->focusedStatus();
}

void ZlcLotsView::setUploadPlugins(const QList<ZqmPluginInterface *> &lPlugins)
{
    m_pUpload->setUploadPlugins(lPlugins);
}

void ZlcLotsView::setItadPlugin(ZqmPluginInterface *pPlugin)
{
    m_pUpload->setItadPlugin(pPlugin);
}

QList<ZqmPluginInterface *> ZlcLotsView::uploadPlugins() const
{
    return m_pUpload->uploadPlugins();
}

ZqmPluginInterface *ZlcLotsView::itadPlugin() const
{
    return m_pUpload->itadPlugin();
}

// applyRestoreParams() reads this back by position and expects three parts, so order and count
// must be changed in both places. Open and pending checked gives "Open:1;Closed:0;Pending:1".
QString ZlcLotsView::tabParams() const
{
    const Form &f = *m_form;
    return QStringLiteral("Open:%1;Closed:%2;Pending:%3")
        .arg(f.pChkShowOpen->isChecked() ? 1 : 0)
        .arg(f.pChkShowClosed->isChecked() ? 1 : 0)
        .arg(f.pChkShowPending->isChecked() ? 1 : 0);
}

// ---- the list -------------------------------------------------------------

void ZlcLotsView::OnFilterLots()
{
    const bool bBin = recycleBinMode();
    // The duplicate mode replaces the status filter only: the owner
    // restriction still holds. Its condition names the live tables, so it
    // has no place in the recycle bin.
    QString sCondition = m_form->statusCondition();
    // The innermost query groups a unit's device rows by Category, Didx and Refurbished. A unit
    // with two equal rows gets Cnt = 2 and passes HAVING, and the lot that holds it is listed
    // whatever its status.
    if (duplicateDeletionMode() && !bBin)
        sCondition = QStringLiteral(
            " LotID IN ( SELECT LotID FROM Units WHERE UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, Category, "
            "Didx, Refurbished, COUNT(*) as Cnt FROM Units_Devices GROUP BY UnitID, Category, Didx, Refurbished "
            "HAVING Cnt > 1 ) b ) ) ");
    // Appended last so that it limits both kinds of condition.
    sCondition += ownerCondition(m_pUser);
    m_pLotsGrid->reload(sCondition, bBin);
}

void ZlcLotsView::reloadAnnouncing()
{
    // The grid has to be told before the reload, because the request is meant for the focus that
    // this reload brings.
    m_pLotsGrid->announceNextFocus();
    OnFilterLots();
}

void ZlcLotsView::OnReload()
{
    reloadAnnouncing();
}

void ZlcLotsView::OnRefresh()
{
    reloadAnnouncing();
}

void ZlcLotsView::OnInitializeLots()
{
    OnFilterLots();
}

void ZlcLotsView::OnInitializeControls()
{
    // Only an expanded pane has a collapse to ask for.
    if (m_pCollapser->isExpanded())
        m_pCollapser->restoreState();
}

void ZlcLotsView::showEvent(QShowEvent *pEvent)
{
    QWidget::showEvent(pEvent);
    if (!m_bInitialised) {
        // Set before the timer starts, so hiding and showing the pane again within the delay does
        // not queue a second first load. With the pane as context the timer does not fire once the
        // pane is gone.
        m_bInitialised = true;
        QTimer::singleShot(kFirstLoadDelayMs, this, &ZlcLotsView::OnInitializeLots);
    }
    // Sent on every show, not just the first; hideEvent sends the counterpart.
    emit OnLotsTabShowing(true);
}

void ZlcLotsView::hideEvent(QHideEvent *pEvent)
{
    QWidget::hideEvent(pEvent);
    emit OnLotsTabShowing(false);
}

void ZlcLotsView::enterRecycleBin()
{
    // Checking the boxes reloads already; the last reload is the one that counts.
    Form &f = *m_form;
    // This method does not switch the mode itself: the global object must already be in
    // recycle-bin mode, or the reloads list the live lots. All boxes are checked so that deleted
    // lots of every status appear.
    f.pChkShowOpen->setChecked(true);
    f.pChkShowClosed->setChecked(true);
    f.pChkShowPending->setChecked(true);
    // The lot focused in the live list must not stay focused in the bin. The explicit reload after
    // it is needed because boxes that were already checked send no signal.
    m_pLotsGrid->forgetFocusedLot();
    OnFilterLots();
    updateButtons();
}

void ZlcLotsView::OnToggleClicked(bool bChecked)
{
    m_pCollapser->toggle(bChecked);
}

// ---- buttons --------------------------------------------------------------

bool ZlcLotsView::userCanEditLots() const
{
    return m_pUser && m_pUser->canEditLots();
}

// Statuses are those of the filters: 0 open, 1 closed, 2 pending. A focused pending lot can thus
// be edited but not toggled, a closed one toggled but not edited. With no lot focused, only the
// buttons that need none stay usable.
void ZlcLotsView::updateButtons()
{
    Form &f = *m_form;
    const bool bFocused = focusedLotId() != 0;
    const int nStatus = focusedStatus();
    // The bin leaves only restore, empty and delete, all tied to a focused lot. The early return
    // keeps the rules for live lots below from enabling the others again.
    if (recycleBinMode()) {
        f.pBtnRestore->show();
        f.pBtnRestore->setEnabled(bFocused);
        f.pBtnEmptyBin->show();
        f.pBtnEmptyBin->setEnabled(bFocused);
        for (QPushButton *pButton : {f.pBtnAddLots, f.pBtnEdtLots, f.pBtnTglStatus, f.pBtnAddToSelUnits,
                                     f.pBtnExpLots, f.pBtnPrtLots, f.pBtnUpdLots, f.pBtnExpBSdx})
            pButton->setEnabled(false);
        f.pBtnRemLots->setEnabled(bFocused && userCanEditLots());
        return;
    }
    f.pBtnRestore->hide();
    f.pBtnEmptyBin->hide();
    f.pBtnAddLots->setEnabled(m_pUser && m_pUser->canCreateLots());
    f.pBtnEdtLots->setEnabled(bFocused && userCanEditLots() && (nStatus == 0 || nStatus == 2));
    f.pBtnTglStatus->setEnabled(bFocused && userCanEditLots() && (nStatus == 0 || nStatus == 1));
    updateToggleButton();
    f.pBtnExpLots->setEnabled(bFocused);
    f.pBtnPrtLots->setEnabled(bFocused);
    f.pBtnRemLots->setEnabled(bFocused && userCanEditLots());
    // Kinds 0 and 1 may upload without the separate right. Even then the button needs a focused
    // lot and a ready upload state.
    const bool bMayUpload = m_pUser && (m_pUser->kind() == 0 || m_pUser->kind() == 1 || m_pUser->canUploadLots());
    f.pBtnUpdLots->setEnabled(bFocused && m_bUploadReady && bMayUpload);
    f.pBtnExpBSdx->setEnabled(true);
}

void ZlcLotsView::updateToggleButton()
{
    QPushButton *pToggle = m_form->pBtnTglStatus;
    const int nStatus = focusedStatus();
    const bool bClosed = nStatus == 1;
    // The picture shows what a click will do, not the present status: a closed lot gets the "open"
    // picture. Pending lots cannot be toggled, so their tool tip is emptied.
    pToggle->setIcon(ZlxThemeIcon::icon(bClosed ? QStringLiteral(":/btns/openlot.png")
                                                : QStringLiteral(":/btns/closelot.png")));
    if (bClosed)
        pToggle->setToolTip(tr("Open the selected lot"));
    else if (nStatus == 0)
        pToggle->setToolTip(tr("Close the selected lot"));
    else
        pToggle->setToolTip(QString());
}

void ZlcLotsView::refreshUploadState()
{
    // The constructor's value goes stale when the state changes later; whoever changes it has to
    // call this for the upload button to follow.
    m_bUploadReady = global() && global()->itadUploadState() == 3;
    updateButtons();
}

// ---- lots -----------------------------------------------------------------

void ZlcLotsView::OnAddLot()
{
    // Lot id 0 makes the dialog create a lot; OnEdtLot passes a real id instead. The signal is
    // connected before exec() because the dialog sends it while it runs.
    ZlcAddLotDlg dialog(this, 0);
    connect(&dialog, &ZlcAddLotDlg::OnNotifyAddLot, this, &ZlcLotsView::OnNotifyAddLot);
    if (dialog.exec() == QDialog::Accepted)
        OnFilterLots();
}

void ZlcLotsView::OnNotifyAddLot(quint32 nLotID)
{
    if (m_pTab)
        m_pTab->notifyLotChange(QStringLiteral("Lots-%1").arg(nLotID), false);
}

void ZlcLotsView::OnEdtLot()
{
    const int nStatus = focusedStatus();
    // The Edit button is already disabled for closed lots, but a double click in the grid comes
    // here directly, so the status is tested again.
    if (nStatus != 0 && nStatus != 2) {
        QMessageBox::information(this, boxTitle(), tr("The lot is closed and cannot be edited"));
        return;
    }
    ZlcAddLotDlg dialog(this, focusedLotId());
    if (dialog.exec() == QDialog::Accepted)
        OnFilterLots();
}

void ZlcLotsView::OnToggleStatus()
{
    const int nStatus = focusedStatus();
    // Only open and closed lots can be switched, each after its own question; a pending lot is
    // left alone without a message.
    if (nStatus == 0) {
        if (!confirmCloseLot(this, focusedLotId()))
            return;
    } else if (nStatus == 1) {
        if (!askYesNo(this, tr("Re-open the lot?")))
            return;
    } else {
        return;
    }
    toggleLotStatus();
    // The same lot usually stays focused, so a plain reload might not tell the tab about its new
    // status.
    reloadAnnouncing();
}

// Turns 0 into 1 and any other status into 0. The caller must rule out the others, as
// OnToggleStatus does, or a pending lot would become open.
void ZlcLotsView::toggleLotStatus()
{
    // A failure stays silent: the reload that follows shows the old status.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("UPDATE Lots SET Status = :status WHERE LotID = :lotId "));
    query.bindValue(QStringLiteral(":status"), focusedStatus() == 0 ? 1 : 0);
    query.bindValue(QStringLiteral(":lotId"), focusedLotId());
    query.exec();
}

void ZlcLotsView::OnAddToSelUnits()
{
    emit OnAddLotToSelectedUnits(focusedLotId());
}

void ZlcLotsView::OnDuplDevShortcutActivated()
{
    if (!askYesNo(this, tr("Do you want to activate the duplicate device deletion mode?")))
        return;
    // The flag must be set before the reload, since OnFilterLots reads it to choose the condition.
    // The pane has no way to clear it; the label tells the user to log out.
    if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
        pGlobal->setDuplicateDeletionMode(true);
    m_pLotsGrid->forgetFocusedLot();
    OnFilterLots();
    m_form->pLblDuplicateDevMode->show();
    emit OnDuplicateMode();
}

// ---- deletion, the recycle bin and the upload -----------------------------

void ZlcLotsView::OnRemLot()
{
    // The status goes along because the deletion object can ask the pane only for the focused
    // lot's id.
    m_pDeletion->deleteLot(focusedStatus());
}

void ZlcLotsView::onLotInUseAnswer(quint32 nLotID)
{
    m_pDeletion->lotInUseAnswer(nLotID);
}

void ZlcLotsView::removeUnits(const QString &sUnitsList)
{
    m_pDeletion->removeUnits(sUnitsList);
}

void ZlcLotsView::restoreUnitsFromBin(const QString &sUnitsList)
{
    m_pDeletion->restoreUnitsFromBin(sUnitsList);
}

void ZlcLotsView::OnEmptyBin()
{
    m_pDeletion->emptyBin();
}

void ZlcLotsView::OnRestoreLot()
{
    m_pDeletion->restoreLot();
}

void ZlcLotsView::OnUpdLot()
{
    m_pUpload->upload(focusedStatus());
}

// ---- printing and export --------------------------------------------------

// The print dialog's choice becomes one request for the lot or one per unit.
void ZlcLotsView::OnPrtLot()
{
    // The lot printed is the one focused when Print was pressed: the list
    // may be filled again while the dialog is open.
    const quint32 nLotId = focusedLotId();
    if (nLotId == 0)
        return;
    ZlcPrintDlg dialog(this, kUsageType::Lots);
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Per unit, the lot is split into its unit ids and each gets its own request; otherwise one
    // request carries the lot id. The ids are read only now, after the dialog, so a cancelled
    // print costs no query.
    if (dialog.isPrintPerUnit())
        ZlcPrintRequests::perUnit(this, dialog, lotUnitIds(this, nLotId));
    else
        ZlcPrintRequests::single(this, dialog, kUsageType::Lots, QString::number(nLotId), this);
}

void ZlcLotsView::OnExpLot()
{
    ZlcExportDlg dialog(this, kUsageType::Lots, false);
    dialog.setModal(true);
    // The plug-in formats must be set before exec() for the user to be able to choose them.
    dialog.setPluginFormats(m_lExportPluginDescs);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // The pane writes no file itself: it collects the choices and leaves the export to whoever is
    // connected to this signal.
    emit OnExport(dialog.formatName(), kUsageType::Lots, QString::number(focusedLotId()), dialog.isZip(),
                  dialog.isOpenFile(), dialog.expFileType(), dialog.isOnly1stAudit(), dialog.isOnly2ndAudit());
}

void ZlcLotsView::OnBSDX()
{
    {
        // The inner block destroys the dialog before the list is reloaded.
        ZlcDataExchangeDlg dialog(this, focusedLotId());
        dialog.setModal(true);
        dialog.exec();
    }
    // Whatever the dialog did, an import may have added a lot.
    OnFilterLots();
    updateButtons();
}
