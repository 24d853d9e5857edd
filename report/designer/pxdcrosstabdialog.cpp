/*
 * Lets the user edit a cross table item: its source and sizes, the style of each cell kind and its
 * pivot settings. The constructor builds the widgets, copies the item into them and points a
 * mapper at the first cell kind. Table and pivot widgets are read and written directly by load and
 * applyTable. Style widgets are shared by all cell kinds: the mapper ties them to the row of
 * PxdCrossTabCellModel chosen in the list, and edits gather in that model. The item's table data
 * and styles are changed in accept, so until then the edits live in the widgets and the model.
 */
#include "report/designer/pxdcrosstabdialog.h"

#include "report/designer/pxdcrosstabcellmodel.h"
#include "report/designer/pxdfillpatterncombo.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxdlinestylecombo.h"
#include "report/designer/pxdlinestyleeditor.h"
#include "report/designer/vemkocolorpicker.h"
#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdef.h"
#include "report/items/pagrexcrosstabdata.h"
#include "report/items/pagrexcrosstabitem.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemDelegate>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// The designer's usual length range; the toolkit's default of 99.99 would
// cut larger stored sizes on every OK.
const double kMaximumLength = 999.99;
// Counts the pages in the order buildCellsTab adds them: foreground 0, background 1, number 2,
// borders 3. Adding a page before the borders means raising it.
const int kBordersTab = 3;

// Makes a box for a length in mm. A spin box shows its special text at its minimum, so with
// autoAtZero the value 0 appears as "Auto" while value() still returns 0. Two decimals also limit
// what is kept: a stored 12.346 is shown, and written back by OK, as 12.35.
QDoubleSpinBox *lengthBox(QWidget *parent, const char *name, bool autoAtZero)
{
    auto *box = zlxNamed(new QDoubleSpinBox(parent), name);
    box->setRange(0, kMaximumLength);
    box->setDecimals(2);
    box->setSuffix(QStringLiteral(" mm"));
    if (autoAtZero)
        box->setSpecialValueText(PxdCrossTabDialog::tr("Auto"));
    return box;
}

// The callers store or map the position of an entry, not its translated text. The order of the
// entries is therefore part of the data format, and a new entry belongs at the end.
QComboBox *entriesCombo(QWidget *parent, const char *name, const QStringList &entries)
{
    auto *combo = zlxNamed(new QComboBox(parent), name);
    combo->addItems(entries);
    return combo;
}

} // namespace

// Pointers to the widgets that the build functions create and that load, applyTable and
// mapCellWidgets use later. The widgets themselves belong to their Qt parents, so Form deletes
// none of them. Each pointer is null until the build function for its page has run.
struct PxdCrossTabDialog::Form
{
    QTabWidget *tabWidget = nullptr;
    // Table properties.
    QComboBox *comboDS = nullptr;
    QLineEdit *lineEditHiddenCols = nullptr;
    QLineEdit *lineEditColTitleSource = nullptr;
    QDoubleSpinBox *spColWidths = nullptr;
    QDoubleSpinBox *spRowHeights = nullptr;
    QDoubleSpinBox *spCellPadding = nullptr;
    QDoubleSpinBox *spCellSpacing = nullptr;
    QDoubleSpinBox *spTableSpacing = nullptr;
    // Indexed like PagrexCrossTabItem::sectionSize, so box i shows and sets section i.
    QDoubleSpinBox *sectionSizes[PagrexCrossTabItem::SectionSizeCount] = {};
    QCheckBox *cbShowColHeader = nullptr;
    QCheckBox *cbShowRowHeader = nullptr;
    QCheckBox *cbShowBottomSummary = nullptr;
    QCheckBox *cbShowSideSummary = nullptr;
    QCheckBox *cbBreakTable = nullptr;
    // Cell properties.
    QSplitter *splitter = nullptr;
    QListView *listViewCells = nullptr;
    QTabWidget *tabWidget_2 = nullptr;
    QComboBox *comboDT = nullptr;
    QLineEdit *lineEditCellText = nullptr;
    QLineEdit *lineEditArgString = nullptr;
    QLineEdit *lineEditFont = nullptr;
    QSpinBox *spFontSize = nullptr;
    QCheckBox *cbBold = nullptr;
    QCheckBox *cbItalic = nullptr;
    QCheckBox *cbUnderline = nullptr;
    VemkoColorPicker *textColor = nullptr;
    QDoubleSpinBox *spRotation = nullptr;
    QComboBox *comboAlignH = nullptr;
    QComboBox *comboAlignV = nullptr;
    QComboBox *comboBgMode = nullptr;
    PxdFillPatternCombo *comboFillPattern = nullptr;
    VemkoColorPicker *backColor = nullptr;
    QCheckBox *cbNumIsFormatted = nullptr;
    QCheckBox *cbLocalized = nullptr;
    QCheckBox *cbBlankIfZero = nullptr;
    QLineEdit *lineEditFormatCode = nullptr;
    QSpinBox *spPrec = nullptr;
    QSpinBox *spFieldWidth = nullptr;
    QLineEdit *lineEditFillChar = nullptr;
    // In the record's order of top, right, bottom, left; mapCellWidgets computes the model columns
    // from this index.
    PxdLineStyleEditor *borders[PagrexCrossTabBorder::PositionCount] = {};
    // Pivot table.
    QCheckBox *cbPivotTable = nullptr;
    QComboBox *comboAggregate = nullptr;
    QLineEdit *lineEditPTRow = nullptr;
    QLineEdit *lineEditPTColumn = nullptr;
    QLineEdit *lineEditPTValue = nullptr;
    QCheckBox *cbPivotSort = nullptr;
};

