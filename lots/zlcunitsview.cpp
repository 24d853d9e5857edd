/*
 * Shows the units of one lot in a grid below a line of audit filters and buttons, and leaves
 * editing and deletion to helper objects. setLot() stores the lot and OnFilterUnits() loads it; a
 * delayed report then runs OnGridSelectionChanged(), which works out the focused unit, calls
 * updateControls() and emits OnUnitClicked(). The lot and the focused unit are shared state that
 * the editing part reads through callbacks. The form has to be built before the grid, and the grid
 * with its parts before the first updateControls().
 */
#include "lots/zlcunitsview.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcgridsettings.h"
#include "core/zlcpaneform.h"
#include "core/zlcusers.h"
#include "defects/obscodes.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcaddpredefvalsunitsdlg.h"
#include "lots/zlcaddunitdlg.h"
#include "lots/zlcclientview.h"
#include "lots/zlcpanecollapser.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcunitlabels.h"
#include "lots/zlcunitsdeletion.h"
#include "lots/zlcunitsediting.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitsmodel.h"
#include "print/zlcprintdlg.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxgridresetbtn.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxframestyle.h"

namespace {

// Delays in milliseconds for single-shot timers; each lets control go back to the event loop, so
// the grid can end its own work before the slot runs.
constexpr int kStylesDelayMs = 100;
constexpr int kFocusReportDelayMs = 10;
constexpr int kFilterOffFocusDelayMs = 5;

const QSize kFormSize(812, 240);
// The grid's layout, zoom and pinning are kept under this name; with another one, settings saved
// so far would no longer be found.
const char kLayoutName[] = "client_tbl_units";
const char kExpandedKey[] = "UnitsExpanded";
const int kColumnActivation = 48;
// From this many units on, a sort would keep the station busy for too long.
const int kSortingLimit = 5000;

// May be null; the code here tests it before use and falls back to "off" or an empty name.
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
    // The false means that a closed connection is returned as it is and not opened here.
    return QSqlDatabase::database(global() ? global()->connectionName() : QString(), false);
}

QCheckBox *makeFilterBox(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pBox = new QCheckBox(sText, pParent);
    pBox->setObjectName(QLatin1String(pName));
    pBox->setFixedSize(100, 23);
    return pBox;
}

// A failing query, a missing row and any value but 1 all count as off.
bool readAutoCreateUnits()
{
    QSqlQuery query(database());
    if (!query.exec(QStringLiteral("SELECT Type FROM Clients_Params WHERE Name = 'AutoCreateUnits'")) || !query.next())
        return false;
    return query.value(0).toInt() == 1;
}

// The lot and condition have to be the ones given to unitsQuery(), so that the keys cover the
// units on show.
QStringList readDefectPictureKeys(quint32 nLotId, const QString &sCondition, bool bDoubleAuditing)
{
    // The keys name the live tables also in the recycle bin: binned units
    // show no blue codes.
    return ObsCodeLinks::readPictureKeys(
        QStringLiteral("SELECT UnitID FROM Units WHERE LotID = %1 %2").arg(nLotId).arg(sCondition), bDoubleAuditing);
}

QString unitsQuery(quint32 nLotId, const QString &sCondition)
{
    // In recycle bin mode the same statement builder gets the Zap_ tables, so the grid keeps its
    // columns and only the source of the rows changes.
    const bool bBin = recycleBinMode();
    // The condition is one of the fixed texts of the filter.
    return UnitsGridSql::unitsStatement(QStringLiteral("LotID = %1 %2").arg(QString::number(nLotId), sCondition),
                                        bBin ? QStringLiteral("Zap_Units") : QStringLiteral("Units"),
                                        bBin ? QStringLiteral("Zap_Units_Devices") : QStringLiteral("Units_Devices"));
}

} // namespace

