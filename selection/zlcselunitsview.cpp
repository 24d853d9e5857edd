/*
 * Keeps a list of UnitIDs, lUnitIds, and shows the matching rows in an editable grid. Searches,
 * imports and removals change the list; reloadUnits then reads the rows for its whole-number
 * entries within the user's owner limit, while the quick search shows its own result directly. The
 * focused unit is remembered as nFocusedUnitID across a load and put back by a delayed
 * OnUnitFocus. updateActions derives the buttons and the row's editability from the focus and the
 * list, so it has to follow a change to either. bLoading marks a load in progress and keeps out a
 * second quick search.
 */
#include "selection/zlcselunitsview.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>
#include <QSpacerItem>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "core/zlcusers.h"
#include "export/zlcexportdlg.h"
#include "lots/obscodelinks.h"
#include "lots/unitsgridsql.h"
#include "lots/zlcownerlimit.h"
#include "lots/zlcprintrequests.h"
#include "lots/zlcunitlabels.h"
#include "lots/zlcunitsgridcolumns.h"
#include "lots/zlcunitsmodel.h"
#include "print/zlcprintdlg.h"
#include "selection/zlcconditioncheck.h"
#include "selection/zlcquicksearch.h"
#include "selection/zlcsearchtimelimit.h"
#include "selection/zlcsavedsearchbar.h"
#include "selection/zlcselunitsediting.h"
#include "selection/zlcselunitsgrid.h"
#include "selection/zlcimportcell.h"
#include "selection/zlcselunitsimport.h"
#include "selection/zlcuvkfile.h"
#include "widgets/grid/editoreventargs.h"
#include "widgets/grid/editorlinkeventargs.h"
#include "widgets/grid/gridmodelcontroller.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxteardown.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxdialogsize.h"

namespace {

constexpr int kStylesDelayMs = 160;
constexpr int kFocusReportDelayMs = 10;
const char kTitle[] = "Stalwen Manager";

ZlcGlobal *global()
{
    return ZlcGlobal::instance();
}

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QLatin1String(kTitle), sText);
}

// What makes two entries of the list the same unit: a text that reads as a
// whole number is that number (" 1001" and "01001" are unit 1001), any
// other text only itself.
QString unitKey(const QString &sId)
{
    // Text outside the range of quint32, such as "-5" or "4294967296", fails to convert and stays
    // its own key.
    bool bOk = false;
    const quint32 nId = sId.trimmed().toUInt(&bOk);
    return bOk ? QString::number(nId) : sId;
}

// At the end of the parent's row.
QPushButton *iconButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sToolTip)
{
    QPushButton *pButton = ZlcPaneForm::addIconButton(pParent, pName, QLatin1String(pIcon), sToolTip);
    pButton->setFixedSize(30, 22);
    return pButton;
}

} // namespace

// The header row of quick search, saved searches and unit buttons over the
// frame that holds the grid.
struct ZlcSelUnitsView::Form
{
    QFrame *frm_Thdr = nullptr;
    QFrame *frm_Main = nullptr;
    ZlcSavedSearchBar *pSavedSearches = nullptr;
    QPushButton *btn_Devices = nullptr;
    QPushButton *btn_RemUnit = nullptr;
    QPushButton *btn_RemAll = nullptr;
    QPushButton *btn_ImpList = nullptr;
    QPushButton *btn_ImpExcel = nullptr;
    QPushButton *btn_MoveToLot = nullptr;
    QPushButton *btn_PrtUnits = nullptr;
    QPushButton *btn_PrtLabels = nullptr;
    QPushButton *btn_ExpUnits = nullptr;
    QPushButton *btn_EditClosedLots = nullptr;
    QPushButton *btn_UVKFile = nullptr;
    QPushButton *btn_ImpPCVett = nullptr;
    QPushButton *btn_TempExpTo3 = nullptr;

    void addButtons(QFrame *pHeader);
};

// The buttons' pictures live in this library and the lots library; a static
// library's resources are linked only when something names them.
static void initSelectionResources()
{
    // Q_INIT_RESOURCE does not work inside a namespace, which is why this function stands outside
    // the unnamed one above.
    Q_INIT_RESOURCE(zlclots);
    Q_INIT_RESOURCE(zlcselection);
}

