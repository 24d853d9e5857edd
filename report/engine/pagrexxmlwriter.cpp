/*
 * Writes a report definition as indented XML that the reader can take back. writeReport() emits
 * the root and calls the part methods in a fixed order; these are empty here and filled by a
 * subclass, which builds its elements from the section, item and attribute operations below.
 * QXmlStreamWriter accepts attributes only directly after a start element, so the attribute
 * methods have to run before any text or child is written. Several values are left out when they
 * equal what the reader assumes for a missing attribute, so the defaults on both sides have to
 * change together.
 */
#include "report/engine/pagrexxmlwriter.h"

#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QPen>
#include <QIODevice>
#include <QStringList>
#include <QTextCodec>

#include <algorithm>
#include <memory>

// The reader compares this as text with its minimum "2.0", so a new number has to sort at or above
// that: "2.20.1" does, "10.0" would not.
const QString PagrexXMLWriter::kFormatVersion = QStringLiteral("2.20.1");

namespace {

// Left is 1 and top is 32, so the value that writeAlignment() omits is 33.
constexpr int kDefaultAlignment = Qt::AlignLeft | Qt::AlignTop;
// The IANA numbers of UTF-16 and UTF-32 without a named byte order.
constexpr int kUtf16Mib = 1015;
constexpr int kUtf32Mib = 1017;

// The counterpart of the reader's weight table; a name added here needs an entry there, or it is
// read as normal.
QString fontWeightName(int weight)
{
    switch (weight) {
    case QFont::Light: return QStringLiteral("light");
    case QFont::DemiBold: return QStringLiteral("demibold");
    case QFont::Bold: return QStringLiteral("bold");
    // QFont::Black is 87 on the weight scale of 0 to 99, so it passes this test.
    default: return weight > 86 ? QStringLiteral("black") : QStringLiteral("normal");
    }
}

// The list is indexed by the enumeration's value, from NoPen as 0 to DashDotDotLine as 5, so its
// order must not change. A custom dash pattern, 6, falls outside and is written as solid.
QString penStyleName(Qt::PenStyle style)
{
    static const QStringList kNames = {
        QStringLiteral("nopen"), QStringLiteral("solid"), QStringLiteral("dash"),
        QStringLiteral("dot"), QStringLiteral("dashdot"), QStringLiteral("dashdotdot")};
    return kNames.value(int(style), QStringLiteral("solid"));
}

// Indexed like the pen names, from NoBrush as 0 to DiagCrossPattern as 14. Gradients and textures
// have higher values and are stored as solid.
QString brushStyleName(Qt::BrushStyle style)
{
    static const QStringList kNames = {
        QStringLiteral("no"), QStringLiteral("solid"), QStringLiteral("dense1"),
        QStringLiteral("dense2"), QStringLiteral("dense3"), QStringLiteral("dense4"),
        QStringLiteral("dense5"), QStringLiteral("dense6"), QStringLiteral("dense7"),
        QStringLiteral("hor"), QStringLiteral("ver"), QStringLiteral("cross"),
        QStringLiteral("bdiag"), QStringLiteral("fdiag"), QStringLiteral("diagcross")};
    return kNames.value(int(style), QStringLiteral("solid"));
}

} // namespace

// Leaves the stream without a target, so writeReport() needs a device.
PagrexXMLWriter::PagrexXMLWriter()
    : m_rootName(QStringLiteral("Pagrex"))
{
    setAutoFormatting(true);
    setAutoFormattingIndent(4);
}

// Collects the document in the caller's string, which has to outlive the writing. writeReport() is
// then called with a null device.
PagrexXMLWriter::PagrexXMLWriter(QString *target)
    : QXmlStreamWriter(target)
    , m_rootName(QStringLiteral("Pagrex"))
{
    setAutoFormatting(true);
    setAutoFormattingIndent(4);
}

PagrexXMLWriter::~PagrexXMLWriter() = default;

// The encoding has to be chosen before this call, since both the byte order mark and the
// declaration depend on the stream's codec.
bool PagrexXMLWriter::writeReport(QIODevice *device)
{
    // With a null device the output goes to the target set earlier. The mark is written straight
    // to the device and so has to come before the stream's first output.
    if (device) {
        setDevice(device);
        writeByteOrderMark(device);
    }
    // The stream names its codec in the declaration only when it writes to a device.
    writeStartDocument();
    // The reader checks this name and version before it accepts anything else, and passes name and
    // type on to the report options.
    writeStartElement(m_rootName);
    writeAttribute(QStringLiteral("version"), kFormatVersion);
    writeAttribute(QStringLiteral("name"), reportName());
    writeAttribute(QStringLiteral("type"), reportTypeName());
    writeReportContent();
    // Also closes the elements still open, which is how the root gets its end tag.
    writeEndDocument();
    return true;
}