// The header line of filters and buttons over the frame that holds the grid.
struct ZlcUnitsView::Form
{
    // The pointers stay null until build() has run. The struct deletes none of the widgets; they
    // belong to the pane's widget tree.
    QVBoxLayout *pMainLayout = nullptr;
    QFrame *pFrmThdr = nullptr;
    QHBoxLayout *pHeaderLayout = nullptr;
    QToolButton *pBtnExpandUnits = nullptr;
    QFrame *pFrmCtrls = nullptr;
    QSpacerItem *pHeaderSpacer = nullptr;
    QCheckBox *pChkShowAudited = nullptr;
    QCheckBox *pChkShowPending = nullptr;
    QPushButton *pBtnRestore = nullptr;
    QPushButton *pBtnAddBlankUnits = nullptr;
    QPushButton *pBtnAddPredefUnits = nullptr;
    QPushButton *pBtnRemUnits = nullptr;
    QPushButton *pBtnAddToSelUnits = nullptr;
    QPushButton *pBtnPrtUnits = nullptr;
    QPushButton *pBtnPrtLabel = nullptr;
    QPushButton *pBtnRefresh = nullptr;
    QFrame *pFrmMain = nullptr;
    QFrame *pFrmUnits = nullptr;

    // The icon buttons' tool tips are the pane's texts.
    static QString tr(const char *pText) { return ZlcUnitsView::tr(pText); }

    void build(QWidget *pPane);
    void buildHeader(QWidget *pPane);
    void addUnitButtons();
    QString filterCondition() const;
};

void ZlcUnitsView::Form::build(QWidget *pPane)
{
    pPane->setObjectName(QStringLiteral("ZlcUnitsView"));
    pPane->setWindowTitle(tr("Units"));
    pPane->resize(kFormSize);

    pMainLayout = ZlcPaneForm::createMainLayout(pPane, "lay_UnitsMainLayout");
    // The main layout has to exist by now, because buildHeader() hands it to finishHeader(). The
    // header comes before the main frame so that it stands above it.
    buildHeader(pPane);

    pFrmMain = ZlcPaneForm::addMainFrame(pMainLayout, "frm_Units", &pFrmUnits);
    // createUnitsGrid() adds the grid through pFrmUnits->layout(), so the frame needs its layout
    // before that.
    auto *pUnitsLayout = new QHBoxLayout(pFrmUnits);
    pUnitsLayout->setObjectName(QStringLiteral("horizontalLayout_2"));
    pUnitsLayout->setSpacing(6);
    pUnitsLayout->setContentsMargins(8, 0, 4, 4);
}

void ZlcUnitsView::Form::buildHeader(QWidget *pPane)
{
    const ZlcPaneForm::Header header = ZlcPaneForm::createHeader(pPane, "btn_ExpandUnits", tr("UNITS"), 6);
    pFrmThdr = header.pFrame;
    pHeaderLayout = header.pLayout;
    pBtnExpandUnits = header.pToggle;
    pBtnExpandUnits->setIconSize(QSize(12, 12));
    pFrmCtrls = header.pCtrls;
    QHBoxLayout *pCtrls = ZlcPaneForm::createControlsRow(pFrmCtrls);

    pChkShowAudited = makeFilterBox(pFrmCtrls, "chk_ShowAudited", tr("Audited"));
    pChkShowPending = makeFilterBox(pFrmCtrls, "chk_Show_Pending", tr("Pending"));
    pCtrls->addWidget(pChkShowAudited);
    pCtrls->addWidget(pChkShowPending);
    // This stretching spacer and the one after the restore button push the filter boxes to one
    // side and the icon buttons to the other, with the restore button between them.
    pCtrls->addItem(new QSpacerItem(321, 17, QSizePolicy::Expanding, QSizePolicy::Minimum));

    pBtnRestore = new QPushButton(tr("RESTORE SELECTED UNITS"), pFrmCtrls);
    pBtnRestore->setObjectName(QStringLiteral("btn_Restore"));
    pBtnRestore->setMinimumWidth(200);
    pBtnRestore->setStyleSheet(QStringLiteral("Color:green;"));
    pBtnRestore->setToolTip(tr("Restore the selected Units from the Recycle Bin"));
    pCtrls->addWidget(pBtnRestore);
    pCtrls->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    addUnitButtons();

    pHeaderSpacer = ZlcPaneForm::finishHeader(header, pMainLayout);
}

