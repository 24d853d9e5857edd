// The tables tab: its form, the table list, loading a table with its column
// set-up, the defect-code filters and owner choice, adding and removing
// rows, and the buttons of the defect-code transfers.
#include "admin/zlctablesview.h"

#include "admin/zlcdefectcodetransfer.h"
#include "core/zlcglobal.h"
#include "db/schemalengths.h"
#include "defects/clientkindsmodel.h"
#include "defects/zlcadddefectcodedlg.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxnamedwidget.h"
#include "widgets/zlxqtitangridcfg.h"

#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlDriver>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QSqlTableModel>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <limits>

namespace {

// The lower end of the full range is written as -kFullRange, because numeric_limits<double>::min()
// is the smallest positive value and not the most negative one.
const double kFullRange = std::numeric_limits<double>::max();
const int kColumnWidth = 120;
const int kAnyActivation = 0x3FF;
// IDs 1 to 13 of the product types are built in: 13 is locked, 14 can be edited and deleted. The
// editing lock and the delete check both use this limit.
const int kLockedProductTypes = 13;

const char kDefectCodes[] = "Defect codes";
const char kProductTypes[] = "Product types";
const char kManufacturers[] = "Manufacturers";
const char kCommonOwner[] = "COMMON";
const char kCustomPrefix[] = "Cust_";
const char kAgentLog[] = "Cust_UVKLog";

// One entry of the table list: the text shown in the combo box and the database table that
// tableNameFor finds for it.
struct ShownTable {
    const char *pShown;
    const char *pTable;
    bool bOptional; // listed only when the table exists
};

// The order here is the order in the combo box, between the defect codes, which have an entry of
// their own because their table depends on the owner, and the custom tables.
const ShownTable kTables[] = {
    {"Audit grades", "Clients_Grade", false},
    {"Localizations", "Clients_Localizations", false},
    {"Manufacturers", "Clients_Manufacturers", false},
    {"Android devices", "Clients_Mbxndr", false},
    {"Apple devices", "Clients_Mbxapl", false},
    {"Apple colors", "Clients_Mbxcolors", true},
    {"Operating systems", "Clients_Os", false},
    {"Product types", "Clients_Products", false},
    {"Display size conversion", "Clients_Dsps", false},
    {"Display size & resolution", "Clients_Display", false},
    {"Clients_Mbxpis", "Clients_Mbxpis", true},
    {"Custom product types", "Clients_Type", false},
};

// Columns of the fixed tables: name, editor, editable, visible, and for
// numeric editors the decimals and range (a zero range is the full one).
struct FixedColumn {
    const char *pTable;
    const char *pColumn;
    GridEditorKind kind;
    bool bEditable;
    bool bVisible;
    int nDecimals;
    double dMaximum;
};

const GridEditorKind kText = GridEditorKind::Text;
const GridEditorKind kNumber = GridEditorKind::Numeric;
const GridEditorKind kCheck = GridEditorKind::CheckBox;

// A listed column that the database lacks is skipped by setupColumn, so an entry may be ahead of
// an older database. A table column missing from this list gets no set-up from setupFixedColumns.
const FixedColumn kFixedColumns[] = {
    {"Clients_Grade", "Name", kText, true, true, -1, 0},
    {"Clients_Localizations", "Name", kText, true, true, -1, 0},
    {"Clients_Localizations", "Code", kText, true, true, -1, 0},
    {"Clients_Localizations", "Frequent", kCheck, true, true, -1, 0},
    {"Clients_Manufacturers", "Name", kText, true, true, -1, 0},
    {"Clients_Manufacturers", "Frequent", kCheck, true, true, -1, 0},
    {"Clients_Mbxndr", "Manufacturer", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "Model", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "PartNumber", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "ProcName", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "ProcSpeed", kNumber, true, true, -1, 0},
    {"Clients_Mbxndr", "ProcCores", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "RamSize", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "LcdSize", kText, true, true, -1, 0},
    {"Clients_Mbxndr", "LcdRes", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "Manufacturer", kText, false, false, -1, 0},
    {"Clients_Mbxapl", "Model", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "PartNumber", kText, false, true, -1, 0},
    {"Clients_Mbxapl", "ProcName", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "ProcSpeed", kNumber, true, true, -1, 0},
    {"Clients_Mbxapl", "ProcCores", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "RamSize", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "LcdSize", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "LcdRes", kText, true, true, -1, 0},
    {"Clients_Mbxapl", "Ignored", kCheck, false, false, -1, 0},
    {"Clients_Mbxapl", "Verified", kCheck, false, false, -1, 0},
    {"Clients_Mbxapl", "FileName", kText, false, false, -1, 0},
    {"Clients_Os", "Name", kText, true, true, -1, 0},
    {"Clients_Products", "Name", kText, true, true, -1, 0},
    {"Clients_Products", "Clients", kText, true, true, -1, 0},
    {"Clients_Dsps", "Detected", kNumber, true, true, 1, 99.9},
    {"Clients_Dsps", "Edited", kNumber, true, true, 1, 99.9},
    {"Clients_Display", "Manufacturer", kText, false, true, -1, 0},
    {"Clients_Display", "Model", kText, false, true, -1, 0},
    {"Clients_Display", "PartNumber", kText, false, true, -1, 0},
    {"Clients_Display", "Size", kText, true, true, -1, 0},
    {"Clients_Display", "Resolution", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Schema", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "ShortName", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Name", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Info1", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Info2", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Info3", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Price", kNumber, true, true, -1, 0},
    {"Clients_Mbxpis", "Order", kText, true, true, -1, 0},
    {"Clients_Mbxpis", "Enabled", kCheck, true, true, -1, 0},
    {"Clients_Mbxcolors", "Name", kText, true, true, -1, 0},
    {"Clients_Type", "Manufacturer", kText, true, true, -1, 0},
    {"Clients_Type", "Model", kText, true, true, -1, 0},
    {"Clients_Type", "Type", kText, true, true, -1, 0},
};

// What a cell of the table's column may hold; the model names its table
// quoted, and an owner's defect codes table is a copy of the common one.
int schemaLength(QString sTable, const QString &sColumn)
{
    sTable.remove(QLatin1Char('`'));
    if (sTable.startsWith(QLatin1String("Clients_Errors")))
        sTable = QStringLiteral("Clients_Errors");
    return SchemaLength::of(sTable.toLatin1().constData(), sColumn.toLatin1().constData());
}

QComboBox *namedCombo(QWidget *pParent, const char *pName, int nMinWidth)
{
    auto *pCombo = new QComboBox(pParent);
    pCombo->setObjectName(QLatin1String(pName));
    pCombo->setMinimumSize(nMinWidth, 23);
    return pCombo;
}

// An editable combo whose text cannot be typed: the list is the only choice.
void lockTyping(QComboBox *pCombo)
{
    pCombo->setEditable(true);
    pCombo->lineEdit()->setReadOnly(true);
}

} // namespace

