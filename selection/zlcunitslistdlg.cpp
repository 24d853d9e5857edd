/*
 * Shows the stored unit lists in a grid and lets the user delete one or choose one to load. The
 * constructor builds the widgets, runs the query into m_pModel and only then sets up the grid,
 * whose columns are looked up by the query's field names. Loading and deleting both find their
 * list through selectedListId(), which relies on ListID being the first field of the query.
 * Accepting stores that number for the caller to read after the dialog has closed. Size and grid
 * layout are saved in the destructor, so they are kept however the dialog was closed.
 */
#include "selection/zlcunitslistdlg.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QVBoxLayout>

#include "core/sqltransaction.h"
#include "core/zlcglobal.h"
#include "core/zlcpaneform.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridselection.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/zlxdialogsize.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxteardown.h"
#include "widgets/zlxthemeicon.h"
#include "platform/zlcsettings.h"

namespace {

const int kWidth = 951;
const int kHeight = 473;
const char kWidthKey[] = "UnitsListDlg/width";
const char kHeightKey[] = "UnitsListDlg/height";
const char kLayoutName[] = "units_lists_tbllists";
const int kColumnActivation = 48;
const char kTitle[] = "Stalwen Manager";

// ListID has to stay the first field, because selectedListId() reads column 0. The other names,
// including the aliases, must match kColumns. A scan type of 1 reads 'Unit ID' and any other value
// 'Serial Number'. The count is a subquery, so a list without units still appears, with 0. Lists
// created at the same time are ordered by the higher ListID first.
const char kListsStatement[] =
    "SELECT ListID, Description, DateCreated, UserName, "
    "IF(IDorSerial = 1, 'Unit ID', 'Serial Number') AS IDorSerial, "
    "(SELECT COUNT(*) FROM Units_ListsData d WHERE d.ListID = l.ListID) AS CntUnits "
    "FROM Units_Lists l ORDER BY DateCreated DESC, ListID DESC";

// One grid column: pField is the field name in kListsStatement, and pCaption is the untranslated
// text that setupListColumns() passes through tr().
struct ColumnSpec {
    const char *pField;
    const char *pCaption;
    int width;
    bool bCentred;
};

// The macro only marks the captions for translation. The table is built before any dialog exists,
// so the lookup itself happens at run time, in the class's own translation context.
const ColumnSpec kColumns[] = {
    {"ListID", QT_TRANSLATE_NOOP("ZlcUnitsListDlg", "List ID"), 100, false},
    {"Description", QT_TRANSLATE_NOOP("ZlcUnitsListDlg", "Description"), 300, false},
    {"DateCreated", QT_TRANSLATE_NOOP("ZlcUnitsListDlg", "Created"), 100, true},
    {"UserName", QT_TRANSLATE_NOOP("ZlcUnitsListDlg", "User"), 120, false},
    {"IDorSerial", QT_TRANSLATE_NOOP("ZlcUnitsListDlg", "Scan type"), 120, false},
    {"CntUnits", QT_TRANSLATE_NOOP("ZlcUnitsListDlg", "Unit count"), 120, true},
};

} // namespace

