/*
 * Lets the user choose an export format, a file type, the audit and two extras, and keeps the
 * answers in members for the caller; the export itself is not run here. The chosen format drives
 * the form: each change runs OnFormatIndexChanged, which shows or hides rows, settles the audit
 * buttons and fixes the window's size. The file type affects only the ZIP box. Formats come from
 * ZlcFormats and, through setPluginFormats, from plugins, whose formats offer no file type, audit
 * or ZIP choice. OnExport copies the widgets' state before it accepts the dialog.
 */
#include "export/zlcexportdlg.h"

#include "core/zlcformats.h"
#include "core/zlcglobal.h"
#include "print/zlcoutputform.h"
#include "platform/zlcsettings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Passed to ZlcFormats for both the list of names and the lookup of a definition, so the two
// always concern the same sort of format.
constexpr int kExportType = 2;
constexpr int kDialogWidth = 402;
// Both auditing heights include the ZIP row; heightForFormat takes kZipRowHeight off where that
// row is absent, for example 195 - 29 = 166.
constexpr int kHeightDoubleAuditing = 230;
constexpr int kHeightSingleAuditing = 195;
constexpr int kHeightPlugin = 136;
constexpr int kZipRowHeight = 29;
// Long enough for control to return to the event loop, so the new size limits are in place before
// OnResize applies the geometry.
constexpr int kResizeDelayMs = 10;
// A stored-procedure call names the audit as its fourth argument.
constexpr int kCallArgumentCount = 5;
// Counted from 0 in the text split at its commas, hence 3 for the fourth argument.
constexpr int kCallAuditArgument = 3;

const char kZipKey[] = "LastExpDir/DefectPics";
const char kOpenFileKey[] = "LastExpDir/OpenFile";
const char kFileFormatKey[] = "LastExpDir/FileFormat";
const char kFormatBinaryKey[] = "LastExpDir/FormatBinary";

// Texts of a definition that reads the report views or the audit parameter.
const char *const kAuditMarkers[] = {"Units_Reports", "Units_Reports_LotParam", "Units_Reports_UnitParam",
                                     "$P{Refurbished}"};

// Without a ZlcGlobal instance the answer is no, which hides the audit row.
bool doubleAuditing()
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    return global && global->doubleAuditing();
}

} // namespace

// Holds plain pointers only. The widgets belong to their Qt parents, so nothing here may delete
// them.
struct ZlcExportDlg::Form
{
    QFrame *frm_Main = nullptr;
    QFrame *frm_Ctrls = nullptr;
    QLabel *lbl_format = nullptr;
    QComboBox *cmb_format = nullptr;
    QFrame *frm_AuditData = nullptr;
    QLabel *lbl_SelData = nullptr;
    QRadioButton *rbt_1stAudit = nullptr;
    QRadioButton *rbt_2ndAudit = nullptr;
    QFrame *frm_Format = nullptr;
    QLabel *label = nullptr;
    QRadioButton *rbt_FrmtBin = nullptr;
    QRadioButton *rbt_FrmtXml = nullptr;
    QRadioButton *rbt_FrmtCSV = nullptr;
    QCheckBox *chk_DefectPics = nullptr;
    QCheckBox *chk_OpenFile = nullptr;
    QFrame *frm_Btns = nullptr;
    QPushButton *btn_cancel = nullptr;
    QPushButton *btn_export = nullptr;
};