ZlcSelUnitsView::ZlcSelUnitsView(QWidget *parent) : QWidget(parent), m_form(new Form)
{
    // The resources come before the form, whose buttons load their icons from them, and the form
    // comes before the grid, which goes into the layout of frm_Main.
    initSelectionResources();
    buildForm();
    setWindowTitle(tr("Selected units"));
    m_form->frm_Thdr->setStyleSheet(ZlxFrameStyle::sheet(m_form->frm_Thdr->objectName(), 0, QString()));

    m_pUsers = new ZlcUsers(this);
    m_pUsers->load();
    // May be null when there is no entry for the user; ownerLimit allows for that. It must be set
    // before the editing object is created, which takes the pointer.
    pCurrentUser = m_pUsers->user(global() ? global()->userName() : QString());
    nFocusedUnitID = 0;
    bDoubleAuditing = global() && global()->doubleAuditing();

    m_pUnitsGrid = new ZlcSelUnitsGrid(this, m_form->frm_Main->layout(), bDoubleAuditing);
    m_pView = m_pUnitsGrid->view();
    m_pModel = m_pUnitsGrid->model();
    // The editing object gets a function instead of a value, so it reads the focused unit at the
    // moment it asks and needs no notice when the focus changes.
    m_pEditing = new ZlcSelUnitsEditing(this, m_pView, m_pUnitsGrid->columns(), pCurrentUser, bDoubleAuditing,
                                        [this] { return nFocusedUnitID; });
    connect(m_pUnitsGrid->columns(), &ZlcUnitsGridColumns::editCodesRequested, this,
            &ZlcSelUnitsView::editObservCodes);
    // The editors were all made read-only by a reset; the rules give them back.
    connect(m_pUnitsGrid, &ZlcSelUnitsGrid::columnsReset, this, [this] {
        // During a load the refresh is left out, because showUnitRows or the OnUnitFocus it
        // schedules calls updateActions when the rows are there.
        if (!bLoading)
            updateActions();
    });
    m_pUnitsGrid->OnResetUnitsGrid();
    m_form->pSavedSearches->loadSavedSearches();
    // Passing the grid object as the timer's context cancels the call if the tab is closed within
    // the 160 ms.
    QTimer::singleShot(kStylesDelayMs, m_pUnitsGrid, &ZlcSelUnitsGrid::OnSetStyles);
    m_pUnitsGrid->addResetButton();

    // The view's signals are connected after the first reset, so the focus changes which that
    // reset causes do not reach the handlers of a half-built tab.
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcSelUnitsView::OnUnitSelected);
    connect(m_pView, &GridTableView::editorLinkActivated, m_pEditing, &ZlcSelUnitsEditing::openCodeLink);
    connect(m_pView, &GridTableView::editorStarting, this, &ZlcSelUnitsView::OnEditorStarting);
    connect(m_pView, &GridTableView::editorStopped, this, &ZlcSelUnitsView::OnEditorStopped);
    GridModelController *pController = m_pView->modelController();
    // A change in the grid's controller can bring hidden columns back, so the user's choice is
    // applied again each time.
    connect(pController, &GridModelController::changed, m_pUnitsGrid, &ZlcSelUnitsGrid::OnUpdateUserCols);
    connectControls();
    applySiteButtons();

    updateActions();
    lne_AddUnits->setFocus();
    // Cleared last: while it is set, OnAddUnits returns at once and a column reset does not
    // refresh the buttons.
    bLoading = false;
    bWaitCursor = false;
}

ZlcSelUnitsView::~ZlcSelUnitsView()
{
    // The children go while this object's members still exist. Left to the base class destructor,
    // they would be deleted after m_form and lUnitIds are gone, and a signal sent on the way out
    // could reach a handler that uses them.
    ZlxTeardown::deleteChildren(this);
}

// ---- form -------------------------------------------------------------------

