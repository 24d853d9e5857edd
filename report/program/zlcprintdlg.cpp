/*
 * A dialog in which the user picks a report format, an audit and a destination; it prints nothing
 * itself. The constructor builds the widgets, fills the format list, connects the signals and then
 * sets the first state by hand. Preview and Print copy the choices into members through
 * takeCommonChoice, set the action and accept, so that the caller reads them after the dialog
 * closes. The audit row depends on double auditing and on the text of the chosen template, which
 * is read from the database after each change of format.
 */
#include "report/program/zlcprintdlg.h"

#include "core/zlcformats.h"
#include "core/zlcglobal.h"
#include "report/program/zlbreporttemplate.h"
#include "report/program/zlcoutputform.h"
#include "platform/zlcsettings.h"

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
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTimer>

namespace {

// The query in formatUsesAuditData carries the same number as a literal, so the two have to change
// together.
constexpr int kReportType = 1;
constexpr int kAuditCheckDelayMs = 2;
// Heights of the whole dialog with and without the per-unit check box; fixHeight takes the audit
// row's 35 off when there is no double auditing.
constexpr int kHeightWithPerUnit = 255;
constexpr int kHeightWithoutPerUnit = 235;
constexpr int kAuditRowHeight = 35;
constexpr int kAuditItemHeight = 23;
// A marker that lies beyond this many bytes of the definition is not found.
constexpr int kMarkerScanBytes = 10000;

// The usage's name is added to this prefix, as in "DefaultPrinterName/Lots", so each usage
// remembers its own printer.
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

ZlcPrintDlg::ZlcPrintDlg(QWidget *parent, kUsageType usage)
    : QDialog(parent)
    , m_usage(usage)
{
    // The widgets must exist before anything below, since the later steps use their pointers
    // directly.
    buildForm();
    ZlcOutputForm::styleDialog(this, frm_Main, tr("Print"));

    m_pFormats = new ZlcFormats(this);
    m_pFormats->load();
    // Filled before the signals are connected, so this does not trigger OnFormatSelected; the
    // timer below makes the first audit check instead.
    fillFormats(m_usage);

    frm_dest_folder->hide();
    rbt_printer->setChecked(true);
    connectSignals();
    QTimer::singleShot(kAuditCheckDelayMs, this, &ZlcPrintDlg::OnCheckAuditParam);
    // The slot answers clicks, and setting the radio button from code is no click, so the first
    // enabled state has to be set by this call.
    OnPrintDestChanged();
    fixHeight();
    fillPrinters();
}

ZlcPrintDlg::~ZlcPrintDlg()
{
    m_pFormats->deleteLater();
}

void ZlcPrintDlg::buildForm()
{
    resize(504, 271);
    setMinimumSize(504, 220);
    frm_Main = ZlcOutputForm::addMainFrame(this);

    auto *grid = new QGridLayout(frm_Main);
    const ZlcOutputForm::FormatRow format = ZlcOutputForm::addFormatRow(grid, frm_Main, tr("Format:"));
    lbl_format = format.pLabel;
    cmb_format = format.pCombo;
    grid->addWidget(buildAuditRow(), 1, 0);
    cbx_print_per_unit = new QCheckBox(tr("One print job per unit"), frm_Main);
    cbx_print_per_unit->setObjectName(QStringLiteral("cbx_print_per_unit"));
    cbx_print_per_unit->setToolTip(tr("One print job will be sent for each unit in the lot / list"));
    grid->addWidget(cbx_print_per_unit, 2, 0);
    grid->addWidget(buildDestinationGroup(), 3, 0);
    grid->addWidget(buildButtonRow(), 4, 0);
    // The tab order links widgets from several rows, so it comes after all of them have been
    // built.
    applyTabOrder();
}

QFrame *ZlcPrintDlg::buildAuditRow()
{
    const ZlcOutputForm::AuditRow audit = ZlcOutputForm::makeAuditRow(frm_Main, "frm_audit", "lbl_audit");
    frm_audit = audit.pFrame;
    lbl_audit = audit.pLabel;
    rbt_1stAudit = audit.pFirst;
    rbt_2ndAudit = audit.pSecond;
    // The first audit is chosen from the start, so takeCommonChoice has a choice to read even
    // while the row is hidden.
    rbt_1stAudit->setChecked(true);
    for (QWidget *item : {static_cast<QWidget *>(lbl_audit), static_cast<QWidget *>(rbt_1stAudit),
                          static_cast<QWidget *>(rbt_2ndAudit)}) {
        // Equal minimum and maximum heights fix the item at 23, which keeps the row within the
        // height fixHeight reckons with.
        item->setMinimumHeight(kAuditItemHeight);
        item->setMaximumHeight(kAuditItemHeight);
    }
    return frm_audit;
}

QGroupBox *ZlcPrintDlg::buildDestinationGroup()
{
    grb_dest = new QGroupBox(tr("Print destination"), frm_Main);
    grb_dest->setObjectName(QStringLiteral("grb_dest"));
    auto *grid = new QGridLayout(grb_dest);
    rbt_printer = ZlcOutputForm::makeRadio(tr("Printer"), "rbt_printer", grb_dest);
    cmb_printers = new QComboBox(grb_dest);
    cmb_printers->setObjectName(QStringLiteral("cmb_printers"));
    rbt_pdf = ZlcOutputForm::makeRadio(tr("PDF"), "rbt_pdf", grb_dest);

    QHBoxLayout *folderRow = nullptr;
    // The label, the edit and the button get this frame as their parent, so hiding or disabling
    // the frame acts on all three at once.
    frm_dest_folder = ZlcOutputForm::makeRowFrame(grb_dest, "frm_dest_folder", &folderRow);
    lbl_dest_folder = new QLabel(tr("Save in folder:"), frm_dest_folder);
    lbl_dest_folder->setObjectName(QStringLiteral("lbl_dest_folder"));
    lne_dest_folder = new QLineEdit(frm_dest_folder);
    lne_dest_folder->setObjectName(QStringLiteral("lne_dest_folder"));
    lne_dest_folder->setToolTip(tr("Destination folder for Print to PDF"));
    btn_dest_folder = ZlcOutputForm::makeButton(tr("..."), "btn_dest_folder", frm_dest_folder);
    btn_dest_folder->setToolTip(tr("Choose a destination folder for Print to PDF"));
    folderRow->addWidget(lbl_dest_folder);
    folderRow->addWidget(lne_dest_folder, 1);
    folderRow->addWidget(btn_dest_folder);

    grid->addWidget(rbt_printer, 0, 0);
    grid->addWidget(cmb_printers, 0, 1);
    grid->addWidget(rbt_pdf, 1, 0);
    grid->addWidget(frm_dest_folder, 1, 1);
    // The second column takes the spare width, which goes to the printer list and the folder row.
    grid->setColumnStretch(1, 1);
    return grb_dest;
}

QFrame *ZlcPrintDlg::buildButtonRow()
{
    QHBoxLayout *row = nullptr;
    frm_bottom = ZlcOutputForm::makeRowFrame(frm_Main, "frm_bottom", &row);
    btn_Preview = ZlcOutputForm::makeButton(tr("Preview"), "btn_Preview", frm_bottom);
    btn_print = ZlcOutputForm::makeButton(tr("Print"), "btn_print", frm_bottom);
    btn_cancel = ZlcOutputForm::makeButton(tr("Cancel"), "btn_cancel", frm_bottom);
    // The stretch stands before the buttons and pushes them to the right edge.
    row->addStretch(1);
    row->addWidget(btn_Preview);
    row->addWidget(btn_print);
    row->addWidget(btn_cancel);
    return frm_bottom;
}

void ZlcPrintDlg::applyTabOrder()
{
    const QList<QWidget *> order = {cmb_format,      rbt_1stAudit, rbt_2ndAudit, cbx_print_per_unit,
                                    cmb_printers,    lne_dest_folder, btn_dest_folder, btn_Preview,
                                    btn_print,       btn_cancel,   rbt_pdf,      rbt_printer};
    // Each call links one pair, so the chain holds only if the pairs run in list order, each
    // starting where the last one ended.
    for (int i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order.at(i - 1), order.at(i));
}

void ZlcPrintDlg::connectSignals()
{
    // clicked is sent for the user's clicks and not for setChecked, whereas toggled on the check
    // box follows changes from either side.
    connect(rbt_printer, &QRadioButton::clicked, this, &ZlcPrintDlg::OnPrintDestChanged);
    connect(rbt_pdf, &QRadioButton::clicked, this, &ZlcPrintDlg::OnPrintDestChanged);
    connect(cbx_print_per_unit, &QCheckBox::toggled, this, &ZlcPrintDlg::OnIndividualPrintToggled);
    connect(cmb_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &ZlcPrintDlg::OnFormatSelected);
    connect(btn_dest_folder, &QPushButton::clicked, this, &ZlcPrintDlg::OnSelectPdfDir);
    connect(btn_Preview, &QPushButton::clicked, this, &ZlcPrintDlg::OnPreview);
    connect(btn_print, &QPushButton::clicked, this, &ZlcPrintDlg::OnPrint);
    connect(btn_cancel, &QPushButton::clicked, this, &ZlcPrintDlg::OnCancel);
}

// Only the views that print a list of units offer one job per unit; the
// audit row is there only with double auditing.
void ZlcPrintDlg::fixHeight()
{
    const bool perUnit = m_usage == kUsageType::Lots || m_usage == kUsageType::SelectedUnits
                         || m_usage == kUsageType::ErasableDevices;
    cbx_print_per_unit->setVisible(perUnit);
    // For example, Lots with double auditing gives 255 and without it 220; Units without it gives
    // 235 - 35 = 200.
    int height = perUnit ? kHeightWithPerUnit : kHeightWithoutPerUnit;
    const ZlcGlobal *global = ZlcGlobal::instance();
    // A missing global object counts as single auditing, the same rule as in formatUsesAuditData,
    // so the row hidden here is not shown again by a later check.
    if (!global || !global->doubleAuditing()) {
        frm_audit->hide();
        height -= kAuditRowHeight;
    }
    // Replaces both the height and the minimum height set in buildForm.
    setFixedHeight(height);
}

void ZlcPrintDlg::fillFormats(kUsageType usage)
{
    // Names are added to what the list already holds, so a caller that wants a new list must clear
    // it first.
    cmb_format->addItems(m_pFormats->formatNames(kReportType, int(usage)));
}

void ZlcPrintDlg::fillPrinters()
{
    const QList<QPrinterInfo> printers = QPrinterInfo::availablePrinters();
    // Inserting at the front reverses the order: printers A and B end up as B, A, and the blank
    // entry added afterwards stands above both.
    for (const QPrinterInfo &printer : printers)
        cmb_printers->insertItem(0, printer.printerName());
    cmb_printers->insertItem(0, QString());
    cmb_printers->setCurrentIndex(0);
    const int remembered =
        cmb_printers->findText(defaultPrinterName(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    // The remembered printer may no longer be installed; the index is then -1 and the blank entry
    // stays selected.
    if (remembered >= 0)
        cmb_printers->setCurrentIndex(remembered);
}

QString ZlcPrintDlg::defaultPrinterName() const
{
    // The printer last used for this usage goes first; the general printer name is the fallback
    // and is not written by this dialog.
    const QString name =
        ZlcSettings::value(QLatin1String(kPrinterKeyPrefix) + usageContextName(m_usage), QString())
            .toString();
    if (!name.isEmpty())
        return name;
    return ZlcSettings::value(QLatin1String(kPrinterNameKey), QString()).toString();
}

QString ZlcPrintDlg::usageContextName(kUsageType usage)
{
    // The names form part of the settings keys, so renaming one would lose the printer remembered
    // under it. A value outside the enum gives an empty name.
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
    QTimer::singleShot(kAuditCheckDelayMs, this, &ZlcPrintDlg::OnCheckAuditParam);
}

void ZlcPrintDlg::OnCheckAuditParam()
{
    // Only the visibility changes; the dialog keeps its fixed height, which includes room for the
    // row whenever double auditing is on.
    frm_audit->setVisible(formatUsesAuditData());
}

// Reads the report template itself: an export format of the same name has
// a different record and must not decide what the print reads.
bool ZlcPrintDlg::formatUsesAuditData() const
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (!global || !global->doubleAuditing())
        return false;
    // The name is read from the combo box at this moment, which is why the callers come here
    // through a timer.
    const QString name = cmb_format->currentText();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Name, Data FROM Clients_Formats WHERE Type = 1 AND Name = :Name"));
    query.bindValue(QStringLiteral(":Name"), name);
    if (!query.exec())
        return false;
    // The collation also matches names in another letter case; the row of
    // exactly the listed name is the template, else the first one returned.
    QString data;
    bool first = true;
    while (query.next()) {
        const bool exact = query.value(0).toString() == name;
        // With "Invoice" listed and the rows "invoice" and "Invoice" returned, the first row is
        // taken provisionally and the second, being exact, replaces it and ends the loop.
        if (first || exact)
            data = query.value(1).toString();
        if (exact)
            break;
        first = false;
    }
    if (data.isEmpty())
        return false;
    // The record is stored as hexadecimal text and has to be turned back into bytes before its
    // layout can be read.
    return definitionUsesAuditData(QByteArray::fromHex(data.toLatin1()));
}

bool ZlcPrintDlg::definitionUsesAuditData(const QByteArray &record)
{
    // The definition is taken out of the record by its layout; the length
    // prefixes of the older layouts hold zero bytes, which would end the
    // text before any marker were the remaining bytes read as they stand.
    QByteArray head = reportDefinitionBytes(record).left(kMarkerScanBytes);
    // The search covers the text up to the first zero byte, even when that comes well before the
    // scan limit.
    const int zero = head.indexOf('\0');
    if (zero >= 0)
        head.truncate(zero);
    // Latin-1 maps each byte to one character, so text in another encoding may look wrong here,
    // but the markers are plain ASCII and still match.
    const QString text = QString::fromLatin1(head);
    for (const char *marker : kAuditMarkers) {
        // One marker is enough. The quote that closes a data source name keeps "TestData" from
        // matching "TestDataNew", so each name needs its own entry in the list.
        if (text.contains(QLatin1String(marker), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

void ZlcPrintDlg::OnIndividualPrintToggled(bool bToggleOn)
{
    // Each job then covers a single unit, so the list switches to the formats for Units and back
    // again. Refilling it drops the chosen format and, through the change signal, schedules a new
    // audit check.
    cmb_format->clear();
    fillFormats(bToggleOn ? kUsageType::Units : m_usage);
    if (!bToggleOn) {
        frm_dest_folder->hide();
        return;
    }
    // The folder is filled in only when the field is empty, so a folder already entered survives
    // switching the option off and on. The remembered folder goes before the documents folder.
    if (lne_dest_folder->text().isEmpty()) {
        const QString folder = ZlcSettings::value(QLatin1String(kPdfFolderKey), QString()).toString();
        lne_dest_folder->setText(folder.isEmpty() ? documentsFolder() : folder);
    }
    frm_dest_folder->show();
}

void ZlcPrintDlg::OnPrintDestChanged()
{
    // This decides what is enabled; whether the folder row is visible at all depends on the
    // per-unit option.
    cmb_printers->setEnabled(rbt_printer->isChecked());
    frm_dest_folder->setEnabled(!rbt_printer->isChecked());
}

// The folder is kept as the dialog gives it: with "/" separators, which is
// what the file system here expects.
void ZlcPrintDlg::OnSelectPdfDir()
{
    QString start = lne_dest_folder->text();
    if (start.isEmpty())
        start = documentsFolder();
    const QString folder = QFileDialog::getExistingDirectory(nullptr, tr("PDF destination folder"), start,
                                                             QFileDialog::ShowDirsOnly);
    // An empty result means that the user cancelled, and the folder entered before is kept.
    if (!folder.isEmpty())
        lne_dest_folder->setText(folder);
}

bool ZlcPrintDlg::takeCommonChoice()
{
    // On false no member has been changed and the callers return at once, which leaves the dialog
    // open.
    if (!ZlcOutputForm::hasChosenFormat(this, cmb_format))
        return false;
    m_sFormatName = cmb_format->currentText();
    m_bPrintPerUnit = cbx_print_per_unit->isChecked();
    // The audit buttons are read even when their row is hidden, so the members then hold the state
    // the buttons last had.
    m_bOnly1stAudit = rbt_1stAudit->isChecked();
    m_bOnly2ndAudit = rbt_2ndAudit->isChecked();
    return true;
}

void ZlcPrintDlg::OnPreview()
{
    if (!takeCommonChoice())
        return;
    // Preview leaves m_sDestination as it is, since it goes to neither a printer nor a folder.
    m_action = kPrintAction::Preview;
    accept();
}

void ZlcPrintDlg::OnPrint()
{
    if (!takeCommonChoice())
        return;
    if (rbt_printer->isChecked())
        acceptPrintToPrinter();
    else
        acceptPrintToPdf();
}

void ZlcPrintDlg::acceptPrintToPrinter()
{
    m_action = kPrintAction::Printer;
    m_sDestination = cmb_printers->currentText();
    // The blank entry is passed on as an empty destination but is not stored, so the printer
    // remembered earlier stays.
    if (!m_sDestination.isEmpty())
        ZlcSettings::setValue(QLatin1String(kPrinterKeyPrefix) + usageContextName(m_usage),
                                   m_sDestination);
    accept();
}

void ZlcPrintDlg::acceptPrintToPdf()
{
    m_action = kPrintAction::Pdf;
    m_sDestination = lne_dest_folder->text();
    // An empty folder does not overwrite the remembered one, and the dialog is accepted all the
    // same, so the caller has to expect an empty destination.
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
    // value(0) gives an empty text when the system reports no documents folder, where first()
    // would need a list that is not empty.
    return QStandardPaths::standardLocations(QStandardPaths::DocumentsLocation).value(0);
}
