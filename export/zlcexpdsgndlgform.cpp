// The designer's form: the widgets with their names, captions and tooltips,
// and the connections.
#include "export/zlcexpdsgndlg.h"
#include "export/zlcexpdsgndlg_p.h"

#include "db/schemalengths.h"

#include "export/zlcexportcolumnlists.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxthemeicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

QPushButton *iconButton(QWidget *pParent, const char *pName, const char *pIcon, const QString &sToolTip)
{
    auto *pButton = new QPushButton(pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumSize(30, 22);
    pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    if (!sToolTip.isEmpty())
        pButton->setToolTip(sToolTip);
    return pButton;
}

QPushButton *textButton(QWidget *pParent, const char *pName, const QString &sText, int nMinWidth = 0)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    if (nMinWidth > 0)
        pButton->setMinimumWidth(nMinWidth);
    pButton->setAutoDefault(false);
    return pButton;
}

QLabel *namedLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    pLabel->setObjectName(QLatin1String(pName));
    return pLabel;
}

QFrame *namedFrame(QWidget *pParent, const char *pName)
{
    auto *pFrame = new QFrame(pParent);
    pFrame->setObjectName(QLatin1String(pName));
    return pFrame;
}

// The combo boxes whose text the user picks but never types.
QComboBox *choiceCombo(QWidget *pParent, const char *pName)
{
    auto *pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QLatin1String(pName));
    pCombo->setEditable(true);
    pCombo->lineEdit()->setReadOnly(true);
    return pCombo;
}

} // namespace

// The copy and colour buttons' pictures live in this library; a static
// library's resources are linked only when something names them.
static void initExportResources()
{
    Q_INIT_RESOURCE(zlcexport);
}

void ZlcExpDsgnDlg::buildForm()
{
    initExportResources();
    setObjectName(QStringLiteral("ZlcExpDsgnDlg"));
    resize(940, 665);
    m_pForm->frm_Main = namedFrame(this, "frm_Main");
    auto *pMain = new QVBoxLayout(m_pForm->frm_Main);
    pMain->addWidget(buildFormatsFrame());
    pMain->addWidget(buildDetailsBox(), 1);
    pMain->addWidget(buildButtonsFrame());
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pForm->frm_Main);

    setTabOrder(m_pForm->btn_SelectField, m_pForm->btn_UnselectField);
    setTabOrder(m_pForm->btn_UnselectField, m_pForm->btn_MoveFieldDown);
    setTabOrder(m_pForm->btn_MoveFieldDown, m_pForm->btn_MoveFieldUp);
    setTabOrder(m_pForm->btn_MoveFieldUp, m_pForm->cmb_InsertExpCodeField);
    setTabOrder(m_pForm->cmb_InsertExpCodeField, m_pForm->btn_InsertExpCodeField);
    setTabOrder(m_pForm->btn_InsertExpCodeField, m_pForm->btn_Save);
    setTabOrder(m_pForm->btn_Save, m_pForm->btn_Cancel);
    setTabOrder(m_pForm->btn_Cancel, m_pForm->btn_Close);
}

QFrame *ZlcExpDsgnDlg::buildFormatsFrame()
{
    QFrame *frm_Formats = namedFrame(m_pForm->frm_Main, "frm_Formats");
    frm_Formats->setMinimumHeight(240);
    auto *pLayout = new QHBoxLayout(frm_Formats);
    pLayout->setContentsMargins(0, 0, 0, 0);

    auto *pList = new QVBoxLayout();
    QLabel *pListLabel = namedLabel(frm_Formats, "label", tr("Available formats:"));
    pListLabel->setMinimumHeight(23);
    pList->addWidget(pListLabel);
    auto *pListRow = new QHBoxLayout();
    m_pForm->frm_GridFormats = namedFrame(frm_Formats, "frm_GridFormats");
    m_pForm->frm_GridFormats->setMinimumWidth(250);
    pListRow->addWidget(m_pForm->frm_GridFormats, 1);
    auto *pListButtons = new QVBoxLayout();
    m_pForm->btn_RemFrmt = iconButton(frm_Formats, "btn_RemFrmt", ":/btns/rem.png", tr("Delete the selected format"));
    m_pForm->btn_EdtFrmt = iconButton(frm_Formats, "btn_EdtFrmt", ":/btns/modify.png", tr("Edit the selected format"));
    m_pForm->btn_AddFrmt = iconButton(frm_Formats, "btn_AddFrmt", ":/btns/add.png", tr("Add a new format"));
    m_pForm->btn_CopyFrmt = iconButton(frm_Formats, "btn_CopyFrmt", ":/btns/copy20x20.png",
                              tr("Create a copy of the selected format"));
    for (QPushButton *pButton : {m_pForm->btn_AddFrmt, m_pForm->btn_EdtFrmt, m_pForm->btn_CopyFrmt, m_pForm->btn_RemFrmt})
        pListButtons->addWidget(pButton);
    pListButtons->addStretch(1);
    pListRow->addLayout(pListButtons);
    pList->addLayout(pListRow, 1);
    pLayout->addLayout(pList, 1);

    auto *pParams = new QVBoxLayout();
    QLabel *pParamsLabel = namedLabel(frm_Formats, "label_2", tr("Parameters:"));
    pParamsLabel->setMinimumHeight(23);
    pParams->addWidget(pParamsLabel);
    pParams->addWidget(buildParamsFrame(frm_Formats), 1);
    pLayout->addLayout(pParams, 2);
    return frm_Formats;
}

