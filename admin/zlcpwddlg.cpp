/*
 * Lets the logged-in user replace his password after proving that he knows the current one. Ok
 * runs a chain of checks that stops at the first failure, shows its message and leaves the dialog
 * open. Only when the whole chain passes is the change handed to ZlcUsers, and only its success
 * accepts the dialog. The checks and the change each work on their own ZlcUsers object, so nothing
 * read for the checks is reused for the write.
 */
#include "admin/zlcpwddlg.h"

#include "admin/maindialogframe.h"
#include "admin/zlcpasswordrules.h"
#include "core/userentry.h"
#include "core/zlcglobal.h"
#include "core/zlcusers.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const int kWidth = 340;
const int kHeight = 180;
const int kButtonWidth = 90;
const char kBoxTitle[] = "Stalwen Manager";
const char kChangeTitle[] = "KelvaroZQMM: Change User Password";

QLineEdit *passwordEdit(QWidget *pParent, const char *pName)
{
    auto *pEdit = new QLineEdit(pParent);
    pEdit->setObjectName(QLatin1String(pName));
    pEdit->setEchoMode(QLineEdit::Password);
    return pEdit;
}

// Gives an empty name when there is no global object, so callers need no null check of their own.
QString loggedInUser()
{
    const ZlcGlobal *pGlobal = ZlcGlobal::instance();
    return pGlobal ? pGlobal->userName() : QString();
}

} // namespace

ZlcPwdDlg::ZlcPwdDlg(QWidget *pParent)
    : QDialog(pParent)
{
    buildForm();
    // Set while the dialog is still hidden: changing a window flag hides a window that is already
    // visible.
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowTitle(tr("Change password"));
    connect(btn_Ok, &QPushButton::clicked, this, &ZlcPwdDlg::OnOK);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcPwdDlg::OnCancel);
}

void ZlcPwdDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcPwdDlg"));
    // The size is a minimum: this platform's fonts are wider.
    setMinimumSize(kWidth, kHeight);
    resize(kWidth, kHeight);
    auto *pOuter = new QVBoxLayout(this);
    QFrame *pMain = mainDialogFrame(this);
    pOuter->addWidget(pMain);

    auto *pMainLayout = new QVBoxLayout(pMain);
    auto *pGrid = new QGridLayout();
    lne_CurrPwd = passwordEdit(pMain, "lne_CurrPwd");
    lne_NewPwd = passwordEdit(pMain, "lne_NewPwd");
    lne_ConfPwd = passwordEdit(pMain, "lne_ConfPwd");
    const struct {
        const char *pName;
        QString sText;
        QLineEdit *pEdit;
    } rows[] = {{"lbl_CurrPwd", tr("Current password"), lne_CurrPwd},
                {"lbl_NewPwd", tr("New password"), lne_NewPwd},
                {"lbl_ConfPwd", tr("Confirm password"), lne_ConfPwd}};
    int nRow = 0;
    // One table drives labels and boxes, so a further row needs one entry here. The buddy link
    // lets a shortcut letter in a label's text move the focus to its box.
    for (const auto &row : rows) {
        auto *pLabel = new QLabel(row.sText, pMain);
        pLabel->setObjectName(QLatin1String(row.pName));
        pLabel->setBuddy(row.pEdit);
        pGrid->addWidget(pLabel, nRow, 0);
        // The row number advances after the box is placed, so the label and its box share a row: 0
        // for the current password, 1 for the new one, 2 for the confirmation.
        pGrid->addWidget(row.pEdit, nRow++, 1);
    }
    pGrid->setColumnStretch(1, 1);
    pMainLayout->addLayout(pGrid);
    pMainLayout->addStretch(1);

    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch(1);
    btn_Ok = new QPushButton(tr("Ok"), pMain);
    btn_Ok->setObjectName(QStringLiteral("btn_Ok"));
    // Enter in one of the password boxes presses Ok.
    btn_Ok->setDefault(true);
    btn_Cancel = new QPushButton(tr("Cancel"), pMain);
    btn_Cancel->setObjectName(QStringLiteral("btn_Cancel"));
    for (QPushButton *pButton : {btn_Ok, btn_Cancel}) {
        pButton->setMinimumWidth(kButtonWidth);
        pButtons->addWidget(pButton);
    }
    pMainLayout->addLayout(pButtons);

    setTabOrder(lne_CurrPwd, lne_NewPwd);
    setTabOrder(lne_NewPwd, lne_ConfPwd);
    setTabOrder(lne_ConfPwd, btn_Ok);
    setTabOrder(btn_Ok, btn_Cancel);
}

