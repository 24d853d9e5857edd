/*
 * Runs the custom-fields tab: the list of one client kind's fields, the attributes box and the
 * preview. m_nMode drives it: Idle without a field, Viewing with one in focus, Editing or Adding
 * while a transaction is open; updateControls turns the mode into enabled controls. Picking a kind
 * goes through OnClientsChanged to loadFields, which fills the list, focuses a row and rebuilds
 * the preview; OnRowChanged then sets m_nFieldId, the field the attributes box shows. Saving,
 * deleting and moving write to the database first and then load the list again, so the screen
 * follows what is stored.
 */
#include "admin/zlccustfieldsview.h"
#include "admin/zlccustfieldsview_p.h"

#include "admin/zlccustfieldeditor.h"
#include "admin/zlccustfieldspreview.h"
#include "admin/zlccustfieldstransaction.h"

#include "db/schemalengths.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "core/databasehastable.h"
#include "core/sqlerrortext.h"
#include "core/zlcglobal.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxnamedwidget.h"
#include "widgets/zlxqtitangridcfg.h"

namespace {

const int kColumnActivation = 48;

// The caption passes through tr() when the combo box is filled; the code is what the Clients
// column holds and what the preview's logo is named after.
struct ClientKind {
    const char *pCaption;
    const char *pCode;
};

const ClientKind kClientKinds[] = {
    {"PC Vettor", "PCX"},
    {"Mobile Vettor", "MBX"},
    {"HW Vettor Monitors", "HWX-MON"},
    {"HW Vettor Printers", "HWX-PRN"},
    {"HW Vettor Detached Devices", "HWX-DET"},
};

// Clients, Label, Type, Position, Category and StoreIn have no default, so an INSERT has to name
// them, as OnAddField does. InnoDB is what makes the rollback of a cancelled field possible; an
// engine without transactions would keep the half-made row.
const char kCreateCustom[] =
    "CREATE TABLE `Clients_Custom` ("
    "  `FieldID` int(11) NOT NULL AUTO_INCREMENT,"
    "  `Clients` varchar(30) NOT NULL,"
    "  `Label` varchar(30) NOT NULL,"
    "  `Type` int(1) NOT NULL,"
    "  `Position` int(4) NOT NULL,"
    "  `Length` int(4) NOT NULL DEFAULT '0',"
    "  `Mandatory` int(1) NOT NULL DEFAULT '0',"
    "  `Category` varchar(30) NOT NULL,"
    "  `StoreIn` int(1) NOT NULL,"
    "  `Laptop` int(1) NOT NULL DEFAULT '1',"
    "  `Desktop` int(1) NOT NULL DEFAULT '1',"
    "  `AllInOne` int(1) NOT NULL DEFAULT '1',"
    "  `Workstation` int(1) NOT NULL DEFAULT '1',"
    "  `TabletPC` int(1) NOT NULL DEFAULT '1',"
    "  `Server` int(1) NOT NULL DEFAULT '1',"
    "  PRIMARY KEY (`FieldID`)"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

// FieldID refers to Clients_Custom without a foreign key, so the database does not remove choices
// along with their field; OnDelField deletes them itself.
const char kCreateCustomData[] =
    "CREATE TABLE `Clients_CustomData` ("
    "  `ID` int(4) NOT NULL AUTO_INCREMENT,"
    "  `FieldID` int(11) NOT NULL,"
    "  `VLabel` varchar(30) NOT NULL,"
    "  `Value` varchar(60) NOT NULL,"
    "  `Def` int(1) NOT NULL DEFAULT '0',"
    "  PRIMARY KEY (`ID`)"
    ") ENGINE=InnoDB DEFAULT CHARSET=utf8";

QPushButton *textButton(QWidget *pParent, const char *pName, const QString &sText, const QString &sToolTip)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    pButton->setMinimumSize(80, 23);
    pButton->setToolTip(sToolTip);
    return pButton;
}

} // namespace

ZlcCustFieldsView::ZlcCustFieldsView(QWidget *pParent)
    : QWidget(pParent), m_sClient(QStringLiteral("PCX")), m_pForm(std::make_unique<Form>()),
      m_pTransaction(std::make_unique<ZlcCustFieldsTransaction>(this))
{
    // Registers the compiled-in resources before the widgets ask for their icons; from a static
    // library the linker may otherwise leave them out.
    Q_INIT_RESOURCE(zlcmain);
    Q_INIT_RESOURCE(zlcadmin);
    setWindowTitle(tr("Custom fields"));
    widenCustomFieldsParameter();
    // The tables have to be there before createGrids runs its first query on them.
    checkTables();
    buildForm();
    // Takes the Form by reference and works on its widgets, so it comes after buildForm;
    // createGrids and connectSignals call into it, so it comes before them.
    m_pEditor = std::make_unique<ZlcCustFieldEditor>(this, *m_pForm, *m_pTransaction);
    fillReservedCategories();
    fillClients();
    createGrids();
    // Connected after the combo box and the grids are filled, so that filling them does not run
    // the slots half-way. The first load is therefore called by hand, for entry 0 of the box,
    // which is PCX.
    connectSignals();
    OnClientsChanged(0);
    updateControls();
}

