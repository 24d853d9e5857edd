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
#include <QSqlQueryModel>
#include <QSqlTableModel>
#include <QVBoxLayout>

#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "selection/zlcadvsearchsavedlg.h"
#include "core/ownconnection.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"
#include "platform/zlcsettings.h"

namespace {

const int kWidth = 983;
const int kHeight = 636;
const char kSplitterKey[] = "AdvSearch/Splt";

QLabel *blueLabel(QWidget *pParent, const char *pName, const QString &sText, int width)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setMinimumSize(width, 23);
    pLabel->setStyleSheet(QStringLiteral("QLabel#%1 { color: #0063B1 }").arg(QLatin1String(pName)));
    return pLabel;
}

} // namespace

// The pictures of the small buttons: the lots library's and this one's.
static void initSelectionResources()
{
    Q_INIT_RESOURCE(zlclots);
    Q_INIT_RESOURCE(zlcmain);
    Q_INIT_RESOURCE(zlcselection);
}

ZlcAdvSearchDlg::ZlcAdvSearchDlg(QWidget *pParent, quint32 nSearchId, bool bInteractive)
    : QDialog(pParent),
      m_nSearchId(nSearchId),
      m_bInteractive(bInteractive),
      m_bNewSearch(nSearchId == 0),
      m_pConnection(new ZlcOwnConnection(QStringLiteral("ZQM_AdvSearch"), this)),
      m_ownerLimit(ZlcOwnerLimit::forCurrentUser())
{
    // Opened once: the dialog's transaction lives on this session, so a lost
    // connection fails what follows instead of opening a new one.
    m_pConnection->database();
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
    rollback();
    if (m_bInteractive)
        ZlcSettings::setValue(QLatin1String(kSplitterKey), spl_Main->saveState());
    // The models' statements belong to the dialog's connection, which
    // goes before the children would.
    if (m_pConditionsView)
        m_pConditionsView->setModel(nullptr);
    if (m_pResultsView)
        m_pResultsView->setModel(nullptr);
    delete m_pLinesModel;
    delete m_pResultsModel;
    delete m_pLeftBrackets;
    delete m_pValues;
    delete m_pRightBrackets;
}

// ---- form -----------------------------------------------------------------

void ZlcAdvSearchDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAdvSearchDlg"));
    setWindowTitle(tr("Advanced Search"));
    setWindowFlags(Qt::Window);
    resize(kWidth, kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);

    spl_Main = new QSplitter(Qt::Vertical, pMain);
    spl_Main->setObjectName(QStringLiteral("spl_Main"));
    spl_Main->setChildrenCollapsible(false);
    auto *pConditions = new QFrame(spl_Main);
    pConditions->setObjectName(QStringLiteral("frm_Conditions"));
    buildConditionsPane(pConditions);
    auto *pResults = new QFrame(spl_Main);
    pResults->setObjectName(QStringLiteral("frm_Results"));
    buildResultsPane(pResults);
    spl_Main->addWidget(pConditions);
    spl_Main->addWidget(pResults);
    pMainLayout->addWidget(spl_Main, 1);

    auto *pBottom = new QHBoxLayout();
    pBottom->addStretch(1);
    btn_Close = new QPushButton(tr("Close"), pMain);
    btn_Close->setObjectName(QStringLiteral("btn_Close"));
    btn_Close->setMinimumHeight(23);
    btn_Close->setToolTip(tr("Cancel and close the dialog"));
    pBottom->addWidget(btn_Close);
    pMainLayout->addLayout(pBottom);
}

