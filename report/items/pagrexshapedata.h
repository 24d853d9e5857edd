#pragma once

#include "report/engine/pagrexitemdata.h"

#include <QBrush>
#include <QLineF>
#include <QPen>
#include <QPointF>

// What lines, rectangles and ellipses hold beyond every item's data: the
// outline, the fill, a line width in millimetres and the expressions that
// recolour them per row. The fitTo rule of the item data applies with
// autoHeight.
class PagrexShapeData : public PagrexItemData
{
public:
    PagrexShapeData(int itemType, PagrexDef *reportDef);
    ~PagrexShapeData() override;

    // Reading sets it from "lineWidth", which is 0 (a cosmetic pen) when absent.
    double lineWidth = 0.2;
    QPen pen;
    QBrush brush;
    QString dynFillColor;
    QString dynLineColor;
    QString dynLineWidth;
};

// Corner radii in output pixels, absolute size.
class PagrexRectData : public PagrexShapeData
{
public:
    explicit PagrexRectData(PagrexDef *reportDef = nullptr);
    ~PagrexRectData() override;

    qint32 roundX = 0;
    qint32 roundY = 0;
};

class PagrexEllipseData : public PagrexShapeData
{
public:
    explicit PagrexEllipseData(PagrexDef *reportDef = nullptr);
    ~PagrexEllipseData() override;
};

// pos of the item data is the start point; the line runs to toPos.
class PagrexLineData : public PagrexShapeData
{
public:
    explicit PagrexLineData(PagrexDef *reportDef = nullptr);
    ~PagrexLineData() override;

    QPointF toPos;    // millimetres
    QLineF line;      // item coordinates, scene pixels
    QLineF storedLine; // before an edit, for undo
};
