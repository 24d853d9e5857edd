/*
 * Loads a picture from one of several sources, keeps it as a pixmap or as SVG bytes, and draws,
 * saves and exports what it holds. loadImage() chooses the loader by the item's resource, and the
 * loaders for columns, files and parameters then choose the decoding by its format. read() loads
 * at once the sources that need no row; the others wait for updateDynamicProperties(), which hands
 * the item to the evaluator. Painting, HTML and markup never load anything themselves, so they
 * show whatever the last load left behind.
 */
#include "report/items/pagreximageitem.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexhttpclient.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexoutput.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexutils.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagreximagedata.h"

#include "bounded/boundedimage.h"
#include "bounded/boundedinflater.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

const QString PagrexImageItem::kTag = QStringLiteral("image");

namespace {

// Column values reach the item as text from SQL sources and as bytes from others.
QByteArray columnBytes(const QVariant &value)
{
    // Hexadecimal and Base64 text is plain ASCII, so Latin-1 carries it over unchanged.
    return value.type() == QVariant::ByteArray ? value.toByteArray() : value.toString().toLatin1();
}

bool isColumnText(const QVariant &value)
{
    return value.type() == QVariant::ByteArray || value.type() == QVariant::String;
}

// The program keeps pictures as hexadecimal text of a qCompress stream;
// the data is foreign, so it is unpacked under the picture cap.
QByteArray unpackHex(const QByteArray &hex)
{
    if (hex.isEmpty())
        return QByteArray();
    // fromHex() skips characters that are not hexadecimal digits, so line breaks in the stored
    // text do no harm.
    return boundedUncompress(QByteArray::fromHex(hex), InflateCap::kPicture);
}

QPixmap pictureFromBase64(const QByteArray &text)
{
    // fromBase64() skips characters outside its alphabet, so indentation or line breaks around the
    // text do not matter.
    return boundedPixmap(QByteArray::fromBase64(text));
}

} // namespace

PagrexImageItem::PagrexImageItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexItem(new PagrexImageData(definition), parent)
{
    // write() uses this tag as the element name.
    itemData()->tagName = kTag;
}

PagrexImageItem::~PagrexImageItem() = default;

PagrexImageData *PagrexImageItem::imageData() const
{
    // The constructor hands the base a PagrexImageData, which is what makes this unchecked cast
    // valid.
    return static_cast<PagrexImageData *>(itemData());
}

QList<int> PagrexImageItem::availableResources() const
{
    return {PagrexStaticResource, PagrexDataSourceResource, PagrexFileFromDataSourceResource, PagrexFileResource,
            PagrexUrlFromDataSourceResource, PagrexUrlResource, PagrexParameterResource};
}

void PagrexImageItem::setAspectRatioMode(int mode)
{
    imageData()->aspectRatioMode = mode;
    // Any other mode clears the flag, even if it was set by other means. read() puts the mode
    // straight into the data and so does not pass through here.
    imageData()->autoHeight = mode == Qt::KeepAspectRatioByExpanding;
}

void PagrexImageItem::setDefaultForEditor()
{
    setSceneSize(QSizeF(60, 60));
}

// Loading.

bool PagrexImageItem::loadImage(PagrexEvaluator *evaluator)
{
    PagrexImageData *data = imageData();
    // Emptied first, so that a source that fails does not leave the picture of an earlier row. A
    // stored raster picture needs its text set anew before each further call, because the first
    // call uses the text up.
    data->pixmap = QPixmap();
    switch (data->resource) {
    case PagrexStaticResource:
        if (data->format == PagrexImageData::SvgDocument) {
            // After the first load the text is empty; the check keeps a second call from wiping
            // the SVG bytes already held.
            if (!data->text.isEmpty())
                data->svgData = data->text.toUtf8();
        } else {
            data->pixmap = pictureFromBase64(data->text.toLatin1());
        }
        // The pixmap holds the picture from now on; it is written back as PNG.
        data->text.clear();
        return true;
    case PagrexDataSourceResource:
        loadFromColumn();
        return true;
    case PagrexFileResource:
    case PagrexFileFromDataSourceResource:
        return loadFromFile(evaluator);
    case PagrexParameterResource:
        loadFromParameter();
        return true;
    case PagrexUrlResource:
    case PagrexUrlFromDataSourceResource:
        loadFromUrl();
        return true;
    default:
        return true;
    }
}