void PagrexXMLWriter::writeByteOrderMark(QIODevice *device)
{
    // UTF-16 and UTF-32 that name no byte order leave the order to a mark at
    // the start, which the stream itself never writes; the named-order forms
    // go without one.
    QTextCodec *pCodec = codec();
    // UTF-8 is among the encodings that leave here without a mark.
    if (!pCodec || (pCodec->mibEnum() != kUtf16Mib && pCodec->mibEnum() != kUtf32Mib))
        return;
    // The stream's own encoder leaves the header out too: the mark comes in
    // the order the document's characters follow in.
    const std::unique_ptr<QTextEncoder> encoder(pCodec->makeEncoder(QTextCodec::IgnoreHeader));
    // For UTF-16 on a little-endian machine this puts the bytes FF FE at the start of the device.
    device->write(encoder->fromUnicode(QString(QChar(QChar::ByteOrderMark))));
}

// Stands in the root's name attribute unless a subclass knows a better one.
QString PagrexXMLWriter::reportName() const
{
    return QStringLiteral("noname");
}

QString PagrexXMLWriter::reportTypeName() const
{
    return QStringLiteral("report");
}

// Fixes the order of the parts in the document. The reader picks its handlers by tag and does not
// depend on this order.
void PagrexXMLWriter::writeReportContent()
{
    writeOptions();
    writeDataSources();
    writeVariables();
    writeScripts();
    writePageHeader();
    writePageFooter();
    writeReportHeader();
    writeReportFooter();
    writeDetails();
}

// Returns the items lowest first and reports through inScene whether they came from the scene or
// from the section's own list. The section must not be null; writeItems() checks that.
QList<PagrexItem *> PagrexXMLWriter::stackingOrder(PagrexSection *section, bool &inScene)
{
    QList<PagrexItem *> order;
    // The scene lists its items topmost first.
    const QList<QGraphicsItem *> stack = section->items(Qt::DescendingOrder);
    // Walks the list backwards: a scene that answers C, B, A yields A, B, C. The cast drops
    // graphics items that are not report items.
    for (auto it = stack.crbegin(); it != stack.crend(); ++it) {
        if (auto *item = dynamic_cast<PagrexItem *>(*it))
            order << item;
    }
    inScene = !order.isEmpty();
    // A definition read outside the designer keeps its items out of any
    // scene; later items of the list stand above earlier ones, as they
    // would in a scene. Writing nothing for them would drop the template's
    // content on save.
    if (!inScene)
        order = section->reportItems();
    return order;
}

// Writes the items from bottom to top. The reader adds them in document order, so this order is
// what restores the stacking of items with equal z-values.
void PagrexXMLWriter::writeItems(PagrexSection *section)
{
    if (!section)
        return;
    bool inScene = false;
    QList<PagrexItem *> order = stackingOrder(section, inScene);
    // Ascending z-value; among equal values the lower item in the stack comes first.
    std::stable_sort(order.begin(), order.end(), [](const PagrexItem *a, const PagrexItem *b) {
        return a->zValue() < b->zValue();
    });
    for (PagrexItem *item : qAsConst(order)) {
        // Outside a scene there is no scene geometry to take the millimetres
        // from: the stored ones are the current ones.
        if (inScene)
            item->updateMetricGeometry();
        item->write(this);
    }
}