// The order of the steps matters. The widgets must exist before anything is filled or mapped, the
// source list must be filled before load looks up the item's id in it, and the model must hold the
// styles before the mapper shows its first row. For an item of another class the cast gives null;
// the form then opens with default values and the table part is neither loaded nor applied.
PxdCrossTabDialog::PxdCrossTabDialog(PagrexItem *item, QWidget *parent)
    : PxdItemPropDialog(item, parent)
    , m_form(new Form)
    , m_pItem(dynamic_cast<PagrexCrossTabItem *>(item))
{
    Form &f = *m_form;
    buildForm();
    const PagrexDef *definition = m_pItem ? m_pItem->crossTabData()->reportDef : nullptr;
    if (definition)
        f.comboDS->addItems(definition->sources().dataSourceIds());
    loadPrintWhen();

    m_pModel = new PxdCrossTabCellModel(this);
    // Setting the model gives the list a new selection model, so both the first selection and the
    // connection to currentChanged have to come after it.
    f.listViewCells->setModel(m_pModel);
    f.listViewCells->setModelColumn(PxdCrossTabCellModel::Name);
    f.listViewCells->setCurrentIndex(m_pModel->index(0, PxdCrossTabCellModel::Name));
    mapCellWidgets();
    // An item that only carries the cross table's type code has nothing more to show.
    if (m_pItem)
        load();
    // Connected after the first row was selected, so that selection does not reach the slot;
    // toFirst below does its work for the start.
    connect(f.listViewCells->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &PxdCrossTabDialog::slotItemChanged);
    // Fills the style widgets from row 0. It has to follow load, because setCellStyle sends no
    // change signal and values copied in later would stay invisible until the row changes.
    m_pMapper->toFirst();

    PxdFormGeometry::keep(this);
}

// Defined here, where Form is a complete type, so that destroying m_form sees its whole
// definition.
PxdCrossTabDialog::~PxdCrossTabDialog() = default;

// Creates the outer tab widget first, since each page builder ends by adding its page to it. The
// builders set all the pointers in Form, so they must run before mapCellWidgets and load. The foot
// is added last and so lies below the tabs.
void PxdCrossTabDialog::buildForm()
{
    Form &f = *m_form;
    setObjectName(QStringLiteral("PxdCrossTabDialog"));
    setWindowTitle(tr("Cross tab settings"));
    resize(843, 519);
    auto *layout = new QVBoxLayout(this);
    f.tabWidget = zlxNamed(new QTabWidget(this), "tabWidget");
    layout->addWidget(f.tabWidget, 1);
    buildTableTab();
    buildCellsTab();
    buildPivotTab();
    f.tabWidget->setCurrentIndex(0);
    addFoot(layout);
}

