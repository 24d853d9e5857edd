/*
 * Shows the application's settings in one dialog and writes them back when Ok is pressed. The
 * constructor builds the form group by group, sizes it, connects the buttons and then fills the
 * controls from ZlcSettings. OnAccept stores the controls under the same keys that the filling
 * read. The file and folder pickers and the printer's Set button store their value at once, so
 * Cancel does not undo them. The audit choice for labels is shown and stored only while double
 * auditing is on.
 */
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

// The keys tie the filling to the storing: each is read while the controls are filled and written
// again in OnAccept. Renaming one makes the dialog ignore values already stored under the old
// name.
const char kCompanyNameKey[] = "parameters/CompanyName";
const char kCompanyLogoKey[] = "parameters/CompanyLogo";
const char kEditorKey[] = "PictureEditor/Name";
const char kExportFolderKey[] = "PictureExpFolder/Path";
const char kPrinterKey[] = "Printer/Name";
const char kLabelPrinterKey[] = "LabelPrinter/Name";
const char kLabelFormatKey[] = "LabelFormat/Name";
const char kHighDpiKey[] = "Display/HighDpiScaling";
const char kTabsRestoreKey[] = "TabsRestore/Enabled";
// True stands for rbt_TranslParam, false for rbt_TranslDesc.
const char kTranslationKey[] = "Translations/UseTransformParam";
// Holds 1 for the first audit, 2 for the second and 3 for the latest.
const char kLabelAuditKey[] = "LabelPrinter/Audit";

// Shown while no name is stored. Ok saves whatever the field shows, so accepting the dialog
// unchanged turns this text into the stored name.
const char kDefaultCompanyName[] = "Your Company Name";
// The desktop's generic opener, which starts the program associated with the file type. It also
// keeps a fresh configuration from failing the editor check in OnAccept.
const char kDefaultEditor[] = "xdg-open";

// Both arguments are read as Latin-1, so keys and defaults must not contain characters outside it.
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
    // Buttons in a QDialog are auto-default unless told otherwise, and Enter in a text field would
    // then press one of them. This applies to Ok as well, so the dialog is accepted only by
    // pressing that button.
    widget->setAutoDefault(false);
    return widget;
}

// The shown text can only come from the list or from the dialog itself.
QComboBox *readOnlyCombo(QWidget *parent, const char *name)
{
    auto *combo = new QComboBox(parent);
    combo->setObjectName(QLatin1String(name));
    // The combo is editable so that it can show a text that is not in its list, which
    // fillLabelFormats needs. It must be made editable before the next lines, since lineEdit() is
    // null otherwise.
    combo->setEditable(true);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->lineEdit()->setReadOnly(true);
    return combo;
}

// Works for widgets whose constructor takes a text and a parent, here radio buttons and check
// boxes.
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

// Gives -1 when no entry matches. Case counts, so a stored "Laser" does not find "laser". An empty
// text finds the empty entry that the filling puts at index 0.
int exactIndex(const QComboBox *combo, const QString &text)
{
    return combo->findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
}

} // namespace

