/*
 * Edits the properties of a report field: source and data type, texts per language, general and
 * text options, number and date formats and conditional formatting. The constructor builds the
 * form, adds either a factory's editor or the language pages, and copies the item's values into
 * the widgets with loadValues(). The item's data is written back in accept(), through
 * transferTexts() and storeValues(), followed by writeItem() and a refresh of the selection.
 * loadValues() and storeValues() mirror each other, so a new property needs a line in both.
 */
#include "report/designer/pxdfieldpropdialog.h"

#include "report/designer/pxdcondformatbutton.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxditemsourcetypecombo.h"
#include "report/designer/pxditemwidgetfactory.h"
#include "report/designer/pxdlabeloptwidget.h"
#include "report/designer/pxdlanguage.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdspectextoptwidget.h"
#include "widgets/zlxnamedwidget.h"

#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexutils.h"
#include "report/items/pagrexfielddata.h"
#include "report/items/pagrexfielditem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

// Looks the text up in the context "PxdFieldPropDialogUI", which is not the class context that
// tr() uses; moving a text from one to the other loses its translation.
QString formText(const char *text)
{
    return QCoreApplication::translate("PxdFieldPropDialogUI", text);
}

} // namespace

// Pointers to widgets that belong to the dialog through Qt's parent chain; the struct deletes
// nothing.
struct PxdFieldPropDialog::Form
{
    QVBoxLayout *layout = nullptr;
    PxdItemSourceTypeCombo *sourceType = nullptr;
    QComboBox *dataType = nullptr;
    // Stays null when a factory supplies the main editor, because only loadTexts() creates it.
    QTabWidget *languageTabs = nullptr;
    QTabWidget *options = nullptr;
    PxdLabelOptWidget *general = nullptr;
    PxdSpecTextOptWidget *special = nullptr;
    QCheckBox *formatting = nullptr;
    QCheckBox *localize = nullptr;
    QCheckBox *blankIfZero = nullptr;
    QSpinBox *decimals = nullptr;
    QSpinBox *fieldWidth = nullptr;
    QLineEdit *formatChar = nullptr;
    QLineEdit *dateFormat = nullptr;
};

// An item that is not a PagrexFieldItem leaves m_pItem null; the dialog then shows an unfilled
// form and accept() stores nothing. With a field item the document must not be null, as the steps
// below dereference it. The editor or language pages are added before loadValues(), and the first
// completer is set last, when the pages it serves exist.
PxdFieldPropDialog::PxdFieldPropDialog(PagrexItem *item, PxdDocument *document)
    : PxdItemPropDialog(item, document)
    , m_pItem(dynamic_cast<PagrexFieldItem *>(item))
    , m_pLanguage(new PxdLanguage(this))
    , m_form(new Form)
{
    buildForm();
    if (m_pItem) {
        // A factory's main editor takes the place of the language pages.
        if (!addFactoryWidgets())
            loadTexts();
        loadValues();
    }
    // activated() is emitted for a user's choice only, so setCurrentIndex() calls do not reach the
    // slot; the constructor therefore sets the first completer itself.
    connect(m_form->sourceType, QOverload<int>::of(&QComboBox::activated), this, &PxdFieldPropDialog::sourceTypeChanged);
    PxdFormGeometry::keep(this);
    if (m_pItem) {
        replaceCompleter(m_pItem->itemData()->resource);
        setWindowTitle(tr("Field settings. ID:%1").arg(m_pItem->itemData()->id()));
    }
}

PxdFieldPropDialog::~PxdFieldPropDialog() = default;

