// The users dialog: its form, the three grids, showing a user, the states
// of the form, and saving and deleting a user.
#include "admin/zlcusersdlg.h"
#include "db/schemalengths.h"

#include "admin/zlcemailcheck.h"
#include "admin/zlcpasswordrules.h"
#include "admin/zlcusrformatsmodel.h"
#include "admin/zlcusrownersmodel.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "widgets/grid/grid.h"
#include "widgets/grid/gridtablecolumn.h"
#include "widgets/grid/gridtableview.h"
#include "widgets/grid/rowclickeventargs.h"
#include "widgets/zlxframestyle.h"
#include "widgets/zlxnamedwidget.h"
#include "widgets/zlxqtitangridcfg.h"
#include "widgets/zlxthemeicon.h"

#include <QCheckBox>
#include <QDateTime>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Builds a dialog for listing, adding, editing and deleting user accounts, and keeps its widgets
// in step with a small state machine held in m_state. Construction creates the widgets, loads the
// accounts, binds the three grids and only then connects the signals. Focusing a row copies that
// account into the form; Add and Edit open the fields, and Save runs the checks, writes through
// ZlcUsers and reloads. The account list and the ZlcUsers entries are read separately and joined
// by user name, so both are reloaded after a change. Whatever changes m_state must call
// updateControls() afterwards, because the enabled flags are worked out there.
const int kWidth = 703;
const int kHeight = 649;
const int kUsersGridWidth = 200;
// Has to leave room beside the users grid for the icon buttons: 243 less the grid's 200 is 43
// pixels for the buttons and the spacing.
const int kListColumnWidth = 243;
const int kBasicBoxHeight = 210;
const int kCheckListHeight = 70;
const int kButtonWidth = 90;
const int kColumnActivation = 48;
const int kStyleDelayMs = 100;

// Serves both as the typing limit of the name field and as the upper bound in isValidUserName().
// The refusal text in saveNewUser() spells out 16, so the two have to change together.
const int kUserNameLength = 16;
// Also bounds the two placeholders below: QLineEdit cuts longer text to its maximum length, and a
// cut placeholder would make passwordChanged() report a change for a user nobody has touched.
const int kPasswordLength = 46;

// Shown for a stored user instead of his password; the two differ in their
// last character, so that a confirmation typed over only one of them never
// matches the other.
const char kPasswordPlaceholder[] = "_yasyfqwjtdgfpijsrkp_";
// Put in the confirmation field by OnSelectUser() and compared again in passwordChanged(); a save
// without any typing in the password fields depends on both fields still holding their exact
// placeholder.
const char kConfirmPlaceholder[] = "_qhoqlhgjqdvmktbsmdf-";

// The one entry handed to both check lists when an administrator kind is chosen; it stands for the
// whole list, so no names have to be collected.
const char kAllEntries[] = "0";

// The parent owns the button. Without an icon path the button shows its text only, as the Close
// button does.
QPushButton *textButton(QWidget *pParent, const char *pName, const QString &sText, const char *pIcon = nullptr)
{
    auto *pButton = new QPushButton(sText, pParent);
    pButton->setObjectName(QLatin1String(pName));
    if (pIcon)
        pButton->setIcon(ZlxThemeIcon::icon(QLatin1String(pIcon)));
    pButton->setMinimumWidth(kButtonWidth);
    return pButton;
}

// The length limit holds for typing, pasting and setText() alike, so text over nMaxLength never
// reaches the save methods. The parent owns the field.
QLineEdit *lineEdit(QWidget *pParent, const char *pName, int nMaxLength, bool bPassword = false)
{
    auto *pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QLatin1String(pName));
    pEdit->setMaxLength(nMaxLength);
    if (bPassword)
        pEdit->setEchoMode(QLineEdit::Password);
    return pEdit;
}

const char kBoxTitle[] = "Stalwen Manager";
// The account OnDeleteUser() refuses to delete, whoever is logged in.
const char kManagerUser[] = "manager";

} // namespace

// Pointers for reaching the widgets by name; none of them is owned here, since each widget belongs
// to its Qt parent. They are null until buildForm() has run.
struct ZlcUsersDlg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_UsersGrid = nullptr;
    QFrame *frm_OwnersGrid = nullptr;
    QFrame *frm_UserFrmtsGrid = nullptr;
    QSplitter *splitter = nullptr;
    QPushButton *btn_add = nullptr;
    QPushButton *btn_edit = nullptr;
    QPushButton *btn_delete = nullptr;
    QPushButton *btn_save = nullptr;
    QPushButton *btn_cancel = nullptr;
    QPushButton *btn_close = nullptr;
    QLineEdit *lne_UserName = nullptr;
    QLineEdit *lne_FullName = nullptr;
    QLineEdit *lne_Email = nullptr;
    QLineEdit *lne_Password = nullptr;
    QLineEdit *lne_ConfirmPassword = nullptr;
    QRadioButton *rbt_user = nullptr;
    QRadioButton *rbt_admin = nullptr;
    QRadioButton *rbt_master_admin = nullptr;
    QCheckBox *cbx_LotCreate = nullptr;
    QCheckBox *cbx_LotEdit = nullptr;
    QCheckBox *cbx_LotUpld = nullptr;
    QCheckBox *cbx_UnitCreate = nullptr;
    QCheckBox *cbx_UnitEdit = nullptr;
    QCheckBox *cbx_ViewServerCons = nullptr;
    QCheckBox *cbx_ViewSorvelMon = nullptr;
};

ZlcUsersDlg::ZlcUsersDlg(QWidget *pParent)
    : QDialog(pParent), m_pForm(std::make_unique<Form>())
{
    // Comes first because setupGrids() and connectSignals() use the frames, buttons and the two
    // check list grids made here.
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("Users"));
    QPalette white = palette();
    // The colour is set for all three groups, otherwise the background would change when the
    // window loses the focus or is disabled.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        white.setColor(group, QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);

    m_pGridCfg = new ZlxQtitanGridCfg(this);
    m_pUsers = new ZlcUsers(this);
    // Loaded before the grids are bound, so the entries are there for the first row that gets the
    // focus.
    m_pUsers->load();
    // The name is compared with the shown user later, to refuse deleting oneself and to lock the
    // kind of a sole master administrator.
    if (const ZlcGlobal *pGlobal = ZlcGlobal::instance())
        m_sLoggedInUser = pGlobal->userName();
    setupGrids();
    // Connected last: m_pUsersView exists only after setupGrids(), and binding the models and
    // clearing the form there should not run the slots.
    connectSignals();
}

