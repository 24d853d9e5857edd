// The global parameters dialog: its form, its two lists, the editing of the
// focused parameter, saving, and the two entries that act on the database at
// once (the double-auditing switch and the advanced commands).
#include "admin/zlcglobalparamsdlg.h"

#include "admin/maindialogframe.h"
#include "admin/zlcadvcommandsdlg.h"
#include "admin/zlcdoubleauditing.h"
#include "core/sqlerrortext.h"
#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxqtitangridcfg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

namespace {

const int kWidth = 865;
const int kHeight = 524;
const int kColumnActivation = 48;
const char kBoxTitle[] = "Stalwen Manager";

// Clients_Params by position.
enum ParamColumn { ColId = 0, ColName = 1, ColType = 2, ColData = 3 };

// Rows left out here are not in m_pParamsModel either, so isParamEnabled() and paramValues() do
// not see them. DoubleAuditing is set through its own button instead.
const char kParamsFilter[] =
    "Name <> 'DoubleAuditing' AND Name <> 'UnitIDRanges' AND Name <> 'MgrPwChange' ";

// The limits of a parameter whose Data is a number. nLength is the number of digits of nMaximum:
// 1000 gives 4, 10 gives 2. Keep the two in step when a limit changes.
struct NumericRule {
    const char *pName;
    int nMinimum;
    int nMaximum;
    int nLength;
};
// Being listed here is also what opens the value box for a parameter, so a new numeric parameter
// needs an entry.
const NumericRule kNumericRules[] = {
    {"ErrorsTransform", 0, 10, 2},   {"BatteryThreshold", 0, 100, 3}, {"BatteryTestLimit", 0, 1000, 4},
    {"ShutdownDelay", 0, 10, 2},     {"USBTestBeep", 1, 2, 1},        {"MinPwdLength", 1, 999, 3},
    {"NVMeUsedWarning", 1, 100, 3},
};

// The name has to match exactly, case included. The result points into the fixed table, so nobody
// frees it; nullptr means the parameter has no number to edit, and callers use it as a plain yes
// or no.
const NumericRule *numericRule(const QString &sName)
{
    for (const NumericRule &rule : kNumericRules) {
        if (sName == QLatin1String(rule.pName))
            return &rule;
    }
    return nullptr;
}

const QString kAutoLoginUser = QStringLiteral("AutoLoginUser");
const QString kQuickLogin = QStringLiteral("QuickLogin");

QLabel *colouredLabel(QWidget *pParent, const char *pName, const QString &sText, const char *pStyle)
{
    QLabel *pLabel = zlxNamedWidget<QLabel>(pParent, pName, sText);
    pLabel->setStyleSheet(QLatin1String(pStyle));
    return pLabel;
}

// A name for which the view has no column is passed over. Hidden columns stay in the model, where
// Type and Data are still read and written.
void hideColumns(GridTableView *pView, const QStringList &names)
{
    for (const QString &sName : names) {
        if (GridTableColumn *pColumn = pView->columnByName(sName))
            pColumn->setVisible(false);
    }
}

void showReadOnlyText(GridTableView *pView, const QString &sField, const QString &sCaption)
{
    if (GridTableColumn *pColumn = pView->columnByName(sField)) {
        pColumn->setCaption(sCaption);
        pColumn->setEditorKind(GridEditorKind::Text);
        pColumn->setEditable(false);
    }
}

} // namespace

// Only holds pointers: the widgets sit under the dialog in Qt's parent tree and are deleted with
// it, not with this struct.
struct ZlcGlobalParamsDLg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_TblClientsParams = nullptr;
    QFrame *frm_TblFieldEdition = nullptr;
    QCheckBox *chk_Enable = nullptr;
    QLineEdit *lne_Value = nullptr;
    QComboBox *cmb_AutoLoginUser = nullptr;
    QPushButton *btn_DoubleAuditing = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