// With bFill the stored formats are listed at once. Without it the box stays empty and the rows
// unsettled until setPluginFormats is called.
ZlcExportDlg::ZlcExportDlg(QWidget *parent, kUsageType usageType, bool bFill)
    : QDialog(parent)
    , m_pForm(std::make_unique<Form>())
    , m_usage(usageType)
    , m_bLoadFormats(bFill)
{
    buildForm();
    ZlcOutputForm::styleDialog(this, m_pForm->frm_Main, tr("Export"));

    // Only the usages Lots and SelectedUnits take the stored tick. For Packages the box starts
    // unticked and hidden, and offerZip shows it once a format is settled.
    const bool bZipUsage = hasZipRow();
    m_pForm->chk_DefectPics->setVisible(bZipUsage);
    if (bZipUsage)
        m_pForm->chk_DefectPics->setChecked(ZlcSettings::value(QLatin1String(kZipKey), false).toBool());
    clearAuditChoice();

    m_pFormats = new ZlcFormats(this);
    m_pFormats->load();
    if (m_bLoadFormats) {
        appendFormats(m_pFormats->formatNames(kExportType, int(m_usage)));
        // Filling the box sends no signal, so the form has to be fitted to the first format by
        // hand.
        OnFormatIndexChanged(m_pForm->cmb_format->currentText());
    }

    m_pForm->chk_OpenFile->setChecked(ZlcSettings::value(QLatin1String(kOpenFileKey), false).toBool());
    restoreFileType();
    // Called directly because the signals are not connected yet. With CSV restored, this is what
    // clears and disables the ZIP box that was ticked from the settings above.
    OnFileTypeChanged();
    // Comes last so that restoring the stored choices does not set off the handlers halfway
    // through.
    connectSignals();
}

ZlcExportDlg::~ZlcExportDlg()
{
    m_pFormats->deleteLater();
}

// The order matters: the frame builders use frm_Ctrls and frm_Main as parents, so these must exist
// before the builders are called. Rows hidden later leave no gap, since the layout skips hidden
// widgets and the stretch takes up the rest.
void ZlcExportDlg::buildForm()
{
    resize(kDialogWidth, kHeightDoubleAuditing);
    m_pForm->frm_Main = ZlcOutputForm::addMainFrame(this);
    auto *mainColumn = new QVBoxLayout(m_pForm->frm_Main);

    m_pForm->frm_Ctrls = new QFrame(m_pForm->frm_Main);
    m_pForm->frm_Ctrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *grid = new QGridLayout(m_pForm->frm_Ctrls);
    grid->setContentsMargins(0, 0, 0, 0);
    const ZlcOutputForm::FormatRow format = ZlcOutputForm::addFormatRow(grid, m_pForm->frm_Ctrls, tr("Export format:"));
    m_pForm->lbl_format = format.pLabel;
    m_pForm->cmb_format = format.pCombo;
    grid->addWidget(buildAuditFrame(), 1, 0);
    grid->addWidget(buildFileTypeFrame(), 2, 0);
    m_pForm->chk_DefectPics = new QCheckBox(tr("Create a ZIP file (with defect pictures, if any)"), m_pForm->frm_Ctrls);
    m_pForm->chk_DefectPics->setObjectName(QStringLiteral("chk_DefectPics"));
    grid->addWidget(m_pForm->chk_DefectPics, 3, 0);
    m_pForm->chk_OpenFile = new QCheckBox(tr("Open file after export has finished."), m_pForm->frm_Ctrls);
    m_pForm->chk_OpenFile->setObjectName(QStringLiteral("chk_OpenFile"));
    m_pForm->chk_OpenFile->setStyleSheet(QStringLiteral("margin-top: 2px;"));
    grid->addWidget(m_pForm->chk_OpenFile, 4, 0);

    mainColumn->addWidget(m_pForm->frm_Ctrls);
    mainColumn->addStretch(1);
    mainColumn->addWidget(buildButtonFrame());
}

QFrame *ZlcExportDlg::buildAuditFrame()
{
    const ZlcOutputForm::AuditRow audit = ZlcOutputForm::makeAuditRow(m_pForm->frm_Ctrls, "frm_AuditData", "lbl_SelData");
    m_pForm->frm_AuditData = audit.pFrame;
    m_pForm->lbl_SelData = audit.pLabel;
    m_pForm->rbt_1stAudit = audit.pFirst;
    m_pForm->rbt_2ndAudit = audit.pSecond;
    return m_pForm->frm_AuditData;
}