// The widgets of the tab. The pointers do not own anything: each widget has a Qt parent that
// deletes it, and the pointers are null until buildForm has run.
struct ZlcTablesView::Form
{
    QFrame *frm_Options = nullptr;
    QFrame *frm_Main = nullptr;
    QFrame *frm_ErrCodeCombos = nullptr;
    QLabel *lbl_Table = nullptr;
    QComboBox *cmb_TableName = nullptr;
    QLabel *lbl_Client = nullptr;
    QComboBox *cmb_Client = nullptr;
    QLabel *lbl_Area = nullptr;
    QComboBox *cmb_Area = nullptr;
    QLabel *lbl_Owner = nullptr;
    QComboBox *cmb_Owners = nullptr;
    QPushButton *btn_AddRow = nullptr;
    QPushButton *btn_RemRow = nullptr;
    QPushButton *btn_Refresh = nullptr;
    QPushButton *btn_SyncOrvane = nullptr;
    QPushButton *btn_ImpErrCodes = nullptr;
    QPushButton *btn_ExpErrCodes = nullptr;
};

// The order matters: the form comes first because the later steps use its widgets, the table list
// is filled before its signal is connected, and the grid exists before anything can load a table
// into it.
ZlcTablesView::ZlcTablesView(QWidget *parent)
    : QWidget(parent),
      m_pForm(std::make_unique<Form>()),
      m_pCodeTransfer(std::make_unique<ZlcDefectCodeTransfer>(this))
{
    // Registers the compiled-in resources by hand, which Qt needs when they sit in a static
    // library. It must precede buildForm, whose buttons take their icons from ":/btns".
    Q_INIT_RESOURCE(zlcmain);
    Q_INIT_RESOURCE(zlcadmin);
    buildForm();
    setWindowTitle(tr("Tables"));
    m_bRowPending = false;

    lockTyping(m_pForm->cmb_TableName);
    lockTyping(m_pForm->cmb_Client);
    lockTyping(m_pForm->cmb_Area);
    // The casts give the list one element type; with labels, frames and buttons mixed, the
    // compiler could not deduce it. These widgets belong to the defect codes and appear when that
    // entry is chosen.
    for (QWidget *pWidget : {static_cast<QWidget *>(m_pForm->frm_ErrCodeCombos), static_cast<QWidget *>(m_pForm->btn_ExpErrCodes),
                             static_cast<QWidget *>(m_pForm->btn_ImpErrCodes), static_cast<QWidget *>(m_pForm->lbl_Owner),
                             static_cast<QWidget *>(m_pForm->cmb_Owners), static_cast<QWidget *>(m_pForm->btn_SyncOrvane)})
        pWidget->hide();

    fillTableList();
    // Nothing is loaded at start.
    m_pForm->cmb_TableName->setCurrentIndex(0);
    // Connected after the list is filled and set to its first entry, so neither step triggers a
    // load while the view does not exist yet.
    connect(m_pForm->cmb_TableName, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcTablesView::OnTableNameCurrentIndexChanged);

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pGrid = new Grid(m_pForm->frm_Main);
    m_pGrid->setObjectName(QStringLiteral("grd_Table"));
    m_pGrid->setViewType(Grid::TableView);
    m_pView = m_pGrid->tableView();
    ZlxQtitanGridCfg::setupGridOptions(m_pView, false, true, true);
    ZlxQtitanGridCfg::applyGridPalette(m_pView);
    // A move of the focus runs two slots in the order of their connection: this one sets the
    // buttons, and OnFocusRowChanged, connected last, handles the product type lock and the
    // pending row.
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcTablesView::currentChanged);
    m_pForm->frm_Main->layout()->addWidget(m_pGrid);

    buildFilterModels();
    connectButtons();
    m_pForm->btn_AddRow->setEnabled(false);
    m_pForm->btn_RemRow->setEnabled(false);
    connect(m_pView, &GridTableView::focusRowChanged, this, &ZlcTablesView::OnFocusRowChanged);
}