QWidget *ZlcExpDsgnDlg::buildParamsFrame(QWidget *pParent)
{
    m_pForm->grb_Params = namedFrame(pParent, "grb_Params");
    m_pForm->grb_Params->setMinimumWidth(568);
    auto *pGrid = new QGridLayout(m_pForm->grb_Params);

    m_pForm->lne_FormatName = new QLineEdit(m_pForm->grb_Params);
    m_pForm->lne_FormatName->setObjectName(QStringLiteral("lne_FormatName"));
    m_pForm->lne_FormatName->setMaxLength(SchemaLength::Clients_Formats::Name);
    m_pForm->cmb_Usage = choiceCombo(m_pForm->grb_Params, "cmb_Usage");
    m_pForm->cmb_Usage->addItems({tr("Lots"), tr("Units"), tr("Selected units"), tr("Erasable devices"), tr("Packages"),
                         tr("Options menu")});
    pGrid->addWidget(namedLabel(m_pForm->grb_Params, "lbl_FormatName", tr("Format name:")), 0, 0);
    pGrid->addWidget(m_pForm->lne_FormatName, 0, 1, 1, 3);
    pGrid->addWidget(namedLabel(m_pForm->grb_Params, "lbl_Usage", tr("Usage:")), 1, 0);
    pGrid->addWidget(m_pForm->cmb_Usage, 1, 1, 1, 3);

    m_pForm->edt_SqlQuery = new QPlainTextEdit(m_pForm->grb_Params);
    m_pForm->edt_SqlQuery->setObjectName(QStringLiteral("edt_SqlQuery"));
    m_pForm->edt_SqlQuery->setMaximumWidth(600);
    m_pForm->edt_SqlQuery->setMinimumHeight(49);
    m_pForm->edt_SqlQuery->setReadOnly(true);
    m_pForm->btn_EditSql = textButton(m_pForm->grb_Params, "btn_EditSql", QStringLiteral("..."));
    m_pForm->btn_EditSql->setMaximumWidth(50);
    m_pForm->btn_EditSql->setToolTip(tr("Edit the SQL Query"));
    pGrid->addWidget(namedLabel(m_pForm->grb_Params, "lbl_SqlQuery", tr("SQL query:")), 2, 0, Qt::AlignTop);
    pGrid->addWidget(m_pForm->edt_SqlQuery, 2, 1, 1, 2);
    pGrid->addWidget(m_pForm->btn_EditSql, 2, 3, Qt::AlignTop);

    m_pForm->chk_HeaderVisible = new QCheckBox(tr("Visible"), m_pForm->grb_Params);
    m_pForm->chk_HeaderVisible->setObjectName(QStringLiteral("chk_HeaderVisible"));
    pGrid->addWidget(namedLabel(m_pForm->grb_Params, "lbl_Headerline", tr("Header line:")), 3, 0);
    pGrid->addWidget(m_pForm->chk_HeaderVisible, 3, 1, 1, 3);

    auto *pColour = new QHBoxLayout();
    m_pForm->lne_BackgroundColor = new QLineEdit(m_pForm->grb_Params);
    m_pForm->lne_BackgroundColor->setObjectName(QStringLiteral("lne_BackgroundColor"));
    m_pForm->lne_BackgroundColor->setMaximumWidth(100);
    m_pForm->btn_ColorSample = iconButton(m_pForm->grb_Params, "btn_ColorSample", ":/btns/brush.png", QString());
    m_pForm->lbl_ColorSample = namedLabel(m_pForm->grb_Params, "lbl_ColorSample", tr("SAMPLE"));
    m_pForm->lbl_ColorSample->setMinimumSize(85, 23);
    m_pForm->lbl_ColorSample->setAlignment(Qt::AlignCenter);
    pColour->addWidget(m_pForm->lne_BackgroundColor);
    pColour->addWidget(m_pForm->btn_ColorSample);
    pColour->addWidget(m_pForm->lbl_ColorSample);
    pColour->addStretch(1);
    pGrid->addWidget(namedLabel(m_pForm->grb_Params, "lbl_BackgroundColor", tr("Background color #:")), 4, 0);
    pGrid->addLayout(pColour, 4, 1, 1, 3);

    m_pForm->chk_CompanyLogo = new QCheckBox(tr("Show company logo"), m_pForm->grb_Params);
    m_pForm->chk_CompanyLogo->setObjectName(QStringLiteral("chk_CompanyLogo"));
    m_pForm->chk_CompanyLogo->setToolTip(tr("Insert a company logo in the top left corner of the Excel sheet. The logo is "
                                   "chosen in Options -> Configurations"));
    pGrid->addWidget(m_pForm->chk_CompanyLogo, 5, 1, 1, 3);
    pGrid->setColumnStretch(2, 1);
    pGrid->setRowStretch(6, 1);
    return m_pForm->grb_Params;
}

