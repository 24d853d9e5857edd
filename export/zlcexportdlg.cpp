#include "export/zlcexportdlg.h"

#include "core/zlcformats.h"
#include "core/zlcglobal.h"
#include "report/program/zlcoutputform.h"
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

constexpr int kExportType = 2;
constexpr int kDialogWidth = 402;
constexpr int kHeightDoubleAuditing = 230;
constexpr int kHeightSingleAuditing = 195;
constexpr int kHeightPlugin = 136;
constexpr int kZipRowHeight = 29;
constexpr int kResizeDelayMs = 10;
// A stored-procedure call names the audit as its fourth argument.
constexpr int kCallArgumentCount = 5;
constexpr int kCallAuditArgument = 3;

const char kZipKey[] = "LastExpDir/DefectPics";
const char kOpenFileKey[] = "LastExpDir/OpenFile";
const char kFileFormatKey[] = "LastExpDir/FileFormat";
const char kFormatBinaryKey[] = "LastExpDir/FormatBinary";

// Texts of a definition that reads the report views or the audit parameter.
const char *const kAuditMarkers[] = {"Units_Reports", "Units_Reports_LotParam", "Units_Reports_UnitParam",
                                     "$P{Refurbished}"};

bool doubleAuditing()
{
    const ZlcGlobal *global = ZlcGlobal::instance();
    return global && global->doubleAuditing();
}

} // namespace

ZlcExportDlg::ZlcExportDlg(QWidget *parent, kUsageType usageType, bool bFill)
    : QDialog(parent)
    , m_usage(usageType)
    , m_bLoadFormats(bFill)
{
    buildForm();
    ZlcOutputForm::styleDialog(this, frm_Main, tr("Export"));

    const bool bZipUsage = hasZipRow();
    chk_DefectPics->setVisible(bZipUsage);
    if (bZipUsage)
        chk_DefectPics->setChecked(ZlcSettings::value(QLatin1String(kZipKey), false).toBool());
    clearAuditChoice();

    m_pFormats = new ZlcFormats(this);
    m_pFormats->load();
    if (m_bLoadFormats) {
        appendFormats(m_pFormats->formatNames(kExportType, int(m_usage)));
        OnFormatIndexChanged(cmb_format->currentText());
    }

    chk_OpenFile->setChecked(ZlcSettings::value(QLatin1String(kOpenFileKey), false).toBool());
    restoreFileType();
    OnFileTypeChanged();
    connectSignals();
}

ZlcExportDlg::~ZlcExportDlg()
{
    m_pFormats->deleteLater();
}

void ZlcExportDlg::buildForm()
{
    resize(kDialogWidth, kHeightDoubleAuditing);
    frm_Main = ZlcOutputForm::addMainFrame(this);
    auto *mainColumn = new QVBoxLayout(frm_Main);

    frm_Ctrls = new QFrame(frm_Main);
    frm_Ctrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *grid = new QGridLayout(frm_Ctrls);
    grid->setContentsMargins(0, 0, 0, 0);
    const ZlcOutputForm::FormatRow format = ZlcOutputForm::addFormatRow(grid, frm_Ctrls, tr("Export format:"));
    lbl_format = format.pLabel;
    cmb_format = format.pCombo;
    grid->addWidget(buildAuditFrame(), 1, 0);
    grid->addWidget(buildFileTypeFrame(), 2, 0);
    chk_DefectPics = new QCheckBox(tr("Create a ZIP file (with defect pictures, if any)"), frm_Ctrls);
    chk_DefectPics->setObjectName(QStringLiteral("chk_DefectPics"));
    grid->addWidget(chk_DefectPics, 3, 0);
    chk_OpenFile = new QCheckBox(tr("Open file after export has finished."), frm_Ctrls);
    chk_OpenFile->setObjectName(QStringLiteral("chk_OpenFile"));
    chk_OpenFile->setStyleSheet(QStringLiteral("margin-top: 2px;"));
    grid->addWidget(chk_OpenFile, 4, 0);

    mainColumn->addWidget(frm_Ctrls);
    mainColumn->addStretch(1);
    mainColumn->addWidget(buildButtonFrame());
}

QFrame *ZlcExportDlg::buildAuditFrame()
{
    const ZlcOutputForm::AuditRow audit = ZlcOutputForm::makeAuditRow(frm_Ctrls, "frm_AuditData", "lbl_SelData");
    frm_AuditData = audit.pFrame;
    lbl_SelData = audit.pLabel;
    rbt_1stAudit = audit.pFirst;
    rbt_2ndAudit = audit.pSecond;
    return frm_AuditData;
}

