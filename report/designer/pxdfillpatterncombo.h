#pragma once

#include <QComboBox>

// The brush styles as a fixed list of 19 entries; the position is the value.
// Positions 0 to 14 are the toolkit's brush styles of the same number (no
// brush to diagonal cross); 15 to 18 name the gradients and the texture,
// which have no style of their own, so every user maps them to no brush.
// Users connect activated(int) and read or set currentIndex.
class PxdFillPatternCombo : public QComboBox
{
    Q_OBJECT

public:
    explicit PxdFillPatternCombo(QWidget *parent = nullptr);
};