void ZlcUnitsView::Form::addUnitButtons()
{
    // Each entry pairs the Form member that receives a button with its object name, icon and tip.
    // QT_TR_NOOP only marks the tips for translation, since the table is static and built once.
    static const ZlcPaneForm::IconButton<Form> buttons[] = {
        {&Form::pBtnAddBlankUnits, "btn_AddBlankUnits", ":/btns/add.png",
         QT_TR_NOOP("Add more blank units to the lot selected above")},
        {&Form::pBtnAddPredefUnits, "btn_AddPredefUnits", ":/btns/unitsd.png",
         QT_TR_NOOP("Add units with predefined values to the lot selected above")},
        {&Form::pBtnRemUnits, "btn_RemUnits", ":/btns/rem.png",
         QT_TR_NOOP("Delete the selected unit(s) from the database")},
        {&Form::pBtnAddToSelUnits, "btn_AddToSelUnits", ":/menu/units.png",
         QT_TR_NOOP("Add the selected unit(s) to the \"Selected units\" window")},
        {&Form::pBtnPrtUnits, "btn_PrtUnits", ":/btns/print.png", QT_TR_NOOP("Print a label or report (CTRL + K)")},
        {&Form::pBtnPrtLabel, "btn_PrtLabel", ":/btns/label.png",
         QT_TR_NOOP("Print a label without preview (CTRL + L)")},
        {&Form::pBtnRefresh, "btn_Refresh", ":/btns/refresh.png", QT_TR_NOOP("Refresh data")},
    };
    ZlcPaneForm::addIconButtons(this, pFrmCtrls, buttons);
}

// Gives the text that follows "LotID = n" in the WHERE clause, so whatever it returns has to be
// empty or begin with AND. Duplicate deletion mode comes first and ignores both boxes; after that,
// two ticked boxes mean no condition and a single one tests Audited against the placeholder date.
QString ZlcUnitsView::Form::filterCondition() const
{
    // The inner query keeps the device groups that occur more than once for a unit, so a unit with
    // the same Category, Didx and Refurbished in two rows is shown. The SELECT around it cuts the
    // five columns down to the single one that IN accepts.
    if (global() && global()->duplicateDeletionMode())
        return QStringLiteral(
            " AND UnitID IN ( SELECT UnitID FROM ( SELECT UnitID, Category, Didx, Refurbished, COUNT(*) as Cnt "
            "FROM Units_Devices GROUP BY UnitID, Category, Didx, Refurbished HAVING Cnt > 1 ) b ) ");
    const bool bAudited = pChkShowAudited->isChecked();
    const bool bPending = pChkShowPending->isChecked();
    if (bAudited && bPending)
        return QString();
    if (bAudited)
        return QStringLiteral(" AND Audited <> '2001-01-01 00:00:00' ");
    if (bPending)
        return QStringLiteral(" AND Audited = '2001-01-01 00:00:00' ");
    // With no box ticked nothing is to be shown: for lot 7 the clause asks for LotID = 7 and LotID
    // = 0 at once, which no row can meet.
    return QStringLiteral(" AND LotID = 0");
}

ZlcUnitsView::ZlcUnitsView(ZlcClientView *pTab)
    : QWidget(pTab), m_form(new Form), m_pTab(pTab)
{
    Form &f = *m_form;
    f.build(this);
    // The collapser is given the form's widgets, so build() has to run before this.
    const ZlcPaneCollapser::Parts collapseParts{this, m_pTab, f.pBtnExpandUnits, f.pFrmThdr, f.pFrmMain,
                                                f.pFrmCtrls, f.pMainLayout, f.pHeaderSpacer};
    m_pCollapser = std::make_unique<ZlcPaneCollapser>(collapseParts, ZlcPaneCollapser::SizeMemory::SizeAtCollapse,
                                                      QLatin1String(kExpandedKey));
    setMinimumHeight(150);

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pUsers = new ZlcUsers(this);
    m_pUsers->load();
    // The user's rights decide on the buttons later; updateControls() tests the pointer for null
    // before it asks for them.
    m_pUser = m_pUsers->user(global() ? global()->userName() : QString());

    // Both flags are read before the grid is made. The model gets the double auditing flag in its
    // constructor and has no setter for it, so a later change would not reach it.
    m_bAutoCreateUnits = readAutoCreateUnits();
    m_bDoubleAuditing = global() && global()->doubleAuditing();
    f.pFrmThdr->setStyleSheet(ZlxFrameStyle::sheet(f.pFrmThdr->objectName(), 0, QString()));
    // setChecked() does not emit clicked(), the signal that starts a reload, so ticking the box
    // loads nothing. Pending stays off, so the first lot shows its audited units only.
    f.pChkShowAudited->setChecked(true);
    f.pBtnRestore->setVisible(recycleBinMode());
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
    // Done in the destructor's body, while the form and the child widgets still exist; members and
    // children go only afterwards.
    m_pCollapser->saveState();
}

