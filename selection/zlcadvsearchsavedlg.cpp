/*
 * Asks under which name and for which user a search is stored; the storing itself is left to the
 * caller. The constructor builds the form, and shortly afterwards OnInitializeControls looks up
 * the current user, on whom the rest depends. Users of kind 0 or 1 choose between all users and a
 * single one, while for others the choice is hidden and they become the owner themselves. After
 * the dialog is accepted the caller reads searchName, forAllUsers and ownerUser, which rely on
 * that lookup having run.
 */
#include "selection/zlcadvsearchsavedlg.h"

#include "db/schemalengths.h"

#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QTimer>
#include <QVBoxLayout>

#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"
#include "core/zlcpaneform.h"
#include "widgets/zlxteardown.h"

namespace {

constexpr int kInitDelayMs = 10;

const int kWidth = 372;
const int kHeight = 191;
const int kMaxHeight = 221;
const int kLowerBy = 100;

void inform(QWidget *pParent, const QString &sText)
{
    QMessageBox::information(pParent, QStringLiteral("Stalwen Manager"), sText);
}

} // namespace

// The widgets belong to their Qt parents, so the pointers are only borrowed. They are null until
// buildForm has run.
struct ZlcAdvSearchSaveDlg::Form
{
    QLineEdit *lne_SearchName = nullptr;
    QRadioButton *rbt_AllUsers = nullptr;
    QRadioButton *rbt_OneUser = nullptr;
    QComboBox *cmb_Users = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};