ZlcCustFieldsView::~ZlcCustFieldsView()
{
    // A field still open when the tab closes is discarded; nothing else of
    // the program's work shares this transaction.
    m_pTransaction->end(false);
    // The model holds a query on the connections: let it go first.
    m_pFieldsModel->clear();
}

int ZlcCustFieldsView::previewLabelWidth() const
{
    return m_pForm->pPreview->labelWidth();
}

// Turns the untranslated type name into the number used in the Type column: "Text edit" gives 1
// and "Radio buttons" 4. The same numbers are the positions in cmb_FieldTypes. A text that matches
// none of the four, an empty one included, gives 0, the blank entry. The comparison is exact,
// upper and lower case included.
int ZlcCustFieldsView::fieldTypeIndex(const QString &sFieldType)
{
    static const char *const kTypes[] = {"Text edit", "Combobox", "Checkbox", "Radio buttons"};
    for (int nIndex = 0; nIndex < 4; ++nIndex)
        if (sFieldType == QLatin1String(kTypes[nIndex]))
            return nIndex + 1;
    return 0;
}

// ---- start-up steps -------------------------------------------------------

void ZlcCustFieldsView::widenCustomFieldsParameter()
{
    // Runs whenever the tab is built but changes a row once: afterwards Clients reads
    // 'PCX,HWX,MBX' and the condition on 'PCX' no longer matches. A failure is shown and the
    // start-up goes on.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral(
            "update Clients_Params set Clients = 'PCX,HWX,MBX' where Name = 'CustomFields' and Clients = 'PCX'")))
        QMessageBox::critical(nullptr, tr("Stalwen Manager"), sqlErrorText(query.lastError()), QMessageBox::Ok);
}

void ZlcCustFieldsView::checkTables()
{
    // One missing table is enough to bring up the progress box; with both there, the tab opens
    // without it.
    if (!databaseHasTable(QStringLiteral("Clients_Custom")) || !databaseHasTable(QStringLiteral("Clients_CustomData")))
        createCustomFieldTables();
}

void ZlcCustFieldsView::createCustomFieldTables()
{
    // Only what is missing is created: the rows of a table that is there are
    // field definitions in use, or choices that belong to them.
    QProgressDialog progress(tr("Please wait, checking tables..."), QString(), 0, 3, this);
    progress.setObjectName(QStringLiteral("dlg_CheckTables"));
    progress.setCancelButton(nullptr);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(0);
    const struct {
        const char *pTable;
        const char *pDdl;
    } tables[] = {{"Clients_Custom", kCreateCustom}, {"Clients_CustomData", kCreateCustomData}};
    int nStep = 1;
    for (const auto &table : tables) {
        // The steps run ahead of the work: 1 before the first table, 2 before the second, and 3,
        // the maximum, once both are done.
        progress.setValue(nStep++);
        // The statements have no IF NOT EXISTS, so running one for a table that is there would
        // fail and end the loop.
        if (databaseHasTable(QLatin1String(table.pTable)))
            continue;
        QSqlQuery query(ZlcGlobal::sharedDatabase());
        if (!query.exec(QLatin1String(table.pDdl))) {
            // The window-modal progress box goes first, so that it does not stand in the way of
            // the message. Returning leaves a later table uncreated; checkTables tries again the
            // next time the tab is built.
            progress.close();
            QMessageBox::critical(this, tr("Stalwen Manager"), sqlErrorText(query.lastError()), QMessageBox::Ok);
            return;
        }
    }
    progress.setValue(3);
    progress.close();
}

void ZlcCustFieldsView::fillClients()
{
    // The code travels as item data, so OnClientsChanged reads it back by index, whatever language
    // the caption is in.
    for (const ClientKind &kind : kClientKinds)
        m_pForm->cmb_Clients->addItem(tr(kind.pCaption), QLatin1String(kind.pCode));
}

// ---- the form -------------------------------------------------------------

void ZlcCustFieldsView::buildForm()
{
    setObjectName(QStringLiteral("ZlcCustFieldsView"));
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pForm->spl_Main = new QSplitter(Qt::Horizontal, this);
    m_pForm->spl_Main->setObjectName(QStringLiteral("spl_Main"));
    // The splitter keeps its widgets in the order they are added, and setSizes gives its widths in
    // that order: 250 to this pane and 1024 to the preview.
    m_pForm->spl_Main->addWidget(buildEditorPane());
    m_pForm->pPreview = new ZlcCustFieldsPreview(m_pForm->spl_Main);
    m_pForm->spl_Main->addWidget(m_pForm->pPreview);
    m_pForm->spl_Main->setSizes({250, 1024});
    pLayout->addWidget(m_pForm->spl_Main);
}

