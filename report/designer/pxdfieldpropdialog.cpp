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
#include "report/designer/pxdnamedwidget.h"
#include "report/designer/pxdprintwhenpanel.h"
#include "report/designer/pxdspectextoptwidget.h"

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

QString formText(const char *text)
{
    return QCoreApplication::translate("PxdFieldPropDialogUI", text);
}

} // namespace

PxdFieldPropDialog::PxdFieldPropDialog(PagrexItem *item, PxdDocument *document)
    : QDialog(document)
    , m_pItem(dynamic_cast<PagrexFieldItem *>(item))
    , m_pDocument(document)
    , m_pLanguage(new PxdLanguage(this))
{
    buildForm();
    if (m_pItem) {
        // A factory's main editor takes the place of the language pages.
        if (!addFactoryWidgets())
            loadTexts();
        loadValues();
    }
    connect(m_pSourceType, QOverload<int>::of(&QComboBox::activated), this, &PxdFieldPropDialog::sourceTypeChanged);
    PxdFormGeometry::keep(this);
    if (m_pItem) {
        replaceCompleter(m_pItem->itemData()->resource);
        setWindowTitle(tr("Field settings. ID:%1").arg(m_pItem->itemData()->id()));
    }
}

void PxdFieldPropDialog::buildForm()
{
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdFieldPropDialogUI"));
    setWindowTitle(formText("Field properties"));
    m_pLayout = pxdNamed(new QVBoxLayout(this), "verticalLayout");

    auto *sourceRow = new QHBoxLayout;
    sourceRow->addWidget(pxdNamed(new QLabel(formText("Field source type:"), this), "label"));
    m_pSourceType = pxdNamed(new PxdItemSourceTypeCombo(this), "comboSourceType");
    sourceRow->addWidget(m_pSourceType, 1);
    sourceRow->addWidget(pxdNamed(new QLabel(formText("Data type:"), this), "label_4"));
    m_pDataType = pxdNamed(new QComboBox(this), "comboDataType");
    for (const char *type : {"Text", "Numeric", "Date", "DateTime", "Time", "Boolean"})
        m_pDataType->addItem(formText(type));
    sourceRow->addWidget(m_pDataType, 1);

    m_pOptions = pxdNamed(new QTabWidget(this), "tabWidgetOptions");
    m_pGeneral = pxdNamed(new PxdLabelOptWidget, "tabGeneral");
    m_pOptions->addTab(m_pGeneral, formText("General"));
    m_pSpecial = pxdNamed(new PxdSpecTextOptWidget, "tabSpecial");
    m_pOptions->addTab(m_pSpecial, formText("Text"));
    m_pOptions->addTab(buildNumericPage(), formText("Numeric"));
    m_pOptions->addTab(buildDatePage(), formText("Date/Time"));
    m_pOptions->setCurrentIndex(0);

    m_pPrintWhen = pxdNamed(new PxdPrintWhenPanel(this), "printWhenPanel");

    auto *buttonRow = new QHBoxLayout;
    m_pCondFormat = pxdNamed(new PxdCondFormatButton(this), "btnCondFormat");
    m_pButtons = pxdNamed(new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this),
                       "buttonBox");
    buttonRow->addWidget(m_pCondFormat);
    buttonRow->addStretch(1);
    buttonRow->addWidget(m_pButtons);

    m_pLayout->addLayout(sourceRow, 1);
    m_pLayout->addWidget(m_pOptions, 5);
    m_pLayout->addWidget(m_pPrintWhen, 1);
    m_pLayout->addLayout(buttonRow, 1);

    setTabOrder(m_pSourceType, m_pDataType);
    setTabOrder(m_pDataType, m_pOptions);
    setTabOrder(m_pOptions, m_pCondFormat);
    setTabOrder(m_pCondFormat, m_pButtons);
    setTabOrder(m_pButtons, m_pDecimals);
    setTabOrder(m_pDecimals, m_pFieldWidth);
    setTabOrder(m_pFieldWidth, m_pFormatChar);
    setTabOrder(m_pFormatChar, m_pDateFormat);
    setTabOrder(m_pDateFormat, m_pBlankIfZero);
    setTabOrder(m_pBlankIfZero, m_pLocalize);
    setTabOrder(m_pLocalize, m_pFormatting);
    connect(m_pButtons, &QDialogButtonBox::accepted, this, &PxdFieldPropDialog::accept);
    connect(m_pButtons, &QDialogButtonBox::rejected, this, &PxdFieldPropDialog::reject);
    resize(674, 428);
}

