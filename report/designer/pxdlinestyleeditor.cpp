/*
 * Lays out a check box, a style combo, a width box and a colour picker in one row and gives the
 * owner access to them.
 */
#include "report/designer/pxdlinestyleeditor.h"

#include "report/designer/pxdlinestylecombo.h"
#include "report/designer/vemkocolorpicker.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QHBoxLayout>

PxdLineStyleEditor::PxdLineStyleEditor(QWidget *parent)
    : QWidget(parent)
    , m_pEnabled(new QCheckBox(tr("Enabled"), this))
    , m_pStyle(new PxdLineStyleCombo(this))
    , m_pWidth(new QDoubleSpinBox(this))
    , m_pColor(new VemkoColorPicker(this))
{
    // Two decimals with a step of 0.1 take the arrows from 0.50 to 0.60, while 0.55 can still be
    // typed.
    m_pWidth->setRange(0, 10);
    m_pWidth->setDecimals(2);
    m_pWidth->setSingleStep(0.1);
    m_pWidth->setSuffix(QStringLiteral(" mm"));

    auto *layout = new QHBoxLayout(this);
    // Without this the layout would add the style's default margins around the row.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(3);
    layout->addWidget(m_pEnabled);
    layout->addWidget(m_pStyle);
    layout->addWidget(m_pWidth);
    layout->addWidget(m_pColor);
}

QCheckBox *PxdLineStyleEditor::enabledBox() const
{
    return m_pEnabled;
}

PxdLineStyleCombo *PxdLineStyleEditor::styleCombo() const
{
    return m_pStyle;
}

QDoubleSpinBox *PxdLineStyleEditor::widthBox() const
{
    return m_pWidth;
}

VemkoColorPicker *PxdLineStyleEditor::colorPicker() const
{
    return m_pColor;
}