QWidget *ZlcCustFieldsView::buildEditorPane()
{
    QFrame *pPane = zlxNamedWidget<QFrame>(this, "frm_NewFields");
    auto *pLayout = new QVBoxLayout(pPane);
    auto *pClients = new QHBoxLayout();
    pClients->addWidget(zlxNamedWidget<QLabel>(pPane, "lbl_Clients", tr("Clients:")));
    m_pForm->cmb_Clients = new QComboBox(pPane);
    m_pForm->cmb_Clients->setObjectName(QStringLiteral("cmb_Clients"));
    pClients->addWidget(m_pForm->cmb_Clients, 1);
    pLayout->addLayout(pClients);
    pLayout->addWidget(buildFieldsFrame(pPane), 1);
    // Stretch 2 against the list's 1 gives the attributes box two thirds of the height to share
    // out.
    pLayout->addWidget(buildAttributesBox(pPane), 2);
    return pPane;
}

QWidget *ZlcCustFieldsView::buildFieldsFrame(QWidget *pParent)
{
    m_pForm->frm_TblFields = zlxNamedWidget<QFrame>(pParent, "frm_TblFields");
    auto *pLayout = new QHBoxLayout(m_pForm->frm_TblFields);
    pLayout->setContentsMargins(0, 0, 0, 0);
    m_pForm->grd_Fields = new Grid(m_pForm->frm_TblFields);
    m_pForm->grd_Fields->setObjectName(QStringLiteral("grd_Fields"));
    m_pForm->grd_Fields->setViewType(Grid::TableView);
    m_pForm->pFieldsView = m_pForm->grd_Fields->tableView();
    pLayout->addWidget(m_pForm->grd_Fields, 1);
    auto *pButtons = new QVBoxLayout();
    // The buttons hang on the frame, not on the grid: updateControls disables the grid as a whole
    // while a field is open, but sets each button by its own rule.
    m_pForm->btn_NewField = zlxNamedIconButton(m_pForm->frm_TblFields, "btn_NewField", ":/btns/add.png", tr("Add a new custom field"));
    m_pForm->btn_EditField = zlxNamedIconButton(m_pForm->frm_TblFields, "btn_EditField", ":/btns/modify.png", tr("Edit the selected field"));
    m_pForm->btn_DelField = zlxNamedIconButton(m_pForm->frm_TblFields, "btn_DelField", ":/btns/rem.png", tr("Delete the selected field"));
    m_pForm->btn_FieldUp =
        zlxNamedIconButton(m_pForm->frm_TblFields, "btn_FieldUp", ":/btns/moveoneup.png", tr("Move the selected field up"));
    m_pForm->btn_FieldDown =
        zlxNamedIconButton(m_pForm->frm_TblFields, "btn_FieldDown", ":/btns/moveonedown.png", tr("Move the selected field down"));
    for (QPushButton *pButton : {m_pForm->btn_NewField, m_pForm->btn_EditField, m_pForm->btn_DelField, m_pForm->btn_FieldUp, m_pForm->btn_FieldDown})
        pButtons->addWidget(pButton);
    pButtons->addStretch(1);
    pLayout->addLayout(pButtons);
    return m_pForm->frm_TblFields;
}

