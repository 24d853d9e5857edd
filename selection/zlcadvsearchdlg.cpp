/*
 * Runs an editor for a saved search over Units, whose condition comes either from a grid of lines
 * or from SQL text typed by the user. The store holds the search and its database transaction, the
 * condition object turns lines or text into a WHERE part with bound values, and the dialog moves
 * data between them and the widgets. Edits collect in the transaction until OnSave commits them;
 * closing rolls back what is left. OnTestFullCondition keeps the built condition and its values so
 * that findUnits can run it again without building it. In the non-interactive mode the search is
 * loaded but the grids stay without models, and findUnits does the work.
 */
#include "selection/zlcadvsearchdlg.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QVBoxLayout>

#include "core/sqlerrortext.h"
#include "core/zlcpaneform.h"
#include "platform/zlcsettings.h"
#include "selection/zlcadvsearchcondition.h"
#include "selection/zlcadvsearchgrids.h"
#include "selection/zlcadvsearchsavedlg.h"
#include "selection/zlcadvsearchstore.h"
#include "selection/zlcsearchtimelimit.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxteardown.h"

namespace {

const int kWidth = 983;
const int kHeight = 636;
const char kSplitterKey[] = "AdvSearch/Splt";
// showEmptyResult and runTest both select this list, so the result model keeps the same columns in
// the same order whether the table is empty or filled.
const char kResultColumns[] = "UnitID, LotID, ProductType, Manufacturer, Model, Chassis, SerialNumber, AssetTag, "
                              "PartNumber, Audited, RAudited, Grade, RGrade, User, RUser";

// The style rule selects the label by its object name, so the name has to be set for the colour to
// take effect: "lbl_Results" gives "QLabel#lbl_Results { color: #0063B1 }". The width is a
// minimum, which leaves room for longer translations.
QLabel *blueLabel(QWidget *pParent, const char *pName, const QString &sText, int width)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setMinimumSize(width, 23);
    pLabel->setStyleSheet(QStringLiteral("QLabel#%1 { color: #0063B1 }").arg(QLatin1String(pName)));
    return pLabel;
}

} // namespace

// Plain pointers to the widgets, null until buildForm fills them. The widgets belong to their Qt
// parents, so destroying a Form deletes none of them.
struct ZlcAdvSearchDlg::Form
{
    QSplitter *spl_Main = nullptr;
    QFrame *frm_TblConditons = nullptr;
    QFrame *frm_TblResults = nullptr;
    QLabel *lbl_Hint = nullptr;
    QLabel *lbl_ResultsVal = nullptr;
    QRadioButton *rbt_Assisted = nullptr;
    QRadioButton *rbt_SQL = nullptr;
    QPlainTextEdit *ted_SQL = nullptr;
    QPushButton *btn_AddCond = nullptr;
    QPushButton *btn_DelCondition = nullptr;
    QPushButton *btn_MoveUp = nullptr;
    QPushButton *btn_MoveDown = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_SaveAsNew = nullptr;
    QPushButton *btn_TestFullCondition = nullptr;
    QPushButton *btn_AddToSelected = nullptr;
    QPushButton *btn_Close = nullptr;
    Grid *pConditionsGrid = nullptr;
    Grid *pResultsGrid = nullptr;
    GridTableView *pConditionsView = nullptr;
    GridTableView *pResultsView = nullptr;
};

// The pictures of the small buttons: the lots library's and this one's.
static void initSelectionResources()
{
    // Q_INIT_RESOURCE must not be used inside a namespace, which is why this function is a file
    // static outside the unnamed one above. It makes the resources available when they are linked
    // from a static library, and calling it again for another dialog does no harm.
    Q_INIT_RESOURCE(zlclots);
    Q_INIT_RESOURCE(zlcmain);
    Q_INIT_RESOURCE(zlcselection);
}

// The order matters. The widgets must exist before loadMode sets them, and the mode must be known
// before loadSearch decides whether to fetch SQL text. The signals are connected last, so that
// filling the widgets does not count as the user's edit. Members are initialised in the order of
// their declaration, so m_pStore has to be declared before m_pCondition, which takes its raw
// pointer.
ZlcAdvSearchDlg::ZlcAdvSearchDlg(QWidget *pParent, quint32 nSearchId, bool bInteractive)
    : QDialog(pParent),
      m_bInteractive(bInteractive),
      m_bNewSearch(nSearchId == 0),
      m_form(new Form),
      m_pStore(new ZlcAdvSearchStore(this, nSearchId)),
      m_pCondition(new ZlcAdvSearchCondition(this, m_pStore.get())),
      m_pGrids(new ZlcAdvSearchGrids(this))
{
    initSelectionResources();
    buildForm();
    loadMode();
    setupGrids();
    updateButtons();
    restoreSplitter();
    connectControls();
}

