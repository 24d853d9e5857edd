/*
 * Holds the settings of a report and moves them between memory and the XML options element. The
 * values sit in one data block behind d, which copies of the object share. read() walks the child
 * elements and hands each to readElement(), which finds a setter by name; write() puts the element
 * out in a fixed order of paper, font, switches and labels. Paper id, orientation and size depend
 * on each other, so the setters for id, orientation and paper name go through the paper table, and
 * the order in which they are called matters.
 */
#include "report/engine/pagrexreportoptions.h"

#include "report/engine/pagrexpagesize.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexutils.h"

#include <QHash>
#include <QSharedData>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <algorithm>
#include <functional>

namespace {
// Columns and labels across a page: far above any sheet of labels, and a
// loop over them stays short for any number a template holds.
constexpr int kLargestCount = 1000;
}

// On a new object these initial values stay in force for each setting that the XML does not name,
// since read() touches only what it finds. The constructor adds the name and the font.
class PagrexReportOptionsData : public QSharedData
{
public:
    // Key into the paper table behind pageSizeByName() and pageSizeName(); kPagrexCustomPageSizeId
    // marks a size given by hand.
    int pageSizeId = 0;
    int orientation = PagrexReportOptions::Portrait;
    int reportType = PagrexReportOptions::Report;
    QString name;
    // A4 in millimetres, upright to match the Portrait default.
    QSizeF pageSize = QSizeF(210, 297);
    PagrexPageMargins margins;
    int columns = 0;
    double columnSpace = 0;
    QFont defaultFont;
    QString encoding = QStringLiteral("UTF-8");
    QColor backColor = Qt::white;
    double zoneSpacing = 0;
    PagrexReportLanguages languages;
    PagrexRunSwitches runSwitches;
    PagrexHtmlOptions htmlOptions;
    QString customData;
    PagrexTocSwitches tocSwitches;
    PagrexLabelLayout labelLayout;
    bool endless = false;
};

namespace {

// Booleans in the options element are true only for "true" in any case.
bool toBool(const QString &text)
{
    // "True" and "TRUE" give true; "1", "yes" and an empty text give false.
    return text.toLower() == QLatin1String("true");
}

QString fromBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Shortest general form, six significant digits, always with a point.
QString fromDouble(double value)
{
    // 12.3456789 becomes "12.3457", and 1234567 becomes "1.23457e+06".
    return QString::number(value, 'g', 6);
}

QList<int> splitKeepingEmpty(const QString &text)
{
    // "1,,3" gives 1, 0, 3, because an empty or non-numeric part converts to 0. An empty text
    // gives a list with a single 0, not an empty list.
    QList<int> list;
    const QStringList parts = text.split(QLatin1Char(','));
    for (const QString &part : parts)
        list << part.toInt();
    return list;
}

} // namespace

PagrexReportOptions::PagrexReportOptions()
    : d(new PagrexReportOptionsData)
{
    d->name = tr("Untitled");
    d->defaultFont = QFont(QStringLiteral("Arial"), 10);
    d->defaultFont.setWeight(QFont::Normal);
    d->defaultFont.setItalic(false);
}

// Defaulted here, after the data class, because copying and destroying the shared pointer need the
// complete type.
PagrexReportOptions::PagrexReportOptions(const PagrexReportOptions &other) = default;
PagrexReportOptions &PagrexReportOptions::operator=(const PagrexReportOptions &other) = default;
PagrexReportOptions::~PagrexReportOptions() = default;

// Changes the paper size along with the orientation: the stored id is turned into its name, and
// pageSizeByName() fills id and size again for that name in the new orientation.
void PagrexReportOptions::setOrientation(int orientation)
{
    d->orientation = orientation;
    // The custom paper has no table size, so the lookup keeps the stored size
    // and only turns it for landscape.
    pageSizeByName(pageSizeName(d->pageSizeId), orientation, d->pageSizeId, d->pageSize);
}

void PagrexReportOptions::setPageSizeId(int id, int orientation)
{
    // The id has to be stored first, because setOrientation() looks the size up from it.
    d->pageSizeId = id;
    setOrientation(orientation);
}

