#include "defects/zlcoptionsdlg.h"

#include "core/zlcglobal.h"
#include "platform/zlcplatform.h"
#include "platform/zlcsettings.h"
#include "widgets/zlxframestyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVBoxLayout>

namespace {

const char kCompanyNameKey[] = "parameters/CompanyName";
const char kCompanyLogoKey[] = "parameters/CompanyLogo";
const char kEditorKey[] = "PictureEditor/Name";
const char kExportFolderKey[] = "PictureExpFolder/Path";
const char kPrinterKey[] = "Printer/Name";
const char kLabelPrinterKey[] = "LabelPrinter/Name";
const char kLabelFormatKey[] = "LabelFormat/Name";
const char kHighDpiKey[] = "Display/HighDpiScaling";
const char kTabsRestoreKey[] = "TabsRestore/Enabled";
const char kTranslationKey[] = "Translations/UseTransformParam";
const char kLabelAuditKey[] = "LabelPrinter/Audit";

const char kDefaultCompanyName[] = "Your Company Name";
const char kDefaultEditor[] = "xdg-open";

QString textSetting(const char *key, const char *defaultValue = "")
{
    return ZlcSettings::value(QLatin1String(key), QString::fromLatin1(defaultValue)).toString();
}

void store(const char *key, const QVariant &value)
{
    ZlcSettings::setValue(QLatin1String(key), value);
}

QLabel *label(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = new QLabel(text, parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QLineEdit *lineEdit(QWidget *parent, const char *name)
{
    auto *widget = new QLineEdit(parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QPushButton *button(QWidget *parent, const char *name, const QString &text, const QString &toolTip = QString())
{
    auto *widget = new QPushButton(text, parent);
    widget->setObjectName(QLatin1String(name));
    widget->setToolTip(toolTip);
    widget->setAutoDefault(false);
    return widget;
}

// The shown text can only come from the list or from the dialog itself.
QComboBox *readOnlyCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setReadOnly(true);
    return combo;
}

template <class W>
W *named(QWidget *parent, const char *name, const QString &text)
{
    auto *widget = new W(text, parent);
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QGroupBox *group(QWidget *parent, const char *name, const QString &title)
{
    auto *box = new QGroupBox(title, parent);
    box->setObjectName(QLatin1String(name));
    return box;
}

int exactIndex(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

ZlcOptionsDlg::ZlcOptionsDlg(QWidget *parent)
    : QDialog(parent)
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    frm_Main->setStyleSheet(ZlxFrameStyle::sheet(frm_Main->objectName(), 3, QString()));
    setWindowTitle(tr("Configuration"));
    // The designed sizes are minimums: wider fonts and the frame's border
    // widen the dialog, never cut a text.
    ensurePolished();
    frm_Main->ensurePolished();
    setMinimumSize(QSize(482, 397).expandedTo(minimumSizeHint() + QSize(4, 4)));
    resize(QSize(491, 748).expandedTo(minimumSize()));
    connectSignals();
    fillControls();
}

ZlcOptionsDlg::~ZlcOptionsDlg() = default;

// The form.

void ZlcOptionsDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcOptionsDlg"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    frm_Main = new QFrame(this);
    frm_Main->setObjectName(QStringLiteral("frm_Main"));
    outer->addWidget(frm_Main);
    auto *main = new QVBoxLayout(frm_Main);
    main->addWidget(buildPictureGroup());
    main->addWidget(buildCompanyGroup());
    main->addWidget(buildPrinterGroup());
    main->addWidget(buildLabelGroup());
    main->addWidget(buildDisplayGroup());
    main->addWidget(buildTranslationGroup());
    main->addStretch(1);
    main->addWidget(buildButtons());
}

QGroupBox *ZlcOptionsDlg::buildPictureGroup()
{
    grBox_DefPicEditor = group(frm_Main, "grBox_DefPicEditor", tr("Picture editor defaults"));
    auto *grid = new QGridLayout(grBox_DefPicEditor);
    lne_DefaultPictureEditor = lineEdit(grBox_DefPicEditor, "lne_DefaultPictureEditor");
    btn_SelectPictureEditor =
        button(grBox_DefPicEditor, "btn_SelectPictureEditor", tr("..."), tr("Choose an editor program"));
    lne_DefaultPicExpFolder = lineEdit(grBox_DefPicEditor, "lne_DefaultPicExpFolder");
    btn_DefaultPicExpFolder =
        button(grBox_DefPicEditor, "btn_DefaultPicExpFolder", tr("..."), tr("Choose and export folder"));
    grid->addWidget(label(grBox_DefPicEditor, "lbl_DefPicEditor", tr("Program:")), 0, 0);
    grid->addWidget(lne_DefaultPictureEditor, 0, 1);
    grid->addWidget(btn_SelectPictureEditor, 0, 2);
    grid->addWidget(label(grBox_DefPicEditor, "lbl_DefPicEditor_2", tr("Export folder:")), 1, 0);
    grid->addWidget(lne_DefaultPicExpFolder, 1, 1);
    grid->addWidget(btn_DefaultPicExpFolder, 1, 2);
    return grBox_DefPicEditor;
}

QGroupBox *ZlcOptionsDlg::buildCompanyGroup()
{
    groupBox = group(frm_Main, "groupBox", tr("Default company name and logo for reports"));
    auto *grid = new QGridLayout(groupBox);
    lne_CompanyName = lineEdit(groupBox, "lne_CompanyName");
    lne_CompanyLogo = lineEdit(groupBox, "lne_CompanyLogo");
    btn_SelectCompanyLogo = button(groupBox, "btn_SelectCompanyLogo", tr("..."), tr("Choose an image file"));
    grid->addWidget(label(groupBox, "lbl_CompanyName", tr("Name:")), 0, 0);
    grid->addWidget(lne_CompanyName, 0, 1, 1, 2);
    grid->addWidget(label(groupBox, "lbl_CompanyLogo", tr("Logo:")), 1, 0);
    grid->addWidget(lne_CompanyLogo, 1, 1);
    grid->addWidget(btn_SelectCompanyLogo, 1, 2);
    return groupBox;
}

QGroupBox *ZlcOptionsDlg::buildPrinterGroup()
{
    grBox_DefPrinterName = group(frm_Main, "grBox_DefPrinterName", tr("Default printer"));
    auto *row = new QHBoxLayout(grBox_DefPrinterName);
    cmb_PrintersNames = readOnlyCombo(grBox_DefPrinterName, "cmb_PrintersNames");
    btn_SetPrinterName = button(grBox_DefPrinterName, "btn_SetPrinterName", tr("Set"), tr("Set default system printer"));
    row->addWidget(label(grBox_DefPrinterName, "lbl_PrinterName", tr("Name:")));
    row->addWidget(cmb_PrintersNames, 1);
    row->addWidget(btn_SetPrinterName);
    return grBox_DefPrinterName;
}

QGroupBox *ZlcOptionsDlg::buildLabelGroup()
{
    grBox_PrtLabel = group(frm_Main, "grBox_PrtLabel", tr("Labels - direct printing"));
    auto *grid = new QGridLayout(grBox_PrtLabel);
    cmb_FormatsLbl = readOnlyCombo(grBox_PrtLabel, "cmb_FormatsLbl");
    cmb_PrintersNamesLbl = readOnlyCombo(grBox_PrtLabel, "cmb_PrintersNamesLbl");
    grid->addWidget(label(grBox_PrtLabel, "lbl_DefPicEditor_3", tr("Default format:")), 0, 0);
    grid->addWidget(cmb_FormatsLbl, 0, 1);
    grid->addWidget(label(grBox_PrtLabel, "lbl_DefPicEditor_4", tr("Default printer:")), 1, 0);
    grid->addWidget(cmb_PrintersNamesLbl, 1, 1);
    grid->setColumnStretch(1, 1);

    frm_labels_audit = new QFrame(grBox_PrtLabel);
    frm_labels_audit->setObjectName(QStringLiteral("frm_labels_audit"));
    auto *audit = new QHBoxLayout(frm_labels_audit);
    audit->setContentsMargins(0, 0, 0, 0);
    rbt_label_1stAudit = named<QRadioButton>(frm_labels_audit, "rbt_label_1stAudit", tr("1st. audit"));
    rbt_label_2ndAudit = named<QRadioButton>(frm_labels_audit, "rbt_label_2ndAudit", tr("2nd. audit"));
    rbt_label_latestAudit = named<QRadioButton>(frm_labels_audit, "rbt_label_latestAudit", tr("Latest audit"));
    audit->addWidget(label(frm_labels_audit, "label", tr("Print for:")));
    audit->addWidget(rbt_label_1stAudit);
    audit->addWidget(rbt_label_2ndAudit);
    audit->addWidget(rbt_label_latestAudit);
    audit->addStretch(1);
    grid->addWidget(frm_labels_audit, 2, 0, 1, 2);
    return grBox_PrtLabel;
}

QGroupBox *ZlcOptionsDlg::buildDisplayGroup()
{
    grBox_Display = group(frm_Main, "grBox_Display", tr("Display settings"));
    auto *column = new QVBoxLayout(grBox_Display);
    cbx_EnableHighDpiScaling = named<QCheckBox>(grBox_Display, "cbx_EnableHighDpiScaling", tr("Enable High DPI scaling"));
    cbx_RestoreTabs = named<QCheckBox>(grBox_Display, "cbx_RestoreTabs",
                                       tr("Restore open tabs from previous session on application start"));
    column->addWidget(cbx_EnableHighDpiScaling);
    column->addWidget(cbx_RestoreTabs);
    return grBox_Display;
}

QGroupBox *ZlcOptionsDlg::buildTranslationGroup()
{
    grBox_ErrsTranslate = group(frm_Main, "grBox_ErrsTranslate", tr("Observation translations in application dialogs"));
    auto *column = new QVBoxLayout(grBox_ErrsTranslate);
    rbt_TranslDesc = named<QRadioButton>(grBox_ErrsTranslate, "rbt_TranslDesc", tr("Use the Description column translation"));
    rbt_TranslParam = named<QRadioButton>(
        grBox_ErrsTranslate, "rbt_TranslParam",
        tr("Use the translation column specified in Admin => Parameters (ErrorsTransform)"));
    column->addWidget(rbt_TranslDesc);
    column->addWidget(rbt_TranslParam);
    return grBox_ErrsTranslate;
}

QFrame *ZlcOptionsDlg::buildButtons()
{
    frm_Btns = new QFrame(frm_Main);
    frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *row = new QHBoxLayout(frm_Btns);
    row->setContentsMargins(0, 0, 0, 0);
    btn_Cancel = button(frm_Btns, "btn_Cancel", tr("Cancel"));
    btn_Ok = button(frm_Btns, "btn_Ok", tr("Ok"));
    row->addStretch(1);
    row->addWidget(btn_Cancel);
    row->addWidget(btn_Ok);
    return frm_Btns;
}

void ZlcOptionsDlg::connectSignals()
{
    connect(btn_SelectCompanyLogo, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSelectCompanyLogo);
    connect(btn_SelectPictureEditor, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSelectDefaultPictureEditor);
    connect(btn_Cancel, &QPushButton::clicked, this, &ZlcOptionsDlg::OnCancel);
    connect(btn_Ok, &QPushButton::clicked, this, &ZlcOptionsDlg::OnAccept);
    connect(btn_SetPrinterName, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSetDefaultPrinterName);
    connect(btn_DefaultPicExpFolder, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSelectDefaultPicExpFolder);
}

// Filling.

void ZlcOptionsDlg::fillControls()
{
    lne_CompanyName->setText(textSetting(kCompanyNameKey, kDefaultCompanyName));
    lne_CompanyLogo->setText(textSetting(kCompanyLogoKey));
    lne_DefaultPictureEditor->setText(textSetting(kEditorKey, kDefaultEditor));
    lne_DefaultPicExpFolder->setText(textSetting(kExportFolderKey));
    fillPrinters();
    fillLabelFormats();
    cbx_EnableHighDpiScaling->setChecked(ZlcSettings::value(QLatin1String(kHighDpiKey), true).toBool());
    cbx_RestoreTabs->setChecked(ZlcSettings::value(QLatin1String(kTabsRestoreKey), false).toBool());
    const bool transformColumn = ZlcSettings::value(QLatin1String(kTranslationKey), false).toBool();
    rbt_TranslParam->setChecked(transformColumn);
    rbt_TranslDesc->setChecked(!transformColumn);

    const ZlcGlobal *global = ZlcGlobal::instance();
    if (global && global->doubleAuditing()) {
        switch (ZlcSettings::value(QLatin1String(kLabelAuditKey), 1u).toUInt()) {
        case 1:
            rbt_label_1stAudit->setChecked(true);
            break;
        case 2:
            rbt_label_2ndAudit->setChecked(true);
            break;
        case 3:
            rbt_label_latestAudit->setChecked(true);
            break;
        default:
            break;
        }
    } else {
        frm_labels_audit->hide();
    }
}

// Both lists show the system's printers in reverse order after an empty entry.
void ZlcOptionsDlg::fillPrinters()
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (QComboBox *combo : {cmb_PrintersNames, cmb_PrintersNamesLbl}) {
        for (const QString &printer : printers)
            combo->insertItem(0, printer);
        combo->insertItem(0, QString());
        combo->setCurrentIndex(0);
    }
    const int printer = exactIndex(cmb_PrintersNames, textSetting(kPrinterKey));
    if (printer >= 0)
        cmb_PrintersNames->setCurrentIndex(printer);
    const int labelPrinter = exactIndex(cmb_PrintersNamesLbl, textSetting(kLabelPrinterKey));
    if (labelPrinter >= 0)
        cmb_PrintersNamesLbl->setCurrentIndex(labelPrinter);
}

// A stored format that no longer exists stays shown, so Ok keeps it.
void ZlcOptionsDlg::fillLabelFormats()
{
    cmb_FormatsLbl->addItem(QString());
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (global) {
        QSqlQuery query(QSqlDatabase::database(global->connectionName()));
        if (query.exec(QStringLiteral("SELECT Name FROM Clients_Formats ORDER BY Name"))) {
            while (query.next())
                cmb_FormatsLbl->addItem(query.value(0).toString());
        }
    }
    cmb_FormatsLbl->setCurrentIndex(0);
    const QString stored = textSetting(kLabelFormatKey);
    const int found = exactIndex(cmb_FormatsLbl, stored);
    if (found > 0)
        cmb_FormatsLbl->setCurrentIndex(found);
    else if (found < 0)
        cmb_FormatsLbl->setEditText(stored);
}

// The pickers store their choice at once.

void ZlcOptionsDlg::OnSelectCompanyLogo()
{
    const QString file =
        QFileDialog::getOpenFileName(nullptr, tr("Company Logo"), QString(), tr("Images (*.jpg *.png)"));
    if (file.isEmpty())
        return;
    lne_CompanyLogo->setText(file);
    store(kCompanyLogoKey, file);
}

void ZlcOptionsDlg::OnSelectDefaultPictureEditor()
{
    const QString file = QFileDialog::getOpenFileName(nullptr, tr("Picture Editor"), QString(),
                                                      tr("Applications (*);;All Files (*)"));
    if (file.isEmpty())
        return;
    lne_DefaultPictureEditor->setText(file);
    store(kEditorKey, file);
}

void ZlcOptionsDlg::OnSelectDefaultPicExpFolder()
{
    const QString folder = QFileDialog::getExistingDirectory(nullptr, tr("Default export folder"),
                                                             lne_DefaultPicExpFolder->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    lne_DefaultPicExpFolder->setText(folder);
    store(kExportFolderKey, folder);
}

void ZlcOptionsDlg::OnSetDefaultPrinterName()
{
    const QString printer = cmb_PrintersNames->currentText();
    if (!printer.isEmpty())
        ZlcPlatform::setDefaultPrinter(printer);
    store(kPrinterKey, printer);
}

void ZlcOptionsDlg::OnCancel()
{
    reject();
}

void ZlcOptionsDlg::OnAccept()
{
    if (lne_DefaultPictureEditor->text().isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Default Picture Editor is not set !"));
        lne_DefaultPictureEditor->setFocus();
        return;
    }
    store(kCompanyNameKey, lne_CompanyName->text());
    store(kCompanyLogoKey, lne_CompanyLogo->text());
    store(kEditorKey, lne_DefaultPictureEditor->text());
    store(kExportFolderKey, lne_DefaultPicExpFolder->text());
    store(kPrinterKey, cmb_PrintersNames->currentText());
    store(kLabelPrinterKey, cmb_PrintersNamesLbl->currentText());
    store(kLabelFormatKey, cmb_FormatsLbl->currentText());
    store(kHighDpiKey, cbx_EnableHighDpiScaling->isChecked());
    store(kTabsRestoreKey, cbx_RestoreTabs->isChecked());
    store(kTranslationKey, rbt_TranslParam->isChecked());
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (global && global->doubleAuditing()) {
        const uint audit = rbt_label_2ndAudit->isChecked() ? 2u : rbt_label_latestAudit->isChecked() ? 3u : 1u;
        store(kLabelAuditKey, audit);
    }
    accept();
}
