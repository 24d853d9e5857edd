/*
 * Lets the user choose a report format, the audit to read and a printer or PDF folder, and leaves
 * the choice in members; the printing itself is not done here. The constructor builds the widgets,
 * loads the formats, connects the signals and then sets the height and printer list. Each format
 * change starts a short timer, after which the stored template is searched to decide whether the
 * audit row is shown. Preview and Print both pass through takeCommonChoice() before they accept
 * the dialog. Printer and PDF folder are remembered in the settings for the next time.
 */
#include "print/zlcprintdlg.h"

#include "core/zlcformats.h"
#include "core/zlcglobal.h"
#include "report/program/zlbreporttemplate.h"
#include "print/zlcoutputform.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxteardown.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTimer>

namespace {

constexpr int kReportType = 1;
constexpr int kAuditCheckDelayMs = 2;
constexpr int kHeightWithPerUnit = 255;
constexpr int kHeightWithoutPerUnit = 235;
constexpr int kAuditRowHeight = 35;
constexpr int kAuditItemHeight = 23;
// Limits the marker search to the start of the definition, so a marker must lie within these bytes
// to count.
constexpr int kMarkerScanBytes = 10000;

// The usage name is appended, so each usage remembers its own printer, for example
// "DefaultPrinterName/Lots".
const char kPrinterKeyPrefix[] = "DefaultPrinterName/";
const char kPrinterNameKey[] = "Printer/Name";
const char kPdfFolderKey[] = "PrintToPDfDestFolder";

// Texts whose presence in a definition means that it reads data of one
// audit: the audit function, the report view and the program's sources.
const char *const kAuditMarkers[] = {
    "fRefurb()",
    "Units_Reports",
    "<datasource id=\"TestData\"",
    "<datasource id=\"TestDataNew\"",
    "<datasource id=\"ErasureData\"",
    "<datasource id=\"ErasureDataNew\"",
    "<datasource id=\"WDErasureData\"",
    "<datasource id=\"ExpCodesData\"",
};

} // namespace

// The pointers stay null until buildForm() has run. The widgets belong to their Qt parents, not to
// this struct.
struct ZlcPrintDlg::Form
{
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
};

ZlcPrintDlg::ZlcPrintDlg(QWidget *parent, kUsageType usage)
    : QDialog(parent)
    , m_form(new Form)
    , m_usage(usage)
{
    Form &f = *m_form;
    buildForm();
    ZlcOutputForm::styleDialog(this, f.frm_Main, tr("Print"));

    m_pFormats = new ZlcFormats(this);
    m_pFormats->load();
    // Filled before connectSignals(), so this first fill does not reach OnFormatSelected(); the
    // timer below makes the first audit check instead.
    fillFormats(m_usage);

    // The folder row starts hidden and is shown by OnIndividualPrintToggled() when the per-unit
    // box is ticked.
    f.frm_dest_folder->hide();
    f.rbt_printer->setChecked(true);
    connectSignals();
    QTimer::singleShot(kAuditCheckDelayMs, this, &ZlcPrintDlg::OnCheckAuditParam);
    // setChecked() does not emit clicked(), the signal this slot is connected to, so the enabled
    // states are set by a direct call.
    OnPrintDestChanged();
    fixHeight();
    fillPrinters();
}

ZlcPrintDlg::~ZlcPrintDlg()
{
    m_pFormats->deleteLater();
    ZlxTeardown::closeDialog(this);
}

void ZlcPrintDlg::buildForm()
{
    Form &f = *m_form;
    resize(504, 271);
    setMinimumSize(504, 220);
    // Comes first because the rows built below take this frame as their parent.
    f.frm_Main = ZlcOutputForm::addMainFrame(this);

    auto *grid = new QGridLayout(f.frm_Main);
    const ZlcOutputForm::FormatRow format = ZlcOutputForm::addFormatRow(grid, f.frm_Main, tr("Format:"));
    f.lbl_format = format.pLabel;
    f.cmb_format = format.pCombo;
    grid->addWidget(buildAuditRow(), 1, 0);
    f.cbx_print_per_unit = new QCheckBox(tr("One print job per unit"), f.frm_Main);
    f.cbx_print_per_unit->setObjectName(QStringLiteral("cbx_print_per_unit"));
    f.cbx_print_per_unit->setToolTip(tr("One print job will be sent for each unit in the lot / list"));
    grid->addWidget(f.cbx_print_per_unit, 2, 0);
    grid->addWidget(buildDestinationGroup(), 3, 0);
    grid->addWidget(buildButtonRow(), 4, 0);
    // Needs every widget to exist, so it stays after the last row is built.
    applyTabOrder();
}