// Builds everything that does not depend on the item. The source row is entry 0 of the main layout
// and the options follow it, which is why the main editor can later be inserted at position 1,
// between the two.
void PxdFieldPropDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdFieldPropDialogUI"));
    setWindowTitle(formText("Field properties"));
    m_form->layout = zlxNamed(new QVBoxLayout(this), "verticalLayout");

    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(zlxNamed(new QLabel(formText("Field source type:"), this), "label"));
    m_form->sourceType = zlxNamed(new PxdItemSourceTypeCombo(this), "comboSourceType");
    sourceRow->addWidget(m_form->sourceType, 1);
    sourceRow->addWidget(zlxNamed(new QLabel(formText("Data type:"), this), "label_4"));
    m_form->dataType = zlxNamed(new QComboBox(this), "comboDataType");
    // The position in this list is stored as the field's data type: "Text" is 0, "Numeric" 1 and
    // "Boolean" 5. Reordering the entries would change the meaning of stored fields.
    for (const char *type : {"Text", "Numeric", "Date", "DateTime", "Time", "Boolean"})
        m_form->dataType->addItem(formText(type));
    sourceRow->addWidget(m_form->dataType, 1);

    m_form->options = zlxNamed(new QTabWidget(this), "tabWidgetOptions");
    m_form->general = zlxNamed(new PxdLabelOptWidget, "tabGeneral");
    m_form->options->addTab(m_form->general, formText("General"));
    m_form->special = zlxNamed(new PxdSpecTextOptWidget, "tabSpecial");
    m_form->options->addTab(m_form->special, formText("Text"));
    m_form->options->addTab(buildNumericPage(), formText("Numeric"));
    m_form->options->addTab(buildDatePage(), formText("Date/Time"));
    m_form->options->setCurrentIndex(0);

    m_form->layout->addLayout(sourceRow, 1);
    m_form->layout->addWidget(m_form->options, 5);
    // Has to come before the tab order below, which already asks for the conditional format button
    // and the button box.
    addFoot(m_form->layout, CondFormatButton, 1);

    setTabOrder(m_form->sourceType, m_form->dataType);
    setTabOrder(m_form->dataType, m_form->options);
    setTabOrder(m_form->options, condFormatButton());
    setTabOrder(condFormatButton(), buttonBox());
    setTabOrder(buttonBox(), m_form->decimals);
    setTabOrder(m_form->decimals, m_form->fieldWidth);
    setTabOrder(m_form->fieldWidth, m_form->formatChar);
    setTabOrder(m_form->formatChar, m_form->dateFormat);
    setTabOrder(m_form->dateFormat, m_form->blankIfZero);
    setTabOrder(m_form->blankIfZero, m_form->localize);
    setTabOrder(m_form->localize, m_form->formatting);
    resize(674, 428);
}

// Returns a page without a parent; addTab() in buildForm() takes it over. The page also fills the
// Form pointers that the tab order, loadValues() and storeValues() use, so it must be built before
// them.
QWidget *PxdFieldPropDialog::buildNumericPage()
{
    auto *page = zlxNamed(new QWidget, "tabNum");
    auto *row = new QHBoxLayout(page);
    auto *options = zlxNamed(new QGroupBox(formText("Options"), page), "groupBox");
    auto *optionsLayout = new QVBoxLayout(options);
    m_form->formatting = zlxNamed(new QCheckBox(formText("Number formating"), options), "cbFormating");
    m_form->localize = zlxNamed(new QCheckBox(formText("Use localized settings"), options), "cbLocalize");
    m_form->blankIfZero = zlxNamed(new QCheckBox(formText("Blank if value equals zero"), options), "cbBlankIfZero");
    optionsLayout->addWidget(m_form->formatting);
    optionsLayout->addWidget(m_form->localize);
    optionsLayout->addWidget(m_form->blankIfZero);
    optionsLayout->addStretch(1);

    auto *decimals = zlxNamed(new QGroupBox(formText("Decimals"), page), "groupBox_2");
    auto *grid = new QGridLayout(decimals);
    m_form->decimals = zlxNamed(new QSpinBox(decimals), "spinDecimals");
    // -1 lets the formatter choose the digits; it must survive an OK.
    m_form->decimals->setRange(-1, 12);
    // A spin box shows this text in place of its minimum, so "Auto" stands for -1 here and for 0
    // in the field width.
    m_form->decimals->setSpecialValueText(formText("Auto"));
    m_form->fieldWidth = zlxNamed(new QSpinBox(decimals), "spFieldWidth");
    m_form->fieldWidth->setRange(0, 999);
    m_form->fieldWidth->setSpecialValueText(formText("Auto"));
    m_form->formatChar = zlxNamed(new QLineEdit(decimals), "formatChar");
    // The format is stored as a single character, so more input could not be kept.
    m_form->formatChar->setMaxLength(1);
    grid->addWidget(zlxNamed(new QLabel(formText("Decimal precision"), decimals), "label_7"), 0, 0);
    grid->addWidget(m_form->decimals, 0, 1);
    grid->addWidget(zlxNamed(new QLabel(formText("Field width"), decimals), "label_8"), 1, 0);
    grid->addWidget(m_form->fieldWidth, 1, 1);
    grid->addWidget(zlxNamed(new QLabel(formText("Format character"), decimals), "label_9"), 2, 0);
    grid->addWidget(m_form->formatChar, 2, 1);
    grid->setRowStretch(3, 1);

    row->addWidget(options, 1);
    row->addWidget(decimals, 1);
    return page;
}