ZlcGlobalParamsDLg::ZlcGlobalParamsDLg(QWidget *pParent)
    : QDialog(pParent), m_pForm(std::make_unique<Form>())
{
    // Has to come first, as the steps after it use the boxes in m_pForm and the two grids that are
    // made here.
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("Global parameters"));
    m_pGridCfg = new ZlxQtitanGridCfg(this);

    m_pForm->cmb_AutoLoginUser->clear();
    // Names can be chosen but not typed. lineEdit() exists only because buildParamsPart() made the
    // box editable; without that it would be null.
    m_pForm->cmb_AutoLoginUser->lineEdit()->setReadOnly(true);
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    // The switch goes one way, so the button is closed once double auditing is on. Without a
    // ZlcGlobal instance it stays open.
    m_pForm->btn_DoubleAuditing->setEnabled(!(pGlobal && pGlobal->doubleAuditing()));

    // Before the first select, so that a new row is listed at once.
    ensureParamRow(QStringLiteral("AssetTagWarning"), 0, QStringLiteral("0"), QStringLiteral("PCX,HWX,MBX"));
    setupParamsGrid();
    // Before OnLoadParam(), which looks the stored user up in this list.
    fillUserList();
    setupFieldsGrid();
    // The editing boxes act on the focused row: start on the first one.
    if (m_pParamsView->rowCount() > 0 && m_pParamsView->focusedRow() < 0)
        m_pParamsView->setFocusedRow(0);
    // Called directly because the focus signal does not come if the first row had the focus
    // already. If it did come, nothing is connected twice, as each load cuts the old connections
    // first. With an empty list this clears the boxes and closes the value and user boxes.
    OnLoadParam(0, 0);

    // The form has no button for the advanced commands; they open through this shortcut.
    m_pAdvShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+A")), this);
    connect(m_pAdvShortcut, &QShortcut::activated, this, &ZlcGlobalParamsDLg::OnAdvShortcutActivated);
    connect(m_pForm->btn_DoubleAuditing, &QPushButton::clicked, this, &ZlcGlobalParamsDLg::OnSetParamDoubleAudit);
    connect(m_pForm->btn_Save, &QPushButton::clicked, this, &ZlcGlobalParamsDLg::OnSave);
    // Edits in both lists are only in the models until saving, so cancelling drops them. The
    // AssetTagWarning row and the double-auditing switch are written at once and stay.
    connect(m_pForm->btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
}

// Defined here, where Form is complete, because the unique_ptr needs the full type to delete it.
ZlcGlobalParamsDLg::~ZlcGlobalParamsDLg() = default;

// ---- the form -------------------------------------------------------------