// ---- construction steps ---------------------------------------------------

void ZlcUnitsView::createUnitsGrid()
{
    m_pGrid = new Grid;
    m_pGrid->setViewType(Grid::TableView);
    m_pGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pView = m_pGrid->tableView();
    // The model is a child of the grid and is deleted with it.
    m_pModel = new ZlcUnitsModel(m_pGrid, m_bDoubleAuditing);
    // Gives the model its columns before any lot is chosen, so that OnInitializeUnitsGrid() has
    // columns to set up.
    m_pModel->setQuery(UnitsGridSql::emptyUnitsStatement(), database());
    m_form->pFrmUnits->layout()->addWidget(m_pGrid);
    m_pColumns = new ZlcUnitsGridColumns(m_pView, m_pModel, ZlcUnitsGridColumns::Options(), this);
    // Keeps the row for OnRefocusRow(). OnRefreshUnits() replaces it with the row focused at that
    // moment.
    connect(m_pColumns, &ZlcUnitsGridColumns::codeButtonRowFocused, this, [this](int row) { m_nSavedRow = row; });
    // Has to come before OnInitializeUnitsGrid(), which uses m_pEditing in initColumns() and in
    // userColumnsHidden().
    createParts();
    OnInitializeUnitsGrid();
    QTimer::singleShot(kStylesDelayMs, this, &ZlcUnitsView::OnSetStyles);

    // Connected only now, so that setting the model and loading the layout above don't run these
    // slots while the pane is still being built.
    connect(m_pView, &GridTableView::selectionChanged, this, &ZlcUnitsView::OnGridSelectionChanged);
    GridModelController *pController = m_pView->modelController();
    connect(pController, &GridModelController::changed, this, &ZlcUnitsView::OnModelChanged);
    connect(m_pView, &GridTableView::filterDeactivated, this, &ZlcUnitsView::OnGridFilterDeactivated);
    connect(m_pView, &GridTableView::rowDblClicked, this, &ZlcUnitsView::OnRowDblClicked);
}

void ZlcUnitsView::createParts()
{
    // The two callbacks read the members at the time of the call, so the editing part sees the
    // current lot and unit without being told of each change.
    m_pEditing = new ZlcUnitsEditing(this, m_pView, m_pColumns, m_pUser, m_bDoubleAuditing,
                                     [this] { return m_nLotId; }, [this] { return m_nFocusedUnitId; });
    connect(m_pEditing, &ZlcUnitsEditing::closedLotEditConfirmed, this, &ZlcUnitsView::OnPermitEditClosedLot);
    connect(m_pEditing, &ZlcUnitsEditing::codesEdited, this, &ZlcUnitsView::refocusAfterCodes);

    m_pDeletion = new ZlcUnitsDeletion(this, m_pUser, [this] { return selectedUnitIds(); });
    // The question whether a unit is in use leaves as the pane's own signal; the answer comes back
    // through handleUnitInUse(), which hands it to m_pDeletion.
    connect(m_pDeletion, &ZlcUnitsDeletion::checkUnitInUse, this, &ZlcUnitsView::OnCheckDeleteUnit);
    // QOverload picks the forms that take a text. The forms without arguments are the button slots
    // that start a deletion or restore; connecting to those would start the work again.
    connect(m_pDeletion, &ZlcUnitsDeletion::removeUnits, this, QOverload<QString>::of(&ZlcUnitsView::OnRemUnits));
    connect(m_pDeletion, &ZlcUnitsDeletion::restoreUnits, this,
            QOverload<QString>::of(&ZlcUnitsView::OnRestoreUnits));
}