ZlcAdvSearchDlg::~ZlcAdvSearchDlg()
{
    Form &f = *m_form;
    // Drops whatever was not committed, however the dialog ended. It has to come while the store
    // and its connection still exist.
    m_pStore->rollback();
    // A non-interactive run must not overwrite the splitter position the user left behind.
    if (m_bInteractive)
        ZlcSettings::setValue(QLatin1String(kSplitterKey), f.spl_Main->saveState());
    // The models' statements belong to the dialog's connection, which
    // goes before the children would.
    if (f.pConditionsView)
        f.pConditionsView->setModel(nullptr);
    if (f.pResultsView)
        f.pResultsView->setModel(nullptr);
    // The model is a child of the dialog, but deleting it here frees its statement before m_pStore
    // goes; a deleted child also takes itself off the parent's list, so it is not deleted twice.
    // In a non-interactive dialog the model was not created.
    delete m_pResultsModel;
    m_pGrids.reset();
    m_pStore.reset();
    ZlxTeardown::closeDialog(this);
}

// This can change while the dialog is open: a new search starts with 0 and gets an id once
// OnAddConditon or OnSaveAsNew has created its temporary row. Use m_bNewSearch, not a zero id, to
// ask whether the dialog was opened for a new search.
quint32 ZlcAdvSearchDlg::searchId() const
{
    return m_pStore->searchId();
}

QString ZlcAdvSearchDlg::connectionName() const
{
    return m_pStore->connectionName();
}

QString ZlcAdvSearchDlg::trimmedSqlText() const
{
    return m_form->ted_SQL->toPlainText().trimmed();
}

// A new search starts as assisted without asking the store; an existing one opens in the mode it
// was stored with.
void ZlcAdvSearchDlg::loadMode()
{
    m_bAssisted = m_bNewSearch || m_pStore->isStoredAssisted();
    updateModeWidgets();
}

void ZlcAdvSearchDlg::loadSearch()
{
    // lines() is null until the first loadLines, so this tells the first load from a later one.
    // The model's signal is connected on the first load only; a second connection would call
    // OnDataChanged twice for each edit.
    const bool bFirst = !m_pStore->lines();
    m_pStore->loadLines();
    if (bFirst)
        connect(m_pStore->lines(), &QSqlTableModel::dataChanged, this, &ZlcAdvSearchDlg::OnDataChanged);
    // An assisted search is complete with its lines, and a new one has no stored text to fetch.
    if (m_bAssisted || m_bNewSearch)
        return;
    const QString sSql = m_pStore->storedSqlText();
    // Filling the editor is not an edit. With its signals blocked, a load cannot reach
    // OnSQLChanged and mark the search as changed.
    const QSignalBlocker blocker(m_form->ted_SQL);
    m_form->ted_SQL->setPlainText(sSql);
}

void ZlcAdvSearchDlg::setupGrids()
{
    // Without a user there are no edits to undo and no grids to fill. The lines or the text are
    // enough for findUnits to build its condition.
    if (!m_bInteractive) {
        loadSearch();
        return;
    }
    // Opened before the search is loaded, so that each later change to the lines falls inside the
    // transaction and can be rolled back.
    m_pStore->beginTransaction();
    m_pGrids->loadChoiceLists(m_pStore->database());
    loadSearch();
    // Needs the lines model, which loadSearch has just created.
    m_pGrids->setupConditionGrid(m_form->pConditionsView, m_pStore->lines());
    m_pResultsModel = new QSqlQueryModel(this);
    // Gives the model its columns before setupResultGrid sets up the view on it.
    showEmptyResult();
    ZlcAdvSearchGrids::setupResultGrid(m_form->pResultsView, m_pResultsModel);
}

// ---- the condition and its runs -------------------------------------------