// "Custom" in any case skips the paper table, and a name the table does not know ends up custom as
// well. The custom size is stored as given, without turning it for the current orientation.
void PagrexReportOptions::setPageSizeName(const QString &name, const QSizeF &customSize)
{
    if (name.toUpper() != QLatin1String("CUSTOM")) {
        // Local variables take the lookup's output, so the stored id and size change only after a
        // successful lookup.
        int id = 0;
        QSizeF size;
        if (pageSizeByName(name, d->orientation, id, size)) {
            d->pageSizeId = id;
            d->pageSize = size;
            return;
        }
    }
    d->pageSizeId = kPagrexCustomPageSizeId;
    d->pageSize = customSize;
}

// Only the height changes; paper id, orientation and width stay, so the size may then differ from
// the one the paper table has for the id.
void PagrexReportOptions::setPageHeight(double height)
{
    d->pageSize.setHeight(height);
}

double PagrexReportOptions::pageWidth() const
{
    return d->pageSize.width();
}

double PagrexReportOptions::pageHeight() const
{
    return d->pageSize.height();
}

// Computed on each call from the current size and margins, so nothing has to be refreshed after a
// setter. A 210 by 297 page with margins of 10 on all sides gives 190 by 277.
QSizeF PagrexReportOptions::printableSize() const
{
    return QSizeF(d->pageSize.width() - d->margins.left - d->margins.right,
                  d->pageSize.height() - d->margins.top - d->margins.bottom);
}

// The case of the name does not matter, and an unknown or empty name means an ordinary report.
void PagrexReportOptions::setReportTypeName(const QString &name)
{
    const QString lower = name.toLower();
    if (lower == QLatin1String("textdoc"))
        d->reportType = TextDocument;
    else if (lower == QLatin1String("label"))
        d->reportType = Label;
    else
        d->reportType = Report;
}

// A type outside the three known values, which setReportType() accepts, gives an empty string.
QString PagrexReportOptions::reportTypeName() const
{
    switch (d->reportType) {
    case Report: return QStringLiteral("report");
    case TextDocument: return QStringLiteral("textdoc");
    case Label: return QStringLiteral("label");
    default: return QString();
    }
}

// The reader must stand on the start tag of the options element; the loop ends at its end tag or
// on a reader error. readElement() has to consume its element completely, or the loop would take
// nested elements for settings.
void PagrexReportOptions::read(QXmlStreamReader &reader)
{
    while (reader.readNextStartElement())
        readElement(reader.name().toString(), reader);
}

