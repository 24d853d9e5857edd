/*
 * Creates the widgets of the export format designer, lays them out and keeps pointers to those the
 * dialog works with. build() is the entry point and stacks three blocks inside frm_Main: the
 * format list with its parameters, the column details, and the row with Save, Cancel and Close.
 * Order matters, since the builders use frm_Main as parent and the tab order needs the finished
 * buttons. Widgets get their parent on creation, so Qt deletes them with the dialog. No signals
 * are connected here, and the frames meant for grids are left empty.
 */
#include "export/zlcexpdsgndlgform.h"

#include "db/schemalengths.h"
#include "widgets/zlxthemeicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// These buttons have no caption, so the tooltip is what tells the user their purpose; an empty
// text leaves the button without one.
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

// A minimum width of 0 leaves the button at the size its caption needs.
QPushButton *textButton(QWidget *pParent, const char *pName, const QString &sText, int nMinWidth = 0)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    if (nMinWidth > 0)
        pButton->setMinimumWidth(nMinWidth);
    // A push button in a QDialog is auto-default unless told otherwise, and Enter in a line edit
    // could then press it.
    pButton->setAutoDefault(false);
    return pButton;
}

QLabel *namedLabel(QWidget *pParent, const char *pName, const QString &sText)
{
    auto *pLabel = new QLabel(sText, pParent);
    // Style sheet selectors and findChild go by the object name, so changing one can break code
    // that never mentions the member.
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
    // Must come before the next line: lineEdit() is null as long as the combo box is not editable.
    pCombo->setEditable(true);
    pCombo->lineEdit()->setReadOnly(true);
    return pCombo;
}

} // namespace

// The copy and colour buttons' pictures live in this library; a static
// library's resources are linked only when something names them.
static void initExportResources()
{
    // This macro declares a function of its own and does not work inside a namespace, which is why
    // this helper stands outside the unnamed one above.
    Q_INIT_RESOURCE(zlcexport);
}

// Meant to run once for a dialog that has no layout yet, as it installs its own.
void ZlcExpDsgnDlgForm::build(QDialog *pDialog)
{
    // Has to precede the builders, since their icons are loaded while the buttons are being
    // created.
    initExportResources();
    pDialog->setObjectName(QStringLiteral("ZlcExpDsgnDlg"));
    pDialog->resize(940, 665);
    frm_Main = namedFrame(pDialog, "frm_Main");
    auto *pMain = new QVBoxLayout(frm_Main);
    pMain->addWidget(buildFormatsFrame());
    // The only block with a stretch factor, so extra height of the dialog goes to the column
    // lists.
    pMain->addWidget(buildDetailsBox(), 1);
    pMain->addWidget(buildButtonsFrame());
    auto *pLayout = new QVBoxLayout(pDialog);
    pLayout->addWidget(frm_Main);

    // Each call places its second widget after its first, so the pairs form a chain in which each
    // starts where the last one ended. A new button has to be put between two links. Move down
    // comes before move up here, unlike on screen.
    QWidget::setTabOrder(btn_SelectField, btn_UnselectField);
    QWidget::setTabOrder(btn_UnselectField, btn_MoveFieldDown);
    QWidget::setTabOrder(btn_MoveFieldDown, btn_MoveFieldUp);
    QWidget::setTabOrder(btn_MoveFieldUp, cmb_InsertExpCodeField);
    QWidget::setTabOrder(cmb_InsertExpCodeField, btn_InsertExpCodeField);
    QWidget::setTabOrder(btn_InsertExpCodeField, btn_Save);
    QWidget::setTabOrder(btn_Save, btn_Cancel);
    QWidget::setTabOrder(btn_Cancel, btn_Close);
}

