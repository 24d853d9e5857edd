#pragma once

#include "report/engine/pagrexitem.h"

#include <QString>

class PagrexDef;

// A minimal item kind for engine tests: plain box geometry, paints its text
// in its rectangle. It reads its id, resource, template mark, print
// condition and box through the reader's attribute operations and its text
// from the element's content; its dynamic update evaluates that text.
// Counts live instances so tests can see deletions.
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
    bool isEmpty() const override;
    void runAssignments(PagrexEvaluator *evaluator) override;

    // The text after the last dynamic update.
    QString evaluatedText() const { return m_evaluatedText; }
    void setEmpty(bool empty) { m_empty = empty; }
    int assignmentRuns() const { return m_assignmentRuns; }

private:
    static int s_liveCount;
    QString m_evaluatedText;
    bool m_empty = false;
    int m_assignmentRuns = 0;
};