void ZlcGlobalParamsDLg::buildForm()
{
    setObjectName(QStringLiteral("ZlcGlobalParamsDLg"));
    auto *pOuter = new QVBoxLayout(this);
    m_pForm->frm_Main = mainDialogFrame(this);
    pOuter->addWidget(m_pForm->frm_Main, 1);
    auto *pLayout = new QVBoxLayout(m_pForm->frm_Main);

    auto *pWarning = new QHBoxLayout();
    pWarning->addWidget(colouredLabel(m_pForm->frm_Main, "lbl_String", tr("WARNING:"), "color: #DF0101;"), 0, Qt::AlignTop);
    QLabel *pText = zlxNamedWidget<QLabel>(m_pForm->frm_Main, "label_2",
                               tr("The parameters that can be customized on this window alter the behaviour of the "
                                  "Kelvaro Stalwen for ALL USERS of the system. Make sure that you fully understand "
                                  "the purpose of every setting before you change it."));
    pText->setWordWrap(true);
    pWarning->addWidget(pText, 1);
    pLayout->addLayout(pWarning);
    pLayout->addWidget(buildParamsPart(m_pForm->frm_Main), 3);
    pLayout->addWidget(buildFieldsPart(m_pForm->frm_Main), 2);

    auto *pButtons = new QHBoxLayout();
    m_pForm->btn_DoubleAuditing =
        zlxNamedTextButton(m_pForm->frm_Main, "btn_DoubleAuditing", tr("Activate double-auditing for refurbished units"));
    pButtons->addWidget(m_pForm->btn_DoubleAuditing);
    pButtons->addStretch(1);
    m_pForm->btn_Save = zlxNamedTextButton(m_pForm->frm_Main, "btn_Save", tr("Save"));
    m_pForm->btn_Cancel = zlxNamedTextButton(m_pForm->frm_Main, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(m_pForm->btn_Save);
    pButtons->addWidget(m_pForm->btn_Cancel);
    pLayout->addLayout(pButtons);

    // The Part's size is where the dialog starts; wider fonts may need more.
    setMinimumSize(kWidth, kHeight);
    resize(sizeHint().expandedTo(QSize(kWidth, kHeight)));
}

QFrame *ZlcGlobalParamsDLg::buildParamsPart(QWidget *pParent)
{
    QFrame *pPart = zlxNamedWidget<QFrame>(pParent, "frm_Params");
    auto *pLayout = new QGridLayout(pPart);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(colouredLabel(pPart, "lbl_GlobalParams", tr("GLOBAL PARAMETERS"), "color: #0063B1"), 0, 0, 1, 2);
    m_pForm->frm_TblClientsParams = zlxNamedWidget<QFrame>(pPart, "frm_TblClientsParams");
    m_pParamsGrid = ZlxQtitanGridCfg::createGridIn(m_pForm->frm_TblClientsParams, "grd_ClientsParams");
    pLayout->addWidget(m_pForm->frm_TblClientsParams, 1, 0);

    QFrame *pEditors = zlxNamedWidget<QFrame>(pPart, "frm_ParamValue");
    auto *pEditLayout = new QGridLayout(pEditors);
    m_pForm->chk_Enable = zlxNamedWidget<QCheckBox>(pEditors, "chk_Enable", tr("Enable"));
    pEditLayout->addWidget(m_pForm->chk_Enable, 0, 0, 1, 2);
    m_pForm->lne_Value = new QLineEdit(pEditors);
    m_pForm->lne_Value->setObjectName(QStringLiteral("lne_Value"));
    QLabel *pValue = zlxNamedWidget<QLabel>(pEditors, "lbl_Value", tr("Value"));
    pValue->setBuddy(m_pForm->lne_Value);
    pEditLayout->addWidget(pValue, 1, 0);
    pEditLayout->addWidget(m_pForm->lne_Value, 1, 1);
    m_pForm->cmb_AutoLoginUser = new QComboBox(pEditors);
    m_pForm->cmb_AutoLoginUser->setObjectName(QStringLiteral("cmb_AutoLoginUser"));
    // Editable only to get the line edit that the constructor then makes read-only; NoInsert keeps
    // the list to what fillUserList() puts there.
    m_pForm->cmb_AutoLoginUser->setEditable(true);
    m_pForm->cmb_AutoLoginUser->setInsertPolicy(QComboBox::NoInsert);
    QLabel *pUser = zlxNamedWidget<QLabel>(pEditors, "lbl_AutoLoginUser", tr("User:"));
    pUser->setBuddy(m_pForm->cmb_AutoLoginUser);
    pEditLayout->addWidget(pUser, 2, 0);
    pEditLayout->addWidget(m_pForm->cmb_AutoLoginUser, 2, 1);
    pEditLayout->setColumnStretch(1, 1);
    // The empty row below takes the spare height and keeps the boxes at the top.
    pEditLayout->setRowStretch(3, 1);
    pLayout->addWidget(pEditors, 1, 1);
    pLayout->setColumnStretch(0, 3);
    pLayout->setColumnStretch(1, 2);
    return pPart;
}

QFrame *ZlcGlobalParamsDLg::buildFieldsPart(QWidget *pParent)
{
    QFrame *pPart = zlxNamedWidget<QFrame>(pParent, "frm_Fields");
    auto *pLayout = new QVBoxLayout(pPart);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(colouredLabel(pPart, "lbl_FieldEdition", tr("FIELD EDITION MODES"), "color: #0063B1"));
    m_pForm->frm_TblFieldEdition = zlxNamedWidget<QFrame>(pPart, "frm_TblFieldEdition");
    m_pFieldsGrid = ZlxQtitanGridCfg::createGridIn(m_pForm->frm_TblFieldEdition, "grd_FieldEdition");
    pLayout->addWidget(m_pForm->frm_TblFieldEdition, 1);
    return pPart;
}

void ZlcGlobalParamsDLg::setupParamsGrid()
{
    // The model works on the shared database, the same one saveBoth() opens its transaction on; on
    // another connection its submit would lie outside that transaction.
    m_pParamsModel = new QSqlTableModel(this, ZlcGlobal::sharedDatabase());
    m_pParamsModel->setTable(QStringLiteral("Clients_Params"));
    m_pParamsModel->setFilter(QLatin1String(kParamsFilter));
    // Keeps every edit in the model until submitAll(). With another strategy a change could reach
    // the table before Save, and Cancel could not take it back.
    m_pParamsModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_pParamsModel->select();
    m_pParamsView = m_pParamsGrid->tableView();
    m_pParamsView->setModel(m_pParamsModel);

    m_pGridCfg->setupGridOptions(m_pParamsView, false, false, true);
    showReadOnlyText(m_pParamsView, QStringLiteral("Name"), tr("Parameter"));
    // The grid shows names alone. Type and Data are edited through the boxes beside it, which
    // write to the model directly.
    hideColumns(m_pParamsView, {QStringLiteral("ID"), QStringLiteral("Type"), QStringLiteral("Data"),
                                QStringLiteral("Clients"), QStringLiteral("Enabled"), QStringLiteral("Defv")});
    m_pGridCfg->resetColumnEditors(m_pParamsView);
    m_pGridCfg->setupColumns(m_pParamsView, kColumnActivation);
    m_pGridCfg->applyGridPalette(m_pParamsView);
    connect(m_pParamsView, &GridTableView::focusRowChanged, this, &ZlcGlobalParamsDLg::OnLoadParam);
}

// The mode column stores a number and shows a text: m_pModeList pairs the two, so a row with Type
// 2 reads "Not mandatory" and choosing "Mandatory" stores 1.
void ZlcGlobalParamsDLg::setupFieldsGrid()
{
    m_pModeList = new QStandardItemModel(0, 2, this);
    m_pModeList->setHorizontalHeaderLabels({QStringLiteral("Type"), QStringLiteral("Value")});
    const QPair<int, QString> modes[] = {{1, tr("Mandatory")}, {2, tr("Not mandatory")}};
    for (const auto &mode : modes) {
        auto *pKey = new QStandardItem;
        // Set as data and not as the item's text, so that the key stays a number like the Type it
        // is looked up by.
        pKey->setData(mode.first, Qt::EditRole);
        m_pModeList->appendRow({pKey, new QStandardItem(mode.second)});
    }

    m_pFieldsModel = new QSqlTableModel(this, ZlcGlobal::sharedDatabase());
    m_pFieldsModel->setTable(QStringLiteral("Clients_Config"));
    // Submitted together with the parameters in saveBoth(), so it must not write by itself either.
    m_pFieldsModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    m_pFieldsModel->select();
    m_pFieldsView = m_pFieldsGrid->tableView();
    m_pFieldsView->setModel(m_pFieldsModel);

    m_pGridCfg->setupGridOptions(m_pFieldsView, false, false, true);
    hideColumns(m_pFieldsView, {QStringLiteral("ID"), QStringLiteral("Clients")});
    showReadOnlyText(m_pFieldsView, QStringLiteral("Name"), tr("Field name"));
    m_pGridCfg->resetColumnEditors(m_pFieldsView);
    // The one column of this list set to be editable here; the field's name is only shown.
    if (GridTableColumn *pMode = m_pFieldsView->columnByName(QStringLiteral("Type"))) {
        pMode->setCaption(tr("Mode"));
        pMode->setEditorKind(GridEditorKind::Lookup);
        pMode->setLookupList(m_pModeList, QStringLiteral("Type"), QStringLiteral("Value"));
        pMode->setEditable(true);
    }
    m_pGridCfg->setupColumns(m_pFieldsView, kColumnActivation);
    m_pGridCfg->applyGridPalette(m_pFieldsView);
}

void ZlcGlobalParamsDLg::fillUserList()
{
    // Each name goes to the top, so the list ends up in descending order.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // If the query fails, the list holds just the empty entry added below.
    if (query.exec(QStringLiteral("SELECT Username FROM Users ORDER BY Username"))) {
        while (query.next())
            m_pForm->cmb_AutoLoginUser->insertItem(0, query.value(0).toString());
    }
    // Index 0 has to be the empty entry: OnLoadParam() selects it for each parameter other than
    // AutoLoginUser. With users a, b and c the list reads empty, c, b, a.
    m_pForm->cmb_AutoLoginUser->insertItem(0, QString());
    m_pForm->cmb_AutoLoginUser->setCurrentIndex(0);
}

// Inserts the row only when no row has that name; one that exists keeps its values, whatever they
// are. True means the row is there afterwards, false that a statement failed.
bool ZlcGlobalParamsDLg::ensureParamRow(const QString &sName, int nType, const QString &sData,
                                        const QString &sClients)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Clients_Params WHERE Name = :Name"));
    query.bindValue(QStringLiteral(":Name"), sName);
    if (!query.exec() || !query.next())
        return false;
    if (query.value(0).toInt() > 0)
        return true;
    query.prepare(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) "
                                 "VALUES (:Name, :Type, :Data, :Clients)"));
    query.bindValue(QStringLiteral(":Name"), sName);
    query.bindValue(QStringLiteral(":Type"), nType);
    query.bindValue(QStringLiteral(":Data"), sData);
    query.bindValue(QStringLiteral(":Clients"), sClients);
    return query.exec();
}

