#include "report/designer/pxdspectextoptwidget.h"

#include "report/engine/pagrexutils.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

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

void PxdSpecTextOptWidget::loadItem(PagrexLabelItem *item)
{
    const PagrexLabelData *data = item->labelData();
    spRotation->setValue(data->rotation);
    const QFont &font = data->style.font;
    spSpacing->setValue(font.letterSpacingType() == QFont::AbsoluteSpacing ? qRound(font.letterSpacing()) : 0);
    comboCapitalization->setCurrentIndex(int(data->style.font.capitalization()));
    setVerticalAlignment(Qt::Alignment(data->style.alignment));
    fillChar->setText(data->fillChar.isNull() ? QString() : QString(data->fillChar));
}

void PxdSpecTextOptWidget::applyToItem(PagrexLabelItem *item) const
{
    PagrexLabelData *data = item->labelData();
    data->rotation = spRotation->value();
    data->style.font.setLetterSpacing(QFont::AbsoluteSpacing, spSpacing->value());
    data->style.font.setCapitalization(QFont::Capitalization(comboCapitalization->currentIndex()));
    data->style.alignment = int(alignment(Qt::Alignment(data->style.alignment)));
    data->fillChar = PagrexUtils::firstLatin1Char(fillChar->text());
}