// Plain pointers to widgets that belong to their Qt parents; deleting the Form frees none of them.
struct ZlcUnitsListDlg::Form
{
    Grid *pGrid = nullptr;
    GridTableView *pView = nullptr;
    QFrame *frm_Main = nullptr;
    QFrame *frm_TblLists = nullptr;
    QPushButton *btn_DelList = nullptr;
    QPushButton *btn_Load = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

ZlcUnitsListDlg::ZlcUnitsListDlg(QWidget *parent) : QDialog(parent), m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    setWindowTitle(tr("Units Lists"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    ZlxDialogSize::fitAtLeast(this, QSize(kWidth, kHeight));
    // The size fitted just above serves as the default when no size has been stored yet.
    resize(ZlcSettings::value(QLatin1String(kWidthKey), width()).toInt(),
           ZlcSettings::value(QLatin1String(kHeightKey), height()).toInt());

    m_pModel = new QSqlQueryModel(this);
    // The query runs before setupGrid(), because the grid takes its columns from the model's
    // fields and columnByName() would otherwise have nothing to find.
    loadLists();
    setupGrid();

    connect(f.btn_DelList, &QPushButton::clicked, this, &ZlcUnitsListDlg::OnDelList);
    connect(f.btn_Load, &QPushButton::clicked, this, &ZlcUnitsListDlg::accept);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &ZlcUnitsListDlg::reject);
}

// The grid and its view still exist here: Qt deletes child widgets in the base class destructor,
// which runs after this body. That is why the layout can still be saved. The destructor also has
// to be defined in a place where Form is complete, since m_form deletes it.
ZlcUnitsListDlg::~ZlcUnitsListDlg()
{
    ZlcSettings::setValue(QLatin1String(kWidthKey), width());
    ZlcSettings::setValue(QLatin1String(kHeightKey), height());
    ZlxQtitanGridCfg::saveLayout(m_form->pGrid, QLatin1String(kLayoutName));
    ZlxTeardown::closeDialog(this);
}

GridTableView *ZlcUnitsListDlg::listsTableView() const
{
    return m_form->pView;
}

void ZlcUnitsListDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcUnitsListDlg"));
    auto *pMain = new QGridLayout;
    ZlcPaneForm::createDialogFrame(this, &f.frm_Main)->addLayout(pMain);

    f.frm_TblLists = new QFrame(f.frm_Main);
    f.frm_TblLists->setObjectName(QStringLiteral("frm_TblLists"));
    auto *pTable = new QGridLayout(f.frm_TblLists);
    pTable->setContentsMargins(0, 0, 0, 0);
    pMain->addWidget(f.frm_TblLists, 0, 0);

    auto *pSide = new QVBoxLayout;
    f.btn_DelList = new QPushButton(f.frm_Main);
    f.btn_DelList->setObjectName(QStringLiteral("btn_DelList"));
    f.btn_DelList->setFixedSize(30, 22);
    f.btn_DelList->setIcon(ZlxThemeIcon::icon(QStringLiteral(":/btns/rem.png")));
    f.btn_DelList->setToolTip(tr("Delete the selected list"));
    pSide->addWidget(f.btn_DelList);
    pSide->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    pMain->addLayout(pSide, 0, 1);