// Form is an incomplete type outside this source, so the destructor, which deletes it through the
// unique_ptr, has to be defined here.
ZlcTablesView::~ZlcTablesView()
{
    // The table model holds statements on the shared connection.
    m_pView->setModel(nullptr);
}

// ---- construction ---------------------------------------------------------

void ZlcTablesView::buildForm()
{
    setObjectName(QStringLiteral("ZlcTablesView"));
    resize(1502, 301);
    auto *pLayout = new QGridLayout(this);
    pLayout->setSpacing(6);

    m_pForm->frm_Options = zlxNamedWidget<QFrame>(this, "frm_Options");
    m_pForm->frm_Options->setMinimumHeight(31);
    auto *pOptions = new QHBoxLayout(m_pForm->frm_Options);
    pOptions->setSpacing(6);
    pOptions->setContentsMargins(4, 1, 4, 1);
    m_pForm->lbl_Table = zlxNamedWidget<QLabel>(m_pForm->frm_Options, "lbl_Table", tr("Table name:"));
    m_pForm->cmb_TableName = namedCombo(m_pForm->frm_Options, "cmb_TableName", 200);
    m_pForm->cmb_TableName->setMaxVisibleItems(15);
    pOptions->addWidget(m_pForm->lbl_Table);
    pOptions->addWidget(m_pForm->cmb_TableName);

    m_pForm->frm_ErrCodeCombos = zlxNamedWidget<QFrame>(m_pForm->frm_Options, "frm_ErrCodeCombos");
    auto *pCombos = new QHBoxLayout(m_pForm->frm_ErrCodeCombos);
    pCombos->setContentsMargins(0, 0, 0, 0);
    m_pForm->lbl_Client = zlxNamedWidget<QLabel>(m_pForm->frm_ErrCodeCombos, "lbl_Client", tr("Clients:"));
    m_pForm->cmb_Client = namedCombo(m_pForm->frm_ErrCodeCombos, "cmb_Client", 200);
    m_pForm->lbl_Area = zlxNamedWidget<QLabel>(m_pForm->frm_ErrCodeCombos, "lbl_Area", tr("Area:"));
    m_pForm->cmb_Area = namedCombo(m_pForm->frm_ErrCodeCombos, "cmb_Area", 200);
    for (QWidget *pWidget : {static_cast<QWidget *>(m_pForm->lbl_Client), static_cast<QWidget *>(m_pForm->cmb_Client),
                             static_cast<QWidget *>(m_pForm->lbl_Area), static_cast<QWidget *>(m_pForm->cmb_Area)})
        pCombos->addWidget(pWidget);
    pOptions->addWidget(m_pForm->frm_ErrCodeCombos);

    m_pForm->lbl_Owner = zlxNamedWidget<QLabel>(m_pForm->frm_Options, "lbl_Owner", tr("Owner:"));
    m_pForm->cmb_Owners = namedCombo(m_pForm->frm_Options, "cmb_Owners", 150);
    pOptions->addWidget(m_pForm->lbl_Owner);
    pOptions->addWidget(m_pForm->cmb_Owners);

    m_pForm->btn_AddRow = zlxNamedIconButton(m_pForm->frm_Options, "btn_AddRow", ":/btns/add.png", QString());
    m_pForm->btn_RemRow = zlxNamedIconButton(m_pForm->frm_Options, "btn_RemRow", ":/btns/rem.png", QString());
    m_pForm->btn_Refresh = zlxNamedIconButton(m_pForm->frm_Options, "btn_Refresh", ":/btns/refresh.png",
                                  tr("Refresh data for the selected table"));
    m_pForm->btn_SyncOrvane = new QPushButton(tr("Synchronize from Kelvaro Orvane"), m_pForm->frm_Options);
    m_pForm->btn_SyncOrvane->setObjectName(QStringLiteral("btn_SyncOrvane"));
    m_pForm->btn_SyncOrvane->setMinimumSize(250, 22);
    m_pForm->btn_SyncOrvane->setToolTip(tr("Synchronize the selected owner's error codes with Kelvaro Orvane"));
    m_pForm->btn_ImpErrCodes = zlxNamedIconButton(m_pForm->frm_Options, "btn_ImpErrCodes", ":/btns/import.png",
                                      tr("Import error codes from an Excel file"));
    m_pForm->btn_ExpErrCodes = zlxNamedIconButton(m_pForm->frm_Options, "btn_ExpErrCodes", ":/btns/export.png",
                                      tr("Export error codes to an Excel file"));
    for (QWidget *pWidget : {m_pForm->btn_AddRow, m_pForm->btn_RemRow, m_pForm->btn_Refresh, m_pForm->btn_SyncOrvane, m_pForm->btn_ImpErrCodes, m_pForm->btn_ExpErrCodes})
        pOptions->addWidget(pWidget);
    pOptions->addStretch(1);
    pLayout->addWidget(m_pForm->frm_Options, 0, 0);

    m_pForm->frm_Main = zlxNamedWidget<QFrame>(this, "frm_Main");
    auto *pMain = new QVBoxLayout(m_pForm->frm_Main);
    pMain->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(m_pForm->frm_Main, 1, 0);
    // The grid row takes all the spare height; the options bar above keeps its own.
    pLayout->setRowStretch(1, 1);
}