void PxdCrossTabDialog::buildTableTab()
{
    Form &f = *m_form;
    // Has no parent yet; addTab at the end of the function hands it to the tab widget, which then
    // owns the page with all its groups.
    auto *tab = zlxNamed(new QWidget, "tabTable");
    auto *grid = new QGridLayout(tab);

    auto *gbSource = zlxNamed(new QGroupBox(tr("Table data source"), tab), "gbSource");
    auto *source = new QFormLayout(gbSource);
    f.comboDS = zlxNamed(new QComboBox(gbSource), "comboDS");
    f.comboDS->setEditable(false);
    f.comboDS->setMaximumWidth(300);
    f.lineEditHiddenCols = zlxNamed(new QLineEdit(gbSource), "lineEditHiddenCols");
    f.lineEditColTitleSource = zlxNamed(new QLineEdit(gbSource), "lineEditColTitleSource");
    // The label is made by hand to carry a tool tip. addRow sets the buddy itself when it is given
    // a text, but not for a ready label, so it is set here.
    auto *hiddenLabel = new QLabel(tr("Hidden columns"), gbSource);
    hiddenLabel->setToolTip(tr("Comma separated list of hidden data columns"));
    hiddenLabel->setBuddy(f.lineEditHiddenCols);
    source->addRow(tr("Data source ID"), f.comboDS);
    source->addRow(hiddenLabel, f.lineEditHiddenCols);
    source->addRow(tr("Column title source"), f.lineEditColTitleSource);
    grid->addWidget(gbSource, 0, 0);

    auto *gbSize = zlxNamed(new QGroupBox(tr("Sizes and spaces"), tab), "gbSize");
    auto *size = new QFormLayout(gbSize);
    // At 0 the two general sizes read "Auto", as do the section sizes further down; for padding
    // and spacing 0 is an ordinary length and is shown as a number.
    f.spColWidths = lengthBox(gbSize, "spColWidths", true);
    f.spRowHeights = lengthBox(gbSize, "spRowHeights", true);
    f.spCellPadding = lengthBox(gbSize, "spCellPadding", false);
    f.spCellPadding->setSingleStep(0.25);
    f.spCellSpacing = lengthBox(gbSize, "spCellSpacing", false);
    f.spCellSpacing->setSingleStep(0.25);
    f.spTableSpacing = lengthBox(gbSize, "spTableSpacing", false);
    auto *tableSpacingLabel = new QLabel(tr("Table spacing"), gbSize);
    tableSpacingLabel->setToolTip(tr("Space between tables when table breaks to new line"));
    tableSpacingLabel->setBuddy(f.spTableSpacing);
    size->addRow(tr("Column widths"), f.spColWidths);
    size->addRow(tr("Row heights"), f.spRowHeights);
    size->addRow(tr("Cell padding"), f.spCellPadding);
    size->addRow(tr("Cell spacing"), f.spCellSpacing);
    size->addRow(tableSpacingLabel, f.spTableSpacing);
    grid->addWidget(gbSize, 0, 1);

    auto *gbSections = zlxNamed(new QGroupBox(tr("Section sizes"), tab), "gbSectionSizes");
    auto *sections = new QFormLayout(gbSections);
    // Both arrays are read with the index of the loop, so they need an entry for each section
    // size, in the order sectionSize(i) uses. A swapped pair would label a box with another
    // section's name while load and applyTable go on using the index.
    const char *const names[] = {"spHeadColWidth", "spDataColWidth", "spTotalColWidth",
                                 "spHeadRowHeight", "spDataRowHeight", "spTotalRowHeight"};
    const QString captions[] = {tr("Header column width"), tr("Data column width"), tr("Total column width"),
                                tr("Header row height"), tr("Data row height"), tr("Total row height")};
    for (int i = 0; i < PagrexCrossTabItem::SectionSizeCount; ++i) {
        f.sectionSizes[i] = lengthBox(gbSections, names[i], true);
        sections->addRow(captions[i], f.sectionSizes[i]);
    }
    grid->addWidget(gbSections, 1, 1);

    auto *gbParts = zlxNamed(new QGroupBox(tr("Show table parts"), tab), "gbParts");
    auto *parts = new QVBoxLayout(gbParts);
    f.cbShowColHeader = zlxNamed(new QCheckBox(tr("Column header"), gbParts), "cbShowColHeader");
    f.cbShowRowHeader = zlxNamed(new QCheckBox(tr("Row header"), gbParts), "cbShowRowHeader");
    f.cbShowBottomSummary = zlxNamed(new QCheckBox(tr("Bottom summary"), gbParts), "cbShowBottomSummary");
    f.cbShowSideSummary = zlxNamed(new QCheckBox(tr("Side summary"), gbParts), "cbShowSideSummary");
    f.cbBreakTable = zlxNamed(new QCheckBox(tr("Break table when page breaks"), gbParts), "cbBreakTable");
    for (QCheckBox *box : {f.cbShowColHeader, f.cbShowRowHeader, f.cbShowBottomSummary, f.cbShowSideSummary,
                           f.cbBreakTable})
        parts->addWidget(box);
    parts->addStretch();
    grid->addWidget(gbParts, 1, 0);

    f.tabWidget->addTab(tab, tr("Table properties"));
}