ZlcAdvSearchSaveDlg::ZlcAdvSearchSaveDlg(QWidget *pParent) : QDialog(pParent), m_form(new Form)
{
    Form &f = *m_form;
    buildForm();
    connect(f.rbt_OneUser, &QRadioButton::toggled, this, &ZlcAdvSearchSaveDlg::OnToggleUser);
    connect(f.btn_Save, &QPushButton::clicked, this, &ZlcAdvSearchSaveDlg::OnSave);
    connect(f.btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // The timer is tied to this dialog, so nothing is called if the dialog is gone before it
    // fires.
    QTimer::singleShot(kInitDelayMs, this, &ZlcAdvSearchSaveDlg::OnInitializeControls);
}

ZlcAdvSearchSaveDlg::~ZlcAdvSearchSaveDlg()
{
    ZlxTeardown::closeDialog(this);
}

void ZlcAdvSearchSaveDlg::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("ZlcAdvSearchSaveDlg"));
    setWindowTitle(tr("Save search"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The width is a minimum here (wider fonts); the height keeps its cap.
    setMinimumWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    resize(kWidth, kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);
    // This is the dialog's own layout, which exists only once createDialogFrame has made it.
    layout()->setContentsMargins(0, 0, 0, 0);

    auto *pCtrls = new QFrame(pMain);
    pCtrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *pCtrlsLayout = new QVBoxLayout(pCtrls);
    pCtrlsLayout->setContentsMargins(0, 0, 0, 0);
    auto *pNameRow = new QHBoxLayout();
    auto *pNameLabel = new QLabel(tr("Name:"), pCtrls);
    pNameLabel->setObjectName(QStringLiteral("lbl_format"));
    pNameLabel->setMinimumSize(80, 23);
    pNameLabel->setIndent(10);
    f.lne_SearchName = new QLineEdit(pCtrls);
    f.lne_SearchName->setObjectName(QStringLiteral("lne_SearchName"));
    // Limits typing to the length of the database column, so a name is not too long to be stored.
    f.lne_SearchName->setMaxLength(SchemaLength::Clients_Advs::Name);
    pNameRow->addWidget(pNameLabel);
    pNameRow->addWidget(f.lne_SearchName, 1);
    pCtrlsLayout->addLayout(pNameRow);
    f.rbt_AllUsers = new QRadioButton(tr("Save for all users"), pCtrls);
    f.rbt_AllUsers->setObjectName(QStringLiteral("rbt_AllUsers"));
    // Two radio buttons with the same parent exclude each other, so checking this one unchecks the
    // other, and the toggled signal of rbt_OneUser alone covers both directions.
    f.rbt_AllUsers->setChecked(true);
    f.rbt_OneUser = new QRadioButton(tr("Only for user:"), pCtrls);
    f.rbt_OneUser->setObjectName(QStringLiteral("rbt_OneUser"));
    f.cmb_Users = new QComboBox(pCtrls);
    f.cmb_Users->setObjectName(QStringLiteral("cmb_Users"));
    f.cmb_Users->setEnabled(false);
    pCtrlsLayout->addWidget(f.rbt_AllUsers);
    pCtrlsLayout->addWidget(f.rbt_OneUser);
    pCtrlsLayout->addWidget(f.cmb_Users);
    pCtrlsLayout->addStretch(1);
    pMainLayout->addWidget(pCtrls, 1);

    auto *pBottom = new QFrame(pMain);
    pBottom->setObjectName(QStringLiteral("frm_bottom"));
    auto *pButtons = new QHBoxLayout(pBottom);
    pButtons->setContentsMargins(0, 0, 0, 0);
    pButtons->addStretch(1);
    f.btn_Save = ZlcPaneForm::dialogButton(pBottom, "btn_Save", tr("Save"));
    f.btn_Save->setDefault(true);
    f.btn_Cancel = ZlcPaneForm::dialogButton(pBottom, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(f.btn_Save);
    pButtons->addWidget(f.btn_Cancel);
    pMainLayout->addWidget(pBottom);
}

// Decides which controls the user gets. Someone not found among the users is treated like an
// ordinary user.
void ZlcAdvSearchSaveDlg::OnInitializeControls()
{
    Form &f = *m_form;
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    m_sOwnUserName = pGlobal ? pGlobal->userName() : QString();
    ZlcUsers users;
    users.load();
    const UserEntry *pUser = users.user(m_sOwnUserName);
    m_bAdministrator = pUser && (pUser->kind() == 0 || pUser->kind() == 1);
    if (!m_bAdministrator) {
        f.rbt_AllUsers->hide();
        f.rbt_OneUser->hide();
        f.cmb_Users->hide();
        // The layouts learn of the hidden controls only later; the height
        // they allow must shrink before the dialog can.
        for (QWidget *pWidget : {findChild<QWidget *>(QStringLiteral("frm_Ctrls")),
                                 findChild<QWidget *>(QStringLiteral("frm_Main")), static_cast<QWidget *>(this)})
            if (pWidget && pWidget->layout())
                pWidget->layout()->activate();
        // The hidden rows leave their space empty; from the initial height of 191 this goes down
        // to 91.
        resize(width(), height() - kLowerBy);
        return;
    }
    m_pUsersModel = new QSqlQueryModel(this);
    // The names are read over the program's shared connection, and the model belongs to the
    // dialog.
    m_pUsersModel->setQuery(
        QStringLiteral("SELECT '' AS Username UNION SELECT Username FROM Users ORDER BY Username"),
        ZlcGlobal::sharedDatabase());
    f.cmb_Users->setModel(m_pUsersModel);
    f.cmb_Users->setModelColumn(0);
    f.cmb_Users->setEnabled(false);
}

// Choosing a single user proposes the current one; if that name is not in the list, the selection
// stays as it is. Going back to all users returns to the first entry and locks the list.
void ZlcAdvSearchSaveDlg::OnToggleUser(bool bToggleOn)
{
    Form &f = *m_form;
    if (bToggleOn) {
        f.cmb_Users->setEnabled(true);
        const int at = f.cmb_Users->findText(m_sOwnUserName);
        if (at >= 0)
            f.cmb_Users->setCurrentIndex(at);
        return;
    }
    f.cmb_Users->setCurrentIndex(0);
    f.cmb_Users->setEnabled(false);
}

// The dialog stays open, with the focus on the field concerned, until the needed entries are
// there.
void ZlcAdvSearchSaveDlg::OnSave()
{
    Form &f = *m_form;
    if (f.lne_SearchName->text().isEmpty()) {
        inform(this, tr("Please fill in a name for the search"));
        f.lne_SearchName->setFocus();
        return;
    }
    // Applies only to administrators: for others the button is hidden and stays unchecked.
    if (f.rbt_OneUser->isChecked() && f.cmb_Users->currentText().trimmed().isEmpty()) {
        inform(this, tr("Please select a user from the list"));
        f.cmb_Users->setFocus();
        return;
    }
    accept();
}

QString ZlcAdvSearchSaveDlg::searchName() const
{
    return m_form->lne_SearchName->text();
}

// The button for all users stays checked even when it is hidden, so the administrator flag has to
// be tested as well. Without it, an ordinary user's search would be saved for everyone.
bool ZlcAdvSearchSaveDlg::forAllUsers() const
{
    return m_bAdministrator && m_form->rbt_AllUsers->isChecked();
}

// For an administrator this is the entry in the list, even when all users are chosen, so ask
// forAllUsers first.
QString ZlcAdvSearchSaveDlg::ownerUser() const
{
    return m_bAdministrator ? m_form->cmb_Users->currentText() : m_sOwnUserName;
}
