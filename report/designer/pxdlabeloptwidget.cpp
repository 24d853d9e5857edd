/*
 * Builds the options page for labels and fields and copies values between its controls and a label
 * item. Form creates and lays out the controls once, in the constructor; loadItem and applyToItem
 * then mirror each other over the settings both item kinds share. The description, the template
 * argument and the repeat switch travel separately through setFieldOptions and the three getters,
 * since a label dialog hides those controls.
 */
#include "report/designer/pxdlabeloptwidget.h"

#include "report/designer/qtcolorcombobox.h"
#include "widgets/zlxnamedwidget.h"

#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

// The options form of label and field items: description and template
// argument on top, background mode and colour beside each other, the
// switches in two columns below.
struct PxdLabelOptWidget::Form
{
    QGridLayout *gridLayout = nullptr;
    QLabel *lblDescr = nullptr;
    QLineEdit *leDescription = nullptr;
    QLabel *lblArg = nullptr;
    QLineEdit *argText = nullptr;
    QLabel *label_5 = nullptr;
    QComboBox *comboBGMode = nullptr;
    QLabel *label_3 = nullptr;
    QtColorComboBox *comboBackColor = nullptr;
    QCheckBox *cbWordWrap = nullptr;
    QCheckBox *cbBGDesign = nullptr;
    QCheckBox *cbAutoHeight = nullptr;
    QCheckBox *cbPinLeft = nullptr;
    QCheckBox *cbHideRepeated = nullptr;
    QCheckBox *cbPinRight = nullptr;

    void setupUi(QWidget *form)
    {
        // A new page has no name yet, so it gets this one; the owner may rename it afterwards, as
        // the label dialog does with tabGeneral.
        if (form->objectName().isEmpty())
            form->setObjectName(QStringLiteral("PxdLabelOptWidgetUI"));
        form->resize(544, 183);
        gridLayout = new QGridLayout(form);
        gridLayout->setObjectName(QStringLiteral("gridLayout"));
        lblDescr = zlxNamed(new QLabel(form), "lblDescr");
        leDescription = zlxNamed(new QLineEdit(form), "leDescription");
        lblArg = zlxNamed(new QLabel(form), "lblArg");
        argText = zlxNamed(new QLineEdit(form), "argText");
        label_5 = zlxNamed(new QLabel(form), "label_5");
        comboBGMode = zlxNamed(new QComboBox(form), "comboBGMode");
        // The two entries must exist before retranslateUi, which sets their texts by index 0 and
        // 1.
        comboBGMode->addItem(QString());
        comboBGMode->addItem(QString());
        label_3 = zlxNamed(new QLabel(form), "label_3");
        comboBackColor = zlxNamed(new QtColorComboBox(form), "comboBackColor");
        cbWordWrap = zlxNamed(new QCheckBox(form), "cbWordWrap");
        cbBGDesign = zlxNamed(new QCheckBox(form), "cbBGDesign");
        cbAutoHeight = zlxNamed(new QCheckBox(form), "cbAutoHeight");
        cbPinLeft = zlxNamed(new QCheckBox(form), "cbPinLeft");
        cbHideRepeated = zlxNamed(new QCheckBox(form), "cbHideRepeated");
        cbPinRight = zlxNamed(new QCheckBox(form), "cbPinRight");

        gridLayout->addWidget(lblDescr, 0, 0);
        gridLayout->addWidget(leDescription, 0, 1, 1, 3);
        gridLayout->addWidget(lblArg, 1, 0);
        gridLayout->addWidget(argText, 1, 1, 1, 3);
        gridLayout->addWidget(label_5, 2, 0);
        gridLayout->addWidget(comboBGMode, 2, 1);
        gridLayout->addWidget(label_3, 2, 2);
        gridLayout->addWidget(comboBackColor, 2, 3);
        gridLayout->addWidget(cbWordWrap, 3, 0, 1, 2);
        gridLayout->addWidget(cbBGDesign, 3, 2, 1, 2);
        gridLayout->addWidget(cbAutoHeight, 4, 0, 1, 2);
        gridLayout->addWidget(cbPinLeft, 4, 2, 1, 2);
        gridLayout->addWidget(cbHideRepeated, 5, 0, 1, 2);
        gridLayout->addWidget(cbPinRight, 5, 2, 1, 2);
        gridLayout->setColumnStretch(1, 1);
        gridLayout->setColumnStretch(3, 1);
        // Row 6 is empty and takes the spare height, which keeps the six filled rows together at
        // the top.
        gridLayout->setRowStretch(6, 1);

        // The controls were created row by row, but Tab walks the switches column by column: the
        // left three first, then the right three.
        QWidget::setTabOrder(leDescription, argText);
        QWidget::setTabOrder(argText, comboBGMode);
        QWidget::setTabOrder(comboBGMode, comboBackColor);
        QWidget::setTabOrder(comboBackColor, cbWordWrap);
        QWidget::setTabOrder(cbWordWrap, cbAutoHeight);
        QWidget::setTabOrder(cbAutoHeight, cbHideRepeated);
        QWidget::setTabOrder(cbHideRepeated, cbBGDesign);
        QWidget::setTabOrder(cbBGDesign, cbPinLeft);
        QWidget::setTabOrder(cbPinLeft, cbPinRight);
        retranslateUi(form);
    }