// ---- the focused parameter ------------------------------------------------

int ZlcGlobalParamsDLg::focusedModelRow() const
{
    // A row's place in the grid and in the model can differ, so the focused row is translated
    // before the model is touched. The result is -1 when no row has the focus, and callers have to
    // test for it.
    const int nRow = m_pParamsView->focusedRow();
    return nRow < 0 ? -1 : m_pParamsView->modelRow(nRow);
}

QString ZlcGlobalParamsDLg::paramName(int nModelRow) const
{
    return paramValue(nModelRow, ColName).toString();
}

// Reads from the model, so edits that are not saved yet are included; the checks before saving
// rely on that.
QVariant ZlcGlobalParamsDLg::paramValue(int nModelRow, int nColumn) const
{
    return m_pParamsModel->data(m_pParamsModel->index(nModelRow, nColumn), Qt::EditRole);
}

// Changes the model alone; the table follows with submitAll() in saveBoth().
void ZlcGlobalParamsDLg::setParamValue(int nModelRow, int nColumn, const QVariant &value)
{
    m_pParamsModel->setData(m_pParamsModel->index(nModelRow, nColumn), value, Qt::EditRole);
}

// Off while OnLoadParam() fills the boxes, otherwise showing a row would count as editing it:
// ticking the check box in code would run OnEnabledSet() and overwrite the row's Data with 0 or 1.
void ZlcGlobalParamsDLg::connectEditors(bool bConnect)
{
    if (bConnect) {
        connect(m_pForm->chk_Enable, &QCheckBox::toggled, this, &ZlcGlobalParamsDLg::OnEnabledSet);
        connect(m_pForm->lne_Value, &QLineEdit::editingFinished, this, &ZlcGlobalParamsDLg::OnValueSet);
        connect(m_pForm->cmb_AutoLoginUser, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                &ZlcGlobalParamsDLg::OnUserSet);
    } else {
        // Without a signal or slot named, this cuts every connection from the box to the dialog,
        // so one added elsewhere would be lost with the first load.
        disconnect(m_pForm->chk_Enable, nullptr, this, nullptr);
        disconnect(m_pForm->lne_Value, nullptr, this, nullptr);
        disconnect(m_pForm->cmb_AutoLoginUser, nullptr, this, nullptr);
    }
}

