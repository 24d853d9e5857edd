#pragma once

#include "report/engine/pagrexfielditeminterface.h"
#include "report/items/pagrexlabelitem.h"

class PagrexFieldData;

// A label whose text is a reference (column, parameter, variable, system
// variable, expression or template): it prints the reference's value per
// row, formatted with its number and date options, optionally hiding a
// value that repeats the one printed before.
class PagrexFieldItem : public PagrexLabelItem, public PagrexFieldItemInterface
{
    Q_DECLARE_TR_FUNCTIONS(PagrexFieldItem)

public:
    static const QString kTag; // "field"

    explicit PagrexFieldItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);

    PagrexFieldData *fieldData() const;
    PagrexFieldItemInterface *fieldInterface() override { return this; }

    QList<int> availableResources() const override;
    bool isEmpty() const override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    void readFieldAttributes(PagrexXMLReader *reader) override;
    void writeFieldAttributes(PagrexXMLWriter *writer) override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    // A label's, and for numeric fields the value and its number format.
    bool markupContent(PagrexMarkupContent &content) const override;

    void formatValue() override;
    QString fieldDisplayText() const override;
    void clearLastText() override;
    void restoreDesignedStyle() override;
    void applyFormatRole(int role, const QVariant &value) override;
};