QFrame *ZlcExpDsgnDlgForm::buildFormatsFrame()
{
    QFrame *frm_Formats = namedFrame(frm_Main, "frm_Formats");
    frm_Formats->setMinimumHeight(240);
    auto *pLayout = new QHBoxLayout(frm_Formats);
    pLayout->setContentsMargins(0, 0, 0, 0);

    auto *pList = new QVBoxLayout();
    QLabel *pListLabel = namedLabel(frm_Formats, "label", tr("Available formats:"));
    pListLabel->setMinimumHeight(23);
    pList->addWidget(pListLabel);
    auto *pListRow = new QHBoxLayout();
    frm_GridFormats = namedFrame(frm_Formats, "frm_GridFormats");
    frm_GridFormats->setMinimumWidth(250);
    pListRow->addWidget(frm_GridFormats, 1);
    auto *pListButtons = new QVBoxLayout();
    // The order of creation gives the default tab order; the loop below decides the order from top
    // to bottom, which is a different one.
    btn_RemFrmt = iconButton(frm_Formats, "btn_RemFrmt", ":/btns/rem.png", tr("Delete the selected format"));
    btn_EdtFrmt = iconButton(frm_Formats, "btn_EdtFrmt", ":/btns/modify.png", tr("Edit the selected format"));
    btn_AddFrmt = iconButton(frm_Formats, "btn_AddFrmt", ":/btns/add.png", tr("Add a new format"));
    btn_CopyFrmt = iconButton(frm_Formats, "btn_CopyFrmt", ":/btns/copy20x20.png",
                              tr("Create a copy of the selected format"));
    for (QPushButton *pButton : {btn_AddFrmt, btn_EdtFrmt, btn_CopyFrmt, btn_RemFrmt})
        pListButtons->addWidget(pButton);
    // Takes the spare height, so the buttons stay at the top beside the list.
    pListButtons->addStretch(1);
    pListRow->addLayout(pListButtons);
    pList->addLayout(pListRow, 1);
    pLayout->addLayout(pList, 1);

    auto *pParams = new QVBoxLayout();
    QLabel *pParamsLabel = namedLabel(frm_Formats, "label_2", tr("Parameters:"));
    pParamsLabel->setMinimumHeight(23);
    pParams->addWidget(pParamsLabel);
    pParams->addWidget(buildParamsFrame(frm_Formats), 1);
    // With stretch factors 1 and 2 the parameters get about twice the width of the list, as far as
    // the minimum widths allow.
    pLayout->addLayout(pParams, 2);
    return frm_Formats;
}

