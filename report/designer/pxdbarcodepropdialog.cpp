/*
 * Lets the user edit a barcode item: where its data comes from, the symbology, the look and the
 * encoding options. The constructor builds the widgets and load copies the item's data into them;
 * edits then stay in the widgets until writeBarcode copies them back, on accept or on Apply. Those
 * two paths go on to acceptItem and writeItem. load and writeBarcode mirror each other, so a new
 * field needs a line in both. Changing the source kind runs sourceChanged, which adapts the column
 * field to it.
 */
#include "report/designer/pxdbarcodepropdialog.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdexpressionbuilderdialog.h"
#include "report/designer/pxdformgeometry.h"
#include "report/designer/pxditemsourcetypecombo.h"
#include "report/designer/qtcolorcombobox.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexbarcodedata.h"
#include "report/items/pagrexbarcodeitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// zint's symbology numbers run up to this one.
const int kLastSymbology = 143;

// Translations are looked up under this context name, which differs from the class name that tr
// would use. Changing it would lose the existing translations of the dialog.
QString text(const char *source)
{
    return QCoreApplication::translate("PxdBarcodePropDialogUI", source);
}

// The cast is unchecked, so the dialog may be opened only for an item whose data really is
// PagrexBarcodeData.
PagrexBarcodeData *barcodeDataOf(PagrexItem *item)
{
    return static_cast<PagrexBarcodeData *>(item->itemData());
}

// Makes a spin box from 0 to maximum. With autoAtZero the lowest value is displayed as "Auto" in
// place of the number and its suffix, but value() still returns 0, so 0 is what gets stored for
// it.
QSpinBox *spinBox(QWidget *parent, const char *name, int maximum, bool autoAtZero)
{
    auto *box = new QSpinBox(parent);
    box->setObjectName(QLatin1String(name));
    box->setRange(0, maximum);
    if (autoAtZero)
        box->setSpecialValueText(text("Auto"));
    return box;
}

} // namespace

// The dialog's widgets, null until buildForm has run. The pointers do not own anything: each
// widget is deleted by its Qt parent.
struct PxdBarcodePropDialog::Form
{
    PxdItemSourceTypeCombo *comboSourceType = nullptr;
    QComboBox *comboBarcodeType = nullptr;
    QLabel *label_source = nullptr;
    QLineEdit *wColumn = nullptr;
    QToolButton *btnExp = nullptr;
    QLineEdit *staticCode = nullptr;
    QTabWidget *tab = nullptr;
    QSpinBox *spnWhitespace = nullptr;
    QSpinBox *bwidth = nullptr;
    QtColorComboBox *comboBackColor = nullptr;
    QSpinBox *spRotation = nullptr;
    QtColorComboBox *comboForeColor = nullptr;
    QSpinBox *heightb = nullptr;
    QCheckBox *cbShowText = nullptr;
    QComboBox *btype = nullptr;
    QLineEdit *primaryMessage = nullptr;
    QSpinBox *sbMode = nullptr;
    QSpinBox *sbSecure = nullptr;
    QSpinBox *sbColumns = nullptr;
    QSpinBox *sbVers = nullptr;
};

// The order matters. The widgets must exist before they are connected, and the symbologies must be
// listed before load can select one. load keeps the source combo silent, so sourceChanged is
// called by hand at the end to set the label, the column field and the completer for the kind just
// loaded.
PxdBarcodePropDialog::PxdBarcodePropDialog(PagrexItem *item, PxdDocument *document)
    : PxdItemPropDialog(item, document)
    , m_form(new Form)
{
    buildForm();
    Form &f = *m_form;
    // clicked fires for each button of the box, which is why apply checks which one it was.
    connect(buttonBox(), &QDialogButtonBox::clicked, this, &PxdBarcodePropDialog::apply);
    connect(f.comboSourceType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &PxdBarcodePropDialog::sourceChanged);
    connect(f.btnExp, &QToolButton::clicked, this, &PxdBarcodePropDialog::onEditExpression);
    fillSymbologies();
    load();
    PxdFormGeometry::keep(this);
    sourceChanged(f.comboSourceType->currentIndex());
}

