/*
 * Builds sections, items and typed values from a report definition by pulling tokens from an XML
 * stream. read() checks the root, readStructure() sends each of its children to a handler by tag,
 * and readSingleSection() takes a section through its attributes and then its items. They all
 * share the stream position: a handler is entered on its element's start tag and must leave on the
 * matching end tag, because nextChildElement() takes the next end tag it meets for the parent's.
 * Attributes belong to the current start tag, so they are read before the stream moves on.
 */
#include "report/engine/pagrexxmlreader.h"

#include "report/engine/pagrexaltrowbackground.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsection.h"
#include "report/engine/pagrexsectionpaging.h"
#include "report/engine/pagrexunitconverter.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QPen>

#include <algorithm>

namespace {

// Far above any font a label or a certificate uses; Qt turns point sizes
// into whole pixels at the printer's resolution.
constexpr double kLargestFontPoints = 1000.0;

// Stored files compare their version as text: "10.0" sorts below "2.0" and
// is refused, which is the contract existing templates were written against.
const QString kMinimumVersion = QStringLiteral("2.0");
// Known only so that readItems() can pass such elements over before asking for an item.
const QString kChartTag = QStringLiteral("chart");
// Items with this tag also get the fieldItemCreated() hook.
const QString kFieldTag = QStringLiteral("field");

// The match is case-sensitive, and a missing attribute arrives here as an empty name and gives
// Normal.
int fontWeightFromName(const QString &name)
{
    static const QHash<QString, int> kWeights = {
        {QStringLiteral("light"), QFont::Light},
        {QStringLiteral("normal"), QFont::Normal},
        {QStringLiteral("demibold"), QFont::DemiBold},
        {QStringLiteral("bold"), QFont::Bold},
        {QStringLiteral("black"), QFont::Black}};
    return kWeights.value(name, QFont::Normal);
}

// Three spellings mean no line. The writer produces "nopen", and the other two are accepted on
// reading. A missing or unknown name draws a solid line.
Qt::PenStyle penStyleFromName(const QString &name)
{
    static const QHash<QString, Qt::PenStyle> kStyles = {
        {QStringLiteral("solid"), Qt::SolidLine},
        {QStringLiteral("dash"), Qt::DashLine},
        {QStringLiteral("dot"), Qt::DotLine},
        {QStringLiteral("dashdot"), Qt::DashDotLine},
        {QStringLiteral("dashdotdot"), Qt::DashDotDotLine},
        {QStringLiteral("nopen"), Qt::NoPen},
        {QStringLiteral("no"), Qt::NoPen},
        {QStringLiteral("none"), Qt::NoPen}};
    return kStyles.value(name, Qt::SolidLine);
}

// The fallback differs from the one for pens: without a known name there is no fill at all.
Qt::BrushStyle brushStyleFromName(const QString &name)
{
    static const QHash<QString, Qt::BrushStyle> kStyles = {
        {QStringLiteral("no"), Qt::NoBrush},
        {QStringLiteral("solid"), Qt::SolidPattern},
        {QStringLiteral("dense1"), Qt::Dense1Pattern},
        {QStringLiteral("dense2"), Qt::Dense2Pattern},
        {QStringLiteral("dense3"), Qt::Dense3Pattern},
        {QStringLiteral("dense4"), Qt::Dense4Pattern},
        {QStringLiteral("dense5"), Qt::Dense5Pattern},
        {QStringLiteral("dense6"), Qt::Dense6Pattern},
        {QStringLiteral("dense7"), Qt::Dense7Pattern},
        {QStringLiteral("hor"), Qt::HorPattern},
        {QStringLiteral("ver"), Qt::VerPattern},
        {QStringLiteral("cross"), Qt::CrossPattern},
        {QStringLiteral("bdiag"), Qt::BDiagPattern},
        {QStringLiteral("fdiag"), Qt::FDiagPattern},
        {QStringLiteral("diagcross"), Qt::DiagCrossPattern}};
    return kStyles.value(name, Qt::NoBrush);
}

// Gives the variant the type named in the document. Text that does not parse as a number becomes 0
// instead of raising an error, so "abc" with type "int" is stored as the integer 0.
QVariant typedValue(const QString &type, const QString &text)
{
    if (type == QLatin1String("int"))
        return text.toInt();
    if (type == QLatin1String("bool"))
        return text == QLatin1String("1") || text == QLatin1String("true");
    if (type == QLatin1String("float"))
        return text.toFloat();
    if (type == QLatin1String("double") || type == QLatin1String("numeric"))
        return text.toDouble();
    // The cast is needed because QVariant has no constructor for long, so the call would be
    // ambiguous.
    if (type == QLatin1String("long"))
        return qlonglong(text.toLong());
    if (type == QLatin1String("longlong"))
        return text.toLongLong();
    // "string", "QString" and every other type name, dates included, stay text.
    return text;
}

} // namespace