// Builds the list of cell kinds and, beside it, one set of style widgets for all of them. No value
// is loaded here: the widgets get their contents from the mapper each time a row becomes current.
void PxdCrossTabDialog::buildCellsTab()
{
    Form &f = *m_form;
    auto *tab = zlxNamed(new QWidget, "tabCells");
    auto *layout = new QHBoxLayout(tab);
    f.splitter = zlxNamed(new QSplitter(Qt::Horizontal, tab), "splitter");
    layout->addWidget(f.splitter);
    // A widget created with the splitter as its parent becomes its next pane, so creating the list
    // before the tabs puts it on the left.
    f.listViewCells = zlxNamed(new QListView(f.splitter), "listViewCells");
    f.listViewCells->setMaximumWidth(220);
    f.listViewCells->setEditTriggers(QAbstractItemView::NoEditTriggers);
    f.tabWidget_2 = zlxNamed(new QTabWidget(f.splitter), "tabWidget_2");

    // Foreground.
    auto *foreground = zlxNamed(new QWidget, "tabForeground");
    auto *foregroundLayout = new QHBoxLayout(foreground);
    auto *gbData = zlxNamed(new QGroupBox(tr("Data"), foreground), "gbData");
    auto *data = new QFormLayout(gbData);
    // The order must match dataTypePosition in the cell model, where boolean is position 4.
    f.comboDT = entriesCombo(gbData, "comboDT", {tr("Text"), tr("Numeric"), tr("Date"), tr("DateTime"), tr("Boolean")});
    f.lineEditCellText = zlxNamed(new QLineEdit(gbData), "lineEditCellText");
    f.lineEditArgString = zlxNamed(new QLineEdit(gbData), "lineEditArgString");
    data->addRow(tr("Data type"), f.comboDT);
    data->addRow(tr("Static cell text"), f.lineEditCellText);
    data->addRow(tr("Format arg string"), f.lineEditArgString);
    foregroundLayout->addWidget(gbData);

    auto *gbStyle = zlxNamed(new QGroupBox(tr("Style"), foreground), "gbStyle");
    auto *style = new QFormLayout(gbStyle);
    f.lineEditFont = zlxNamed(new QLineEdit(gbStyle), "lineEditFont");
    f.spFontSize = zlxNamed(new QSpinBox(gbStyle), "spFontSize");
    // A size outside the range is shown at the nearer end, so 80 appears as 72.
    f.spFontSize->setRange(5, 72);
    f.spFontSize->setMaximumWidth(100);
    // Starts without a parent; addRow below puts it into the form layout, and its boxes already
    // have gbStyle as theirs.
    auto *decoration = new QHBoxLayout;
    f.cbBold = zlxNamed(new QCheckBox(tr("Bold"), gbStyle), "cbBold");
    f.cbItalic = zlxNamed(new QCheckBox(tr("Italic"), gbStyle), "cbItalic");
    f.cbUnderline = zlxNamed(new QCheckBox(tr("Underline"), gbStyle), "cbUnderline");
    decoration->addWidget(f.cbBold);
    decoration->addWidget(f.cbItalic);
    decoration->addWidget(f.cbUnderline);
    f.textColor = zlxNamed(new VemkoColorPicker(gbStyle), "textColor");
    f.spRotation = zlxNamed(new QDoubleSpinBox(gbStyle), "spRotation");
    f.spRotation->setRange(-360, 360);
    f.spRotation->setSuffix(QStringLiteral("°"));
    f.spRotation->setMaximumWidth(100);
    style->addRow(tr("Font"), f.lineEditFont);
    style->addRow(tr("Font size"), f.spFontSize);
    style->addRow(decoration);
    style->addRow(tr("Text color"), f.textColor);
    style->addRow(tr("Rotation"), f.spRotation);
    foregroundLayout->addWidget(gbStyle);

    auto *gbAlign = zlxNamed(new QGroupBox(tr("Align"), foreground), "gbAlign");
    auto *align = new QFormLayout(gbAlign);
    // These positions are the ones horizontalIndex and verticalIndex return: right and bottom are
    // 1, centre is 2.
    f.comboAlignH = entriesCombo(gbAlign, "comboAlignH", {tr("Left"), tr("Right"), tr("Center")});
    f.comboAlignV = entriesCombo(gbAlign, "comboAlignV", {tr("Top"), tr("Bottom"), tr("Center")});
    align->addRow(tr("Horizontally"), f.comboAlignH);
    align->addRow(tr("Vertically"), f.comboAlignV);
    foregroundLayout->addWidget(gbAlign);
    f.tabWidget_2->addTab(foreground, tr("Foreground"));

    // Background.
    auto *background = zlxNamed(new QWidget, "tabBackground");
    auto *backgroundLayout = new QVBoxLayout(background);
    auto *gbBackground = zlxNamed(new QGroupBox(tr("Background"), background), "gbBackground");
    auto *back = new QFormLayout(gbBackground);
    // The position is stored unchanged as bgMode, 0 for transparent and 1 for opaque.
    f.comboBgMode = entriesCombo(gbBackground, "comboBgMode", {tr("Transparent"), tr("Opaque")});
    f.comboFillPattern = zlxNamed(new PxdFillPatternCombo(gbBackground), "comboFillPattern");
    f.backColor = zlxNamed(new VemkoColorPicker(gbBackground), "backColor");
    back->addRow(tr("Background mode"), f.comboBgMode);
    back->addRow(tr("Fill pattern"), f.comboFillPattern);
    back->addRow(tr("Background color"), f.backColor);
    backgroundLayout->addWidget(gbBackground);
    backgroundLayout->addStretch();
    f.tabWidget_2->addTab(background, tr("Background"));

    // Number.
    auto *number = zlxNamed(new QWidget, "tabNumber");
    auto *numberLayout = new QVBoxLayout(number);
    auto *gbNumber = zlxNamed(new QGroupBox(tr("Number format"), number), "gbNumber");
    auto *num = new QFormLayout(gbNumber);
    f.cbNumIsFormatted = zlxNamed(new QCheckBox(tr("Formatted number"), gbNumber), "cbNumIsFormatted");
    f.cbLocalized = zlxNamed(new QCheckBox(tr("Localized"), gbNumber), "cbLocalized");
    f.cbBlankIfZero = zlxNamed(new QCheckBox(tr("Blank if zero"), gbNumber), "cbBlankIfZero");
    f.lineEditFormatCode = zlxNamed(new QLineEdit(gbNumber), "lineEditFormatCode");
    f.spPrec = zlxNamed(new QSpinBox(gbNumber), "spPrec");
    // The special text belongs to the minimum, so here -1 shows as "Auto" and 0 is a real
    // precision. For the field width below the minimum is 0, and 0 itself means "Auto".
    f.spPrec->setRange(-1, 99);
    f.spPrec->setSpecialValueText(tr("Auto"));
    f.spFieldWidth = zlxNamed(new QSpinBox(gbNumber), "spFieldWidth");
    f.spFieldWidth->setRange(0, 99);
    f.spFieldWidth->setSpecialValueText(tr("Auto"));
    f.lineEditFillChar = zlxNamed(new QLineEdit(gbNumber), "lineEditFillChar");
    num->addRow(f.cbNumIsFormatted);
    num->addRow(f.cbLocalized);
    num->addRow(f.cbBlankIfZero);
    num->addRow(tr("Format code"), f.lineEditFormatCode);
    num->addRow(tr("Precision"), f.spPrec);
    num->addRow(tr("Field width"), f.spFieldWidth);
    num->addRow(tr("Fill character"), f.lineEditFillChar);
    numberLayout->addWidget(gbNumber);
    numberLayout->addStretch();
    f.tabWidget_2->addTab(number, tr("Number"));

    // Borders, one row each in the record's order.
    auto *bordersTab = zlxNamed(new QWidget, "tabBorders");
    auto *bordersLayout = new QFormLayout(bordersTab);
    // Names and captions follow the order of the record's borders. The mapper uses the same index,
    // so a changed order here would put a caption on the wrong side's editor.
    const char *const names[] = {"lseTop", "lseRight", "lseBottom", "lseLeft"};
    const QString captions[] = {tr("Top"), tr("Right"), tr("Bottom"), tr("Left")};
    for (int i = 0; i < PagrexCrossTabBorder::PositionCount; ++i) {
        f.borders[i] = zlxNamed(new PxdLineStyleEditor(bordersTab), names[i]);
        bordersLayout->addRow(captions[i], f.borders[i]);
    }
    f.tabWidget_2->addTab(bordersTab, tr("Borders"));
    // Works after the pages are added, since a tab widget ignores an index it does not have yet.
    f.tabWidget_2->setCurrentIndex(kBordersTab);

    f.tabWidget->addTab(tab, tr("Cell properties"));
}