// Tries a count on the table: success means that it exists and can be read, even when it is empty.
// A table that the database account may not read counts as absent. The name goes into the
// statement as it stands, so it must be a plain identifier such as those in kTables.
bool ZlcTablesView::tableExists(const QString &sTable) const
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    return query.exec(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sTable));
}

void ZlcTablesView::fillTableList()
{
    // The empty entry holds index 0 and stands for "no table"; the other slots rely on this when
    // they test for an index above 0.
    m_pForm->cmb_TableName->addItem(QString());
    m_pForm->cmb_TableName->addItem(tr(kDefectCodes));
    for (const ShownTable &table : kTables) {
        if (table.bOptional && !tableExists(QLatin1String(table.pTable)))
            continue;
        m_pForm->cmb_TableName->addItem(tr(table.pShown));
    }
    addCustomTables();
}

// Custom tables are listed under their real names, which is why tableNameFor can return an unknown
// text unchanged.
void ZlcTablesView::addCustomTables()
{
    const QStringList tables = ZlcGlobal::sharedDatabase().tables(QSql::Tables);
    for (const QString &table : tables)
        if (table.startsWith(QLatin1String(kCustomPrefix)))
            m_pForm->cmb_TableName->addItem(table);
}

// Both combo boxes show column 1 of their model, while the filter takes the key from column 0 of
// the same row. The signals are connected after the models are set, so filling the lists starts no
// filtering.
void ZlcTablesView::buildFilterModels()
{
    m_pClientsModel = createClientKindsModel(this);
    m_pForm->cmb_Client->clear();
    m_pForm->cmb_Client->setModel(m_pClientsModel);
    m_pForm->cmb_Client->setModelColumn(1);
    connect(m_pForm->cmb_Client, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZlcTablesView::OnFilterChanged);

    m_pAreasModel = new QSqlQueryModel(this);
    // The UNION adds a pair of empty strings, which gives the list an entry that sets no condition
    // on the area. The areas come from the common table, whichever owner is chosen.
    m_pAreasModel->setQuery(QStringLiteral("SELECT '' AS Area, '' AS AreaName UNION SELECT DISTINCT Area, AreaName "
                                           "FROM Clients_Errors ORDER BY AreaName"),
                            ZlcGlobal::sharedDatabase());
    m_pForm->cmb_Area->setModel(m_pAreasModel);
    m_pForm->cmb_Area->setModelColumn(1);
    connect(m_pForm->cmb_Area, QOverload<int>::of(&QComboBox::currentIndexChanged), this, &ZlcTablesView::OnFilterChanged);
}

void ZlcTablesView::connectButtons()
{
    connect(m_pForm->btn_AddRow, &QPushButton::clicked, this, &ZlcTablesView::OnInsertRow);
    connect(m_pForm->btn_RemRow, &QPushButton::clicked, this, &ZlcTablesView::OnDelRow);
    connect(m_pForm->btn_Refresh, &QPushButton::clicked, this, &ZlcTablesView::OnRefresh);
    connect(m_pForm->btn_ExpErrCodes, &QPushButton::clicked, this, &ZlcTablesView::OnExportErrorCodes);
    connect(m_pForm->btn_ImpErrCodes, &QPushButton::clicked, this, &ZlcTablesView::OnImportErrorCodes);
    connect(m_pForm->btn_SyncOrvane, &QPushButton::clicked, this, &ZlcTablesView::OnSyncOrvane);
}