// Defined here because destroying the pointer to Form needs the complete type, which only this
// source file has.
ZlcUsersDlg::~ZlcUsersDlg() = default;

// Accepts 1 to 16 characters, each from the fixed ASCII set below. "anna_k-2" passes; "anna k"
// fails on the blank, an accented letter fails because it is not in the set, and an empty name
// fails at once.
bool ZlcUsersDlg::isValidUserName(const QString &sUserName)
{
    static const QString sAllowed =
        QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890_-");
    if (sUserName.isEmpty() || sUserName.length() > kUserNameLength)
        return false;
    for (const QChar character : sUserName) {
        if (!sAllowed.contains(character))
            return false;
    }
    return true;
}

// ---- the form -------------------------------------------------------------

void ZlcUsersDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcUsersDlg"));
    auto *pOuter = new QVBoxLayout(this);
    m_pForm->frm_Main = zlxNamedWidget<QFrame>(this, "frm_Main");
    pOuter->addWidget(m_pForm->frm_Main, 1);
    auto *pMainLayout = new QHBoxLayout(m_pForm->frm_Main);
    pMainLayout->addWidget(buildListColumn(m_pForm->frm_Main));
    // The stretch of 1 gives all extra width to the detail column; the list column has a maximum
    // width and stays narrow.
    pMainLayout->addWidget(buildDetailColumn(m_pForm->frm_Main), 1);

    QFrame *pBottom = zlxNamedWidget<QFrame>(this, "frm_bottom");
    auto *pBottomLayout = new QHBoxLayout(pBottom);
    pBottomLayout->setContentsMargins(0, 0, 0, 0);
    pBottomLayout->addStretch(1);
    m_pForm->btn_close = textButton(pBottom, "btn_close", tr("Close"));
    pBottomLayout->addWidget(m_pForm->btn_close);
    pOuter->addWidget(pBottom);
    // Needs every widget in the chain to exist already, the Close button created just above
    // included.
    setTabOrders();
    // The Part's size is where the dialog starts; wider fonts may need more.
    resize(sizeHint().expandedTo(QSize(kWidth, kHeight)));
}

// Only the frame for the users grid is made here; setupGrids() puts the grid itself into it later.
// The kind and permission boxes sit below the list, although they belong to the user shown on the
// right.
QWidget *ZlcUsersDlg::buildListColumn(QWidget *pParent)
{
    QFrame *pList = zlxNamedWidget<QFrame>(pParent, "frm_list");
    pList->setMaximumWidth(kListColumnWidth);
    auto *pLayout = new QVBoxLayout(pList);
    pLayout->setContentsMargins(0, 0, 0, 0);

    auto *pUsers = new QHBoxLayout();
    m_pForm->frm_UsersGrid = zlxNamedWidget<QFrame>(pList, "frm_UsersGrid");
    m_pForm->frm_UsersGrid->setFixedWidth(kUsersGridWidth);
    pUsers->addWidget(m_pForm->frm_UsersGrid);
    auto *pButtons = new QVBoxLayout();
    m_pForm->btn_add = zlxNamedIconButton(pList, "btn_add", ":/btns/add.png", tr("Add a new user"));
    m_pForm->btn_edit = zlxNamedIconButton(pList, "btn_edit", ":/btns/modify.png", tr("Edit selected user"));
    m_pForm->btn_delete = zlxNamedIconButton(pList, "btn_delete", ":/btns/rem.png", tr("Delete selected user"));
    for (QPushButton *pButton : {m_pForm->btn_add, m_pForm->btn_edit, m_pForm->btn_delete})
        pButtons->addWidget(pButton);
    pButtons->addStretch(1);
    pUsers->addLayout(pButtons);
    pLayout->addLayout(pUsers, 1);
    pLayout->addWidget(buildKindBox(pList));
    pLayout->addWidget(buildRightsBox(pList));
    return pList;
}

// The three radio buttons exclude one another because they share this box as parent. Moving one to
// another parent would let two kinds be checked at once.
QGroupBox *ZlcUsersDlg::buildKindBox(QWidget *pParent)
{
    auto *pBox = new QGroupBox(tr("User type"), pParent);
    pBox->setObjectName(QStringLiteral("groupBox"));
    pBox->setMinimumWidth(kUsersGridWidth);
    auto *pLayout = new QVBoxLayout(pBox);
    m_pForm->rbt_user = new QRadioButton(tr("User"), pBox);
    m_pForm->rbt_user->setObjectName(QStringLiteral("rbt_user"));
    m_pForm->rbt_admin = new QRadioButton(tr("Admin"), pBox);
    m_pForm->rbt_admin->setObjectName(QStringLiteral("rbt_admin"));
    m_pForm->rbt_master_admin = new QRadioButton(tr("Master admin"), pBox);
    m_pForm->rbt_master_admin->setObjectName(QStringLiteral("rbt_master_admin"));
    for (QRadioButton *pButton : {m_pForm->rbt_user, m_pForm->rbt_admin, m_pForm->rbt_master_admin})
        pLayout->addWidget(pButton);
    // With one button checked from the start a kind is always chosen, which chosenKind() relies
    // on. No signal is connected yet, so nothing else reacts.
    m_pForm->rbt_user->setChecked(true);
    return pBox;
}