QFrame *ZlcPrintDlg::buildAuditRow()
{
    Form &f = *m_form;
    const ZlcOutputForm::AuditRow audit = ZlcOutputForm::makeAuditRow(f.frm_Main, "frm_audit", "lbl_audit");
    f.frm_audit = audit.pFrame;
    f.lbl_audit = audit.pLabel;
    f.rbt_1stAudit = audit.pFirst;
    f.rbt_2ndAudit = audit.pSecond;
    // makeAuditRow() leaves both buttons unchecked. With one checked here, exactly one of the two
    // audit flags is true in takeCommonChoice(), even while the row is hidden.
    f.rbt_1stAudit->setChecked(true);
    for (QWidget *item : {static_cast<QWidget *>(f.lbl_audit), static_cast<QWidget *>(f.rbt_1stAudit),
                          static_cast<QWidget *>(f.rbt_2ndAudit)}) {
        // Equal minimum and maximum heights pin the item, so the layout cannot stretch it.
        item->setMinimumHeight(kAuditItemHeight);
        item->setMaximumHeight(kAuditItemHeight);
    }
    return f.frm_audit;
}

QGroupBox *ZlcPrintDlg::buildDestinationGroup()
{
    Form &f = *m_form;
    f.grb_dest = new QGroupBox(tr("Print destination"), f.frm_Main);
    f.grb_dest->setObjectName(QStringLiteral("grb_dest"));
    auto *grid = new QGridLayout(f.grb_dest);
    // The two destination buttons share the group box as parent, so they exclude each other
    // without affecting the audit pair, which sits in another frame.
    f.rbt_printer = ZlcOutputForm::makeRadio(tr("Printer"), "rbt_printer", f.grb_dest);
    f.cmb_printers = new QComboBox(f.grb_dest);
    f.cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    f.rbt_pdf = ZlcOutputForm::makeRadio(tr("PDF"), "rbt_pdf", f.grb_dest);

    QHBoxLayout *folderRow = nullptr;
    f.frm_dest_folder = ZlcOutputForm::makeRowFrame(f.grb_dest, "frm_dest_folder", &folderRow);
    f.lbl_dest_folder = new QLabel(tr("Save in folder:"), f.frm_dest_folder);
    f.lbl_dest_folder->setObjectName(QStringLiteral("lbl_dest_folder"));
    f.lne_dest_folder = new QLineEdit(f.frm_dest_folder);
    f.lne_dest_folder->setObjectName(QStringLiteral("lne_dest_folder"));
    f.lne_dest_folder->setToolTip(tr("Destination folder for Print to PDF"));
    f.btn_dest_folder = ZlcOutputForm::makeButton(tr("..."), "btn_dest_folder", f.frm_dest_folder);
    f.btn_dest_folder->setToolTip(tr("Choose a destination folder for Print to PDF"));
    folderRow->addWidget(f.lbl_dest_folder);
    folderRow->addWidget(f.lne_dest_folder, 1);
    folderRow->addWidget(f.btn_dest_folder);

    grid->addWidget(f.rbt_printer, 0, 0);
    grid->addWidget(f.cmb_printers, 0, 1);
    grid->addWidget(f.rbt_pdf, 1, 0);
    grid->addWidget(f.frm_dest_folder, 1, 1);
    grid->setColumnStretch(1, 1);
    return f.grb_dest;
}