bool ZlcAdvSearchDlg::buildCondition()
{
    // False means the condition was refused or its dates were not given; the user has already been
    // told where needed, so callers just stop.
    return m_pCondition->build(m_bAssisted, m_pStore->lines(), trimmedSqlText());
}

QString ZlcAdvSearchDlg::conditionText() const
{
    return m_pCondition->text();
}

QVariantList ZlcAdvSearchDlg::conditionValues() const
{
    return m_pCondition->values();
}

// A real query rather than a cleared model, because the view keeps its column headings that way.
// No rows come back as long as no unit has the id 0.
void ZlcAdvSearchDlg::showEmptyResult()
{
    m_pResultsModel->setQuery(
        QStringLiteral("SELECT %1 FROM Units WHERE UnitID = 0").arg(QLatin1String(kResultColumns)),
        m_pStore->database());
}

// Works in two steps: a COUNT for the label, then the rows for the table. The old rows go first,
// so after an error the table does not show the units of an earlier test next to the error label.
void ZlcAdvSearchDlg::runTest()
{
    Form &f = *m_form;
    showEmptyResult();
    QSqlQuery count(m_pStore->database());
    QString sStatement;
    // A COUNT without grouping returns exactly one row, so a failing next() is an error just like
    // a failing prepareLimited. The statement is kept for the error message.
    if (!m_pCondition->prepareLimited(count, QStringLiteral("COUNT(UnitID)"), m_pCondition->text(),
                                      m_pCondition->values(), &sStatement)
        || !count.next()) {
        // Reaching the time limit is reported in its own words, since the raw database error would
        // suggest that the condition itself is wrong.
        if (ZlcSearchTimeLimit::stoppedAtLimit(count.lastError()))
            inform(this, ZlcSearchTimeLimit::stoppedMessage());
        else
            inform(this, tr("MySql returned the following error: \n%1\nThe query that failed was:\n%2")
                             .arg(sqlErrorText(count.lastError()), sStatement));
        f.lbl_ResultsVal->setText(tr("ERROR IN QUERY."));
        f.lbl_ResultsVal->setStyleSheet(QStringLiteral("QLabel#lbl_ResultsVal { color: #DF0101 }"));
        return;
    }
    f.lbl_ResultsVal->setText(tr("%1 Units").arg(count.value(0).toLongLong()));
    f.lbl_ResultsVal->setStyleSheet(QStringLiteral("QLabel#lbl_ResultsVal { color: #0063B1 }"));
    QSqlQuery list(m_pStore->database());
    if (m_pCondition->prepareLimited(list, QLatin1String(kResultColumns),
                                     m_pCondition->text(), m_pCondition->values()))
        m_pResultsModel->setQuery(list);
}

// Fills m_lFoundUnits with the unit ids as decimal text. True with an empty list means that no
// unit matched; false means that the condition was refused or the query failed, and the list is
// empty then too, because it is cleared first.
bool ZlcAdvSearchDlg::findUnits()
{
    m_lFoundUnits.clear();
    // When this is off, the condition kept by the last successful build in OnTestFullCondition is
    // run as it is. Building again would ask the user for the dates a second time, and would read
    // lines that OnAddToSelList may have rolled back.
    if (m_bBuildOnRun) {
        if (!buildCondition())
            return false;
        m_sTestedCondition = m_pCondition->text();
        m_lTestedValues = m_pCondition->values();
    }
    QSqlQuery query(m_pStore->database());
    if (!m_pCondition->prepareLimited(query, QStringLiteral("UnitID"), m_sTestedCondition,
                                      m_lTestedValues)) {
        inform(this, ZlcSearchTimeLimit::stoppedAtLimit(query.lastError()) ? ZlcSearchTimeLimit::stoppedMessage()
                                                                            : sqlErrorText(query.lastError()));
        return false;
    }
    while (query.next())
        m_lFoundUnits << QString::number(query.value(0).toULongLong());
    return true;
}

// ---- form -----------------------------------------------------------------

void ZlcAdvSearchDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcAdvSearchDlg"));
    setWindowTitle(tr("Advanced Search"));
    setWindowFlags(Qt::Window);
    resize(kWidth, kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);

    f.spl_Main = new QSplitter(Qt::Vertical, pMain);
    f.spl_Main->setObjectName(QStringLiteral("spl_Main"));
    f.spl_Main->setChildrenCollapsible(false);
    auto *pConditions = new QFrame(f.spl_Main);
    pConditions->setObjectName(QStringLiteral("frm_Conditions"));
    buildConditionsPane(pConditions);
    auto *pResults = new QFrame(f.spl_Main);
    pResults->setObjectName(QStringLiteral("frm_Results"));
    buildResultsPane(pResults);
    // The order of these two calls puts the conditions above the results; the sizes in
    // restoreSplitter follow the same order.
    f.spl_Main->addWidget(pConditions);
    f.spl_Main->addWidget(pResults);
    pMainLayout->addWidget(f.spl_Main, 1);

    auto *pBottom = new QHBoxLayout();
    pBottom->addStretch(1);
    f.btn_Close = new QPushButton(tr("Close"), pMain);
    f.btn_Close->setObjectName(QStringLiteral("btn_Close"));
    f.btn_Close->setMinimumHeight(23);
    f.btn_Close->setToolTip(tr("Cancel and close the dialog"));
    pBottom->addWidget(f.btn_Close);
    pMainLayout->addLayout(pBottom);
}

void ZlcAdvSearchDlg::buildConditionsPane(QWidget *pPane)
{
    Form &f = *m_form;
    auto *pLayout = new QVBoxLayout(pPane);
    auto *pTop = new QHBoxLayout();
    pTop->addWidget(blueLabel(pPane, "lbl_Conditions", tr("Conditions"), 73));
    // Both radio buttons have the same parent, which makes them exclusive: checking one unchecks
    // the other. OnToggleAssisted relies on this.
    f.rbt_Assisted = new QRadioButton(tr("Assisted"), pPane);
    f.rbt_Assisted->setObjectName(QStringLiteral("rbt_Assisted"));
    f.rbt_SQL = new QRadioButton(tr("SQL"), pPane);
    f.rbt_SQL->setObjectName(QStringLiteral("rbt_SQL"));
    pTop->addWidget(f.rbt_Assisted);
    pTop->addWidget(f.rbt_SQL);
    pTop->addStretch(1);
    pLayout->addLayout(pTop);

    auto *pMiddle = new QHBoxLayout();
    auto *pContainer = new QFrame(pPane);
    pContainer->setObjectName(QStringLiteral("frm_CondContainer"));
    auto *pStack = new QVBoxLayout(pContainer);
    pStack->setContentsMargins(0, 0, 0, 0);
    // The grid with its hint and the SQL editor share one container. updateModeWidgets shows one
    // or the other, and the visible one takes the whole space.
    f.frm_TblConditons = new QFrame(pContainer);
    f.frm_TblConditons->setObjectName(QStringLiteral("frm_TblConditons"));
    auto *pGridLayout = new QVBoxLayout(f.frm_TblConditons);
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    f.pConditionsGrid = new Grid(f.frm_TblConditons);
    f.pConditionsGrid->setObjectName(QStringLiteral("grd_Conditions"));
    f.pConditionsGrid->setViewType(Grid::TableView);
    f.pConditionsView = f.pConditionsGrid->tableView();
    pGridLayout->addWidget(f.pConditionsGrid);
    f.lbl_Hint = new QLabel(tr("Dates must be entered with format: YYYY-MM-DD."), pContainer);
    f.lbl_Hint->setObjectName(QStringLiteral("lbl_Hint"));
    f.lbl_Hint->setMinimumHeight(23);
    f.ted_SQL = new QPlainTextEdit(pContainer);
    f.ted_SQL->setObjectName(QStringLiteral("ted_SQL"));
    f.ted_SQL->setToolTip(
        tr("The statement should be the part that will come AFTER the WHERE keyword in the select. The "
           "conditions must only relate to the tables Units and Units_Devices.\nDates must be entered with "
           "format: YYYY-MM-DD.\nThe <INITIAL DATE?> and <FINAL DATE?> placeholders are permitted, e.g. "
           "\"Audited between <INITIAL DATE?> and <FINAL DATE?>\""));
    pStack->addWidget(f.frm_TblConditons, 1);
    pStack->addWidget(f.lbl_Hint);
    pStack->addWidget(f.ted_SQL, 1);
    pMiddle->addWidget(pContainer, 1);

    auto *pColumn = new QFrame(pPane);
    pColumn->setObjectName(QStringLiteral("frame_2"));
    auto *pButtons = new QVBoxLayout(pColumn);
    pButtons->setContentsMargins(0, 0, 0, 0);
    f.btn_AddCond = ZlcPaneForm::addIconButton(pColumn, "btn_AddCond", QStringLiteral(":/btns/add.png"),
                                               tr("Add a new condition"));
    f.btn_DelCondition = ZlcPaneForm::addIconButton(pColumn, "btn_DelCondition", QStringLiteral(":/btns/rem.png"),
                                                    tr("Delete the selected condition"));
    f.btn_MoveUp = ZlcPaneForm::addIconButton(pColumn, "btn_MoveUp", QStringLiteral(":/btns/moveoneup.png"),
                                              tr("Move the selected condition up"));
    f.btn_MoveDown = ZlcPaneForm::addIconButton(pColumn, "btn_MoveDown", QStringLiteral(":/btns/moveonedown.png"),
                                                tr("Move the selected condition down"));
    f.btn_Save = ZlcPaneForm::addIconButton(pColumn, "btn_Save", QStringLiteral(":/btns/save.png"), QString());
    f.btn_SaveAsNew = ZlcPaneForm::addIconButton(pColumn, "btn_SaveAsNew", QStringLiteral(":/btns/saveasnew.png"),
                                                 tr("Save as new"));
    pButtons->addStretch(1);
    pMiddle->addWidget(pColumn);
    pLayout->addLayout(pMiddle, 1);

    f.btn_TestFullCondition = new QPushButton(tr("Test the search conditons"), pPane);
    f.btn_TestFullCondition->setObjectName(QStringLiteral("btn_TestFullCondition"));
    f.btn_TestFullCondition->setMinimumWidth(300);
    f.btn_TestFullCondition->setToolTip(
        tr("Test the complete search condition. \nResults will be shown in the table below."));
    auto *pTestRow = new QHBoxLayout();
    pTestRow->addWidget(f.btn_TestFullCondition);
    pTestRow->addStretch(1);
    pLayout->addLayout(pTestRow);
}