QGroupBox *ZlcCustFieldsView::buildAttributesBox(QWidget *pParent)
{
    auto *pBox = new QGroupBox(tr("FIELD ATTRIBUTES"), pParent);
    pBox->setObjectName(QStringLiteral("frm_FieldAttrs"));
    auto *pLayout = new QVBoxLayout(pBox);
    auto *pGrid = new QGridLayout();
    m_pForm->lbl_PositionVal = zlxNamedWidget<QLabel>(pBox, "lbl_PositionVal", QString());
    m_pForm->cmb_FieldTypes = new QComboBox(pBox);
    m_pForm->cmb_FieldTypes->setObjectName(QStringLiteral("cmb_FieldTypes"));
    // The order is fixed by the Type numbers: index 0 is blank, and 1 to 4 match fieldTypeIndex()
    // and the CASE in loadFields. A new type has to take the same number in all three places.
    m_pForm->cmb_FieldTypes->addItems({QString(), tr("Text edit"), tr("Combobox"), tr("Checkbox"), tr("Radio buttons")});
    m_pForm->sbx_FieldLength = new QSpinBox(pBox);
    m_pForm->sbx_FieldLength->setObjectName(QStringLiteral("sbx_FieldLength"));
    // A spin box pulls values into its range, so a Length of 0, as OnAddField inserts it, would
    // read 10 here.
    m_pForm->sbx_FieldLength->setRange(10, 99);
    m_pForm->lne_FieldLabel = new QLineEdit(pBox);
    m_pForm->lne_FieldLabel->setObjectName(QStringLiteral("lne_FieldLabel"));
    // Stops the typing at the length that SchemaLength gives for the column; if the size in
    // kCreateCustom changes, that constant has to follow.
    m_pForm->lne_FieldLabel->setMaxLength(SchemaLength::Clients_Custom::Label);
    m_pForm->lne_DeviceCategory = new QLineEdit(pBox);
    m_pForm->lne_DeviceCategory->setObjectName(QStringLiteral("lne_DeviceCategory"));
    m_pForm->lne_DeviceCategory->setMaxLength(SchemaLength::Clients_Custom::Category);
    m_pForm->cmb_StoreIn = new QComboBox(pBox);
    m_pForm->cmb_StoreIn->setObjectName(QStringLiteral("cmb_StoreIn"));
    m_pForm->cmb_StoreIn->addItems({QString(), QStringLiteral("Manufacturer"), QStringLiteral("Model"), QStringLiteral("Serial"),
                           QStringLiteral("Size"), QStringLiteral("Speed"), QStringLiteral("Info1"),
                           QStringLiteral("Info2"), QStringLiteral("Info3")});
    m_pForm->cbx_Mandatory = zlxNamedWidget<QCheckBox>(pBox, "cbx_Mandatory", QString());
    // Built after the inputs, because it copies their pointers. The order here is the order on the
    // screen.
    const struct {
        const char *pName;
        QString sText;
        QWidget *pInput;
    } rows[] = {
        {"lbl_Position", tr("Position:"), m_pForm->lbl_PositionVal},   {"lbl_FieldType", tr("Field type:"), m_pForm->cmb_FieldTypes},
        {"lbl_Length", tr("Length:"), m_pForm->sbx_FieldLength},       {"lbl_FieldLabel", tr("Field label:"), m_pForm->lne_FieldLabel},
        {"lbl_Category", tr("Device category:"), m_pForm->lne_DeviceCategory},
        {"lbl_StoreIn", tr("Store value in:"), m_pForm->cmb_StoreIn}, {"lbl_Mandatory", tr("Mandatory:"), m_pForm->cbx_Mandatory},
    };
    int nRow = 0;
    for (const auto &row : rows) {
        pGrid->addWidget(zlxNamedWidget<QLabel>(pBox, row.pName, row.sText), nRow, 0);
        // nRow moves on in this second call, so that a caption and its input share a row.
        pGrid->addWidget(row.pInput, nRow++, 1);
    }
    pGrid->setColumnStretch(1, 1);
    pLayout->addLayout(pGrid);
    pLayout->addWidget(zlxNamedWidget<QLabel>(pBox, "lbl_Choises", tr("Choices for comboboxes and radio buttons:")));
    pLayout->addWidget(buildChoicesFrame(pBox), 1);
    m_pForm->lblProdTypes = zlxNamedWidget<QLabel>(pBox, "lblProdTypes", tr("This field must be enabled for these product types:"));
    pLayout->addWidget(m_pForm->lblProdTypes);
    pLayout->addWidget(buildProductTypesFrame(pBox));
    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    m_pForm->btn_Save = textButton(pBox, "btn_Save", tr("Save"), tr("Save changes to this field"));
    m_pForm->btn_Cancel = textButton(pBox, "btn_Cancel", tr("Cancel"), tr("Discard changes to this field"));
    pButtons->addWidget(m_pForm->btn_Save);
    pButtons->addWidget(m_pForm->btn_Cancel);
    pLayout->addLayout(pButtons);
    return pBox;
}