QGroupBox *ZlcUsersDlg::buildRightsBox(QWidget *pParent)
{
    auto *pBox = new QGroupBox(tr("Permissions"), pParent);
    pBox->setObjectName(QStringLiteral("grb_perm"));
    pBox->setMinimumWidth(kUsersGridWidth);
    auto *pLayout = new QVBoxLayout(pBox);
    // The boxes have to be made before the table below, which copies their pointers. "Create" and
    // "Edit" occur twice as captions; only the group label above them tells lots from units.
    m_pForm->cbx_LotCreate = zlxNamedWidget<QCheckBox>(pBox, "cbx_LotCreate", tr("Create"));
    m_pForm->cbx_LotEdit = zlxNamedWidget<QCheckBox>(pBox, "cbx_LotEdit", tr("Edit"));
    m_pForm->cbx_LotUpld = zlxNamedWidget<QCheckBox>(pBox, "cbx_LotUpld", tr("Upload lots"));
    m_pForm->cbx_UnitCreate = zlxNamedWidget<QCheckBox>(pBox, "cbx_UnitCreate", tr("Create"));
    m_pForm->cbx_UnitEdit = zlxNamedWidget<QCheckBox>(pBox, "cbx_UnitEdit", tr("Edit"));
    m_pForm->cbx_ViewServerCons = zlxNamedWidget<QCheckBox>(pBox, "cbx_ViewServerCons", tr("View Server console"));
    m_pForm->cbx_ViewSorvelMon = zlxNamedWidget<QCheckBox>(pBox, "cbx_ViewSorvelMon", tr("View Sorvel monitor"));
    const struct {
        const char *pName;
        QString sText;
        QList<QCheckBox *> boxes;
    } groups[] = {
        {"lbl_Lots", tr("Lots:"), {m_pForm->cbx_LotCreate, m_pForm->cbx_LotEdit, m_pForm->cbx_LotUpld}},
        {"lbl_Units", tr("Units:"), {m_pForm->cbx_UnitCreate, m_pForm->cbx_UnitEdit}},
        {"lbl_Other", tr("Other"), {m_pForm->cbx_ViewServerCons, m_pForm->cbx_ViewSorvelMon}},
    };
    for (const auto &group : groups) {
        pLayout->addWidget(zlxNamedWidget<QLabel>(pBox, group.pName, group.sText));
        for (QCheckBox *pCheck : group.boxes)
            pLayout->addWidget(pCheck);
    }
    return pBox;
}

// The stretch goes to the splitter, so a taller window enlarges the owner and format lists and not
// the basic fields.
QWidget *ZlcUsersDlg::buildDetailColumn(QWidget *pParent)
{
    QFrame *pDetail = zlxNamedWidget<QFrame>(pParent, "frm_detail");
    auto *pLayout = new QVBoxLayout(pDetail);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(buildBasicBox(pDetail));

    m_pForm->splitter = new QSplitter(Qt::Vertical, pDetail);
    m_pForm->splitter->setObjectName(QStringLiteral("splitter"));
    // Keeps a list from being dragged down to nothing; the minimum height of the grid frames then
    // always holds.
    m_pForm->splitter->setChildrenCollapsible(false);
    // buildListPart() returns the part for the splitter and hands the grid back through its last
    // argument, so m_pOwnersGrid is set by this call.
    m_pForm->splitter->addWidget(buildListPart(m_pForm->splitter, "frm_Owners", "label_4", tr("This user can access the lots owned by"),
                                      "frm_OwnersGrid", "grd_Owners", m_pOwnersGrid));
    m_pForm->splitter->addWidget(buildListPart(m_pForm->splitter, "frm_Formats", "label", tr("Formats available to this user"),
                                      "frm_UserFrmtsGrid", "grd_Formats", m_pFormatsGrid));
    // The grid frames are made inside buildListPart() and not returned, so they are fetched by
    // object name. The names must match those passed in the two calls above, or the pointers
    // become null.
    m_pForm->frm_OwnersGrid = m_pForm->splitter->findChild<QFrame *>(QStringLiteral("frm_OwnersGrid"));
    m_pForm->frm_UserFrmtsGrid = m_pForm->splitter->findChild<QFrame *>(QStringLiteral("frm_UserFrmtsGrid"));
    pLayout->addWidget(m_pForm->splitter, 1);

    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    m_pForm->btn_save = textButton(pDetail, "btn_save", tr("Save"), ":/Images/apply.png");
    m_pForm->btn_cancel = textButton(pDetail, "btn_cancel", tr("Cancel"), ":/Images/erase.png");
    pButtons->addWidget(m_pForm->btn_save);
    pButtons->addWidget(m_pForm->btn_cancel);
    pLayout->addLayout(pButtons);
    return pDetail;
}

QGroupBox *ZlcUsersDlg::buildBasicBox(QWidget *pParent)
{
    auto *pBox = new QGroupBox(tr("Basic information"), pParent);
    pBox->setObjectName(QStringLiteral("grb_basic"));
    pBox->setMinimumHeight(kBasicBoxHeight);
    auto *pGrid = new QGridLayout(pBox);
    m_pForm->lne_UserName = lineEdit(pBox, "lne_UserName", kUserNameLength);
    // Name and e-mail take their limits from the schema lengths, so the fields cannot hold more
    // than those lengths allow.
    m_pForm->lne_FullName = lineEdit(pBox, "lne_FullName", SchemaLength::Users::Name);
    m_pForm->lne_Email = lineEdit(pBox, "lne_Email", SchemaLength::Users::Email);
    m_pForm->lne_Password = lineEdit(pBox, "lne_Password", kPasswordLength, true);
    m_pForm->lne_ConfirmPassword = lineEdit(pBox, "lne_ConfirmPassword", kPasswordLength, true);
    const struct {
        const char *pName;
        QString sText;
        QLineEdit *pEdit;
    } rows[] = {
        {"lbl_UserName", tr("User:"), m_pForm->lne_UserName},
        {"lbl_FullName", tr("Full Name:"), m_pForm->lne_FullName},
        {"lbl_Email", tr("E-mail:"), m_pForm->lne_Email},
        {"lbl_Password", tr("Password:"), m_pForm->lne_Password},
        {"lbl_ConfirmPassword", tr("Confirm Password:"), m_pForm->lne_ConfirmPassword},
    };
    int nRow = 0;
    // The row number goes up only with the field, so a label and its field share a row: "User:"
    // lands in row 0 and "Confirm Password:" in row 4.
    for (const auto &row : rows) {
        QLabel *pLabel = zlxNamedWidget<QLabel>(pBox, row.pName, row.sText);
        pLabel->setBuddy(row.pEdit);
        pGrid->addWidget(pLabel, nRow, 0);
        pGrid->addWidget(row.pEdit, nRow++, 1);
    }
    pGrid->setColumnStretch(1, 1);
    return pBox;
}