// The result is false in each case, so that a check can show its message and leave validateInput
// in one return statement. Without pFocus the focus stays where it was.
bool ZlcPwdDlg::refuse(const QString &sMessage, QLineEdit *pFocus)
{
    QMessageBox::information(this, QLatin1String(kBoxTitle), sMessage, QMessageBox::Ok);
    if (pFocus)
        pFocus->setFocus();
    return false;
}

// The order of the checks decides which message the user sees when several rules are broken:
// current password first, then the rules for the new one, then the confirmation.
bool ZlcPwdDlg::validateInput()
{
    // Read afresh at every Ok: the comparison is with what Users holds now.
    ZlcUsers users;
    if (!users.load())
        return false;
    const UserEntry *pEntry = users.user(loggedInUser());
    // Removed by another administrator since the login: nothing to compare with.
    if (!pEntry)
        return refuse(ZlcUsers::userNotFoundText());

    const QString sCurrent = lne_CurrPwd->text();
    const QString sNew = lne_NewPwd->text();
    const QString sConfirm = lne_ConfPwd->text();
    if (sCurrent.isEmpty())
        return refuse(tr("Current password is empty !\nPlease type in your current password"), lne_CurrPwd);
    // The stored form is all there is to compare with, so the typed text is put through the same
    // conversion first.
    if (ZlcUsers::passwordHash(sCurrent) != pEntry->passwordHash())
        return refuse(tr("Current password does not match password you used to Login !\n"
                         "Please type in your current password"),
                      lne_CurrPwd);
    // With a minimum of 8 an empty new password already ends here with the length message. The
    // separate test for empty text below matters when no minimum is set.
    const QString sLengthMessage = passwordLengthMessage(sNew);
    if (!sLengthMessage.isEmpty())
        return refuse(sLengthMessage, lne_NewPwd);
    if (passwordHasBannedWord(sNew))
        return refuse(tr("The new password must not contain the word 'manager'.\nPlease Type a different password"));
    if (sNew.isEmpty())
        return refuse(tr("New password is empty !\nPlease type new password"));
    // Comes after the checks that need only the text, or one setting, because it may query Users
    // as well. The user's own name is passed so that his own row does not count.
    if (passwordTakenByOther(sNew, pEntry->userName()))
        return refuse(tr("This password is not available, please choose another."));
    if (sConfirm.isEmpty())
        return refuse(tr("Confirm password is empty !\nPlease type confirm password - same as new password"));
    // An exact comparison: case and outer white space count, unlike in the length rule, which
    // trims.
    if (sConfirm != sNew)
        return refuse(tr("Confirm password does not match new password!\nPlease type correct confirm password"),
                      lne_ConfPwd);
    return true;
}

// Nothing is written before validateInput has passed. After a failed change the typed text stays
// in the boxes and the dialog stays open for another try.
void ZlcPwdDlg::OnOK()
{
    if (!validateInput())
        return;
    // Users first, then (for "manager") the account; a refused account puts
    // the previous password back, so the two never disagree.
    ZlcUsers users;
    QString sError;
    if (!users.changePassword(loggedInUser(), lne_NewPwd->text(), sError)) {
        // A refused account is told as information, any other failure as an error; the two are
        // told apart by the message text itself, so accountErrorText must be the very text
        // changePassword returns.
        if (sError == ZlcUsers::accountErrorText())
            QMessageBox::information(this, QLatin1String(kBoxTitle), sError, QMessageBox::Ok);
        else
            QMessageBox::critical(this, QLatin1String(kChangeTitle), sError, QMessageBox::Ok);
        return;
    }
    QMessageBox::information(this, QLatin1String(kChangeTitle), tr("Password changed successfully"), QMessageBox::Ok);
    accept();
}

void ZlcPwdDlg::OnCancel()
{
    reject();
}