// Column 0 holds the captions and columns 1 to 3 the inputs. Most inputs span all three; the query
// leaves column 3 to its edit button.
QWidget *ZlcExpDsgnDlgForm::buildParamsFrame(QWidget *pParent)
{
    grb_Params = namedFrame(pParent, "grb_Params");
    grb_Params->setMinimumWidth(568);
    auto *pGrid = new QGridLayout(grb_Params);

    lne_FormatName = new QLineEdit(grb_Params);
    lne_FormatName->setObjectName(QStringLiteral("lne_FormatName"));
    // Tied to the length of the database column, so a name too long to be stored is cut here,
    // whether typed or set by code.
    lne_FormatName->setMaxLength(SchemaLength::Clients_Formats::Name);
    cmb_Usage = choiceCombo(grb_Params, "cmb_Usage");
    // The position in this list is not the stored usage code: "Options menu" is entry 5 but is
    // stored as 6, according to usageCode's description.
    cmb_Usage->addItems({tr("Lots"), tr("Units"), tr("Selected units"), tr("Erasable devices"), tr("Packages"),
                         tr("Options menu")});
    pGrid->addWidget(namedLabel(grb_Params, "lbl_FormatName", tr("Format name:")), 0, 0);
    pGrid->addWidget(lne_FormatName, 0, 1, 1, 3);
    pGrid->addWidget(namedLabel(grb_Params, "lbl_Usage", tr("Usage:")), 1, 0);
    pGrid->addWidget(cmb_Usage, 1, 1, 1, 3);

    edt_SqlQuery = new QPlainTextEdit(grb_Params);
    edt_SqlQuery->setObjectName(QStringLiteral("edt_SqlQuery"));
    edt_SqlQuery->setMaximumWidth(600);
    edt_SqlQuery->setMinimumHeight(49);
    // The text changes only through code. OnEditSqlQuery sets it and then brings the column lists
    // in line with the new result, which direct typing would bypass.
    edt_SqlQuery->setReadOnly(true);
    btn_EditSql = textButton(grb_Params, "btn_EditSql", QStringLiteral("..."));
    btn_EditSql->setMaximumWidth(50);
    btn_EditSql->setToolTip(tr("Edit the SQL Query"));
    // Aligned to the top so that the caption stays level with the first line of the taller query
    // box.
    pGrid->addWidget(namedLabel(grb_Params, "lbl_SqlQuery", tr("SQL query:")), 2, 0, Qt::AlignTop);
    pGrid->addWidget(edt_SqlQuery, 2, 1, 1, 2);
    pGrid->addWidget(btn_EditSql, 2, 3, Qt::AlignTop);

    chk_HeaderVisible = new QCheckBox(tr("Visible"), grb_Params);
    chk_HeaderVisible->setObjectName(QStringLiteral("chk_HeaderVisible"));
    pGrid->addWidget(namedLabel(grb_Params, "lbl_Headerline", tr("Header line:")), 3, 0);
    pGrid->addWidget(chk_HeaderVisible, 3, 1, 1, 3);

    auto *pColour = new QHBoxLayout();
    lne_BackgroundColor = new QLineEdit(grb_Params);
    lne_BackgroundColor->setObjectName(QStringLiteral("lne_BackgroundColor"));
    lne_BackgroundColor->setMaximumWidth(100);
    btn_ColorSample = iconButton(grb_Params, "btn_ColorSample", ":/btns/brush.png", QString());
    lbl_ColorSample = namedLabel(grb_Params, "lbl_ColorSample", tr("SAMPLE"));
    lbl_ColorSample->setMinimumSize(85, 23);
    lbl_ColorSample->setAlignment(Qt::AlignCenter);
    pColour->addWidget(lne_BackgroundColor);
    pColour->addWidget(btn_ColorSample);
    pColour->addWidget(lbl_ColorSample);
    pColour->addStretch(1);
    pGrid->addWidget(namedLabel(grb_Params, "lbl_BackgroundColor", tr("Background color #:")), 4, 0);
    pGrid->addLayout(pColour, 4, 1, 1, 3);

    chk_CompanyLogo = new QCheckBox(tr("Show company logo"), grb_Params);
    chk_CompanyLogo->setObjectName(QStringLiteral("chk_CompanyLogo"));
    chk_CompanyLogo->setToolTip(tr("Insert a company logo in the top left corner of the Excel sheet. The logo is "
                                   "chosen in Options -> Configurations"));
    pGrid->addWidget(chk_CompanyLogo, 5, 1, 1, 3);
    // Column 2 takes the spare width, which widens the query box up to its maximum of 600.
    pGrid->setColumnStretch(2, 1);
    // Row 6 holds nothing; its stretch absorbs spare height and keeps the filled rows together at
    // the top.
    pGrid->setRowStretch(6, 1);
    return grb_Params;
}

