#pragma once

#include <QWidget>

// The thin bar under a design section that the user drags to change the
// section's height. While a button is held it reports the pointer's y in its
// own coordinates (negative above its top edge); it keeps no start point and
// never moves itself.
class PxdResizerBar : public QWidget
{
    Q_OBJECT

public:
    explicit PxdResizerBar(QWidget *parent = nullptr);

signals:
    void barDragged(int d);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};