// Applies one element to these options. Names must match in case too: "zoneSpacing" is known,
// "zonespacing" is skipped.
void PagrexReportOptions::readElement(const QString &name, QXmlStreamReader &reader)
{
    using Setter = std::function<void(PagrexReportOptions &, const QString &)>;
    using O = PagrexReportOptions;
    // Built once, on the first call, and shared by all objects, so the setters capture nothing and
    // get the target as an argument. Numbers that cannot be parsed count as 0, lengths go through
    // clampedMm(), and the counts are capped, so 5000 columns become 1000. Choices have a
    // fallback: an orientation other than "portrait" is landscape, a langrole other than "0" is 1.
    // Both htmlOpt and htmlBodyStyle fill the body style, while write() uses only the second name.
    static const QHash<QString, Setter> kSetters = {
        {QStringLiteral("encoding"), [](O &o, const QString &t) { o.d->encoding = t; }},
        {QStringLiteral("language"), [](O &o, const QString &t) { o.d->languages.setCodes(t); }},
        {QStringLiteral("langrole"), [](O &o, const QString &t) { o.d->languages.setRole(t == QLatin1String("0") ? 0 : 1); }},
        {QStringLiteral("orientation"), [](O &o, const QString &t) { o.setOrientation(t == QLatin1String("portrait") ? Portrait : Landscape); }},
        {QStringLiteral("topmargin"), [](O &o, const QString &t) { o.d->margins.top = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("bottommargin"), [](O &o, const QString &t) { o.d->margins.bottom = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("leftmargin"), [](O &o, const QString &t) { o.d->margins.left = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("rightmargin"), [](O &o, const QString &t) { o.d->margins.right = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("backcolor"), [](O &o, const QString &t) { o.d->backColor = QColor(t); }},
        {QStringLiteral("columns"), [](O &o, const QString &t) { o.d->columns = std::min(t.toInt(), kLargestCount); }},
        {QStringLiteral("columnspace"), [](O &o, const QString &t) { o.d->columnSpace = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("fontname"), [](O &o, const QString &t) { o.d->defaultFont.setFamily(t); }},
        {QStringLiteral("fontsize"), [](O &o, const QString &t) {
             // "abc", "0" and "-3" leave the size as it was; setPointSize() needs a value above
             // zero.
             bool ok = false;
             const int size = t.toInt(&ok);
             if (ok && size > 0)
                 o.d->defaultFont.setPointSize(size);
         }},
        {QStringLiteral("fontstyle"), [](O &o, const QString &t) { o.readFontStyle(t); }},
        {QStringLiteral("zoneSpacing"), [](O &o, const QString &t) { o.d->zoneSpacing = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("doublePass"), [](O &o, const QString &t) { o.d->runSwitches.doublePass = toBool(t); }},
        {QStringLiteral("zoneBreak"), [](O &o, const QString &t) { o.d->runSwitches.zoneBreak = toBool(t); }},
        {QStringLiteral("subReportOnNewPage"), [](O &o, const QString &t) { o.d->runSwitches.subReportOnNewPage = toBool(t); }},
        {QStringLiteral("htmlOpt"), [](O &o, const QString &t) { o.d->htmlOptions.bodyStyle = t; }},
        {QStringLiteral("htmlBodyStyle"), [](O &o, const QString &t) { o.d->htmlOptions.bodyStyle = t; }},
        {QStringLiteral("htmlHead"), [](O &o, const QString &t) { o.d->htmlOptions.head = t; }},
        {QStringLiteral("customdata"), [](O &o, const QString &t) { o.d->customData = t; }},
        {QStringLiteral("dataTrimming"), [](O &o, const QString &t) { o.d->runSwitches.dataTrimming = toBool(t); }},
        {QStringLiteral("updateOnlyCurrentDataSourceVariables"), [](O &o, const QString &t) { o.d->runSwitches.updateOnlyCurrentDataSourceVariables = toBool(t); }},
        {QStringLiteral("varErrorAlert"), [](O &o, const QString &t) { o.d->runSwitches.varErrorAlert = toBool(t); }},
        {QStringLiteral("tocGen"), [](O &o, const QString &t) { o.d->tocSwitches.gen = toBool(t); }},
        {QStringLiteral("tocReset"), [](O &o, const QString &t) { o.d->tocSwitches.reset = toBool(t); }},
        {QStringLiteral("tocFile"), [](O &o, const QString &t) { o.d->tocSwitches.file = t; }},
        {QStringLiteral("tocSectionTypes"), [](O &o, const QString &t) { o.d->tocSwitches.sectionTypes = splitKeepingEmpty(t); }},
        {QStringLiteral("labelDirection"), [](O &o, const QString &t) { o.d->labelLayout.direction = t == QLatin1String("horizontal") ? PagrexLabelLayout::Horizontal : PagrexLabelLayout::Vertical; }},
        {QStringLiteral("labelColumnCount"), [](O &o, const QString &t) { o.d->labelLayout.columnCount = std::min(t.toInt(), kLargestCount); }},
        {QStringLiteral("labelRowCount"), [](O &o, const QString &t) { o.d->labelLayout.rowCount = std::min(t.toInt(), kLargestCount); }},
        {QStringLiteral("labelHGap"), [](O &o, const QString &t) { o.d->labelLayout.hGap = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("labelVGap"), [](O &o, const QString &t) { o.d->labelLayout.vGap = PagrexUnitConverter::clampedMm(t.toDouble()); }},
        {QStringLiteral("labelWidth"), [](O &o, const QString &t) { o.d->labelLayout.size.setWidth(PagrexUnitConverter::clampedMm(t.toDouble())); }},
        {QStringLiteral("labelHeight"), [](O &o, const QString &t) { o.d->labelLayout.size.setHeight(PagrexUnitConverter::clampedMm(t.toDouble())); }},
        {QStringLiteral("endless"), [](O &o, const QString &t) { o.d->endless = toBool(t); }},
    };

    // Kept out of the table because it needs the element's attributes, and the setters receive
    // only its text.
    if (name == QLatin1String("pagesize")) {
        readPageSizeElement(reader);
        return;
    }
    const auto setter = kSetters.constFind(name);
    if (setter == kSetters.constEnd()) {
        // Skips nested elements as well, so that read() goes on with the next sibling.
        reader.skipCurrentElement();
        return;
    }
    // Moves the reader to the end tag. A nested element in here raises a reader error, which ends
    // the loop in read().
    const QString text = reader.readElementText();
    (*setter)(*this, text);
}

// The width and height attributes only count for a custom or unknown paper.
void PagrexReportOptions::readPageSizeElement(QXmlStreamReader &reader)
{
    // Taken before readElementText(), which moves the reader off the start tag and its attributes.
    // A missing attribute converts to 0 before it is limited.
    const QXmlStreamAttributes attributes = reader.attributes();
    const QSizeF attributeSize(PagrexUnitConverter::clampedMm(attributes.value(QLatin1String("width")).toDouble()),
                               PagrexUnitConverter::clampedMm(attributes.value(QLatin1String("height")).toDouble()));
    setPageSizeName(reader.readElementText(), attributeSize);
}

// Sets all four traits each time, so a letter that is missing switches its trait off: "BI" gives
// bold italic and clears underline and strike-out. The letters must be capitals.
void PagrexReportOptions::readFontStyle(const QString &text)
{
    QFont &font = d->defaultFont;
    font.setWeight(text.contains(QLatin1Char('B')) ? QFont::Bold : QFont::Normal);
    font.setItalic(text.contains(QLatin1Char('I')));
    font.setUnderline(text.contains(QLatin1Char('U')));
    font.setStrikeOut(text.contains(QLatin1Char('S')));
}

// The caller gets a complete options element, start and end tags included. Settings written
// without a condition are in the output even at their initial values; the others appear only when
// they carry something.
bool PagrexReportOptions::write(QXmlStreamWriter &writer) const
{
    writer.writeStartElement(QStringLiteral("options"));
    writePaper(writer);
    // This form is #rrggbb, so white goes out as "#ffffff" and an alpha value is not kept.
    writer.writeTextElement(QStringLiteral("backcolor"), d->backColor.name(QColor::HexRgb));
    writer.writeTextElement(QStringLiteral("columns"), QString::number(d->columns));
    writer.writeTextElement(QStringLiteral("columnspace"), fromDouble(d->columnSpace));
    writer.writeTextElement(QStringLiteral("zoneSpacing"), fromDouble(d->zoneSpacing));
    writer.writeTextElement(QStringLiteral("zoneBreak"), fromBool(d->runSwitches.zoneBreak));
    writer.writeTextElement(QStringLiteral("varErrorAlert"), fromBool(d->runSwitches.varErrorAlert));
    writeFont(writer);
    writeOptionalSwitches(writer);
    writeLabelLayout(writer);
    // False is expressed by leaving the element out.
    if (d->endless)
        writer.writeTextElement(QStringLiteral("endless"), QStringLiteral("true"));
    writer.writeEndElement();
    return true;
}

void PagrexReportOptions::writePaper(QXmlStreamWriter &writer) const
{
    writer.writeTextElement(QStringLiteral("encoding"), d->encoding);
    writer.writeTextElement(QStringLiteral("language"), d->languages.codes());
    writer.writeTextElement(QStringLiteral("langrole"), QString::number(d->languages.role()));
    // Comes before pagesize on purpose of order: readers apply elements in sequence, so a named
    // paper is then looked up in the right orientation and a custom size stays as read.
    writer.writeTextElement(QStringLiteral("orientation"),
                            d->orientation != Portrait ? QStringLiteral("landscape")
                                                       : QStringLiteral("portrait"));
    writer.writeStartElement(QStringLiteral("pagesize"));
    // The size is written for table papers too, with three decimals (210 gives "210.000"), so a
    // reader that does not know the paper's name can still fall back on it.
    writer.writeAttribute(QStringLiteral("width"), QString::number(d->pageSize.width(), 'f', 3));
    writer.writeAttribute(QStringLiteral("height"), QString::number(d->pageSize.height(), 'f', 3));
    // The text closes the start tag, so both attributes must have been written by now.
    writer.writeCharacters(pageSizeName(d->pageSizeId));
    writer.writeEndElement();
    writer.writeTextElement(QStringLiteral("topmargin"), fromDouble(d->margins.top));
    writer.writeTextElement(QStringLiteral("bottommargin"), fromDouble(d->margins.bottom));
    writer.writeTextElement(QStringLiteral("leftmargin"), fromDouble(d->margins.left));
    writer.writeTextElement(QStringLiteral("rightmargin"), fromDouble(d->margins.right));
}

void PagrexReportOptions::writeFont(QXmlStreamWriter &writer) const
{
    const QFont &font = d->defaultFont;
    writer.writeTextElement(QStringLiteral("fontname"), font.family());
    // A font sized in pixels has a point size of -1; reading ignores that value and keeps the size
    // it has.
    writer.writeTextElement(QStringLiteral("fontsize"), QString::number(font.pointSize()));
    // An unstyled font leaves this empty, and the element is still written: on reading, the empty
    // text switches all four traits off.
    QString style;
    if (font.weight() > 57)
        style += QLatin1Char('B');
    // An oblique font also gets the I, so it comes back as italic.
    if (font.style() != QFont::StyleNormal)
        style += QLatin1Char('I');
    if (font.underline())
        style += QLatin1Char('U');
    if (font.strikeOut())
        style += QLatin1Char('S');
    writer.writeTextElement(QStringLiteral("fontstyle"), style);
}

// Leaves out what is empty or off to keep the element short. A reader cannot tell an omitted
// setting from an unknown one: it keeps the value its object already has, so reading is meant to
// start from a new object.
void PagrexReportOptions::writeOptionalSwitches(QXmlStreamWriter &writer) const
{
    const auto writeIfNotEmpty = [&writer](const QString &name, const QString &value) {
        if (!value.isEmpty())
            writer.writeTextElement(name, value);
    };
    const auto writeTrueIf = [&writer](const QString &name, bool on) {
        if (on)
            writer.writeTextElement(name, QStringLiteral("true"));
    };
    writeIfNotEmpty(QStringLiteral("customdata"), d->customData);
    writeIfNotEmpty(QStringLiteral("htmlBodyStyle"), d->htmlOptions.bodyStyle);
    writeIfNotEmpty(QStringLiteral("htmlHead"), d->htmlOptions.head);
    writeTrueIf(QStringLiteral("doublePass"), d->runSwitches.doublePass);
    writeTrueIf(QStringLiteral("subReportOnNewPage"), d->runSwitches.subReportOnNewPage);
    // The reverse of the other switches: only false is written, and a missing element stands for
    // true.
    if (!d->runSwitches.dataTrimming)
        writer.writeTextElement(QStringLiteral("dataTrimming"), QStringLiteral("false"));
    writeTrueIf(QStringLiteral("updateOnlyCurrentDataSourceVariables"),
                d->runSwitches.updateOnlyCurrentDataSourceVariables);
    writeTrueIf(QStringLiteral("tocGen"), d->tocSwitches.gen);
    writeTrueIf(QStringLiteral("tocReset"), d->tocSwitches.reset);
    writeIfNotEmpty(QStringLiteral("tocFile"), d->tocSwitches.file);
    // An empty list must be left out, because an empty element would be read back as a list
    // holding one 0.
    if (!d->tocSwitches.sectionTypes.isEmpty())
        writer.writeTextElement(QStringLiteral("tocSectionTypes"),
                                PagrexUtils::joinIntList(d->tocSwitches.sectionTypes));
}

// Written for each report type, not only for labels, so the layout survives a change of type.
void PagrexReportOptions::writeLabelLayout(QXmlStreamWriter &writer) const
{
    const PagrexLabelLayout &label = d->labelLayout;
    writer.writeTextElement(QStringLiteral("labelColumnCount"), QString::number(label.columnCount));
    writer.writeTextElement(QStringLiteral("labelRowCount"), QString::number(label.rowCount));
    writer.writeTextElement(QStringLiteral("labelHGap"), fromDouble(label.hGap));
    writer.writeTextElement(QStringLiteral("labelVGap"), fromDouble(label.vGap));
    writer.writeTextElement(QStringLiteral("labelWidth"), fromDouble(label.size.width()));
    writer.writeTextElement(QStringLiteral("labelHeight"), fromDouble(label.size.height()));
    // A direction other than Horizontal goes out as vertical, matching the reader, which takes any
    // text but "horizontal" as vertical.
    writer.writeTextElement(QStringLiteral("labelDirection"),
                            label.direction != PagrexLabelLayout::Horizontal ? QStringLiteral("vertical")
                                                            : QStringLiteral("horizontal"));
}

// Plain accessors.

int PagrexReportOptions::pageSizeId() const
{
    return d->pageSizeId;
}

int PagrexReportOptions::orientation() const
{
    return d->orientation;
}

int PagrexReportOptions::reportType() const
{
    return d->reportType;
}

// Stores the number unchecked; setReportTypeName() is the way in that ends on a known type.
void PagrexReportOptions::setReportType(int value)
{
    d->reportType = value;
}

QString PagrexReportOptions::name() const
{
    return d->name;
}

// The name lives in memory only: neither read() nor write() handles it.
void PagrexReportOptions::setName(const QString &value)
{
    d->name = value;
}

QSizeF PagrexReportOptions::pageSize() const
{
    return d->pageSize;
}

// Leaves paper id and orientation alone. For a paper in the table, the next setOrientation() or
// setPageSizeId() looks the size up again and replaces the one set here.
void PagrexReportOptions::setPageSize(const QSizeF &value)
{
    d->pageSize = value;
}

int PagrexReportOptions::columns() const
{
    return d->columns;
}

// Stored as given; the cap of kLargestCount applies to counts read from XML.
void PagrexReportOptions::setColumns(int value)
{
    d->columns = value;
}

double PagrexReportOptions::columnSpace() const
{
    return d->columnSpace;
}

void PagrexReportOptions::setColumnSpace(double value)
{
    d->columnSpace = value;
}

QFont PagrexReportOptions::defaultFont() const
{
    return d->defaultFont;
}

// The whole font is kept in memory, but write() saves only family, point size, bold, italic,
// underline and strike-out.
void PagrexReportOptions::setDefaultFont(const QFont &value)
{
    d->defaultFont = value;
}

QString PagrexReportOptions::encoding() const
{
    return d->encoding;
}

// A recorded name only: write() puts it in the encoding element and does not switch the writer to
// it.
void PagrexReportOptions::setEncoding(const QString &value)
{
    d->encoding = value;
}

QColor PagrexReportOptions::backColor() const
{
    return d->backColor;
}

void PagrexReportOptions::setBackColor(const QColor &value)
{
    d->backColor = value;
}

double PagrexReportOptions::zoneSpacing() const
{
    return d->zoneSpacing;
}

void PagrexReportOptions::setZoneSpacing(double value)
{
    d->zoneSpacing = value;
}

QString PagrexReportOptions::customData() const
{
    return d->customData;
}

// An empty text is not written, so in the XML it is the same as no custom data.
void PagrexReportOptions::setCustomData(const QString &value)
{
    d->customData = value;
}

// The reference points into the data block, as it does for the other grouped getters below. Take a
// copy if the old values are needed after a setter call or after these options are gone.
const PagrexPageMargins &PagrexReportOptions::margins() const
{
    return d->margins;
}

void PagrexReportOptions::setMargins(const PagrexPageMargins &value)
{
    d->margins = value;
}

const PagrexReportLanguages &PagrexReportOptions::languages() const
{
    return d->languages;
}

// Replaces codes, current language and role together, without matching the current language
// against the codes; the overload taking a string changes the codes and keeps the role.
void PagrexReportOptions::setLanguages(const PagrexReportLanguages &value)
{
    d->languages = value;
}

const PagrexRunSwitches &PagrexReportOptions::runSwitches() const
{
    return d->runSwitches;
}

// Replaces the whole group, so to change one switch start from a copy of runSwitches() or use its
// own setter.
void PagrexReportOptions::setRunSwitches(const PagrexRunSwitches &value)
{
    d->runSwitches = value;
}

const PagrexHtmlOptions &PagrexReportOptions::htmlOptions() const
{
    return d->htmlOptions;
}

void PagrexReportOptions::setHtmlOptions(const PagrexHtmlOptions &value)
{
    d->htmlOptions = value;
}

const PagrexTocSwitches &PagrexReportOptions::tocSwitches() const
{
    return d->tocSwitches;
}

void PagrexReportOptions::setTocSwitches(const PagrexTocSwitches &value)
{
    d->tocSwitches = value;
}

const PagrexLabelLayout &PagrexReportOptions::labelLayout() const
{
    return d->labelLayout;
}

// Replaces direction, counts, gaps and size in one go; the single label setters further down write
// to the same group.
void PagrexReportOptions::setLabelLayout(const PagrexLabelLayout &value)
{
    d->labelLayout = value;
}

bool PagrexReportOptions::endless() const
{
    return d->endless;
}

void PagrexReportOptions::setEndless(bool value)
{
    d->endless = value;
}

int PagrexReportOptions::labelDirection() const
{
    return d->labelLayout.direction;
}

void PagrexReportOptions::setLabelDirection(int value)
{
    d->labelLayout.direction = value;
}

double PagrexReportOptions::topMargin() const
{
    return d->margins.top;
}

// Stored without the limit that reading applies through clampedMm(). printableSize() reflects the
// new margin at its next call, and so it does for the other three margins.
void PagrexReportOptions::setTopMargin(double value)
{
    d->margins.top = value;
}

double PagrexReportOptions::bottomMargin() const
{
    return d->margins.bottom;
}

void PagrexReportOptions::setBottomMargin(double value)
{
    d->margins.bottom = value;
}

double PagrexReportOptions::leftMargin() const
{
    return d->margins.left;
}

void PagrexReportOptions::setLeftMargin(double value)
{
    d->margins.left = value;
}

double PagrexReportOptions::rightMargin() const
{
    return d->margins.right;
}

void PagrexReportOptions::setRightMargin(double value)
{
    d->margins.right = value;
}

bool PagrexReportOptions::doublePass() const
{
    return d->runSwitches.doublePass;
}

void PagrexReportOptions::setDoublePass(bool value)
{
    d->runSwitches.doublePass = value;
}

bool PagrexReportOptions::zoneBreak() const
{
    return d->runSwitches.zoneBreak;
}

// Written to the XML in both states, unlike doublePass and subReportOnNewPage, which appear only
// when true.
void PagrexReportOptions::setZoneBreak(bool value)
{
    d->runSwitches.zoneBreak = value;
}

bool PagrexReportOptions::subReportOnNewPage() const
{
    return d->runSwitches.subReportOnNewPage;
}

void PagrexReportOptions::setSubReportOnNewPage(bool value)
{
    d->runSwitches.subReportOnNewPage = value;
}

// An empty list becomes "00". If the current language is not in the new list, the first code takes
// its place: with "de" current, "en,fr" makes it "en".
void PagrexReportOptions::setLanguages(const QString &codes)
{
    d->languages.setCodes(codes);
}

// The first two characters of the list, so "en,fr" gives "en"; this relies on two-letter codes.
QString PagrexReportOptions::firstLanguage() const
{
    return d->languages.first();
}

QString PagrexReportOptions::currentLanguage() const
{
    return d->languages.current();
}

// Not checked against the list and not written to the XML; a later setLanguages() with codes keeps
// the value only if the list contains it.
void PagrexReportOptions::setCurrentLanguage(const QString &value)
{
    d->languages.setCurrent(value);
}

int PagrexReportOptions::languageRole() const
{
    return d->languages.role();
}

// Stored as given, while reading the XML yields just 0 or 1.
void PagrexReportOptions::setLanguageRole(int value)
{
    d->languages.setRole(value);
}

QString PagrexReportOptions::htmlBodyStyle() const
{
    return d->htmlOptions.bodyStyle;
}

// Also filled from the htmlOpt element; when the XML has both names, the later element wins.
void PagrexReportOptions::setHtmlBodyStyle(const QString &value)
{
    d->htmlOptions.bodyStyle = value;
}

QString PagrexReportOptions::htmlHead() const
{
    return d->htmlOptions.head;
}

void PagrexReportOptions::setHtmlHead(const QString &value)
{
    d->htmlOptions.head = value;
}

bool PagrexReportOptions::dataTrimming() const
{
    return d->runSwitches.dataTrimming;
}

void PagrexReportOptions::setDataTrimming(bool value)
{
    d->runSwitches.dataTrimming = value;
}

bool PagrexReportOptions::updateOnlyCurrentDataSourceVariables() const
{
    return d->runSwitches.updateOnlyCurrentDataSourceVariables;
}

void PagrexReportOptions::setUpdateOnlyCurrentDataSourceVariables(bool value)
{
    d->runSwitches.updateOnlyCurrentDataSourceVariables = value;
}

bool PagrexReportOptions::varErrorAlert() const
{
    return d->runSwitches.varErrorAlert;
}

// Like zoneBreak, this is written whether on or off.
void PagrexReportOptions::setVarErrorAlert(bool value)
{
    d->runSwitches.varErrorAlert = value;
}

bool PagrexReportOptions::tocGen() const
{
    return d->tocSwitches.gen;
}

void PagrexReportOptions::setTocGen(bool value)
{
    d->tocSwitches.gen = value;
}

bool PagrexReportOptions::tocReset() const
{
    return d->tocSwitches.reset;
}

void PagrexReportOptions::setTocReset(bool value)
{
    d->tocSwitches.reset = value;
}

QString PagrexReportOptions::tocFile() const
{
    return d->tocSwitches.file;
}

void PagrexReportOptions::setTocFile(const QString &value)
{
    d->tocSwitches.file = value;
}

QList<int> PagrexReportOptions::tocSectionTypes() const
{
    return d->tocSwitches.sectionTypes;
}

// The order and any repeated numbers are kept in memory. An empty list writes no element.
void PagrexReportOptions::setTocSectionTypes(const QList<int> &value)
{
    d->tocSwitches.sectionTypes = value;
}

int PagrexReportOptions::labelRowCount() const
{
    return d->labelLayout.rowCount;
}

void PagrexReportOptions::setLabelRowCount(int value)
{
    d->labelLayout.rowCount = value;
}

int PagrexReportOptions::labelColumnCount() const
{
    return d->labelLayout.columnCount;
}

// Not capped here; a count above kLargestCount is cut to it when it is read back from XML.
void PagrexReportOptions::setLabelColumnCount(int value)
{
    d->labelLayout.columnCount = value;
}

double PagrexReportOptions::labelHGap() const
{
    return d->labelLayout.hGap;
}

void PagrexReportOptions::setLabelHGap(double value)
{
    d->labelLayout.hGap = value;
}

double PagrexReportOptions::labelVGap() const
{
    return d->labelLayout.vGap;
}

void PagrexReportOptions::setLabelVGap(double value)
{
    d->labelLayout.vGap = value;
}

QSizeF PagrexReportOptions::labelSize() const
{
    return d->labelLayout.size;
}

// In the XML the width and height are two separate elements, so reading just one of them leaves
// the other side as it was.
void PagrexReportOptions::setLabelSize(const QSizeF &value)
{
    d->labelLayout.size = value;
}