PxdBarcodePropDialog::~PxdBarcodePropDialog() = default;

void PxdBarcodePropDialog::buildForm()
{
    Form &f = *m_form;
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("PxdBarcodePropDialogUI"));
    resize(700, 475);
    setWindowTitle(text("Barcode properties"));
    // Installed before buildSourceGroup, which adds its group through parent->layout() and would
    // meet a null layout otherwise.
    auto *layout = new QVBoxLayout(this);
    buildSourceGroup(this);

    f.tab = new QTabWidget(this);
    f.tab->setObjectName(QStringLiteral("tab"));
    f.tab->addTab(buildAppearanceTab(), text("Appearance"));
    f.tab->addTab(buildOptionsTab(), text("Options"));
    f.tab->setCurrentIndex(0);
    // The stretch of 1 gives the tabs the spare height when the dialog grows.
    layout->addWidget(f.tab, 1);
    addFoot(layout, ApplyButton);
    setTabOrders();
}

void PxdBarcodePropDialog::buildSourceGroup(QWidget *parent)
{
    Form &f = *m_form;
    auto *box = new QGroupBox(text("Barcode"), parent);
    box->setObjectName(QStringLiteral("gbImage"));
    auto *form = new QFormLayout(box);
    f.comboSourceType = new PxdItemSourceTypeCombo(box);
    f.comboSourceType->setObjectName(QStringLiteral("comboSourceType"));
    f.comboBarcodeType = new QComboBox(box);
    f.comboBarcodeType->setObjectName(QStringLiteral("comboBarcodeType"));
    f.label_source = new QLabel(text("Datasource column"), box);
    f.label_source->setObjectName(QStringLiteral("label_source"));
    f.wColumn = new QLineEdit(box);
    f.wColumn->setObjectName(QStringLiteral("wColumn"));
    f.btnExp = new QToolButton(box);
    f.btnExp->setObjectName(QStringLiteral("btnExp"));
    f.btnExp->setText(QStringLiteral("..."));
    auto *column = new QHBoxLayout;
    column->addWidget(f.wColumn, 1);
    column->addWidget(f.btnExp);
    f.staticCode = new QLineEdit(box);
    f.staticCode->setObjectName(QStringLiteral("staticCode"));
    form->addRow(text("Item source type:"), f.comboSourceType);
    form->addRow(text("Barcode type"), f.comboBarcodeType);
    form->addRow(f.label_source, column);
    form->addRow(text("Static barcode data"), f.staticCode);
    parent->layout()->addWidget(box);
}

QWidget *PxdBarcodePropDialog::buildAppearanceTab()
{
    Form &f = *m_form;
    // Created without a parent; addTab in buildForm hands the page to the tab widget, which then
    // owns it.
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabApp"));
    auto *grid = new QGridLayout(page);
    f.spnWhitespace = spinBox(page, "spnWhitespace", 160, true);
    f.bwidth = spinBox(page, "bwidth", 16, false);
    f.bwidth->setSuffix(QStringLiteral(" X"));
    f.comboBackColor = new QtColorComboBox(page);
    f.comboBackColor->setObjectName(QStringLiteral("comboBackColor"));
    f.spRotation = spinBox(page, "spRotation", 360, false);
    f.spRotation->setSuffix(QStringLiteral("°"));
    f.comboForeColor = new QtColorComboBox(page);
    f.comboForeColor->setObjectName(QStringLiteral("comboForeColor"));
    f.heightb = spinBox(page, "heightb", 100, true);
    f.heightb->setSuffix(QStringLiteral(" X"));
    f.heightb->setPrefix(QString());
    f.heightb->setSingleStep(1);
    f.cbShowText = new QCheckBox(text("Show barcode text"), page);
    f.cbShowText->setObjectName(QStringLiteral("cbShowText"));
    f.btype = new QComboBox(page);
    f.btype->setObjectName(QStringLiteral("btype"));
    f.btype->addItems({text("No border"), text("Bind"), text("Box")});

    // Puts a caption in column c and its field in the next one. Calls with c = 0 and c = 2
    // therefore place two captioned fields side by side, over columns 0 to 3.
    const auto row = [grid, page](int r, int c, const char *caption, QWidget *field) {
        grid->addWidget(new QLabel(text(caption), page), r, c);
        grid->addWidget(field, r, c + 1);
    };
    row(0, 0, "Whitespace", f.spnWhitespace);
    row(0, 2, "Height ratio", f.heightb);
    row(1, 0, "Border type", f.btype);
    row(1, 2, "Border width", f.bwidth);
    row(2, 0, "Foreground color", f.comboForeColor);
    row(2, 2, "Background color", f.comboBackColor);
    row(3, 0, "Rotation", f.spRotation);
    grid->addWidget(f.cbShowText, 3, 2, 1, 2);
    // The empty fourth row after the fields takes the spare height, which keeps the rows together
    // at the top.
    grid->setRowStretch(4, 1);
    return page;
}