// These widgets are not mapped: the pivot settings exist once per table, so load and applyTable
// copy them directly.
void PxdCrossTabDialog::buildPivotTab()
{
    Form &f = *m_form;
    auto *tab = zlxNamed(new QWidget, "tabPivot");
    auto *layout = new QVBoxLayout(tab);
    auto *group = zlxNamed(new QGroupBox(tr("Pivot table settings"), tab), "gbPivot");
    auto *form = new QFormLayout(group);
    f.cbPivotTable = zlxNamed(new QCheckBox(tr("Create Pivot table"), group), "cbPivotTable");
    // The position is stored as the number ptAgg: "Count" is 0, "Average" 2 and "Maximum" 5.
    // Reordering the entries would give stored items another function.
    f.comboAggregate = entriesCombo(group, "comboAggregate",
                                    {tr("Count"), tr("Summary"), tr("Average"), tr("Standard deviation"),
                                     tr("Minimum"), tr("Maximum")});
    f.lineEditPTRow = zlxNamed(new QLineEdit(group), "lineEditPTRow");
    f.lineEditPTColumn = zlxNamed(new QLineEdit(group), "lineEditPTColumn");
    f.lineEditPTValue = zlxNamed(new QLineEdit(group), "lineEditPTValue");
    f.cbPivotSort = zlxNamed(new QCheckBox(tr("Auto sort header data"), group), "cbPivotSort");
    form->addRow(f.cbPivotTable);
    form->addRow(tr("Aggregate function"), f.comboAggregate);
    form->addRow(tr("Row source"), f.lineEditPTRow);
    form->addRow(tr("Column source"), f.lineEditPTColumn);
    form->addRow(tr("Value source"), f.lineEditPTValue);
    form->addRow(f.cbPivotSort);
    layout->addWidget(group);
    layout->addStretch();
    f.tabWidget->addTab(tab, tr("Pivot table"));
}

