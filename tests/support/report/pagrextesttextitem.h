#pragma once

#include "report/engine/pagrexitem.h"

#include <QString>
#include <QStringList>

class PagrexDef;

// A minimal item kind for engine tests: plain box geometry, paints its text
// in its rectangle. It reads its id, resource, template mark, print
// condition, box, zone and break switches through the reader's attribute
// operations and its text from the element's content; its dynamic update
// evaluates that text. The text is a list of lines separated by "|", each
// lineHeight millimetres high: with autoHeight the item is as tall as its
// lines, with canBreak it prints the lines that fit and continues with the
// rest on later pages. typeCode lets it pose as another kind. Counts live
// instances so tests can see deletions.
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
    void adjustSize(PagrexOutput *output) override;
    void paintContinuation(PagrexOutput *output, const QPointF &origin) override;
    double nextPieceHeight(double available, PagrexOutput *output) override;
    bool hasContinuation() const override;
    bool isEmpty() const override;
    void runAssignments(PagrexEvaluator *evaluator) override;
    // Its text is evaluated for the current rows only.
    bool ownDataSourceIds(QStringList &ids) const override;
    // Its evaluated text, in the markup outputs' default style.
    bool markupContent(PagrexMarkupContent &content) const override;

    // The text after the last dynamic update.
    QString evaluatedText() const { return m_evaluatedText; }
    void setEmpty(bool empty) { m_empty = empty; }
    int assignmentRuns() const { return m_assignmentRuns; }
    // The lines of the last piece painted, joined by "|".
    QString paintedText() const { return m_paintedText; }
    int continuationPaints() const { return m_continuationPaints; }
    double lineHeight() const { return m_lineHeight; }

private:
    // The lines the next paint takes, and moves past them.
    QString takePiece(int &lineCount);

    static int s_liveCount;
    QString m_evaluatedText;
    QStringList m_lines;
    int m_nextLine = 0;
    int m_pieceLines = -1; // -1: every line left
    double m_lineHeight = 5;
    QString m_paintedText;
    int m_continuationPaints = 0;
    bool m_empty = false;
    int m_assignmentRuns = 0;
};