// In the four spin boxes 0 stands for "Auto" and is stored as 0. The fields are shown for all
// symbologies; the captions tell which ones they concern.
QWidget *PxdBarcodePropDialog::buildOptionsTab()
{
    Form &f = *m_form;
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("tabOpt"));
    auto *form = new QFormLayout(page);
    f.primaryMessage = new QLineEdit(page);
    f.primaryMessage->setObjectName(QStringLiteral("primaryMessage"));
    f.sbMode = spinBox(page, "sbMode", 99, true);
    f.sbSecure = spinBox(page, "sbSecure", 99, true);
    f.sbColumns = spinBox(page, "sbColumns", 99, true);
    f.sbVers = spinBox(page, "sbVers", 99, true);
    form->addRow(text("Structured primary message (Maxicode and Composite)"), f.primaryMessage);
    form->addRow(text("Encoding mode (Maxicode and Composite)"), f.sbMode);
    form->addRow(text("Error correction level (PDF417 and QR Code) "), f.sbSecure);
    form->addRow(text("Number of columns (PDF417)"), f.sbColumns);
    form->addRow(text("Version (QR Code)"), f.sbVers);
    return page;
}

void PxdBarcodePropDialog::setTabOrders()
{
    Form &f = *m_form;
    QWidget *order[] = {f.tab,           f.heightb,        f.spnWhitespace, f.spRotation,    f.cbShowText,
                        f.btype,         f.bwidth,         f.comboForeColor, f.comboBackColor, f.sbVers,
                        buttonBox(),     f.sbColumns,      f.sbMode,        f.primaryMessage, f.sbSecure};
    // setTabOrder links two widgets at a time, so the 15 entries are chained by 14 overlapping
    // calls. Each call starts from the widget the one before ended on, which keeps the chain
    // whole.
    for (size_t i = 1; i < sizeof(order) / sizeof(order[0]); ++i)
        setTabOrder(order[i - 1], order[i]);
}

// Numbers without a name are skipped, so a row's position can differ from its symbology number. If
// two numbers below 20 had no name, number 20 would sit in row 18. The number is therefore kept as
// the row's data, and load and writeBarcode go by that and not by the row.
void PxdBarcodePropDialog::fillSymbologies()
{
    for (int number = 0; number <= kLastSymbology; ++number) {
        const QString name = PagrexBarcodeItem::symbologyName(number);
        if (!name.isEmpty())
            m_form->comboBarcodeType->addItem(name, number);
    }
}