QWidget *PxdFieldPropDialog::buildDatePage()
{
    auto *page = zlxNamed(new QWidget, "tabDate");
    auto *grid = new QGridLayout(page);
    m_form->dateFormat = zlxNamed(new QLineEdit(page), "dateFormat");
    grid->addWidget(zlxNamed(new QLabel(formText("Date / DateTime format:"), page), "label_12"), 0, 0);
    grid->addWidget(m_form->dateFormat, 0, 1);
    grid->setRowStretch(1, 1);
    return page;
}

// Returns true only if the factory made a main editor, and the constructor then skips the language
// pages. The extra option pages are added in either case, so false does not mean that nothing was
// added. Without a main window or factory nothing changes.
bool PxdFieldPropDialog::addFactoryWidgets()
{
    PxdMainWindow *window = document()->mainWindow();
    PxdItemWidgetFactory *factory = window ? window->itemWidgetFactory() : nullptr;
    if (!factory)
        return false;
    // The factory belongs to the main window and not to this dialog, so it is cleared before it is
    // asked for new widgets; clearing it later would concern the ones just made.
    factory->clearWidgets();
    // Qt drops this connection when the general page is destroyed, so connections do not pile up
    // on the factory from one dialog to the next.
    connect(factory, &PxdItemWidgetFactory::descriptionChanged, m_form->general, &PxdLabelOptWidget::setDescription);
    QWidget *mainEditor = factory->createWidget(m_pItem, 0, this);
    if (mainEditor)
        m_form->layout->insertWidget(1, mainEditor, 5);
    // Role 0 was the main editor; 1 and 2 are optional pages. A null result is skipped, and the
    // page's window title becomes the tab's caption.
    for (int role : {1, 2}) {
        if (QWidget *page = factory->createWidget(m_pItem, role, m_form->options))
            m_form->options->addTab(page, page->windowTitle());
    }
    prepareFieldItemWidgets(factory, m_pItem);
    return mainEditor != nullptr;
}

// Sets up one text page per report language. The current language, the codes and the tab widget
// must be assigned to m_pLanguage before createLanguageTabs(), which works from them.
void PxdFieldPropDialog::loadTexts()
{
    m_form->languageTabs = new QTabWidget(this);
    m_form->languageTabs->setObjectName(QStringLiteral("tabLanguages"));
    m_form->layout->insertWidget(1, m_form->languageTabs, 5);
    const PagrexReportOptions &options = document()->definition()->options();
    m_pLanguage->currentLanguage = options.languages().current();
    m_pLanguage->languages = options.languages().codes();
    m_pLanguage->tabWidget = m_form->languageTabs;
    // A reference into the item's own data, not a copy; accept() passes the same map again to
    // store the texts.
    QMap<QString, QString> &translations = m_pItem->labelData()->translations;
    m_pLanguage->createLanguageTabs(document(), m_pItem, m_form->sourceType, tr("Field"), true, translations, nullptr,
                                    this);
    // Mode 0 fills the new pages from the map; accept() uses mode 1 for the way back.
    m_pLanguage->transferTexts(0, translations);
    // Lets a source type chosen on a language page show in the dialog's combo, which is the one
    // storeValues() reads.
    connect(m_pLanguage, &PxdLanguage::itemSourceTypeChanged, m_form->sourceType, &QComboBox::setCurrentIndex);
}