// ---- choosing a table -----------------------------------------------------

QString ZlcTablesView::tableNameFor(const QString &sShown) const
{
    if (sShown == QLatin1String(kDefectCodes))
        return defectCodeTable();
    for (const ShownTable &table : kTables)
        if (sShown == QLatin1String(table.pShown))
            return QLatin1String(table.pTable);
    return sShown;
}

QString ZlcTablesView::ownerName() const
{
    return m_pForm->cmb_Owners->currentText();
}

// Before the owners have been loaded for the first time the combo box is empty, and the common
// table is meant. Otherwise COMMON gives Clients_Errors and an owner named X gives
// Clients_Errors_X.
QString ZlcTablesView::defectCodeTable() const
{
    if (m_pForm->cmb_Owners->count() == 0 || ownerName() == QLatin1String(kCommonOwner))
        return QStringLiteral("Clients_Errors");
    return QStringLiteral("Clients_Errors_%1").arg(ownerName());
}

bool ZlcTablesView::isShown(const char *pText) const
{
    return m_pForm->cmb_TableName->currentText() == QLatin1String(pText);
}

// Rebuilds the owner list with COMMON first. The result tells whether there is a choice at all;
// with COMMON alone, also after a failed query, the caller keeps the combo box hidden. Its change
// signal must be disconnected during the call, because clearing and filling move the current
// index.
bool ZlcTablesView::loadOwners()
{
    m_pForm->cmb_Owners->clear();
    m_pForm->cmb_Owners->addItem(QLatin1String(kCommonOwner));
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (query.exec(QStringLiteral("SELECT Name FROM Lots_Owners WHERE Common = 0 ")))
        while (query.next())
            m_pForm->cmb_Owners->addItem(query.value(0).toString());
    m_pForm->cmb_Owners->setCurrentIndex(0);
    return m_pForm->cmb_Owners->count() > 1;
}

// Also called directly by OnRefresh, OnInsertRow and OnDelRow to reload the current table. It
// starts from a clean state, with no owner lock and the defect-code controls hidden, and then
// shows again what the chosen entry needs.
void ZlcTablesView::OnTableNameCurrentIndexChanged(int index)
{
    m_bOwnerReadOnly = false;
    m_pForm->frm_ErrCodeCombos->hide();
    m_pForm->lbl_Owner->hide();
    m_pForm->cmb_Owners->hide();
    // Keeps loadOwners from triggering a table load for each change of the list, and prevents a
    // second connection from piling up when the defect codes are chosen again.
    disconnect(m_pForm->cmb_Owners, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
               &ZlcTablesView::OnCmbOwnerCurrentIndexChanged);

    const QString shown = m_pForm->cmb_TableName->currentText();
    if (shown.isEmpty()) {
        QAbstractItemModel *pOld = m_pView->model();
        // The view lets go of the model before the model is deleted, so it never holds a dangling
        // pointer.
        m_pView->setModel(nullptr);
        delete pOld;
        currentChanged();
        return;
    }
    if (index < 1)
        return;
    if (shown == QLatin1String(kDefectCodes)) {
        m_pForm->frm_ErrCodeCombos->show();
        // Back to the entries without a condition, to match the new model, which starts with no
        // filter.
        m_pForm->cmb_Client->setCurrentIndex(0);
        m_pForm->cmb_Area->setCurrentIndex(0);
        if (loadOwners()) {
            m_pForm->lbl_Owner->show();
            m_pForm->cmb_Owners->show();
            connect(m_pForm->cmb_Owners, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    &ZlcTablesView::OnCmbOwnerCurrentIndexChanged);
        }
    }
    loadTable(shown);
}

// The lock has to be settled before loadTable, because setupColumn reads it to decide whether a
// column can be edited. The name is bound as a value, so quotes in it do no harm to the statement.
void ZlcTablesView::OnCmbOwnerCurrentIndexChanged(int)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COUNT(*) FROM Lots_Owners WHERE Name = :Name AND Common = 0 AND Itad = 1"));
    query.bindValue(QStringLiteral(":Name"), ownerName());
    if (query.exec() && query.next())
        m_bOwnerReadOnly = query.value(0).toInt() == 1;
    loadTable(m_pForm->cmb_TableName->currentText());
}

// Builds a new model for each load and swaps it in. The columns are set up only after the swap,
// because they are looked up in the view and their lengths depend on the table name of the view's
// model. The buttons come last, since they depend on the row count.
void ZlcTablesView::loadTable(const QString &sShown)
{
    const QString table = tableNameFor(sShown);
    QSqlDatabase db = ZlcGlobal::sharedDatabase();
    auto *pModel = new QSqlTableModel(m_pView, db);
    // A changed cell of an existing row is written at once. A newly inserted row is held back by
    // Qt until it is submitted as a whole, and that is the case m_bRowPending is about.
    pModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    // The name is quoted by the driver, so a custom table or an owner's table may contain
    // characters that a bare identifier could not.
    pModel->setTable(db.driver()->escapeIdentifier(table, QSqlDriver::TableName));
    pModel->select();
    QAbstractItemModel *pOld = m_pView->model();
    // The new model goes in before the old one is deleted; in the other order the view would for a
    // moment refer to a deleted object.
    m_pView->setModel(pModel);
    delete pOld;

    ZlxQtitanGridCfg::resetColumnEditors(m_pView);
    setupColumns(table);
    ZlxQtitanGridCfg::setupColumns(m_pView, kAnyActivation);
    currentChanged();
}