void ZlcAdvSearchDlg::buildConditionsPane(QWidget *pPane)
{
    auto *pLayout = new QVBoxLayout(pPane);
    auto *pTop = new QHBoxLayout();
    pTop->addWidget(blueLabel(pPane, "lbl_Conditions", tr("Conditions"), 73));
    rbt_Assisted = new QRadioButton(tr("Assisted"), pPane);
    rbt_Assisted->setObjectName(QStringLiteral("rbt_Assisted"));
    rbt_SQL = new QRadioButton(tr("SQL"), pPane);
    rbt_SQL->setObjectName(QStringLiteral("rbt_SQL"));
    pTop->addWidget(rbt_Assisted);
    pTop->addWidget(rbt_SQL);
    pTop->addStretch(1);
    pLayout->addLayout(pTop);

    auto *pMiddle = new QHBoxLayout();
    auto *pContainer = new QFrame(pPane);
    pContainer->setObjectName(QStringLiteral("frm_CondContainer"));
    auto *pStack = new QVBoxLayout(pContainer);
    pStack->setContentsMargins(0, 0, 0, 0);
    frm_TblConditons = new QFrame(pContainer);
    frm_TblConditons->setObjectName(QStringLiteral("frm_TblConditons"));
    auto *pGridLayout = new QVBoxLayout(frm_TblConditons);
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pConditionsGrid = new Grid(frm_TblConditons);
    m_pConditionsGrid->setObjectName(QStringLiteral("grd_Conditions"));
    m_pConditionsGrid->setViewType(Grid::TableView);
    m_pConditionsView = m_pConditionsGrid->tableView();
    pGridLayout->addWidget(m_pConditionsGrid);
    lbl_Hint = new QLabel(tr("Dates must be entered with format: YYYY-MM-DD."), pContainer);
    lbl_Hint->setObjectName(QStringLiteral("lbl_Hint"));
    lbl_Hint->setMinimumHeight(23);
    ted_SQL = new QPlainTextEdit(pContainer);
    ted_SQL->setObjectName(QStringLiteral("ted_SQL"));
    ted_SQL->setToolTip(
        tr("The statement should be the part that will come AFTER the WHERE keyword in the select. The "
           "conditions must only relate to the tables Units and Units_Devices.\nDates must be entered with "
           "format: YYYY-MM-DD.\nThe <INITIAL DATE?> and <FINAL DATE?> placeholders are permitted, e.g. "
           "\"Audited between <INITIAL DATE?> and <FINAL DATE?>\""));
    pStack->addWidget(frm_TblConditons, 1);
    pStack->addWidget(lbl_Hint);
    pStack->addWidget(ted_SQL, 1);
    pMiddle->addWidget(pContainer, 1);

    auto *pColumn = new QFrame(pPane);
    pColumn->setObjectName(QStringLiteral("frame_2"));
    auto *pButtons = new QVBoxLayout(pColumn);
    pButtons->setContentsMargins(0, 0, 0, 0);
    btn_AddCond = ZlcPaneForm::addIconButton(pColumn, "btn_AddCond", QStringLiteral(":/btns/add.png"),
                                             tr("Add a new condition"));
    btn_DelCondition = ZlcPaneForm::addIconButton(pColumn, "btn_DelCondition", QStringLiteral(":/btns/rem.png"),
                                                  tr("Delete the selected condition"));
    btn_MoveUp = ZlcPaneForm::addIconButton(pColumn, "btn_MoveUp", QStringLiteral(":/btns/moveoneup.png"),
                                            tr("Move the selected condition up"));
    btn_MoveDown = ZlcPaneForm::addIconButton(pColumn, "btn_MoveDown", QStringLiteral(":/btns/moveonedown.png"),
                                              tr("Move the selected condition down"));
    btn_Save = ZlcPaneForm::addIconButton(pColumn, "btn_Save", QStringLiteral(":/btns/save.png"), QString());
    btn_SaveAsNew = ZlcPaneForm::addIconButton(pColumn, "btn_SaveAsNew", QStringLiteral(":/btns/saveasnew.png"),
                                               tr("Save as new"));
    pButtons->addStretch(1);
    pMiddle->addWidget(pColumn);
    pLayout->addLayout(pMiddle, 1);

    btn_TestFullCondition = new QPushButton(tr("Test the search conditons"), pPane);
    btn_TestFullCondition->setObjectName(QStringLiteral("btn_TestFullCondition"));
    btn_TestFullCondition->setMinimumWidth(300);
    btn_TestFullCondition->setToolTip(
        tr("Test the complete search condition. \nResults will be shown in the table below."));
    auto *pTestRow = new QHBoxLayout();
    pTestRow->addWidget(btn_TestFullCondition);
    pTestRow->addStretch(1);
    pLayout->addLayout(pTestRow);
}

void ZlcAdvSearchDlg::buildResultsPane(QWidget *pPane)
{
    auto *pLayout = new QVBoxLayout(pPane);
    auto *pTop = new QHBoxLayout();
    pTop->addWidget(blueLabel(pPane, "lbl_Results", tr("Results:"), 60));
    lbl_ResultsVal = new QLabel(pPane);
    lbl_ResultsVal->setObjectName(QStringLiteral("lbl_ResultsVal"));
    lbl_ResultsVal->setMinimumHeight(23);
    pTop->addWidget(lbl_ResultsVal, 1);
    pLayout->addLayout(pTop);

    auto *pRow = new QHBoxLayout();
    frm_TblResults = new QFrame(pPane);
    frm_TblResults->setObjectName(QStringLiteral("frm_TblResults"));
    auto *pGridLayout = new QVBoxLayout(frm_TblResults);
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pResultsGrid = new Grid(frm_TblResults);
    m_pResultsGrid->setObjectName(QStringLiteral("grd_Results"));
    m_pResultsGrid->setViewType(Grid::TableView);
    m_pResultsView = m_pResultsGrid->tableView();
    pGridLayout->addWidget(m_pResultsGrid);
    pRow->addWidget(frm_TblResults, 1);
    auto *pSide = new QFrame(pPane);
    pSide->setObjectName(QStringLiteral("frm_AddToSelected"));
    auto *pSideLayout = new QVBoxLayout(pSide);
    pSideLayout->setContentsMargins(0, 0, 0, 0);
    btn_AddToSelected = ZlcPaneForm::addIconButton(pSide, "btn_AddToSelected", QStringLiteral(":/menu/units.png"),
                                                   tr("Add the units to the Selected Units window and close the "
                                                      "dialog."));
    pSideLayout->addStretch(1);
    pRow->addWidget(pSide);
    pLayout->addLayout(pRow, 1);
}