// The pointers do not own the widgets; each widget belongs to its Qt parent and goes with the
// dialog. They are null until the build method of their group has run.
struct ZlcOptionsDlg::Form
{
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

// The order matters: the style sheet and the connections need the widgets, and the size is worked
// out only after the styling. Connecting before filling is harmless here, because only button
// clicks are connected.
ZlcOptionsDlg::ZlcOptionsDlg(QWidget *parent)
    : QDialog(parent), m_pForm(std::make_unique<Form>())
{
    buildForm();
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    m_pForm->frm_Main->setStyleSheet(ZlxFrameStyle::sheet(m_pForm->frm_Main->objectName(), 3, QString()));
    setWindowTitle(tr("Configuration"));
    // The designed sizes are minimums: wider fonts and the frame's border
    // widen the dialog, never cut a text.
    ensurePolished();
    // Applies the style sheet now and not at first show, so that the size hint below already
    // counts the frame's border.
    m_pForm->frm_Main->ensurePolished();
    // expandedTo takes the larger value in each direction. With a size hint of 500 x 380 the
    // minimum becomes 504 x 397, and the next line then opens the dialog at 504 x 748.
    setMinimumSize(QSize(482, 397).expandedTo(minimumSizeHint() + QSize(4, 4)));
    resize(QSize(491, 748).expandedTo(minimumSize()));
    connectSignals();
    fillControls();
}

// Defined here because Form is complete only in this file, and unique_ptr needs the complete type
// to delete it.
ZlcOptionsDlg::~ZlcOptionsDlg() = default;

// The form.

void ZlcOptionsDlg::buildForm()
{
    setObjectName(QStringLiteral("ZlcOptionsDlg"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The frame has to exist before the groups are built, as each of them takes it as its parent.
    m_pForm->frm_Main = new QFrame(this);
    m_pForm->frm_Main->setObjectName(QStringLiteral("frm_Main"));
    outer->addWidget(m_pForm->frm_Main);
    auto *main = new QVBoxLayout(m_pForm->frm_Main);
    main->addWidget(buildPictureGroup());
    main->addWidget(buildCompanyGroup());
    main->addWidget(buildPrinterGroup());
    main->addWidget(buildLabelGroup());
    main->addWidget(buildDisplayGroup());
    main->addWidget(buildTranslationGroup());
    // Takes up spare height, so the groups keep to the top and the buttons stay at the bottom
    // edge.
    main->addStretch(1);
    main->addWidget(buildButtons());
}

QGroupBox *ZlcOptionsDlg::buildPictureGroup()
{
    // The group box is created first because the fields, buttons and labels are its children. The
    // other build methods follow the same pattern and return their box for buildForm to place.
    m_pForm->grBox_DefPicEditor = group(m_pForm->frm_Main, "grBox_DefPicEditor", tr("Picture editor defaults"));
    auto *grid = new QGridLayout(m_pForm->grBox_DefPicEditor);
    m_pForm->lne_DefaultPictureEditor = lineEdit(m_pForm->grBox_DefPicEditor, "lne_DefaultPictureEditor");
    m_pForm->btn_SelectPictureEditor =
        button(m_pForm->grBox_DefPicEditor, "btn_SelectPictureEditor", tr("..."), tr("Choose an editor program"));
    m_pForm->lne_DefaultPicExpFolder = lineEdit(m_pForm->grBox_DefPicEditor, "lne_DefaultPicExpFolder");
    m_pForm->btn_DefaultPicExpFolder =
        button(m_pForm->grBox_DefPicEditor, "btn_DefaultPicExpFolder", tr("..."), tr("Choose and export folder"));
    grid->addWidget(label(m_pForm->grBox_DefPicEditor, "lbl_DefPicEditor", tr("Program:")), 0, 0);
    grid->addWidget(m_pForm->lne_DefaultPictureEditor, 0, 1);
    grid->addWidget(m_pForm->btn_SelectPictureEditor, 0, 2);
    grid->addWidget(label(m_pForm->grBox_DefPicEditor, "lbl_DefPicEditor_2", tr("Export folder:")), 1, 0);
    grid->addWidget(m_pForm->lne_DefaultPicExpFolder, 1, 1);
    grid->addWidget(m_pForm->btn_DefaultPicExpFolder, 1, 2);
    return m_pForm->grBox_DefPicEditor;
}

QGroupBox *ZlcOptionsDlg::buildCompanyGroup()
{
    m_pForm->groupBox = group(m_pForm->frm_Main, "groupBox", tr("Default company name and logo for reports"));
    auto *grid = new QGridLayout(m_pForm->groupBox);
    m_pForm->lne_CompanyName = lineEdit(m_pForm->groupBox, "lne_CompanyName");
    m_pForm->lne_CompanyLogo = lineEdit(m_pForm->groupBox, "lne_CompanyLogo");
    m_pForm->btn_SelectCompanyLogo = button(m_pForm->groupBox, "btn_SelectCompanyLogo", tr("..."), tr("Choose an image file"));
    grid->addWidget(label(m_pForm->groupBox, "lbl_CompanyName", tr("Name:")), 0, 0);
    // Spans columns 1 and 2, as the name has no picker button. The logo row below uses column 2
    // for its button.
    grid->addWidget(m_pForm->lne_CompanyName, 0, 1, 1, 2);
    grid->addWidget(label(m_pForm->groupBox, "lbl_CompanyLogo", tr("Logo:")), 1, 0);
    grid->addWidget(m_pForm->lne_CompanyLogo, 1, 1);
    grid->addWidget(m_pForm->btn_SelectCompanyLogo, 1, 2);
    return m_pForm->groupBox;
}

QGroupBox *ZlcOptionsDlg::buildPrinterGroup()
{
    m_pForm->grBox_DefPrinterName = group(m_pForm->frm_Main, "grBox_DefPrinterName", tr("Default printer"));
    auto *row = new QHBoxLayout(m_pForm->grBox_DefPrinterName);
    m_pForm->cmb_PrintersNames = readOnlyCombo(m_pForm->grBox_DefPrinterName, "cmb_PrintersNames");
    // This button changes the system's default printer, while Ok only stores the chosen name.
    m_pForm->btn_SetPrinterName = button(m_pForm->grBox_DefPrinterName, "btn_SetPrinterName", tr("Set"), tr("Set default system printer"));
    row->addWidget(label(m_pForm->grBox_DefPrinterName, "lbl_PrinterName", tr("Name:")));
    row->addWidget(m_pForm->cmb_PrintersNames, 1);
    row->addWidget(m_pForm->btn_SetPrinterName);
    return m_pForm->grBox_DefPrinterName;
}

QGroupBox *ZlcOptionsDlg::buildLabelGroup()
{
    m_pForm->grBox_PrtLabel = group(m_pForm->frm_Main, "grBox_PrtLabel", tr("Labels - direct printing"));
    auto *grid = new QGridLayout(m_pForm->grBox_PrtLabel);
    m_pForm->cmb_FormatsLbl = readOnlyCombo(m_pForm->grBox_PrtLabel, "cmb_FormatsLbl");
    m_pForm->cmb_PrintersNamesLbl = readOnlyCombo(m_pForm->grBox_PrtLabel, "cmb_PrintersNamesLbl");
    grid->addWidget(label(m_pForm->grBox_PrtLabel, "lbl_DefPicEditor_3", tr("Default format:")), 0, 0);
    grid->addWidget(m_pForm->cmb_FormatsLbl, 0, 1);
    grid->addWidget(label(m_pForm->grBox_PrtLabel, "lbl_DefPicEditor_4", tr("Default printer:")), 1, 0);
    grid->addWidget(m_pForm->cmb_PrintersNamesLbl, 1, 1);
    grid->setColumnStretch(1, 1);

    // The frame of its own serves two ends: radio buttons exclude each other within one parent,
    // and fillControls can hide the whole row with one call.
    m_pForm->frm_labels_audit = new QFrame(m_pForm->grBox_PrtLabel);
    m_pForm->frm_labels_audit->setObjectName(QStringLiteral("frm_labels_audit"));
    auto *audit = new QHBoxLayout(m_pForm->frm_labels_audit);
    audit->setContentsMargins(0, 0, 0, 0);
    m_pForm->rbt_label_1stAudit = named<QRadioButton>(m_pForm->frm_labels_audit, "rbt_label_1stAudit", tr("1st. audit"));
    m_pForm->rbt_label_2ndAudit = named<QRadioButton>(m_pForm->frm_labels_audit, "rbt_label_2ndAudit", tr("2nd. audit"));
    m_pForm->rbt_label_latestAudit = named<QRadioButton>(m_pForm->frm_labels_audit, "rbt_label_latestAudit", tr("Latest audit"));
    audit->addWidget(label(m_pForm->frm_labels_audit, "label", tr("Print for:")));
    audit->addWidget(m_pForm->rbt_label_1stAudit);
    audit->addWidget(m_pForm->rbt_label_2ndAudit);
    audit->addWidget(m_pForm->rbt_label_latestAudit);
    audit->addStretch(1);
    // Spans both columns below the two combo rows. When the frame is hidden the row takes no
    // space.
    grid->addWidget(m_pForm->frm_labels_audit, 2, 0, 1, 2);
    return m_pForm->grBox_PrtLabel;
}

QGroupBox *ZlcOptionsDlg::buildDisplayGroup()
{
    m_pForm->grBox_Display = group(m_pForm->frm_Main, "grBox_Display", tr("Display settings"));
    auto *column = new QVBoxLayout(m_pForm->grBox_Display);
    m_pForm->cbx_EnableHighDpiScaling = named<QCheckBox>(m_pForm->grBox_Display, "cbx_EnableHighDpiScaling", tr("Enable High DPI scaling"));
    m_pForm->cbx_RestoreTabs = named<QCheckBox>(m_pForm->grBox_Display, "cbx_RestoreTabs",
                                       tr("Restore open tabs from previous session on application start"));
    column->addWidget(m_pForm->cbx_EnableHighDpiScaling);
    column->addWidget(m_pForm->cbx_RestoreTabs);
    return m_pForm->grBox_Display;
}

QGroupBox *ZlcOptionsDlg::buildTranslationGroup()
{
    m_pForm->grBox_ErrsTranslate = group(m_pForm->frm_Main, "grBox_ErrsTranslate", tr("Observation translations in application dialogs"));
    auto *column = new QVBoxLayout(m_pForm->grBox_ErrsTranslate);
    // Both radio buttons have the group box as parent, which makes them exclusive without a button
    // group.
    m_pForm->rbt_TranslDesc = named<QRadioButton>(m_pForm->grBox_ErrsTranslate, "rbt_TranslDesc", tr("Use the Description column translation"));
    m_pForm->rbt_TranslParam = named<QRadioButton>(
        m_pForm->grBox_ErrsTranslate, "rbt_TranslParam",
        tr("Use the translation column specified in Admin => Parameters (ErrorsTransform)"));
    column->addWidget(m_pForm->rbt_TranslDesc);
    column->addWidget(m_pForm->rbt_TranslParam);
    return m_pForm->grBox_ErrsTranslate;
}

QFrame *ZlcOptionsDlg::buildButtons()
{
    m_pForm->frm_Btns = new QFrame(m_pForm->frm_Main);
    m_pForm->frm_Btns->setObjectName(QStringLiteral("frm_Btns"));
    auto *row = new QHBoxLayout(m_pForm->frm_Btns);
    row->setContentsMargins(0, 0, 0, 0);
    m_pForm->btn_Cancel = button(m_pForm->frm_Btns, "btn_Cancel", tr("Cancel"));
    m_pForm->btn_Ok = button(m_pForm->frm_Btns, "btn_Ok", tr("Ok"));
    // The stretch comes first and pushes both buttons to the right.
    row->addStretch(1);
    row->addWidget(m_pForm->btn_Cancel);
    row->addWidget(m_pForm->btn_Ok);
    return m_pForm->frm_Btns;
}

void ZlcOptionsDlg::connectSignals()
{
    connect(m_pForm->btn_SelectCompanyLogo, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSelectCompanyLogo);
    connect(m_pForm->btn_SelectPictureEditor, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSelectDefaultPictureEditor);
    connect(m_pForm->btn_Cancel, &QPushButton::clicked, this, &ZlcOptionsDlg::OnCancel);
    connect(m_pForm->btn_Ok, &QPushButton::clicked, this, &ZlcOptionsDlg::OnAccept);
    connect(m_pForm->btn_SetPrinterName, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSetDefaultPrinterName);
    connect(m_pForm->btn_DefaultPicExpFolder, &QPushButton::clicked, this, &ZlcOptionsDlg::OnSelectDefaultPicExpFolder);
}

// Filling.

void ZlcOptionsDlg::fillControls()
{
    m_pForm->lne_CompanyName->setText(textSetting(kCompanyNameKey, kDefaultCompanyName));
    m_pForm->lne_CompanyLogo->setText(textSetting(kCompanyLogoKey));
    m_pForm->lne_DefaultPictureEditor->setText(textSetting(kEditorKey, kDefaultEditor));
    m_pForm->lne_DefaultPicExpFolder->setText(textSetting(kExportFolderKey));
    fillPrinters();
    fillLabelFormats();
    // High DPI scaling counts as on while nothing is stored, whereas restoring tabs counts as off.
    m_pForm->cbx_EnableHighDpiScaling->setChecked(ZlcSettings::value(QLatin1String(kHighDpiKey), true).toBool());
    m_pForm->cbx_RestoreTabs->setChecked(ZlcSettings::value(QLatin1String(kTabsRestoreKey), false).toBool());
    const bool transformColumn = ZlcSettings::value(QLatin1String(kTranslationKey), false).toBool();
    // Both buttons are set from one flag, so exactly one is checked after filling. Checking
    // neither would leave the user without a visible choice.
    m_pForm->rbt_TranslParam->setChecked(transformColumn);
    m_pForm->rbt_TranslDesc->setChecked(!transformColumn);

    const ZlcGlobal *global = ZlcGlobal::instance();
    if (global && global->doubleAuditing()) {
        // A missing value counts as 1. A stored value outside 1 to 3, such as 7, checks no button,
        // and OnAccept then stores 1 unless the user picks another.
        switch (ZlcSettings::value(QLatin1String(kLabelAuditKey), 1u).toUInt()) {
        case 1:
            m_pForm->rbt_label_1stAudit->setChecked(true);
            break;
        case 2:
            m_pForm->rbt_label_2ndAudit->setChecked(true);
            break;
        case 3:
            m_pForm->rbt_label_latestAudit->setChecked(true);
            break;
        default:
            break;
        }
    } else {
        // Also taken when there is no global object. OnAccept tests the same condition, so a
        // hidden choice does not overwrite the stored one.
        m_pForm->frm_labels_audit->hide();
    }
}

// Both lists show the system's printers in reverse order after an empty entry.
void ZlcOptionsDlg::fillPrinters()
{
    const QStringList printers = QPrinterInfo::availablePrinterNames();
    for (QComboBox *combo : {m_pForm->cmb_PrintersNames, m_pForm->cmb_PrintersNamesLbl}) {
        // Every insertion goes to the front, so printers A, B and C end up as C, B, A, and the
        // next line puts the empty entry before them.
        for (const QString &printer : printers)
            combo->insertItem(0, printer);
        combo->insertItem(0, QString());
        // The first entry added becomes current and is pushed down by the later ones, so the empty
        // entry has to be chosen explicitly.
        combo->setCurrentIndex(0);
    }
    // A stored printer that the system no longer lists is not found, and the empty entry stays
    // chosen. An empty stored name finds index 0, which is current already.
    const int printer = exactIndex(m_pForm->cmb_PrintersNames, textSetting(kPrinterKey));
    if (printer >= 0)
        m_pForm->cmb_PrintersNames->setCurrentIndex(printer);
    const int labelPrinter = exactIndex(m_pForm->cmb_PrintersNamesLbl, textSetting(kLabelPrinterKey));
    if (labelPrinter >= 0)
        m_pForm->cmb_PrintersNamesLbl->setCurrentIndex(labelPrinter);
}

// A stored format that no longer exists stays shown, so Ok keeps it.
void ZlcOptionsDlg::fillLabelFormats()
{
    // The empty entry stands for no default format. It is also the only entry when there is no
    // global object or the query fails.
    m_pForm->cmb_FormatsLbl->addItem(QString());
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (global) {
        QSqlQuery query(QSqlDatabase::database(global->connectionName()));
        if (query.exec(QStringLiteral("SELECT Name FROM Clients_Formats ORDER BY Name"))) {
            while (query.next())
                m_pForm->cmb_FormatsLbl->addItem(query.value(0).toString());
        }
    }
    m_pForm->cmb_FormatsLbl->setCurrentIndex(0);
    const QString stored = textSetting(kLabelFormatKey);
    const int found = exactIndex(m_pForm->cmb_FormatsLbl, stored);
    // Index 0 means that the stored name is empty, and that entry is current already. A name that
    // is not listed is put into the line edit without becoming an entry. currentText() returns the
    // line edit's text in an editable combo, so OnAccept reads that name even though the current
    // index is still 0. The same path keeps the stored format when the database could not be read.
    if (found > 0)
        m_pForm->cmb_FormatsLbl->setCurrentIndex(found);
    else if (found < 0)
        m_pForm->cmb_FormatsLbl->setEditText(stored);
}

// The pickers store their choice at once.

void ZlcOptionsDlg::OnSelectCompanyLogo()
{
    const QString file =
        QFileDialog::getOpenFileName(nullptr, tr("Company Logo"), QString(), tr("Images (*.jpg *.png)"));
    // A cancelled picker returns an empty path, which leaves both the field and the setting as
    // they were. The other two pickers handle it alike.
    if (file.isEmpty())
        return;
    m_pForm->lne_CompanyLogo->setText(file);
    store(kCompanyLogoKey, file);
}

void ZlcOptionsDlg::OnSelectDefaultPictureEditor()
{
    const QString file = QFileDialog::getOpenFileName(nullptr, tr("Picture Editor"), QString(),
                                                      tr("Applications (*);;All Files (*)"));
    if (file.isEmpty())
        return;
    m_pForm->lne_DefaultPictureEditor->setText(file);
    store(kEditorKey, file);
}

void ZlcOptionsDlg::OnSelectDefaultPicExpFolder()
{
    // Opens at the folder the field shows now, including one typed in but not yet stored.
    const QString folder = QFileDialog::getExistingDirectory(nullptr, tr("Default export folder"),
                                                             m_pForm->lne_DefaultPicExpFolder->text(),
                                                             QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    m_pForm->lne_DefaultPicExpFolder->setText(folder);
    store(kExportFolderKey, folder);
}

// Takes the combo's current choice, which need not have been stored before. The empty entry leaves
// the system's default printer alone but is still stored, which clears the application's own
// printer setting.
void ZlcOptionsDlg::OnSetDefaultPrinterName()
{
    const QString printer = m_pForm->cmb_PrintersNames->currentText();
    if (!printer.isEmpty())
        ZlcPlatform::setDefaultPrinter(printer);
    store(kPrinterKey, printer);
}

void ZlcOptionsDlg::OnCancel()
{
    reject();
}

// Stores every control, including values the pickers have already stored, because the fields can
// be edited by hand after picking.
void ZlcOptionsDlg::OnAccept()
{
    // The editor is the one required field. The check comes before the first store, so a refused
    // Ok changes no setting and leaves the dialog open with the cursor in the empty field.
    if (m_pForm->lne_DefaultPictureEditor->text().isEmpty()) {
        QMessageBox::information(this, tr("Stalwen Manager"), tr("Default Picture Editor is not set !"));
        m_pForm->lne_DefaultPictureEditor->setFocus();
        return;
    }
    store(kCompanyNameKey, m_pForm->lne_CompanyName->text());
    store(kCompanyLogoKey, m_pForm->lne_CompanyLogo->text());
    store(kEditorKey, m_pForm->lne_DefaultPictureEditor->text());
    store(kExportFolderKey, m_pForm->lne_DefaultPicExpFolder->text());
    store(kPrinterKey, m_pForm->cmb_PrintersNames->currentText());
    store(kLabelPrinterKey, m_pForm->cmb_PrintersNamesLbl->currentText());
    store(kLabelFormatKey, m_pForm->cmb_FormatsLbl->currentText());
    store(kHighDpiKey, m_pForm->cbx_EnableHighDpiScaling->isChecked());
    store(kTabsRestoreKey, m_pForm->cbx_RestoreTabs->isChecked());
    // One flag is enough for the pair, since rbt_TranslDesc is its opposite.
    store(kTranslationKey, m_pForm->rbt_TranslParam->isChecked());
    const ZlcGlobal *global = ZlcGlobal::instance();
    if (global && global->doubleAuditing()) {
        // The first audit is the fallback: with neither the second nor the latest chosen the
        // result is 1, even if no button is checked. The numbers must match the cases in
        // fillControls.
        const uint audit = m_pForm->rbt_label_2ndAudit->isChecked() ? 2u : m_pForm->rbt_label_latestAudit->isChecked() ? 3u : 1u;
        store(kLabelAuditKey, audit);
    }
    // Closes the dialog only after all values are stored, so code that reacts to acceptance can
    // already read the new settings.
    accept();
}
