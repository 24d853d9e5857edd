/*
 * Builds the report and page settings dialog in code, shows the values of a document's report
 * definition in it and writes them back on request. The constructor creates the controls, fills
 * the fixed lists and then loads the values, in that order, because loading selects entries that
 * must already exist. Pressing Ok only checks the input; the definition stays unchanged until
 * applyChanges is called. All steps share the control pointers in m_form. Two remembered values,
 * the shown font family and the shown label size, let applying tell a user's change from a mere
 * difference in display.
 */
#include "report/designer/pxdpagedialog.h"

#include "report/designer/pxdcolorcombo.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdicons.h"
#include "report/designer/pxdlanguage.h"
#include "report/engine/pagrexpagesize.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "widgets/zlxnamedwidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Bold as the default font stores it; anything above the mid weight reads as bold.
constexpr int kBoldWeight = 75;
constexpr int kNormalWeight = 50;
// Loading ticks Bold for a weight above this value: 63 counts as bold, 57 does not. The two
// weights that applyFont writes, 75 and 50, lie on either side of it, so a saved tick reads back
// the same.
constexpr int kBoldThreshold = 57;
constexpr int kLengthBoxWidth = 70;

// The spelling matters, because loadSettings looks for the report's encoding by exact text and
// applyChanges stores the chosen text as it stands. Both "utf8" and "UTF-8" are listed, so a
// report with either spelling finds its own entry.
const char *const kEncodings[] = {
    "Latin1",     "Big5",       "Big5-HKSCS", "eucJP",      "eucKR",      "GB2312",     "GBK",
    "GB18030",    "JIS7",       "Shift-JIS",  "TSCII",      "utf8",       "UTF-8",      "KOI8-R",
    "KOI8-U",     "ISO8859-1",  "ISO8859-2",  "ISO8859-3",  "ISO8859-4",  "ISO8859-5",  "ISO8859-6",
    "ISO8859-7",  "ISO8859-8",  "ISO8859-9",  "ISO8859-10", "ISO8859-13", "ISO8859-14", "ISO8859-15",
    "IBM 850",    "IBM 866",    "CP874",      "CP1250",     "CP1251",     "CP1252",     "CP1253",
    "CP1254",     "CP1255",     "CP1256",     "CP1257",     "CP1258",     "Apple Roman", "TIS-620",
};

// Compared with the paper's name, case included, on loading and when the user picks a paper. A
// match makes the width and height free to edit.
const char kCustomPaper[] = "CUSTOM";

// The context string is part of the lookup in the translation files. With another context,
// captions already translated would fall back to their source text.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdPageDialogUI", source);
}

// This helper and the similar ones below translate the caption but not the name. The name becomes
// the control's object name and has to be the same in every language.
QLabel *label(const char *name, const char *caption, QWidget *parent)
{
    return zlxNamed(new QLabel(text(caption), parent), name);
}

QCheckBox *checkBox(const char *name, const char *caption, QWidget *parent)
{
    return zlxNamed(new QCheckBox(text(caption), parent), name);
}

// A length in millimetres from 0 to maximum. The box keeps the default two decimals and clamps to
// its range, so what it returns can differ from what was set: 12.346 becomes 12.35, and 350 in a
// box with a maximum of 300 becomes 300.
QDoubleSpinBox *lengthBox(const char *name, double maximum, QWidget *parent)
{
    auto *box = zlxNamed(new QDoubleSpinBox(parent), name);
    box->setRange(0, maximum);
    box->setSuffix(QStringLiteral(" mm"));
    return box;
}

QGroupBox *groupBox(const char *name, const char *title, QWidget *parent)
{
    return zlxNamed(new QGroupBox(text(title), parent), name);
}

// Created without a parent on purpose of ownership: the tab widget takes the page over when the
// builder hands it to addTab.
QWidget *tab(const char *name)
{
    return zlxNamed(new QWidget(), name);
}

// The entry of that exact text, or none.
void selectText(QComboBox *combo, const QString &value)
{
    // findText gives -1 when nothing matches, and that clears the selection. For the encoding and
    // the font size, the applying code takes a cleared selection to mean that the report's own
    // value stays.
    combo->setCurrentIndex(combo->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive));
}

} // namespace