QWidget *ZlcCustFieldsView::buildChoicesFrame(QWidget *pParent)
{
    auto *pHolder = new QWidget(pParent);
    auto *pLayout = new QHBoxLayout(pHolder);
    pLayout->setContentsMargins(0, 0, 0, 0);
    // This frame holds just the grid. The three buttons belong to pHolder, so disabling or hiding
    // the frame leaves them as they are, and they need switching of their own.
    m_pForm->frm_TblChoices = zlxNamedWidget<QFrame>(pHolder, "frm_TblChoices");
    auto *pGridLayout = new QVBoxLayout(m_pForm->frm_TblChoices);
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    m_pForm->grd_Choices = new Grid(m_pForm->frm_TblChoices);
    m_pForm->grd_Choices->setObjectName(QStringLiteral("grd_Choices"));
    m_pForm->grd_Choices->setViewType(Grid::TableView);
    m_pForm->pChoicesView = m_pForm->grd_Choices->tableView();
    pGridLayout->addWidget(m_pForm->grd_Choices);
    pLayout->addWidget(m_pForm->frm_TblChoices, 1);
    auto *pButtons = new QVBoxLayout();
    m_pForm->btn_NewChoice = zlxNamedIconButton(pHolder, "btn_NewChoice", ":/btns/add.png", tr("Add a new custom field"));
    m_pForm->btn_EditChoice =
        zlxNamedIconButton(pHolder, "btn_EditChoice", ":/btns/modify.png", tr("Edit the selected custom field"));
    m_pForm->btn_DelChoice = zlxNamedIconButton(pHolder, "btn_DelChoice", ":/btns/rem.png", tr("Delete the selected custom field"));
    for (QPushButton *pButton : {m_pForm->btn_NewChoice, m_pForm->btn_EditChoice, m_pForm->btn_DelChoice})
        pButtons->addWidget(pButton);
    pButtons->addStretch(1);
    pLayout->addLayout(pButtons);
    return pHolder;
}

QWidget *ZlcCustFieldsView::buildProductTypesFrame(QWidget *pParent)
{
    m_pForm->frm_EnableProdTypes = zlxNamedWidget<QFrame>(pParent, "frm_EnableProdTypes");
    auto *pLayout = new QGridLayout(m_pForm->frm_EnableProdTypes);
    m_pForm->cbx_SelUnselAll = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_SelUnselAll", tr("Select / unselect all"));
    m_pForm->cbx_EnblDesktop = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_EnblDesktop", tr("DESKTOP"));
    m_pForm->cbx_EnblWorkst = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_EnblWorkst", tr("WORKSTATION"));
    m_pForm->cbx_EnblAllInOne = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_EnblAllInOne", tr("ALL IN ONE"));
    m_pForm->cbx_EnblTabletPC = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_EnblTabletPC", tr("TABLET PC"));
    m_pForm->cbx_EnblLaptop = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_EnblLaptop", tr("LAPTOP"));
    m_pForm->cbx_EnblServer = zlxNamedWidget<QCheckBox>(m_pForm->frm_EnableProdTypes, "cbx_EnblServer", tr("SERVER"));
    pLayout->addWidget(m_pForm->cbx_SelUnselAll, 0, 0, 1, 2);
    const QCheckBox *const boxes[] = {m_pForm->cbx_EnblDesktop, m_pForm->cbx_EnblWorkst, m_pForm->cbx_EnblAllInOne,
                                      m_pForm->cbx_EnblTabletPC, m_pForm->cbx_EnblLaptop, m_pForm->cbx_EnblServer};
    int nIndex = 0;
    for (const QCheckBox *pBox : boxes) {
        // Two boxes to a row, below the select-all box that spans row 0: index 3, TABLET PC, lands
        // in row 1 + 3 / 2 = 2, column 1, and index 5, SERVER, in row 3, column 1. addWidget takes
        // a non-const pointer, hence the cast.
        pLayout->addWidget(const_cast<QCheckBox *>(pBox), 1 + nIndex / 2, nIndex % 2);
        ++nIndex;
    }
    return m_pForm->frm_EnableProdTypes;
}

void ZlcCustFieldsView::connectSignals()
{
    // QOverload picks the version with the index; in Qt 5 the signal also exists with a QString.
    connect(m_pForm->cmb_Clients, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcCustFieldsView::OnClientsChanged);
    connect(m_pForm->pFieldsView, &GridTableView::focusRowChanged, this, &ZlcCustFieldsView::OnRowChanged);
    m_pEditor->connectInputs();
    const struct {
        QPushButton *pButton;
        void (ZlcCustFieldsView::*pSlot)();
    } buttons[] = {
        {m_pForm->btn_NewField, &ZlcCustFieldsView::OnAddField},     {m_pForm->btn_EditField, &ZlcCustFieldsView::OnEditField},
        {m_pForm->btn_DelField, &ZlcCustFieldsView::OnDelField},     {m_pForm->btn_FieldUp, &ZlcCustFieldsView::OnMoveUp},
        {m_pForm->btn_FieldDown, &ZlcCustFieldsView::OnMoveDown},    {m_pForm->btn_Save, &ZlcCustFieldsView::OnSave},
        {m_pForm->btn_Cancel, &ZlcCustFieldsView::OnCancel},
    };
    for (const auto &button : buttons)
        connect(button.pButton, &QPushButton::clicked, this, button.pSlot);
}

// ---- grids ----------------------------------------------------------------