// Format 0 holds the hex of the packed picture, format 1 the hex of packed
// Base64 text of that hex, format 2 an SVG document.
void PagrexImageItem::loadFromColumn()
{
    PagrexImageData *data = imageData();
    // An SVG document in a column is taken as it stands, neither hexadecimal nor packed.
    if (data->format == PagrexImageData::SvgDocument) {
        data->svgData = columnBytes(data->value());
        // The value is emptied once its bytes are in svgData; its data type is kept.
        data->setValue(QVariant(), data->dataType());
        return;
    }
    // Peels off the outer layer: hexadecimal, unpack, Base64. What is left is the hexadecimal text
    // of format 0, and it is stored back as the value, so the code below handles both formats
    // alike. Each call therefore needs a fresh column value.
    if (data->format == PagrexImageData::Base64Text && isColumnText(data->value()))
        data->setValue(QByteArray::fromBase64(unpackHex(columnBytes(data->value()))), data->dataType());
    // Read only now, after the step above may have replaced it. A value that is neither text,
    // bytes nor a pixmap, a null column included, leaves the pixmap null.
    const QVariant value = data->value();
    if (isColumnText(value))
        data->pixmap = boundedPixmap(unpackHex(columnBytes(value)));
    else if (value.canConvert<QPixmap>())
        data->pixmap = value.value<QPixmap>();
}

bool PagrexImageItem::loadFromFile(PagrexEvaluator *evaluator)
{
    PagrexImageData *data = imageData();
    // A fixed file is named by the item's text, a file from a column by the current value.
    QString name = data->resource == PagrexFileResource ? data->text : data->value().toString();
    PagrexUtils::expandFilePathPlaceholders(name);
    // A '$' marks a name the evaluator has to fill in. The result may bring placeholders of its
    // own, hence the second expansion. Without an evaluator, as when called from read(), the name
    // is used with its '$'.
    if (evaluator && name.contains(QLatin1Char('$'))) {
        evaluator->evaluate(name);
        PagrexUtils::expandFilePathPlaceholders(name);
    }
    if (data->format == PagrexImageData::ImageBytes) {
        data->pixmap = boundedPixmapFile(name);
        return true;
    }
    QString text;
    if (!PagrexUtils::readTextFile(name, text))
        return false;
    // A Base64 file holds the picture bytes directly, without the hexadecimal and packing layers
    // of a column.
    if (data->format == PagrexImageData::Base64Text)
        data->pixmap = pictureFromBase64(text.toLatin1());
    else
        data->svgData = text.toUtf8();
    return true;
}

void PagrexImageItem::loadFromParameter()
{
    PagrexImageData *data = imageData();
    // An unknown parameter leaves the pixmap null, as loadImage() has just reset it.
    if (!data->reportDef || !data->reportDef->parameters().contains(data->text))
        return;
    const QVariant value = data->reportDef->parameters().value(data->text);
    switch (data->format) {
    // In this format a string parameter is a file name, not picture content. A pixmap is taken
    // over directly, and other types give no picture.
    case PagrexImageData::ImageBytes:
        if (value.type() == QVariant::String)
            data->pixmap = boundedPixmapFile(value.toString());
        else if (value.type() == QVariant::Pixmap)
            data->pixmap = value.value<QPixmap>();
        break;
    case PagrexImageData::Base64Text:
        data->pixmap = pictureFromBase64(value.toString().toLatin1());
        break;
    default:
        data->svgData = value.toString().toUtf8();
        break;
    }
}

void PagrexImageItem::loadFromUrl()
{
    PagrexImageData *data = imageData();
    const QString url = data->resource == PagrexUrlResource ? data->text : data->value().toString();
    PagrexHttpClient client;
    client.download(url);
    // The format is not consulted: what a URL delivers is decoded as a raster picture. The bytes
    // are fetched right after download(), so this relies on that call returning only when the
    // transfer is over.
    data->pixmap = boundedPixmap(client.data());
    client.clearData();
}

void PagrexImageItem::loadContent()
{
    // Without an evaluator a file name containing '$' is not evaluated.
    loadImage(nullptr);
}

void PagrexImageItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    PagrexImageData *data = imageData();
    if (data->resource == PagrexStaticResource) {
        // Loading again would find the text gone and lose the pixmap, so it happens only while
        // there is none. An SVG picture has no pixmap and comes through here each time;
        // loadImage() then keeps its bytes.
        if (data->pixmap.isNull())
            loadImage(evaluator);
        return;
    }
    // A plain file name was loaded with the definition, once.
    if (data->resource == PagrexFileResource && !data->text.contains(QLatin1Char('$')))
        return;
    // What remains depends on the row or on evaluation: columns, parameters, URLs and file names
    // with '$'. Without an evaluator the picture loaded earlier stays.
    if (evaluator)
        evaluator->evaluateImageItem(this);
    PagrexItem::updateDynamicProperties(output, evaluator);
}

// Definition XML.

bool PagrexImageItem::read(PagrexXMLReader *reader)
{
    // The switch at the end depends on the resource, which is not set in this function, so the
    // base has to read first.
    PagrexItem::read(reader);
    PagrexImageData *data = imageData();
    // A missing or unknown word keeps the mode the data already has, while transformMode below
    // falls back to fast for anything but "smooth".
    const QString aspect = reader->attributeString(QStringLiteral("aspectRatio"));
    if (aspect == QLatin1String("keep"))
        data->aspectRatioMode = Qt::KeepAspectRatio;
    else if (aspect == QLatin1String("expand"))
        data->aspectRatioMode = Qt::KeepAspectRatioByExpanding;
    else if (aspect == QLatin1String("ignore"))
        data->aspectRatioMode = Qt::IgnoreAspectRatio;
    data->transformMode = reader->attributeString(QStringLiteral("transformMode")) == QLatin1String("smooth")
        ? Qt::SmoothTransformation : Qt::FastTransformation;
    // Both words and digits are accepted. write() puts out the digit: Base64Text is saved as "1"
    // and read back here as the same format.
    const QString format = reader->attributeString(QStringLiteral("format"));
    if (format == QLatin1String("bin") || format == QLatin1String("0"))
        data->format = PagrexImageData::ImageBytes;
    else if (format == QLatin1String("b64") || format == QLatin1String("1"))
        data->format = PagrexImageData::Base64Text;
    else if (format == QLatin1String("svg") || format == QLatin1String("2"))
        data->format = PagrexImageData::SvgDocument;
    data->htmlWidth = reader->attributeString(QStringLiteral("htmlWidth")).toLatin1();
    data->htmlHeight = reader->attributeString(QStringLiteral("htmlHeight")).toLatin1();
    data->alignment = reader->readAlignment();
    // Has to follow the last attribute, since reading the text moves the reader on to the end
    // element, where the attributes are no longer available.
    data->text = reader->readElementText(QXmlStreamReader::SkipChildElements);
    // These four need no row and are loaded now. The column kinds have no value yet and wait for
    // updateDynamicProperties().
    switch (data->resource) {
    case PagrexStaticResource:
    case PagrexFileResource:
    case PagrexParameterResource:
    case PagrexUrlResource:
        loadImage(nullptr);
        break;
    default:
        break;
    }
    return !reader->hasError();
}

// A picture from a column is the current row's, which the evaluator hands over.
bool PagrexImageItem::ownDataSourceIds(QStringList &) const
{
    return true;
}

bool PagrexImageItem::write(PagrexXMLWriter *writer)
{
    const PagrexImageData *data = imageData();
    writer->writeStartElement(data->tagName);
    PagrexItem::write(writer);
    // Indexed by Qt's own numbers: ignore is 0, keep 1, expand 2. The bound keeps a stray value
    // inside the array, so 5 would be written as "expand".
    static const char *const kAspectNames[] = {"ignore", "keep", "expand"};
    const int aspect = qBound(0, int(data->aspectRatioMode), 2);
    writer->writeAttribute(QStringLiteral("aspectRatio"), QString::fromLatin1(kAspectNames[aspect]));
    // Left out for the fast mode, which read() assumes when the attribute is missing.
    if (data->transformMode == Qt::SmoothTransformation)
        writer->writeAttribute(QStringLiteral("transformMode"), QStringLiteral("smooth"));
    writer->writeIntAttribute(QStringLiteral("format"), data->format);
    writer->writeAlignment(data->alignment);
    if (!data->htmlWidth.isEmpty())
        writer->writeAttribute(QStringLiteral("htmlWidth"), QString::fromLatin1(data->htmlWidth));
    if (!data->htmlHeight.isEmpty())
        writer->writeAttribute(QStringLiteral("htmlHeight"), QString::fromLatin1(data->htmlHeight));
    // Loading dropped the text, so the content is rebuilt from what the item holds now. Text may
    // only follow the last attribute, because it closes the start tag.
    if (data->resource == PagrexStaticResource) {
        if (data->format == PagrexImageData::SvgDocument)
            writer->writeCharacters(QString::fromUtf8(data->svgData));
        else
            writer->writeCharacters(QString::fromLatin1(pngBase64()));
    } else if (data->resource >= PagrexDataSourceResource && data->resource <= PagrexUrlFromDataSourceResource) {
        // For the other sources the text is the reference itself and goes back unchanged. The
        // range test depends on the numeric order of the resource constants.
        writer->writeCharacters(data->text);
    }
    writer->writeEndElement();
    return true;
}