// ---- column set-up --------------------------------------------------------

void ZlcTablesView::setupColumns(const QString &sTable)
{
    if (sTable.contains(QLatin1String("Clients_Errors")))
        setupDefectCodeColumns();
    else if (sTable.startsWith(QLatin1String(kCustomPrefix)))
        setupCustomColumns(sTable);
    else
        setupFixedColumns(sTable);
}

// Applies one column's settings and returns false, changing nothing, when the view has no such
// column. The range and the decimals matter for numeric editors only, the length for text editors
// only.
bool ZlcTablesView::setupColumn(const QString &sColumn, GridEditorKind kind, bool bEditable, bool bVisible,
                                int nDecimals, double dMinimum, double dMaximum, GridSortOrder order)
{
    GridTableColumn *pColumn = m_pView->columnByName(sColumn);
    if (!pColumn)
        return false;
    pColumn->setWidth(kColumnWidth);
    pColumn->setEditorKind(kind);
    // The owner lock overrides what the caller asks for, so a read-only owner's table has no
    // editable column among those set up here.
    pColumn->setEditable(bEditable && !m_bOwnerReadOnly);
    pColumn->setVisible(bVisible);
    pColumn->setSortOrder(order);
    // The length comes from the table of the model now in the view, so the new model must already
    // be set.
    if (kind == kText && tableModel())
        pColumn->setMaxLength(schemaLength(tableModel()->tableName(), sColumn));
    if (kind == GridEditorKind::Numeric)
        pColumn->setNumericRange(dMinimum, dMaximum, nDecimals);
    return true;
}

void ZlcTablesView::setupDefectCodeColumns()
{
    const QStringList columns = {QStringLiteral("Clients"),  QStringLiteral("Area"),  QStringLiteral("AreaName"),
                                 QStringLiteral("Type"),     QStringLiteral("TypeName"), QStringLiteral("Grade"),
                                 QStringLiteral("Description")};
    for (const QString &column : columns)
        setupColumn(column, kText, true, true);
    // Transform1 to Transform10, the numbered columns of the defect codes.
    for (int i = 1; i <= 10; ++i)
        setupColumn(QStringLiteral("Transform%1").arg(i), kText, true, true);
    setupColumn(QStringLiteral("Value"), kNumber, true, true, -1, -kFullRange, kFullRange);
}

void ZlcTablesView::setupFixedColumns(const QString &sTable)
{
    for (const FixedColumn &column : kFixedColumns) {
        if (sTable != QLatin1String(column.pTable))
            continue;
        // A maximum of 0 selects the full range in both directions. Clients_Dsps has 99.9, so its
        // two columns accept 0 to 99.9 with one decimal and no negative numbers.
        const bool bFull = column.dMaximum == 0;
        setupColumn(QLatin1String(column.pColumn), column.kind, column.bEditable, column.bVisible, column.nDecimals,
                    bFull ? -kFullRange : 0, bFull ? kFullRange : column.dMaximum);
    }
}

// Derives each column's editor from the server's description of it. A failed query leaves the
// columns without this set-up, and the table is shown all the same.
void ZlcTablesView::setupCustomColumns(const QString &sTable)
{
    // Only this database's columns: a same-named table elsewhere on the
    // server would otherwise set every column up twice.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT COLUMN_NAME, DATA_TYPE, NUMERIC_SCALE, COLUMN_KEY, CHARACTER_MAXIMUM_LENGTH FROM "
                                 "information_schema.COLUMNS WHERE TABLE_NAME = :Table AND TABLE_SCHEMA = DATABASE() "
                                 "ORDER BY ORDINAL_POSITION"));
    query.bindValue(QStringLiteral(":Table"), sTable);
    if (!query.exec())
        return;
    const bool bAgentLog = sTable == QLatin1String(kAgentLog);
    while (query.next()) {
        const QString name = query.value(0).toString();
        const QString type = query.value(1).toString().toLower();
        // The scale is null for columns that are not numeric, such as text; they get 0, which
        // setupColumn then does not use.
        const int nScale = query.value(2).isNull() ? 0 : query.value(2).toInt();
        // The server calls a NUMERIC column "decimal".
        GridEditorKind kind = kText;
        // Types not named here, bigint or date for example, keep the text editor.
        if (type == QLatin1String("int") || type == QLatin1String("numeric") || type == QLatin1String("decimal"))
            kind = kNumber;
        else if (type == QLatin1String("datetime"))
            kind = GridEditorKind::DateTime;
        // A column of the primary key cannot be edited, because its value identifies the row.
        bool bEditable = query.value(3).toString() != QLatin1String("PRI");
        GridSortOrder order = GridSortOrder::None;
        // This one table is a log to read: no column can be edited, numbers are shown as plain
        // text, and its Time column is sorted with the newest entry on top.
        if (bAgentLog) {
            bEditable = false;
            if (kind != GridEditorKind::DateTime)
                kind = kText;
            if (name == QLatin1String("Time"))
                order = GridSortOrder::Descending;
        }
        setupColumn(name, kind, bEditable, true, nScale, -kFullRange, kFullRange, order);
        // A custom table is none of the schema's: the server tells its lengths.
        if (GridTableColumn *pColumn = m_pView->columnByName(name); pColumn && kind == kText)
            pColumn->setMaxLength(type.endsWith(QLatin1String("char")) ? query.value(4).toInt() : 0);
    }
}