void ZlcCustFieldsView::createGrids()
{
    m_pFieldsModel = new QSqlQueryModel(this);
    m_pForm->pFieldsView->setModel(m_pFieldsModel);
    m_pEditor->bindChoices();
    for (GridTableView *pView : {m_pForm->pFieldsView, m_pForm->pChoicesView}) {
        ZlxQtitanGridCfg::setupGridOptions(pView, false, true, true);
        // The rows must stay in the order of the query: moving a field and focusing a newly added
        // one both take the row number as the place by Position, which a list sorted by another
        // column would break.
        pView->setSortingEnabled(false);
    }
    // The first runs find nothing: an empty code and no field.
    m_sClient.clear();
    // A query without rows still brings its columns, so the grid gets its layout here. loadFields
    // also reaches into the editor and the preview, which therefore have to exist by now.
    loadFields();
    m_nFieldId = 0;
    m_pEditor->loadChoices();
    m_sClient = QStringLiteral("PCX");
}

void ZlcCustFieldsView::setupFieldColumns()
{
    GridTableView *pView = m_pForm->pFieldsView;
    // Runs after each rebindCustFieldsGrid, because binding a model anew brings new columns
    // without these settings.
    ZlxQtitanGridCfg::setupColumns(pView, kColumnActivation);
    ZlxQtitanGridCfg::resetColumnEditors(pView);
    ZlxQtitanGridCfg::applyGridPalette(pView);
    // Hidden from the user but needed in the query: fieldIdAt reads it from the model.
    if (GridTableColumn *pId = pView->columnByName(QStringLiteral("FieldID")))
        pId->setVisible(false);
    if (GridTableColumn *pPosition = pView->columnByName(QStringLiteral("Position"))) {
        pPosition->setMinWidth(80);
        pPosition->setMaxWidth(80);
        pPosition->setWidth(80);
    }
}

// ---- the list -------------------------------------------------------------

void rebindCustFieldsGrid(GridTableView *pView, QSqlQueryModel *pModel)
{
    // A new query can bring other columns, which the grid only reads when a
    // model is bound; the focus is set by the caller afterwards.
    const QSignalBlocker blocker(pView);
    // The grid has no rows between these two calls. Without the blocker, a focusRowChanged sent at
    // that point would take OnRowChanged into its branch for no row, which sets m_nFieldId to 0
    // and the mode to Idle.
    pView->setModel(nullptr);
    pView->setModel(pModel);
}

void ZlcCustFieldsView::loadFields()
{
    // Reads the shared connection, not the tab's own, so OnSave calls this after the commit; rows
    // still inside the open transaction would normally not be found here.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT FieldID, Position, Label,  CASE Type WHEN 1 THEN 'Text edit' WHEN 2 THEN "
                                 "'Combobox'  WHEN 3 THEN 'Checbox' WHEN 4 THEN 'Radio buttons' ELSE '' END AS Type,  "
                                 "Category FROM Clients_Custom where Clients = :clients ORDER BY Position "));
    query.bindValue(QStringLiteral(":clients"), m_sClient);
    query.exec();
    m_pFieldsModel->setQuery(query);
    rebindCustFieldsGrid(m_pForm->pFieldsView, m_pFieldsModel);
    setupFieldColumns();
    // A failed query ends up here as well, since the model then has no rows. There is no row to
    // focus, so what OnRowChanged does for an empty list is done in place.
    if (m_pForm->pFieldsView->rowCount() == 0) {
        m_nMode = Idle;
        m_nFieldId = 0;
        loadFieldAttributes();
        updateControls();
    } else {
        // Set before the focus moves, because OnRowChanged returns at once in Editing and Adding.
        m_nMode = Viewing;
        focusFieldRow(0);
    }
    buildPreview();
}

void ZlcCustFieldsView::buildPreview()
{
    m_pForm->pPreview->rebuild(m_sClient);
}

void ZlcCustFieldsView::OnSetTabs()
{
    m_pForm->pPreview->showClient(m_sClient);
}

void ZlcCustFieldsView::fillReservedCategories()
{
    m_pEditor->fillReservedCategories();
}

void ZlcCustFieldsView::loadFieldAttributes()
{
    m_pEditor->loadAttributes();
}

bool ZlcCustFieldsView::validateField()
{
    return m_pEditor->validate();
}

void ZlcCustFieldsView::focusFieldRow(int nRow)
{
    // A focus that is already there moves nothing and tells nothing.
    m_pForm->pFieldsView->setFocusedRow(nRow);
    // Called by hand for that case. When the focus did move and the signal has already run the
    // slot, the second run loads the same field again and changes nothing.
    OnRowChanged(-1, m_pForm->pFieldsView->focusedRow());
}

quint32 ZlcCustFieldsView::fieldIdAt(int nRow) const
{
    // nRow counts rows of the grid; modelRow translates it into a row of the model. A model row
    // that does not exist gives an empty value and so 0, the id that stands for no field.
    return m_pFieldsModel->record(m_pForm->pFieldsView->modelRow(nRow)).value(QStringLiteral("FieldID")).toUInt();
}

