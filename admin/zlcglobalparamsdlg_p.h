#pragma once

// The global parameters dialog's widgets, which its form and its saving
// share.

#include "admin/zlcglobalparamsdlg.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QLineEdit;
class QPushButton;

struct ZlcGlobalParamsDLg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_TblClientsParams = nullptr;
    QFrame *frm_TblFieldEdition = nullptr;
    QCheckBox *chk_Enable = nullptr;
    QLineEdit *lne_Value = nullptr;
    QComboBox *cmb_AutoLoginUser = nullptr;
    QPushButton *btn_DoubleAuditing = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
