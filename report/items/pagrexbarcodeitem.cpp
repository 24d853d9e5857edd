/*
 * Turns an item's value into a barcode with zint, keeps the result as SVG bytes in the item's
 * data, and paints from those bytes on screen, into pixmaps and to the output. Painting does not
 * encode, so updateBarcode() has to run after a change of code or options before the change shows;
 * read() and setDefaultForEditor() end with it for that reason. The definition XML carries the
 * code and the options but not the drawing, which is made anew on reading.
 */
#include "report/items/pagrexbarcodeitem.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/barcodesvgpainter.h"
#include "report/items/pagrexattributereading.h"
#include "report/items/pagrexbarcodedata.h"
#include "report/items/pagrexbarcodesvgplotter.h"

#include <QHash>
#include <QPainter>
#include <QPixmap>
#include <QRegularExpression>
#include <QSvgRenderer>

#include <zint.h>

#include <cstring>

using PagrexAttributeReading::readIfPresent;

const QString PagrexBarcodeItem::kTag = QStringLiteral("barcode");

namespace {

// Twelve digits, as EAN-13 wants them without the check digit: their weighted sum is 84, so the
// thirteenth digit is 6.
const char kDefaultCode[] = "503102187159";
constexpr int kEan = 13;
constexpr int kBindFlag = 2; // zint's BARCODE_BIND
constexpr int kBoxFlag = 4;  // zint's BARCODE_BOX
constexpr float kMaxiCodeScale = 10.0f;

// One slot shared by all barcode items. Being local to the function, it is constructed on first
// use and does not depend on the order in which static objects are set up.
PagrexBarcodeItem::EncodeFunction &encodeFunction()
{
    static PagrexBarcodeItem::EncodeFunction function;
    return function;
}

int encode(zint_symbol *symbol, const QByteArray &code)
{
    const auto *bytes = reinterpret_cast<const unsigned char *>(code.constData());
    const PagrexBarcodeItem::EncodeFunction &function = encodeFunction();
    // An empty slot means zint itself. The length counts UTF-8 bytes, not characters: "ABé" passes
    // 4.
    return function ? function(symbol, bytes, code.size()) : ZBarcode_Encode(symbol, bytes, code.size());
}

// "rrggbb" for zint, from a colour's name without its hash sign.
void copyColor(char *target, const QColor &color)
{
    // Red, "#ff0000", becomes "ff0000"; HexRgb drops any transparency. The target needs room for
    // ten bytes, since qstrncpy() may write up to that limit.
    const QByteArray hex = color.name(QColor::HexRgb).toLatin1().mid(1);
    qstrncpy(target, hex.constData(), 10);
}

// By zint symbology number.
const QHash<int, const char *> &symbologyNames()
{
    static const QHash<int, const char *> kNames = {
        {1, "Code 11"}, {2, "Standard Code 2 of 5"}, {3, "Interleaved 2 of 5"}, {4, "Code 2 of 5 IATA"},
        {6, "Code 2 of 5 Data Logic"}, {7, "Code 2 of 5 Industrial"}, {8, "Code 3 of 9 (Code 39)"},
        {9, "Extended Code 3 of 9 (Code 39+)"}, {13, "EAN"}, {16, "GS1-128 (UCC.EAN-128)"}, {18, "Codabar"},
        {20, "Code 128 (Auto Subset)"}, {21, "Deutshe Post Leitcode"}, {22, "Deutshe Post Identcode"},
        {23, "Code 16K"}, {24, "Code 49"}, {25, "Code 93"}, {28, "Flattermarken"}, {29, "GS1 DataBar-14"},
        {30, "GS1 DataBar Limited"}, {31, "GS1 DataBar Extended"}, {32, "Telepen Alpha"}, {34, "UPC A"},
        {37, "UPC E"}, {40, "PostNet"}, {47, "MSI Plessey"}, {49, "FIM"}, {50, "LOGMARS"},
        {51, "Pharmacode One-Track"}, {52, "PZN"}, {53, "Pharmacode Two-Track"}, {55, "PDF417"},
        {56, "PDF417 Truncated"}, {57, "Maxicode"}, {58, "QR Code"}, {60, "Code 128 (Subset B)"},
        {63, "Australia Post Standard Customer"}, {66, "Australia Post Reply Paid"},
        {67, "Australia Post Routing"}, {68, "Australia Post Redirection"},
        {69, "ISBN (EAN-13 + verification stage)"}, {70, "Royal Mail 4 State (RM4SCC)"}, {71, "Data Matrix"},
        {72, "EAN-14"}, {74, "Codablock-F"}, {75, "NVE-18"}, {76, "Japanese Postal Code"}, {77, "Korea Post"},
        {79, "GS1 DataBar-14 Stacked"}, {80, "GS1 DataBar-14 Stacked Omnidirectional"},
        {81, "GS1 DataBar Expanded Stacked"}, {82, "PLANET"}, {84, "MicroPDF417"}, {85, "USPS OneCode"},
        {86, "Plessey Code"}, {87, "Telepen Numeric"}, {89, "ITF-14"}, {90, "Dutch Post KIX Code"},
        {92, "Aztec Code"}, {93, "DAFT Code"}, {97, "Micro QR Code"}, {98, "HIBC Code 128"},
        {99, "HIBC Code 39"}, {102, "HIBC Data Matrix"}, {104, "HIBC QR Code"}, {106, "HIBC PDF417"},
        {108, "HIBC MicroPDF417"}, {110, "HIBC Codablock-F"}, {112, "HIBC Aztec Code"}, {128, "Aztec Runes"},
        {129, "Code 32"}, {130, "Composite Symbol + EAN linear"}, {131, "Composite Symbol + GS1-128 linear"},
        {132, "Composite Symbol + GS1 DataBar-14 linear"}, {133, "Composite Symbol + GS1 DataBar Limited"},
        {134, "Composite Symbol + GS1 DataBar Extended"}, {135, "Composite Symbol + UPC A linear"},
        {136, "Composite Symbol + UPC E linear"}, {137, "Composite Symbol + GS1 DataBar-14 Stacked"},
        {138, "Composite Symbol + GS1 DataBar-14 Stacked Omn."},
        {139, "Composite Symbol + GS1 DataBar Expanded Stacked"}, {140, "Channel Code"}, {141, "Code One"},
        {142, "Grid Matrix"}, {143, "UPNQR"}};
    return kNames;
}

} // namespace

