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

ZlcAdvSearchSaveDlg::ZlcAdvSearchSaveDlg(QWidget *pParent) : QDialog(pParent)
{
    buildForm();
    connect(rbt_OneUser, &QRadioButton::toggled, this, &ZlcAdvSearchSaveDlg::OnToggleUser);
    connect(btn_Save, &QPushButton::clicked, this, &ZlcAdvSearchSaveDlg::OnSave);
    connect(btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    QTimer::singleShot(kInitDelayMs, this, &ZlcAdvSearchSaveDlg::OnInitializeControls);
}

void ZlcAdvSearchSaveDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcAdvSearchSaveDlg"));
    setWindowTitle(tr("Save search"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // The width is a minimum here (wider fonts); the height keeps its cap.
    setMinimumWidth(kWidth);
    setMaximumHeight(kMaxHeight);
    resize(kWidth, kHeight);
    QFrame *pMain = nullptr;
    auto *pMainLayout = ZlcPaneForm::createDialogFrame(this, &pMain);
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
    lne_SearchName = new QLineEdit(pCtrls);
    lne_SearchName->setObjectName(QStringLiteral("lne_SearchName"));
    lne_SearchName->setMaxLength(SchemaLength::Clients_Advs::Name);
    pNameRow->addWidget(pNameLabel);
    pNameRow->addWidget(lne_SearchName, 1);
    pCtrlsLayout->addLayout(pNameRow);
    rbt_AllUsers = new QRadioButton(tr("Save for all users"), pCtrls);
    rbt_AllUsers->setObjectName(QStringLiteral("rbt_AllUsers"));
    rbt_AllUsers->setChecked(true);
    rbt_OneUser = new QRadioButton(tr("Only for user:"), pCtrls);
    rbt_OneUser->setObjectName(QStringLiteral("rbt_OneUser"));
    cmb_Users = new QComboBox(pCtrls);
    cmb_Users->setObjectName(QStringLiteral("cmb_Users"));
    cmb_Users->setEnabled(false);
    pCtrlsLayout->addWidget(rbt_AllUsers);
    pCtrlsLayout->addWidget(rbt_OneUser);
    pCtrlsLayout->addWidget(cmb_Users);
    pCtrlsLayout->addStretch(1);
    pMainLayout->addWidget(pCtrls, 1);

    auto *pBottom = new QFrame(pMain);
    pBottom->setObjectName(QStringLiteral("frm_bottom"));
    auto *pButtons = new QHBoxLayout(pBottom);
    pButtons->setContentsMargins(0, 0, 0, 0);
    pButtons->addStretch(1);
    btn_Save = ZlcPaneForm::dialogButton(pBottom, "btn_Save", tr("Save"));
    btn_Save->setDefault(true);
    btn_Cancel = ZlcPaneForm::dialogButton(pBottom, "btn_Cancel", tr("Cancel"));
    pButtons->addWidget(btn_Save);
    pButtons->addWidget(btn_Cancel);
    pMainLayout->addWidget(pBottom);
}

void ZlcAdvSearchSaveDlg::OnInitializeControls()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    m_sOwnUserName = pGlobal ? pGlobal->userName() : QString();
    ZlcUsers users;
    users.load();
    const UserEntry *pUser = users.user(m_sOwnUserName);
    m_bAdministrator = pUser && (pUser->kind() == 0 || pUser->kind() == 1);
    if (!m_bAdministrator) {
        rbt_AllUsers->hide();
        rbt_OneUser->hide();
        cmb_Users->hide();
        // The layouts learn of the hidden controls only later; the height
        // they allow must shrink before the dialog can.
        for (QWidget *pWidget : {findChild<QWidget *>(QStringLiteral("frm_Ctrls")),
                                 findChild<QWidget *>(QStringLiteral("frm_Main")), static_cast<QWidget *>(this)})
            if (pWidget && pWidget->layout())
                pWidget->layout()->activate();
        resize(width(), height() - kLowerBy);
        return;
    }
    m_pUsersModel = new QSqlQueryModel(this);
    m_pUsersModel->setQuery(
        QStringLiteral("SELECT '' AS Username UNION SELECT Username FROM Users ORDER BY Username"),
        ZlcGlobal::sharedDatabase());
    cmb_Users->setModel(m_pUsersModel);
    cmb_Users->setModelColumn(0);
    cmb_Users->setEnabled(false);
}

void ZlcAdvSearchSaveDlg::OnToggleUser(bool bToggleOn)
{
    if (bToggleOn) {
        cmb_Users->setEnabled(true);
        const int at = cmb_Users->findText(m_sOwnUserName);
        if (at >= 0)
            cmb_Users->setCurrentIndex(at);
        return;
    }
    cmb_Users->setCurrentIndex(0);
    cmb_Users->setEnabled(false);
}

void ZlcAdvSearchSaveDlg::OnSave()
{
    if (lne_SearchName->text().isEmpty()) {
        inform(this, tr("Please fill in a name for the search"));
        lne_SearchName->setFocus();
        return;
    }
    if (rbt_OneUser->isChecked() && cmb_Users->currentText().trimmed().isEmpty()) {
        inform(this, tr("Please select a user from the list"));
        cmb_Users->setFocus();
        return;
    }
    accept();
}

QString ZlcAdvSearchSaveDlg::searchName() const
{
    return lne_SearchName->text();
}

bool ZlcAdvSearchSaveDlg::forAllUsers() const
{
    return m_bAdministrator && rbt_AllUsers->isChecked();
}

QString ZlcAdvSearchSaveDlg::ownerUser() const
{
    return m_bAdministrator ? cmb_Users->currentText() : m_sOwnUserName;
}