void ZlcAdvSearchDlg::buildResultsPane(QWidget *pPane)
{
    Form &f = *m_form;
    auto *pLayout = new QVBoxLayout(pPane);
    auto *pTop = new QHBoxLayout();
    pTop->addWidget(blueLabel(pPane, "lbl_Results", tr("Results:"), 60));
    f.lbl_ResultsVal = new QLabel(pPane);
    f.lbl_ResultsVal->setObjectName(QStringLiteral("lbl_ResultsVal"));
    f.lbl_ResultsVal->setMinimumHeight(23);
    pTop->addWidget(f.lbl_ResultsVal, 1);
    pLayout->addLayout(pTop);

    auto *pRow = new QHBoxLayout();
    f.frm_TblResults = new QFrame(pPane);
    f.frm_TblResults->setObjectName(QStringLiteral("frm_TblResults"));
    auto *pGridLayout = new QVBoxLayout(f.frm_TblResults);
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    f.pResultsGrid = new Grid(f.frm_TblResults);
    f.pResultsGrid->setObjectName(QStringLiteral("grd_Results"));
    f.pResultsGrid->setViewType(Grid::TableView);
    f.pResultsView = f.pResultsGrid->tableView();
    pGridLayout->addWidget(f.pResultsGrid);
    pRow->addWidget(f.frm_TblResults, 1);
    auto *pSide = new QFrame(pPane);
    pSide->setObjectName(QStringLiteral("frm_AddToSelected"));
    auto *pSideLayout = new QVBoxLayout(pSide);
    pSideLayout->setContentsMargins(0, 0, 0, 0);
    f.btn_AddToSelected = ZlcPaneForm::addIconButton(pSide, "btn_AddToSelected", QStringLiteral(":/menu/units.png"),
                                                     tr("Add the units to the Selected Units window and close the "
                                                      "dialog."));
    pSideLayout->addStretch(1);
    pRow->addWidget(pSide);
    pLayout->addLayout(pRow, 1);
}