// Call it between the section's start element and its first item. Empty texts and false flags are
// omitted, and the reader then leaves the section's own setting in place.
void PagrexXMLWriter::writeSectionAttributes(PagrexSection *section)
{
    const auto setFlag = [this](const QString &name, bool on) {
        if (on)
            writeAttribute(name, QStringLiteral("true"));
    };
    if (!section->id().isEmpty())
        writeAttribute(QStringLiteral("id"), section->id());
    // Written even when 0, because the reader assigns a height in every case.
    writeAttribute(QStringLiteral("height"), threeDecimals(section->height()));
    if (!section->printWhen().isEmpty())
        writeAttribute(QStringLiteral("printWhen"), section->printWhen());
    setFlag(QStringLiteral("autoHeight"), section->autoHeight());
    setFlag(QStringLiteral("hideIfBlank"), section->hideIfBlank());
    if (section->paging().breakRole == PagrexSection::BreakWithDetail)
        writeAttribute(QStringLiteral("breakRole"), QStringLiteral("spd"));
    else if (section->paging().breakRole == PagrexSection::BreakWithTolerance)
        writeAttribute(QStringLiteral("breakRole"), QStringLiteral("so"));
    // The reader lets a positive tolerance decide the break role, so it is written only when it
    // has that effect.
    if (section->paging().orphanedTolerance > 0)
        writeAttribute(QStringLiteral("orphanedTolerance"), generalNumber(section->paging().orphanedTolerance));
    setFlag(QStringLiteral("startsOnNewPage"), section->paging().startsOnNewPage);
    setFlag(QStringLiteral("anchorToPageFooter"), section->paging().anchorToPageFooter);
    setFlag(QStringLiteral("notAlone"), section->paging().notAlone);
    if (!section->htmlOpt().isEmpty())
        writeAttribute(QStringLiteral("htmlOpt"), section->htmlOpt());
    if (!section->descriptor().isEmpty())
        writeAttribute(QStringLiteral("descriptor"), section->descriptor());
    // A disabled background writes none of the three attributes. For the other modes the colour is
    // stored along with the default flag, so a chosen colour is kept even while the default is in
    // use.
    const int mode = section->altRowBackground().mode;
    if (mode == PagrexSection::AltBackRowOdd)
        writeAttribute(QStringLiteral("altBackRowMode"), QStringLiteral("odd"));
    else if (mode == PagrexSection::AltBackRowEven)
        writeAttribute(QStringLiteral("altBackRowMode"), QStringLiteral("even"));
    if (mode != PagrexSection::AltBackRowDisabled) {
        writeBoolAttribute(QStringLiteral("useDefaultAltBackRowColor"), section->altRowBackground().useDefaultColor);
        // HexRgb stores red, green and blue only, without the alpha part.
        writeAttribute(QStringLiteral("altBackRowColor"), section->altRowBackground().color.name(QColor::HexRgb));
    }
}

// The parts of a definition; the definition writer fills them.

void PagrexXMLWriter::writeOptions()
{
}

void PagrexXMLWriter::writeDataSources()
{
}

void PagrexXMLWriter::writeVariables()
{
}

void PagrexXMLWriter::writeScripts()
{
}

void PagrexXMLWriter::writePageHeader()
{
}

void PagrexXMLWriter::writePageFooter()
{
}

void PagrexXMLWriter::writeReportHeader()
{
}

void PagrexXMLWriter::writeReportFooter()
{
}

void PagrexXMLWriter::writeDetails()
{
}

// writeReportContent() calls the list method writeDataSources(), so an override of that one has to
// call this for each source. writeVariable() relates to writeVariables() in the same way.
void PagrexXMLWriter::writeDataSource(PagrexDataSource *)
{
}

void PagrexXMLWriter::writeVariable(PagrexVariable *)
{
}

// Uses Qt's type name as the type attribute, so the integer 42 is stored with type "int" and text
// "42", and a string with type "QString". An invalid value gets an empty type and no text, and
// reads back as an empty string. The caller chooses the tag; the parameter lists use "par".
void PagrexXMLWriter::writeTypedValue(const QString &tag, const QString &id, const QVariant &value)
{
    writeStartElement(tag);
    writeAttribute(QStringLiteral("id"), id);
    writeAttribute(QStringLiteral("type"), value.isValid() ? QString::fromLatin1(value.typeName()) : QString());
    writeCharacters(value.toString());
    writeEndElement();
}

// The code is written as character data, so the stream escapes characters such as the less-than
// sign and scripts need no preparation.
void PagrexXMLWriter::writeScript(const QString &id, const QString &code)
{
    writeStartElement(QStringLiteral("script"));
    writeAttribute(QStringLiteral("id"), id);
    writeCharacters(code);
    writeEndElement();
}

// Attribute operations.

QString PagrexXMLWriter::generalNumber(double value)
{
    return QString::number(value, 'g', 6);
}

QString PagrexXMLWriter::threeDecimals(double value)
{
    // Keeps a fixed number of decimals, so 25.4 gives "25.400" and anything that rounds below a
    // thousandth, such as 0.0004, becomes "0.000".
    return QString::number(value, 'f', 3);
}

// Writes both states, unlike the section flags, which appear only when set. The reader's
// attributeBool() takes "1" as well as "true".
void PagrexXMLWriter::writeBoolAttribute(const QString &name, bool value)
{
    writeAttribute(name, value ? QStringLiteral("1") : QStringLiteral("0"));
}