PagrexBarcodeItem::PagrexBarcodeItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexBarcodeData(definition), parent)
{
    itemData()->tagName = kTag;
}

PagrexBarcodeItem::~PagrexBarcodeItem() = default;

PagrexBarcodeData *PagrexBarcodeItem::barcodeData() const
{
    // The cast holds because the constructor gives PagrexItem a PagrexBarcodeData.
    return static_cast<PagrexBarcodeData *>(itemData());
}

QString PagrexBarcodeItem::symbologyName(int symbology)
{
    // A number missing from the table, such as 5, gives a null string.
    const char *name = symbologyNames().value(symbology, nullptr);
    return name ? QString::fromLatin1(name) : QString();
}

// Returns the function it replaces, so that a caller can put it back later; setting an empty one
// brings back ZBarcode_Encode.
PagrexBarcodeItem::EncodeFunction PagrexBarcodeItem::setEncodeFunction(const EncodeFunction &function)
{
    EncodeFunction previous = encodeFunction();
    encodeFunction() = function;
    return previous;
}

bool PagrexBarcodeItem::isEmpty() const
{
    // Tests the code, not the drawing; updateBarcode() and paintSvg() both rely on it. A single
    // blank already counts as a code.
    return barcodeData()->value().toString().isEmpty();
}

QList<int> PagrexBarcodeItem::availableResources() const
{
    return {PagrexStaticResource, PagrexDataSourceResource, PagrexParameterResource, PagrexTemplateResource,
            PagrexExpressionResource};
}

void PagrexBarcodeItem::setPrimary(const QString &primary)
{
    // Cuts without notice: of 130 characters the last 3 are lost. The drawing stays as it was
    // until updateBarcode() runs.
    barcodeData()->primary = primary.left(PagrexBarcodeData::kPrimaryLength);
}