QGroupBox *ZlcExpDsgnDlg::buildDetailsBox()
{
    m_pForm->grb_Details = new QGroupBox(tr("Column details"), m_pForm->frm_Main);
    m_pForm->grb_Details->setObjectName(QStringLiteral("grb_Details"));
    auto *pLayout = new QVBoxLayout(m_pForm->grb_Details);
    auto *pLists = new QGridLayout();

    pLists->addWidget(namedLabel(m_pForm->grb_Details, "lbl_AvailFields", tr("Available fields:")), 0, 0);
    m_pForm->frm_GridAvailFields = namedFrame(m_pForm->grb_Details, "frm_GridAvailFields");
    m_pForm->frm_GridAvailFields->setMinimumWidth(180);
    pLists->addWidget(m_pForm->frm_GridAvailFields, 1, 0);

    QFrame *frm_SelectBtns = namedFrame(m_pForm->grb_Details, "frm_SelectBtns");
    frm_SelectBtns->setMaximumWidth(50);
    auto *pSelect = new QVBoxLayout(frm_SelectBtns);
    pSelect->setContentsMargins(2, 0, 2, 0);
    m_pForm->btn_SelectField = iconButton(frm_SelectBtns, "btn_SelectField", ":/btns/arrow-right.png", tr("Select field"));
    m_pForm->btn_UnselectField =
        iconButton(frm_SelectBtns, "btn_UnselectField", ":/btns/arrow-left.png", tr("Unselect field"));
    pSelect->addStretch(1);
    pSelect->addWidget(m_pForm->btn_SelectField);
    pSelect->addWidget(m_pForm->btn_UnselectField);
    pSelect->addStretch(1);
    pLists->addWidget(frm_SelectBtns, 1, 1);

    pLists->addWidget(namedLabel(m_pForm->grb_Details, "lbl_SelFields", tr("Selected fields:")), 0, 2);
    m_pForm->frm_GridSelFields = namedFrame(m_pForm->grb_Details, "frm_GridSelFields");
    pLists->addWidget(m_pForm->frm_GridSelFields, 1, 2);
    auto *pMove = new QVBoxLayout();
    m_pForm->btn_MoveFieldUp = iconButton(m_pForm->grb_Details, "btn_MoveFieldUp", ":/btns/moveoneup.png", tr("Move one up"));
    m_pForm->btn_MoveFieldDown = iconButton(m_pForm->grb_Details, "btn_MoveFieldDown", ":/btns/moveonedown.png", tr("Move one down"));
    for (QPushButton *pButton : {m_pForm->btn_MoveFieldUp, m_pForm->btn_MoveFieldDown})
        pButton->setMinimumSize(22, 22);
    pMove->addStretch(1);
    pMove->addWidget(m_pForm->btn_MoveFieldUp);
    pMove->addWidget(m_pForm->btn_MoveFieldDown);
    pMove->addStretch(1);
    pLists->addLayout(pMove, 1, 3);
    pLists->setColumnStretch(2, 1);
    pLayout->addLayout(pLists, 1);

    auto *pInsert = new QHBoxLayout();
    pInsert->addWidget(namedLabel(m_pForm->grb_Details, "lbl_InsertExpField", tr("Insert an \"Expanded codes\" field using:")));
    m_pForm->cmb_InsertExpCodeField = choiceCombo(m_pForm->grb_Details, "cmb_InsertExpCodeField");
    m_pForm->cmb_InsertExpCodeField->setMinimumWidth(150);
    pInsert->addWidget(m_pForm->cmb_InsertExpCodeField);
    m_pForm->btn_InsertExpCodeField = textButton(m_pForm->grb_Details, "btn_InsertExpCodeField", tr("Insert"));
    pInsert->addWidget(m_pForm->btn_InsertExpCodeField);
    pInsert->addStretch(1);
    m_pForm->btn_InsertTests = textButton(m_pForm->grb_Details, "btn_InsertTests", tr("Insert test results"));
    m_pForm->btn_InsertErasure = textButton(m_pForm->grb_Details, "btn_InsertErasure", tr("Insert storage erasure results"));
    pInsert->addWidget(m_pForm->btn_InsertTests);
    pInsert->addWidget(m_pForm->btn_InsertErasure);
    pLayout->addLayout(pInsert);
    return m_pForm->grb_Details;
}