// Builds one half of the splitter: a label above a frame that holds a new grid. The grid is
// returned through pGrid and belongs to its frame; its model and columns are added later in
// setupGrids().
QWidget *ZlcUsersDlg::buildListPart(QWidget *pParent, const char *pFrameName, const char *pLabelName,
                                    const QString &sLabel, const char *pGridFrameName, const char *pGridName,
                                    Grid *&pGrid)
{
    QFrame *pPart = zlxNamedWidget<QFrame>(pParent, pFrameName);
    auto *pLayout = new QVBoxLayout(pPart);
    pLayout->setContentsMargins(0, 0, 0, 0);
    QLabel *pLabel = zlxNamedWidget<QLabel>(pPart, pLabelName, sLabel);
    pLabel->setStyleSheet(QStringLiteral("color: #0063B1;"));
    pLayout->addWidget(pLabel);
    QFrame *pGridFrame = zlxNamedWidget<QFrame>(pPart, pGridFrameName);
    pGridFrame->setMinimumHeight(kCheckListHeight);
    auto *pGridLayout = new QVBoxLayout(pGridFrame);
    pGridLayout->setContentsMargins(0, 0, 0, 0);
    pGrid = new Grid(pGridFrame);
    pGrid->setObjectName(QLatin1String(pGridName));
    pGrid->setViewType(Grid::TableView);
    pGridLayout->addWidget(pGrid);
    pLayout->addWidget(pGridFrame, 1);
    return pPart;
}

// Qt takes the tab order in pairs, so the 21 widgets are chained by 20 calls, each linking a
// widget to the one before it. The loop starts at 1 for that reason. A new input widget needs a
// place in this list.
void ZlcUsersDlg::setTabOrders()
{
    const QList<QWidget *> order = {m_pForm->lne_UserName,  m_pForm->lne_FullName,   m_pForm->lne_Email,          m_pForm->lne_Password,
                                    m_pForm->lne_ConfirmPassword, m_pForm->rbt_user, m_pForm->rbt_admin,          m_pForm->rbt_master_admin,
                                    m_pForm->cbx_LotCreate, m_pForm->cbx_LotEdit,    m_pForm->cbx_LotUpld,        m_pForm->cbx_UnitCreate,
                                    m_pForm->cbx_UnitEdit,  m_pForm->cbx_ViewServerCons, m_pForm->cbx_ViewSorvelMon, m_pForm->btn_add,
                                    m_pForm->btn_edit,      m_pForm->btn_delete,     m_pForm->btn_save,           m_pForm->btn_cancel,
                                    m_pForm->btn_close};
    for (int nIndex = 1; nIndex < order.size(); ++nIndex)
        setTabOrder(order.at(nIndex - 1), order.at(nIndex));
}

void ZlcUsersDlg::connectSignals()
{
    connect(m_pUsersView, &GridTableView::focusRowChanged, this, &ZlcUsersDlg::OnSelectUser);
    connect(m_pUsersView, &GridTableView::rowClicked, this, &ZlcUsersDlg::OnRowClick);
    // rbt_user needs no connection: choosing it unchecks one of these two, and that toggle runs
    // the slot. A change between the two administrator kinds runs it twice, which does no harm as
    // it sets the same values again.
    connect(m_pForm->rbt_admin, &QRadioButton::toggled, this, &ZlcUsersDlg::OnAdminFlagsChanged);
    connect(m_pForm->rbt_master_admin, &QRadioButton::toggled, this, &ZlcUsersDlg::OnAdminFlagsChanged);
    connect(m_pForm->btn_add, &QPushButton::clicked, this, &ZlcUsersDlg::OnAddUser);
    connect(m_pForm->btn_edit, &QPushButton::clicked, this, &ZlcUsersDlg::OnEditUser);
    connect(m_pForm->btn_delete, &QPushButton::clicked, this, &ZlcUsersDlg::OnDeleteUser);
    connect(m_pForm->btn_cancel, &QPushButton::clicked, this, &ZlcUsersDlg::OnCancel);
    connect(m_pForm->btn_save, &QPushButton::clicked, this, &ZlcUsersDlg::OnSave);
    connect(m_pForm->btn_close, &QPushButton::clicked, this, &QDialog::reject);
}

// ---- the grids ------------------------------------------------------------

void ZlcUsersDlg::setupGrids()
{
    // The style sheet is addressed by the frame's object name, so the name given in buildForm()
    // must be set before this.
    m_pForm->frm_Main->setStyleSheet(ZlxFrameStyle::sheet(m_pForm->frm_Main->objectName(), 3, QString()));
    // The grids sit in frames of the form, each in a layout without margins.
    auto *pUsersLayout = new QVBoxLayout(m_pForm->frm_UsersGrid);
    pUsersLayout->setContentsMargins(0, 0, 0, 0);
    m_pUsersGrid = new Grid(m_pForm->frm_UsersGrid);
    m_pUsersGrid->setObjectName(QStringLiteral("grd_Users"));
    m_pUsersGrid->setViewType(Grid::TableView);
    pUsersLayout->addWidget(m_pUsersGrid);
    // The views are fetched only after each grid has been switched to the table view type;
    // everything below works on these views.
    m_pUsersView = m_pUsersGrid->tableView();
    m_pOwnersView = m_pOwnersGrid->tableView();
    m_pFormatsView = m_pFormatsGrid->tableView();

    // Columns are taken from the model when it is bound: queries first.
    const QSqlDatabase db = ZlcGlobal::sharedDatabase();
    m_pUsersModel = new QSqlQueryModel(m_pUsersGrid);
    // Fills m_pUsersModel, so it can only run once the model exists, and it must run before
    // setModel() below.
    loadUserList();
    m_pOwnersModel = new ZlcUsrOwnersModel(m_pOwnersGrid);
    // The constant Chk column gives the grid a column for the ticks, which setCheckedNames() sets
    // and checkedText() reads back. ID has to stay the second column here and in the formats
    // query, because checkEveryRow() reads column 1.
    m_pOwnersModel->setQuery(QStringLiteral("SELECT 0 AS Chk, ID, Name FROM Lots_Owners"), db);
    m_pFormatsModel = new ZlcUsrFormatsModel(m_pFormatsGrid);
    m_pFormatsModel->setQuery(QStringLiteral("SELECT 0 AS Chk, ID, Name, Type FROM Clients_Formats"), db);
    m_pUsersView->setModel(m_pUsersModel);
    m_pOwnersView->setModel(m_pOwnersModel);
    m_pFormatsView->setModel(m_pFormatsModel);

    // A failed query leaves the model without columns, so each column is tested before it is used,
    // here and in the other set-up methods.
    if (GridTableColumn *pName = m_pUsersView->columnByName(QStringLiteral("UserName"))) {
        pName->setCaption(tr("User"));
        pName->setEditorKind(GridEditorKind::Text);
    }
    m_pGridCfg->setupGridOptions(m_pUsersView, false, false, true);
    m_pGridCfg->resetColumnEditors(m_pUsersView);
    m_pGridCfg->setupColumns(m_pUsersView, kColumnActivation);
    setupOwnersGrid();
    setupFormatsGrid();

    // Runs once the event loop has started and the delay is over. With the dialog as context
    // object, the call is dropped if the dialog is destroyed first.
    QTimer::singleShot(kStyleDelayMs, this, &ZlcUsersDlg::OnSetGridStyles);
    clearForm();
    // The dialog opens with no user chosen: the users grid, Add and Close can be used, while Edit
    // and Delete wait until OnSelectUser() has shown an entry.
    m_state = NoSelection;
    updateControls();
}

