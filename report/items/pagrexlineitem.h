#pragma once

#include "report/items/pagrexshapeitem.h"

#include <QLineF>

class PagrexLineData;

// A straight line between two points. It has no rectangle: the definition
// keeps its ends ("fromX", "fromY", "toX", "toY"), the designer edits them
// by two end handles (8 and 9), and with autoHeight its lower end stretches
// to the section, the zone or the page footer.
class PagrexLineItem : public PagrexShapeItem
{
public:
    static const QString kTag; // "line"

    explicit PagrexLineItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);

    PagrexLineData *lineData() const;

    // In item coordinates (scene pixels).
    QLineF line() const;
    void setLine(const QLineF &line);
    QLineF storedLine() const;
    QPointF toPos() const;
    void setToX(double mm);
    void setToY(double mm);

    bool isLineShape() const override;
    void setPen(const QPen &pen) override;
    bool hasRectGeometry() const override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    // A new line is drawn with the mouse; there is nothing to preset.
    void setDefaultForEditor() override;
    void updateSceneGeometry() override;
    void updateMetricGeometry() override;
    void updateSceneSize() override;
    void updateScenePos() override;
    void storeGeometry() override;
    void applyZoneOffset() override;
    void removeZoneOffset() override;
    void paintSelection(QPainter *painter) override;
    QRectF handleRect(int handle, const QSizeF &sceneSize) const override;
    void afterSnap(const QPointF &snapped) override;

    // A band around the line, so that only clicks near it select it.
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

protected:
    void readShapeAttributes(PagrexXMLReader *reader) override;
    void writeShapeAttributes(PagrexXMLWriter *writer) override;
    // An end handle drags its end alone; Ctrl drags the whole line.
    void mouseMoveEvent(QGraphicsSceneMouseEvent *event) override;

private:
    void fitEnds(PagrexOutput *output, QPointF &p1, QPointF &p2) const;

    QPointF m_moveOffset; // the last snapped position while the line is dragged
};
