/*
 * Shows the designer's options on four tabs and copies them between a PxdDesignerOptions and the
 * widgets. The constructor builds the form and connects it; the owner then calls loadOptions
 * before showing the dialog and storeOptions once it is accepted, because OK by itself only closes
 * it. The widgets hold the edited state in between, reached through the Form that the build
 * methods fill. The font family is the exception: loadOptions also remembers the stored and the
 * shown name, and storeOptions compares against them, so a store relies on an earlier load.
 */
#include "report/designer/pxdpreferencesdialog.h"

#include "report/designer/pxdformgeometry.h"
#include "widgets/zlxnamedwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Looks texts up in the PxdPreferencesDialogUI context, so the free helpers here and the class
// methods share one set of translations. Without a translation the source text comes back.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdPreferencesDialogUI", source);
}

// The grid the designer starts from when nothing is stored.
const int kDefaultGridStep = 6;

// The buddy must already exist, so each field is created before its caption. With a buddy set, an
// ampersand in the text or its translation becomes a shortcut that moves the focus to the field.
QLabel *caption(const char *source, QWidget *buddy, QWidget *parent)
{
    auto *label = new QLabel(text(source), parent);
    label->setBuddy(buddy);
    return label;
}

// Every number on the form runs from 0 to the given maximum, and QSpinBox clamps what it is given:
// a grid step of 120 loaded into a box that ends at 99 shows 99, and 99 is what storeOptions
// writes.
QSpinBox *spinBox(const char *name, int maximum, QWidget *parent)
{
    auto *box = zlxNamed(new QSpinBox(parent), name);
    box->setRange(0, maximum);
    return box;
}

} // namespace

// Plain pointers to the widgets that load, store and the slots need. The widgets belong to their
// Qt parents and are not deleted from here. Each pointer is null until its build method has run.
struct PxdPreferencesDialog::Form
{
    QTabWidget *tabs = nullptr;
    QFontComboBox *comboFontFamily = nullptr;
    QComboBox *comboFontSize = nullptr;
    QLineEdit *fontTest = nullptr;
    QCheckBox *cbGridVisible = nullptr;
    QSpinBox *spGridX = nullptr;
    QCheckBox *cbGridSnap = nullptr;
    QSpinBox *spGridY = nullptr;
    QPushButton *btnGridReset = nullptr;
    QSpinBox *spFieldWidth = nullptr;
    QSpinBox *spFieldHeight = nullptr;
    QLineEdit *fieldTxt = nullptr;
    QLineEdit *pathReport = nullptr;
    QLineEdit *pathOutput = nullptr;
    QLineEdit *pathTemplate = nullptr;
    QLineEdit *pathZint = nullptr;
    // Maps each "..." button to the edit it fills. The key is a QObject pointer so that openDir
    // can look up sender() directly.
    QHash<QObject *, QLineEdit *> dirButtons;
    QSpinBox *spCounter = nullptr;
    QRadioButton *rbOneTableMode = nullptr;
    QRadioButton *rbMultiTableMode = nullptr;
    QLineEdit *cssFile = nullptr;
    QCheckBox *cbShowMaximized = nullptr;
    QCheckBox *cbEnc = nullptr;
    QComboBox *comboRes = nullptr;
    QSpinBox *spDPI = nullptr;
    QLineEdit *lePrinterName = nullptr;
    QCheckBox *cbNoDialog = nullptr;
    QPlainTextEdit *plainTextEdit_customSettings = nullptr;
};