// The dialog's controls, grouped by tab. The pointers are null until the matching builder has run,
// and they own nothing, because the widgets belong to their Qt parents.
struct PxdPageDialog::Form
{
    QTabWidget *tabWidget = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
    // General
    QLineEdit *reportName = nullptr;
    QComboBox *comboReportType = nullptr;
    QComboBox *comboEncoding = nullptr;
    PxdColorCombo *comboColor = nullptr;
    // Held here, unlike the other captions, because buildGeneralTab disables it together with the
    // colour box.
    QLabel *colorLabel = nullptr;
    QFontComboBox *comboFont = nullptr;
    QComboBox *comboFontSize = nullptr;
    QCheckBox *cbBold = nullptr;
    QCheckBox *cbItalic = nullptr;
    QCheckBox *cbUnderline = nullptr;
    QCheckBox *cbStrikeout = nullptr;
    QCheckBox *cbDoublePass = nullptr;
    QCheckBox *cbDataTrim = nullptr;
    QCheckBox *cbUpdateCurrentVars = nullptr;
    QCheckBox *cbSubReportNewPage = nullptr;
    // Page size and margins
    QDoubleSpinBox *spTop = nullptr;
    QDoubleSpinBox *spBottom = nullptr;
    QDoubleSpinBox *spLeft = nullptr;
    QDoubleSpinBox *spRight = nullptr;
    QComboBox *comboPageSize = nullptr;
    QDoubleSpinBox *spWidth = nullptr;
    QDoubleSpinBox *spHeight = nullptr;
    QCheckBox *cbEndless = nullptr;
    QRadioButton *radioP = nullptr;
    QRadioButton *radioL = nullptr;
    // Sections
    QCheckBox *cbPageHeader = nullptr;
    QDoubleSpinBox *sbPH = nullptr;
    QCheckBox *cbReportHeader = nullptr;
    QDoubleSpinBox *sbRH = nullptr;
    QCheckBox *cbPageFooter = nullptr;
    QDoubleSpinBox *sbPF = nullptr;
    QCheckBox *cbReportFooter = nullptr;
    QDoubleSpinBox *sbRF = nullptr;
    QDoubleSpinBox *sbZoneSpacing = nullptr;
    QCheckBox *cbZoneBreak = nullptr;
    // Language
    QComboBox *comboLang = nullptr;
    // The row order is the order in which the languages are saved. An item's text is the
    // language's name, and its code lies under Qt::UserRole.
    QListWidget *listLang = nullptr;
    QPushButton *btnAdd = nullptr;
    QPushButton *btnRemove = nullptr;
    QPushButton *btnUp = nullptr;
    QPushButton *btnDown = nullptr;
    QRadioButton *rbUseDefault = nullptr;
    QRadioButton *rbLeaveBlank = nullptr;
    // HTML, table of contents, label, custom data
    QPlainTextEdit *wHtmlBodyOptions = nullptr;
    QPlainTextEdit *wHtmlHeadOptions = nullptr;
    QCheckBox *cbTocGen = nullptr;
    QCheckBox *cbTocReset = nullptr;
    QCheckBox *cbTocInclGH = nullptr;
    QCheckBox *cbTocInclGF = nullptr;
    QCheckBox *cbTocInclDT = nullptr;
    QCheckBox *cbTocInclRH = nullptr;
    QCheckBox *cbTocInclRF = nullptr;
    QLineEdit *lineEditTocFileName = nullptr;
    QRadioButton *wLabelDirectionH = nullptr;
    QRadioButton *wLabelDirectionV = nullptr;
    QDoubleSpinBox *wLabelWidth = nullptr;
    QDoubleSpinBox *wLabelHeight = nullptr;
    QDoubleSpinBox *wLabelHGap = nullptr;
    QDoubleSpinBox *wLabelVGap = nullptr;
    QSpinBox *wLabelRows = nullptr;
    QSpinBox *wLabelColumns = nullptr;
    QPlainTextEdit *wCustomOptions = nullptr;
};

// The document and its definition must exist, since loading reads them at once. The pointer is
// kept for applyChanges, so the document must still be there when that is called.
PxdPageDialog::PxdPageDialog(PxdDocument *document, QWidget *parent)
    : QDialog(parent)
    , m_form(new Form)
    , m_pDocument(document)
{
    buildForm();
    fillLists();
    // textActivated is sent for a choice made by the user, not when code sets the index. Loading
    // can therefore select the report's paper without pageSizeChanged overwriting the size.
    connect(m_form->comboPageSize, &QComboBox::textActivated, this,
            &PxdPageDialog::pageSizeChanged);
    loadSettings();
    PxdFormGeometry::keep(this);
}

// A smart pointer can delete a Form only where the struct is complete, which is the case in this
// file, after the definition above.
PxdPageDialog::~PxdPageDialog() = default;

// --- the form ---------------------------------------------------------------------

void PxdPageDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdPageDialogUI"));
    resize(809, 566);
    setWindowTitle(text("Report and page settings"));
    auto *layout = new QVBoxLayout(this);
    f.tabWidget = zlxNamed(new QTabWidget(this), "tabWidget");
    // The tab widget has to exist before these calls, as each builder ends by adding its page to
    // it. The order of the calls is the order of the tabs.
    buildGeneralTab();
    buildPageTab();
    buildSectionsTab();
    buildLanguageTab();
    buildHtmlTab();
    buildTocTab();
    buildLabelTab();
    buildCustomTab();
    f.tabWidget->setCurrentIndex(0);
    layout->addWidget(f.tabWidget, 1);
    f.buttonBox = zlxNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
                        "buttonBox");
    layout->addWidget(f.buttonBox);
    // Ok goes through this class's own accept, which can refuse and keep the dialog open. Cancel
    // goes straight to QDialog and leaves the definition as it was.
    connect(f.buttonBox, &QDialogButtonBox::accepted, this, &PxdPageDialog::accept);
    connect(f.buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

void PxdPageDialog::buildGeneralTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabGen");
    auto *column = new QVBoxLayout(page);

    QGroupBox *general = groupBox("gbGeneral", "General options", page);
    auto *generalForm = new QFormLayout(general);
    f.reportName = zlxNamed(new QLineEdit(general), "reportName");
    f.comboReportType = zlxNamed(new QComboBox(general), "comboReportType");
    // The position in this list is the stored report type: loadSettings uses the type as an index,
    // applyChanges stores the index, and validate compares it with PagrexReportOptions::Label. New
    // entries can only go at the end without changing the meaning of saved reports.
    f.comboReportType->addItems({text("Report"), text("Text document"), text("Label")});
    f.comboEncoding = zlxNamed(new QComboBox(general), "comboEncoding");
    f.comboColor = zlxNamed(new PxdColorCombo(general), "comboColor");
    f.colorLabel = label("label_9", "Background color", general);
    // The colour is shown but cannot be changed here. applyChanges still hands the shown colour
    // back to the options if it is valid.
    f.comboColor->setEnabled(false);
    f.colorLabel->setEnabled(false);
    generalForm->addRow(label("label", "Report name", general), f.reportName);
    generalForm->addRow(label("label_10", "Report type", general), f.comboReportType);
    generalForm->addRow(label("label_2", "File encoding", general), f.comboEncoding);
    generalForm->addRow(f.colorLabel, f.comboColor);
    column->addWidget(general);

    QGroupBox *font = groupBox("groupBox_6", "Default Font", page);
    auto *fontForm = new QFormLayout(font);
    f.comboFont = zlxNamed(new QFontComboBox(font), "comboFont");
    f.comboFontSize = zlxNamed(new QComboBox(font), "comboFontSize");
    f.comboFontSize->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    auto *style = new QHBoxLayout;
    f.cbBold = checkBox("cbBold", "Bold", font);
    f.cbItalic = checkBox("cbItalic", "Italic", font);
    f.cbUnderline = checkBox("cbUnderline", "Underline", font);
    f.cbStrikeout = checkBox("cbStrikeout", "Strikeout", font);
    for (QCheckBox *box : {f.cbBold, f.cbItalic, f.cbUnderline, f.cbStrikeout})
        style->addWidget(box);
    style->addStretch(1);
    fontForm->addRow(label("label_3", "Font family", font), f.comboFont);
    fontForm->addRow(label("label_14", "Point size", font), f.comboFontSize);
    fontForm->addRow(label("label_15", "Style", font), style);
    column->addWidget(font);

    QGroupBox *mode = groupBox("groupBox_7", "Working mode", page);
    auto *modeColumn = new QVBoxLayout(mode);
    f.cbDoublePass = checkBox("cbDoublePass", "Double pass mode", mode);
    f.cbDataTrim = checkBox("cbDataTrim", "Data trimming", mode);
    f.cbUpdateCurrentVars = checkBox("cbUpdateCurrentVars", "Update current data source variables only", mode);
    f.cbSubReportNewPage = checkBox("cbSubReportNewPage", "Subreports start on new page", mode);
    for (QCheckBox *box : {f.cbDoublePass, f.cbDataTrim, f.cbUpdateCurrentVars, f.cbSubReportNewPage})
        modeColumn->addWidget(box);
    column->addWidget(mode);
    column->addStretch(1);
    f.tabWidget->addTab(page, text("General"));
}