// Shows one parameter in the editing boxes. The indexes are grid rows; a new index outside the
// grid stands for no parameter and gives an empty name, an unticked check box and closed value and
// user boxes.
void ZlcGlobalParamsDLg::OnLoadParam(int oldRowIndex, int newRowIndex)
{
    Q_UNUSED(oldRowIndex)
    const int nRow = newRowIndex < 0 || newRowIndex >= m_pParamsView->rowCount()
                         ? -1
                         : m_pParamsView->modelRow(newRowIndex);
    connectEditors(false);
    const QString sName = nRow < 0 ? QString() : paramName(nRow);
    // What counts as enabled depends on the parameter. CustomFields needs Data to be exactly "1",
    // the next two need Data to be 1 as a number, and the rest go by Type above 0. Data "01" is
    // off for CustomFields but on for PinPkgToUser.
    if (sName == QLatin1String("CustomFields"))
        m_pForm->chk_Enable->setChecked(paramValue(nRow, ColData).toString() == QLatin1String("1"));
    else if (sName == QLatin1String("ImageIDToVersion") || sName == QLatin1String("PinPkgToUser"))
        m_pForm->chk_Enable->setChecked(paramValue(nRow, ColData).toInt() == 1);
    else
        m_pForm->chk_Enable->setChecked(nRow >= 0 && paramValue(nRow, ColType).toInt() > 0);

    const NumericRule *pRule = numericRule(sName);
    if (sName == kAutoLoginUser) {
        // A stored user who is no longer in the list gives index -1 and an empty box; Data itself
        // is unchanged, as the connections are cut.
        m_pForm->cmb_AutoLoginUser->setCurrentIndex(m_pForm->cmb_AutoLoginUser->findText(
            paramValue(nRow, ColData).toString(), Qt::MatchExactly | Qt::MatchCaseSensitive));
        m_pForm->lne_Value->setText(QStringLiteral("0"));
    } else {
        m_pForm->cmb_AutoLoginUser->setCurrentIndex(0);
        // Text that is not a whole number of 0 or more, such as "abc" or "-5", is shown as 0.
        m_pForm->lne_Value->setText(pRule ? QString::number(paramValue(nRow, ColData).toString().toUInt(nullptr, 10))
                                 : QStringLiteral("0"));
    }
    if (pRule) {
        // The old validator goes with the next one; the box keeps only one.
        delete m_pForm->lne_Value->validator();
        m_pForm->lne_Value->setValidator(new QIntValidator(pRule->nMinimum, pRule->nMaximum, m_pForm->lne_Value));
        m_pForm->lne_Value->setMaxLength(pRule->nLength);
    }
    // Called explicitly because the check box's signal, which would lead here through
    // OnEnabledSet(), is cut at this point.
    updateParamControls();
    connectEditors(true);
}