PxdPreferencesDialog::PxdPreferencesDialog(QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
{
    // The form has to be complete before the size list is filled and the signals are connected,
    // since both go through the pointers in Form.
    buildForm();
    Form &f = *m_form;
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        f.comboFontSize->addItem(QString::number(size));

    // The cast relies on addDir, which puts only QToolButton objects into the map as keys. One
    // slot serves all the buttons.
    for (auto it = f.dirButtons.cbegin(); it != f.dirButtons.cend(); ++it)
        connect(static_cast<QToolButton *>(it.key()), &QToolButton::clicked, this, &PxdPreferencesDialog::openDir);
    connect(f.btnGridReset, &QPushButton::clicked, this, &PxdPreferencesDialog::resetGrid);
    connect(f.comboFontFamily, &QFontComboBox::currentFontChanged, this, &PxdPreferencesDialog::showFontSample);
    // In an editable combo box this signal covers both a typed size and one picked from the list,
    // as either changes the edit text. It is connected after the list is filled, so filling it
    // does not trigger the sample.
    connect(f.comboFontSize, &QComboBox::editTextChanged, this, &PxdPreferencesDialog::showFontSample);

    PxdFormGeometry::keep(this);
}

PxdPreferencesDialog::~PxdPreferencesDialog() = default;

// --- form ------------------------------------------------------------------------

void PxdPreferencesDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdPreferencesDialogUI"));
    resize(686, 478);
    setWindowTitle(text("Preferences"));
    auto *layout = new QVBoxLayout(this);
    f.tabs = zlxNamed(new QTabWidget(this), "tabWidget");
    layout->addWidget(f.tabs);
    // Each build method uses the tab widget as parent and appends its own page, so the tab widget
    // must exist by now and the order of these calls is the order of the tabs.
    buildEditorTab();
    buildPathsTab();
    buildMiscTab();
    buildCustomTab();
    f.tabs->setCurrentIndex(0);

    auto *buttons = zlxNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this), "buttons");
    layout->addWidget(buttons);
    // Accepting checks and writes nothing; it only ends the dialog with the accepted result, upon
    // which the caller can fetch the values with storeOptions.
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PxdPreferencesDialog::buildEditorTab()
{
    Form &f = *m_form;
    auto *tab = zlxNamed(new QWidget(f.tabs), "tabEditor");
    auto *layout = new QVBoxLayout(tab);

    auto *fontBox = zlxNamed(new QGroupBox(text("Default font"), tab), "gbFont");
    auto *fontGrid = new QGridLayout(fontBox);
    f.comboFontFamily = zlxNamed(new QFontComboBox(fontBox), "comboFontFamily");
    f.comboFontSize = zlxNamed(new QComboBox(fontBox), "comboFontSize");
    // Editable so that sizes missing from the list can be typed, and so that loadOptions can show
    // a stored one through setEditText.
    f.comboFontSize->setEditable(true);
    f.fontTest = zlxNamed(new QLineEdit(QStringLiteral("AaBbZz"), fontBox), "fontTest");
    fontGrid->addWidget(caption("Family", f.comboFontFamily, fontBox), 0, 0);
    fontGrid->addWidget(f.comboFontFamily, 0, 1);
    fontGrid->addWidget(caption("Point size", f.comboFontSize, fontBox), 1, 0);
    fontGrid->addWidget(f.comboFontSize, 1, 1);
    fontGrid->addWidget(caption("Font sample", f.fontTest, fontBox), 2, 0);
    fontGrid->addWidget(f.fontTest, 2, 1);
    fontGrid->setColumnStretch(1, 1);
    layout->addWidget(fontBox);

    auto *gridBox = zlxNamed(new QGroupBox(text("Default grid"), tab), "gbGrid");
    auto *grid = new QGridLayout(gridBox);
    f.cbGridVisible = zlxNamed(new QCheckBox(text("Visible"), gridBox), "cbGridVisible");
    f.spGridX = spinBox("spGridX", 99, gridBox);
    f.cbGridSnap = zlxNamed(new QCheckBox(text("Snap to grid"), gridBox), "cbGridSnap");
    f.spGridY = spinBox("spGridY", 99, gridBox);
    f.btnGridReset = zlxNamed(new QPushButton(text("Reset grid"), gridBox), "btnGridReset");
    grid->addWidget(f.cbGridVisible, 0, 0);
    grid->addWidget(caption("Grid X", f.spGridX, gridBox), 0, 1);
    grid->addWidget(f.spGridX, 0, 2);
    grid->addWidget(f.cbGridSnap, 1, 0);
    grid->addWidget(caption("Grid Y", f.spGridY, gridBox), 1, 1);
    grid->addWidget(f.spGridY, 1, 2);
    // Spans both rows, as the reset acts on the X and Y settings together.
    grid->addWidget(f.btnGridReset, 0, 3, 2, 1);
    layout->addWidget(gridBox);

    auto *sizeBox = zlxNamed(new QGroupBox(text("Default item sizes"), tab), "gbSizes");
    auto *sizes = new QGridLayout(sizeBox);
    f.spFieldWidth = spinBox("spFieldWidth", 500, sizeBox);
    f.spFieldHeight = spinBox("spFieldHeight", 500, sizeBox);
    for (QSpinBox *box : {f.spFieldWidth, f.spFieldHeight}) {
        box->setSuffix(QStringLiteral(" px"));
        // The special text replaces the minimum, suffix included: 0 appears as "-" and 80 as "80
        // px". The value read back is still 0.
        box->setSpecialValueText(QStringLiteral("-"));
    }
    f.fieldTxt = zlxNamed(new QLineEdit(sizeBox), "fieldTxt");
    sizes->addWidget(caption("Field width", f.spFieldWidth, sizeBox), 0, 0);
    sizes->addWidget(f.spFieldWidth, 0, 1);
    sizes->addWidget(caption("Field height", f.spFieldHeight, sizeBox), 1, 0);
    sizes->addWidget(f.spFieldHeight, 1, 1);
    sizes->addWidget(caption("Field text", f.fieldTxt, sizeBox), 2, 0);
    sizes->addWidget(f.fieldTxt, 2, 1);
    sizes->setColumnStretch(1, 1);
    layout->addWidget(sizeBox);
    layout->addStretch(1);
    f.tabs->addTab(tab, text("Report editor"));
}

