#pragma once

#include <QDialog>

#include <memory>

class QFrame;
class QGroupBox;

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
    struct Form;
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

    std::unique_ptr<Form> m_pForm;
};