void PxdPageDialog::buildPageTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabPage");
    auto *column = new QVBoxLayout(page);

    QGroupBox *margins = groupBox("gbMargins", "Margins", page);
    auto *marginsForm = new QFormLayout(margins);
    const auto margin = [margins](const char *name) {
        QDoubleSpinBox *box = lengthBox(name, 999.99, margins);
        box->setMinimumWidth(kLengthBoxWidth);
        return box;
    };
    f.spTop = margin("spTop");
    f.spBottom = margin("spBottom");
    f.spLeft = margin("spLeft");
    f.spRight = margin("spRight");
    marginsForm->addRow(label("label_7", "Top", margins), f.spTop);
    marginsForm->addRow(label("label_8", "Bottom", margins), f.spBottom);
    marginsForm->addRow(label("label_5", "Left", margins), f.spLeft);
    marginsForm->addRow(label("label_6", "Right", margins), f.spRight);
    column->addWidget(margins);

    QGroupBox *size = groupBox("groupBox_2", "Page size", page);
    auto *sizeForm = new QFormLayout(size);
    f.comboPageSize = zlxNamed(new QComboBox(size), "comboPageSize");
    // Whether these two boxes can be edited depends on the paper. loadSettings and pageSizeChanged
    // enable them for the custom paper and otherwise fill them from the named size.
    f.spWidth = lengthBox("spWidth", 99999, size);
    f.spHeight = lengthBox("spHeight", 99999, size);
    f.cbEndless = checkBox("cbEndless", "Endless paper", size);
    sizeForm->addRow(label("label_23", "Size", size), f.comboPageSize);
    sizeForm->addRow(label("label_12", "Width", size), f.spWidth);
    sizeForm->addRow(label("label_13", "Height", size), f.spHeight);
    sizeForm->addRow(f.cbEndless);
    column->addWidget(size);

    QGroupBox *orientation = groupBox("gbOrient", "Orientation", page);
    auto *orientationRow = new QHBoxLayout(orientation);
    // Radio buttons with the same parent exclude each other. Loading therefore only has to check
    // one of the two, and the group box keeps this pair independent of the radio buttons on other
    // tabs.
    f.radioP = zlxNamed(new QRadioButton(text("Portrait"), orientation), "radioP");
    f.radioL = zlxNamed(new QRadioButton(text("Landscape"), orientation), "radioL");
    f.radioP->setChecked(true);
    orientationRow->addWidget(f.radioP);
    orientationRow->addWidget(f.radioL);
    orientationRow->addStretch(1);
    column->addWidget(orientation);
    column->addStretch(1);
    f.tabWidget->addTab(page, text("Page size and margins"));
}

void PxdPageDialog::buildSectionsTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabSect");
    auto *column = new QVBoxLayout(page);

    QGroupBox *sections = groupBox("gbHF", "Headers and footers", page);
    auto *grid = new QGridLayout(sections);
    // Creates one row with a check box and a height box. The pointers come in by reference, so the
    // call itself fills the two members of the form; a new section row needs its own pair of
    // members there.
    const auto sectionRow = [sections, grid](int row, QCheckBox *&box, const char *boxName, const char *caption,
                                             QDoubleSpinBox *&height, const char *heightName) {
        box = checkBox(boxName, caption, sections);
        height = lengthBox(heightName, 999.99, sections);
        height->setMinimumWidth(kLengthBoxWidth);
        grid->addWidget(box, row, 0);
        grid->addWidget(height, row, 1);
    };
    sectionRow(0, f.cbPageHeader, "cbPageHeader", "Page header", f.sbPH, "sbPH");
    sectionRow(1, f.cbReportHeader, "cbReportHeader", "Report header", f.sbRH, "sbRH");
    sectionRow(2, f.cbPageFooter, "cbPageFooter", "Page footer", f.sbPF, "sbPF");
    sectionRow(3, f.cbReportFooter, "cbReportFooter", "Report footer", f.sbRF, "sbRF");
    // The third column holds nothing and takes the spare width, which keeps the height boxes next
    // to their check boxes.
    grid->setColumnStretch(2, 1);
    column->addWidget(sections);

    QGroupBox *zones = groupBox("groupBox", "Zone settings", page);
    auto *zonesForm = new QFormLayout(zones);
    f.sbZoneSpacing = lengthBox("sbZoneSpacing", 999.99, zones);
    f.cbZoneBreak = checkBox("cbZoneBreak", "Page break is allowed between zones", zones);
    zonesForm->addRow(label("label_11", "Zone spacing:", zones), f.sbZoneSpacing);
    zonesForm->addRow(f.cbZoneBreak);
    column->addWidget(zones);
    column->addStretch(1);
    f.tabWidget->addTab(page, text("Sections"));
}

