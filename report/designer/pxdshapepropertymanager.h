#pragma once

#include "report/designer/pxdpropertymanager.h"

#include <QBrush>
#include <QColor>
#include <QPen>

class QAction;
class QDoubleSpinBox;
class PxdFillPatternCombo;
class PxdLineStyleCombo;

// The "Shape properties" tool bar: line style, line width in millimetres,
// line colour, fill pattern and fill colour of lines, rectangles and
// ellipses. A change becomes the current pen or brush and goes to every
// selected shape; a new shape takes the current brush and width, and the
// line being drawn follows pen(). Its controls stay disabled until a shape
// is selected or inserted.
class PxdShapePropertyManager : public PxdPropertyManager
{
    Q_OBJECT

public:
    explicit PxdShapePropertyManager(QObject *parent = nullptr);

    // The current pen; its width is the box's millimetres in screen pixels.
    QPen pen() const { return m_pen; }
    QBrush brush() const { return m_brush; }
    QColor lineColorValue() const { return m_lineColor; }
    QColor fillColorValue() const { return m_fillColor; }
    PxdLineStyleCombo *lineStyleCombo() const { return m_pLineStyle; }
    PxdFillPatternCombo *fillPatternCombo() const { return m_pFillPattern; }
    QDoubleSpinBox *lineWidthBox() const { return m_pLineWidth; }
    QAction *lineColorAction() const { return m_pLineColor; }
    QAction *fillColorAction() const { return m_pFillColor; }

public slots:
    void setEnabled(bool enabled) override;
    void buildToolBar(QToolBar *toolBar) override;
    void applyToItem(PagrexItem *item, int code) override;
    void loadFromItem(PagrexItem *item) override;
    void resetToDefaults() override;

    void lineStyle(int idx);
    void lineWidth(double w);
    void lineColor();
    void fillPattern(int idx);
    void fillColor();

private:
    void showLineColor(const QColor &color);
    void showFillColor(const QColor &color);
    // The box's value without passing a change; the pen's width follows.
    void showLineWidth(double mm);

    QAction *m_pLineColor = nullptr;
    QAction *m_pFillColor = nullptr;
    PxdLineStyleCombo *m_pLineStyle = nullptr;
    PxdFillPatternCombo *m_pFillPattern = nullptr;
    QDoubleSpinBox *m_pLineWidth = nullptr;
    QPen m_pen;
    QBrush m_brush;
    QColor m_lineColor;
    QColor m_fillColor;
    bool m_bShowing = false;
};