int ZlcCustFieldsView::fieldPositionAt(int nRow) const
{
    return m_pFieldsModel->record(m_pForm->pFieldsView->modelRow(nRow)).value(QStringLiteral("Position")).toInt();
}

void ZlcCustFieldsView::OnRowChanged(int nOldRow, int nNewRow)
{
    Q_UNUSED(nOldRow);
    if (m_nMode == Editing || m_nMode == Adding)
        return; // the list is locked while a field is open
    // Callers may pass focusedRow() unchecked: a row outside the list, such as a negative one,
    // gives field 0 and Idle.
    if (nNewRow >= 0 && nNewRow < m_pForm->pFieldsView->rowCount()) {
        m_nFieldId = fieldIdAt(nNewRow);
        m_nMode = Viewing;
    } else {
        m_nFieldId = 0;
        m_nMode = Idle;
    }
    loadFieldAttributes();
    updateControls();
}

void ZlcCustFieldsView::OnClientsChanged(int nIdx)
{
    m_sClient = m_pForm->cmb_Clients->itemData(nIdx).toString();
    // Sets up the tab row, band and logo for the new code; the fields themselves follow in
    // loadFields, which ends by rebuilding the preview for the same code.
    OnSetTabs();
    loadFields();
    const bool bPc = m_sClient == QLatin1String("PCX");
    // Product types are offered for PCX alone. For the other kinds the label and the boxes are
    // hidden, but their state is not touched here.
    m_pForm->lblProdTypes->setVisible(bPc);
    m_pForm->frm_EnableProdTypes->setVisible(bPc);
}

// ---- the mode -------------------------------------------------------------

void ZlcCustFieldsView::updateControls()
{
    // Works out the whole state anew from the mode and the focused row. Calling it again does no
    // harm, but it has to be called after either of them changes.
    const bool bOpen = m_nMode == Editing || m_nMode == Adding;
    const int nRow = m_pForm->pFieldsView->focusedRow();
    const bool bRow = nRow >= 0 && nRow < m_pForm->pFieldsView->rowCount();
    m_pForm->grd_Fields->setEnabled(!bOpen);
    m_pForm->cmb_Clients->setEnabled(!bOpen);
    m_pForm->btn_NewField->setEnabled(!bOpen);
    m_pForm->btn_Save->setEnabled(bOpen);
    m_pForm->btn_Cancel->setEnabled(bOpen);
    m_pForm->btn_EditField->setEnabled(m_nMode == Viewing);
    m_pForm->btn_DelField->setEnabled(m_nMode == Viewing);
    // With three fields, row 0 can go down, row 1 both ways and row 2 up; with a single field
    // neither button is enabled.
    m_pForm->btn_FieldUp->setEnabled(!bOpen && bRow && nRow > 0);
    m_pForm->btn_FieldDown->setEnabled(!bOpen && bRow && nRow < m_pForm->pFieldsView->rowCount() - 1);
    m_pEditor->updateInputs();
}

void ZlcCustFieldsView::OnAddField()
{
    if (m_nMode != Idle && m_nMode != Viewing)
        return;
    // begin() has shown the reason itself, and the mode is still untouched, so the tab goes on as
    // before.
    if (!m_pTransaction->begin())
        return;
    // Set before clearSelection, so that OnRowChanged ignores a change of focus that may come from
    // it. The id 0 then makes the attributes box show empty inputs.
    m_nMode = Adding;
    m_pForm->pFieldsView->clearSelection();
    m_nFieldId = 0;
    loadFieldAttributes();
    updateControls();
    QSqlQuery query(m_pTransaction->current());
    // The row goes in at once, with neutral values, so that choices added before Save have a
    // FieldID to refer to. It lives inside the tab's transaction, so Cancel takes it away again.
    // Position remains 0 until OnSave works out its place.
    query.prepare(QStringLiteral(
        "INSERT INTO Clients_Custom (Clients, Label, Type, Position, Length, Mandatory, Category, StoreIn, Laptop, "
        "Desktop, AllInOne, Workstation, TabletPC, Server) VALUES (:clients, '', 0, 0, 0, 0, '', 0, 0, 0, 0, 0, 0, 0)"));
    query.bindValue(QStringLiteral(":clients"), m_sClient);
    if (query.exec())
        m_nFieldId = query.lastInsertId().toUInt();
    m_pForm->cmb_FieldTypes->setFocus();
}

void ZlcCustFieldsView::OnEditField()
{
    // The mode is tested first, so no transaction is started unless a field is in view. The field
    // keeps its id and its inputs; what changes is the mode.
    if (m_nMode != Viewing || !m_pTransaction->begin())
        return;
    m_nMode = Editing;
    updateControls();
    m_pForm->cmb_FieldTypes->setFocus();
}