void PxdPageDialog::buildLanguageTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabLang");
    auto *column = new QVBoxLayout(page);

    QGroupBox *languages = groupBox("gbTr", "Report languages", page);
    auto *grid = new QGridLayout(languages);
    f.comboLang = zlxNamed(new QComboBox(languages), "comboLang");
    f.listLang = zlxNamed(new QListWidget(languages), "listLang");
    f.btnAdd = zlxNamed(new QPushButton(text("Add"), languages), "btnAdd");
    f.btnRemove = zlxNamed(new QPushButton(text("Remove"), languages), "btnRemove");
    f.btnUp = zlxNamed(new QPushButton(text("Up"), languages), "btnUp");
    f.btnDown = zlxNamed(new QPushButton(text("Down"), languages), "btnDown");
    auto *buttons = new QVBoxLayout;
    for (QPushButton *button : {f.btnAdd, f.btnRemove, f.btnUp, f.btnDown})
        buttons->addWidget(button);
    buttons->addStretch(1);
    grid->addWidget(f.comboLang, 0, 0);
    grid->addWidget(f.listLang, 1, 0);
    // The button column starts beside the combo and spans both rows, so Add lies next to the
    // choice and the other buttons run down along the list.
    grid->addLayout(buttons, 0, 1, 2, 1);
    column->addWidget(languages, 1);
    connect(f.btnAdd, &QPushButton::clicked, this, &PxdPageDialog::addLang);
    connect(f.btnRemove, &QPushButton::clicked, this, &PxdPageDialog::removeLang);
    connect(f.btnUp, &QPushButton::clicked, this, &PxdPageDialog::langUp);
    connect(f.btnDown, &QPushButton::clicked, this, &PxdPageDialog::langDown);

    QGroupBox *role = groupBox("groupBox_3", "Multi language role if missing translation", page);
    auto *roleRow = new QHBoxLayout(role);
    f.rbUseDefault = zlxNamed(new QRadioButton(text("Use default language"), role), "rbUseDefault");
    f.rbLeaveBlank = zlxNamed(new QRadioButton(text("Leave blank"), role), "rbLeaveBlank");
    // The preset answer if the report's role is neither 0 nor 1, since loadSettings then checks
    // neither button.
    f.rbUseDefault->setChecked(true);
    roleRow->addWidget(f.rbUseDefault);
    roleRow->addWidget(f.rbLeaveBlank);
    roleRow->addStretch(1);
    column->addWidget(role);
    f.tabWidget->addTab(page, text("Language"));
}

// Both fields are plain text editors, so markup typed into them is shown and saved as text and is
// not rendered.
void PxdPageDialog::buildHtmlTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tab");
    auto *column = new QVBoxLayout(page);
    const QFont courier(QStringLiteral("Courier"));
    QGroupBox *body = groupBox("groupBox_4", "Body style options", page);
    auto *bodyColumn = new QVBoxLayout(body);
    f.wHtmlBodyOptions = zlxNamed(new QPlainTextEdit(body), "wHtmlBodyOptions");
    f.wHtmlBodyOptions->setFont(courier);
    bodyColumn->addWidget(f.wHtmlBodyOptions);
    QGroupBox *head = groupBox("groupBox_5", "General head options", page);
    auto *headColumn = new QVBoxLayout(head);
    f.wHtmlHeadOptions = zlxNamed(new QPlainTextEdit(head), "wHtmlHeadOptions");
    f.wHtmlHeadOptions->setFont(courier);
    headColumn->addWidget(f.wHtmlHeadOptions);
    column->addWidget(body);
    column->addWidget(head);
    f.tabWidget->addTab(page, text("HTML options"));
}

// The five include boxes together stand for one list of section types in the options. Loading
// ticks a box if its type is in the list, and applyRest builds the list anew from the ticked
// boxes.
void PxdPageDialog::buildTocTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabTOC");
    auto *column = new QVBoxLayout(page);
    QGroupBox *generation = groupBox("groupBox_8", "Generation", page);
    auto *checks = new QVBoxLayout(generation);
    f.cbTocGen = checkBox("cbTocGen", "Generate table of contents file", generation);
    f.cbTocReset = checkBox("cbTocReset", "Reset table of contents before generation", generation);
    f.cbTocInclGH = checkBox("cbTocInclGH", "Include group headers", generation);
    f.cbTocInclGF = checkBox("cbTocInclGF", "Include group footers", generation);
    f.cbTocInclDT = checkBox("cbTocInclDT", "Include details", generation);
    f.cbTocInclRH = checkBox("cbTocInclRH", "Include report header", generation);
    f.cbTocInclRF = checkBox("cbTocInclRF", "Include report footer", generation);
    for (QCheckBox *box : {f.cbTocGen, f.cbTocReset, f.cbTocInclGH, f.cbTocInclGF, f.cbTocInclDT, f.cbTocInclRH,
                           f.cbTocInclRF})
        checks->addWidget(box);
    QGroupBox *output = groupBox("groupBox_9", "Output file", page);
    auto *outputColumn = new QVBoxLayout(output);
    f.lineEditTocFileName = zlxNamed(new QLineEdit(output), "lineEditTocFileName");
    outputColumn->addWidget(label("label_16", "Table of contents file name:", output));
    outputColumn->addWidget(f.lineEditTocFileName);
    column->addWidget(generation);
    column->addWidget(output);
    column->addStretch(1);
    f.tabWidget->addTab(page, text("Table of contents"));
}

