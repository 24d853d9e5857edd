#pragma once

#include "report/engine/pagrexitem.h"

#include <QBrush>
#include <QPen>

class PagrexShapeData;

// The common ground of lines, rectangles and ellipses: a pen, a brush, a
// line width in millimetres, per-row colour and width expressions and the
// "fitTo" rule by which an auto-height shape stretches to its section, its
// zone or the page footer. Each kind paints itself.
class PagrexShapeItem : public PagrexItem
{
public:
    PagrexShapeItem(PagrexShapeData *data, QGraphicsItem *parent = nullptr);

    PagrexShapeData *shapeData() const;

    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    // The item's shape when its fill hides what lies below.
    QPainterPath opaqueArea() const override;

    // A line has no brush to read or write.
    virtual bool isLineShape() const;
    virtual void setBrush(const QBrush &brush);
    virtual void setPen(const QPen &pen);

    QPen pen() const;
    QBrush brush() const;

    // "section", "zone", "pfooter"; -1 for any other name.
    static int fitToFromName(const QString &name);
    static QString fitToName(int fitTo);

protected:
    // The kind's own attributes, read and written after the shared ones.
    virtual void readShapeAttributes(PagrexXMLReader *reader);
    virtual void writeShapeAttributes(PagrexXMLWriter *writer);
    // The pen with the line width in the output's pixels; below one pixel
    // it is a cosmetic pen.
    QPen outputPen(PagrexOutput *output) const;
    // The designer's outline: the line width at screen resolution, and a
    // dotted grey frame in place of no pen.
    QPen designerPen() const;
};