void ZlcUnitsView::connectControls()
{
    const Form &f = *m_form;
    connect(f.pBtnExpandUnits, &QToolButton::clicked, this, &ZlcUnitsView::OnToggleClicked);
    // clicked() and not toggled(): only the user's click reloads, so code can set the boxes
    // without starting a query.
    connect(f.pChkShowAudited, &QCheckBox::clicked, this, &ZlcUnitsView::OnFilterUnits);
    connect(f.pChkShowPending, &QCheckBox::clicked, this, &ZlcUnitsView::OnFilterUnits);
    connect(f.pBtnAddBlankUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddBlankUnits);
    connect(f.pBtnAddPredefUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddPredefValsUnits);
    connect(f.pBtnAddToSelUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnAddToSelUnits);
    connect(f.pBtnPrtUnits, &QPushButton::clicked, this, &ZlcUnitsView::OnPrtUnit);
    connect(f.pBtnPrtLabel, &QPushButton::clicked, this, &ZlcUnitsView::OnPrtLabel);
    connect(f.pBtnRefresh, &QPushButton::clicked, this, &ZlcUnitsView::OnRefreshUnits);
    connect(f.pBtnRemUnits, &QPushButton::clicked, this, QOverload<>::of(&ZlcUnitsView::OnRemUnits));
    connect(f.pBtnRestore, &QPushButton::clicked, this, QOverload<>::of(&ZlcUnitsView::OnRestoreUnits));
}

void ZlcUnitsView::reloadGlobalParams()
{
    // Only this setting is read again; the double auditing flag and the loaded units stay as they
    // are.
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
    // An open editor is posted while the old lot's rows are still loaded; after the reload its row
    // would be gone.
    m_pView->postEditor();
    // An unchanged lot is not skipped, because the reset slots call setLot() with the current lot
    // to load it again.
    m_nLotId = nLotID;
    OnFilterUnits();
    m_pEditing->loadLotList();
}

void ZlcUnitsView::OnFilterUnits()
{
    const QString sCondition = m_form->filterCondition();
    // The keys go in before the rows, so that cells drawn from the new rows already find them.
    m_pModel->setDefectPictureKeys(readDefectPictureKeys(m_nLotId, sCondition, m_bDoubleAuditing));
    // Setting the query and moving the focus can make the grid report selection changes. With the
    // flag set OnGridSelectionChanged() ignores them, so no half-loaded state gets out.
    m_bLoading = true;
    m_pModel->setQuery(unitsQuery(m_nLotId, sCondition), database());
    if (m_pModel->rowCount() > 0) {
        m_pView->clearSelection();
        m_pView->setFocusedRow(0);
        m_bLoading = false;
        // Stands in for the reports ignored above. OnUnitClicked() is then emitted there, and only
        // when the unit has changed or a refresh is pending.
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcUnitsView::OnUnitFocus);
        return;
    }
    // Without rows, also after a failed query, there is no selection to report, so the state is
    // cleared and 0 is emitted right here.
    m_bLoading = false;
    m_nFocusedUnitId = 0;
    m_bSingleSelection = false;
    updateControls();
    emit OnUnitClicked(0);
}

void ZlcUnitsView::OnRefreshUnits()
{
    // Saved before the reload, because OnFilterUnits() moves the focus to row 0.
    m_nSavedRow = m_pView->focusedRow();
    // Makes the next selection report emit OnUnitClicked() even for the same unit, so that
    // receivers hear of the refresh too.
    m_bRefreshPending = true;
    OnFilterUnits();
    OnRefreshPicturesCmb();
    OnRefreshPackNumberCmb();
    QTimer::singleShot(kRefocusDelayMs, this, &ZlcUnitsView::OnRefocusRow);
}

void ZlcUnitsView::OnRefreshPicturesCmb()
{
    m_pEditing->refreshPictureList();
}

void ZlcUnitsView::OnRefreshPackNumberCmb()
{
    m_pEditing->refreshPackageList();
}

// While the flag is set the model gives plain codes in place of links.
// OnUnitsGridFinishedSorting() has to clear it, or the links would stay off.
void ZlcUnitsView::OnUnitsGridStartSorting(bool &)
{
    m_pModel->setSorting(true);
}

void ZlcUnitsView::OnUnitsGridFinishedSorting()
{
    m_pModel->setSorting(false);
}