void PxdPreferencesDialog::buildPathsTab()
{
    Form &f = *m_form;
    auto *tab = zlxNamed(new QWidget(f.tabs), "tabPaths");
    auto *layout = new QVBoxLayout(tab);

    auto *dirBox = zlxNamed(new QGroupBox(text("Default directories"), tab), "gbDirectories");
    auto *dirs = new QGridLayout(dirBox);
    // Adds one row of caption, edit and "..." button and registers the pair in dirButtons, which
    // is all the constructor and openDir need to make the button work. A further directory also
    // needs its pointer in Form and a line each in loadOptions and storeOptions.
    const auto addDir = [&f, dirBox, dirs](int row, const char *label, const char *edit, const char *button) {
        auto *line = zlxNamed(new QLineEdit(dirBox), edit);
        auto *choose = zlxNamed(new QToolButton(dirBox), button);
        choose->setText(QStringLiteral("..."));
        // Clicking the button leaves the focus where it was, and the Tab key goes from one path
        // edit to the next.
        choose->setFocusPolicy(Qt::NoFocus);
        dirs->addWidget(caption(label, line, dirBox), row, 0);
        dirs->addWidget(line, row, 1);
        dirs->addWidget(choose, row, 2);
        f.dirButtons.insert(choose, line);
        return line;
    };
    f.pathReport = addDir(0, "Report directory:", "pathReport", "btnChooseDir");
    f.pathOutput = addDir(1, "Output directory:", "pathOutput", "btnChooseOutputDir");
    f.pathTemplate = addDir(2, "Template directory:", "pathTemplate", "btnChooseTemplateDir");
    f.pathZint = addDir(3, "Zint directory:", "pathZint", "btnChooseZintDir");
    layout->addWidget(dirBox);

    auto *counterBox = zlxNamed(new QGroupBox(text("Counters"), tab), "gbCounters");
    auto *counters = new QGridLayout(counterBox);
    f.spCounter = spinBox("spCounter", 999999, counterBox);
    counters->addWidget(caption("Output file counter:", f.spCounter, counterBox), 0, 0);
    counters->addWidget(f.spCounter, 0, 1);
    counters->setColumnStretch(2, 1);
    layout->addWidget(counterBox);

    auto *htmlBox = zlxNamed(new QGroupBox(text("HTML Output"), tab), "gbHtml");
    auto *html = new QGridLayout(htmlBox);
    // Both radio buttons have the same parent, which makes Qt treat them as one exclusive group;
    // loadOptions has to suspend that for a moment.
    f.rbOneTableMode = zlxNamed(new QRadioButton(text("Sections build from one table"), htmlBox), "rbOneTableMode");
    f.rbMultiTableMode =
        zlxNamed(new QRadioButton(text("Sections build from multiple tables"), htmlBox), "rbMultiTableMode");
    f.cssFile = zlxNamed(new QLineEdit(htmlBox), "cssFile");
    html->addWidget(f.rbOneTableMode, 0, 0, 1, 2);
    html->addWidget(f.rbMultiTableMode, 1, 0, 1, 2);
    html->addWidget(caption("CSS file:", f.cssFile, htmlBox), 2, 0);
    html->addWidget(f.cssFile, 2, 1);
    html->setColumnStretch(1, 1);
    layout->addWidget(htmlBox);
    layout->addStretch(1);
    f.tabs->addTab(tab, text("Files and paths"));
}