QWidget *PxdFieldPropDialog::buildNumericPage()
{
    auto *page = pxdNamed(new QWidget, "tabNum");
    auto *row = new QHBoxLayout(page);
    auto *options = pxdNamed(new QGroupBox(formText("Options"), page), "groupBox");
    auto *optionsLayout = new QVBoxLayout(options);
    m_pFormatting = pxdNamed(new QCheckBox(formText("Number formating"), options), "cbFormating");
    m_pLocalize = pxdNamed(new QCheckBox(formText("Use localized settings"), options), "cbLocalize");
    m_pBlankIfZero = pxdNamed(new QCheckBox(formText("Blank if value equals zero"), options), "cbBlankIfZero");
    optionsLayout->addWidget(m_pFormatting);
    optionsLayout->addWidget(m_pLocalize);
    optionsLayout->addWidget(m_pBlankIfZero);
    optionsLayout->addStretch(1);

    auto *decimals = pxdNamed(new QGroupBox(formText("Decimals"), page), "groupBox_2");
    auto *grid = new QGridLayout(decimals);
    m_pDecimals = pxdNamed(new QSpinBox(decimals), "spinDecimals");
    // -1 lets the formatter choose the digits; it must survive an OK.
    m_pDecimals->setRange(-1, 12);
    m_pDecimals->setSpecialValueText(formText("Auto"));
    m_pFieldWidth = pxdNamed(new QSpinBox(decimals), "spFieldWidth");
    m_pFieldWidth->setRange(0, 999);
    m_pFieldWidth->setSpecialValueText(formText("Auto"));
    m_pFormatChar = pxdNamed(new QLineEdit(decimals), "formatChar");
    m_pFormatChar->setMaxLength(1);
    grid->addWidget(pxdNamed(new QLabel(formText("Decimal precision"), decimals), "label_7"), 0, 0);
    grid->addWidget(m_pDecimals, 0, 1);
    grid->addWidget(pxdNamed(new QLabel(formText("Field width"), decimals), "label_8"), 1, 0);
    grid->addWidget(m_pFieldWidth, 1, 1);
    grid->addWidget(pxdNamed(new QLabel(formText("Format character"), decimals), "label_9"), 2, 0);
    grid->addWidget(m_pFormatChar, 2, 1);
    grid->setRowStretch(3, 1);

    row->addWidget(options, 1);
    row->addWidget(decimals, 1);
    return page;
}

QWidget *PxdFieldPropDialog::buildDatePage()
{
    auto *page = pxdNamed(new QWidget, "tabDate");
    auto *grid = new QGridLayout(page);
    m_pDateFormat = pxdNamed(new QLineEdit(page), "dateFormat");
    grid->addWidget(pxdNamed(new QLabel(formText("Date / DateTime format:"), page), "label_12"), 0, 0);
    grid->addWidget(m_pDateFormat, 0, 1);
    grid->setRowStretch(1, 1);
    return page;
}

bool PxdFieldPropDialog::addFactoryWidgets()
{
    PxdMainWindow *window = m_pDocument->mainWindow();
    PxdItemWidgetFactory *factory = window ? window->itemWidgetFactory() : nullptr;
    if (!factory)
        return false;
    factory->clearWidgets();
    connect(factory, &PxdItemWidgetFactory::descriptionChanged, m_pGeneral->leDescription, &QLineEdit::setText);
    QWidget *mainEditor = factory->createWidget(m_pItem, 0, this);
    if (mainEditor)
        m_pLayout->insertWidget(1, mainEditor, 5);
    for (int role : {1, 2}) {
        if (QWidget *page = factory->createWidget(m_pItem, role, m_pOptions))
            m_pOptions->addTab(page, page->windowTitle());
    }
    prepareFieldItemWidgets(factory, m_pItem);
    return mainEditor != nullptr;
}

