/*
 * Turns a field's evaluated value into display text, decides whether that text counts as empty,
 * and reads, writes and draws the field's settings. The value, the formatted text, the last text
 * and the style all live in the item's field data, which these steps share. formatValue fills the
 * display text from the value, and isEmpty then judges that text, so formatting has to come first.
 * The evaluator is handed the item itself in updateDynamicProperties, before the label's own
 * update runs. Attributes missing from the XML leave the current settings as they are.
 */
#include "report/items/pagrexfielditem.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexunitconverter.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"
#include "report/items/pagrexfielddata.h"
#include "report/items/pagrexvalueformatter.h"

#include <QBrush>
#include <QPainter>

const QString PagrexFieldItem::kTag = QStringLiteral("field");

namespace {
// The field's own names of its resource kinds.
int resourceFromFieldType(const QString &name)
{
    if (name == QLatin1String("par"))
        return PagrexParameterResource;
    if (name == QLatin1String("var"))
        return PagrexVariableResource;
    if (name == QLatin1String("sys"))
        return PagrexSystemVariableResource;
    if (name == QLatin1String("exp"))
        return PagrexExpressionResource;
    if (name == QLatin1String("tpl"))
        return PagrexTemplateResource;
    return PagrexDataSourceResource; // "ds", "sql" and anything unknown
}

QString fieldTypeName(int resource)
{
    switch (resource) {
    case PagrexDataSourceResource: return QStringLiteral("ds");
    case PagrexParameterResource: return QStringLiteral("par");
    case PagrexVariableResource: return QStringLiteral("var");
    case PagrexSystemVariableResource: return QStringLiteral("sys");
    case PagrexExpressionResource: return QStringLiteral("exp");
    case PagrexTemplateResource: return QStringLiteral("tpl");
    // A null name makes writeFieldAttributes leave out "ftype", so a newly built field reading
    // that element keeps the data source resource set by its constructor.
    default: return QString();
    }
}

QColor colorOf(const QVariant &value)
{
    // A colour can also convert to a brush, so the exact type is checked and only a real brush is
    // unpacked here. Everything else goes through the colour conversion, which yields an invalid
    // colour when the value cannot become one.
    if (value.canConvert<QBrush>() && value.userType() == QMetaType::QBrush)
        return value.value<QBrush>().color();
    return value.value<QColor>();
}
}

PagrexFieldItem::PagrexFieldItem(PagrexDef *definition, QGraphicsItem *parent)
    : PagrexLabelItem(PagrexFieldItemType, definition, parent, new PagrexFieldData(definition))
{
    PagrexFieldData *data = fieldData();
    data->tagName = kTag;
    data->reportDef = definition;
    data->setDataType(PagrexData::Txt);
    data->resource = PagrexDataSourceResource;
    // Shown in the designer when bgDesign is set.
    data->style.backColor = QColor(210, 210, 255);
    // Copied after the back colour is set, so the saved style carries that colour as well.
    data->savedStyle = data->style;
}

PagrexFieldData *PagrexFieldItem::fieldData() const
{
    // The cast holds because the constructor always hands a PagrexFieldData to the label.
    return static_cast<PagrexFieldData *>(itemData());
}

QList<int> PagrexFieldItem::availableResources() const
{
    return {PagrexDataSourceResource, PagrexParameterResource, PagrexVariableResource,
            PagrexSystemVariableResource, PagrexExpressionResource, PagrexTemplateResource};
}

// Although const, this updates the last text when repeats are hidden, so asking twice about the
// same value answers true the second time. The texts "A", "A", "B" give false, true, false. An
// empty value returns before the last text is touched, so in "A", "", "A" the final "A" still
// counts as a repeat.
bool PagrexFieldItem::isEmpty() const
{
    PagrexFieldData *data = fieldData();
    bool empty = false;
    switch (data->dataType()) {
    case PagrexData::Img:
    case PagrexData::Cust:
        // Images and custom values are judged by the value itself, since they need not have any
        // display text.
        empty = !data->value().isValid();
        break;
    case PagrexData::Bool:
        empty = false;
        break;
    default:
        empty = data->displayText.isEmpty();
        break;
    }
    if (empty || !data->hideRepeated)
        return empty;
    // A repeated value, bools included, counts as empty and is not printed.
    const bool repeated = data->displayText == data->lastText;
    data->lastText = data->displayText;
    return repeated;
}

void PagrexFieldItem::updateDynamicProperties(PagrexOutput *output, PagrexEvaluator *evaluator)
{
    if (evaluator)
        evaluator->evaluateFieldItem(this);
    PagrexLabelItem::updateDynamicProperties(output, evaluator);
}

// The result goes into the display text, which is also what isEmpty compares. Two different values
// that format to the same text therefore count as a repeat when repeats are hidden.
void PagrexFieldItem::formatValue()
{
    const PagrexFieldData *data = fieldData();
    PagrexValueFormatter formatter(data->dataType(), data->value());
    formatter.formatting = data->formatting;
    formatter.localized = data->localized;
    formatter.fieldWidth = data->numwidth;
    formatter.numberFormat = data->format;
    formatter.precision = data->precision;
    formatter.fillChar = data->fillChar;
    formatter.blankIfZero = data->blankifzero;
    formatter.dateFormat = data->dateFormat;
    formatter.argTemplate = data->arg;
    formatter.numChars = data->numChars;
    formatter.alignment = data->style.alignment;
    formatter.format(fieldData()->displayText);
}