void PxdPageDialog::buildLabelTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabLabel");
    auto *column = new QVBoxLayout(page);

    QGroupBox *direction = groupBox("groupBox_13", "Direction", page);
    auto *directionRow = new QHBoxLayout(direction);
    f.wLabelDirectionH = zlxNamed(new QRadioButton(text("Horizontal"), direction), "wLabelDirectionH");
    f.wLabelDirectionV = zlxNamed(new QRadioButton(text("Vertical"), direction), "wLabelDirectionV");
    // Stays in force when the stored direction is neither horizontal nor vertical, because loading
    // then leaves both buttons alone.
    f.wLabelDirectionH->setChecked(true);
    directionRow->addWidget(f.wLabelDirectionH);
    directionRow->addWidget(f.wLabelDirectionV);
    directionRow->addStretch(1);

    QGroupBox *size = groupBox("groupBox_10", "Label size", page);
    auto *sizeForm = new QFormLayout(size);
    f.wLabelWidth = lengthBox("wLabelWidth", 300, size);
    f.wLabelHeight = lengthBox("wLabelHeight", 300, size);
    sizeForm->addRow(label("label_17", "Width:", size), f.wLabelWidth);
    sizeForm->addRow(label("label_18", "Height:", size), f.wLabelHeight);

    QGroupBox *gaps = groupBox("groupBoxGaps", "Gaps", page);
    auto *gapsForm = new QFormLayout(gaps);
    f.wLabelHGap = lengthBox("wLabelHGap", 200, gaps);
    f.wLabelVGap = lengthBox("wLabelVGap", 200, gaps);
    gapsForm->addRow(label("label_19", "Horizontal gap:", gaps), f.wLabelHGap);
    gapsForm->addRow(label("label_20", "Vertical gap:", gaps), f.wLabelVGap);

    QGroupBox *dimension = groupBox("groupBox_12", "Dimension", page);
    auto *dimensionForm = new QFormLayout(dimension);
    // No range is set for rows and columns, so the spin box default of 0 to 99 applies. A 0 can
    // therefore be entered; validate turns it down for a label report.
    f.wLabelRows = zlxNamed(new QSpinBox(dimension), "wLabelRows");
    f.wLabelColumns = zlxNamed(new QSpinBox(dimension), "wLabelColumns");
    dimensionForm->addRow(label("label_21", "Number of rows:", dimension), f.wLabelRows);
    dimensionForm->addRow(label("label_22", "Number of columns:", dimension), f.wLabelColumns);

    for (QGroupBox *box : {direction, size, gaps, dimension})
        column->addWidget(box);
    column->addStretch(1);
    f.tabWidget->addTab(page, text("Label"));
}

void PxdPageDialog::buildCustomTab()
{
    Form &f = *m_form;
    QWidget *page = tab("tabCustom");
    auto *column = new QVBoxLayout(page);
    f.wCustomOptions = zlxNamed(new QPlainTextEdit(page), "wCustomOptions");
    column->addWidget(label("label_4", "Custom report data:", page));
    column->addWidget(f.wCustomOptions, 1);
    f.tabWidget->addTab(page, text("Custom data"));
}

// Has to run before loadSettings, which selects by exact text. The paper entries must be spelled
// as pageSizeName returns them, or the report's paper would not be found. The language combo is
// not filled here but during loading.
void PxdPageDialog::fillLists()
{
    Form &f = *m_form;
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        f.comboFontSize->addItem(QString::number(size));
    for (const char *name : kEncodings)
        f.comboEncoding->addItem(QLatin1String(name));
    for (const PagrexPageSize &paper : pageSizeTable())
        f.comboPageSize->addItem(paper.name);
}

// --- loading ----------------------------------------------------------------------