void PxdFieldPropDialog::loadTexts()
{
    m_pLanguageTabs = new QTabWidget(this);
    m_pLanguageTabs->setObjectName(QStringLiteral("tabLanguages"));
    m_pLayout->insertWidget(1, m_pLanguageTabs, 5);
    const PagrexReportOptions &options = m_pDocument->definition()->options();
    m_pLanguage->currentLanguage = options.currentLanguage();
    m_pLanguage->languages = options.languages();
    m_pLanguage->tabWidget = m_pLanguageTabs;
    QMap<QString, QString> &translations = m_pItem->labelData()->translations;
    m_pLanguage->createLanguageTabs(m_pDocument, m_pItem, m_pSourceType, tr("Field"), true, translations, nullptr,
                                    this);
    m_pLanguage->transferTexts(0, translations);
    connect(m_pLanguage, &PxdLanguage::itemSourceTypeChanged, m_pSourceType, &QComboBox::setCurrentIndex);
}

void PxdFieldPropDialog::loadValues()
{
    const PagrexFieldData *data = m_pItem->fieldData();
    m_pSourceType->setAvailableTypes(m_pItem->availableResources());
    m_pSourceType->setCurrentIndex(data->resource);
    m_pDataType->setCurrentIndex(data->dataType());
    m_pFormatting->setChecked(data->formatting);
    m_pLocalize->setChecked(data->localized);
    m_pBlankIfZero->setChecked(data->blankifzero);
    m_pDecimals->setValue(data->precision);
    m_pFieldWidth->setValue(data->numwidth);
    m_pFormatChar->setText(data->format ? QString(QLatin1Char(data->format)) : QString());
    m_pDateFormat->setText(data->dateFormat);
    m_pPrintWhen->loadItem(m_pItem, m_pDocument);
    m_pGeneral->loadItem(m_pItem);
    m_pGeneral->argText->setText(data->arg);
    m_pGeneral->leDescription->setText(data->description);
    m_pGeneral->cbHideRepeated->setChecked(data->hideRepeated);
    m_pSpecial->loadItem(m_pItem);
    m_pSpecial->spCharLength->setValue(data->numChars);
    m_pCondFormat->setCode(data->cfCode);
}

void PxdFieldPropDialog::sourceTypeChanged(int kind)
{
    replaceCompleter(kind);
}

void PxdFieldPropDialog::replaceCompleter(int kind)
{
    QCompleter *previous = m_pCompleter;
    m_pCompleter = new QCompleter(m_pDocument->completionList(kind), this);
    m_pLanguage->setCompleter(m_pCompleter);
    delete previous;
}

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
    m_pItem->update();
    m_pDocument->setDocumentModified();
    m_pDocument->refreshSelection();
    QDialog::accept();
}

void PxdFieldPropDialog::storeValues()
{
    PagrexFieldData *data = m_pItem->fieldData();
    data->resource = m_pSourceType->currentIndex();
    data->setDataType(m_pDataType->currentIndex());
    data->arg = m_pGeneral->argText->text();
    data->formatting = m_pFormatting->isChecked();
    data->localized = m_pLocalize->isChecked();
    data->blankifzero = m_pBlankIfZero->isChecked();
    data->precision = m_pDecimals->value();
    data->numwidth = m_pFieldWidth->value();
    data->format = PagrexUtils::firstLatin1Char(m_pFormatChar->text()).toLatin1();
    data->dateFormat = m_pDateFormat->text();
    m_pPrintWhen->applyToItem(m_pItem);
    data->description = m_pGeneral->leDescription->text();
    data->numChars = m_pSpecial->spCharLength->value();
    data->hideRepeated = m_pGeneral->cbHideRepeated->isChecked();
    m_pGeneral->applyToItem(m_pItem);
    m_pSpecial->applyToItem(m_pItem);
    data->cfCode = m_pCondFormat->code();
    data->cf = !data->cfCode.isEmpty();
}

void PxdFieldPropDialog::reject()
{
    QDialog::reject();
}
