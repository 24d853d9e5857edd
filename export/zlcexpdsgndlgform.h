#pragma once

#include <QCoreApplication>

class QCheckBox;
class QComboBox;
class QDialog;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QWidget;

// The export designer's widgets with their names, captions and tooltips,
// laid out in the dialog; the dialog connects them and runs them.
class ZlcExpDsgnDlgForm
{
    Q_DECLARE_TR_FUNCTIONS(ZlcExpDsgnDlgForm)
public:
    // Makes the widgets inside pDialog, names the dialog and sets its size
    // and tab order.
    void build(QDialog *pDialog);

    QFrame *frm_Main = nullptr;
    QFrame *frm_GridFormats = nullptr;
    QPushButton *btn_AddFrmt = nullptr;
    QPushButton *btn_EdtFrmt = nullptr;
    QPushButton *btn_CopyFrmt = nullptr;
    QPushButton *btn_RemFrmt = nullptr;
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

private:
    QFrame *buildFormatsFrame();
    QWidget *buildParamsFrame(QWidget *pParent);
    QGroupBox *buildDetailsBox();
    QFrame *buildButtonsFrame();
};