int PagrexBarcodeItem::optionTwo() const
{
    const PagrexBarcodeData *data = barcodeData();
    // Columns 3 with version 5 give 5, columns 3 with version 0 give 3. Zero means that neither is
    // set, and setUpSymbol() then leaves zint's option alone.
    return data->vers != 0 ? data->vers : data->cols;
}

// Encoding.

void PagrexBarcodeItem::setUpSymbol(zint_symbol *symbol) const
{
    // Expects a symbol fresh from ZBarcode_Create(): options at zero, or colours at black and
    // white, are not copied, so whatever zint put there stays in force.
    const PagrexBarcodeData *data = barcodeData();
    symbol->symbology = data->barcodeType;
    if (data->height != 0)
        symbol->height = data->height;
    if (data->whiteSpace != 0)
        symbol->whitespace_width = data->whiteSpace;
    if (data->borderType == 1)
        symbol->output_options |= kBindFlag;
    else if (data->borderType == 2)
        symbol->output_options |= kBoxFlag;
    // The width goes along only with a border; a width stored beside border type 0 has no effect.
    if (data->borderType > 0)
        symbol->border_width = data->borderWidth;
    if (data->foreColor != QColor(Qt::black))
        copyColor(symbol->fgcolour, data->foreColor);
    if (data->backColor != QColor(Qt::white))
        copyColor(symbol->bgcolour, data->backColor);
    // The one place where a scale is set; the scale in the item's data is not passed to zint.
    if (data->barcodeType == kMaxiCode)
        symbol->scale = kMaxiCodeScale;
    if (optionTwo() != 0)
        symbol->option_2 = optionTwo();
    if (data->mode != 0)
        symbol->option_1 = data->mode;
    else if (data->secure != 0)
        symbol->option_1 = data->secure;
    // Cut again here because the field is public and can be set without setPrimary(). The array's
    // size as the limit also leaves room for the terminator.
    if (!data->primary.isEmpty())
        qstrncpy(symbol->primary, data->primary.left(PagrexBarcodeData::kPrimaryLength).toLatin1().constData(),
                 sizeof symbol->primary);
    if (!data->showText)
        symbol->show_hrt = 0;
    // Set outright, unlike the other options, so zint's initial value does not survive.
    symbol->option_3 = 0;
}

bool PagrexBarcodeItem::updateBarcode()
{
    PagrexBarcodeData *data = barcodeData();
    if (isEmpty()) {
        // Both early exits drop the old drawing, so that a former code is not painted for the
        // present one.
        data->svg.clear();
        return false;
    }
    zint_symbol *symbol = ZBarcode_Create();
    if (!symbol) {
        data->svg.clear();
        return false;
    }
    setUpSymbol(symbol);
    // zint's verdict is not examined: a rejected code leaves a symbol
    // without rows, which plots as its background and border only.
    encode(symbol, data->value().toString().toUtf8());
    // Plotting needs the live symbol, so it comes between encoding and ZBarcode_Delete(). The
    // answer says only that there is a drawing, not that zint accepted the code.
    data->svg = plotSvg(symbol);
    ZBarcode_Delete(symbol);
    return !data->svg.isEmpty();
}

QByteArray PagrexBarcodeItem::plotSvg(const zint_symbol *symbol)
{
    return PagrexBarcodeSvgPlotter(symbol).plot();
}

// Painting.