    void retranslateUi(QWidget *form)
    {
        form->setWindowTitle(tr("Form"));
        lblDescr->setText(tr("Description / title:"));
        lblArg->setText(tr("Template arg() string:"));
        label_5->setText(tr("Background mode:"));
        comboBGMode->setItemText(0, tr("Transparent"));
        comboBGMode->setItemText(1, tr("Filled background"));
        label_3->setText(tr("Background color:"));
        cbWordWrap->setText(tr("Word wrapping"));
        cbBGDesign->setText(tr("Background only in Designer"));
        cbAutoHeight->setText(tr("Automatic height"));
        cbPinLeft->setText(tr("Pin to left"));
        cbHideRepeated->setText(tr("Hide repeated values"));
        cbPinRight->setText(tr("Pin to right"));
    }

    // Form is no QObject and inherits no tr. The texts are looked up under this context name, so
    // it has to match the one in the translation files.
    static QString tr(const char *text) { return QCoreApplication::translate("PxdLabelOptWidgetUI", text); }
};

PxdLabelOptWidget::PxdLabelOptWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
}

// Defined here, where Form is complete, because the unique_ptr has to delete it.
PxdLabelOptWidget::~PxdLabelOptWidget() = default;

// The layout gives hidden controls no room, so rows 0 and 1 collapse, while row 5 stays for the
// right-hand pin switch.
void PxdLabelOptWidget::hideFieldOptions()
{
    m_form->lblDescr->hide();
    m_form->leDescription->hide();
    m_form->lblArg->hide();
    m_form->argText->hide();
    m_form->cbHideRepeated->hide();
}

void PxdLabelOptWidget::loadItem(PagrexLabelItem *item)
{
    const PagrexLabelData *data = item->labelData();
    m_form->cbWordWrap->setChecked(data->wordbreak);
    m_form->cbAutoHeight->setChecked(data->autoHeight);
    // The standard colours go in before the item's colour is selected, so that only a colour
    // missing from them has to be added.
    m_form->comboBackColor->addStandardColors();
    m_form->comboBackColor->setColorDialogEnabled(true);
    m_form->comboBackColor->setCurrentColor(data->style.backColor, true);
    // The mode is the combo index itself, 0 transparent and 1 filled, both here and in
    // applyToItem, so the order of the entries is part of the stored value.
    m_form->comboBGMode->setCurrentIndex(data->style.bgMode);
    m_form->cbBGDesign->setChecked(data->style.bgDesign);
    m_form->cbPinLeft->setChecked(item->pinToLeft());
    m_form->cbPinRight->setChecked(item->pinToRight());
}

// Const for the page only: the values go straight into the item's own data. The three field
// options are left out, so a field's owner has to fetch them with argument, description and
// hidesRepeated.
void PxdLabelOptWidget::applyToItem(PagrexLabelItem *item) const
{
    PagrexLabelData *data = item->labelData();
    data->wordbreak = m_form->cbWordWrap->isChecked();
    data->autoHeight = m_form->cbAutoHeight->isChecked();
    data->style.backColor = m_form->comboBackColor->currentColor();
    data->style.bgMode = m_form->comboBGMode->currentIndex();
    data->style.bgDesign = m_form->cbBGDesign->isChecked();
    item->setPinToLeft(m_form->cbPinLeft->isChecked());
    item->setPinToRight(m_form->cbPinRight->isChecked());
}

// The argument comes before the description; both are strings, so swapped values would compile
// unnoticed.
void PxdLabelOptWidget::setFieldOptions(const QString &argument, const QString &description, bool hideRepeated)
{
    m_form->argText->setText(argument);
    m_form->leDescription->setText(description);
    m_form->cbHideRepeated->setChecked(hideRepeated);
}

QString PxdLabelOptWidget::argument() const
{
    return m_form->argText->text();
}

QString PxdLabelOptWidget::description() const
{
    return m_form->leDescription->text();
}

bool PxdLabelOptWidget::hidesRepeated() const
{
    return m_form->cbHideRepeated->isChecked();
}

// Replaces the description alone, including what was typed there, whereas setFieldOptions resets
// all three values.
void PxdLabelOptWidget::setDescription(const QString &description)
{
    m_form->leDescription->setText(description);
}