// Shared by both check lists. The ID column is only hidden and not left out of the query, since
// checkEveryRow() still needs its values from the model.
void ZlcUsersDlg::setupCheckColumn(GridTableView *pView)
{
    if (GridTableColumn *pCheck = pView->columnByName(QStringLiteral("Chk"))) {
        pCheck->setCaption(tr("Selected"));
        pCheck->setEditorKind(GridEditorKind::CheckBox);
        pCheck->setWidth(70);
    }
    if (GridTableColumn *pId = pView->columnByName(QStringLiteral("ID")))
        pId->setVisible(false);
}

void ZlcUsersDlg::setupOwnersGrid()
{
    setupCheckColumn(m_pOwnersView);
    if (GridTableColumn *pName = m_pOwnersView->columnByName(QStringLiteral("Name"))) {
        pName->setCaption(tr("Name"));
        pName->setEditorKind(GridEditorKind::Text);
        // Leaves the tick as the only thing that can be changed in the list.
        pName->setEditable(false);
        pName->setWidth(200);
    }
    finishCheckList(m_pOwnersView);
}

void ZlcUsersDlg::setupFormatsGrid()
{
    setupCheckColumn(m_pFormatsView);
    const struct {
        const char *pName;
        QString sCaption;
        int nWidth;
    } columns[] = {{"Name", tr("Name"), 110}, {"Type", tr("Type"), 90}};
    for (const auto &column : columns) {
        if (GridTableColumn *pColumn = m_pFormatsView->columnByName(QLatin1String(column.pName))) {
            pColumn->setCaption(column.sCaption);
            pColumn->setEditable(false);
            pColumn->setWidth(column.nWidth);
        }
    }
    finishCheckList(m_pFormatsView);
}

// Has to be the last step of both list set-ups: the common set-up treats editable columns
// differently, so the editable flags must be final before it runs.
void ZlcUsersDlg::finishCheckList(GridTableView *pView)
{
    m_pGridCfg->setupGridOptions(pView, false, false, true);
    m_pGridCfg->setupColumns(pView, kColumnActivation);
    // A tick takes one click: the common set-up gives editable columns the
    // usual double click, so the tick column gets its own triggers after it.
    if (GridTableColumn *pCheck = pView->columnByName(QStringLiteral("Chk")))
        pCheck->setEditTriggers(GridEditTrigger::AnyTrigger);
}

// Setting the query again runs it anew and resets the model, which is how added and deleted users
// reach the grid. It does not refresh the m_pUsers entries; callers load those first. The query
// asks for no order, so a user's row can differ after a reload.
void ZlcUsersDlg::loadUserList()
{
    m_pUsersModel->setQuery(QStringLiteral("SELECT UserName FROM Users"), ZlcGlobal::sharedDatabase());
}

void ZlcUsersDlg::OnSetGridStyles()
{
    for (GridTableView *pView : {m_pUsersView, m_pOwnersView, m_pFormatsView})
        m_pGridCfg->applyGridPalette(pView);
}

// ---- showing a user -------------------------------------------------------

void ZlcUsersDlg::OnSelectUser(int, int newRow)
{
    // View rows and model rows can differ, so the row is translated first. A row that is not a
    // data row, or has no model row, falls back to model row 0, the first user of the list.
    const int nModelRow = m_pUsersView->isDataRow(newRow) && m_pUsersView->modelRow(newRow) >= 0
                              ? m_pUsersView->modelRow(newRow)
                              : 0;
    // With an empty list the index is invalid and the name becomes an empty string.
    const QString sUserName = m_pUsersModel->index(nModelRow, 0).data().toString();
    const UserEntry *pEntry = m_pUsers->user(sUserName);
    // A name without an entry leaves the form and m_state untouched, so the user shown before
    // stays in place.
    if (!pEntry)
        return;
    m_pForm->lne_UserName->setText(pEntry->userName());
    m_pForm->lne_FullName->setText(pEntry->name());
    m_pForm->lne_Email->setText(pEntry->email());
    // The stored password is never put in the form. Placeholders that are still there on saving
    // mean that it is to be kept.
    m_pForm->lne_Password->setText(QLatin1String(kPasswordPlaceholder));
    m_pForm->lne_ConfirmPassword->setText(QLatin1String(kConfirmPlaceholder));

    // Ticking an administrator kind ticks every right and list at once
    // (OnAdminFlagsChanged); what the entry holds is set over it.
    switch (pEntry->kind()) {
    // The numbers match chosenKind(): 0 is the master administrator, 1 the administrator, anything
    // else an ordinary user. A changed mapping must be changed in both places, or saving an
    // untouched user would alter his kind.
    case 0:
        m_pForm->rbt_master_admin->setChecked(true);
        break;
    case 1:
        m_pForm->rbt_admin->setChecked(true);
        break;
    default:
        m_pForm->rbt_user->setChecked(true);
        break;
    }
    // Administrators are shown with both viewing rights even if their entry lacks them. For an
    // entry of kind 1 without the server console right the box is ticked all the same, and the
    // next save passes that right as true.
    const bool bAdministrator = pEntry->kind() == 0 || pEntry->kind() == 1;
    m_pForm->cbx_LotCreate->setChecked(pEntry->canCreateLots());
    m_pForm->cbx_UnitCreate->setChecked(pEntry->canCreateUnits());
    m_pForm->cbx_LotEdit->setChecked(pEntry->canEditLots());
    m_pForm->cbx_UnitEdit->setChecked(pEntry->canEditUnits());
    m_pForm->cbx_LotUpld->setChecked(pEntry->canUploadLots());
    m_pForm->cbx_ViewServerCons->setChecked(bAdministrator || pEntry->canViewServerConsole());
    m_pForm->cbx_ViewSorvelMon->setChecked(bAdministrator || pEntry->canViewAgentMonitoring());
    // Set after the kind for the same reason as the boxes: an administrator kind would otherwise
    // overwrite the entry's own lists.
    m_pOwnersModel->setCheckedNames(pEntry->owners());
    m_pFormatsModel->setCheckedNames(pEntry->formats());

    // Also leads out of NoSelection, which is what enables Edit and Delete after the first user
    // has been shown.
    m_state = Viewing;
    updateControls();
}

