#pragma once

#include <QWidget>

class QCheckBox;
class QDoubleSpinBox;
class PxdLineStyleCombo;
class VemkoColorPicker;

// One border line of a cross-table cell in a row: whether it is drawn, its
// pen style, its width (0 to 10 mm) and its colour. The widget keeps no value
// of its own; the owner binds the four children to its model.
class PxdLineStyleEditor : public QWidget
{
    Q_OBJECT

public:
    explicit PxdLineStyleEditor(QWidget *parent = nullptr);

    QCheckBox *enabledBox() const;
    PxdLineStyleCombo *styleCombo() const;
    QDoubleSpinBox *widthBox() const;
    VemkoColorPicker *colorPicker() const;

private:
    QCheckBox *m_pEnabled;
    PxdLineStyleCombo *m_pStyle;
    QDoubleSpinBox *m_pWidth;
    VemkoColorPicker *m_pColor;
};
