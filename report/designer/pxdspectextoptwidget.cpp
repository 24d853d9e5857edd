#include "report/designer/pxdspectextoptwidget.h"

#include "report/designer/pxdspectextoptwidgetui.h"

#include "report/engine/pagrexutils.h"
#include "report/items/pagrexlabeldata.h"
#include "report/items/pagrexlabelitem.h"

struct PxdSpecTextOptWidget::Form : Ui::PxdSpecTextOptWidget
{
};

PxdSpecTextOptWidget::PxdSpecTextOptWidget(QWidget *parent)
    : QWidget(parent)
    , m_form(new Form)
{
    m_form->setupUi(this);
}

PxdSpecTextOptWidget::~PxdSpecTextOptWidget() = default;

void PxdSpecTextOptWidget::setVerticalAlignment(Qt::Alignment alignment)
{
    m_form->comboVAlign->setCurrentIndex(PagrexUtils::verticalAlignmentToIndex(alignment));
}

Qt::Alignment PxdSpecTextOptWidget::alignment(Qt::Alignment current) const
{
    Qt::Alignment result = PagrexUtils::verticalAlignmentFromIndex(m_form->comboVAlign->currentIndex());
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
    m_form->spRotation->setValue(data->rotation);
    const QFont &font = data->style.font;
    m_form->spSpacing->setValue(font.letterSpacingType() == QFont::AbsoluteSpacing ? qRound(font.letterSpacing()) : 0);
    m_form->comboCapitalization->setCurrentIndex(int(data->style.font.capitalization()));
    setVerticalAlignment(Qt::Alignment(data->style.alignment));
    m_form->fillChar->setText(data->fillChar.isNull() ? QString() : QString(data->fillChar));
}

void PxdSpecTextOptWidget::applyToItem(PagrexLabelItem *item) const
{
    PagrexLabelData *data = item->labelData();
    data->rotation = m_form->spRotation->value();
    data->style.font.setLetterSpacing(QFont::AbsoluteSpacing, m_form->spSpacing->value());
    data->style.font.setCapitalization(QFont::Capitalization(m_form->comboCapitalization->currentIndex()));
    data->style.alignment = int(alignment(Qt::Alignment(data->style.alignment)));
    data->fillChar = PagrexUtils::firstLatin1Char(m_form->fillChar->text());
}

int PxdSpecTextOptWidget::charLength() const
{
    return m_form->spCharLength->value();
}

void PxdSpecTextOptWidget::setCharLength(int length)
{
    m_form->spCharLength->setValue(length);
}