void PxdPreferencesDialog::buildMiscTab()
{
    Form &f = *m_form;
    auto *tab = zlxNamed(new QWidget(f.tabs), "tabMisc");
    auto *layout = new QVBoxLayout(tab);

    auto *miscBox = zlxNamed(new QGroupBox(text("Miscellaneous"), tab), "gbMisc");
    auto *misc = new QVBoxLayout(miscBox);
    f.cbShowMaximized = zlxNamed(new QCheckBox(text("Open report windows maximized"), miscBox), "cbShowMaximized");
    f.cbEnc = zlxNamed(new QCheckBox(text("Encode stored database connection passwords"), miscBox), "cbEnc");
    misc->addWidget(f.cbShowMaximized);
    misc->addWidget(f.cbEnc);
    layout->addWidget(miscBox);

    auto *printerBox = zlxNamed(new QGroupBox(text("Printer"), tab), "gbPrinter");
    auto *printer = new QGridLayout(printerBox);
    f.comboRes = zlxNamed(new QComboBox(printerBox), "comboRes");
    // The position is what gets stored: 0 for high and 1 for screen resolution. Reordering the
    // entries or inserting one in front would change the meaning of options already saved.
    f.comboRes->addItems({text("High resolution"), text("Screen resolution")});
    f.spDPI = spinBox("spDPI", 1200, printerBox);
    // A DPI of 0 is displayed as Auto and is stored as 0.
    f.spDPI->setSpecialValueText(text("Auto"));
    f.spDPI->setMaximumWidth(100);
    f.lePrinterName = zlxNamed(new QLineEdit(printerBox), "lePrinterName");
    f.cbNoDialog = zlxNamed(new QCheckBox(text("Print without printer dialog"), printerBox), "cbNoDialog");
    printer->addWidget(caption("Printer resolution", f.comboRes, printerBox), 0, 0);
    printer->addWidget(f.comboRes, 0, 1);
    printer->addWidget(caption("Printer DPI", f.spDPI, printerBox), 1, 0);
    printer->addWidget(f.spDPI, 1, 1, Qt::AlignLeft);
    printer->addWidget(caption("Default printer name", f.lePrinterName, printerBox), 2, 0);
    printer->addWidget(f.lePrinterName, 2, 1);
    printer->addWidget(f.cbNoDialog, 3, 0, 1, 2);
    printer->setColumnStretch(1, 1);
    layout->addWidget(printerBox);
    layout->addStretch(1);
    f.tabs->addTab(tab, text("Misc"));
}