// Opens the box that fits the focused parameter, and only while the parameter is ticked.
// AutoLoginUser has no numeric rule, so the value box and the user box are not open together.
void ZlcGlobalParamsDLg::updateParamControls()
{
    const int nRow = focusedModelRow();
    const QString sName = nRow < 0 ? QString() : paramName(nRow);
    m_pForm->lne_Value->setEnabled(m_pForm->chk_Enable->isChecked() && numericRule(sName));
    m_pForm->cmb_AutoLoginUser->setEnabled(m_pForm->chk_Enable->isChecked() && sName == kAutoLoginUser);
}

// Writes the tick into the focused row's Type and Data. A refusal unticks the box, which calls
// this method again with false; that inner call writes the off state, so the outer one just
// returns.
void ZlcGlobalParamsDLg::OnEnabledSet(bool bToggleOn)
{
    const int nRow = focusedModelRow();
    if (nRow < 0)
        return;
    const QString sName = paramName(nRow);
    if (bToggleOn && sName == kQuickLogin) {
        // hasSharedPasswords() has already told the user the reason, so no message follows here.
        if (hasSharedPasswords()) {
            m_pForm->chk_Enable->setChecked(false);
            return;
        }
        // QuickLogin and AutoLoginUser exclude each other, and each is checked when the other is
        // switched on. The check reads the model, so switching one off in this dialog is enough,
        // even before saving.
        if (isParamEnabled(kAutoLoginUser)) {
            tell(tr("The parameter AutoLogin must be disabled before you can enable QuickLogin"));
            m_pForm->chk_Enable->setChecked(false);
            return;
        }
    }
    if (bToggleOn && sName == kAutoLoginUser && isParamEnabled(kQuickLogin)) {
        tell(tr("The parameter QuickLogin must be disabled before you can enable AutoLogin"));
        m_pForm->chk_Enable->setChecked(false);
        return;
    }
    // AutoLoginUser is marked with 3, other parameters with 1, and 0 is off for both;
    // isParamEnabled() takes each non-zero Type as on.
    setParamValue(nRow, ColType, bToggleOn ? (sName == kAutoLoginUser ? 3 : 1) : 0);
    if (sName == kAutoLoginUser) {
        // A user must be chosen again after switching on.
        setParamValue(nRow, ColData, QString());
    } else {
        // Data follows the tick, so an earlier number is lost: BatteryThreshold at 85 goes to 0
        // when switched off and to 1 when switched on again, and the value has to be entered anew.
        setParamValue(nRow, ColData, bToggleOn ? 1 : 0);
        // setText() does not raise editingFinished, so OnValueSet() does not run; Data was set on
        // the line above.
        if (numericRule(sName))
            m_pForm->lne_Value->setText(bToggleOn ? QStringLiteral("1") : QStringLiteral("0"));
    }
    updateParamControls();
}

// With a validator set, Qt sends editingFinished only for text the validator accepts, so a number
// outside the limits leaves Data as it was. The text is stored as a number: "007" becomes 7.
void ZlcGlobalParamsDLg::OnValueSet()
{
    const int nRow = focusedModelRow();
    if (nRow >= 0)
        setParamValue(nRow, ColData, m_pForm->lne_Value->text().toUInt(nullptr, 10));
}