void PagrexBarcodeItem::paintSvg(QPainter *painter, const QRectF &rect, bool showError) const
{
    const PagrexBarcodeData *data = barcodeData();
    if (isEmpty())
        return;
    // MaxiCode is made of hexagons around a ring, while BarcodeSvgPainter draws only rectangles
    // and texts, so Qt's own renderer takes over. The drawing keeps its proportions and the
    // top-left corner: a square one in a 110 by 50 box becomes 50 by 50. Rotation and showError
    // play no part in this branch.
    if (data->barcodeType == kMaxiCode) {
        QSvgRenderer renderer(data->svg);
        QRectF target = rect;
        target.setSize(QSizeF(renderer.defaultSize()).scaled(rect.size(), Qt::KeepAspectRatio));
        renderer.render(painter, target);
        return;
    }
    QRectF target = rect;
    const bool rotated = data->rotation != 0;
    if (rotated) {
        // Turned about the centre; a quarter turn lays the symbol out in the
        // transposed box, so that the turned symbol fills the item's box.
        painter->save();
        painter->translate(rect.center());
        painter->rotate(data->rotation);
        // 90 and 270 degrees count as quarter turns, 180 does not. In a 110 by 50 box a turn by 90
        // gives the target (-25, -55) with size 50 by 110, which covers 110 by 50 once turned.
        // Other angles such as 45 keep the untransposed size, so corners may leave the box.
        const bool quarter = data->rotation % 180 != 0 && data->rotation % 90 == 0;
        const QSizeF size = quarter ? rect.size().transposed() : rect.size();
        target = QRectF(QPointF(-size.width() / 2, -size.height() / 2), size);
    }
    BarcodeSvgPainter svgPainter(data->svg, painter, target);
    // zint shows Code 93's two check characters only when they are asked for.
    if (data->barcodeType == kCode93 && optionTwo() == 1)
        svgPainter.setTextFilter(QRegularExpression(QStringLiteral(".{2}$")));
    svgPainter.paint(data->showText, showError);
    if (rotated)
        painter->restore();
}

bool PagrexBarcodeItem::markupContent(PagrexMarkupContent &content) const
{
    // Rounding comes before the test, so a box less than half a pixel wide or high gives no
    // picture, and the content stays untouched.
    const QSize size = paintRect().size().toSize();
    if (size.isEmpty())
        return false;
    content.kind = PagrexMarkupContent::PictureContent;
    content.picture = toPixmap(size);
    content.sizedPicture = false;
    return true;
}

QPixmap PagrexBarcodeItem::toPixmap(const QSize &size) const
{
    QPixmap pixmap(size);
    // A new pixmap has undefined contents, and a symbol of other proportions leaves part of it
    // uncovered.
    pixmap.fill(Qt::white);
    QPainter painter(&pixmap);
    paintSvg(&painter, QRectF(0, 0, size.width(), size.height()), true);
    return pixmap;
}

void PagrexBarcodeItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    paintSvg(painter, QRectF(QPointF(0, 0), sceneSize()), true);
    // After the symbol, so that the selection lies on top of it.
    paintSelection(painter);
}

// The designed box, in whole output pixels: a symbol does not stretch.
void PagrexBarcodeItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const PagrexItemData *data = itemData();
    const PagrexUnitConverter &converter = output->unitConverter();
    const QRectF rect(converter.mmToPixel(data->pos.x() + origin.x()), converter.mmToPixel(data->pos.y() + origin.y()),
                      converter.mmToPixel(data->size.width()), converter.mmToPixel(data->size.height()));
    QPainter *painter = output->painter();
    // With showError off, a barcode that failed leaves its box blank here, whereas paint() and
    // toPixmap() show the error text.
    if (painter && output->paintsItems())
        paintSvg(painter, rect, false);
    // Called whether or not anything was painted above, with the same pixel box.
    output->renderItem(this, rect);
}

void PagrexBarcodeItem::setDefaultForEditor()
{
    barcodeData()->setValue(QString::fromLatin1(kDefaultCode), barcodeData()->dataType());
    setSceneSize(QSizeF(110, 50));
    // Last, since it encodes the value set above.
    updateBarcode();
}

void PagrexBarcodeItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    const int resource = itemData()->resource;
    // Static and file values do not go to the evaluator. For the rest it runs before the base
    // class continues with the item's other dynamic properties.
    if (evaluator && resource != PagrexStaticResource && resource != PagrexFileResource)
        evaluator->evaluateBarcodeItem(this);
    PagrexItem::updateDynamicProperties(output, evaluator);
}

// Definition XML.