// HTML.

QByteArray PagrexImageItem::pngBase64() const
{
    const QPixmap &pixmap = imageData()->pixmap;
    // An empty result makes write() leave the element without content.
    if (pixmap.isNull())
        return QByteArray();
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    pixmap.save(&buffer, "PNG");
    return png.toBase64();
}

QByteArray PagrexImageItem::toHtml() const
{
    const PagrexImageData *data = imageData();
    // A picture held only as SVG counts as missing here, because the pixmap alone is embedded.
    if (data->pixmap.isNull())
        return QStringLiteral("<!-- Invalid image. Item ID: %1 -->").arg(data->id()).toLatin1();
    QByteArray html = "<div style=\"margin-top: 10px; margin-bottom: 10px;\" align=\"{IMG_ALIGN}\">"
                      "<img src=\"data:image/png;base64,{IMG_BASE64}\" {IMG_WIDTH} {IMG_HEIGHT}/></div>";
    const int align = data->alignment;
    // Left wins whenever its bit is set: AlignHCenter with AlignTop gives "center", but with
    // AlignLeft added it stays "left".
    QByteArray side = "left";
    if (!(align & Qt::AlignLeft) && (align & Qt::AlignHCenter))
        side = "center";
    else if (!(align & Qt::AlignLeft) && (align & Qt::AlignRight))
        side = "right";
    html.replace("{IMG_ALIGN}", side);
    // Base64 text contains no braces, so the replacements that follow cannot match inside it.
    html.replace("{IMG_BASE64}", pngBase64());
    // Without a stored width the placeholder simply disappears and the browser uses the picture's
    // own width.
    html.replace("{IMG_WIDTH}", data->htmlWidth.isEmpty() ? QByteArray() : "width=\"" + data->htmlWidth + '"');
    html.replace("{IMG_HEIGHT}", data->htmlHeight.isEmpty() ? QByteArray() : "height=\"" + data->htmlHeight + '"');
    return html;
}

bool PagrexImageItem::markupContent(PagrexMarkupContent &content) const
{
    // A false result leaves the content untouched; a picture held only as SVG ends here too.
    if (imageData()->pixmap.isNull())
        return false;
    content.kind = PagrexMarkupContent::PictureContent;
    content.picture = imageData()->pixmap;
    content.sizedPicture = true;
    return true;
}

// Painting.

QPointF PagrexImageItem::alignedTopLeft(const QRectF &r, const QSizeF &s) const
{
    const int align = imageData()->alignment;
    QPointF at = r.topLeft();
    // Moves only a picture narrower than the rectangle; a wider one, as expanding can give, starts
    // at the left edge. A picture 50 wide in a rectangle 100 wide starting at 10 begins at 35 when
    // centred and at 60 when aligned right. The height works the same way.
    if (s.width() < r.width()) {
        if (align & Qt::AlignHCenter)
            at.rx() += (r.width() - s.width()) / 2;
        else if (align & Qt::AlignRight)
            at.setX(r.right() - s.width());
    }
    if (s.height() < r.height()) {
        if (align & Qt::AlignVCenter)
            at.ry() += (r.height() - s.height()) / 2;
        else if (align & Qt::AlignBottom)
            at.setY(r.bottom() - s.height());
    }
    return at;
}