void skipUnknownElement(QXmlStreamReader *reader)
{
    // Counted rather than recursive, so that deep nesting cannot exhaust the stack.
    int depth = 1;
    // An empty element still reports a start and an end. For an unknown element holding one empty
    // child the depth goes 1, 2, 1, 0, and the loop stops on the outer end tag. An error makes
    // atEnd() true, so broken input ends the loop as well.
    while (depth > 0 && !reader->atEnd()) {
        reader->readNext();
        if (reader->isStartElement())
            ++depth;
        else if (reader->isEndElement())
            --depth;
    }
}

PagrexXMLReader::PagrexXMLReader()
    : m_rootName(QStringLiteral("Pagrex"))
{
}

PagrexXMLReader::~PagrexXMLReader() = default;

bool PagrexXMLReader::read(QIODevice *device, const QString &text)
{
    // The device wins when both are given. The test is for a null text, not an empty one, so an
    // empty document is still passed to the parser.
    if (device)
        setDevice(device);
    else if (!text.isNull())
        addData(text);
    // readStructure() consumes the whole root element, so the start tag handled here is the
    // root's. raiseError() makes atEnd() true, which ends the loop after a refused root.
    while (!atEnd()) {
        readNext();
        if (!isStartElement())
            continue;
        if (acceptsRoot())
            readStructure();
        else
            raiseError(tr("Uncompatible %1 file version.").arg(m_rootName));
    }
    return !hasError();
}

// Both root name and version must fit. A root without a version attribute yields an empty string,
// which sorts below the minimum and is refused. "2.20.1" passes because its third character, 2,
// sorts above the 0 of "2.0".
bool PagrexXMLReader::acceptsRoot() const
{
    return name() == m_rootName
        && attributes().value(QLatin1String("version")).toString() >= kMinimumVersion;
}

// Must be called on the parent's start tag or on the end tag of the child handled last. Text and
// comments between children are passed over. A child that was not read to its end would have its
// own end tag mistaken for the parent's, and the rest of the parent would be read at the wrong
// level.
bool PagrexXMLReader::nextChildElement()
{
    while (!atEnd()) {
        readNext();
        if (isEndElement())
            return false;
        if (isStartElement())
            return true;
    }
    return false;
}

void PagrexXMLReader::readStructure()
{
    // The name and type sit on the root's start tag, so they have to be taken before the loop
    // below moves the stream.
    if (m_options) {
        m_options->setName(attributeString(QStringLiteral("name")));
        m_options->setReportTypeName(attributeString(QStringLiteral("type")));
    }
    while (nextChildElement()) {
        // The reference is valid only while the stream stands on this tag. That is enough here,
        // since nothing compares it again once a handler has run.
        const QStringRef tag = name();
        if (tag == QLatin1String("options"))
            readOptions();
        else if (tag == QLatin1String("datasources"))
            readDataSources();
        else if (tag == QLatin1String("parameters"))
            readParameters();
        else if (tag == QLatin1String("variables"))
            readVariables();
        else if (tag == QLatin1String("scripts"))
            readScripts();
        else if (tag == QLatin1String("pageheader"))
            readPageHeader();
        else if (tag == QLatin1String("pagefooter"))
            readPageFooter();
        else if (tag == QLatin1String("reportheader"))
            readReportHeader();
        else if (tag == QLatin1String("reportfooter"))
            readReportFooter();
        else if (tag == QLatin1String("details"))
            readDetails();
        else if (tag == QLatin1String("htmltext"))
            readHtmlText();
        else if (tag == QLatin1String("page"))
            readPage();
        else
            skipUnknownElement(this);
    }
}

// The options object reads its own element. Without one the element is still consumed, so that the
// loop in readStructure() finds the next sibling.
void PagrexXMLReader::readOptions()
{
    if (m_options)
        m_options->read(*this);
    else
        skipUnknownElement(this);
}

// The hooks of the base pass their element over, so that a reader that does
// not replace them still walks the rest of the document correctly.