void ZlcUnitsView::OnUnitsGrouping(ColumnGroupArgs *args)
{
    m_pColumns->onGrouping(args);
}

void ZlcUnitsView::OnObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args)
{
    m_pColumns->onCodesButtonClicked(args);
}

void ZlcUnitsView::OnRObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args)
{
    m_pColumns->onRCodesButtonClicked(args);
}

void ZlcUnitsView::OnCheckDeleteUnitWithDelay(quint32 nUnitID)
{
    // Passes the id on at once, without a delay of its own.
    emit OnCheckDeleteUnit(nUnitID);
}

bool ZlcUnitsView::hasDefectPictures(quint32 nUnitID, const QString &sCode, bool bSecondAudit) const
{
    return ObsCodes::unitHasPictureRow(nUnitID, sCode, m_bDoubleAuditing, bSecondAudit);
}

void ZlcUnitsView::OnUnitsCreated()
{
    emit OnUnitsAddRem();
    OnRefreshUnits();
}

void ZlcUnitsView::OnRefocusRow()
{
    // The row is kept by position and not by unit. The test covers a reload that leaves fewer
    // rows: with row 9 saved and 5 rows left, the focus stays where the reload put it.
    if (m_nSavedRow >= 0 && m_nSavedRow < m_pView->rowCount())
        m_pView->setFocusedRow(m_nSavedRow);
}

void ZlcUnitsView::refocusAfterCodes()
{
    OnRefreshUnits();
    QTimer::singleShot(kRefocusDelayMs, this, &ZlcUnitsView::OnRefocusRow);
}

// ---- selection ------------------------------------------------------------

void ZlcUnitsView::OnUnitFocus()
{
    // Runs the selection path by hand; the old selection can be null because the slot does not
    // read it.
    OnGridSelectionChanged(m_pView->selection(), nullptr);
}

void ZlcUnitsView::OnGridFilterDeactivated()
{
    // The delay lets the grid put its rows back first; the focused unit is then worked out anew.
    QTimer::singleShot(kFilterOffFocusDelayMs, this, &ZlcUnitsView::OnUnitFocus);
}

