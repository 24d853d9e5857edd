#pragma once

#include <QDialog>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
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

    QString searchName() const; // as typed, not trimmed
    bool forAllUsers() const;   // an administrator with "Save for all users" on
    QString ownerUser() const;  // the list's choice for an administrator, else the own name

public slots:
    void OnInitializeControls();
    void OnToggleUser(bool bToggleOn);
    void OnSave();

private:
    void buildForm();

    bool m_bAdministrator = false;
    QString m_sOwnUserName;
    QSqlQueryModel *m_pUsersModel = nullptr;

    QLineEdit *lne_SearchName = nullptr;
    QRadioButton *rbt_AllUsers = nullptr;
    QRadioButton *rbt_OneUser = nullptr;
    QComboBox *cmb_Users = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
