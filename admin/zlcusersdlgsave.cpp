// The users dialog: saving a new or an edited user, and deleting one.
#include "admin/zlcusersdlg.h"
#include "admin/zlcusersdlg_p.h"

#include "admin/zlcemailcheck.h"
#include "admin/zlcpasswordrules.h"
#include "admin/zlcusrformatsmodel.h"
#include "admin/zlcusrownersmodel.h"
#include "core/zlcusers.h"
#include "widgets/grid/gridtableview.h"

#include <QCheckBox>
#include <QDateTime>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>

namespace {

const char kBoxTitle[] = "Stalwen Manager";
// OnDeleteUser refuses to delete this account; the comparison is case-sensitive.
const char kManagerUser[] = "manager";

} // namespace

// Adding inserts a user, and every other state updates the one named in the form. When a save
// returns false the slot leaves at once, with state and fields untouched, so the input can be
// corrected and saved again.
void ZlcUsersDlg::OnSave()
{
    if (m_state == Adding) {
        if (!saveNewUser())
            return;
        m_pUsers->load();
        loadUserList();
        // The new user is wherever the database lists him; the last row is
        // shown, as after every insert.
        const int nLast = m_pUsersView->rowCount() - 1;
        // With 5 rows nLast is 4. If row 4 already has the focus there is no focus move to make,
        // so OnSelectUser is called directly; otherwise the focus is moved there. An empty list
        // gives -1 and neither branch runs.
        if (nLast >= 0 && m_pUsersView->focusedRow() == nLast)
            OnSelectUser(nLast, nLast);
        else if (nLast >= 0)
            m_pUsersView->setFocusedRow(nLast);
    } else {
        if (!saveEditedUser())
            return;
        m_pUsers->load();
        loadUserList();
    }
    // Both paths get here only after a successful save and a reload of the list.
    m_state = Viewing;
    updateControls();
}

// The result is false in every case, so a check can report and leave in one statement: "return
// refuse(...)". The box is modal, so the focus is set only after it has been closed; a null pFocus
// leaves the focus alone.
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
    // An empty message means that the length is accepted. The word rule is tried only after that,
    // so one attempt shows one message at most.
    const QString sLengthMessage = passwordLengthMessage(sPassword);
    if (!sLengthMessage.isEmpty())
        return refuse(sLengthMessage, m_pForm->lne_Password);
    if (passwordHasBannedWord(sPassword))
        return refuse(sWordMessage, m_pForm->lne_Password);
    return true;
}

// The numbers are the ones ZlcMainWindow::applyUserRights tests: 0 opens the master-only actions
// and 2 closes the designer and import actions. rbt_user is not read, so a form with no button
// checked also counts as 2.
int ZlcUsersDlg::chosenKind() const
{
    if (m_pForm->rbt_master_admin->isChecked())
        return 0;
    return m_pForm->rbt_admin->isChecked() ? 1 : 2;
}

// Ticked IDs 3, 12 and 1 give "1,12,3", all rows ticked give "0", and no tick in a list with rows
// gives an empty text. The call sorts the model's own list, which is why the pointer is not const.
QString ZlcUsersDlg::checkedText(ZlcUsrCheckModel *pModel) const
{
    return pModel->sortedCheckedNames().join(QLatin1Char(','));
}

// The checks run from the name through full name and e-mail to the password, and the first one
// that fails ends the save. Nothing is stored before all of them have passed, and true is returned
// only once addUser has succeeded.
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
    // The error text tells two refusals apart. If it is filled, the check itself failed and says
    // nothing about the name; if it is empty, the name is taken and the focus returns to the name
    // field.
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
    if (sPassword.isEmpty())
        return refuse(tr("Password is missing !\nPlease set Password"), m_pForm->lne_Password);
    if (!passesLengthAndWord(sPassword, tr("The new password must not contain the word 'manager'.\n"
                                           "Please Type a different password")))
        return false;
    if (m_pForm->lne_ConfirmPassword->text() != sPassword)
        return refuse(tr("Passwords do not match\nPlease re-enter"), m_pForm->lne_ConfirmPassword);
    if (passwordTakenByOther(sPassword, sUserName))
        return refuse(tr("This password is not available, please choose another."), m_pForm->lne_Password);

    // The rights go in as a row of plain bools: lot create, unit create, lot edit, unit edit, lot
    // upload, then the two views. That is not the order of the fields in Form, and two swapped
    // arguments would still compile, so compare with addUser's parameters before touching them.
    if (!m_pUsers->addUser(sUserName, sPassword, chosenKind(), m_pForm->lne_FullName->text(), m_pForm->lne_Email->text(),
                           checkedText(m_pOwnersModel), checkedText(m_pFormatsModel), 0,
                           QDateTime::currentDateTime(), m_pForm->cbx_LotCreate->isChecked(), m_pForm->cbx_UnitCreate->isChecked(),
                           m_pForm->cbx_LotEdit->isChecked(), m_pForm->cbx_UnitEdit->isChecked(), m_pForm->cbx_LotUpld->isChecked(),
                           m_pForm->cbx_ViewServerCons->isChecked(), m_pForm->cbx_ViewSorvelMon->isChecked(), sError)) {
        QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Error creating user: %1").arg(sError),
                                 QMessageBox::Ok);
        return false;
    }
    // Sent only once the user is stored, with false for an addition; OnDeleteUser sends true for a
    // removal. It precedes the modal box, so the signal does not wait for someone to close the
    // message.
    emit OnAddRemUser(sUserName, false);
    QMessageBox::information(this, QLatin1String(kBoxTitle), tr("Successfully created user: %1").arg(sUserName),
                             QMessageBox::Ok);
    return true;
}

// Works like saveNewUser, except that the password checks depend on whether the password was
// changed. OnAddRemUser is not emitted, as an edit neither adds nor removes a user.
bool ZlcUsersDlg::saveEditedUser()
{
    const QString sUserName = m_pForm->lne_UserName->text();
    const QString sPassword = m_pForm->lne_Password->text();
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
    // bChanged has to travel with sPassword: when it is false, that text is only the placeholders
    // from the form and must not replace the stored password. The bools follow the same order as
    // in the addUser call.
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

// The name comes from the form, not from the grid. Both refusals come before the question, so
// nobody is asked to confirm a deletion that would then be turned down.
void ZlcUsersDlg::OnDeleteUser()
{
    const QString sUserName = m_pForm->lne_UserName->text();
    if (sUserName == m_sLoggedInUser) {
        refuse(tr("You cannot delete the current user."), nullptr);
        return;
    }
    if (sUserName == QLatin1String(kManagerUser)) {
        refuse(tr("You cannot delete the manager user."), nullptr);
        return;
    }
    // Only an explicit Yes goes on; No and closing the box both end here with nothing changed.
    if (QMessageBox::question(this, QLatin1String(kBoxTitle), tr("Delete user %1, are you sure?").arg(sUserName),
                              QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;
    QString sError;
    // On failure the form, the selection and the state stay as they were, so the user remains on
    // display.
    if (!m_pUsers->deleteUser(sUserName, sError)) {
        QMessageBox::critical(this, QLatin1String(kBoxTitle), sError, QMessageBox::Ok);
        return;
    }
    // Also when another administrator removed him first: the server hears
    // of the removal all the same.
    emit OnAddRemUser(sUserName, true);
    // The selection is dropped before the reload, while the deleted user's row is still in the
    // list. The state ends as NoSelection rather than Viewing because the form has been emptied.
    m_pUsersView->clearSelection();
    m_pUsers->load();
    loadUserList();
    clearForm();
    m_state = NoSelection;
    updateControls();
}