// ---- filters and buttons --------------------------------------------------

QSqlTableModel *ZlcTablesView::tableModel() const
{
    return qobject_cast<QSqlTableModel *>(m_pView->model());
}

// Turns the two combo boxes into a filter and reads the table again. It also serves as the plain
// re-read after codes were added or imported, because that keeps the chosen filter in place.
void ZlcTablesView::OnFilterChanged()
{
    if (QSqlTableModel *pModel = tableModel()) {
        QSqlDriver *pDriver = ZlcGlobal::sharedDatabase().driver();
        // The driver quotes the text and escapes quotes inside it, since a model filter is raw SQL
        // and cannot take bound values.
        auto literal = [pDriver](const QString &sText) {
            QSqlField field(QStringLiteral("value"), QVariant::String);
            field.setValue(sText);
            return pDriver->formatValue(field);
        };
        // The current index is -1 when nothing is chosen; qMax turns that into row 0.
        const QString client = m_pClientsModel->index(qMax(0, m_pForm->cmb_Client->currentIndex()), 0).data().toString();
        const QString area = m_pAreasModel->index(qMax(0, m_pForm->cmb_Area->currentIndex()), 0).data().toString();
        QStringList conditions;
        if (!area.isEmpty())
            conditions << QStringLiteral("Area = %1").arg(literal(area));
        if (!client.isEmpty())
            conditions << QStringLiteral("Clients LIKE %1").arg(literal(QLatin1Char('%') + client + QLatin1Char('%')));
        // Area LCD and client 3 give: Area = 'LCD' AND Clients LIKE '%3%'. With neither chosen the
        // text is empty and all rows are shown.
        m_sFilterText = conditions.join(QStringLiteral(" AND "));
        pModel->setFilter(m_sFilterText);
        pModel->select();
    }
    currentChanged();
}

// Sets the row and transfer buttons from the current state alone, so it can be called at any time
// after a load, a filter or a deletion.
void ZlcTablesView::currentChanged()
{
    const bool bCodes = isShown(kDefectCodes);
    // A read-only owner's codes can be synchronized and exported but not changed by hand, so
    // import, add and remove are off. The return keeps the normal rules below from switching them
    // on again.
    if (m_bOwnerReadOnly) {
        m_pForm->btn_SyncOrvane->show();
        m_pForm->btn_ExpErrCodes->setVisible(bCodes);
        m_pForm->btn_ImpErrCodes->hide();
        m_pForm->btn_AddRow->setEnabled(false);
        m_pForm->btn_RemRow->setEnabled(false);
        return;
    }
    m_pForm->btn_SyncOrvane->hide();
    QAbstractItemModel *pModel = m_pView->model();
    m_pForm->btn_AddRow->setEnabled(pModel != nullptr);
    m_pForm->btn_RemRow->setEnabled(pModel && pModel->rowCount() > 0);
    m_pForm->btn_ExpErrCodes->setVisible(bCodes);
    m_pForm->btn_ImpErrCodes->setVisible(bCodes);
}

// Calls the slot directly, because setting the combo box to the index it already has sends no
// signal. For the defect codes this also sets the owner and both filters back to their first
// entries.
void ZlcTablesView::OnRefresh()
{
    if (m_pForm->cmb_TableName->currentIndex() > 0)
        OnTableNameCurrentIndexChanged(m_pForm->cmb_TableName->currentIndex());
}

// ---- product types --------------------------------------------------------

void ZlcTablesView::setProductTypeLocked(bool bLocked)
{
    for (const char *pColumn : {"Name", "Clients"})
        if (GridTableColumn *pGridColumn = m_pView->columnByName(QLatin1String(pColumn)))
            pGridColumn->setEditable(!bLocked);
}