void PxdPageDialog::loadSettings()
{
    Form &f = *m_form;
    // A copy, so nothing done while loading can reach the definition. The applying methods take a
    // reference instead.
    const PagrexReportOptions options = m_pDocument->definition()->options();
    f.reportName->setText(options.name());
    // The name is for display. applyChanges writes the same text back, so it passes through the
    // dialog unchanged.
    f.reportName->setReadOnly(true);
    f.comboReportType->setCurrentIndex(options.reportType());

    const QString paper = pageSizeName(options.pageSizeId());
    selectText(f.comboPageSize, paper);
    f.spWidth->setValue(options.pageWidth());
    f.spHeight->setValue(options.pageHeight());
    const bool custom = paper == QLatin1String(kCustomPaper);
    // A named paper shows the size looked up for its name and the report's orientation, in place
    // of the stored numbers set just above. The custom paper has no such size and keeps the stored
    // one. The call also returns an id, which is not needed here.
    if (!custom) {
        int id = 0;
        QSizeF size;
        pageSizeByName(paper, options.orientation(), id, size);
        f.spWidth->setValue(size.width());
        f.spHeight->setValue(size.height());
    }
    f.spWidth->setEnabled(custom);
    f.spHeight->setEnabled(custom);

    selectText(f.comboEncoding, options.encoding());
    const QFont font = options.defaultFont();
    selectText(f.comboFont, QFontInfo(font).family());
    // Taken from the combo after the selection, not from the font, so it is exactly what the user
    // sees. applyFont changes the family only if the text differs from this by then.
    m_sShownFamily = f.comboFont->currentText();
    selectText(f.comboFontSize, QString::number(font.pointSize()));
    f.cbBold->setChecked(font.weight() > kBoldThreshold);
    f.cbItalic->setChecked(font.style() != QFont::StyleNormal);
    f.cbUnderline->setChecked(font.underline());
    f.cbStrikeout->setChecked(font.strikeOut());
    f.comboColor->setColor(options.backColor());
    (options.orientation() != PagrexReportOptions::Portrait ? f.radioL : f.radioP)->setChecked(true);
    loadSections();

    f.spLeft->setValue(options.margins().left);
    f.spRight->setValue(options.margins().right);
    f.spTop->setValue(options.margins().top);
    f.spBottom->setValue(options.margins().bottom);
    f.sbZoneSpacing->setValue(options.zoneSpacing());
    f.cbDoublePass->setChecked(options.runSwitches().doublePass);
    f.cbDataTrim->setChecked(options.runSwitches().dataTrimming);
    f.cbZoneBreak->setChecked(options.runSwitches().zoneBreak);
    f.cbSubReportNewPage->setChecked(options.runSwitches().subReportOnNewPage);
    f.wHtmlBodyOptions->setPlainText(options.htmlOptions().bodyStyle);
    f.wHtmlHeadOptions->setPlainText(options.htmlOptions().head);
    f.wCustomOptions->setPlainText(options.customData());
    f.cbUpdateCurrentVars->setChecked(options.runSwitches().updateOnlyCurrentDataSourceVariables);
    f.cbTocGen->setChecked(options.tocSwitches().gen);
    f.cbTocReset->setChecked(options.tocSwitches().reset);
    const QList<int> tocTypes = options.tocSwitches().sectionTypes;
    f.cbTocInclGH->setChecked(tocTypes.contains(PagrexSection::GroupHeader));
    f.cbTocInclGF->setChecked(tocTypes.contains(PagrexSection::GroupFooter));
    f.cbTocInclDT->setChecked(tocTypes.contains(PagrexSection::Detail));
    f.cbTocInclRH->setChecked(tocTypes.contains(PagrexSection::ReportHeader));
    f.cbTocInclRF->setChecked(tocTypes.contains(PagrexSection::ReportFooter));
    f.lineEditTocFileName->setText(options.tocSwitches().file);
    f.wLabelColumns->setValue(options.labelLayout().columnCount);
    f.wLabelRows->setValue(options.labelLayout().rowCount);
    f.wLabelWidth->setValue(options.labelLayout().size.width());
    f.wLabelHeight->setValue(options.labelLayout().size.height());
    // Read back from the boxes because they round and clamp. A stored width of 63.456 shows as
    // 63.46; comparing with the stored value would look like an edit, while comparing with 63.46
    // lets applyRest keep 63.456.
    m_shownLabelSize = QSizeF(f.wLabelWidth->value(), f.wLabelHeight->value());
    f.wLabelHGap->setValue(options.labelLayout().hGap);
    f.wLabelVGap->setValue(options.labelLayout().vGap);
    f.cbEndless->setChecked(options.endless());
    if (options.labelLayout().direction == PagrexLabelLayout::Horizontal)
        f.wLabelDirectionH->setChecked(true);
    else if (options.labelLayout().direction == PagrexLabelLayout::Vertical)
        f.wLabelDirectionV->setChecked(true);

    PxdLanguage table;
    table.fillLanguageCombo(f.comboLang);
    // Only a starting choice for the Add button. It puts nothing into the report's own list of
    // languages.
    f.comboLang->setCurrentIndex(f.comboLang->findData(QStringLiteral("en")));
    if (options.languages().role() == 0)
        f.rbUseDefault->setChecked(true);
    else if (options.languages().role() == 1)
        f.rbLeaveBlank->setChecked(true);
    // Must come after fillLanguageCombo, because addLanguages takes the names for the codes from
    // that combo.
    addLanguages(options.languages().codes());
}

void PxdPageDialog::loadSections()
{
    Form &f = *m_form;
    const PagrexDef *definition = m_pDocument->definition();
    // A null section means that the report does not have it. The box is then unticked and the
    // height is 0, and applySections reads the tick the same way in the other direction.
    const auto show = [](const PagrexSection *section, QCheckBox *box, QDoubleSpinBox *height) {
        box->setChecked(section != nullptr);
        height->setValue(section ? section->height() : 0);
    };
    show(definition->pageHeader(), f.cbPageHeader, f.sbPH);
    show(definition->pageFooter(), f.cbPageFooter, f.sbPF);
    show(definition->reportHeader(), f.cbReportHeader, f.sbRH);
    show(definition->reportFooter(), f.cbReportFooter, f.sbRF);
}

// --- page size and languages -------------------------------------------------------

void PxdPageDialog::pageSizeChanged(const QString &name)
{
    Form &f = *m_form;
    const bool custom = name == QLatin1String(kCustomPaper);
    f.spWidth->setEnabled(custom);
    f.spHeight->setEnabled(custom);
    // The numbers of the previous paper stay in the boxes as a starting point for typing.
    if (custom)
        return;
    int id = 0;
    QSizeF size;
    // The orientation comes from the radio buttons and not from the options, as the user may have
    // switched it since the dialog was loaded.
    pageSizeByName(name, f.radioP->isChecked() ? PagrexReportOptions::Portrait : PagrexReportOptions::Landscape, id,
                   size);
    f.spWidth->setValue(size.width());
    f.spHeight->setValue(size.height());
}

// Appends the languages of a comma separated list, both for the stored codes and for the single
// code from the Add button. Empty parts are skipped, so "en,,de" gives two codes. A language whose
// name is already in the list is left out, which makes adding it twice harmless.
void PxdPageDialog::addLanguages(const QString &codes)
{
    Form &f = *m_form;
    const QStringList list = codes.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &code : list) {
        const int entry = f.comboLang->findData(code);
        const QString name = entry >= 0 ? f.comboLang->itemText(entry) : QString();
        if (!f.listLang->findItems(name, Qt::MatchExactly | Qt::MatchCaseSensitive).isEmpty())
            continue;
        // Passing the list as parent appends the item and gives the list ownership of it. The code
        // is attached on the next line, because applyRest saves codes and not the displayed names.
        auto *item = new QListWidgetItem(pxdIcon("language"), name, f.listLang);
        item->setData(Qt::UserRole, code);
    }
}