// The grid has captions in row 0 and the lists in row 1, with columns for available fields, select
// buttons, selected fields and move buttons.
QGroupBox *ZlcExpDsgnDlgForm::buildDetailsBox()
{
    grb_Details = new QGroupBox(tr("Column details"), frm_Main);
    grb_Details->setObjectName(QStringLiteral("grb_Details"));
    auto *pLayout = new QVBoxLayout(grb_Details);
    auto *pLists = new QGridLayout();

    pLists->addWidget(namedLabel(grb_Details, "lbl_AvailFields", tr("Available fields:")), 0, 0);
    frm_GridAvailFields = namedFrame(grb_Details, "frm_GridAvailFields");
    frm_GridAvailFields->setMinimumWidth(180);
    pLists->addWidget(frm_GridAvailFields, 1, 0);

    QFrame *frm_SelectBtns = namedFrame(grb_Details, "frm_SelectBtns");
    frm_SelectBtns->setMaximumWidth(50);
    auto *pSelect = new QVBoxLayout(frm_SelectBtns);
    pSelect->setContentsMargins(2, 0, 2, 0);
    btn_SelectField = iconButton(frm_SelectBtns, "btn_SelectField", ":/btns/arrow-right.png", tr("Select field"));
    btn_UnselectField =
        iconButton(frm_SelectBtns, "btn_UnselectField", ":/btns/arrow-left.png", tr("Unselect field"));
    // This stretch and the one after the buttons share the spare height, which centres the pair
    // beside the lists.
    pSelect->addStretch(1);
    pSelect->addWidget(btn_SelectField);
    pSelect->addWidget(btn_UnselectField);
    pSelect->addStretch(1);
    pLists->addWidget(frm_SelectBtns, 1, 1);

    pLists->addWidget(namedLabel(grb_Details, "lbl_SelFields", tr("Selected fields:")), 0, 2);
    frm_GridSelFields = namedFrame(grb_Details, "frm_GridSelFields");
    pLists->addWidget(frm_GridSelFields, 1, 2);
    auto *pMove = new QVBoxLayout();
    btn_MoveFieldUp = iconButton(grb_Details, "btn_MoveFieldUp", ":/btns/moveoneup.png", tr("Move one up"));
    btn_MoveFieldDown = iconButton(grb_Details, "btn_MoveFieldDown", ":/btns/moveonedown.png", tr("Move one down"));
    // Replaces the wider minimum set by iconButton, so the column beside the selected fields can
    // be narrow.
    for (QPushButton *pButton : {btn_MoveFieldUp, btn_MoveFieldDown})
        pButton->setMinimumSize(22, 22);
    pMove->addStretch(1);
    pMove->addWidget(btn_MoveFieldUp);
    pMove->addWidget(btn_MoveFieldDown);
    pMove->addStretch(1);
    pLists->addLayout(pMove, 1, 3);
    // Only the selected fields grow with the dialog's width, as their list sits in column 2.
    pLists->setColumnStretch(2, 1);
    pLayout->addLayout(pLists, 1);

    auto *pInsert = new QHBoxLayout();
    pInsert->addWidget(namedLabel(grb_Details, "lbl_InsertExpField", tr("Insert an \"Expanded codes\" field using:")));
    // Left without entries: refillExpandedCodeChoices fills it, because the choices depend on the
    // audit setting and on the fields in the lists.
    cmb_InsertExpCodeField = choiceCombo(grb_Details, "cmb_InsertExpCodeField");
    cmb_InsertExpCodeField->setMinimumWidth(150);
    pInsert->addWidget(cmb_InsertExpCodeField);
    btn_InsertExpCodeField = textButton(grb_Details, "btn_InsertExpCodeField", tr("Insert"));
    pInsert->addWidget(btn_InsertExpCodeField);
    pInsert->addStretch(1);
    btn_InsertTests = textButton(grb_Details, "btn_InsertTests", tr("Insert test results"));
    btn_InsertErasure = textButton(grb_Details, "btn_InsertErasure", tr("Insert storage erasure results"));
    pInsert->addWidget(btn_InsertTests);
    pInsert->addWidget(btn_InsertErasure);
    pLayout->addLayout(pInsert);
    return grb_Details;
}

QFrame *ZlcExpDsgnDlgForm::buildButtonsFrame()
{
    QFrame *frm_Btns = namedFrame(frm_Main, "frm_Btns");
    auto *pLayout = new QHBoxLayout(frm_Btns);
    pLayout->setContentsMargins(2, 4, 2, 4);
    btn_Save = textButton(frm_Btns, "btn_Save", tr("Save"), 90);
    btn_Cancel = textButton(frm_Btns, "btn_Cancel", tr("Cancel"), 90);
    btn_Close = textButton(frm_Btns, "btn_Close", tr("Close"), 90);
    // Placed before the buttons, so it pushes them to the right edge.
    pLayout->addStretch(1);
    pLayout->addWidget(btn_Save);
    pLayout->addWidget(btn_Cancel);
    pLayout->addWidget(btn_Close);
    return frm_Btns;
}