void PagrexXMLReader::readParameters()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readHtmlText()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readPage()
{
    skipUnknownElement(this);
}

// An override has to consume the element up to its end tag, as the skip here does.
void PagrexXMLReader::readDataSources()
{
    skipUnknownElement(this);
}

// In this class readDataSources() passes the whole list over, so an override of that method has to
// call this one for each source. readVariable() and readScript() stand in the same relation to
// their lists.
void PagrexXMLReader::readDataSource()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readVariables()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readVariable()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readScripts()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readScript()
{
    skipUnknownElement(this);
}

// An override for a single section can hand its target to readSingleSection(), which leaves the
// stream on the section's end tag.
void PagrexXMLReader::readPageHeader()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readPageFooter()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readReportHeader()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readReportFooter()
{
    skipUnknownElement(this);
}

void PagrexXMLReader::readDetails()
{
    skipUnknownElement(this);
}

// Called for "field" elements alone, ahead of beforeItemRead(), when nothing of the item has been
// read.
void PagrexXMLReader::fieldItemCreated(PagrexItem *)
{
}

// Runs for every created item before its read(), so it is the place for values that the document
// may then replace.
void PagrexXMLReader::beforeItemRead(PagrexItem *)
{
}

// The item has read itself but belongs to no section yet.
void PagrexXMLReader::afterItemRead(PagrexItem *)
{
}

// By now the item has been handed to both the section's scene and its item list.
void PagrexXMLReader::itemAdded(PagrexItem *)
{
}

// readFont() calls this when no family is named. Weight, italic, underline, strikeout, spacing and
// capitalization are set afterwards in any case, so only the family and, without a fontSize, the
// size chosen here last.
void PagrexXMLReader::applyDefaultFont(QFont &)
{
}

// The order matters: readItems() moves the stream off the section's start tag, and the section's
// attributes are out of reach from then on.
void PagrexXMLReader::readSingleSection(PagrexSection *section)
{
    readSectionAttributes(section);
    readItems(section);
}

// Each item is read completely before it joins the section, in document order. item->read() has to
// end on the item's end tag, or the loop would stop early.
void PagrexXMLReader::readItems(PagrexSection *section)
{
    while (nextChildElement()) {
        const QString tag = name().toString();
        // Charts are never created here, and a null item from the creators means the tag cannot be
        // built. Both are skipped with their contents, so an unknown item does not stop the rest
        // of the section from loading.
        PagrexItem *item = tag == kChartTag ? nullptr : PagrexItemCreators::create(tag, m_owner);
        if (!item) {
            skipUnknownElement(this);
            continue;
        }
        if (tag == kFieldTag)
            fieldItemCreated(item);
        beforeItemRead(item);
        item->read(this);
        afterItemRead(item);
        addItemToSection(item, section);
        itemAdded(item);
    }
}

void PagrexXMLReader::addItemToSection(PagrexItem *item, PagrexSection *section)
{
    section->addSceneItem(item, true);
    section->addReportItem(item);
}