void PxdBarcodePropDialog::load()
{
    Form &f = *m_form;
    PagrexBarcodeData *data = barcodeDataOf(item());
    {
        // The source kind's label and completer follow once the dialog is built.
        const QSignalBlocker quiet(f.comboSourceType);
        f.comboSourceType->setAvailableTypes(item()->availableResources());
        // The resource number serves directly as the row, here and in writeBarcode, so the combo's
        // rows must stay in the order of those numbers.
        f.comboSourceType->setCurrentIndex(data->resource);
    }
    // findData returns -1 for a number that is not listed, which leaves the combo without a
    // selection.
    f.comboBarcodeType->setCurrentIndex(f.comboBarcodeType->findData(data->barcodeType));

    f.staticCode->setText(data->value().toString());
    f.wColumn->setText(item()->text());
    // A spin box clamps what it is given to its range: a stored whitespace of 200 would show as
    // 160, and the next write would store 160.
    f.spnWhitespace->setValue(data->whiteSpace);
    f.heightb->setValue(data->height);
    f.btype->setCurrentIndex(data->borderType);
    f.bwidth->setValue(data->borderWidth);

    loadPrintWhen();

    const auto colours = [](QtColorComboBox *combo, const QColor &colour) {
        combo->addStandardColors();
        combo->setColorDialogEnabled(true);
        combo->setCurrentColor(colour, true);
    };
    colours(f.comboForeColor, data->foreColor);
    colours(f.comboBackColor, data->backColor);

    f.primaryMessage->setText(data->primary);
    f.sbColumns->setValue(data->cols);
    f.sbMode->setValue(data->mode);
    f.sbSecure->setValue(data->secure);
    f.sbVers->setValue(data->vers);
    f.cbShowText->setChecked(data->showText);
    f.spRotation->setValue(data->rotation);
}

// Runs once from the constructor and again on each change of the source combo. A static source
// takes its data from the static field, so the column field is disabled for it; its text is kept
// and still written back.
void PxdBarcodePropDialog::sourceChanged(int kind)
{
    Form &f = *m_form;
    f.label_source->setText(PxdItemSourceTypeCombo::resourceLabel(kind));
    f.wColumn->setEnabled(kind != PagrexStaticResource);
    // The completer is a child of the dialog, so the line edit does not delete it when it gets
    // another one. Without this line each change of kind would leave one more behind until the
    // dialog closes.
    delete m_pCompleter;
    m_pCompleter = new QCompleter(document()->completionList(kind), this);
    f.wColumn->setCompleter(m_pCompleter);
}

// Edits a copy of the column text in a modal builder. Cancelling leaves the field as it was, and
// accepting changes only the field; the item gets the text from writeBarcode.
void PxdBarcodePropDialog::onEditExpression()
{
    PxdExpressionBuilderDialog builder(
        document(),
        {PagrexDataSourceResource, PagrexParameterResource, PagrexExpressionResource, PagrexTemplateResource},
        PagrexDataSourceResource, this);
    builder.setExpression(m_form->wColumn->text());
    if (builder.exec() == QDialog::Accepted)
        m_form->wColumn->setText(builder.expression());
}

void PxdBarcodePropDialog::writeBarcode()
{
    Form &f = *m_form;
    auto *barcode = static_cast<PagrexBarcodeItem *>(item());
    PagrexBarcodeData *data = barcodeDataOf(item());
    data->resource = f.comboSourceType->currentIndex();
    // Reads the symbology number stored by fillSymbologies. With no row selected the data is an
    // empty variant, which converts to 0.
    data->barcodeType = f.comboBarcodeType->currentData().toInt();
    item()->setText(f.wColumn->text());
    // The data's present type is passed back along with the new text, so this dialog asks for no
    // change of type.
    data->setValue(QVariant(f.staticCode->text()), data->dataType());
    data->whiteSpace = f.spnWhitespace->value();
    data->height = f.heightb->value();
    data->borderType = f.btype->currentIndex();
    data->borderWidth = f.bwidth->value();
    data->foreColor = f.comboForeColor->currentColor();
    data->backColor = f.comboBackColor->currentColor();
    barcode->setPrimary(f.primaryMessage->text());
    data->cols = f.sbColumns->value();
    data->mode = f.sbMode->value();
    data->secure = f.sbSecure->value();
    data->vers = f.sbVers->value();
    data->showText = f.cbShowText->isChecked();
    data->rotation = f.spRotation->value();
    // Comes last so that it runs with all the new values in place.
    barcode->updateBarcode();
}

// The barcode fields are written first, so acceptItem finds the item already up to date.
void PxdBarcodePropDialog::accept()
{
    writeBarcode();
    acceptItem();
}

// Ignores each button but Apply, as accept does its own writing. Nothing here closes the dialog,
// so the user can apply, look at the result and go on editing.
void PxdBarcodePropDialog::apply(QAbstractButton *button)
{
    if (button != buttonBox()->button(QDialogButtonBox::Apply))
        return;
    writeBarcode();
    writeItem();
}