void ZlcTablesView::OnFocusRowChanged(int, int newRowIndex)
{
    if (isShown(kProductTypes) && newRowIndex >= 0) {
        // The ID is read through the view's row, which sorting can make different from the model's
        // row. A new row without an ID reads as 0, lies outside 1 to 13 and can be edited.
        const int nId = m_pView->modelIndex(newRowIndex, 0).data().toInt();
        setProductTypeLocked(nId >= 1 && nId <= kLockedProductTypes);
    }
    QSqlTableModel *pModel = tableModel();
    // A clean model has no unwritten row left, so the next removal may delete for real.
    if (pModel && !pModel->isDirty())
        m_bRowPending = false;
}

// ---- adding and removing rows ---------------------------------------------

void ZlcTablesView::OnInsertRow()
{
    if (isShown(kDefectCodes)) {
        // The dialog is given an empty owner name for the common table.
        const QString owner = ownerName() == QLatin1String(kCommonOwner) ? QString() : ownerName();
        auto *pDialog = new ZlcAddDefectCodeDlg(this, owner);
        if (pDialog->exec() == QDialog::Accepted) {
            // Reads the table again under the current filter, since the dialog's new code is not
            // in the model yet.
            OnFilterChanged();
            m_pView->scrollToRow(m_pView->rowCount() - 1);
        }
        pDialog->deleteLater();
        m_bRowPending = true;
        return;
    }
    QSqlTableModel *pModel = tableModel();
    if (!pModel)
        return;
    // A row still unwritten is submitted before another one is started. The reload then replaces
    // and deletes the model, so the old pointer must not be used and is fetched again.
    if (pModel->isDirty()) {
        pModel->submitAll();
        OnTableNameCurrentIndexChanged(m_pForm->cmb_TableName->currentIndex());
        pModel = tableModel();
        if (!pModel)
            return;
    }
    const int row = pModel->rowCount();
    pModel->insertRow(row);
    m_pView->scrollToRow(m_pView->rowCount() - 1);
    // A field that is never set is left out of the INSERT statement; setting column 2 to 0 here
    // makes sure that a new manufacturer is written with a value in it.
    if (isShown(kManufacturers))
        pModel->setData(pModel->index(row, 2), 0, Qt::EditRole);
    m_bRowPending = true;
}

void ZlcTablesView::OnDelRow()
{
    QSqlTableModel *pModel = tableModel();
    if (!pModel)
        return;
    if (m_bRowPending) {
        // The row not yet written goes with the reload; nothing is deleted.
        if (m_pForm->cmb_TableName->currentIndex() > 0)
            OnTableNameCurrentIndexChanged(m_pForm->cmb_TableName->currentIndex());
        return;
    }
    // The focused row counts as the view sorts it, while removeRow needs the model's own row
    // number.
    const int row = m_pView->modelRow(m_pView->focusedRow());
    if (row < 0)
        return;
    if (isShown(kProductTypes)) {
        // The same rule as for editing: the built-in types stay.
        const int nId = pModel->index(row, 0).data().toInt();
        if (nId >= 1 && nId <= kLockedProductTypes) {
            QMessageBox::information(this, QStringLiteral("Stalwen manager"), tr("This product type cannot be deleted."),
                                     QMessageBox::Ok);
            return;
        }
    }
    // With manual submission removeRow only marks the row, and a successful submitAll deletes it
    // and reads the table again, so no blank row stays behind. Changing the strategy reverts
    // pending changes, so switching back also drops the mark of a deletion that the server
    // refused.
    pModel->setEditStrategy(QSqlTableModel::OnManualSubmit);
    pModel->removeRow(row);
    pModel->submitAll();
    pModel->setEditStrategy(QSqlTableModel::OnFieldChange);
    currentChanged();
}

// ---- defect-code transfers ------------------------------------------------

void ZlcTablesView::OnExportErrorCodes()
{
    m_pCodeTransfer->exportCodes(defectCodeTable());
}

// The re-read happens only after an import that reports success, and it keeps the client and area
// filters.
void ZlcTablesView::OnImportErrorCodes()
{
    if (importErrorCodes())
        OnFilterChanged();
}

bool ZlcTablesView::importErrorCodes()
{
    return m_pCodeTransfer->importCodes(defectCodeTable());
}

// On success the owner's table is loaded by its real name, which is not among the shown names and
// so passes through tableNameFor unchanged.
void ZlcTablesView::OnSyncOrvane()
{
    const QString name = ownerName();
    if (m_pCodeTransfer->syncOwner(name))
        loadTable(QStringLiteral("Clients_Errors_%1").arg(name));
}

// Supplies the owner currently chosen in the combo box and passes the rest through; the new
// version number comes back in nNewVersion, which the caller owns.
bool ZlcTablesView::syncFromOrvane(QWidget *pParent, const QString &sDatabase, quint32 nStoredVersion,
                                   quint32 &nNewVersion)
{
    return m_pCodeTransfer->syncFromOrvane(pParent, ownerName(), sDatabase, nStoredVersion, nNewVersion);
}