QFrame *ZlcPrintDlg::buildButtonRow()
{
    Form &f = *m_form;
    QHBoxLayout *row = nullptr;
    f.frm_bottom = ZlcOutputForm::makeRowFrame(f.frm_Main, "frm_bottom", &row);
    f.btn_Preview = ZlcOutputForm::makeButton(tr("Preview"), "btn_Preview", f.frm_bottom);
    f.btn_print = ZlcOutputForm::makeButton(tr("Print"), "btn_print", f.frm_bottom);
    f.btn_cancel = ZlcOutputForm::makeButton(tr("Cancel"), "btn_cancel", f.frm_bottom);
    row->addStretch(1);
    row->addWidget(f.btn_Preview);
    row->addWidget(f.btn_print);
    row->addWidget(f.btn_cancel);
    return f.frm_bottom;
}

void ZlcPrintDlg::applyTabOrder()
{
    Form &f = *m_form;
    // The destination radio buttons come last, after Cancel. A new widget has to be added here to
    // get a defined place in the chain.
    const QList<QWidget *> order = {f.cmb_format,   f.rbt_1stAudit,    f.rbt_2ndAudit,    f.cbx_print_per_unit,
                                    f.cmb_printers, f.lne_dest_folder, f.btn_dest_folder, f.btn_Preview,
                                    f.btn_print,    f.btn_cancel,      f.rbt_pdf,         f.rbt_printer};
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void ZlcPrintDlg::connectSignals()
{
    Form &f = *m_form;
    // Both buttons lead to the same slot, which reads the state of rbt_printer instead of asking
    // which one was clicked.
    connect(f.rbt_printer, &QRadioButton::clicked, this, &ZlcPrintDlg::OnPrintDestChanged);
    connect(f.rbt_pdf, &QRadioButton::clicked, this, &ZlcPrintDlg::OnPrintDestChanged);
    connect(f.cbx_print_per_unit, &QCheckBox::toggled, this, &ZlcPrintDlg::OnIndividualPrintToggled);
    // QOverload picks the int version of the signal, which is overloaded in Qt 5. The slot takes
    // no argument, so the index is dropped.
    connect(f.cmb_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcPrintDlg::OnFormatSelected);
    connect(f.btn_dest_folder, &QPushButton::clicked, this, &ZlcPrintDlg::OnSelectPdfDir);
    connect(f.btn_Preview, &QPushButton::clicked, this, &ZlcPrintDlg::OnPreview);
    connect(f.btn_print, &QPushButton::clicked, this, &ZlcPrintDlg::OnPrint);
    connect(f.btn_cancel, &QPushButton::clicked, this, &ZlcPrintDlg::OnCancel);
}

// Only the views that print a list of units offer one job per unit; the
// audit row is there only with double auditing.
void ZlcPrintDlg::fixHeight()
{
    const bool perUnit = m_usage == kUsageType::Lots || m_usage == kUsageType::SelectedUnits
                         || m_usage == kUsageType::ErasableDevices;
    m_form->cbx_print_per_unit->setVisible(perUnit);
    // With the per-unit box the height is 255, or 255 - 35 = 220 without the audit row; without
    // the box it is 235 or 200.
    int height = perUnit ? kHeightWithPerUnit : kHeightWithoutPerUnit;
    const ZlcGlobal *global = ZlcGlobal::instance();
    // A missing global object counts as no double auditing. formatUsesAuditData() applies the same
    // test, so the later check does not bring the row back.
    if (!global || !global->doubleAuditing()) {
        m_form->frm_audit->hide();
        height -= kAuditRowHeight;
    }
    // Sets minimum and maximum height together, which replaces the minimum of 220 from
    // buildForm(); otherwise the 200 case could not be reached.
    setFixedHeight(height);
}

void ZlcPrintDlg::fillFormats(kUsageType usage)
{
    // Appends to what the combo holds, so a caller that refills it must clear it first. Adding to
    // an empty combo also selects its first entry.
    m_form->cmb_format->addItems(m_pFormats->formatNames(kReportType, int(usage)));
}

void ZlcPrintDlg::fillPrinters()
{
    Form &f = *m_form;
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // Inserting at the front reverses the order: printers A and B end up as B, A, with the blank
    // entry then placed above them.
    for (const QPrinterInfo &printer : printers)
        f.cmb_printers->insertItem(0, printer.printerName());
    f.cmb_printers->insertItem(0, QString());
    // Earlier insertions moved the current index along with its item, so the blank entry has to be
    // selected explicitly.
    f.cmb_printers->setCurrentIndex(0);
    const int remembered =
        f.cmb_printers->findText(defaultPrinterName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // A remembered printer that is no longer installed is not found, and the blank entry stays
    // selected.
    if (remembered >= 0)
        f.cmb_printers->setCurrentIndex(remembered);
}

// Looks for the printer last used with this usage and falls back to the general "Printer/Name"
// setting. An empty stored value counts as none.
QString ZlcPrintDlg::defaultPrinterName() const
{
    const QString name =
        ZlcSettings::value(QLatin1String(kPrinterKeyPrefix) + usageContextName(m_usage), QString())
            .toString();
    if (!name.isEmpty())
        return name;
    return ZlcSettings::value(QLatin1String(kPrinterNameKey), QString()).toString();
}

// These names are part of the settings keys that defaultPrinterName() reads and
// acceptPrintToPrinter() writes. Renaming one loses the printer stored under it, so they are not
// translated either.
QString ZlcPrintDlg::usageContextName(kUsageType usage)
{
    switch (usage) {
    case kUsageType::Lots:
        return QStringLiteral("Lots");
    case kUsageType::Units:
        return QStringLiteral("Units");
    case kUsageType::SelectedUnits:
        return QStringLiteral("SelectedUnits");
    case kUsageType::ErasableDevices:
        return QStringLiteral("ErasableDevices");
    case kUsageType::Packages:
        return QStringLiteral("Packages");
    case kUsageType::NewUnits:
        return QStringLiteral("NewUnits");
    case kUsageType::OptionsMenu:
        return QStringLiteral("OptionsMenu");
    }
    return QString();
}

// The combo box's text settles only after the change has been handled.
void ZlcPrintDlg::OnFormatSelected()
{
    // With the dialog as context object, the timer does nothing if the dialog is destroyed first.
    // Refilling the combo can queue several checks; each reads the text current when it runs.
    QTimer::singleShot(kAuditCheckDelayMs, this, &ZlcPrintDlg::OnCheckAuditParam);
}

void ZlcPrintDlg::OnCheckAuditParam()
{
    // Only visibility changes; the checked audit button keeps its state.
    m_form->frm_audit->setVisible(formatUsesAuditData());
}

// Reads the template the print will run: an export format of the same name
// has a different record and must not decide what the print reads.
bool ZlcPrintDlg::formatUsesAuditData() const
{
    // Tested first so that no template is looked up when there is only one audit to read.
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (!global || !global->doubleAuditing())
        return false;
    StoredReportTemplate stored;
    // A template that is not found or is empty counts as not using audit data, which hides the
    // audit row.
    if (!findRunTemplate(global->connectionName(), m_form->cmb_format->currentText(), &stored)
        || stored.data.isEmpty())
        return false;
    return definitionUsesAuditData(stored.data);
}

bool ZlcPrintDlg::definitionUsesAuditData(const QByteArray &record)
{
    // The definition is taken out of the record by its layout; the length
    // prefixes of the older layouts hold zero bytes, which would end the
    // text before any marker were the remaining bytes read as they stand.
    QByteArray head = reportDefinitionBytes(record).left(kMarkerScanBytes);
    // Cuts the text at the first zero byte: a zero at index 40 keeps bytes 0 to 39, and one at
    // index 0 leaves nothing to match.
    const int zero = head.indexOf('\0');
    if (zero >= 0)
        head.truncate(zero);
    // Latin-1 turns each byte into one character and cannot fail, and the markers are plain ASCII,
    // so other bytes in the definition do not disturb the search.
    const QString text = QString::fromLatin1(head);
    for (const char *marker : kAuditMarkers) {
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// One job per unit prints each unit by itself, so ticking the box swaps the list to the formats
// for Units, and unticking restores those of the dialog's own usage. The format selected before is
// not kept.
void ZlcPrintDlg::OnIndividualPrintToggled(bool bToggleOn)
{
    Form &f = *m_form;
    f.cmb_format->clear();
    fillFormats(bToggleOn ? kUsageType::Units : m_usage);
    if (!bToggleOn) {
        f.frm_dest_folder->hide();
        return;
    }
    // Fills in only an empty field, so a folder already entered survives unticking and ticking the
    // box. The stored folder comes first, then the documents folder.
    if (f.lne_dest_folder->text().isEmpty()) {
        const QString folder = ZlcSettings::value(QLatin1String(kPdfFolderKey), QString()).toString();
        f.lne_dest_folder->setText(folder.isEmpty() ? documentsFolder() : folder);
    }
    f.frm_dest_folder->show();
}

void ZlcPrintDlg::OnPrintDestChanged()
{
    Form &f = *m_form;
    // Exactly one of the two is enabled, as both follow the printer button. Enabling is separate
    // from showing, so the folder row can be visible but greyed out.
    f.cmb_printers->setEnabled(f.rbt_printer->isChecked());
    f.frm_dest_folder->setEnabled(!f.rbt_printer->isChecked());
}

// The folder is kept as the dialog gives it: with "/" separators, which is
// what the file system here expects.
void ZlcPrintDlg::OnSelectPdfDir()
{
    QString start = m_form->lne_dest_folder->text();
    if (start.isEmpty())
        start = documentsFolder();
    const QString folder = QFileDialog::getExistingDirectory(nullptr, tr("PDF destination folder"), start,
                                                             QFileDialog::ShowDirsOnly);
    // Cancelling the folder dialog returns an empty string, and the folder entered before is kept.
    if (!folder.isEmpty())
        m_form->lne_dest_folder->setText(folder);
}

// Copies the choices that preview, printer and PDF have in common. On false nothing has been
// stored, and the callers return with the dialog still open.
bool ZlcPrintDlg::takeCommonChoice()
{
    Form &f = *m_form;
    if (!ZlcOutputForm::hasChosenFormat(this, f.cmb_format))
        return false;
    m_sFormatName = f.cmb_format->currentText();
    m_bPrintPerUnit = f.cbx_print_per_unit->isChecked();
    m_bOnly1stAudit = f.rbt_1stAudit->isChecked();
    m_bOnly2ndAudit = f.rbt_2ndAudit->isChecked();
    return true;
}

void ZlcPrintDlg::OnPreview()
{
    if (!takeCommonChoice())
        return;
    // Set before accept(), which ends the dialog, so the action is in place when the caller looks.
    // A preview leaves m_sDestination as it was.
    m_action = kPrintAction::Preview;
    accept();
}

void ZlcPrintDlg::OnPrint()
{
    if (!takeCommonChoice())
        return;
    if (m_form->rbt_printer->isChecked())
        acceptPrintToPrinter();
    else
        acceptPrintToPdf();
}

void ZlcPrintDlg::acceptPrintToPrinter()
{
    m_action = kPrintAction::Printer;
    m_sDestination = m_form->cmb_printers->currentText();
    // The blank entry is not saved, so the printer remembered earlier stays. The key follows
    // m_usage even when the per-unit box has switched the list to Units formats.
    if (!m_sDestination.isEmpty())
        ZlcSettings::setValue(QLatin1String(kPrinterKeyPrefix) + usageContextName(m_usage),
                                   m_sDestination);
    accept();
}

void ZlcPrintDlg::acceptPrintToPdf()
{
    m_action = kPrintAction::Pdf;
    // Read even while the folder row is hidden, so the destination may be empty; an empty one does
    // not overwrite the stored folder. Unlike the printer, the folder is shared by all usages.
    m_sDestination = m_form->lne_dest_folder->text();
    if (!m_sDestination.isEmpty())
        ZlcSettings::setValue(QLatin1String(kPdfFolderKey), m_sDestination);
    accept();
}

void ZlcPrintDlg::OnCancel()
{
    m_action = kPrintAction::None;
    reject();
}

QString ZlcPrintDlg::documentsFolder()
{
    // value(0) gives an empty string when the system reports no documents location, where at(0)
    // would need a non-empty list.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}