void ZlcSelUnitsView::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcSelUnitsView"));
    resize(1392, 403);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setSpacing(2);
    pLayout->setContentsMargins(9, 9, 9, 9);

    f.frm_Thdr = new QFrame(this);
    f.frm_Thdr->setObjectName(QStringLiteral("frm_Thdr"));
    f.frm_Thdr->setMinimumHeight(31);
    auto *pRow = new QHBoxLayout(f.frm_Thdr);
    pRow->setSpacing(6);
    pRow->setContentsMargins(12, 6, 8, 0);

    auto *pAddLabel = new QLabel(tr("Add units containing ... "), f.frm_Thdr);
    pAddLabel->setObjectName(QStringLiteral("lbl_AddUnits"));
    pAddLabel->setMinimumHeight(23);
    ZlxDialogSize::keepTextWhole(pAddLabel, 120);
    pRow->addWidget(pAddLabel);
    lne_AddUnits = new QLineEdit(f.frm_Thdr);
    lne_AddUnits->setObjectName(QStringLiteral("lne_AddUnits"));
    lne_AddUnits->setMinimumHeight(23);
    lne_AddUnits->setMaximumWidth(223);
    lne_AddUnits->setToolTip(
        tr("Search for a value contained in the fields UnitID, Model, SerialNumber and AssetTag. Tick the box Devices "
           "to include the Serial of the devices in the search. You can also enter a full SQL query condition by "
           "writing: sql: followed by the condition, e.g.:  sql: LotID = 1000 and year(Audited) = 2024"));
    pRow->addWidget(lne_AddUnits);
    cbx_DeviceSerials = new QCheckBox(tr("Devices"), f.frm_Thdr);
    cbx_DeviceSerials->setObjectName(QStringLiteral("cbx_DeviceSerials"));
    cbx_DeviceSerials->setMinimumHeight(23);
    cbx_DeviceSerials->setToolTip(tr("Include the Serial of the devices in the search"));
    pRow->addWidget(cbx_DeviceSerials);
    // The expanding filler takes the spare width and so pushes the saved searches and buttons to
    // the right end of the row.
    auto *pSpace = new QWidget(f.frm_Thdr);
    pSpace->setObjectName(QStringLiteral("wgt_space"));
    pSpace->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    pRow->addWidget(pSpace);

    f.pSavedSearches = new ZlcSavedSearchBar(f.frm_Thdr);
    pRow->addWidget(f.pSavedSearches);
    pRow->addItem(new QSpacerItem(20, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    // Each button is appended to the row, so the place of this call decides where the buttons
    // appear.
    f.addButtons(f.frm_Thdr);
    pLayout->addWidget(f.frm_Thdr);

    f.frm_Main = new QFrame(this);
    f.frm_Main->setObjectName(QStringLiteral("frm_Main"));
    // The layout stays empty here; the constructor passes it to ZlcSelUnitsGrid, which adds the
    // grid.
    auto *pMainLayout = new QGridLayout(f.frm_Main);
    pMainLayout->setSpacing(6);
    pMainLayout->setContentsMargins(12, 1, 8, 8);
    pLayout->addWidget(f.frm_Main);
}

void ZlcSelUnitsView::Form::addButtons(QFrame *pHeader)
{
    struct ButtonSpec {
        // A pointer to a member, not to a button: the table is static and shared by all forms, and
        // this->*spec.pButton picks the field in the form being built.
        QPushButton *Form::*pButton;
        const char *pName;
        const char *pIcon;
        const char *pToolTip;
    };
    // The order of the entries is the order of the buttons on screen. QT_TR_NOOP only marks the
    // texts; they are translated in the loop below, each time a form is built.
    static const ButtonSpec buttons[] = {
        {&Form::btn_Devices, "btn_Devices", ":/btns/device.png", QT_TR_NOOP("Show devices for this unit")},
        {&Form::btn_RemUnit, "btn_RemUnit", ":/btns/cancel.png", QT_TR_NOOP("Remove unit from \"Selected Units\"")},
        {&Form::btn_RemAll, "btn_RemAll", ":/btns/remall.png",
         QT_TR_NOOP("Remove all units from \"Selected Units\"")},
        {&Form::btn_ImpList, "btn_ImpList", ":/btns/list.png",
         QT_TR_NOOP("Import lists of units created with the Android app Lumisk")},
        {&Form::btn_ImpExcel, "btn_ImpExcel", ":/btns/import.png", QT_TR_NOOP("Import from Excel file")},
        {&Form::btn_MoveToLot, "btn_MoveToLot", ":/btns/bsdx.png", QT_TR_NOOP("Move all units to a new/different Lot")},
        {&Form::btn_PrtUnits, "btn_PrtUnits", ":/btns/print.png", QT_TR_NOOP("Print a report (CTRL + P)")},
        {&Form::btn_PrtLabels, "btn_PrtLabels", ":/btns/label.png",
         QT_TR_NOOP("Print labels for the selected units without preview (CTRL + L)")},
        {&Form::btn_ExpUnits, "btn_ExpUnits", ":/btns/expforms.png", QT_TR_NOOP("Export selected units to a file")},
        {&Form::btn_EditClosedLots, "btn_EditClosedLots", ":/btns/modify.png",
         QT_TR_NOOP("Allow editing of closed lots")},
        {&Form::btn_UVKFile, "btn_UVKFile", ":/btns/uvklist.png",
         QT_TR_NOOP("Generate file to manually feed Kelvaro Sorvel or Kelvaro Pressak")},
    };
    QLayout *pRow = pHeader->layout();
    for (const ButtonSpec &spec : buttons)
        this->*spec.pButton = iconButton(pHeader, spec.pName, spec.pIcon, ZlcSelUnitsView::tr(spec.pToolTip));
    btn_Devices->setMaximumSize(30, 22);

    // Both text buttons are created on every site, and applySiteButtons decides whether they are
    // shown.
    btn_ImpPCVett = new QPushButton(ZlcSelUnitsView::tr("Import from Excel"), pHeader);
    btn_ImpPCVett->setObjectName(QStringLiteral("btn_ImpPCVett"));
    btn_ImpPCVett->setMinimumWidth(110);
    pRow->addWidget(btn_ImpPCVett);
    btn_TempExpTo3 = new QPushButton(ZlcSelUnitsView::tr("Set Export = 3"), pHeader);
    btn_TempExpTo3->setObjectName(QStringLiteral("btn_TempExpTo3"));
    pRow->addWidget(btn_TempExpTo3);
}

void ZlcSelUnitsView::connectControls()
{
    const Form &f = *m_form;
    connect(lne_AddUnits, &QLineEdit::returnPressed, this, &ZlcSelUnitsView::OnAddUnits);
    // The hits of a saved search are merged into the list the same way as imported units,
    // duplicates dropped.
    connect(f.pSavedSearches, &ZlcSavedSearchBar::unitsFound, this, &ZlcSelUnitsView::appendUnits);
    connect(f.btn_Devices, &QPushButton::clicked, this, &ZlcSelUnitsView::OnShowDevices);
    connect(f.btn_RemUnit, &QPushButton::clicked, this, &ZlcSelUnitsView::OnRemUnit);
    connect(f.btn_RemAll, &QPushButton::clicked, this, &ZlcSelUnitsView::OnRemAll);
    connect(f.btn_ImpList, &QPushButton::clicked, this, &ZlcSelUnitsView::OnImportFromList);
    connect(f.btn_ImpExcel, &QPushButton::clicked, this, &ZlcSelUnitsView::OnImportExcel);
    connect(f.btn_MoveToLot, &QPushButton::clicked, this, &ZlcSelUnitsView::OnMoveToLot);
    connect(f.btn_PrtUnits, &QPushButton::clicked, this, &ZlcSelUnitsView::OnPrtUnit);
    connect(f.btn_PrtLabels, &QPushButton::clicked, this, &ZlcSelUnitsView::OnPrtLabels);
    connect(f.btn_ExpUnits, &QPushButton::clicked, this, &ZlcSelUnitsView::OnExpUnit);
    connect(f.btn_EditClosedLots, &QPushButton::clicked, this, &ZlcSelUnitsView::OnAskEditClosedLots);
    connect(f.btn_UVKFile, &QPushButton::clicked, this, &ZlcSelUnitsView::OnUnitsFileForUVK);
}

void ZlcSelUnitsView::applySiteButtons()
{
    const Form &f = *m_form;
    const QString sServerId = ZlcGlobal::instance() ? ZlcGlobal::instance()->mainServerId() : QString();
    // Only the start of the server id counts, so "PCVETT" followed by anything else matches too.
    // Without a global instance the id is empty and the buttons stay hidden.
    const bool bSite = sServerId.startsWith(QLatin1String("PCVETT")) || sServerId.startsWith(QLatin1String("PCXITA"));
    f.btn_ImpPCVett->setVisible(bSite);
    f.btn_TempExpTo3->setVisible(bSite);
    if (bSite) {
        connect(f.btn_ImpPCVett, &QPushButton::clicked, this, &ZlcSelUnitsView::OnImportPCVett);
        connect(f.btn_TempExpTo3, &QPushButton::clicked, this, &ZlcSelUnitsView::OnTempSetExp3);
    }
}

Grid *ZlcSelUnitsView::unitsGrid() const
{
    return m_pUnitsGrid->grid();
}

// ---- the list and the title -------------------------------------------------

namespace {

// The entries that are whole numbers, joined with ","; "0" when none. The
// list may hold anything a search, a lot or an import handed over; only
// whole numbers are written into a statement.
QString wholeNumberList(const QStringList &lEntries)
{
    // " 1001", "abc" and "01002" give "1001,1002". With nothing valid the result is "0" because
    // "IN ()" is not valid SQL, and 0 stands for no unit throughout this tab. Repeated numbers are
    // kept, which does no harm inside IN.
    QStringList valid;
    for (const QString &sId : lEntries) {
        bool bOk = false;
        const quint32 nId = sId.trimmed().toUInt(&bOk);
        if (bOk)
            valid << QString::number(nId);
    }
    return valid.isEmpty() ? QStringLiteral("0") : valid.join(QLatin1Char(','));
}

} // namespace

ZlcOwnerLimit ZlcSelUnitsView::ownerLimit() const
{
    ZlcOwnerLimit limit = pCurrentUser ? ZlcOwnerLimit(pCurrentUser->owners(), pCurrentUser->userName())
                                       : ZlcOwnerLimit(QStringList(), QString());
    // This reads the database on every call, so a caller that needs the limit more than once
    // should keep the object, as listedWithinLimit does.
    limit.readUnits(ZlcGlobal::sharedDatabase());
    return limit;
}

// Asks the database which listed units lie within the limit, then filters the list by the answer
// instead of returning the rows, which keeps the list's order and the entries' own text. With
// 1003, 1001 and 1002 listed and 1002 outside the limit, the result is 1003, 1001. An unlimited
// user gets the list unchanged, entries that are not numbers included.
QStringList ZlcSelUnitsView::listedWithinLimit() const
{
    const ZlcOwnerLimit limit = ownerLimit();
    if (limit.isUnlimited())
        return lUnitIds;
    // UnitIDs reach the tab from files and stored lists too; a unit of a lot
    // outside the limit is treated as one that does not exist.
    QSet<QString> inLimit;
    // If the query fails the set stays empty and no unit passes, so an error narrows the result
    // and never widens it.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.setForwardOnly(true);
    if (query.exec(QStringLiteral("SELECT UnitID FROM Units WHERE ")
                   + limit.unitsCondition(QStringLiteral("UnitID IN (%1)").arg(wholeNumberList(lUnitIds)))))
        while (query.next())
            inLimit.insert(QString::number(query.value(0).toUInt()));
    QStringList listed;
    // The set holds plain numbers, so "01001" is compared through its key 1001, and an entry that
    // is not a number never matches.
    for (const QString &sId : lUnitIds)
        if (inLimit.contains(unitKey(sId)))
            listed << sId;
    return listed;
}

QString ZlcSelUnitsView::validUnitIdList() const
{
    return wholeNumberList(listedWithinLimit());
}

void ZlcSelUnitsView::appendUnits(const QStringList &lUnitList)
{
    // A single empty text counts as nothing to add; it is what splitting an empty string yields.
    if (lUnitList.isEmpty() || (lUnitList.size() == 1 && lUnitList.first().isEmpty()))
        return;
    addNewUnitIds(lUnitList);
    reloadUnits();
    retitle();
}

void ZlcSelUnitsView::addNewUnitIds(const QStringList &lUnitList)
{
    // With 1001 listed, adding " 1001", "01002" and "1002" appends only "01002", in the form it
    // arrived in. The set grows inside the loop, so repeats within the new list are caught as well
    // as those already listed.
    QSet<QString> known;
    for (const QString &sId : qAsConst(lUnitIds))
        known.insert(unitKey(sId));
    for (const QString &sId : lUnitList) {
        if (!known.contains(unitKey(sId))) {
            known.insert(unitKey(sId));
            lUnitIds << sId;
        }
    }
}

void ZlcSelUnitsView::retitle()
{
    const QString sOldTitle = windowTitle();
    const int bracket = sOldTitle.indexOf(QLatin1Char('('));
    // Cutting at the bracket removes the previous count, so "Selected units (3)" becomes "Selected
    // units (5)" and counts do not pile up. The number is that of the list, which may hold entries
    // that have no row.
    const QString sName = (bracket < 0 ? sOldTitle : sOldTitle.left(bracket)).trimmed();
    const QString sNewTitle = QStringLiteral("%1 (%2)").arg(sName).arg(lUnitIds.size());
    setWindowTitle(sNewTitle);
    emit OnChangeTabTitle(sOldTitle, sNewTitle);
}

void ZlcSelUnitsView::reloadUnits()
{
    // Computed once and used for both the picture keys and the rows, so the two always cover the
    // same units.
    const QString sList = validUnitIdList();
    bLoading = true;
    // The keys go in before the rows, so that they are already there when the new rows are drawn.
    m_pModel->setDefectPictureKeys(ObsCodeLinks::readPictureKeys(sList, bDoubleAuditing));
    beginLoading();
    // Constructing a QSqlQuery from a text runs it at once, which is why beginLoading has to put
    // up the wait cursor first.
    showUnitRows(QSqlQuery(UnitsGridSql::unitsStatement(QStringLiteral("UnitID IN (%1)").arg(sList)),
                           ZlcGlobal::sharedDatabase()));
}

void ZlcSelUnitsView::beginLoading()
{
    // Set before processEvents below, which may deliver waiting key presses; a second Enter in the
    // search field is then ignored.
    bLoading = true;
    // Override cursors stack up, so each call needs exactly one endWaitCursor, on the error paths
    // too.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    bWaitCursor = true;
}

void ZlcSelUnitsView::endWaitCursor()
{
    // Only the cursor is ended here. bLoading stays set, and the caller clears it when its own
    // work is finished.
    QApplication::restoreOverrideCursor();
    QApplication::processEvents();
    bWaitCursor = false;
}

void ZlcSelUnitsView::showUnitRows(const QSqlQuery &rows)
{
    // Kept because replacing the query moves the focus, and OnUnitSelected then overwrites the
    // member, possibly with 0.
    const quint32 nRemembered = nFocusedUnitID;
    m_pModel->setQuery(rows);
    // The statement resets the grid, whose focus signals cleared it.
    nFocusedUnitID = nRemembered;
    endWaitCursor();

    if (m_pModel->rowCount() > 0) {
        // The focus is put back from the event loop, once the grid has taken in its new rows.
        // OnUnitFocus ends with updateActions, so only the branch without rows has to call it
        // here.
        QTimer::singleShot(kFocusReportDelayMs, this, &ZlcSelUnitsView::OnUnitFocus);
    } else {
        nFocusedUnitID = 0;
        updateActions();
    }
    bLoading = false;
}

void ZlcSelUnitsView::OnRemUnit()
{
    // Removal goes by key, so selecting the row of unit 1001 also removes an entry written as
    // "01001", which a comparison of texts would leave in the list.
    QSet<QString> selected;
    for (const QString &sId : selectedUnitIds())
        selected.insert(unitKey(sId));
    lUnitIds.erase(std::remove_if(lUnitIds.begin(), lUnitIds.end(),
                                  [&selected](const QString &sId) { return selected.contains(unitKey(sId)); }),
                   lUnitIds.end());
    // The list has to be shortened first, since the reload builds its statement from it.
    reloadUnits();
    if (lUnitIds.isEmpty()) {
        m_pView->clearSelection();
        nFocusedUnitID = 0;
    } else {
        ZlxQtitanGridCfg::resetGrid(m_pView);
    }
    retitle();
}

void ZlcSelUnitsView::OnRemAll()
{
    lUnitIds.clear();
    // An empty list turns into the condition "UnitID IN (0)", so the ordinary reload also serves
    // to empty the grid.
    reloadUnits();
    m_pView->clearSelection();
    // Set after clearSelection, which may move the focus, and before updateActions, which then
    // finds neither a focus nor units and disables the buttons that depend on them.
    nFocusedUnitID = 0;
    updateActions();
    retitle();
}

QStringList ZlcSelUnitsView::selectedUnitIds() const
{
    return m_pUnitsGrid->columns()->selectedUnitIds();
}

// ---- quick search -----------------------------------------------------------
// The units whose UnitID, model, serial number or asset tag (ticked, a
// device's serial too) contain what was typed, or that meet the condition
// written after "sql:", within the user's owners.

void ZlcSelUnitsView::OnAddUnits()
{
    const QString sText = lne_AddUnits->text();
    // Stops a search started while another load is handling events.
    if (bLoading || sText.isEmpty())
        return;
    // A refused search returns before the wait cursor is shown and leaves the text in the field to
    // be corrected. A search that ran clears the field, whether it succeeded or failed.
    const ZlcQuickSearch search(sText, cbx_DeviceSerials->isChecked(), ownerLimit());
    if (search.outcome() == ZlcQuickSearch::RefusedWords) {
        inform(this, tr("Tokens like insert, update, delete, alter etc. are not allowed."));
        return;
    }
    if (search.outcome() == ZlcQuickSearch::RefusedShape) {
        inform(this, ZlcConditionCheck::shapeMessage());
        return;
    }
    if (search.outcome() == ZlcQuickSearch::RefusedOtherRows) {
        inform(this, search.refusal());
        return;
    }
    // The search reads the grid's own columns, so the units it finds are
    // shown from its result without reading them a second time.
    const bool bHadUnits = !lUnitIds.isEmpty();
    beginLoading();
    // Not set to forward-only, unlike the query in listedWithinLimit: this one is read to its end
    // below and then handed to the model, which has to return to its first row.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The search keeps the listed units to its own limit.
    bool bOk = query.prepare(search.gridStatement(bHadUnits ? wholeNumberList(lUnitIds) : QString()));
    if (bOk) {
        // The values are bound by position, so their order must match the placeholders in the
        // statement.
        for (const QVariant &value : search.values())
            query.addBindValue(value);
        bOk = query.exec();
    }
    if (!bOk) {
        // The cursor is restored before the message opens, otherwise the message box would appear
        // under a wait cursor.
        endWaitCursor();
        bLoading = false;
        const QSqlError error = query.lastError();
        inform(this, ZlcSearchTimeLimit::stoppedAtLimit(error) ? ZlcSearchTimeLimit::stoppedMessage()
                                                                : error.databaseText());
        lne_AddUnits->clear();
        return;
    }
    QStringList found;
    while (query.next())
        found << query.value(0).toString();
    const int nBefore = lUnitIds.size();
    addNewUnitIds(found);
    // With 1001 and 1002 listed, a search that finds only 1002 leaves the size at 2, and the grid
    // is not loaded again.
    if (lUnitIds.size() == nBefore) {
        // Nothing beyond the listed units: the grid already shows them.
        endWaitCursor();
        bLoading = false;
    } else {
        // Read after addNewUnitIds, so the keys cover the new units as well as the old ones.
        m_pModel->setDefectPictureKeys(ObsCodeLinks::readPictureKeys(validUnitIdList(), bDoubleAuditing));
        showUnitRows(query);
        retitle();
    }
    lne_AddUnits->clear();
}

// ---- focus --------------------------------------------------------------

void ZlcSelUnitsView::OnUnitFocus()
{
    // Row 0 is the fallback when the remembered unit is no longer shown. With 1005 remembered and
    // rows 1001 and 1005, the target becomes row 1.
    int target = 0;
    for (int row = 0; row < m_pView->rowCount(); ++row) {
        // Group rows have no unit of their own and are skipped.
        if (!m_pView->isDataRow(row))
            continue;
        if (m_pView->modelIndex(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt() == nFocusedUnitID) {
            target = row;
            break;
        }
    }
    if (m_pView->rowCount() > 0)
        m_pView->setFocusedRow(target);
    // The focus is read back instead of assumed: the fallback row may be a group row, and then no
    // unit is focused.
    const int focused = m_pView->focusedRow();
    nFocusedUnitID = focused >= 0 && m_pView->isDataRow(focused)
                         ? m_pView->modelIndex(focused, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt()
                         : 0;
    updateActions();
}

// The member becomes 0 for no row (a negative index) and for a group row, which disables the
// buttons that need a unit.
void ZlcSelUnitsView::OnUnitSelected(int oldRow, int newRow)
{
    Q_UNUSED(oldRow)
    nFocusedUnitID = newRow >= 0 && m_pView->isDataRow(newRow)
                         ? m_pView->modelIndex(newRow, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toUInt()
                         : 0;
    updateActions();
}

// ---- buttons ----------------------------------------------------------------

void ZlcSelUnitsView::updateActions()
{
    const Form &f = *m_form;
    // A focused unit and a non-empty list are separate conditions: the list can hold entries
    // without a row, and the focus can rest on a group row while units are listed.
    const bool bFocused = nFocusedUnitID != 0;
    const bool bUnits = !lUnitIds.isEmpty();
    const bool bAdmin = m_pEditing->isAdministrator();
    for (QPushButton *pButton : {f.btn_RemUnit, f.btn_ExpUnits, f.btn_PrtUnits, f.btn_Devices})
        pButton->setEnabled(bFocused);
    // Goes dead once closed lots may be edited, because the permission lasts as long as the tab
    // and there is nothing left to ask.
    f.btn_EditClosedLots->setEnabled(!m_pEditing->editsClosedLots() && (bAdmin || m_pEditing->canEditUnits())
                                     && bUnits);
    f.btn_PrtLabels->setEnabled(bUnits);
    f.btn_RemAll->setEnabled(bUnits);
    f.btn_UVKFile->setEnabled(bUnits);
    f.btn_MoveToLot->setEnabled(bAdmin && bUnits);
    // Runs with every button update, so that the editable cells follow the focus from row to row.
    OnUpdateRowEditability();
}

void ZlcSelUnitsView::OnUpdateRowEditability()
{
    m_pEditing->applyRowEditability();
}

// ---- grid -------------------------------------------------------------------

void ZlcSelUnitsView::OnUnitsGridStartSorting(bool &)
{
    // Raises the model's sorting mark, which OnUnitsGridFinishedSorting takes down again; one call
    // without the other leaves the model in the wrong state.
    m_pModel->setSorting(true);
}

void ZlcSelUnitsView::OnUnitsGridFinishedSorting()
{
    m_pModel->setSorting(false);
}

void ZlcSelUnitsView::OnUnitsGrouping(ColumnGroupArgs *args)
{
    m_pUnitsGrid->columns()->onGrouping(args);
}

void ZlcSelUnitsView::OnObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args)
{
    m_pUnitsGrid->columns()->onCodesButtonClicked(args);
}

void ZlcSelUnitsView::OnRObsCodeTblCellBtnClicked(CellButtonClickEventArgs *args)
{
    m_pUnitsGrid->columns()->onRCodesButtonClicked(args);
}

void ZlcSelUnitsView::OnSaveGridSettings()
{
    m_pUnitsGrid->OnSaveGridSettings();
}

void ZlcSelUnitsView::OnRestoreDefaultGridSettings()
{
    m_pUnitsGrid->OnRestoreDefaultGridSettings();
}

void ZlcSelUnitsView::OnEditorStarting(EditorEventArgs *pArgs)
{
    m_pUnitsGrid->loadEditingList(pArgs, [this] { return m_pEditing->isFocusedPackageOpen(); });
}

void ZlcSelUnitsView::OnEditorStopped(EditorEventArgs *pArgs)
{
    m_pUnitsGrid->loadRestingList(pArgs);
}

// ---- editing ----------------------------------------------------------------

void ZlcSelUnitsView::OnAskEditClosedLots()
{
    m_pEditing->askEditClosedLots();
}

void ZlcSelUnitsView::editObservCodes(bool bSecondAudit)
{
    // The rows are read again only after a save; a cancelled dialog leaves the grid and its focus
    // untouched.
    if (m_pEditing->editObservCodes(bSecondAudit))
        reloadUnits();
}

void ZlcSelUnitsView::OnEditObservCodes()
{
    editObservCodes(false);
}

void ZlcSelUnitsView::OnEditRObservCodes()
{
    editObservCodes(true);
}

void ZlcSelUnitsView::OnShowDevices()
{
    m_pEditing->showDevices();
}

void ZlcSelUnitsView::OnMoveToLot()
{
    if (lUnitIds.isEmpty())
        return;
    if (!m_pEditing->moveToLot(validUnitIdList(), lUnitIds.size()))
        return;
    // The units stay in the list and only their rows change, so the title with its count needs no
    // update. The signal follows once the tab shows the new state.
    reloadUnits();
    emit OnRefreshLots();
}

void ZlcSelUnitsView::OnTempSetExp3()
{
    if (lUnitIds.isEmpty())
        return;
    m_pEditing->markExported(validUnitIdList());
}

// ---- imports and the agents' file -------------------------------------------

void ZlcSelUnitsView::OnImportFromList()
{
    // A cancelled dialog hands over an empty list, which appendUnits ignores without a reload; the
    // same holds for OnImportExcel.
    appendUnits(ZlcSelUnitsImport::fromUnitList(this));
}

void ZlcSelUnitsView::OnImportExcel()
{
    appendUnits(ZlcSelUnitsImport::fromWorkbook(this));
}

void ZlcSelUnitsView::OnImportPCVett()
{
    const QString sFile = ZlcSelUnitsImport::chooseAuditSheet(this);
    if (!sFile.isEmpty())
        importAuditSheet(sFile);
}

// Unlike the other imports, this one replaces the list. The sheet is read into a local list first,
// so a refused workbook or a missing header leaves the tab as it was, while a sheet with the
// header but no ids empties it.
void ZlcSelUnitsView::importAuditSheet(const QString &sFileName)
{
    QStringList units;
    int nSkipped = 0;
    if (!ZlcSelUnitsImport::readAuditSheet(this, sFileName, &units, &nSkipped))
        return;
    lUnitIds = units;
    // Compares the entries as text, not by unitKey as addNewUnitIds does.
    lUnitIds.removeDuplicates();
    reloadUnits();
    retitle();
    if (nSkipped > 0)
        inform(this, ZlcImportCell::skippedCellsText(lUnitIds.size(), nSkipped));
}

void ZlcSelUnitsView::OnUnitsFileForUVK()
{
    ZlcUVKFile::save(this, validUnitIdList());
}

// ---- reports, exports and labels --------------------------------------------
// The print and export dialogs' choices become requests for the main
// window; labels print here.

QStringList ZlcSelUnitsView::modelUnitIds() const
{
    // Taken from the rows and not from lUnitIds, so an entry that names no existing unit, or one
    // outside the limit, is not printed or exported.
    QStringList ids;
    for (int row = 0; row < m_pModel->rowCount(); ++row)
        ids << m_pModel->index(row, ZlcUnitsModel::ColUnitId).data(Qt::EditRole).toString();
    return ids;
}

void ZlcSelUnitsView::OnPrtUnit()
{
    if (m_pModel->rowCount() == 0)
        return;
    // Collected before the dialog opens, so the report covers the units shown when printing was
    // asked for.
    const QStringList ids = modelUnitIds();
    auto *pDialog = new ZlcPrintDlg(this, kUsageType::SelectedUnits);
    pDialog->setModal(true);
    if (pDialog->exec() == QDialog::Accepted) {
        // Printing per unit passes the ids as a list, while a single report takes them as one text
        // such as "1001,1002".
        if (pDialog->isPrintPerUnit())
            ZlcPrintRequests::perUnit(this, *pDialog, ids);
        else
            ZlcPrintRequests::single(this, *pDialog, kUsageType::SelectedUnits, ids.join(QLatin1Char(',')), this,
                                     QStringLiteral("SelectedUnits"));
    }
    pDialog->deleteLater();
}

void ZlcSelUnitsView::OnExpUnit()
{
    auto *pDialog = new ZlcExportDlg(this, kUsageType::SelectedUnits, true);
    pDialog->setModal(true);
    const QString sUnits = modelUnitIds().join(QLatin1Char(','));
    // The options are read from the dialog after exec returns, so it may be released only once the
    // signal has been sent.
    if (pDialog->exec() == QDialog::Accepted)
        emit OnExport(pDialog->formatName(), kUsageType::SelectedUnits, sUnits, pDialog->isZip(),
                      pDialog->isOpenFile(), pDialog->expFileType(), pDialog->isOnly1stAudit(),
                      pDialog->isOnly2ndAudit());
    pDialog->deleteLater();
}

// Labels follow lUnitIds cut to the limit, whereas reports and exports follow the model's rows. An
// entry is therefore passed on as it was added, for example "01001".
void ZlcSelUnitsView::OnPrtLabels()
{
    if (lUnitIds.isEmpty())
        return;
    // Every unit of the tab within the limit, in list order: the selection
    // only has to exist.
    printUnitLabels(this, selectedUnitIds(), listedWithinLimit());
}