void ZlcAdvSearchDlg::connectControls()
{
    connect(rbt_Assisted, &QRadioButton::toggled, this, &ZlcAdvSearchDlg::OnToggleAssisted);
    connect(btn_TestFullCondition, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnTestFullCondition);
    connect(btn_AddCond, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnAddConditon);
    connect(btn_MoveUp, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnMoveUp);
    connect(btn_MoveDown, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnMoveDown);
    connect(btn_DelCondition, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnDelete);
    connect(ted_SQL, &QPlainTextEdit::textChanged, this, &ZlcAdvSearchDlg::OnSQLChanged);
    connect(btn_AddToSelected, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnAddToSelList);
    connect(btn_Save, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnSave);
    connect(btn_SaveAsNew, &QPushButton::clicked, this, &ZlcAdvSearchDlg::OnSaveAsNew);
    connect(btn_Close, &QPushButton::clicked, this, &QDialog::close);
}

void ZlcAdvSearchDlg::restoreSplitter()
{
    if (ZlcSettings::contains(QLatin1String(kSplitterKey)))
        spl_Main->restoreState(ZlcSettings::value(QLatin1String(kSplitterKey)).toByteArray());
    else
        spl_Main->setSizes({100, 300});
}

void ZlcAdvSearchDlg::updateModeWidgets()
{
    rbt_Assisted->setChecked(m_bAssisted);
    rbt_SQL->setChecked(!m_bAssisted);
    ted_SQL->setVisible(!m_bAssisted);
    for (QWidget *pWidget : {static_cast<QWidget *>(frm_TblConditons), static_cast<QWidget *>(lbl_Hint),
                             static_cast<QWidget *>(btn_AddCond), static_cast<QWidget *>(btn_DelCondition),
                             static_cast<QWidget *>(btn_MoveUp), static_cast<QWidget *>(btn_MoveDown)})
        pWidget->setVisible(m_bAssisted);
}

void ZlcAdvSearchDlg::updateButtons()
{
    rbt_Assisted->setEnabled(m_bNewSearch);
    rbt_SQL->setEnabled(m_bNewSearch);
    for (QWidget *pWidget : {static_cast<QWidget *>(m_pConditionsGrid), static_cast<QWidget *>(btn_AddCond),
                             static_cast<QWidget *>(btn_DelCondition), static_cast<QWidget *>(btn_MoveUp),
                             static_cast<QWidget *>(btn_MoveDown)})
        pWidget->setEnabled(m_bAssisted);
    ted_SQL->setEnabled(!m_bAssisted);
    btn_Save->setEnabled(!m_bNewSearch && m_bUnsavedChanges);
    btn_SaveAsNew->setEnabled(m_bUnsavedChanges || !m_bNewSearch);
}

void ZlcAdvSearchDlg::markChanged()
{
    m_bUnsavedChanges = true;
    updateButtons();
}

void ZlcAdvSearchDlg::commitEditedCell()
{
    if (m_bAssisted && m_pConditionsView)
        m_pConditionsView->postEditor();
}

int ZlcAdvSearchDlg::currentLineRow() const
{
    const int row = m_pConditionsView->focusedRow();
    return row >= 0 ? m_pConditionsView->modelRow(row) : -1;
}

void ZlcAdvSearchDlg::inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText);
}