QFrame *ZlcExportDlg::buildFileTypeFrame()
{
    QHBoxLayout *row = nullptr;
    frm_Format = ZlcOutputForm::makeRowFrame(frm_Ctrls, "frm_Format", &row);
    label = new QLabel(tr("File fomat:"), frm_Format);
    label->setObjectName(QStringLiteral("label"));
    rbt_FrmtBin = ZlcOutputForm::makeRadio(tr("Excel (.xlsx)"), "rbt_FrmtBin", frm_Format);
    rbt_FrmtBin->setChecked(true);
    rbt_FrmtXml = ZlcOutputForm::makeRadio(tr("Excel (.xml)"), "rbt_FrmtXml", frm_Format);
    rbt_FrmtCSV = ZlcOutputForm::makeRadio(tr("CSV (.csv)"), "rbt_FrmtCSV", frm_Format);
    row->addWidget(label);
    row->addWidget(rbt_FrmtBin);
    row->addWidget(rbt_FrmtXml);
    row->addWidget(rbt_FrmtCSV);
    row->addStretch(1);
    return frm_Format;
}

QFrame *ZlcExportDlg::buildButtonFrame()
{
    QHBoxLayout *row = nullptr;
    frm_Btns = ZlcOutputForm::makeRowFrame(frm_Main, "frm_Btns", &row);
    btn_cancel = ZlcOutputForm::makeButton(tr("Cancel"), "btn_cancel", frm_Btns);
    btn_export = ZlcOutputForm::makeButton(tr("Export"), "btn_export", frm_Btns);
    row->addStretch(1);
    row->addWidget(btn_cancel);
    row->addWidget(btn_export);
    return frm_Btns;
}

void ZlcExportDlg::connectSignals()
{
    connect(cmb_format, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            [this](int nIndex) { OnFormatIndexChanged(cmb_format->itemText(nIndex)); });
    connect(rbt_FrmtCSV, &QRadioButton::toggled, this, &ZlcExportDlg::OnFileTypeChanged);
    connect(btn_export, &QPushButton::clicked, this, &ZlcExportDlg::OnExport);
    connect(btn_cancel, &QPushButton::clicked, this, &ZlcExportDlg::OnCancel);
}

void ZlcExportDlg::restoreFileType()
{
    int nType = ZlcSettings::value(QLatin1String(kFileFormatKey), 0).toInt();
    if (nType == 0)
        nType = ZlcSettings::value(QLatin1String(kFormatBinaryKey), true).toBool()
                    ? int(kExpFileType::ExcelWorkbook)
                    : int(kExpFileType::ExcelXml);
    switch (nType) {
    case int(kExpFileType::ExcelWorkbook):
        rbt_FrmtBin->setChecked(true);
        break;
    case int(kExpFileType::ExcelXml):
        rbt_FrmtXml->setChecked(true);
        break;
    case int(kExpFileType::Csv):
        rbt_FrmtCSV->setChecked(true);
        break;
    default:
        break;
    }
}

void ZlcExportDlg::appendFormats(const QStringList &lNames)
{
    // The choice is settled once by the explicit call after filling.
    const QSignalBlocker blocker(cmb_format);
    cmb_format->addItems(lNames);
}

void ZlcExportDlg::setPluginFormats(const QStringList &lFormats)
{
    m_lPluginFormats = lFormats;
    QStringList names = m_pFormats->formatNames(kExportType, int(m_usage));
    names += lFormats;
    names.sort(Qt::CaseSensitive);
    appendFormats(names);
    OnFormatIndexChanged(cmb_format->currentText());
}

bool ZlcExportDlg::isPluginFormat(const QString &sFormat) const
{
    return m_lPluginFormats.contains(sFormat, Qt::CaseSensitive);
}

bool ZlcExportDlg::hasZipRow() const
{
    return m_usage == kUsageType::Lots || m_usage == kUsageType::SelectedUnits;
}

int ZlcExportDlg::heightForFormat(const QString &sFormat) const
{
    if (isPluginFormat(sFormat))
        return kHeightPlugin;
    const int nHeight = doubleAuditing() ? kHeightDoubleAuditing : kHeightSingleAuditing;
    return hasZipRow() ? nHeight : nHeight - kZipRowHeight;
}

