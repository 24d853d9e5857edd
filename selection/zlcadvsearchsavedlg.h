#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class QSqlQueryModel;

// "Save search": the name and the owner of a search saved as new. An
// administrator saves for all users or for one user of the list; anyone
// else always saves for himself and does not see the owner controls. The
// owner controls are set up 10 ms after construction, once the dialog's
// event loop runs.
class ZlcAdvSearchSaveDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcAdvSearchSaveDlg(QWidget *pParent);
    ~ZlcAdvSearchSaveDlg() override;

    QString searchName() const; // as typed, not trimmed
    bool forAllUsers() const;   // an administrator with "Save for all users" on
    QString ownerUser() const;  // the list's choice for an administrator, else the own name

public slots:
    void OnInitializeControls();
    void OnToggleUser(bool bToggleOn);
    void OnSave();

private:
    struct Form;

    void buildForm();

    bool m_bAdministrator = false;
    QString m_sOwnUserName;
    QSqlQueryModel *m_pUsersModel = nullptr;

    std::unique_ptr<Form> m_form;
};