void ZlcAdvSearchDlg::connectControls()
{
    Form &f = *m_form;
    // One button's signal is enough: the pair is exclusive, so each change of mode toggles
    // rbt_Assisted, with true for assisted and false for SQL.
    connect(f.rbt_Assisted, &QRadioButton::toggled, this, &ZlcAdvSearchDlg::OnToggleAssisted);
    connect(f.btn_TestFullCondition, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnTestFullCondition);
    connect(f.btn_AddCond, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnAddConditon);
    connect(f.btn_MoveUp, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnMoveUp);
    connect(f.btn_MoveDown, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnMoveDown);
    connect(f.btn_DelCondition, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnDelete);
    connect(f.ted_SQL, &QPlainTextEdit::textChanged, this, &ZlcAdvSearchDlg::OnSQLChanged);
    connect(f.btn_AddToSelected, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnAddToSelList);
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnSave);
    connect(f.btn_SaveAsNew, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnSaveAsNew);
    // close() leads to closeEvent, so the button asks about unsaved changes just like the window's
    // own close control.
    connect(f.btn_Close, &QPushButton::clicked, this, &QDialog::close);
}

void ZlcAdvSearchDlg::restoreSplitter()
{
    // Without a stored position the conditions get a quarter of the height. The splitter scales
    // the sizes to the space it has, so 600 pixels would be shared as about 150 and 450.
    if (ZlcSettings::contains(QLatin1String(kSplitterKey)))
        m_form->spl_Main->restoreState(ZlcSettings::value(QLatin1String(kSplitterKey)).toByteArray());
    else
        m_form->spl_Main->setSizes({100, 300});
}

// Set m_bAssisted before calling this. setChecked can fire OnToggleAssisted, which returns at once
// only because the button then agrees with m_bAssisted; otherwise it would ask its question and
// switch the mode again.
void ZlcAdvSearchDlg::updateModeWidgets()
{
    Form &f = *m_form;
    f.rbt_Assisted->setChecked(m_bAssisted);
    f.rbt_SQL->setChecked(!m_bAssisted);
    f.ted_SQL->setVisible(!m_bAssisted);
    for (QWidget *pWidget : {static_cast<QWidget *>(f.frm_TblConditons), static_cast<QWidget *>(f.lbl_Hint),
                             static_cast<QWidget *>(f.btn_AddCond), static_cast<QWidget *>(f.btn_DelCondition),
                             static_cast<QWidget *>(f.btn_MoveUp), static_cast<QWidget *>(f.btn_MoveDown)})
        pWidget->setVisible(m_bAssisted);
}

void ZlcAdvSearchDlg::updateButtons()
{
    Form &f = *m_form;
    // The mode can be chosen for a new search only; an existing search keeps the mode it was
    // stored with.
    f.rbt_Assisted->setEnabled(m_bNewSearch);
    f.rbt_SQL->setEnabled(m_bNewSearch);
    for (QWidget *pWidget : {static_cast<QWidget *>(f.pConditionsGrid), static_cast<QWidget *>(f.btn_AddCond),
                             static_cast<QWidget *>(f.btn_DelCondition), static_cast<QWidget *>(f.btn_MoveUp),
                             static_cast<QWidget *>(f.btn_MoveDown)})
        pWidget->setEnabled(m_bAssisted);
    f.ted_SQL->setEnabled(!m_bAssisted);
    // Save needs an existing search with changes. Save as new also works on an unchanged existing
    // search, which makes a copy. So a new, untouched search has both buttons off, and its first
    // change turns on Save as new alone.
    f.btn_Save->setEnabled(!m_bNewSearch && m_bUnsavedChanges);
    f.btn_SaveAsNew->setEnabled(m_bUnsavedChanges || !m_bNewSearch);
}

void ZlcAdvSearchDlg::markChanged()
{
    m_bUnsavedChanges = true;
    updateButtons();
}

// Writes the value still open in a cell editor into the lines model. The slots that read, move or
// save lines call this first, because otherwise the text being typed would be missing from the
// condition or the saved search. The write can itself mark the search as changed through
// OnDataChanged.
void ZlcAdvSearchDlg::commitEditedCell()
{
    if (m_bAssisted && m_form->pConditionsView)
        m_form->pConditionsView->postEditor();
}

// Translates the focused row of the view into a row of the lines model, which is what the store's
// methods expect; -1 when no row has the focus.
int ZlcAdvSearchDlg::currentLineRow() const
{
    const int row = m_form->pConditionsView->focusedRow();
    return row >= 0 ? m_form->pConditionsView->modelRow(row) : -1;
}

void ZlcAdvSearchDlg::inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText);
}

