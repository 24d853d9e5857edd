#include "report/designer/pxdspectextoptwidget.h"

#include "report/engine/pagrexutils.h"

PxdSpecTextOptWidget::PxdSpecTextOptWidget(QWidget *parent)
    : QWidget(parent)
{
    setupUi(this);
}

void PxdSpecTextOptWidget::setVerticalAlignment(Qt::Alignment alignment)
{
    comboVAlign->setCurrentIndex(PagrexUtils::verticalAlignmentToIndex(alignment));
}

Qt::Alignment PxdSpecTextOptWidget::alignment(Qt::Alignment current) const
{
    Qt::Alignment result = PagrexUtils::verticalAlignmentFromIndex(comboVAlign->currentIndex());
    // Unlike the engine's horizontal part, no horizontal flag stays none.
    if (current & Qt::AlignLeft)
        result |= Qt::AlignLeft;
    else if (current & Qt::AlignHCenter)
        result |= Qt::AlignHCenter;
    else if (current & Qt::AlignRight)
        result |= Qt::AlignRight;
    return result;
}
