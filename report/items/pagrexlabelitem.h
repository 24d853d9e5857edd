#pragma once

#include "report/engine/pagrexitem.h"

#include <QCoreApplication>
#include <QFont>
#include <QRectF>

class PagrexLabelData;
class QPainter;

// A fixed text in one font, colour and alignment, optionally rotated,
// word-wrapped, filled, translated and restyled per row by its conditional
// format. The field item builds on it.
class PagrexLabelItem : public PagrexItem
{
    Q_DECLARE_TR_FUNCTIONS(PagrexLabelItem)

public:
    static const QString kTag; // "label"

    // Only a label's type code makes label data here; a field brings its own.
    PagrexLabelItem(int itemType, PagrexDef *definition, QGraphicsItem *parent = nullptr,
                    PagrexLabelData *data = nullptr);
    explicit PagrexLabelItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);

    PagrexLabelData *labelData() const;

    QString text() const override;
    void setText(const QString &text, const QString &language = QString()) override;
    void adjustSize(PagrexOutput *output) override;
    void adjustSizeInDesigner() override;
    bool isEmpty() const override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    void runAssignments(PagrexEvaluator *evaluator) override;
    // The printed text in the label's current style.
    bool markupContent(PagrexMarkupContent &content) const override;

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;

    virtual void readChildElements(PagrexXMLReader *reader);
    virtual void writeChildElements(PagrexXMLWriter *writer);
    virtual void saveStyle();
    virtual void restoreStyle();
    virtual void readFieldAttributes(PagrexXMLReader *reader);
    virtual void writeFieldAttributes(PagrexXMLWriter *writer);
    virtual void rotatePainter(QPainter *painter, const QPointF &topLeft, const QSizeF &textSize);
    // Bounding rectangle of the text in scene pixels, and on an output.
    virtual QRectF designerTextRect() const;
    virtual QRectF outputTextRect(PagrexOutput *output) const;

    QFont &font();
    // What the item prints: a label's text, a field's formatted value.
    QString displayText() const;

protected:
    int textFlags() const;
    QString currentLanguage() const;
    // The designer frame, text and selection; a field frames and names itself its own way.
    void paintInDesigner(QPainter *painter, const QPen &framePen, double fontRatio, const QString &shown);

private:
    void readLabelAttributes(PagrexXMLReader *reader);
    void readContent(PagrexXMLReader *reader, bool withParameters);
    void writeLabelAttributes(PagrexXMLWriter *writer);
    void applyRowStyle(PagrexEvaluator *evaluator);
};