void PxdPreferencesDialog::buildCustomTab()
{
    Form &f = *m_form;
    auto *tab = zlxNamed(new QWidget(f.tabs), "tabCustom");
    auto *layout = new QVBoxLayout(tab);
    f.plainTextEdit_customSettings = zlxNamed(new QPlainTextEdit(tab), "plainTextEdit_customSettings");
    layout->addWidget(caption("Custom settings:", f.plainTextEdit_customSettings, tab));
    // The stretch gives the text box all the spare height, so this tab has no trailing stretch as
    // the others do.
    layout->addWidget(f.plainTextEdit_customSettings, 1);
    f.tabs->addTab(tab, text("Custom"));
}

// --- options -----------------------------------------------------------------------

void PxdPreferencesDialog::loadOptions(const PxdDesignerOptions &options)
{
    // Overwrites whatever the form shows, so it can be called again to discard edits that have not
    // been stored.
    Form &f = *m_form;
    f.pathReport->setText(options.reportdir);
    f.pathOutput->setText(options.outputdir);
    f.pathTemplate->setText(options.templatedir);
    f.pathZint->setText(options.zintdir);

    f.comboFontFamily->setCurrentFont(QFont(options.defaultfontfamily));
    // Both names are kept: the one from the options and, read back after the combo box has been
    // set, the one it reports. storeOptions needs the pair to tell a family picked by the user
    // from one that was merely displayed.
    m_sLoadedFamily = options.defaultfontfamily;
    m_sShownFamily = f.comboFontFamily->currentFont().family();
    const QString size = QString::number(options.defaultfontpointsize);
    const int sizeIndex = f.comboFontSize->findText(size, Qt::MatchExactly | Qt::MatchCaseSensitive);
    // An index of -1 also clears the edit text, so the size has to be put in afterwards. A stored
    // 12 selects its entry, while 13, which is not among the standard sizes, gives -1 and is
    // entered as text.
    f.comboFontSize->setCurrentIndex(sizeIndex);
    // A size typed outside the list stays in the box, so that OK does not
    // turn it into 0.
    if (sizeIndex < 0)
        f.comboFontSize->setEditText(size);
    // The change signals stay silent when the font and size equal what is already shown, so the
    // sample is refreshed explicitly.
    showFontSample();

    f.cbGridVisible->setChecked(options.gridvisible);
    f.cbGridSnap->setChecked(options.snaptogrid);
    f.spGridX->setValue(options.gridX);
    f.spGridY->setValue(options.gridY);
    f.spFieldWidth->setValue(options.defaultFieldWidth);
    f.spFieldHeight->setValue(options.defaultFieldHeight);
    f.fieldTxt->setText(options.defaultFieldText);
    f.spCounter->setValue(options.filecounter);
    f.comboRes->setCurrentIndex(options.printerResolution);
    f.spDPI->setValue(options.printerDPI);
    f.lePrinterName->setText(options.defaultPrinterName);
    f.cbNoDialog->setChecked(options.noPrinterDialog);
    f.cbShowMaximized->setChecked(options.showmaximized);
    f.cbEnc->setChecked(options.bpa);
    f.cssFile->setText(options.htmlOutputCssFile);
    f.plainTextEdit_customSettings->setPlainText(options.customSettings);

    // Radio buttons of one group cannot all be cleared while exclusive.
    f.rbOneTableMode->setAutoExclusive(false);
    f.rbMultiTableMode->setAutoExclusive(false);
    f.rbOneTableMode->setChecked(options.htmlOutputStrategy == 0);
    f.rbMultiTableMode->setChecked(options.htmlOutputStrategy == 1);
    // Exclusivity comes back once both states are set, so that from here on a click on one button
    // clears the other.
    f.rbOneTableMode->setAutoExclusive(true);
    f.rbMultiTableMode->setAutoExclusive(true);
}