// Runs for a choice by the user, not for a load. The empty entry stores an empty name, which
// checkAutoLoginUser() refuses while the parameter is on.
void ZlcGlobalParamsDLg::OnUserSet()
{
    const int nRow = focusedModelRow();
    if (nRow >= 0)
        setParamValue(nRow, ColData, m_pForm->cmb_AutoLoginUser->currentText());
}

// Goes by Type alone, so AutoLoginUser counts as on even before a user is chosen. A parameter
// without a row counts as off.
bool ZlcGlobalParamsDLg::isParamEnabled(const QString &sName) const
{
    for (int nRow = 0; nRow < m_pParamsModel->rowCount(); ++nRow) {
        if (paramName(nRow) == sName)
            return paramValue(nRow, ColType).toInt() != 0;
    }
    return false;
}

bool ZlcGlobalParamsDLg::hasSharedPasswords()
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // Lists each user whose stored Password equals that of a user with another name: if a and b
    // share one and c does not, the result is a and b. A NULL Password equals nothing and is not
    // listed.
    if (!query.exec(QStringLiteral("SELECT Username FROM Users u WHERE Password = ANY (SELECT Password FROM Users "
                                   "u1 WHERE u.Username <> u1.Username) ORDER BY Username")))
        return false;
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    if (names.isEmpty())
        return false;
    tell(tr("The following users need to change their passwords before enabling this option:\n%1")
             .arg(names.join(QStringLiteral(", "))));
    return true;
}

bool ZlcGlobalParamsDLg::checkAutoLoginUser()
{
    // Walks the grid's rows and not the model's, because setFocusedRow() needs the grid's number
    // of the row.
    for (int nRow = 0; nRow < m_pParamsView->rowCount(); ++nRow) {
        const int nModelRow = m_pParamsView->modelRow(nRow);
        if (nModelRow < 0 || paramName(nModelRow) != kAutoLoginUser)
            continue;
        if (paramValue(nModelRow, ColType).toInt() != 0 && paramValue(nModelRow, ColData).toString().isEmpty()) {
            tell(tr("If AutoLoginUser is enabled you must select a user from the list"));
            // Brings the user to the row that has to be completed; the focus change loads it into
            // the boxes.
            m_pParamsView->setFocusedRow(nRow);
            return false;
        }
    }
    return true;
}

void ZlcGlobalParamsDLg::tell(const QString &sText)
{
    QMessageBox::information(this, tr(kBoxTitle), sText, QMessageBox::Ok);
}

// ---- saving, and the entries that act at once -----------------------------

void ZlcGlobalParamsDLg::OnSave()
{
    // An edit still open in the value box finishes and reaches the model.
    m_pForm->btn_Save->setFocus();
    // Checked before the transaction starts, so a refusal leaves the database and the edits
    // untouched.
    if (!checkAutoLoginUser())
        return;
    QString sError;
    if (!saveBoth(&sError)) {
        // The edits stay; without a word the user would think them saved.
        tell(sError);
        return;
    }
    // Sent only after the commit, so a receiver that reads the parameters again finds the saved
    // values.
    emit OnUpdsParams();
    accept();
}

// A copy of Type and Data of every listed row, edited or not. The key is the ID because a new
// select may give the rows other positions.
ZlcGlobalParamsDLg::ParamValues ZlcGlobalParamsDLg::paramValues() const
{
    ParamValues values;
    for (int nRow = 0; nRow < m_pParamsModel->rowCount(); ++nRow)
        values.insert(paramValue(nRow, ColId).toLongLong(),
                      qMakePair(paramValue(nRow, ColType), paramValue(nRow, ColData)));
    return values;
}