// Not aligned: the drawing takes its own size, scaled into the bounds.
void PagrexImageItem::paintSvg(QPainter *painter, const QPointF &topLeft, const QSizeF &bounds) const
{
    const QByteArray &svg = imageData()->svgData;
    // The check sees the area in pixels before the document is parsed. The factors are widened
    // first because 50000 by 50000 is 2,500,000,000, more than a 32-bit int holds.
    if (!boundedSvgPaintable(svg, qint64(bounds.width()) * qint64(bounds.height())))
        return;
    QSvgRenderer renderer(svg);
    if (!renderer.isValid())
        return;
    QSizeF size = renderer.defaultSize();
    // A drawing of 200 by 100 in bounds of 100 by 100 becomes 100 by 50 when kept, 200 by 100 when
    // expanded and 100 by 100 when the ratio is ignored.
    size.scale(bounds, Qt::AspectRatioMode(imageData()->aspectRatioMode));
    renderer.render(painter, QRectF(topLeft, size));
}

void PagrexImageItem::paintToOutput(PagrexOutput *output, const QPointF &origin)
{
    const PagrexImageData *data = imageData();
    const PagrexUnitConverter &converter = output->unitConverter();
    const QRectF rect = outputRect(output, origin);
    const QSizeF bounds = converter.mmToPixelSize(data->size);
    const Qt::AspectRatioMode mode = Qt::AspectRatioMode(data->aspectRatioMode);
    // A null pixmap measures 0 by 0, which scale() turns into the full bounds, so an SVG item
    // still reports its whole rectangle below.
    QSizeF s = data->pixmap.size();
    s.scale(bounds, mode);
    QRectF target(alignedTopLeft(rect, s), s);
    if (data->pinToRight && data->reportDef) {
        const PagrexReportOptions &options = data->reportDef->options();
        // Moves the picture without resizing it and overrides the horizontal alignment. With a
        // page 210 mm wide and a right margin of 10 mm, its right edge lies at 200 mm.
        target.moveRight(converter.mmToPixelF(options.pageWidth() - options.margins().right));
    }
    QPainter *painter = output->painter();
    if (painter && output->paintsItems()) {
        if (data->format == PagrexImageData::SvgDocument) {
            paintSvg(painter, converter.mmToPixelPoint(data->pos + origin), bounds);
        } else if (data->pixmap.isNull()) {
            // Ends before renderItem(), so a painting output is not told about an item without a
            // picture.
            return;
        } else if (data->transformMode == Qt::SmoothTransformation) {
            // Scaled to whole pixels beforehand and then drawn at its own size, whereas the branch
            // below leaves the stretching to the painter.
            painter->drawPixmap(target.topLeft(),
                                data->pixmap.scaled(target.size().toSize(), mode, Qt::SmoothTransformation));
        } else {
            painter->drawPixmap(target, data->pixmap, QRectF(data->pixmap.rect()));
        }
    }
    output->renderItem(this, target);
}

void PagrexImageItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const PagrexImageData *data = imageData();
    painter->save();
    // An expanded picture can be larger than the item and is cut here. The extra pixel leaves room
    // for the right and bottom lines of the frame.
    painter->setClipRect(boundingRect().adjusted(0, 0, 1, 1));
    painter->setRenderHints(QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const QRectF frame(QPointF(0, 0), sceneSize());
    QSizeF s = data->pixmap.size();
    s.scale(frame.size(), Qt::AspectRatioMode(data->aspectRatioMode));
    const QRectF target(alignedTopLeft(frame, s), s);
    // Only these two sources are drawn as SVG in the designer; an SVG from a column, a parameter
    // or a URL gets the placeholder while there is no pixmap.
    const bool svgSource = data->resource == PagrexStaticResource || data->resource == PagrexFileResource;
    if (data->format == PagrexImageData::SvgDocument && svgSource) {
        paintSvg(painter, QPointF(0, 0), frame.size());
    } else if (data->pixmap.isNull()) {
        painter->setPen(Qt::black);
        painter->setBrush(QBrush(Qt::gray, Qt::BDiagPattern));
        painter->drawRect(frame);
        painter->setFont(QFont(QStringLiteral("Arial"), 8));
        painter->drawText(frame, Qt::AlignCenter, tr("IMAGE (%1)").arg(data->text));
    } else {
        painter->drawPixmap(target, data->pixmap, QRectF(data->pixmap.rect()));
    }
    painter->restore();
    // Painted after restore(), so that the clip above does not cut the selection marks.
    paintSelection(painter);
}