// True for Yes alone; dismissing the box with Escape counts as No.
bool ZlcAdvSearchDlg::ask(QWidget *pParent, const QString &sText)
{
    return QMessageBox::question(pParent, QStringLiteral("Stalwen Manager"), sText,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// ---- slots ----------------------------------------------------------------

void ZlcAdvSearchDlg::OnToggleAssisted(bool bToggleOn)
{
    Form &f = *m_form;
    // The button already agrees with the mode when updateModeWidgets has set it, so there is
    // nothing to switch.
    if (bToggleOn == m_bAssisted)
        return;
    if (bToggleOn) {
        if (!f.ted_SQL->toPlainText().trimmed().isEmpty()) {
            if (!ask(this, tr("Changing to Assisted mode will delete the existing SQL statement. Continue?"))) {
                // The button has already moved when the question is asked, so a No has to move it
                // back. Checking rbt_SQL unchecks rbt_Assisted, and the blocker keeps that from
                // calling this slot again.
                const QSignalBlocker blocker(f.rbt_Assisted);
                f.rbt_SQL->setChecked(true);
                return;
            }
            // Fires textChanged, so OnSQLChanged marks the search as changed. The buttons it
            // updates still follow the old mode; the update at the end of this slot corrects them.
            f.ted_SQL->clear();
        }
    } else if (m_pStore->lines()->rowCount() > 0) {
        if (!ask(this, tr("Changing to SQL mode will delete the existing condition lines. Continue?"))) {
            const QSignalBlocker blocker(f.rbt_Assisted);
            f.rbt_Assisted->setChecked(true);
            return;
        }
        m_pStore->deleteAllLines();
        // Reads the lines again so that the model and the grid show the deletion.
        m_pStore->selectLines();
    }
    m_bAssisted = bToggleOn;
    updateModeWidgets();
    updateButtons();
}

void ZlcAdvSearchDlg::OnAddConditon()
{
    Form &f = *m_form;
    commitEditedCell();
    // A line needs a search to belong to, so a new search gets a temporary row with its first
    // line. The id is checked again below, since it stays 0 when the row could not be created.
    if (m_pStore->searchId() == 0)
        m_pStore->createTemporarySearch();
    if (m_pStore->searchId() == 0)
        return;
    m_pStore->appendLine();
    m_pStore->selectLines();
    // Moves the focus to the last row for the user to fill in the new line.
    if (f.pConditionsView->rowCount() > 0)
        f.pConditionsView->setFocusedRow(f.pConditionsView->rowCount() - 1);
    markChanged();
}

void ZlcAdvSearchDlg::OnDelete()
{
    commitEditedCell();
    const int row = currentLineRow();
    if (row < 0)
        return;
    m_pStore->deleteLine(row);
    markChanged();
}

void ZlcAdvSearchDlg::OnMoveUp()
{
    commitEditedCell();
    const int row = currentLineRow();
    // Covers two cases at once: -1 for no focused line and 0 for the first line, which has nothing
    // above it.
    if (row <= 0)
        return;
    m_pStore->swapLines(row, row - 1);
    // The focus follows the moved line, so repeated clicks carry the same line on: from row 2 to
    // row 1, then to row 0.
    m_form->pConditionsView->setFocusedRow(row - 1);
    markChanged();
}

void ZlcAdvSearchDlg::OnMoveDown()
{
    commitEditedCell();
    const int row = currentLineRow();
    // The last line has nothing below it: with three lines, row 2 gives 3 >= 3 and the slot
    // returns.
    if (row < 0 || row + 1 >= m_pStore->lines()->rowCount())
        return;
    m_pStore->swapLines(row, row + 1);
    m_form->pConditionsView->setFocusedRow(row + 1);
    markChanged();
}

void ZlcAdvSearchDlg::OnSQLChanged()
{
    markChanged();
}

void ZlcAdvSearchDlg::OnDataChanged()
{
    markChanged();
}

void ZlcAdvSearchDlg::OnTestFullCondition()
{
    commitEditedCell();
    if (!buildCondition())
        return;
    // Kept before the run, for findUnits. A refused build returns above and leaves the condition
    // of the previous test in place.
    m_sTestedCondition = m_pCondition->text();
    m_lTestedValues = m_pCondition->values();
    runTest();
}

void ZlcAdvSearchDlg::OnAddToSelList()
{
    commitEditedCell();
    if (m_bUnsavedChanges) {
        if (!ask(this, tr("The search has unsaved changes. Add the units to the Selected Units window without "
                          "saving the search?")))
            return;
        // Only the stored search goes back to its saved state. The tested condition is held in the
        // dialog as text and values, so the rollback does not touch it.
        m_pStore->rollback();
    }
    // Makes findUnits run the tested condition with the dates already given.
    m_bBuildOnRun = false;
    accept();
}

void ZlcAdvSearchDlg::OnSave()
{
    commitEditedCell();
    // The check also finds the words inside longer ones, so a condition that looks for the text
    // 'updated' is refused because of "update".
    if (!m_bAssisted && !ZlcAdvSearchCondition::sqlTextAllowed(m_form->ted_SQL->toPlainText())) {
        inform(this, tr("Tokens like insert, update, delete, alter etc. are not allowed. "));
        return;
    }
    // Only the SQL text has to be written here. The lines of an assisted search are already in the
    // store's model and need just the commit.
    if (!m_bAssisted && !m_pStore->saveSqlText(trimmedSqlText()))
        return;
    // Commits and opens the next transaction at once, so that edits made after saving can be
    // rolled back too. On failure the changes stay marked as unsaved and the user can try again.
    if (!m_pStore->commitAndBegin())
        return;
    m_bUnsavedChanges = false;
    updateButtons();
}

void ZlcAdvSearchDlg::OnSaveAsNew()
{
    commitEditedCell();
    if (!m_bAssisted && !ZlcAdvSearchCondition::sqlTextAllowed(m_form->ted_SQL->toPlainText())) {
        inform(this, tr("Tokens like insert, update, delete, alter etc. are not allowed. "));
        return;
    }
    // Also an assisted search that lost its lines to a switch of modes
    // needs a row to be saved into.
    if (m_pStore->searchId() == 0)
        m_pStore->createTemporarySearch();
    auto *pSaveDlg = new ZlcAdvSearchSaveDlg(this);
    const bool bAccepted = pSaveDlg->exec() == QDialog::Accepted;
    // The answers are read while the dialog still exists; deleteLater removes it only once control
    // is back in the event loop. After a Cancel the temporary row keeps its id, and the next
    // attempt uses it instead of creating another.
    const QString sName = pSaveDlg->searchName();
    const QString sOwner = pSaveDlg->forAllUsers() ? QStringLiteral("") : pSaveDlg->ownerUser();
    pSaveDlg->deleteLater();
    if (!bAccepted)
        return;
    bool bSaved = false;
    // A new search already has its row, which just receives the name, owner and content. An
    // existing search must stay as it is, so an assisted one is copied and an SQL one is inserted
    // as a new row with the text from the editor.
    if (m_bNewSearch)
        bSaved = m_pStore->updateNewSearch(sName, sOwner, m_bAssisted, trimmedSqlText());
    else if (m_bAssisted)
        bSaved = m_pStore->copySearchAsNew(sName, sOwner);
    else
        bSaved = m_pStore->insertSqlSearch(sName, sOwner, trimmedSqlText());
    if (!bSaved)
        return;
    m_bUnsavedChanges = false;
    updateButtons();
}

// True when the dialog may close. The open cell is written first, so a value still being typed
// counts as an unsaved change. Without a user no question is asked.
bool ZlcAdvSearchDlg::confirmDiscard()
{
    commitEditedCell();
    if (!m_bInteractive || !m_bUnsavedChanges)
        return true;
    if (!ask(this, tr("The advanced search has unsaved changes. Close and lose changes?")))
        return false;
    m_pStore->rollback();
    // Keeps the question from coming twice: QDialog::closeEvent calls reject(), which comes back
    // here and now passes without asking.
    m_bUnsavedChanges = false;
    return true;
}

void ZlcAdvSearchDlg::closeEvent(QCloseEvent *pEvent)
{
    if (!confirmDiscard()) {
        // An ignored close event leaves the window open with its edits and its transaction
        // untouched.
        pEvent->ignore();
        return;
    }
    QDialog::closeEvent(pEvent);
}

void ZlcAdvSearchDlg::reject()
{
    // Escape comes here without a close event.
    if (!confirmDiscard())
        return;
    QDialog::reject();
}