// Saves both lists in one transaction, so either both tables change or neither does. On failure
// *pError holds the server's text and the parameter edits are put back for another try.
bool ZlcGlobalParamsDLg::saveBoth(QString *pError)
{
    // Taken before submitAll(), which reads the rows again on success and drops its record of the
    // edits.
    const ParamValues edits = paramValues();
    SqlTransaction transaction(ZlcGlobal::sharedDatabase());
    if (!transaction.begin()) {
        *pError = sqlErrorText(transaction.lastError());
        return false;
    }
    // The parameters go first; if they fail, Clients_Config has not been written to yet.
    if (!m_pParamsModel->submitAll()) {
        *pError = sqlErrorText(m_pParamsModel->lastError());
        transaction.rollback();
        m_pParamsModel->revertAll();
        restoreParamEdits(edits);
        return false;
    }
    // The commit is tried only when this submit worked, and bSaved ends up true only when both
    // did.
    bool bSaved = m_pFieldsModel->submitAll();
    if (!bSaved)
        *pError = sqlErrorText(m_pFieldsModel->lastError());
    else if (!(bSaved = transaction.commit()))
        *pError = sqlErrorText(transaction.lastError());
    if (bSaved)
        return true;
    // Before the select below, which would otherwise read the rows as changed by the open
    // transaction.
    transaction.rollback();
    // The parameters' submit re-read the rows inside the transaction and
    // forgot its edits; read the rows as they are now and edit them again.
    m_pParamsModel->select();
    restoreParamEdits(edits);
    return false;
}

// Repeats the edits of a failed save on freshly read rows. Only values that differ are set, so
// untouched rows do not count as edited and are not sent with the next save.
void ZlcGlobalParamsDLg::restoreParamEdits(const ParamValues &edits)
{
    for (int nRow = 0; nRow < m_pParamsModel->rowCount(); ++nRow) {
        const auto it = edits.constFind(paramValue(nRow, ColId).toLongLong());
        // A row that was not there when the copy was taken keeps what the table holds.
        if (it == edits.constEnd())
            continue;
        if (paramValue(nRow, ColType) != it->first)
            setParamValue(nRow, ColType, it->first);
        // Compared as text because the boxes store numbers while the table may return text: 85 and
        // "85" are the same value and cause no edit.
        if (paramValue(nRow, ColData).toString() != it->second.toString())
            setParamValue(nRow, ColData, it->second);
    }
    // Setting the model does not reach the boxes, so the focused row is loaded once more.
    OnLoadParam(m_pParamsView->focusedRow(), m_pParamsView->focusedRow());
}

// Acts on the database at once and does not wait for Save; cancelling the dialog afterwards does
// not undo it.
void ZlcGlobalParamsDLg::OnSetParamDoubleAudit()
{
    const QMessageBox::StandardButton answer = QMessageBox::question(
        this, tr(kBoxTitle),
        tr("This option activates double-auditing, a set of options to perform and store two diffent audits of "
           "every unit (before and after a repair, upgrade or refurbishing process has been performed).\n\nTHIS "
           "ACTION CANNOT BE REVERTED!\n\nWE STRONGLY RECOMMEND YOU TAKE A DATABASE BACKUP BEFORE "
           "PROCEEDING.\n\nDo you want to proceed?"),
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;
    // Stays closed in this dialog even if the run fails; a new dialog opens it again as long as
    // ZlcGlobal does not report double auditing.
    m_pForm->btn_DoubleAuditing->setEnabled(false);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Lets the closed button and the wait cursor be painted before the statements block the event
    // loop.
    QApplication::processEvents();
    ZlcDoubleAuditing switchOver(ZlcGlobal::sharedDatabase());
    const bool bOn = switchOver.run();
    // The running program learns of the switch only when every step worked, so it does not use
    // views or columns that are not there yet.
    if (bOn) {
        if (ZlcGlobal *pGlobal = ZlcGlobal::instance())
            pGlobal->setDoubleAuditing(true);
    }
    // Before the boxes open, so that the wait cursor does not cover them.
    QApplication::restoreOverrideCursor();
    const QList<ZlcDoubleAuditing::Message> messages = switchOver.messages();
    for (const ZlcDoubleAuditing::Message &message : messages) {
        if (message.bCritical)
            QMessageBox::critical(this, tr(kBoxTitle), message.sText, QMessageBox::Ok);
        else
            QMessageBox::information(this, tr(kBoxTitle), message.sText, QMessageBox::Ok);
    }
    if (bOn)
        QMessageBox::information(this, tr(kBoxTitle), tr("Update successful"), QMessageBox::Ok);
}

void ZlcGlobalParamsDLg::OnAdvShortcutActivated()
{
    auto *pDialog = new ZlcAdvCommandsDlg(this);
    pDialog->exec();
    // The dialog is a child of this one, so without this each use of the shortcut would leave
    // another behind until the parameters dialog itself is deleted.
    pDialog->deleteLater();
}