void ZlcUsersDlg::OnRowClick(RowClickEventArgs *args)
{
    // A click on the first row while it already has the focus moves
    // nothing, so no focus change shows its user.
    if (args->row() != 0 || m_pUsersView->focusedRow() != 0 || args->focusChanged())
        return;
    // The slot is called directly in place of the focus signal; selecting the row then brings back
    // the highlight that clearForm() takes away.
    OnSelectUser(0, 0);
    m_pUsersView->selectRow(0);
}

// Replaces the ticks in both lists and leaves the other fields and the state as they are.
void ZlcUsersDlg::OnLoadDetailTables(QStringList lLotsOwners, QStringList lFormats)
{
    m_pOwnersModel->setCheckedNames(lLotsOwners);
    m_pFormatsModel->setCheckedNames(lFormats);
}

// The argument is ignored because the slot also runs when a button loses its check; the buttons
// themselves are asked. Going back to an ordinary user keeps all ticks and only unlocks them, so
// rights can be taken away one by one.
void ZlcUsersDlg::OnAdminFlagsChanged(bool)
{
    if (m_pForm->rbt_admin->isChecked() || m_pForm->rbt_master_admin->isChecked()) {
        for (QCheckBox *pBox : rightBoxes())
            pBox->setChecked(true);
        m_pOwnersModel->setCheckedNames({QLatin1String(kAllEntries)});
        m_pFormatsModel->setCheckedNames({QLatin1String(kAllEntries)});
    }
    // Runs for either outcome, because whether the permission boxes and the owner list are enabled
    // depends on the kind.
    updateControls();
}

// ---- the states -----------------------------------------------------------

void ZlcUsersDlg::checkEveryRow(ZlcUsrCheckModel *pModel)
{
    QStringList lIds;
    for (int nRow = 0; nRow < pModel->rowCount(); ++nRow)
        lIds << pModel->index(nRow, 1).data().toString();
    pModel->setCheckedNames(lIds);
}

void ZlcUsersDlg::OnAddUser()
{
    // A new user starts with every owner and every format.
    checkEveryRow(m_pOwnersModel);
    checkEveryRow(m_pFormatsModel);
    // Empties the fields, resets the kind to an ordinary user and clears all rights, but does not
    // touch the check lists, so the ticks set just before survive.
    clearForm();
    m_state = Adding;
    updateControls();
    // Only works after updateControls(): Qt gives no focus to a disabled widget, and the name
    // field is enabled in the Adding state alone.
    m_pForm->lne_UserName->setFocus();
}

void ZlcUsersDlg::OnEditUser()
{
    m_state = Editing;
    updateControls();
    // The first field open for editing; the user name stays locked because the update finds the
    // account by it.
    m_pForm->lne_FullName->setFocus();
}

void ZlcUsersDlg::OnCancel()
{
    if (m_state == Adding) {
        // Called directly because setting the focus to row 0 reports no change when it is there
        // already. If the focus does move, the same user is just shown a second time.
        OnSelectUser(0, 0);
        m_pUsersView->setFocusedRow(0);
    } else {
        // Showing the focused user again overwrites everything typed with the stored values, which
        // is how an edit is undone.
        const int nRow = m_pUsersView->focusedRow();
        OnSelectUser(nRow, nRow);
    }
    m_state = Viewing;
    updateControls();
}

// Leaves m_state and the two check lists alone; callers set the state afterwards and then call
// updateControls().
void ZlcUsersDlg::clearForm()
{
    for (QLineEdit *pEdit : {m_pForm->lne_UserName, m_pForm->lne_FullName, m_pForm->lne_Email, m_pForm->lne_Password, m_pForm->lne_ConfirmPassword})
        pEdit->clear();
    m_pForm->rbt_user->setChecked(true);
    for (QCheckBox *pBox : rightBoxes())
        pBox->setChecked(false);
    m_pUsersView->clearSelection();
}

// The one list used to tick, clear and enable the permissions together. A new permission belongs
// here, and also in OnSelectUser() and in the argument lists of both saves.
QList<QCheckBox *> ZlcUsersDlg::rightBoxes() const
{
    return {m_pForm->cbx_LotCreate, m_pForm->cbx_LotEdit,        m_pForm->cbx_LotUpld,      m_pForm->cbx_UnitCreate,
            m_pForm->cbx_UnitEdit,  m_pForm->cbx_ViewServerCons, m_pForm->cbx_ViewSorvelMon};
}