QFrame *ZlcExpDsgnDlg::buildButtonsFrame()
{
    QFrame *frm_Btns = namedFrame(m_pForm->frm_Main, "frm_Btns");
    auto *pLayout = new QHBoxLayout(frm_Btns);
    pLayout->setContentsMargins(2, 4, 2, 4);
    m_pForm->btn_Save = textButton(frm_Btns, "btn_Save", tr("Save"), 90);
    m_pForm->btn_Cancel = textButton(frm_Btns, "btn_Cancel", tr("Cancel"), 90);
    m_pForm->btn_Close = textButton(frm_Btns, "btn_Close", tr("Close"), 90);
    pLayout->addStretch(1);
    pLayout->addWidget(m_pForm->btn_Save);
    pLayout->addWidget(m_pForm->btn_Cancel);
    pLayout->addWidget(m_pForm->btn_Close);
    return frm_Btns;
}

void ZlcExpDsgnDlg::connectSignals()
{
    connect(m_pFormatsView, &GridTableView::focusRowChanged, this, &ZlcExpDsgnDlg::OnFormatFocusRowChanged);
    connect(m_pFormatsView, &GridTableView::rowClicked, this, &ZlcExpDsgnDlg::OnRowClick);
    const struct {
        QPushButton *pButton;
        void (ZlcExpDsgnDlg::*pSlot)();
    } buttons[] = {
        {m_pForm->btn_AddFrmt, &ZlcExpDsgnDlg::OnAddFormat},
        {m_pForm->btn_EdtFrmt, &ZlcExpDsgnDlg::OnEditFormat},
        {m_pForm->btn_CopyFrmt, &ZlcExpDsgnDlg::OnCopyFormat},
        {m_pForm->btn_RemFrmt, &ZlcExpDsgnDlg::OnRemoveFormat},
        {m_pForm->btn_Save, &ZlcExpDsgnDlg::OnSaveChanges},
        {m_pForm->btn_Cancel, &ZlcExpDsgnDlg::OnCancelChanges},
        {m_pForm->btn_ColorSample, &ZlcExpDsgnDlg::OnBtnColorClicked},
        {m_pForm->btn_EditSql, &ZlcExpDsgnDlg::OnEditSqlQuery},
    };
    for (const auto &button : buttons)
        connect(button.pButton, &QPushButton::clicked, this, button.pSlot);
    const struct {
        QPushButton *pButton;
        void (ZlcExportColumnLists::*pSlot)();
    } listButtons[] = {
        {m_pForm->btn_SelectField, &ZlcExportColumnLists::OnSelectField},
        {m_pForm->btn_UnselectField, &ZlcExportColumnLists::OnUnSelectField},
        {m_pForm->btn_MoveFieldUp, &ZlcExportColumnLists::OnMoveSelectedUp},
        {m_pForm->btn_MoveFieldDown, &ZlcExportColumnLists::OnMoveSelectedDown},
        {m_pForm->btn_InsertExpCodeField, &ZlcExportColumnLists::OnInsertExpandedCode},
        {m_pForm->btn_InsertTests, &ZlcExportColumnLists::OnInsertTests},
        {m_pForm->btn_InsertErasure, &ZlcExportColumnLists::OnInsertErasureFields},
    };
    for (const auto &button : listButtons)
        connect(button.pButton, &QPushButton::clicked, m_pLists, button.pSlot);
    connect(m_pLists, &ZlcExportColumnLists::changed, this, &ZlcExpDsgnDlg::OnUpdateCtrlStates);
    connect(m_pForm->btn_Close, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pForm->lne_BackgroundColor, &QLineEdit::textChanged, this, &ZlcExpDsgnDlg::OnShowColorExample);

    m_pImpShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+I")), this);
    m_pExpShortcut = new QShortcut(QKeySequence(QStringLiteral("Ctrl+E")), this);
    m_pImpShortcut->setContext(Qt::WindowShortcut);
    m_pExpShortcut->setContext(Qt::WindowShortcut);
    connect(m_pImpShortcut, &QShortcut::activated, this, &ZlcExpDsgnDlg::OnImpShortcutActivated);
    connect(m_pExpShortcut, &QShortcut::activated, this, &ZlcExpDsgnDlg::OnExpShortcutActivated);
}