// Ties each style widget to one column of the cell model; the mapper's current row decides which
// cell kind they show. A widget's value goes into the model when it loses focus, through the
// delegate's commitData signal.
void PxdCrossTabDialog::mapCellWidgets()
{
    using M = PxdCrossTabCellModel;
    Form &f = *m_form;
    // Combos need the property named, because a combo's default property for the mapper is its
    // current text, while the model expects a position. Line edits, check boxes and spin boxes go
    // by their defaults: text, checked and value.
    const QByteArray index("currentIndex");
    m_pMapper = new QDataWidgetMapper(this);
    // Kept in a member because commitFocusedCellWidget sends this delegate's commitData signal
    // itself.
    m_pDelegate = new QItemDelegate(this);
    // Model, delegate and orientation come before the mappings: setting a model or an orientation
    // clears existing mappings, and addMapping installs the current delegate as the widget's event
    // filter. With the horizontal orientation a row is one record and a column one field.
    m_pMapper->setModel(m_pModel);
    m_pMapper->setItemDelegate(m_pDelegate);
    m_pMapper->setSubmitPolicy(QDataWidgetMapper::AutoSubmit);
    m_pMapper->setOrientation(Qt::Horizontal);
    m_pMapper->addMapping(f.comboAlignH, M::AlignH, index);
    m_pMapper->addMapping(f.comboAlignV, M::AlignV, index);
    m_pMapper->addMapping(f.lineEditFont, M::FontFamily);
    m_pMapper->addMapping(f.spFontSize, M::FontSize);
    m_pMapper->addMapping(f.cbBold, M::Bold);
    m_pMapper->addMapping(f.cbItalic, M::Italic);
    m_pMapper->addMapping(f.cbUnderline, M::Underline);
    // A colour is mapped through the picker's text entry, so it travels as text, which the model
    // turns into a QColor.
    m_pMapper->addMapping(f.textColor->textEntry(), M::ForeColor);
    m_pMapper->addMapping(f.backColor->textEntry(), M::BackColor);
    m_pMapper->addMapping(f.comboFillPattern, M::FillPattern, index);
    m_pMapper->addMapping(f.comboBgMode, M::BgMode, index);
    m_pMapper->addMapping(f.lineEditArgString, M::FormatString);
    m_pMapper->addMapping(f.spFieldWidth, M::FieldWidth);
    m_pMapper->addMapping(f.lineEditFormatCode, M::FormatCode);
    m_pMapper->addMapping(f.spPrec, M::Precision);
    m_pMapper->addMapping(f.cbBlankIfZero, M::BlankIfZero);
    m_pMapper->addMapping(f.cbLocalized, M::Localized);
    m_pMapper->addMapping(f.cbNumIsFormatted, M::NumIsFormatted);
    m_pMapper->addMapping(f.lineEditFillChar, M::FillChar);
    m_pMapper->addMapping(f.comboDT, M::DataType, index);
    m_pMapper->addMapping(f.lineEditCellText, M::CellText);
    m_pMapper->addMapping(f.spRotation, M::Rotation);
    for (int i = 0; i < PagrexCrossTabBorder::PositionCount; ++i) {
        // The inverse of the split in the model's data and setData. For the bottom border, i = 2,
        // first is 23 + 2 * 4 = 31, so the style is column 31, the width 32, the colour 33 and the
        // enabled box 34.
        const int first = M::FirstBorder + i * M::BorderColumns;
        PxdLineStyleEditor *border = f.borders[i];
        m_pMapper->addMapping(border->enabledBox(), first + M::BorderEnabled);
        m_pMapper->addMapping(border->widthBox(), first + M::BorderWidth);
        m_pMapper->addMapping(border->styleCombo(), first + M::BorderStyle, index);
        m_pMapper->addMapping(border->colorPicker()->textEntry(), first + M::BorderColor);
    }
}