void ZlcCustFieldsView::OnSave()
{
    if ((m_nMode != Editing && m_nMode != Adding) || !validateField())
        return;
    // The list was loaded before the new row was inserted, so rowCount() does not count it: with 4
    // fields listed, the new one gets position 5. An edited field keeps the position it has.
    const int nPosition = m_nMode == Adding ? m_pForm->pFieldsView->rowCount() + 1
                                            : fieldPositionAt(m_pForm->pFieldsView->focusedRow());
    if (!m_pEditor->save(nPosition))
        return;
    // Read before the mode is overwritten. The new field was given a position after the listed
    // ones and so comes last, which is where the focus goes; loadFields by itself leaves it on row
    // 0.
    const bool bAdded = m_nMode == Adding;
    m_nMode = Viewing;
    loadFields();
    if (bAdded)
        focusFieldRow(m_pForm->pFieldsView->rowCount() - 1);
}

void ZlcCustFieldsView::OnCancel()
{
    if (m_nMode != Editing && m_nMode != Adding)
        return;
    // Comes before the inputs are loaded again: end() clears the flag that sends the tab's reads
    // through its own connection. The list needs no reload, since it was not refreshed while the
    // field was open.
    m_pTransaction->end(false);
    const bool bAdded = m_nMode == Adding;
    m_nMode = Viewing;
    // Editing left the focus where it was, so the same row is read again. Adding cleared the
    // selection, so the first row takes over, or no field at all if the list is empty.
    if (!bAdded) {
        OnRowChanged(0, m_pForm->pFieldsView->focusedRow());
    } else if (m_pForm->pFieldsView->rowCount() > 0) {
        focusFieldRow(0);
    } else {
        m_nMode = Idle;
        m_nFieldId = 0;
        loadFieldAttributes();
        updateControls();
    }
}

// ---- deleting and moving --------------------------------------------------

void ZlcCustFieldsView::OnDelField()
{
    if (m_nMode != Viewing)
        return;
    if (QMessageBox::question(this, tr("Stalwen Manager"), tr("Delete this field, are you sure?"),
                              QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    // Read while the field is still in the list; the last statement closes the gap behind it. With
    // positions 1 to 5, deleting 2 turns 3, 4 and 5 into 2, 3 and 4. The condition on Clients
    // leaves the numbering of the other kinds alone.
    const int nPosition = fieldPositionAt(m_pForm->pFieldsView->focusedRow());
    // One unit: a failure leaves neither a gap in Position nor orphan choices.
    m_pTransaction->run({
        {QStringLiteral("DELETE FROM Clients_Custom WHERE FieldID = ?"), {m_nFieldId}},
        {QStringLiteral("DELETE FROM Clients_CustomData WHERE FieldID = ?"), {m_nFieldId}},
        {QStringLiteral("UPDATE Clients_Custom SET Position = Position - 1 WHERE Position > ? and Clients = ?"),
         {nPosition, m_sClient}},
    });
    // Runs whether or not the batch went through. After a rollback the field is simply listed
    // again, and run() has already shown the error.
    loadFields();
}

// Moves the focused field one row, -1 up or 1 down, by exchanging Position with its neighbour.
// With fields at positions 2 and 3, moving the second one up writes 2 to it and 3 to the other.
// The stored numbers change hands instead of being counted up or down, so a gap between them does
// no harm.
void ZlcCustFieldsView::moveField(int nStep)
{
    const int nRow = m_pForm->pFieldsView->focusedRow();
    const int nOther = nRow + nStep;
    if (m_nMode == Editing || m_nMode == Adding || nRow < 0 || nOther < 0 || nOther >= m_pForm->pFieldsView->rowCount())
        return;
    // These four values are read first, because loadFields replaces the rows they come from.
    const int nPosition = fieldPositionAt(nRow);
    const quint32 nFieldId = fieldIdAt(nRow);
    const int nOtherPosition = fieldPositionAt(nOther);
    const quint32 nOtherFieldId = fieldIdAt(nOther);
    const QString sSwap = QStringLiteral("UPDATE Clients_Custom SET Position = ? WHERE FieldID = ? ");
    // Both updates or neither: one alone would leave two fields on the same position.
    const bool bMoved = m_pTransaction->run({{sSwap, {nOtherPosition, nFieldId}}, {sSwap, {nPosition, nOtherFieldId}}});
    loadFields();
    // The focus goes along with the moved field, so repeated clicks carry it further. After a
    // failure it stays on row 0, where loadFields put it.
    if (bMoved)
        focusFieldRow(nOther);
}

void ZlcCustFieldsView::OnMoveUp()
{
    // The list is ordered by ascending Position, so up means the row before.
    moveField(-1);
}

void ZlcCustFieldsView::OnMoveDown()
{
    moveField(1);
}
