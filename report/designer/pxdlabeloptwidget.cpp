#include "report/designer/pxdlabeloptwidget.h"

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
