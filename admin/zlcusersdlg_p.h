/*
 * Groups the users dialog's widget pointers in one nested struct, which the dialog reaches through
 * m_pForm. Every pointer starts as null, and the saving code reads them without a null test, so
 * the form has to be built before a save or a delete can run.
 */
#pragma once

// The users dialog's widgets, which its form and its saving share.

#include "admin/zlcusersdlg.h"

class QCheckBox;
class QFrame;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSplitter;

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
    // These three yield one number in chosenKind: master admin 0, admin 1, and 2 when neither of
    // those is checked.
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
