#pragma once

#include "report/engine/pagrexgraphiteminterface.h"
#include "report/engine/pagrexitem.h"

#include <QCoreApplication>

class PagrexGraphData;
class PagrexItemRenderer;

// A custom drawing: the item names a renderer of the definition's renderer
// table (by its type id, else by its class id) and lets it measure and
// paint, handing it a content text, the item's parameters and the data
// source it asks for. Without a renderer the item prints nothing and the
// designer shows a sample bar chart with the item's text.
class PagrexGraphItem : public PagrexItem, public PagrexGraphItemInterface
{
    Q_DECLARE_TR_FUNCTIONS(PagrexGraphItem)

public:
    static const QString kTag; // "graph"

    explicit PagrexGraphItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexGraphItem() override;

    PagrexGraphData *graphData() const;
    // Null when neither the type id nor the class id names one.
    PagrexItemRenderer *renderer() const;

    void setContent(const QString &content) override;
    QString content() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    void adjustSize(PagrexOutput *output) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    bool hasDynamicContent() const override;
    bool isSupportedInSection(int sectionType) const override;

private:
    void paintSampleChart(QPainter *painter, const QRectF &rect);
    void evaluateParameters(PagrexEvaluator *evaluator);
};