QFrame *ZlcExportDlg::buildFileTypeFrame()
{
    QHBoxLayout *row = nullptr;
    m_pForm->frm_Format = ZlcOutputForm::makeRowFrame(m_pForm->frm_Ctrls, "frm_Format", &row);
    m_pForm->label = new QLabel(tr("File fomat:"), m_pForm->frm_Format);
    m_pForm->label->setObjectName(QStringLiteral("label"));
    m_pForm->rbt_FrmtBin = ZlcOutputForm::makeRadio(tr("Excel (.xlsx)"), "rbt_FrmtBin", m_pForm->frm_Format);
    // This default remains when restoreFileType meets a number it does not know.
    m_pForm->rbt_FrmtBin->setChecked(true);
    m_pForm->rbt_FrmtXml = ZlcOutputForm::makeRadio(tr("Excel (.xml)"), "rbt_FrmtXml", m_pForm->frm_Format);
    m_pForm->rbt_FrmtCSV = ZlcOutputForm::makeRadio(tr("CSV (.csv)"), "rbt_FrmtCSV", m_pForm->frm_Format);
    row->addWidget(m_pForm->label);
    row->addWidget(m_pForm->rbt_FrmtBin);
    row->addWidget(m_pForm->rbt_FrmtXml);
    row->addWidget(m_pForm->rbt_FrmtCSV);
    row->addStretch(1);
    return m_pForm->frm_Format;
}

QFrame *ZlcExportDlg::buildButtonFrame()
{
    QHBoxLayout *row = nullptr;
    m_pForm->frm_Btns = ZlcOutputForm::makeRowFrame(m_pForm->frm_Main, "frm_Btns", &row);
    m_pForm->btn_cancel = ZlcOutputForm::makeButton(tr("Cancel"), "btn_cancel", m_pForm->frm_Btns);
    m_pForm->btn_export = ZlcOutputForm::makeButton(tr("Export"), "btn_export", m_pForm->frm_Btns);
    row->addStretch(1);
    row->addWidget(m_pForm->btn_cancel);
    row->addWidget(m_pForm->btn_export);
    return m_pForm->frm_Btns;
}

void ZlcExportDlg::connectSignals()
{
    // The signal gives an index, while the handler works with names. An index of -1, for a box
    // without a choice, becomes an empty name.
    connect(m_pForm->cmb_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int nIndex) { OnFormatIndexChanged(m_pForm->cmb_format->itemText(nIndex)); });
    // One button is enough: it toggles both when CSV is chosen and when it is left, and changing
    // between the two Excel types has no effect on the form.
    connect(m_pForm->rbt_FrmtCSV, &QRadioButton::toggled, this, &ZlcExportDlg::OnFileTypeChanged);
    connect(m_pForm->btn_export, &QPushButton::clicked, this, &ZlcExportDlg::OnExport);
    connect(m_pForm->btn_cancel, &QPushButton::clicked, this, &ZlcExportDlg::OnCancel);
}

// Reads the stored file type, which may be in either of two settings, and checks the matching
// button.
void ZlcExportDlg::restoreFileType()
{
    int nType = ZlcSettings::value(QLatin1String(kFileFormatKey), 0).toInt();
    // 0 stands for a missing or unreadable setting. The yes/no setting then decides between the
    // two Excel types, and if that is missing as well, the workbook is chosen.
    if (nType == 0)
        nType = ZlcSettings::value(QLatin1String(kFormatBinaryKey), true).toBool()
                    ? int(kExpFileType::ExcelWorkbook)
                    : int(kExpFileType::ExcelXml);
    switch (nType) {
    case int(kExpFileType::ExcelWorkbook):
        m_pForm->rbt_FrmtBin->setChecked(true);
        break;
    case int(kExpFileType::ExcelXml):
        m_pForm->rbt_FrmtXml->setChecked(true);
        break;
    case int(kExpFileType::Csv):
        m_pForm->rbt_FrmtCSV->setChecked(true);
        break;
    default:
        break;
    }
}

void ZlcExportDlg::appendFormats(const QStringList &lNames)
{
    // The choice is settled once by the explicit call after filling.
    const QSignalBlocker blocker(m_pForm->cmb_format);
    m_pForm->cmb_format->addItems(lNames);
}

// Needs a dialog built with bFill false, because it adds the stored names itself along with the
// plugins' names.
void ZlcExportDlg::setPluginFormats(const QStringList &lFormats)
{
    // Must be set before the handler runs below, since isPluginFormat looks names up in this list.
    m_lPluginFormats = lFormats;
    QStringList names = m_pFormats->formatNames(kExportType, int(m_usage));
    names += lFormats;
    // Case-sensitive order puts capitals before small letters: "Zeta" comes before "alpha". Stored
    // and plugin formats are mixed, so the first one shown may be of either sort.
    names.sort(Qt::CaseSensitive);
    appendFormats(names);
    OnFormatIndexChanged(m_pForm->cmb_format->currentText());
}

