#include "export/zlcexportdlg.h"

#include "core/zlcformats.h"
#include "core/zlcglobal.h"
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

const char kTitle[] = "Stalwen Manager";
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

QRadioButton *makeRadio(const QString &sText, const char *name, QWidget *parent)
{
    auto *button = new QRadioButton(sText, parent);
    button->setObjectName(QLatin1String(name));
    return button;
}

} // namespace

ZlcExportDlg::ZlcExportDlg(QWidget *parent, kUsageType usageType, bool bFill)
    : QDialog(parent)
    , m_usage(usageType)
    , m_bLoadFormats(bFill)
{
    buildForm();
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setWindowTitle(tr("Export"));
    if (const ZlcGlobal *global = ZlcGlobal::instance())
        frm_Main->setStyleSheet(global->frameStyleSheet(frm_Main->objectName(), 3, QString()));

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
    cmb_format->lineEdit()->setReadOnly(true);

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
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    outer->addWidget(frm_Main);
    auto *mainColumn = new QVBoxLayout(frm_Main);

    frm_Ctrls = new QFrame(frm_Main);
    frm_Ctrls->setObjectName(QStringLiteral("frm_Ctrls"));
    auto *grid = new QGridLayout(frm_Ctrls);
    grid->setContentsMargins(0, 0, 0, 0);
    lbl_format = new QLabel(tr("Export format:"), frm_Ctrls);
    lbl_format->setObjectName(QStringLiteral("lbl_format"));
    cmb_format = new QComboBox(frm_Ctrls);
    cmb_format->setObjectName(QStringLiteral("cmb_format"));
    cmb_format->setEditable(true);
    cmb_format->setInsertPolicy(QComboBox::NoInsert);
    auto *formatRow = new QHBoxLayout;
    formatRow->addWidget(lbl_format);
    formatRow->addWidget(cmb_format, 1);
    grid->addLayout(formatRow, 0, 0);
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
    frm_AuditData = new QFrame(frm_Ctrls);
    frm_AuditData->setObjectName(QStringLiteral("frm_AuditData"));
    auto *row = new QHBoxLayout(frm_AuditData);
    row->setContentsMargins(0, 0, 0, 0);
    lbl_SelData = new QLabel(tr("Select data from:"), frm_AuditData);
    lbl_SelData->setObjectName(QStringLiteral("lbl_SelData"));
    rbt_1stAudit = makeRadio(tr("1st audit"), "rbt_1stAudit", frm_AuditData);
    rbt_2ndAudit = makeRadio(tr("2nd audit"), "rbt_2ndAudit", frm_AuditData);
    row->addWidget(lbl_SelData);
    row->addWidget(rbt_1stAudit);
    row->addWidget(rbt_2ndAudit);
    row->addStretch(1);
    return frm_AuditData;
}

QFrame *ZlcExportDlg::buildFileTypeFrame()
{
    frm_Format = new QFrame(frm_Ctrls);
    frm_Format->setObjectName(QStringLiteral("frm_Format"));
    auto *row = new QHBoxLayout(frm_Format);
    row->setContentsMargins(0, 0, 0, 0);
    label = new QLabel(tr("File fomat:"), frm_Format);
    label->setObjectName(QStringLiteral("label"));
    rbt_FrmtBin = makeRadio(tr("Excel (.xlsx)"), "rbt_FrmtBin", frm_Format);
    rbt_FrmtBin->setChecked(true);
    rbt_FrmtXml = makeRadio(tr("Excel (.xml)"), "rbt_FrmtXml", frm_Format);
    rbt_FrmtCSV = makeRadio(tr("CSV (.csv)"), "rbt_FrmtCSV", frm_Format);
    row->addWidget(label);
    row->addWidget(rbt_FrmtBin);
    row->addWidget(rbt_FrmtXml);
    row->addWidget(rbt_FrmtCSV);
    row->addStretch(1);
    return frm_Format;
}

QFrame *ZlcExportDlg::buildButtonFrame()
{
    frm_Btns = new QFrame(frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *row = new QHBoxLayout(frm_Btns);
    row->setContentsMargins(0, 0, 0, 0);
    btn_cancel = new QPushButton(tr("Cancel"), frm_Btns);
    btn_cancel->setObjectName(QStringLiteral("btn_cancel"));
    btn_export = new QPushButton(tr("Export"), frm_Btns);
    btn_export->setObjectName(QStringLiteral("btn_export"));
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
    const QString sFormat = cmb_format->currentText();
    if (sFormat.isEmpty()) {
        QMessageBox::information(this, QLatin1String(kTitle), tr("Please select a format"));
        return;
    }
    m_sFormatName = sFormat;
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