bool ZlcAdvSearchDlg::ask(QWidget *pParent, const QString &sText)
{
    return QMessageBox::question(pParent, QStringLiteral("Stalwen Manager"), sText,
                                 QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

// ---- slots ----------------------------------------------------------------

void ZlcAdvSearchDlg::OnToggleAssisted(bool bToggleOn)
{
    if (bToggleOn == m_bAssisted)
        return;
    if (bToggleOn) {
        if (!ted_SQL->toPlainText().trimmed().isEmpty()) {
            if (!ask(this, tr("Changing to Assisted mode will delete the existing SQL statement. Continue?"))) {
                const QSignalBlocker blocker(rbt_Assisted);
                rbt_SQL->setChecked(true);
                return;
            }
            ted_SQL->clear();
        }
    } else if (m_pLinesModel->rowCount() > 0) {
        if (!ask(this, tr("Changing to SQL mode will delete the existing condition lines. Continue?"))) {
            const QSignalBlocker blocker(rbt_Assisted);
            rbt_Assisted->setChecked(true);
            return;
        }
        deleteAllLines();
        selectLines();
    }
    m_bAssisted = bToggleOn;
    updateModeWidgets();
    updateButtons();
}

void ZlcAdvSearchDlg::OnAddConditon()
{
    commitEditedCell();
    if (m_nSearchId == 0)
        createTemporarySearch();
    if (m_nSearchId == 0)
        return;
    appendLine();
    selectLines();
    if (m_pConditionsView->rowCount() > 0)
        m_pConditionsView->setFocusedRow(m_pConditionsView->rowCount() - 1);
    markChanged();
}

void ZlcAdvSearchDlg::OnDelete()
{
    commitEditedCell();
    const int row = currentLineRow();
    if (row < 0)
        return;
    deleteLine(row);
    markChanged();
}

void ZlcAdvSearchDlg::OnMoveUp()
{
    commitEditedCell();
    const int row = currentLineRow();
    if (row <= 0)
        return;
    swapLines(row, row - 1);
    m_pConditionsView->setFocusedRow(row - 1);
    markChanged();
}

void ZlcAdvSearchDlg::OnMoveDown()
{
    commitEditedCell();
    const int row = currentLineRow();
    if (row < 0 || row + 1 >= m_pLinesModel->rowCount())
        return;
    swapLines(row, row + 1);
    m_pConditionsView->setFocusedRow(row + 1);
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
    m_sTestedCondition = m_sCondition;
    m_lTestedValues = m_lValues;
    runTest();
}

void ZlcAdvSearchDlg::OnAddToSelList()
{
    commitEditedCell();
    if (m_bUnsavedChanges) {
        if (!ask(this, tr("The search has unsaved changes. Add the units to the Selected Units window without "
                          "saving the search?")))
            return;
        rollback();
    }
    m_bBuildOnRun = false;
    accept();
}

void ZlcAdvSearchDlg::OnSave()
{
    commitEditedCell();
    if (!m_bAssisted && !sqlTextAllowed(ted_SQL->toPlainText())) {
        inform(this, tr("Tokens like insert, update, delete, alter etc. are not allowed. "));
        return;
    }
    if (!m_bAssisted && !saveSqlText())
        return;
    if (!commitAndBegin())
        return;
    m_bUnsavedChanges = false;
    updateButtons();
}

void ZlcAdvSearchDlg::OnSaveAsNew()
{
    commitEditedCell();
    if (!m_bAssisted && !sqlTextAllowed(ted_SQL->toPlainText())) {
        inform(this, tr("Tokens like insert, update, delete, alter etc. are not allowed. "));
        return;
    }
    // Also an assisted search that lost its lines to a switch of modes
    // needs a row to be saved into.
    if (m_nSearchId == 0)
        createTemporarySearch();
    auto *pSaveDlg = new ZlcAdvSearchSaveDlg(this);
    const bool bAccepted = pSaveDlg->exec() == QDialog::Accepted;
    const QString sName = pSaveDlg->searchName();
    const QString sOwner = pSaveDlg->forAllUsers() ? QStringLiteral("") : pSaveDlg->ownerUser();
    pSaveDlg->deleteLater();
    if (!bAccepted)
        return;
    bool bSaved = false;
    if (m_bNewSearch)
        bSaved = updateNewSearch(sName, sOwner);
    else if (m_bAssisted)
        bSaved = copySearchAsNew(sName, sOwner);
    else
        bSaved = insertSqlSearch(sName, sOwner);
    if (!bSaved)
        return;
    m_bUnsavedChanges = false;
    updateButtons();
}

bool ZlcAdvSearchDlg::confirmDiscard()
{
    commitEditedCell();
    if (!m_bInteractive || !m_bUnsavedChanges)
        return true;
    if (!ask(this, tr("The advanced search has unsaved changes. Close and lose changes?")))
        return false;
    rollback();
    m_bUnsavedChanges = false;
    return true;
}

void ZlcAdvSearchDlg::closeEvent(QCloseEvent *pEvent)
{
    if (!confirmDiscard()) {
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