// Copies the item into the widgets and the cell model. It needs a non-null m_pItem, which the
// constructor checks, and must be kept in step with applyTable: a field read in one and missing in
// the other would be lost or reset.
void PxdCrossTabDialog::load()
{
    Form &f = *m_form;
    const PagrexCrossTabItemData *data = m_pItem->crossTabData();
    // An id that is not listed shows no selection; without a source the first
    // listed id stays chosen.
    if (const PagrexDataSource *source = m_pItem->dataSource())
        f.comboDS->setCurrentIndex(f.comboDS->findText(source->id(), Qt::MatchExactly | Qt::MatchCaseSensitive));
    f.lineEditHiddenCols->setText(m_pItem->hiddenColumns());
    f.lineEditColTitleSource->setText(data->columnTitleSource);
    // The boxes round to two decimals and cut at their range, so a value read back later can
    // differ slightly from the stored one.
    f.spColWidths->setValue(data->colWidth);
    f.spRowHeights->setValue(data->rowHeight);
    f.spCellPadding->setValue(data->cellPadding);
    f.spCellSpacing->setValue(data->cellSpacing);
    f.spTableSpacing->setValue(data->tableSpacing);
    for (int i = 0; i < PagrexCrossTabItem::SectionSizeCount; ++i)
        f.sectionSizes[i]->setValue(m_pItem->sectionSize(i));
    f.cbShowColHeader->setChecked(data->showColHeader);
    f.cbShowRowHeader->setChecked(data->showRowHeader);
    f.cbShowBottomSummary->setChecked(data->showBottomSummary);
    f.cbShowSideSummary->setChecked(data->showSideSummary);
    f.cbBreakTable->setChecked(data->breakTable);
    f.cbPivotTable->setChecked(data->isPivot);
    f.cbPivotSort->setChecked(data->ptSort);
    f.comboAggregate->setCurrentIndex(data->ptAgg);
    f.lineEditPTRow->setText(data->ptRow);
    f.lineEditPTColumn->setText(data->ptColumn);
    f.lineEditPTValue->setText(data->ptValue);
    // Takes over whole records, including the fields that have no column, so that accept can write
    // them back unchanged.
    for (int kind = 0; kind < PagrexCrossTabCell::KindCount; ++kind)
        m_pModel->setCellStyle(kind, m_pItem->cellStyle(kind));
}