bool PagrexBarcodeItem::read(PagrexXMLReader *reader)
{
    PagrexItem::read(reader);
    PagrexBarcodeData *data = barcodeData();
    if (reader->hasAttribute(QStringLiteral("barcodeType"))) {
        const QString type = reader->attributeString(QStringLiteral("barcodeType"));
        // Three names are accepted for EAN; other text is read as a number, and toInt() gives 0
        // where it is none.
        const bool ean = type == QLatin1String("EAN") || type == QLatin1String("EAN13") || type == QLatin1String("EANX");
        data->barcodeType = ean ? kEan : type.toInt();
    }
    if (reader->hasAttribute(QStringLiteral("code")))
        data->setValue(reader->attributeString(QStringLiteral("code")), data->dataType());
    // The older name first, so that heightRatio wins when both are there.
    readIfPresent(reader, QStringLiteral("heightFactor"), data->height);
    readIfPresent(reader, QStringLiteral("heightRatio"), data->height);
    readIfPresent(reader, QStringLiteral("whiteSpace"), data->whiteSpace);
    readIfPresent(reader, QStringLiteral("borderType"), data->borderType);
    readIfPresent(reader, QStringLiteral("borderWidth"), data->borderWidth);
    reader->readColorAttribute(QStringLiteral("foreColor"), data->foreColor);
    reader->readColorAttribute(QStringLiteral("backColor"), data->backColor);
    readIfPresent(reader, QStringLiteral("scale"), data->scale);
    readIfPresent(reader, QStringLiteral("rotation"), data->rotation);
    readIfPresent(reader, QStringLiteral("cols"), data->cols);
    readIfPresent(reader, QStringLiteral("vers"), data->vers);
    readIfPresent(reader, QStringLiteral("secure"), data->secure);
    if (reader->hasAttribute(QStringLiteral("primary")))
        setPrimary(reader->attributeString(QStringLiteral("primary")));
    readIfPresent(reader, QStringLiteral("mode"), data->mode);
    readIfPresent(reader, QStringLiteral("showText"), data->showText);
    // Moves the reader to the end tag, after which the item's attributes are gone; each of them
    // has to be read above this line.
    data->text = reader->readElementText(QXmlStreamReader::SkipChildElements);
    // Only now are code and options complete. The result is ignored because a barcode without a
    // code is still a valid definition.
    updateBarcode();
    return !reader->hasError();
}

// Its value comes through the evaluator, from the current rows only.
bool PagrexBarcodeItem::ownDataSourceIds(QStringList &) const
{
    return true;
}

bool PagrexBarcodeItem::write(PagrexXMLWriter *writer)
{
    const PagrexBarcodeData *data = barcodeData();
    writer->writeStartElement(data->tagName);
    PagrexItem::write(writer);
    // Zero is left out because read() keeps a field's default when its attribute is absent. The
    // defaults in PagrexBarcodeData therefore belong to the format: changing one changes what
    // saved definitions mean.
    auto writeIfSet = [writer](const char *name, qint32 value) {
        if (value != 0)
            writer->writeIntAttribute(QString::fromLatin1(name), value);
    };
    writer->writeIntAttribute(QStringLiteral("barcodeType"), data->barcodeType);
    writer->writeAttribute(QStringLiteral("code"), data->value().toString());
    writeIfSet("heightRatio", data->height);
    writeIfSet("whiteSpace", data->whiteSpace);
    if (data->borderType != 0) {
        writer->writeIntAttribute(QStringLiteral("borderType"), data->borderType);
        writer->writeIntAttribute(QStringLiteral("borderWidth"), data->borderWidth);
    }
    if (data->foreColor != QColor(Qt::black))
        writer->writeAttribute(QStringLiteral("foreColor"), data->foreColor.name(QColor::HexRgb));
    if (data->backColor != QColor(Qt::white))
        writer->writeAttribute(QStringLiteral("backColor"), data->backColor.name(QColor::HexRgb));
    // Two decimals survive: 1.256 is written as 1.26.
    if (data->scale != 0.0)
        writer->writeAttribute(QStringLiteral("scale"), QString::number(data->scale, 'f', 2));
    writeIfSet("rotation", data->rotation);
    writeIfSet("cols", data->cols);
    writeIfSet("vers", data->vers);
    writeIfSet("secure", data->secure);
    if (!data->primary.isEmpty())
        writer->writeAttribute(QStringLiteral("primary"), data->primary);
    writeIfSet("mode", data->mode);
    if (!data->showText)
        writer->writeAttribute(QStringLiteral("showText"), QStringLiteral("false"));
    // Text closes the start tag, so attributes have to be written before it.
    writer->writeCharacters(data->text);
    writer->writeEndElement();
    return true;
}