// Most settings are touched only when their attribute is present, so the section otherwise keeps
// what it already had. The height is the exception: it is always set, from 0 when missing.
void PagrexXMLReader::readSectionAttributes(PagrexSection *section)
{
    section->setTagName(name().toString());
    if (hasAttribute(QStringLiteral("id")))
        section->setId(attributeString(QStringLiteral("id")));
    section->setHeight(attributeDouble(QStringLiteral("height")));
    if (hasAttribute(QStringLiteral("printWhen")))
        section->setPrintWhen(attributeString(QStringLiteral("printWhen")));
    if (hasAttribute(QStringLiteral("autoHeight")))
        section->setAutoHeight(attributeBool(QStringLiteral("autoHeight")));
    if (hasAttribute(QStringLiteral("hideIfBlank")))
        section->setHideIfBlank(attributeBool(QStringLiteral("hideIfBlank")));
    // Any other value, a missing one included, leaves the role as it was.
    const QStringRef breakRole = attributeRef(QStringLiteral("breakRole"));
    if (breakRole == QLatin1String("so"))
        section->paging().breakRole = PagrexSection::BreakAlone;
    else if (breakRole == QLatin1String("spd"))
        section->paging().breakRole = PagrexSection::BreakWithDetail;
    // Has to follow the breakRole test, because a positive tolerance overrides the role. The
    // writer stores BreakWithTolerance as "so" plus a tolerance: "so" first gives BreakAlone, then
    // the tolerance turns it into BreakWithTolerance. A tolerance of 0 is stored but leaves the
    // role alone.
    if (hasAttribute(QStringLiteral("orphanedTolerance"))) {
        const double tolerance = attributeDouble(QStringLiteral("orphanedTolerance"));
        section->paging().orphanedTolerance = tolerance;
        if (tolerance > 0)
            section->paging().breakRole = PagrexSection::BreakWithTolerance;
    }
    if (hasAttribute(QStringLiteral("startsOnNewPage")))
        section->paging().startsOnNewPage = attributeBool(QStringLiteral("startsOnNewPage"));
    if (hasAttribute(QStringLiteral("anchorToPageFooter")))
        section->paging().anchorToPageFooter = attributeBool(QStringLiteral("anchorToPageFooter"));
    if (hasAttribute(QStringLiteral("notAlone")))
        section->paging().notAlone = attributeBool(QStringLiteral("notAlone"));
    if (hasAttribute(QStringLiteral("htmlOpt")))
        section->setHtmlOpt(attributeString(QStringLiteral("htmlOpt")));
    if (hasAttribute(QStringLiteral("descriptor")))
        section->setDescriptor(attributeString(QStringLiteral("descriptor")));
    // A missing mode keeps the section's current one, which matters because the writer leaves the
    // attribute out for a disabled background.
    const QStringRef altMode = attributeRef(QStringLiteral("altBackRowMode"));
    if (altMode == QLatin1String("disabled"))
        section->altRowBackground().mode = PagrexSection::AltBackRowDisabled;
    else if (altMode == QLatin1String("odd"))
        section->altRowBackground().mode = PagrexSection::AltBackRowOdd;
    else if (altMode == QLatin1String("even"))
        section->altRowBackground().mode = PagrexSection::AltBackRowEven;
    if (hasAttribute(QStringLiteral("altBackRowColor")))
        readColorAttribute(QStringLiteral("altBackRowColor"), section->altRowBackground().color);
    if (hasAttribute(QStringLiteral("useDefaultAltBackRowColor")))
        section->altRowBackground().useDefaultColor = attributeBool(QStringLiteral("useDefaultAltBackRowColor"));
}

// Type and id are copied out first, since readElementText() moves the stream to the end tag, where
// the attributes are gone. It raises an error on a child element, and then nothing is put into the
// table.
void PagrexXMLReader::readTypedValue(QVariantMap &table)
{
    const QString type = attributeString(QStringLiteral("type"));
    const QString id = attributeString(QStringLiteral("id"));
    const QString text = readElementText();
    if (hasError())
        return;
    table.insert(id, typedValue(type, text));
}

// Accepts two tag names for the same thing; the writer uses "par".
void PagrexXMLReader::readParameterList(QVariantMap &table)
{
    while (nextChildElement()) {
        if (name() == QLatin1String("par") || name() == QLatin1String("parameter"))
            readTypedValue(table);
        else
            skipUnknownElement(this);
    }
}

// Attribute operations.

QStringRef PagrexXMLReader::attributeRef(const QString &name) const
{
    // Refers to the reader's own text without copying it, so use it before the stream moves on. A
    // missing attribute gives a null reference, which equals none of the names it is compared
    // with.
    return attributes().value(name);
}

QString PagrexXMLReader::attributeString(const QString &name) const
{
    return attributes().value(name).toString();
}

bool PagrexXMLReader::hasAttribute(const QString &name) const
{
    return attributes().hasAttribute(name);
}

bool PagrexXMLReader::attributeBool(const QString &name) const
{
    const QStringRef value = attributes().value(name);
    return value == QLatin1String("true") || value == QLatin1String("1");
}

int PagrexXMLReader::attributeInt(const QString &name) const
{
    return attributes().value(name).toInt();
}

// Every number a template gives as a double is a length, a width or a size
// in millimetres or points: kept within a page, so that nothing converted
// from it later overflows an int.
double PagrexXMLReader::attributeDouble(const QString &name) const
{
    return PagrexUnitConverter::clampedMm(attributes().value(name).toDouble());
}

// Leaves the caller's colour alone when the attribute is missing, so a default set beforehand
// survives.
void PagrexXMLReader::readColorAttribute(const QString &name, QColor &color) const
{
    if (hasAttribute(name))
        color = QColor(attributeString(name));
}