bool ZlcExportDlg::isPluginFormat(const QString &sFormat) const
{
    return m_lPluginFormats.contains(sFormat, Qt::CaseSensitive);
}

bool ZlcExportDlg::hasZipRow() const
{
    return m_usage == kUsageType::Lots || m_usage == kUsageType::SelectedUnits;
}

// The height the form is meant to have. With double auditing, Lots gets 230 and a usage without
// the ZIP row 230 - 29 = 201; a plugin format gets 136 whatever the usage.
int ZlcExportDlg::heightForFormat(const QString &sFormat) const
{
    if (isPluginFormat(sFormat))
        return kHeightPlugin;
    const int nHeight = doubleAuditing() ? kHeightDoubleAuditing : kHeightSingleAuditing;
    return hasZipRow() ? nHeight : nHeight - kZipRowHeight;
}

// Fits the whole form to a format: first the rows, then the audit and ZIP choices, and the size at
// the end. An empty name counts as an ordinary format.
void ZlcExportDlg::OnFormatIndexChanged(QString sFormat)
{
    const bool bPlugin = isPluginFormat(sFormat);
    m_pForm->frm_Format->setVisible(!bPlugin);
    m_pForm->frm_AuditData->setVisible(!bPlugin && doubleAuditing());
    // Needed apart from updateAuditChoice, which runs only with double auditing. OnExport reads
    // the buttons even when their row is hidden.
    if (bPlugin)
        clearAuditChoice();
    offerZip(sFormat);
    if (doubleAuditing())
        updateAuditChoice(sFormat);

    // The form's sizes are kept where this platform's fonts leave room;
    // where they draw wider the dialog takes what its rows need.
    const QSize needed = minimumSizeHint();
    // The rows' visibility must be settled by now, as hidden rows do not count in the size hint. A
    // hint of 240 beats the form's 230, while a hint of 200 leaves it at 230.
    const int nHeight = qMax(heightForFormat(sFormat), needed.height());
    const int nWidth = qMax(kDialogWidth, needed.width());
    // Equal limits make the window's size fixed; both are set anew on each change because the next
    // format may need a lower or a higher window.
    setMaximumSize(nWidth, nHeight);
    setMinimumSize(nWidth, nHeight);
    QTimer::singleShot(kResizeDelayMs, this, &ZlcExportDlg::OnResize);
}

void ZlcExportDlg::offerZip(const QString &sFormat)
{
    const bool bOffered = (hasZipRow() || m_usage == kUsageType::Packages) && !isPluginFormat(sFormat);
    m_pForm->chk_DefectPics->setVisible(bOffered);
    // Hiding the box does not untick it, and OnExport would still read the tick. It is not ticked
    // again when a later format offers ZIP.
    if (!bOffered)
        m_pForm->chk_DefectPics->setChecked(false);
    m_pForm->chk_DefectPics->setText(m_usage == kUsageType::Packages
                                ? tr("Create a ZIP file (with package pictures, if any)")
                                : tr("Create a ZIP file (with defect pictures, if any)"));
}

// A format that fixes or accepts an audit enables the row; any other disables it and leaves
// neither button checked.
void ZlcExportDlg::updateAuditChoice(const QString &sFormat)
{
    // This call may itself check a button, so it has to come before the buttons are read below.
    const bool bPermits = formatPermitsAuditParam(sFormat);
    m_pForm->frm_AuditData->setEnabled(bPermits);
    if (!bPermits)
        clearAuditChoice();
    else if (!m_pForm->rbt_2ndAudit->isChecked())
        m_pForm->rbt_1stAudit->setChecked(true);
}

