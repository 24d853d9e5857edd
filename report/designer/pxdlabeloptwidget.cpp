#include "report/designer/pxdlabeloptwidget.h"

#include "report/designer/pxdlabeloptwidgetui.h"

#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

struct PxdLabelOptWidget::Form : Ui::PxdLabelOptWidgetUI
{
};

PxdLabelOptWidget::PxdLabelOptWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
}

PxdLabelOptWidget::~PxdLabelOptWidget() = default;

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
    m_form->comboBackColor->addStandardColors();
    m_form->comboBackColor->setColorDialogEnabled(true);
    m_form->comboBackColor->setCurrentColor(data->style.backColor, true);
    m_form->comboBGMode->setCurrentIndex(data->style.bgMode);
    m_form->cbBGDesign->setChecked(data->style.bgDesign);
    m_form->cbPinLeft->setChecked(item->pinToLeft());
    m_form->cbPinRight->setChecked(item->pinToRight());
}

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

void PxdLabelOptWidget::setDescription(const QString &description)
{
    m_form->leDescription->setText(description);
}