// Only a single selected data row gives a focused unit; several rows or a group row give 0. Going
// from unit 41 to a selection of three rows thus sets the id to 0, withdraws the leave to edit a
// closed lot and emits OnUnitClicked(0).
void ZlcUnitsView::OnGridSelectionChanged(GridSelection *newSelection, GridSelection *oldSelection)
{
    Q_UNUSED(oldSelection)
    if (m_bLoading)
        return;
    // Kept because the id is cleared next; the comparisons below decide by it whether anything has
    // changed.
    const quint32 nPrevious = m_nFocusedUnitId;
    m_nFocusedUnitId = 0;
    m_bSingleSelection = false;
    // Both counts are tested, since the view can be empty while the model still has rows, as when
    // a grid filter hides them all.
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
    // Leave to edit a closed lot holds for one unit only. It has to be withdrawn before
    // updateControls(), which asks for it to choose the editors.
    if (m_nFocusedUnitId != nPrevious)
        m_pEditing->forbidClosedLotEdit();
    updateControls();
    // A repeated report of the same unit emits nothing, unless a refresh asked for it; the request
    // is used up by one report.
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

bool ZlcUnitsView::isLotOpen() const
{
    return UnitsGridSql::isLotOpen(m_nLotId);
}

bool ZlcUnitsView::isFocusedUnitAuditedByUser() const
{
    return m_pEditing->isFocusedUnitAuditedByUser();
}

bool ZlcUnitsView::isFocusedUnitPackageOpen() const
{
    return m_pEditing->isFocusedUnitPackageOpen();
}

// Sets buttons, filter boxes, cell editors and sorting from the lot, the user's rights, the loaded
// rows and the selection, so it has to run after a change to any of them.
void ZlcUnitsView::updateControls()
{
    Form &f = *m_form;
    const bool bRows = m_pModel && m_pModel->rowCount() > 0;
    // In the recycle bin only restoring is offered. The early return also leaves out the edit
    // rights and the sorting rule further down.
    if (recycleBinMode()) {
        f.pBtnRestore->show();
        f.pBtnRestore->setEnabled(bRows);
        for (QPushButton *pButton : {f.pBtnAddBlankUnits, f.pBtnAddPredefUnits, f.pBtnRemUnits, f.pBtnPrtLabel,
                                     f.pBtnPrtUnits, f.pBtnAddToSelUnits})
            pButton->setEnabled(false);
        return;
    }
    f.pBtnRestore->hide();
    const bool bLotOpen = isLotOpen();
    // Lot 0 stands for no lot chosen.
    const bool bShown = m_nLotId != 0;
    const bool bCreate = m_pUser && m_pUser->canCreateUnits();
    // Blank units can't be added by hand while automatic creation is on; units with predefined
    // values don't depend on that setting.
    f.pBtnAddBlankUnits->setEnabled(bShown && bLotOpen && bCreate && !m_bAutoCreateUnits);
    f.pBtnAddPredefUnits->setEnabled(bShown && bLotOpen && bCreate);
    // An administrator may delete in any open lot; others need the right to edit units and must
    // have audited the focused unit themselves.
    f.pBtnRemUnits->setEnabled(bRows && bLotOpen
                               && (m_pEditing->isAdministrator()
                                   || (m_pUser && m_pUser->canEditUnits() && isFocusedUnitAuditedByUser())));
    // A report is about one unit and needs a single selected row, while labels take the whole
    // selection.
    f.pBtnPrtUnits->setEnabled(bRows && m_bSingleSelection);
    f.pBtnPrtLabel->setEnabled(bRows);
    f.pBtnAddToSelUnits->setEnabled(bRows);
    f.pChkShowAudited->setEnabled(!m_bAutoCreateUnits);
    f.pChkShowPending->setEnabled(!m_bAutoCreateUnits);

    // Editing is set up for an open lot, for no lot, and for a closed lot once the user has
    // confirmed it. Otherwise an open editor is posted first, before the column editors are reset
    // under it.
    if (bLotOpen || !bShown || m_pEditing->closedLotEditPermitted()) {
        m_pEditing->applyEditRights();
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
    // The limit itself is already too many: 4999 rows can be sorted, 5000 can't.
    const bool bEnable = m_pModel->rowCount() < kSortingLimit;
    // An active sort is dropped before sorting is switched off, or the large result would keep its
    // sort column.
    if (!bEnable && m_pView->sortColumn())
        m_pView->clearSorting();
    m_pView->setSortingEnabled(bEnable);
    // The saved layout is loaded again only when sorting goes from off to on; doing so at each
    // call would undo column changes made since the last save.
    if (!bWasEnabled && bEnable)
        ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
}

// ---- grid settings --------------------------------------------------------

void ZlcUnitsView::initColumns()
{
    m_pEditing->setupColumns();
}

void ZlcUnitsView::OnInitializeUnitsGrid()
{
    // The model is detached first, so that setting it again counts as a change and the columns are
    // set up from the start.
    m_pView->setModel(nullptr);
    m_pView->setModel(m_pModel);
    initColumns();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, true, true, true);
    ZlxQtitanGridCfg::loadLayout(m_pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::setupColumns(m_pView, kColumnActivation);
    // Several units go to the bin, a selection or a report at once.
    m_pView->setSelectionPolicy(GridSelectionPolicy::MultiRow);
    // Off until the row count is known; applySortingRule() switches it on, and that step from off
    // to on also loads the layout again.
    m_pView->setSortingEnabled(false);
    ZlcGridSettings::applyZoomAndPinning(m_pView, kLayoutName);
    // Comes after the layout, which could bring the user columns back into view.
    OnUpdateUserCols();
}

void ZlcUnitsView::OnSaveGridSettings()
{
    ZlcGridSettings::save(m_pGrid, kLayoutName);
}

void ZlcUnitsView::OnRestoreDefaultGridSettings()
{
    // The stored settings have to go first, or OnInitializeUnitsGrid() would load them again.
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
    // A change of the model can bring hidden columns back, so the rule is applied each time.
    OnUpdateUserCols();
}

// ---- user columns ---------------------------------------------------------

bool ZlcUnitsView::userColumnsHidden() const
{
    const QString sKey = QStringLiteral("UserColHidden/%1").arg(global() ? global()->userName() : QString());
    const bool bHidden = ZlcSettings::value(sKey, false).toBool();
    // For an administrator a stored flag is removed and not just passed over, so asking has a side
    // effect and later calls find the default, false.
    if (bHidden && m_pEditing->isAdministrator()) {
        ZlcSettings::remove(sKey);
        return false;
    }
    return bHidden;
}

void ZlcUnitsView::OnUpdateUserCols()
{
    // This only hides; a flag that is off does not show the columns again.
    if (userColumnsHidden())
        m_pColumns->hideUserColumns();
}

void ZlcUnitsView::OnHideUserCols()
{
    m_pColumns->hideUserColumns();
}

void ZlcUnitsView::applyServerIdRule()
{
    // Where the server id contains this text, hiding is stored per user and so also holds at the
    // next start. Administrators are left out, in line with userColumnsHidden(), which would
    // delete their flag.
    if (global() && global()->mainServerId().contains(QLatin1String("KORVAL")) && !m_pEditing->isAdministrator())
        ZlcSettings::setValue(QStringLiteral("UserColHidden/%1").arg(global()->userName()), true);
    OnUpdateUserCols();
}

// ---- editing --------------------------------------------------------------

void ZlcUnitsView::OnRowDblClicked(RowClickEventArgs *pArgs)
{
    // The clicked row isn't needed, since the editing part gets the focused unit from its
    // callback. A confirmed question comes back through closedLotEditConfirmed.
    Q_UNUSED(pArgs)
    m_pEditing->confirmClosedLotEdit();
}

void ZlcUnitsView::OnEditObservCodes()
{
    // False stands for the codes of the first audit; OnEditRObservCodes() passes true for those of
    // the second.
    m_pEditing->editObservCodes(false);
}

void ZlcUnitsView::OnEditRObservCodes()
{
    m_pEditing->editObservCodes(true);
}

// ---- deletion and restore -------------------------------------------------

void ZlcUnitsView::OnRemUnits()
{
    m_pDeletion->deleteSelected(m_pEditing->isAdministrator());
}

void ZlcUnitsView::handleUnitInUse(quint32 nUnitID)
{
    m_pDeletion->unitInUseAnswer(nUnitID);
}

void ZlcUnitsView::OnRestoreUnits()
{
    m_pDeletion->restoreSelected();
}

// ---- printing and creating units ------------------------------------------

// A unit report goes to the main window through the print dialog; labels of
// the selected units are printed here.
void ZlcUnitsView::OnPrtUnit()
{
    // The id is 0 when no row or several rows are selected, and then there is no one unit to
    // report on.
    if (m_nFocusedUnitId == 0)
        return;
    auto *pDialog = new ZlcPrintDlg(this, kUsageType::Units);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted)
        ZlcPrintRequests::single(this, *pDialog, kUsageType::Units, QString::number(m_nFocusedUnitId), nullptr);
    // The request reads its settings from the dialog, so the dialog is let go only after it.
    pDialog->deleteLater();
}

void ZlcUnitsView::OnPrtLabel()
{
    const QStringList ids = selectedUnitIds();
    printUnitLabels(this, ids, ids);
}

void ZlcUnitsView::OnAddBlankUnits()
{
    auto *pDialog = new ZlcAddUnitDlg(this);
    pDialog->setModal(true);
    pDialog->setLotId(m_nLotId);
    if (pDialog->exec() == QDialog::Accepted)
        emit OnUnitsAddRem();
    pDialog->deleteLater();
}

void ZlcUnitsView::OnAddPredefValsUnits()
{
    auto *pDialog = new ZlcAddPredefValsUnitsDlg(this);
    pDialog->setModal(true);
    pDialog->setLotId(m_nLotId);
    // It stays open for several runs; each finished one reloads the pane.
    connect(pDialog, &ZlcAddPredefValsUnitsDlg::OnUnitsCreated, this, &ZlcUnitsView::OnUnitsCreated);
    pDialog->exec();
    // deleteLater() deletes the dialog only when control is back in the event loop; until then the
    // cut connection keeps it from reloading the pane.
    disconnect(pDialog, &ZlcAddPredefValsUnitsDlg::OnUnitsCreated, this, &ZlcUnitsView::OnUnitsCreated);
    pDialog->deleteLater();
}
