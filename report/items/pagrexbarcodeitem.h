#pragma once

#include "report/engine/pagrexbarcodeiteminterface.h"
#include "report/engine/pagrexitem.h"

#include <QByteArray>
#include <QCoreApplication>

#include <functional>

struct zint_symbol;
class PagrexBarcodeData;
class QPixmap;

// A one- or two-dimensional barcode. The code comes from the fixed text, a
// data-source column, a report parameter, an expression or a template; the
// zint library encodes it, plotSvg() turns the symbol into a small SVG
// drawing kept in the data, and that drawing is painted on the designer's
// canvas, on every painting output and into pixmaps for the markup outputs.
// The drawing is rebuilt whenever the code changes, never stored.
class PagrexBarcodeItem : public PagrexItem, public PagrexBarcodeItemInterface
{
    Q_DECLARE_TR_FUNCTIONS(PagrexBarcodeItem)

public:
    static const QString kTag; // "barcode"
    static constexpr int kMaxiCode = 57;
    static constexpr int kCode93 = 25;

    explicit PagrexBarcodeItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexBarcodeItem() override;

    PagrexBarcodeData *barcodeData() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    bool isEmpty() const override;
    QList<int> availableResources() const override;
    // The symbol drawn at the size of its paint rectangle.
    bool markupContent(PagrexMarkupContent &content) const override;

    // Encodes the value with the item's settings and keeps the drawing;
    // false when there is none (an empty code is not encoded at all).
    bool updateBarcode() override;
    QPixmap toPixmap(const QSize &size) const override;
    // Paints the drawing into the rectangle, turned by the rotation about
    // its centre. Where errors are shown, a missing drawing says so.
    void paintSvg(QPainter *painter, const QRectF &rect, bool showError) const;

    void setPrimary(const QString &primary);

    // Display name of a zint symbology; empty for numbers without one.
    static QString symbologyName(int symbology);
    // The drawing of an encoded symbol; empty when a colour is malformed.
    static QByteArray plotSvg(const zint_symbol *symbol);

    // Every encoding goes through this function, zint's own unless a test
    // puts another in; an empty function restores zint's. Returns the one before.
    using EncodeFunction = std::function<int(zint_symbol *, const unsigned char *, int)>;
    static EncodeFunction setEncodeFunction(const EncodeFunction &function);

private:
    void setUpSymbol(zint_symbol *symbol) const;
    int optionTwo() const;
};