void PxdPageDialog::addLang()
{
    // With nothing selected the data is invalid and turns into an empty string, so the button then
    // does nothing.
    const QString code = m_form->comboLang->currentData().toString();
    if (!code.isEmpty())
        addLanguages(code);
}

void PxdPageDialog::removeLang()
{
    QListWidget *list = m_form->listLang;
    // takeItem removes the item from the list without destroying it, so it has to be deleted here.
    if (QListWidgetItem *current = list->currentItem())
        delete list->takeItem(list->row(current));
}

// Moves the selected language by delta rows, with -1 for up and 1 for down. Nothing happens
// without a selection or when the language is already at that end of the list.
void PxdPageDialog::moveLanguage(int delta)
{
    QListWidget *list = m_form->listLang;
    QListWidgetItem *current = list->currentItem();
    if (!current)
        return;
    const int row = list->row(current);
    // Keeps the target inside the list. With three rows, row 0 and -1 give 0, row 2 and 1 give 2,
    // and both count as no move; row 1 and 1 give 2.
    const int target = qBound(0, row + delta, list->count() - 1);
    if (target == row)
        return;
    // The target index applies to the list after the item has been taken out. Moving A down in A,
    // B, C leaves B, C, and inserting at 1 gives B, A, C.
    list->takeItem(row);
    list->insertItem(target, current);
    // Selects the moved language again, so that pressing the button repeatedly keeps moving the
    // same one.
    list->setCurrentItem(current);
}

void PxdPageDialog::langUp()
{
    moveLanguage(-1);
}

void PxdPageDialog::langDown()
{
    moveLanguage(1);
}

// --- checks and applying ---------------------------------------------------------------

bool PxdPageDialog::validate()
{
    Form &f = *m_form;
    // The checks below concern label reports. For the other report types the values on the label
    // tab may be anything, including zero.
    if (f.comboReportType->currentIndex() != PagrexReportOptions::Label)
        return true;
    QString message;
    // The conditions form one chain, so the user is told about the first problem and sees the next
    // one after correcting it. The boxes cannot go below 0, which makes the test for zero enough
    // to find an unusable size.
    if (qFuzzyIsNull(f.wLabelHeight->value()) || qFuzzyIsNull(f.wLabelWidth->value()))
        message = tr("Label size must be valid, please set label settings correctly.");
    else if (f.wLabelColumns->value() == 0 || f.wLabelRows->value() == 0)
        message = tr("Please set the number of label rows and columns.");
    else if (f.cbPageHeader->isChecked() || f.cbPageFooter->isChecked() || f.cbReportHeader->isChecked()
             || f.cbReportFooter->isChecked())
        message = tr("In label mode the headers and footers are not allowed sections.");
    if (message.isEmpty())
        return true;
    QMessageBox::warning(nullptr, tr("Settings error"), message, QMessageBox::Ok);
    return false;
}

void PxdPageDialog::accept()
{
    // A failed check leaves the dialog open with its input intact. Passing it only closes the
    // dialog with the accepted result; the caller still has to call applyChanges.
    if (validate())
        QDialog::accept();
}

// Writes the whole form into the document's definition and then has the document follow. It does
// not check the input itself, so it is meant to run after accept has succeeded.
void PxdPageDialog::applyChanges()
{
    Form &f = *m_form;
    // A reference, so each setter changes the definition at once. The helpers called below fetch
    // the same object again and work on it directly.
    PagrexReportOptions &options = m_pDocument->definition()->options();
    options.setName(f.reportName->text());
    options.setReportType(f.comboReportType->currentIndex());
    applyPage();
    // Without a selection, which happens when the report's encoding is not in the list, the
    // encoding stays what it was.
    if (f.comboEncoding->currentIndex() >= 0)
        options.setEncoding(f.comboEncoding->currentText());
    applyFont();
    if (f.comboColor->color().isValid())
        options.setBackColor(f.comboColor->color());
    applySections();
    applyRest();
    // The document is updated after all values are in place, because applySections may have
    // created or removed sections that have to be laid out anew.
    m_pDocument->arrangeSections();
    m_pDocument->applyPageSize();
    // Nothing is compared with the old values, so the call marks the document as modified even if
    // the user changed nothing.
    m_pDocument->setDocumentModified();
}

void PxdPageDialog::applyPage()
{
    Form &f = *m_form;
    PagrexReportOptions &options = m_pDocument->definition()->options();
    // Set before the paper, so that setPageSizeName runs with the new orientation already in the
    // options.
    options.setOrientation(f.radioP->isChecked() ? PagrexReportOptions::Portrait : PagrexReportOptions::Landscape);
    // A custom paper keeps exactly what was typed, also in landscape.
    options.setPageSizeName(f.comboPageSize->currentText(), QSizeF(f.spWidth->value(), f.spHeight->value()));
}

void PxdPageDialog::applyFont()
{
    Form &f = *m_form;
    PagrexReportOptions &options = m_pDocument->definition()->options();
    // Starts from the report's own font, so properties that have no control in the dialog are
    // carried over.
    QFont font = options.defaultFont();
    // The combo shows the family the fonts here resolve to ("Liberation
    // Sans" for "Arial"); the report keeps the family it names.
    if (f.comboFont->currentText() != m_sShownFamily)
        font.setFamily(f.comboFont->currentText());
    // The list holds only Qt's standard sizes. A report font of 13 points finds no entry there,
    // the combo stays without a selection, and the font keeps its 13 points.
    if (f.comboFontSize->currentIndex() >= 0)
        font.setPointSize(f.comboFontSize->currentText().toInt());
    font.setWeight(f.cbBold->isChecked() ? kBoldWeight : kNormalWeight);
    font.setStyle(f.cbItalic->isChecked() ? QFont::StyleItalic : QFont::StyleNormal);
    font.setUnderline(f.cbUnderline->isChecked());
    font.setStrikeOut(f.cbStrikeout->isChecked());
    options.setDefaultFont(font);
}