// Tells whether the audit can be chosen for a format and, as a side effect, checks the button that
// a stored-procedure call names. Plugin formats never permit it.
bool ZlcExportDlg::formatPermitsAuditParam(QString sFormat)
{
    if (isPluginFormat(sFormat))
        return false;
    const QString sDefinition = m_pFormats->auditParamOfFormat(kExportType, sFormat);
    // Only the search for the call uses this form, so line breaks, repeated spaces and small
    // letters do not hide it. The arguments are taken from the original text.
    const QString sUpper = sDefinition.simplified().toUpper();
    if (sUpper.contains(QLatin1String("CALL ZLBDATA")) || sUpper.contains(QLatin1String("CALL ZLBC_DB.ZLBDATA"))) {
        // Only a definition whose commas are all the call's own tells the
        // audit this way; any other count leaves it to the text checks.
        const QStringList lParts = sDefinition.split(QLatin1Char(','), Qt::KeepEmptyParts);
        // "CALL ZLBDATA(7, 0, 'x', 1, 'y')" splits into five parts, and the one at index 3 is "1",
        // so the second audit is checked. With six parts the markers below decide instead.
        if (lParts.size() == kCallArgumentCount) {
            const QString sAudit = lParts.at(kCallAuditArgument).trimmed();
            if (sAudit == QLatin1String("0")) {
                m_pForm->rbt_1stAudit->setChecked(true);
                return true;
            }
            if (sAudit == QLatin1String("1")) {
                m_pForm->rbt_2ndAudit->setChecked(true);
                return true;
            }
            // A call of the right length whose audit is neither 0 nor 1 is refused without trying
            // the markers.
            return false;
        }
    }
    for (const char *marker : kAuditMarkers) {
        if (sDefinition.contains(QLatin1String(marker), Qt::CaseSensitive))
            return true;
    }
    return false;
}

// Leaving CSV enables the ZIP box again but does not bring back a tick that CSV removed.
void ZlcExportDlg::OnFileTypeChanged()
{
    const bool bCsv = m_pForm->rbt_FrmtCSV->isChecked();
    // The CSV export makes no ZIP file.
    if (bCsv)
        m_pForm->chk_DefectPics->setChecked(false);
    m_pForm->chk_DefectPics->setEnabled(!bCsv);
}

void ZlcExportDlg::OnResize()
{
    // Re-applying the geometry makes the window take its new fixed height.
    setGeometry(geometry());
}

// CSV is the answer when neither Excel button is checked, so a further file type needs its own
// test before the last line.
kExpFileType ZlcExportDlg::chosenFileType() const
{
    if (m_pForm->rbt_FrmtBin->isChecked())
        return kExpFileType::ExcelWorkbook;
    if (m_pForm->rbt_FrmtXml->isChecked())
        return kExpFileType::ExcelXml;
    return kExpFileType::Csv;
}

// Returning early leaves the dialog open and the result members unchanged.
void ZlcExportDlg::OnExport()
{
    if (!ZlcOutputForm::hasChosenFormat(this, m_pForm->cmb_format))
        return;
    m_sFormatName = m_pForm->cmb_format->currentText();
    m_bZip = m_pForm->chk_DefectPics->isChecked();
    m_bOpenFile = m_pForm->chk_OpenFile->isChecked();
    m_expFileType = chosenFileType();
    // Both audit members are false when no button is checked, as with plugin formats or without
    // double auditing.
    m_bOnly1stAudit = m_pForm->rbt_1stAudit->isChecked();
    m_bOnly2ndAudit = m_pForm->rbt_2ndAudit->isChecked();
    // Must follow the copies, because accepting ends the dialog and the caller may read the
    // members right after.
    accept();
}

void ZlcExportDlg::OnCancel()
{
    reject();
}

// Leaves both audit buttons off, a state the user cannot reach by clicking. Exclusiveness is
// restored at the end, so that checking one button later switches the other off again.
void ZlcExportDlg::clearAuditChoice()
{
    // Exclusive buttons refuse to be switched off one by one.
    m_pForm->rbt_1stAudit->setAutoExclusive(false);
    m_pForm->rbt_2ndAudit->setAutoExclusive(false);
    m_pForm->rbt_1stAudit->setChecked(false);
    m_pForm->rbt_2ndAudit->setChecked(false);
    m_pForm->rbt_1stAudit->setAutoExclusive(true);
    m_pForm->rbt_2ndAudit->setAutoExclusive(true);
}
