/*
 * Gathers pointers to the designer's child widgets in one plain struct, so that several sources
 * can reach them without a dialog member for each. A pointer is null until the code that creates
 * the widgets has assigned it, so nothing may use the struct before that. It has no destructor and
 * deletes nothing; the widgets' lifetime rests on their Qt parents.
 */
#pragma once

// The export designer's widgets, which its form, its column lists and its
// formats sources share.

#include "export/zlcexpdsgndlg.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

struct ZlcExpDsgnDlg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_GridFormats = nullptr;
    QPushButton *btn_AddFrmt = nullptr;
    QPushButton *btn_EdtFrmt = nullptr;
    QPushButton *btn_CopyFrmt = nullptr;
    QPushButton *btn_RemFrmt = nullptr;
    // A plain frame despite its prefix; of the two grb_ members only grb_Details is a QGroupBox.
    QFrame *grb_Params = nullptr;
    QLineEdit *lne_FormatName = nullptr;
    QComboBox *cmb_Usage = nullptr;
    QCheckBox *chk_HeaderVisible = nullptr;
    QLineEdit *lne_BackgroundColor = nullptr;
    QPushButton *btn_ColorSample = nullptr;
    QLabel *lbl_ColorSample = nullptr;
    QCheckBox *chk_CompanyLogo = nullptr;
    QPlainTextEdit *edt_SqlQuery = nullptr;
    QPushButton *btn_EditSql = nullptr;
    QGroupBox *grb_Details = nullptr;
    QFrame *frm_GridAvailFields = nullptr;
    QFrame *frm_GridSelFields = nullptr;
    QPushButton *btn_SelectField = nullptr;
    QPushButton *btn_UnselectField = nullptr;
    QPushButton *btn_MoveFieldUp = nullptr;
    QPushButton *btn_MoveFieldDown = nullptr;
    QComboBox *cmb_InsertExpCodeField = nullptr;
    QPushButton *btn_InsertExpCodeField = nullptr;
    QPushButton *btn_InsertTests = nullptr;
    QPushButton *btn_InsertErasure = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Close = nullptr;
};
