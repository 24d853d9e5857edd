#pragma once

#include <QDialog>
#include <QString>

#include <memory>

#include "core/zlctypes.h"

class QFrame;
class QGroupBox;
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
    struct Form;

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

    std::unique_ptr<Form> m_form;

    ZlcFormats *m_pFormats = nullptr;
    kUsageType m_usage;
    QString m_sFormatName;
    kPrintAction m_action = kPrintAction::None;
    QString m_sDestination;
    bool m_bPrintPerUnit = false;
    bool m_bOnly1stAudit = false;
    bool m_bOnly2ndAudit = false;
};
