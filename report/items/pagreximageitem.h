#pragma once

#include "report/engine/pagreximageiteminterface.h"
#include "report/engine/pagrexitem.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QPointF>

class PagrexImageData;
class QRectF;
class QSizeF;

// A picture: raster or SVG, stored in the definition (written back as PNG
// in Base64), read from a file (named there or by a column), taken from a
// column (the hexadecimal text of compressed picture bytes the program
// keeps in the database), from a report parameter, or downloaded from a
// URL (given there or by a column). It is scaled into its rectangle by its
// aspect mode, placed by its alignment, and handed to the HTML outputs as
// an embedded PNG.
class PagrexImageItem : public PagrexItem, public PagrexImageItemInterface
{
    Q_DECLARE_TR_FUNCTIONS(PagrexImageItem)

public:
    static const QString kTag; // "image"

    explicit PagrexImageItem(PagrexDef *definition, QGraphicsItem *parent = nullptr);
    ~PagrexImageItem() override;

    PagrexImageData *imageData() const;

    void paint(QPainter *painter, const QStyleOptionGraphicsItem *option, QWidget *widget) override;
    void paintToOutput(PagrexOutput *output, const QPointF &origin) override;
    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
    bool ownDataSourceIds(QStringList &ids) const override;
    void setDefaultForEditor() override;
    void updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator) override;
    void loadContent() override;
    QList<int> availableResources() const override;
    bool markupContent(PagrexMarkupContent &content) const override;

    // Loads the pixmap or the SVG document from the item's source. False
    // only when a Base64 or SVG file cannot be read; a picture that does
    // not decode leaves the pixmap null.
    bool loadImage(PagrexEvaluator *evaluator) override;
    // "<div …><img src=\"data:image/png;base64,…\" …/></div>", or an
    // "Invalid image" comment without a picture.
    QByteArray toHtml() const override;
    // The pixmap saved as PNG, in Base64.
    QByteArray pngBase64() const;
    // Where a picture of size s lies in r by the item's alignment.
    QPointF alignedTopLeft(const QRectF &r, const QSizeF &s) const;
    // Keeping by expanding grows the item with its picture.
    void setAspectRatioMode(int mode);

private:
    void loadFromColumn();
    bool loadFromFile(PagrexEvaluator *evaluator);
    void loadFromParameter();
    void loadFromUrl();
    void paintSvg(QPainter *painter, const QPointF &topLeft, const QSizeF &bounds) const;
};