// Makes the sections of the definition match the check boxes. A ticked box creates the section if
// it is missing and sets its height; an unticked box removes an existing section and does nothing
// if there is none.
void PxdPageDialog::applySections()
{
    Form &f = *m_form;
    PagrexDef *definition = m_pDocument->definition();
    // Ties a section's two controls to the functions of PagrexDef that fetch, create and delete
    // it, so that one loop can serve all of them. A row must name the functions of one and the
    // same section, since the compiler accepts any mixture.
    struct Single
    {
        QCheckBox *box;
        QDoubleSpinBox *height;
        PagrexSection *(PagrexDef::*get)() const;
        PagrexSection *(PagrexDef::*create)();
        void (PagrexDef::*remove)();
    };
    const Single sections[] = {
        {f.cbPageHeader, f.sbPH, &PagrexDef::pageHeader, &PagrexDef::createPageHeader, &PagrexDef::deletePageHeader},
        {f.cbPageFooter, f.sbPF, &PagrexDef::pageFooter, &PagrexDef::createPageFooter, &PagrexDef::deletePageFooter},
        {f.cbReportHeader, f.sbRH, &PagrexDef::reportHeader, &PagrexDef::createReportHeader,
         &PagrexDef::deleteReportHeader},
        {f.cbReportFooter, f.sbRF, &PagrexDef::reportFooter, &PagrexDef::createReportFooter,
         &PagrexDef::deleteReportFooter},
    };
    for (const Single &s : sections) {
        PagrexSection *section = (definition->*s.get)();
        if (s.box->isChecked()) {
            if (!section)
                section = (definition->*s.create)();
            section->setHeight(s.height->value());
        } else if (section) {
            // The document has to let go of the section while it still exists. After the
            // definition's remove function has run, the pointer must not be used any more.
            m_pDocument->removeDesignSection(section);
            (definition->*s.remove)();
        }
    }
}

// Writes the remaining settings by structure. Run switches, languages and label layout begin as
// copies of the current values, so fields not set here survive. Margins, HTML options and the
// table of contents begin empty and take their values from the form.
void PxdPageDialog::applyRest()
{
    Form &f = *m_form;
    PagrexReportOptions &options = m_pDocument->definition()->options();
    PagrexPageMargins margins;
    margins.left = f.spLeft->value();
    margins.right = f.spRight->value();
    margins.top = f.spTop->value();
    margins.bottom = f.spBottom->value();
    options.setMargins(margins);
    options.setZoneSpacing(f.sbZoneSpacing->value());
    PagrexRunSwitches run = options.runSwitches();
    run.doublePass = f.cbDoublePass->isChecked();
    run.dataTrimming = f.cbDataTrim->isChecked();
    run.zoneBreak = f.cbZoneBreak->isChecked();
    run.subReportOnNewPage = f.cbSubReportNewPage->isChecked();
    run.updateOnlyCurrentDataSourceVariables = f.cbUpdateCurrentVars->isChecked();
    options.setRunSwitches(run);
    // The codes are collected in row order and joined with commas, giving for example "en,de",
    // which is the form that addLanguages splits when loading.
    QStringList codes;
    for (int row = 0; row < f.listLang->count(); ++row)
        codes << f.listLang->item(row)->data(Qt::UserRole).toString();
    PagrexReportLanguages languages = options.languages();
    languages.setCodes(codes.join(QLatin1Char(',')));
    // The numbers match the ones loadSettings tests: 0 for the default language, 1 for leaving the
    // text blank.
    languages.setRole(f.rbUseDefault->isChecked() ? 0 : 1);
    options.setLanguages(languages);
    PagrexHtmlOptions html;
    html.bodyStyle = f.wHtmlBodyOptions->toPlainText();
    html.head = f.wHtmlHeadOptions->toPlainText();
    options.setHtmlOptions(html);
    options.setCustomData(f.wCustomOptions->toPlainText());
    PagrexLabelLayout label = options.labelLayout();
    label.columnCount = f.wLabelColumns->value();
    label.rowCount = f.wLabelRows->value();
    const QSizeF labelSize(f.wLabelWidth->value(), f.wLabelHeight->value());
    // Both sizes were read from the same boxes, so they differ only if a box has changed since
    // loading. Otherwise the stored size stays, with any digits the boxes could not show.
    if (labelSize != m_shownLabelSize)
        label.size = labelSize;
    label.hGap = f.wLabelHGap->value();
    label.vGap = f.wLabelVGap->value();
    label.direction = f.wLabelDirectionH->isChecked() ? PagrexLabelLayout::Horizontal : PagrexLabelLayout::Vertical;
    options.setLabelLayout(label);
    options.setEndless(f.cbEndless->isChecked());
    PagrexTocSwitches toc;
    toc.gen = f.cbTocGen->isChecked();
    toc.reset = f.cbTocReset->isChecked();
    toc.file = f.lineEditTocFileName->text();
    // The order of this table, not the order of clicking, decides the order of the saved types.
    // With group headers and details ticked, the list becomes Detail, GroupHeader.
    const QPair<QCheckBox *, int> includes[] = {
        {f.cbTocInclDT, PagrexSection::Detail},       {f.cbTocInclGF, PagrexSection::GroupFooter},
        {f.cbTocInclGH, PagrexSection::GroupHeader},  {f.cbTocInclRF, PagrexSection::ReportFooter},
        {f.cbTocInclRH, PagrexSection::ReportHeader},
    };
    for (const auto &include : includes) {
        if (include.first->isChecked())
            toc.sectionTypes << include.second;
    }
    options.setTocSwitches(toc);
}