// Works out every enabled flag afresh from m_state and the chosen kind, so it can be called at any
// time and as often as needed.
void ZlcUsersDlg::updateControls()
{
    const bool bOpen = m_state == Editing || m_state == Adding;
    const bool bBrowsing = !bOpen;
    // Locked while a user is being added or edited, so a click on another row cannot overwrite the
    // open form.
    m_pUsersGrid->setEnabled(bBrowsing);
    m_pForm->btn_add->setEnabled(bBrowsing);
    m_pForm->btn_edit->setEnabled(m_state == Viewing);
    m_pForm->btn_delete->setEnabled(m_state == Viewing);
    m_pForm->btn_save->setEnabled(bOpen);
    m_pForm->btn_cancel->setEnabled(bOpen);
    // The name can be typed for a new user only; for an existing one it is the key that
    // updateUser() is given.
    m_pForm->lne_UserName->setEnabled(m_state == Adding);
    for (QLineEdit *pEdit : {m_pForm->lne_FullName, m_pForm->lne_Email, m_pForm->lne_Password, m_pForm->lne_ConfirmPassword})
        pEdit->setEnabled(bOpen);
    // Keeps the last master administrator from taking away his own role, after which nobody would
    // hold it.
    const bool bKinds = bOpen && !isSoleMasterAdminSelf();
    for (QRadioButton *pButton : {m_pForm->rbt_user, m_pForm->rbt_admin, m_pForm->rbt_master_admin})
        pButton->setEnabled(bKinds);
    // Administrators have every right and every owner.
    const bool bRights = bOpen && m_pForm->rbt_user->isChecked();
    for (QCheckBox *pBox : rightBoxes())
        pBox->setEnabled(bRights);
    // The owner list follows the permission boxes, while the format list stays open for
    // administrators too, so their formats can still be narrowed down.
    m_pOwnersGrid->setEnabled(bRights);
    m_pFormatsGrid->setEnabled(bOpen);
}

// True when the form shows the logged-in user as master administrator and no second one is known.
// The count comes from the loaded entries, so it is right only after m_pUsers->load() has followed
// a change.
bool ZlcUsersDlg::isSoleMasterAdminSelf() const
{
    return m_pForm->lne_UserName->text() == m_sLoggedInUser && m_pForm->rbt_master_admin->isChecked()
           && !m_pUsers->hasSeveralMasterAdmins();
}

// A difference in either field counts. Typing only in the confirmation field is therefore treated
// as a new password and goes through the checks, where the two texts do not match.
bool ZlcUsersDlg::passwordChanged() const
{
    return m_pForm->lne_Password->text() != QLatin1String(kPasswordPlaceholder)
           || m_pForm->lne_ConfirmPassword->text() != QLatin1String(kConfirmPlaceholder);
}

// ---- saving and deleting --------------------------------------------------

void ZlcUsersDlg::OnSave()
{
    // A refused or failed save returns early, which leaves m_state and the typed values as they
    // are, so the user can correct them and try again.
    if (m_state == Adding) {
        if (!saveNewUser())
            return;
        // The entries come before the list: a row that gets the focus is looked up in m_pUsers,
        // and the new name must be found there.
        m_pUsers->load();
        loadUserList();
        // The new user is wherever the database lists him; the last row is
        // shown, as after every insert.
        const int nLast = m_pUsersView->rowCount() - 1;
        // With the focus already on the last row no focus signal would come, so the user is shown
        // directly; otherwise moving the focus does it. With 5 rows nLast is 4; with none it is -1
        // and neither branch runs.
        if (nLast >= 0 && m_pUsersView->focusedRow() == nLast)
            OnSelectUser(nLast, nLast);
        else if (nLast >= 0)
            m_pUsersView->setFocusedRow(nLast);
    } else {
        if (!saveEditedUser())
            return;
        // Besides the new values this brings the kinds up to date, which isSoleMasterAdminSelf()
        // needs when the form is next opened for editing.
        m_pUsers->load();
        loadUserList();
    }
    m_state = Viewing;
    updateControls();
}

// Always returns false, so a check can show its message, move the focus and leave its method in
// one return statement. pFocus may be null when there is no field to correct.
bool ZlcUsersDlg::refuse(const QString &sMessage, QLineEdit *pFocus)
{
    QMessageBox::information(this, QLatin1String(kBoxTitle), sMessage, QMessageBox::Ok);
    if (pFocus)
        pFocus->setFocus();
    return false;
}

// The length and word rules; the two saves word the second differently.
bool ZlcUsersDlg::passesLengthAndWord(const QString &sPassword, const QString &sWordMessage)
{
    // An empty message means that the length is accepted. The word rule is asked only after that,
    // so one refusal is shown at a time.
    const QString sLengthMessage = passwordLengthMessage(sPassword);
    if (!sLengthMessage.isEmpty())
        return refuse(sLengthMessage, m_pForm->lne_Password);
    if (passwordHasBannedWord(sPassword))
        return refuse(sWordMessage, m_pForm->lne_Password);
    return true;
}

// Turns the radio buttons into the stored number, the reverse of the switch in OnSelectUser(): 0
// for master administrator, 1 for administrator, 2 for user.
int ZlcUsersDlg::chosenKind() const
{
    if (m_pForm->rbt_master_admin->isChecked())
        return 0;
    return m_pForm->rbt_admin->isChecked() ? 1 : 2;
}

// Joins the ticked entries with commas into the text given to ZlcUsers: A and B become "A,B", and
// a list without ticks becomes an empty string.
QString ZlcUsersDlg::checkedText(ZlcUsrCheckModel *pModel) const
{
    return pModel->sortedCheckedNames().join(QLatin1Char(','));
}