    auto *pButtons = new QHBoxLayout;
    pButtons->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    f.btn_Load = new QPushButton(tr("Load Units from selected list "), f.frm_Main);
    f.btn_Load->setObjectName(QStringLiteral("btn_Load"));
    f.btn_Load->setMinimumWidth(190);
    f.btn_Load->setDefault(true);
    pButtons->addWidget(f.btn_Load);
    f.btn_Cancel = ZlcPaneForm::dialogButton(f.frm_Main, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(f.btn_Cancel);
    pMain->addLayout(pButtons, 1, 0, 1, 2);
    pMain->setRowStretch(0, 1);
}

void ZlcUnitsListDlg::setupGrid()
{
    Form &f = *m_form;
    f.pGrid = new Grid;
    f.pGrid->setViewType(Grid::TableView);
    f.pView = f.pGrid->tableView();
    // The grid was created without a parent; adding it to the layout makes frm_TblLists its parent
    // and so its owner.
    f.frm_TblLists->layout()->addWidget(f.pGrid);
    f.pView->setModel(m_pModel);
    ZlxQtitanGridCfg::setupGridOptions(f.pView, false, true, true);
    ZlxQtitanGridCfg::applyGridPalette(f.pView);
    // Captions and widths are set before the stored layout is loaded, so they act as defaults that
    // the user's layout can change.
    setupListColumns();
    ZlxQtitanGridCfg::loadLayout(f.pGrid, QLatin1String(kLayoutName));
    ZlxQtitanGridCfg::setupColumns(f.pView, kColumnActivation);
    ZlxQtitanGridCfg::applyGridPalette(f.pView);
    // The lists are only read here, whatever the column set-up allows.
    ZlxQtitanGridCfg::resetColumnEditors(f.pView);
    // The column set-up aligns by editor kind; the table's own alignments win.
    for (const ColumnSpec &spec : kColumns) {
        // Only the columns marked as centred, DateCreated and CntUnits, are touched; the others
        // keep the alignment they got from the column set-up.
        if (!spec.bCentred)
            continue;
        if (GridTableColumn *pColumn = f.pView->columnByName(QLatin1String(spec.pField)))
            pColumn->setAlignment(Qt::AlignCenter);
    }
}

void ZlcUnitsListDlg::setupListColumns()
{
    for (const ColumnSpec &spec : kColumns) {
        GridTableColumn *pColumn = m_form->pView->columnByName(QLatin1String(spec.pField));
        // A field that the grid does not have is passed over, so a mismatch between query and
        // table leaves that column with its default caption and width.
        if (!pColumn)
            continue;
        pColumn->setCaption(tr(spec.pCaption));
        pColumn->setWidth(spec.width);
    }
    if (GridTableColumn *pCreated = m_form->pView->columnByName(QStringLiteral("DateCreated")))
        pCreated->setEditorKind(GridEditorKind::DateTime);
}

void ZlcUnitsListDlg::loadLists()
{
    // Setting the query again replaces the model's previous result, which is how OnDelList()
    // refreshes the grid.
    m_pModel->setQuery(QLatin1String(kListsStatement), ZlcGlobal::sharedDatabase());
}

quint32 ZlcUnitsListDlg::selectedListId() const
{
    // The selection is used as rows of m_pModel. If several are selected the first one counts, and
    // a negative row is treated like no selection.
    const QList<int> rows = m_form->pView->selection()->modelRows();
    if (rows.isEmpty() || rows.first() < 0)
        return 0;
    return m_pModel->index(rows.first(), 0).data().toUInt();
}

void ZlcUnitsListDlg::accept()
{
    if (m_form->pView->selection()->modelRows().isEmpty()) {
        QMessageBox::information(this, QLatin1String(kTitle), tr("Please select a List"));
        return;
    }
    // The number is stored before the dialog closes, since callers read listId() after exec().
    // When the dialog is cancelled this line is not reached and listId() stays 0.
    m_nListId = selectedListId();
    QDialog::accept();
}

void ZlcUnitsListDlg::OnDelList()
{
    // The number is taken before the question is asked, so the list named in the message is the
    // one that is deleted. With nothing selected the click does nothing.
    const quint32 nListId = selectedListId();
    if (nListId == 0)
        return;
    if (QMessageBox::question(this, QLatin1String(kTitle), tr("Delete List with ListID %1, are you sure?").arg(nListId),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    deleteList(nListId);
    // The reload runs whatever deleteList() returned, so the grid shows what the database holds:
    // after a failed deletion the list is still there.
    loadLists();
}

// Each step runs only if the one before it succeeded. A return ahead of commit() leaves the
// transaction uncommitted, so units already deleted from Units_ListsData come back along with the
// list.
bool ZlcUnitsListDlg::deleteList(quint32 nListId)
{
    // The units first, then the list: both go or neither.
    SqlTransaction transaction(ZlcGlobal::sharedDatabase());
    if (!transaction.begin())
        return false;
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("DELETE FROM Units_ListsData WHERE ListID = :ListID"));
    query.bindValue(QStringLiteral(":ListID"), nListId);
    if (!transaction.exec(query))
        return false;
    query.prepare(QStringLiteral("DELETE FROM Units_Lists WHERE ListID = :ListID"));
    query.bindValue(QStringLiteral(":ListID"), nListId);
    // The && keeps commit() from running when the second DELETE has failed.
    return transaction.exec(query) && transaction.commit();
}
