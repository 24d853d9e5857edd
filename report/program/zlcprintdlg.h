#pragma once

#include <QDialog>
#include <QString>

#include "core/zlctypes.h"

class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class ZlcFormats;

// What the user chose to do with a report.
enum class kPrintAction : int {
    Printer = 0, // print to a printer
    Pdf = 1,     // PDF files in a folder
    Preview = 2,
    None = 3     // nothing chosen (cancelled)
};

// The modal dialog in which the user picks a report template offered for a
// view's usage and where its output goes. It prints nothing: the view reads
// the choice after an accepted exec() and hands it to the main window's run.
class ZlcPrintDlg : public QDialog
{
    Q_OBJECT

public:
    ZlcPrintDlg(QWidget *parent, kUsageType usage);
    ~ZlcPrintDlg() override;

    QString formatName() const { return m_sFormatName; }
    kPrintAction printAction() const { return m_action; }
    // The printer (Printer) or the PDF folder (Pdf); may be empty.
    QString destination() const { return m_sDestination; }
    bool isPrintPerUnit() const { return m_bPrintPerUnit; }
    bool isOnly1stAudit() const { return m_bOnly1stAudit; }
    bool isOnly2ndAudit() const { return m_bOnly2ndAudit; }

    // The name a usage has in the "DefaultPrinterName/%1" setting.
    static QString usageContextName(kUsageType usage);
    // Whether a stored definition blob (Data already decoded from hex)
    // reads audit-dependent data, judged from its first 10,000 bytes.
    static bool definitionUsesAuditData(const QByteArray &record);

private slots:
    void OnIndividualPrintToggled(bool bToggleOn);
    void OnPrintDestChanged();
    void OnFormatSelected();
    void OnCheckAuditParam();
    void OnSelectPdfDir();
    void OnPreview();
    void OnPrint();
    void OnCancel();

private:
    void buildForm();
    QFrame *buildAuditRow();
    QGroupBox *buildDestinationGroup();
    QFrame *buildButtonRow();
    void applyTabOrder();
    void connectSignals();
    void fixHeight();
    void fillFormats(kUsageType usage);
    void fillPrinters();
    QString defaultPrinterName() const;
    bool formatUsesAuditData() const;
    bool takeCommonChoice();
    void acceptPrintToPrinter();
    void acceptPrintToPdf();
    static QString documentsFolder();

    QFrame *frm_Main = nullptr;
    QLabel *lbl_format = nullptr;
    QComboBox *cmb_format = nullptr;
    QFrame *frm_audit = nullptr;
    QLabel *lbl_audit = nullptr;
    QRadioButton *rbt_1stAudit = nullptr;
    QRadioButton *rbt_2ndAudit = nullptr;
    QCheckBox *cbx_print_per_unit = nullptr;
    QGroupBox *grb_dest = nullptr;
    QRadioButton *rbt_printer = nullptr;
    QComboBox *cmb_printers = nullptr;
    QRadioButton *rbt_pdf = nullptr;
    QFrame *frm_dest_folder = nullptr;
    QLabel *lbl_dest_folder = nullptr;
    QLineEdit *lne_dest_folder = nullptr;
    QPushButton *btn_dest_folder = nullptr;
    QFrame *frm_bottom = nullptr;
    QPushButton *btn_Preview = nullptr;
    QPushButton *btn_print = nullptr;
    QPushButton *btn_cancel = nullptr;

    ZlcFormats *m_pFormats = nullptr;
    kUsageType m_usage;
    QString m_sFormatName;
    kPrintAction m_action = kPrintAction::None;
    QString m_sDestination;
    bool m_bPrintPerUnit = false;
    bool m_bOnly1stAudit = false;
    bool m_bOnly2ndAudit = false;
};
