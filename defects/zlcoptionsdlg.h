#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// "Configuration": the per-user settings of this workstation. The company
// name and logo that reports print, the picture editor and the default
// folder of exported pictures, the default printer (Set also makes it the
// user's CUPS default), the label format, printer and audit of direct
// label printing, high-DPI scaling, the restoring of open tabs and which
// observation-code column the dialogs show as translation.
//
// A logo, editor or folder picked with "..." and a printer Set are stored
// at once and stay stored when the dialog is cancelled; everything else is
// stored by Ok. Paths are stored as picked, with "/".
class ZlcOptionsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit ZlcOptionsDlg(QWidget *parent);
    ~ZlcOptionsDlg() override;

private slots:
    void OnSelectCompanyLogo();
    void OnSelectDefaultPictureEditor();
    void OnSelectDefaultPicExpFolder();
    void OnSetDefaultPrinterName();
    void OnCancel();
    void OnAccept();

private:
    void buildForm();
    QGroupBox *buildPictureGroup();
    QGroupBox *buildCompanyGroup();
    QGroupBox *buildPrinterGroup();
    QGroupBox *buildLabelGroup();
    QGroupBox *buildDisplayGroup();
    QGroupBox *buildTranslationGroup();
    QFrame *buildButtons();
    void connectSignals();
    void fillControls();
    void fillPrinters();
    void fillLabelFormats();

    QFrame *frm_Main = nullptr;
    QGroupBox *grBox_DefPicEditor = nullptr;
    QLineEdit *lne_DefaultPictureEditor = nullptr;
    QPushButton *btn_SelectPictureEditor = nullptr;
    QLineEdit *lne_DefaultPicExpFolder = nullptr;
    QPushButton *btn_DefaultPicExpFolder = nullptr;
    QGroupBox *groupBox = nullptr;
    QLineEdit *lne_CompanyName = nullptr;
    QLineEdit *lne_CompanyLogo = nullptr;
    QPushButton *btn_SelectCompanyLogo = nullptr;
    QGroupBox *grBox_DefPrinterName = nullptr;
    QComboBox *cmb_PrintersNames = nullptr;
    QPushButton *btn_SetPrinterName = nullptr;
    QGroupBox *grBox_PrtLabel = nullptr;
    QComboBox *cmb_FormatsLbl = nullptr;
    QComboBox *cmb_PrintersNamesLbl = nullptr;
    QFrame *frm_labels_audit = nullptr;
    QRadioButton *rbt_label_1stAudit = nullptr;
    QRadioButton *rbt_label_2ndAudit = nullptr;
    QRadioButton *rbt_label_latestAudit = nullptr;
    QGroupBox *grBox_Display = nullptr;
    QCheckBox *cbx_EnableHighDpiScaling = nullptr;
    QCheckBox *cbx_RestoreTabs = nullptr;
    QGroupBox *grBox_ErrsTranslate = nullptr;
    QRadioButton *rbt_TranslDesc = nullptr;
    QRadioButton *rbt_TranslParam = nullptr;
    QFrame *frm_Btns = nullptr;
    QPushButton *btn_Cancel = nullptr;
    QPushButton *btn_Ok = nullptr;
};