// Combines two encodings: a number holding Qt's flags, and named directions. A horizontal name
// replaces the number, while a vertical name is added to what is there. With alignmentH "right"
// (2) and alignmentV "center" (128) the result is 130.
int PagrexXMLReader::readAlignment() const
{
    int alignment = hasAttribute(QStringLiteral("alignment"))
        ? attributeInt(QStringLiteral("alignment")) : int(Qt::AlignLeft);
    const QStringRef horizontal = attributeRef(QStringLiteral("alignmentH"));
    if (horizontal == QLatin1String("left"))
        alignment = Qt::AlignLeft;
    else if (horizontal == QLatin1String("right"))
        alignment = Qt::AlignRight;
    else if (horizontal == QLatin1String("center"))
        alignment = Qt::AlignHCenter;
    const QStringRef vertical = attributeRef(QStringLiteral("alignmentV"));
    if (vertical == QLatin1String("top"))
        alignment |= Qt::AlignTop;
    else if (vertical == QLatin1String("bottom"))
        alignment |= Qt::AlignBottom;
    else if (vertical == QLatin1String("center"))
        alignment |= Qt::AlignVCenter;
    return alignment;
}

// Family and size keep a default when missing, but the other properties are always assigned.
// Without their attributes the font becomes normal weight, upright, without lines, with spacing 0
// and mixed case, which is why the writer can leave those out.
void PagrexXMLReader::readFont(QFont &font)
{
    if (hasAttribute(QStringLiteral("fontName")))
        font.setFamily(attributeString(QStringLiteral("fontName")));
    else
        applyDefaultFont(font);
    // A missing size reads as 0 and keeps the font's present size. A larger one than the limit is
    // cut, so 5000 can never give more than 1000 points.
    const double size = attributeDouble(QStringLiteral("fontSize"));
    if (size > 0)
        font.setPointSizeF(std::min(size, kLargestFontPoints));
    font.setWeight(fontWeightFromName(attributeString(QStringLiteral("fontWeight"))));
    font.setItalic(attributeBool(QStringLiteral("fontItalic")));
    font.setUnderline(attributeBool(QStringLiteral("fontUnderline")));
    font.setStrikeOut(attributeBool(QStringLiteral("fontStrikeOut")));
    font.setLetterSpacing(QFont::AbsoluteSpacing, attributeDouble(QStringLiteral("letterSpacing")));
    // The number is the value of Qt's own enumeration, as the writer stores it; 0, also the result
    // when missing, is MixedCase.
    font.setCapitalization(QFont::Capitalization(attributeInt(QStringLiteral("capital"))));
}

// Sets colour and style but not the width, which readLineWidth() returns separately. The colour
// goes through a local copy because QPen hands it out by value. The style is always replaced, by a
// solid line when the attribute is missing.
void PagrexXMLReader::readPen(QPen &pen) const
{
    if (hasAttribute(QStringLiteral("lineColor"))) {
        QColor color = pen.color();
        readColorAttribute(QStringLiteral("lineColor"), color);
        pen.setColor(color);
    }
    pen.setStyle(penStyleFromName(attributeString(QStringLiteral("lineStyle"))));
}

double PagrexXMLReader::readLineWidth() const
{
    return attributeDouble(QStringLiteral("lineWidth"));
}

// Works like readPen(), except that a missing fillStyle switches the fill off even when a
// fillColor is given.
void PagrexXMLReader::readBrush(QBrush &brush) const
{
    if (hasAttribute(QStringLiteral("fillColor"))) {
        QColor color = brush.color();
        readColorAttribute(QStringLiteral("fillColor"), color);
        brush.setColor(color);
    }
    brush.setStyle(brushStyleFromName(attributeString(QStringLiteral("fillStyle"))));
}

// Each coordinate stands on its own: a missing one is read as 0 before limiting. The other point
// and size readers do the same.
QPointF PagrexXMLReader::readPosition() const
{
    return QPointF(attributeDouble(QStringLiteral("posX")), attributeDouble(QStringLiteral("posY")));
}

QPointF PagrexXMLReader::readFromPoint() const
{
    return QPointF(attributeDouble(QStringLiteral("fromX")), attributeDouble(QStringLiteral("fromY")));
}

QPointF PagrexXMLReader::readToPoint() const
{
    return QPointF(attributeDouble(QStringLiteral("toX")), attributeDouble(QStringLiteral("toY")));
}

QSizeF PagrexXMLReader::readSize() const
{
    return QSizeF(attributeDouble(QStringLiteral("width")), attributeDouble(QStringLiteral("height")));
}
