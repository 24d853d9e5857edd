#pragma once

#include <QColor>
#include <QComboBox>

// The toolkit's named colours (the SVG keyword names, in the order
// QColor::colorNames gives them), each entry showing its name with the colour
// as a swatch. The chosen colour is the property `color`.
class PxdColorCombo : public QComboBox
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    explicit PxdColorCombo(QWidget *parent = nullptr);

    // The colour of the current entry; invalid when no entry is current.
    QColor color() const;
    // Makes the first entry of exactly this colour current (several names
    // share a value, the first one wins); a colour no name has leaves the
    // combo without a current entry.
    void setColor(const QColor &color);
};
