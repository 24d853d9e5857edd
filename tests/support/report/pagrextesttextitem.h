#pragma once

#include "report/engine/pagrexitem.h"

#include <QString>

class PagrexDef;

// A minimal item kind for engine tests: plain box geometry, paints its text
// in its rectangle. Counts live instances so tests can see deletions.
class PagrexTestTextItem : public PagrexItem
{
public:
    static constexpr int kType = 0x200f1;
    static const QString kTag; // "testtext"

    explicit PagrexTestTextItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexTestTextItem() override;

    // Registers the "testtext" creator in the item table.
    static void registerKind();
    static int liveCount();

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    QSizeF printSize() const override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    void setDefaultForEditor() override;
    void updateMetricGeometry() override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;

private:
    static int s_liveCount;
};