bool PagrexFieldItem::markupContent(PagrexMarkupContent &content) const
{
    // The label fills its part first and its result is ignored; the field's value and number
    // settings are then set on top, and the answer is always true.
    PagrexLabelItem::markupContent(content);
    const PagrexFieldData *data = fieldData();
    content.numeric = data->dataType() == PagrexData::Num;
    content.fixedDecimals = data->formatting;
    content.precision = data->precision;
    content.value = data->value();
    return true;
}

QString PagrexFieldItem::fieldDisplayText() const
{
    return fieldData()->displayText;
}

void PagrexFieldItem::clearLastText()
{
    // With no last text to match, the next non-empty text counts as new and prints even if it
    // equals the one before the clearing.
    fieldData()->lastText.clear();
}

void PagrexFieldItem::restoreDesignedStyle()
{
    restoreStyle();
}

// Only the current style changes here; the saved style keeps its values. Roles not listed are
// ignored.
void PagrexFieldItem::applyFormatRole(int role, const QVariant &value)
{
    PagrexLabelStyle &style = fieldData()->style;
    switch (role) {
    case Qt::FontRole:
        style.font = value.value<QFont>();
        break;
    case Qt::TextAlignmentRole:
        style.alignment = value.toInt();
        break;
    case Qt::BackgroundRole:
        style.backColor = colorOf(value);
        break;
    case Qt::ForegroundRole:
        style.foreColor = colorOf(value);
        break;
    default:
        break;
    }
}

// Each option is assigned only when its attribute is present. On a new field, a missing
// "precision" leaves -1 and a missing "format" leaves 'f'.
void PagrexFieldItem::readFieldAttributes(PagrexXMLReader *reader)
{
    PagrexFieldData *data = fieldData();
    if (reader->hasAttribute(QStringLiteral("type")))
        data->setDataTypeFromName(reader->attributeString(QStringLiteral("type")));
    if (reader->hasAttribute(QStringLiteral("ftype")))
        data->resource = resourceFromFieldType(reader->attributeString(QStringLiteral("ftype")));
    auto readBool = [reader](const char *name, bool &target) {
        const QString attribute = QString::fromLatin1(name);
        if (reader->hasAttribute(attribute))
            target = reader->attributeBool(attribute);
    };
    auto readInt = [reader](const char *name, qint32 &target) {
        const QString attribute = QString::fromLatin1(name);
        if (reader->hasAttribute(attribute))
            target = reader->attributeInt(attribute);
    };
    auto readString = [reader](const char *name, QString &target) {
        const QString attribute = QString::fromLatin1(name);
        if (reader->hasAttribute(attribute))
            target = reader->attributeString(attribute);
    };
    readBool("formatting", data->formatting);
    readInt("numwidth", data->numwidth);
    if (reader->hasAttribute(QStringLiteral("format"))) {
        const QByteArray format = reader->attributeString(QStringLiteral("format")).toLatin1();
        // Only the first character counts, so "fix" becomes 'f'; an empty attribute gives the null
        // character.
        data->format = format.isEmpty() ? '\0' : format.at(0);
    }
    readInt("precision", data->precision);
    readString("dateFormat", data->dateFormat);
    readBool("localized", data->localized);
    readBool("blankifzero", data->blankifzero);
    readString("arg", data->arg);
    readInt("numChars", data->numChars);
}

void PagrexFieldItem::writeFieldAttributes(PagrexXMLWriter *writer)
{
    const PagrexFieldData *data = fieldData();
    writer->writeAttribute(QStringLiteral("type"), data->dataTypeName());
    const QString fieldType = fieldTypeName(data->resource);
    if (!fieldType.isEmpty())
        writer->writeAttribute(QStringLiteral("ftype"), fieldType);
    switch (data->dataType()) {
    case PagrexData::Num:
        // The number options are written only while formatting is on. With formatting off, a
        // precision of 3 is not stored, and a new field reading the element keeps -1.
        if (data->formatting) {
            writer->writeAttribute(QStringLiteral("formatting"), QStringLiteral("true"));
            writer->writeAttribute(QStringLiteral("numwidth"), QString::number(data->numwidth));
            writer->writeAttribute(QStringLiteral("format"), QString(QLatin1Char(data->format)));
            writer->writeAttribute(QStringLiteral("precision"), QString::number(data->precision));
            writer->writeAttribute(QStringLiteral("localized"),
                                   data->localized ? QStringLiteral("true") : QStringLiteral("false"));
        }
        if (data->blankifzero)
            writer->writeAttribute(QStringLiteral("blankifzero"), QStringLiteral("true"));
        break;
    case PagrexData::Date:
    case PagrexData::DateTime:
    case PagrexData::Time:
        writer->writeAttribute(QStringLiteral("dateFormat"), data->dateFormat);
        break;
    default:
        break;
    }
    if (!data->arg.isEmpty())
        writer->writeAttribute(QStringLiteral("arg"), data->arg);
    // Zero or less is left out, and a new field reads that absence back as 0.
    if (data->numChars > 0)
        writer->writeAttribute(QStringLiteral("numChars"), QString::number(data->numChars));
}

void PagrexFieldItem::paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *)
{
    const PagrexFieldData *data = fieldData();
    // A description is put in front with the reference in brackets: "Total" and the text "x" show
    // as "Total (x)".
    const QString shown = data->description.isEmpty()
        ? text() : data->description + QStringLiteral(" (") + text() + QLatin1Char(')');
    // Fields are laid out for 120 dpi whatever the screen.
    paintInDesigner(painter, QPen(Qt::red, 0, Qt::DotLine), PagrexUnitConverter::initWithDpi(120).dpiToScreenRatio(),
                    shown);
}