void PagrexXMLWriter::writeIntAttribute(const QString &name, int value)
{
    writeAttribute(name, QString::number(value));
}

void PagrexXMLWriter::writeDoubleAttribute(const QString &name, double value)
{
    writeAttribute(name, generalNumber(value));
}

// Stores the combined Qt flags as one number: right with vertical centre is 2 + 128, so "130".
// readAlignment() takes that number as its starting value.
void PagrexXMLWriter::writeAlignment(int flags)
{
    if (flags != kDefaultAlignment)
        writeIntAttribute(QStringLiteral("alignment"), flags);
}

// Family and size are always written. The rest appears only when it differs from what readFont()
// assigns for a missing attribute.
void PagrexXMLWriter::writeFont(const QFont &font)
{
    writeAttribute(QStringLiteral("fontName"), font.family());
    writeIntAttribute(QStringLiteral("fontSize"), font.pointSize());
    if (font.weight() != QFont::Normal)
        writeAttribute(QStringLiteral("fontWeight"), fontWeightName(font.weight()));
    // Oblique counts as italic here, since the format has a single flag for both.
    if (font.style() != QFont::StyleNormal)
        writeAttribute(QStringLiteral("fontItalic"), QStringLiteral("true"));
    if (font.underline())
        writeAttribute(QStringLiteral("fontUnderline"), QStringLiteral("true"));
    if (font.strikeOut())
        writeAttribute(QStringLiteral("fontStrikeOut"), QStringLiteral("true"));
    if (font.letterSpacing() != 0)
        writeDoubleAttribute(QStringLiteral("letterSpacing"), font.letterSpacing());
    // Stored as the number of Qt's enumeration, which the reader casts back.
    if (font.capitalization() != QFont::MixedCase)
        writeIntAttribute(QStringLiteral("capital"), int(font.capitalization()));
}

// The width is not part of this; writeLineWidth() stores it from the caller's own value.
void PagrexXMLWriter::writePen(const QPen &pen)
{
    writeAttribute(QStringLiteral("lineColor"), pen.color().name(QColor::HexRgb));
    writeAttribute(QStringLiteral("lineStyle"), penStyleName(pen.style()));
}

void PagrexXMLWriter::writeLineWidth(double width)
{
    writeAttribute(QStringLiteral("lineWidth"), threeDecimals(width));
}

// The style is written even for an empty brush, because the reader takes a missing fillStyle as no
// fill and a solid one has to be named.
void PagrexXMLWriter::writeBrush(const QBrush &brush)
{
    writeAttribute(QStringLiteral("fillStyle"), brushStyleName(brush.style()));
    writeAttribute(QStringLiteral("fillColor"), brush.color().name(QColor::HexRgb));
}

// Position, line ends and size share the three-decimal form, so unchanged geometry gives the same
// text on each save.
void PagrexXMLWriter::writePosition(const QPointF &point)
{
    writeAttribute(QStringLiteral("posX"), threeDecimals(point.x()));
    writeAttribute(QStringLiteral("posY"), threeDecimals(point.y()));
}

void PagrexXMLWriter::writeFromPoint(const QPointF &point)
{
    writeAttribute(QStringLiteral("fromX"), threeDecimals(point.x()));
    writeAttribute(QStringLiteral("fromY"), threeDecimals(point.y()));
}

void PagrexXMLWriter::writeToPoint(const QPointF &point)
{
    writeAttribute(QStringLiteral("toX"), threeDecimals(point.x()));
    writeAttribute(QStringLiteral("toY"), threeDecimals(point.y()));
}

// Sections use the name "height" too, so this must not be called on an element that already
// carries section attributes.
void PagrexXMLWriter::writeSize(const QSizeF &size)
{
    writeAttribute(QStringLiteral("width"), threeDecimals(size.width()));
    writeAttribute(QStringLiteral("height"), threeDecimals(size.height()));
}

// A QVariantMap is iterated in key order, so the output order is stable without sorting.
void PagrexXMLWriter::writeParameterList(const QVariantMap &table)
{
    for (auto it = table.cbegin(); it != table.cend(); ++it)
        writeTypedValue(QStringLiteral("par"), it.key(), it.value());
}

// A hash has no dependable order. Sorting the names gives the same order as the map overload and
// keeps repeated saves of the same values identical.
void PagrexXMLWriter::writeParameterList(const QHash<QString, QVariant> &table)
{
    QStringList names = table.keys();
    names.sort();
    for (const QString &name : qAsConst(names))
        writeTypedValue(QStringLiteral("par"), name, table.value(name));
}
