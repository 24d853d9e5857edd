#pragma once

// The widgets that both observation-code editors have and the base class
// works with; each subclass creates them where its own form puts them.

#include "defects/zlcobscodesdlgbase.h"

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;

struct ZlcObsCodesDlgBase::Form
{
    QFrame *frm_Main = nullptr;
    QListWidget *lst_Area = nullptr;
    QListWidget *lst_Type = nullptr;
    QListWidget *lst_Desc = nullptr;
    QListWidget *lst_Codes = nullptr;
    QPushButton *btn_RemCode = nullptr;
    QPushButton *btn_RemAll = nullptr;
    QLabel *lbl_SelectedCode = nullptr;
    QLabel *lbl_RemPic = nullptr;
    QLabel *lbl_RemAll = nullptr;
    QPushButton *btn_Capture = nullptr;
    QLabel *lbl_CaptID = nullptr;
    QLabel *lbl_CaptIDVal = nullptr;
    QPushButton *btn_Save = nullptr;
    QPushButton *btn_Cancel = nullptr;
};