// Copies the item's data into the widgets without changing the item. The indexes of both combos
// are the stored codes themselves, with no mapping in between.
void PxdFieldPropDialog::loadValues()
{
    const PagrexFieldData *data = m_pItem->fieldData();
    m_form->sourceType->setAvailableTypes(m_pItem->availableResources());
    m_form->sourceType->setCurrentIndex(data->resource);
    m_form->dataType->setCurrentIndex(data->dataType());
    m_form->formatting->setChecked(data->formatting);
    m_form->localize->setChecked(data->localized);
    m_form->blankIfZero->setChecked(data->blankifzero);
    // The spin box clamps to its range: a stored 15 would show as 12 and be stored as 12 on
    // acceptance.
    m_form->decimals->setValue(data->precision);
    m_form->fieldWidth->setValue(data->numwidth);
    // A zero format means none is set; it is shown as an empty field instead of a null character.
    m_form->formatChar->setText(data->format ? QString(QLatin1Char(data->format)) : QString());
    m_form->dateFormat->setText(data->dateFormat);
    loadPrintWhen();
    m_form->general->loadItem(m_pItem);
    m_form->general->setFieldOptions(data->arg, data->description, data->hideRepeated);
    m_form->special->loadItem(m_pItem);
    m_form->special->setCharLength(data->numChars);
    condFormatButton()->setCode(data->cfCode);
}

void PxdFieldPropDialog::sourceTypeChanged(int kind)
{
    replaceCompleter(kind);
}

// Gives the text fields a completion list that fits the source type. The new completer is
// installed before the old one is deleted, so m_pLanguage is never left holding a deleted object.
void PxdFieldPropDialog::replaceCompleter(int kind)
{
    QCompleter *previous = m_pCompleter;
    m_pCompleter = new QCompleter(document()->completionList(kind), this);
    m_pLanguage->setCompleter(m_pCompleter);
    delete previous;
}

// Texts and values go into the item first, because writeItem() and the refresh of the selection
// work on what the item then holds. Cancelling never gets here and so leaves the item as it was.
// The call to transferTexts() is also made when a factory editor took the place of the language
// pages.
void PxdFieldPropDialog::accept()
{
    if (!m_pItem) {
        QDialog::accept();
        return;
    }
    m_pLanguage->transferTexts(1, m_pItem->labelData()->translations);
    storeValues();
    // A field keeps the size it was given: its text is an expression, not
    // what it prints, so it is not grown to it as a label is.
    writeItem();
    document()->refreshSelection();
    QDialog::accept();
}

// The counterpart of loadValues(). It changes the item in memory only; accept() calls writeItem()
// afterwards.
void PxdFieldPropDialog::storeValues()
{
    PagrexFieldData *data = m_pItem->fieldData();
    data->resource = m_form->sourceType->currentIndex();
    data->setDataType(m_form->dataType->currentIndex());
    data->arg = m_form->general->argument();
    data->formatting = m_form->formatting->isChecked();
    data->localized = m_form->localize->isChecked();
    data->blankifzero = m_form->blankIfZero->isChecked();
    data->precision = m_form->decimals->value();
    data->numwidth = m_form->fieldWidth->value();
    // Reduces the text to one Latin-1 character, the form in which loadValues() reads it back.
    data->format = PagrexUtils::firstLatin1Char(m_form->formatChar->text()).toLatin1();
    data->dateFormat = m_form->dateFormat->text();
    data->description = m_form->general->description();
    data->numChars = m_form->special->charLength();
    data->hideRepeated = m_form->general->hidesRepeated();
    m_form->general->applyToItem(m_pItem);
    m_form->special->applyToItem(m_pItem);
    data->cfCode = condFormatButton()->code();
    // The flag is derived from the code and not edited separately: an empty code switches
    // conditional formatting off, any other text switches it on.
    data->cf = !data->cfCode.isEmpty();
}