// Moves the mapper to the chosen cell kind, which refills the style widgets. Going from a style
// widget to the list takes the focus from it first, so its value has already gone to the old row.
// Without a current item the row is -1, and the mapper ignores it.
void PxdCrossTabDialog::slotItemChanged(const QModelIndex &current, const QModelIndex &previous)
{
    Q_UNUSED(previous)
    m_pMapper->setCurrentIndex(current.row());
}

void PxdCrossTabDialog::commitFocusedCellWidget()
{
    // Enter on the default button accepts before the focus has left the
    // last edited style widget: hand its value to the row as a focus change
    // would, and only its value (a combo showing no choice stays unwritten).
    QWidget *focused = QApplication::focusWidget();
    // mappedSection gives -1 for a widget the mapper does not know, such as a table property or
    // the button itself. The signal is handled before emit returns, so accept reads the new value
    // right after.
    if (focused && m_pMapper->mappedSection(focused) >= 0)
        emit m_pDelegate->commitData(focused);
}

// Writes the dialog's contents into the item. The focused widget comes first, since the styles are
// copied from the model and would otherwise miss the last edit.
void PxdCrossTabDialog::accept()
{
    commitFocusedCellWidget();
    if (m_pItem) {
        applyTable();
        for (int kind = 0; kind < PagrexCrossTabCell::KindCount; ++kind)
            m_pItem->setCellStyle(m_pModel->cellStyle(kind), kind);
    }
    // Runs for an item without cross table data too, so what the base class handles is still
    // accepted.
    acceptItem();
}

// The counterpart of load for the table and pivot pages; the cell styles are copied by accept. It
// writes each field whether or not it was edited, and it needs a non-null m_pItem.
void PxdCrossTabDialog::applyTable()
{
    Form &f = *m_form;
    PagrexCrossTabItemData *data = m_pItem->crossTabData();
    // Passes on what the combo shows: an item that had no source gets the first listed id, and a
    // combo without a selection gives an empty string.
    m_pItem->setDataSource(f.comboDS->currentText());
    m_pItem->setHiddenColumns(f.lineEditHiddenCols->text());
    data->columnTitleSource = f.lineEditColTitleSource->text();
    data->colWidth = f.spColWidths->value();
    data->rowHeight = f.spRowHeights->value();
    data->cellPadding = f.spCellPadding->value();
    data->cellSpacing = f.spCellSpacing->value();
    data->tableSpacing = f.spTableSpacing->value();
    for (int i = 0; i < PagrexCrossTabItem::SectionSizeCount; ++i)
        m_pItem->setSectionSize(f.sectionSizes[i]->value(), i);
    data->showColHeader = f.cbShowColHeader->isChecked();
    data->showRowHeader = f.cbShowRowHeader->isChecked();
    data->showBottomSummary = f.cbShowBottomSummary->isChecked();
    data->showSideSummary = f.cbShowSideSummary->isChecked();
    data->breakTable = f.cbBreakTable->isChecked();
    data->isPivot = f.cbPivotTable->isChecked();
    data->ptSort = f.cbPivotSort->isChecked();
    // The position fits easily into 16 bits: it runs from 0 to 5, or is -1 when load found a
    // number outside the list.
    data->ptAgg = qint16(f.comboAggregate->currentIndex());
    data->ptRow = f.lineEditPTRow->text();
    data->ptColumn = f.lineEditPTColumn->text();
    data->ptValue = f.lineEditPTValue->text();
}