// Writes only the fields that have a widget here; anything else in the passed options keeps its
// value, so the caller should hand in the current set rather than an empty one. The form is left
// unchanged.
void PxdPreferencesDialog::storeOptions(PxdDesignerOptions &options) const
{
    const Form &f = *m_form;
    options.reportdir = f.pathReport->text();
    options.outputdir = f.pathOutput->text();
    options.templatedir = f.pathTemplate->text();
    options.zintdir = f.pathZint->text();

    // A family this platform lacks shows as its stand-in; unless another is
    // picked, the stored name stays.
    const QString family = f.comboFontFamily->currentFont().family();
    // If "A" was loaded and the combo box reported "B", a combo box still at "B" stores "A", and
    // one changed to "C" stores "C". Picking "C" and then "B" again counts as unchanged. With no
    // name loaded, the shown family is stored.
    options.defaultfontfamily = family == m_sShownFamily && !m_sLoadedFamily.isEmpty() ? m_sLoadedFamily : family;
    options.defaultfontpointsize = sizeText();

    options.gridvisible = f.cbGridVisible->isChecked();
    options.snaptogrid = f.cbGridSnap->isChecked();
    options.gridX = f.spGridX->value();
    options.gridY = f.spGridY->value();
    options.defaultFieldWidth = f.spFieldWidth->value();
    options.defaultFieldHeight = f.spFieldHeight->value();
    options.defaultFieldText = f.fieldTxt->text();
    options.filecounter = f.spCounter->value();
    options.printerResolution = f.comboRes->currentIndex();
    options.printerDPI = f.spDPI->value();
    options.defaultPrinterName = f.lePrinterName->text();
    options.noPrinterDialog = f.cbNoDialog->isChecked();
    options.showmaximized = f.cbShowMaximized->isChecked();
    options.bpa = f.cbEnc->isChecked();
    // Anything but a checked first button is stored as 1, including the case where neither is
    // checked.
    options.htmlOutputStrategy = f.rbOneTableMode->isChecked() ? 0 : 1;
    options.htmlOutputCssFile = f.cssFile->text();
    options.customSettings = f.plainTextEdit_customSettings->toPlainText();
}

// Reads the typed or picked size as a whole number. Empty text, "abc" and "10.5" all give 0, which
// showFontSample takes as no size.
int PxdPreferencesDialog::sizeText() const
{
    return m_form->comboFontSize->currentText().toInt();
}

// --- slots -------------------------------------------------------------------------

void PxdPreferencesDialog::resetGrid()
{
    Form &f = *m_form;
    // Changes the widgets only; the options follow with the next storeOptions. The grid ends up
    // hidden but still snapping, with the default step in both directions.
    f.cbGridVisible->setChecked(false);
    f.cbGridSnap->setChecked(true);
    f.spGridX->setValue(kDefaultGridStep);
    f.spGridY->setValue(kDefaultGridStep);
}

void PxdPreferencesDialog::openDir()
{
    // sender() is set only while a signal is being delivered. On a direct call it is null, the
    // lookup finds no edit and the method returns.
    QLineEdit *line = m_form->dirButtons.value(sender());
    if (!line)
        return;
    // The chooser starts at the path now in the edit and returns an empty string when cancelled,
    // in which case the old path stays. With DontResolveSymlinks a directory reached through a
    // link keeps the path that was chosen.
    const QString dir = QFileDialog::getExistingDirectory(this, tr("Open Directory"), line->text(),
                                                          QFileDialog::ShowDirsOnly | QFileDialog::DontResolveSymlinks);
    if (!dir.isEmpty())
        line->setText(dir);
}

void PxdPreferencesDialog::showFontSample()
{
    Form &f = *m_form;
    // Works on a copy, so the size applied for the sample does not alter the font held by the
    // combo box.
    QFont font = f.comboFontFamily->currentFont();
    // A size that is no number leaves the font its own size.
    const int size = sizeText();
    if (size > 0)
        font.setPointSize(size);
    f.fontTest->setFont(font);
}