void ZlcExportDlg::OnFormatIndexChanged(QString sFormat)
{
    const bool bPlugin = isPluginFormat(sFormat);
    frm_Format->setVisible(!bPlugin);
    frm_AuditData->setVisible(!bPlugin && doubleAuditing());
    if (bPlugin)
        clearAuditChoice();
    offerZip(sFormat);
    if (doubleAuditing())
        updateAuditChoice(sFormat);

    // The form's sizes are kept where this platform's fonts leave room;
    // where they draw wider the dialog takes what its rows need.
    const QSize needed = minimumSizeHint();
    const int nHeight = qMax(heightForFormat(sFormat), needed.height());
    const int nWidth = qMax(kDialogWidth, needed.width());
    setMaximumSize(nWidth, nHeight);
    setMinimumSize(nWidth, nHeight);
    QTimer::singleShot(kResizeDelayMs, this, &ZlcExportDlg::OnResize);
}

void ZlcExportDlg::offerZip(const QString &sFormat)
{
    const bool bOffered = (hasZipRow() || m_usage == kUsageType::Packages) && !isPluginFormat(sFormat);
    chk_DefectPics->setVisible(bOffered);
    if (!bOffered)
        chk_DefectPics->setChecked(false);
    chk_DefectPics->setText(m_usage == kUsageType::Packages
                                ? tr("Create a ZIP file (with package pictures, if any)")
                                : tr("Create a ZIP file (with defect pictures, if any)"));
}

void ZlcExportDlg::updateAuditChoice(const QString &sFormat)
{
    const bool bPermits = formatPermitsAuditParam(sFormat);
    frm_AuditData->setEnabled(bPermits);
    if (!bPermits)
        clearAuditChoice();
    else if (!rbt_2ndAudit->isChecked())
        rbt_1stAudit->setChecked(true);
}

bool ZlcExportDlg::formatPermitsAuditParam(QString sFormat)
{
    if (isPluginFormat(sFormat))
        return false;
    const QString sDefinition = m_pFormats->auditParamOfFormat(kExportType, sFormat);
    const QString sUpper = sDefinition.simplified().toUpper();
    if (sUpper.contains(QLatin1String("CALL ZLBDATA")) || sUpper.contains(QLatin1String("CALL ZLBC_DB.ZLBDATA"))) {
        // Only a definition whose commas are all the call's own tells the
        // audit this way; any other count leaves it to the text checks.
        const QStringList lParts = sDefinition.split(QLatin1Char(','), Qt::KeepEmptyParts);
        if (lParts.size() == kCallArgumentCount) {
            const QString sAudit = lParts.at(kCallAuditArgument).trimmed();
            if (sAudit == QLatin1String("0")) {
                rbt_1stAudit->setChecked(true);
                return true;
            }
            if (sAudit == QLatin1String("1")) {
                rbt_2ndAudit->setChecked(true);
                return true;
            }
            return false;
        }
    }
    for (const char *marker : kAuditMarkers) {
        if (sDefinition.contains(QLatin1String(marker), Qt::CaseSensitive))
            return true;
    }
    return false;
}

void ZlcExportDlg::OnFileTypeChanged()
{
    const bool bCsv = rbt_FrmtCSV->isChecked();
    // The CSV export makes no ZIP file.
    if (bCsv)
        chk_DefectPics->setChecked(false);
    chk_DefectPics->setEnabled(!bCsv);
}

void ZlcExportDlg::OnResize()
{
    // Re-applying the geometry makes the window take its new fixed height.
    setGeometry(geometry());
}

kExpFileType ZlcExportDlg::chosenFileType() const
{
    if (rbt_FrmtBin->isChecked())
        return kExpFileType::ExcelWorkbook;
    if (rbt_FrmtXml->isChecked())
        return kExpFileType::ExcelXml;
    return kExpFileType::Csv;
}

void ZlcExportDlg::OnExport()
{
    if (!ZlcOutputForm::hasChosenFormat(this, cmb_format))
        return;
    m_sFormatName = cmb_format->currentText();
    m_bZip = chk_DefectPics->isChecked();
    m_bOpenFile = chk_OpenFile->isChecked();
    m_expFileType = chosenFileType();
    m_bOnly1stAudit = rbt_1stAudit->isChecked();
    m_bOnly2ndAudit = rbt_2ndAudit->isChecked();
    accept();
}

void ZlcExportDlg::OnCancel()
{
    reject();
}

void ZlcExportDlg::clearAuditChoice()
{
    // Exclusive buttons refuse to be switched off one by one.
    rbt_1stAudit->setAutoExclusive(false);
    rbt_2ndAudit->setAutoExclusive(false);
    rbt_1stAudit->setChecked(false);
    rbt_2ndAudit->setChecked(false);
    rbt_1stAudit->setAutoExclusive(true);
    rbt_2ndAudit->setAutoExclusive(true);
}
