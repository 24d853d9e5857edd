#include "report/designer/pxdlabeloptwidget.h"

#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

PxdLabelOptWidget::PxdLabelOptWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
}

void PxdLabelOptWidget::hideFieldOptions()
{
    lblDescr->hide();
    leDescription->hide();
    lblArg->hide();
    argText->hide();
    cbHideRepeated->hide();
}

void PxdLabelOptWidget::loadItem(PagrexLabelItem *item)
{
    const PagrexLabelData *data = item->labelData();
    cbWordWrap->setChecked(data->wordbreak);
    cbAutoHeight->setChecked(data->autoHeight);
    comboBackColor->addStandardColors();
    comboBackColor->setColorDialogEnabled(true);
    comboBackColor->setCurrentColor(data->style.backColor, true);
    comboBGMode->setCurrentIndex(data->style.bgMode);
    cbBGDesign->setChecked(data->style.bgDesign);
    cbPinLeft->setChecked(item->pinToLeft());
    cbPinRight->setChecked(item->pinToRight());
}

void PxdLabelOptWidget::applyToItem(PagrexLabelItem *item) const
{
    PagrexLabelData *data = item->labelData();
    data->wordbreak = cbWordWrap->isChecked();
    data->autoHeight = cbAutoHeight->isChecked();
    data->style.backColor = comboBackColor->currentColor();
    data->style.bgMode = comboBGMode->currentIndex();
    data->style.bgDesign = cbBGDesign->isChecked();
    item->setPinToLeft(cbPinLeft->isChecked());
    item->setPinToRight(cbPinRight->isChecked());
}