// Checks the fields from top to bottom and stops at the first problem, with the focus on the field
// concerned. Nothing is written before all checks have passed; true means that the account was
// created.
bool ZlcUsersDlg::saveNewUser()
{
    const QString sUserName = m_pForm->lne_UserName->text();
    const QString sPassword = m_pForm->lne_Password->text();
    if (sUserName.isEmpty())
        return refuse(tr("User is missing !\nPlease set user name"), m_pForm->lne_UserName);
    if (!isValidUserName(sUserName))
        return refuse(tr("User must be one single word of maximum 16 characters, only contaning letters, numbers, "
                         "underscores and hyphens."),
                      m_pForm->lne_UserName);
    // isUserNameFree() returns false both for a taken name and for a failed check. Text in sError
    // marks the failure, so the "not unique" message appears only when the name really is in use.
    QString sError;
    if (!m_pUsers->isUserNameFree(sUserName, sError)) {
        if (!sError.isEmpty()) {
            QMessageBox::critical(this, QLatin1String(kBoxTitle), sError, QMessageBox::Ok);
            return false;
        }
        QMessageBox::critical(this, QLatin1String(kBoxTitle), tr("User is not unique. Please choose different one."),
                              QMessageBox::Ok);
        m_pForm->lne_UserName->setFocus();
        return false;
    }
    if (m_pForm->lne_FullName->text().isEmpty())
        return refuse(tr("Full Name is missing !\nPlease enter full name"), m_pForm->lne_FullName);
    if (m_pForm->lne_Email->text().isEmpty())
        return refuse(tr("E-Mail is missing !\nPlease set e-mail"), m_pForm->lne_Email);
    if (!isValidEmail(m_pForm->lne_Email->text()))
        return refuse(tr("E-Mail is in invalid e-mail format !\nPlease use proper e-mail format"), m_pForm->lne_Email);
    // Tested before the length rule so that an empty field gets its own message.
    if (sPassword.isEmpty())
        return refuse(tr("Password is missing !\nPlease set Password"), m_pForm->lne_Password);
    if (!passesLengthAndWord(sPassword, tr("The new password must not contain the word 'manager'.\n"
                                           "Please Type a different password")))
        return false;
    if (m_pForm->lne_ConfirmPassword->text() != sPassword)
        return refuse(tr("Passwords do not match\nPlease re-enter"), m_pForm->lne_ConfirmPassword);
    if (passwordTakenByOther(sPassword, sUserName))
        return refuse(tr("This password is not available, please choose another."), m_pForm->lne_Password);

    // The permissions go in as a row of plain bools, ordered lot create, unit create, lot edit,
    // unit edit, lot upload, which differs from the order on the form. Two swapped arguments would
    // still compile and would store the wrong rights.
    if (!m_pUsers->addUser(sUserName, sPassword, chosenKind(), m_pForm->lne_FullName->text(), m_pForm->lne_Email->text(),
                           checkedText(m_pOwnersModel), checkedText(m_pFormatsModel), 0,
                           QDateTime::currentDateTime(), m_pForm->cbx_LotCreate->isChecked(), m_pForm->cbx_UnitCreate->isChecked(),
                           m_pForm->cbx_LotEdit->isChecked(), m_pForm->cbx_UnitEdit->isChecked(), m_pForm->cbx_LotUpld->isChecked(),
                           m_pForm->cbx_ViewServerCons->isChecked(), m_pForm->cbx_ViewSorvelMon->isChecked(), sError)) {
        QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Error creating user: %1").arg(sError),
                                 QMessageBox::Ok);
        return false;
    }
    // The second argument tells removal from addition: false here, true in OnDeleteUser(). The
    // signal goes out before the message box, which would hold it back until it is closed.
    emit OnAddRemUser(sUserName, false);
    QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Successfully created user: %1").arg(sUserName),
                             QMessageBox::Ok);
    return true;
}

// Has no checks on the user name, because that field is locked while editing. Unlike adding and
// deleting, an update does not emit OnAddRemUser.
bool ZlcUsersDlg::saveEditedUser()
{
    const QString sUserName = m_pForm->lne_UserName->text();
    const QString sPassword = m_pForm->lne_Password->text();
    // The address is checked on every save, even if only another field was changed.
    if (!isValidEmail(m_pForm->lne_Email->text()))
        return refuse(tr("E-Mail is in ivalid e-mail format !\nPlease use correct e-mail format"), m_pForm->lne_Email);
    // The rules judge a new password only: the placeholders left in place
    // keep the stored one, whatever the rules have become since.
    const bool bChanged = passwordChanged();
    if (bChanged) {
        if (sPassword.isEmpty())
            return refuse(tr("Password is empty"), m_pForm->lne_Password);
        if (!passesLengthAndWord(sPassword, tr("The new password must not contain the word 'manager'.\n"
                                               "Please type a different password")))
            return false;
        if (passwordTakenByOther(sPassword, sUserName))
            return refuse(tr("This password is not available, please choose another."), m_pForm->lne_Password);
        if (m_pForm->lne_ConfirmPassword->text() != sPassword)
            return refuse(tr("Passwords do not match\nPlease re-enter"), m_pForm->lne_ConfirmPassword);
    }

    QString sError;
    // Without a change sPassword holds just the placeholder. bChanged tells updateUser() so, and
    // must be passed on correctly, or the placeholder could be taken for a new password.
    if (!m_pUsers->updateUser(sUserName, sPassword, chosenKind(), m_pForm->lne_FullName->text(), m_pForm->lne_Email->text(),
                              checkedText(m_pOwnersModel), checkedText(m_pFormatsModel), 0,
                              QDateTime::currentDateTime(), m_pForm->cbx_LotCreate->isChecked(), m_pForm->cbx_UnitCreate->isChecked(),
                              m_pForm->cbx_LotEdit->isChecked(), m_pForm->cbx_UnitEdit->isChecked(), m_pForm->cbx_LotUpld->isChecked(),
                              m_pForm->cbx_ViewServerCons->isChecked(), m_pForm->cbx_ViewSorvelMon->isChecked(), bChanged, sError)) {
        QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Error updating user: %1").arg(sError),
                                 QMessageBox::Ok);
        return false;
    }
    QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Successfully updated user: %1").arg(sUserName),
                             QMessageBox::Ok);
    return true;
}

void ZlcUsersDlg::OnDeleteUser()
{
    // Deletes the user shown in the form. Delete is enabled in the Viewing state only, where the
    // name field is locked, so the name cannot have been edited.
    const QString sUserName = m_pForm->lne_UserName->text();
    if (sUserName == m_sLoggedInUser) {
        refuse(tr("You cannot delete the current user."), nullptr);
        return;
    }
    if (sUserName == QLatin1String(kManagerUser)) {
        refuse(tr("You cannot delete the manager user."), nullptr);
        return;
    }
    // Asked after the two refusals, so nobody has to confirm a deletion that is not allowed. Any
    // answer but Yes, closing the box included, leaves everything as it was.
    if (QMessageBox::question(this, QLatin1String(kBoxTitle), tr("Delete user %1, are you sure?").arg(sUserName),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString sError;
    // On failure the user stays in the form and in the list, and the state remains Viewing.
    if (!m_pUsers->deleteUser(sUserName, sError)) {
        QMessageBox::critical(this, QLatin1String(kBoxTitle), sError, QMessageBox::Ok);
        return;
    }
    // Also when another administrator removed him first: the server hears
    // of the removal all the same.
    emit OnAddRemUser(sUserName, true);
    m_pUsersView->clearSelection();
    m_pUsers->load();
    loadUserList();
    // Follows the reload because a focus change in the list would run OnSelectUser(), which fills
    // the form and sets Viewing. Clearing the form and setting NoSelection afterwards makes sure
    // that no user is left shown.
    clearForm();
    m_state = NoSelection;
    updateControls();
}
