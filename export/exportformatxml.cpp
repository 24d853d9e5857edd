/*
 * Produces export format definitions as XML, either from scratch or as a renamed copy. Writing
 * from scratch emits a Config block with the general settings and then one Item element per
 * column. Renaming instead passes an existing definition token by token from a reader to a writer
 * and replaces only the name, so content this code does not know survives the copy.
 */
#include "export/exportformatxml.h"

#include "export/zlcexportitem.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// The Config flags are stored as words, while the item flags use the digits of flagDigit(); the
// two forms are not interchangeable in the file.
QString flagWord(bool bOn)
{
    return bOn ? QStringLiteral("true") : QStringLiteral("false");
}

QString flagDigit(bool bOn)
{
    return bOn ? QStringLiteral("1") : QStringLiteral("0");
}

void writeItem(QXmlStreamWriter &writer, const ZlcExportItem &item)
{
    writer.writeEmptyElement(QStringLiteral("Item"));
    writer.writeAttribute(QStringLiteral("Name"), item.name());
    writer.writeAttribute(QStringLiteral("Desc"), item.desc());
    writer.writeAttribute(QStringLiteral("Type"), item.type());
    writer.writeAttribute(QStringLiteral("Width"), item.width());
    writer.writeAttribute(QStringLiteral("Alignment"), item.alignment());
    writer.writeAttribute(QStringLiteral("HasDecimals"), item.hasDecimals());
    // An item without a transform gets no attribute at all, rather than an empty one.
    if (!item.transform().isEmpty())
        writer.writeAttribute(QStringLiteral("Transform"), item.transform());
    writer.writeAttribute(QStringLiteral("IsTest"), flagDigit(item.isTest()));
    writer.writeAttribute(QStringLiteral("IsErasure"), flagDigit(item.isErasure()));
}

} // namespace

void writeExportFormatXml(QXmlStreamWriter &writer, const QString &sVersion, const QString &sName,
                          const QString &sQuery, bool bHeaderVisible, const QString &sHeaderColor,
                          bool bShowCompanyLogo, const QList<ZlcExportItem *> &items)
{
    writer.setAutoFormatting(true);
    writer.writeStartDocument();
    writer.writeStartElement(QStringLiteral("TovikExport"));
    writer.writeAttribute(QStringLiteral("version"), sVersion);

    writer.writeStartElement(QStringLiteral("Config"));
    writer.writeTextElement(QStringLiteral("Name"), sName);
    writer.writeTextElement(QStringLiteral("Query"), sQuery);
    writer.writeTextElement(QStringLiteral("HeaderVisible"), flagWord(bHeaderVisible));
    writer.writeTextElement(QStringLiteral("HeaderColor"), sHeaderColor);
    writer.writeTextElement(QStringLiteral("ShowCompanyLogo"), flagWord(bShowCompanyLogo));
    writer.writeEndElement();

    writer.writeStartElement(QStringLiteral("Items"));
    for (const ZlcExportItem *pItem : items)
        writeItem(writer, *pItem);
    writer.writeEndElement();

    // No end-of-document call: the text ends with the root's end tag.
    writer.writeEndElement();
}

QString renameExportFormatXml(const QString &sDefinition, const QString &sName)
{
    QXmlStreamReader reader(sDefinition);
    QString sResult;
    QXmlStreamWriter writer(&sResult);
    // Counts the open elements: the root is 1, Config 2 and its Name 3. A Name at another depth or
    // outside Config is thus copied unchanged.
    int nDepth = 0;
    bool bInConfig = false;
    bool bNamed = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.hasError())
            return QString();
        if (reader.isStartElement()) {
            ++nDepth;
            if (nDepth == 2 && reader.name() == QLatin1String("Config")) {
                bInConfig = true;
                bNamed = false;
            } else if (bInConfig && nDepth == 3 && reader.name() == QLatin1String("Name")) {
                // The start tag is copied with its attributes, then readElementText() consumes the
                // old content up to and including the end tag. The loop never sees that end tag,
                // so it is written here and the depth taken back by hand.
                writer.writeCurrentToken(reader);
                reader.readElementText(QXmlStreamReader::IncludeChildElements);
                writer.writeCharacters(sName);
                writer.writeEndElement();
                --nDepth;
                bNamed = true;
                continue;
            }
        } else if (reader.isEndElement()) {
            // A definition without a name gets one, as the reader would
            // otherwise show the copy nameless.
            if (bInConfig && nDepth == 2) {
                // Runs before the Config end tag is copied below, so the added Name still lands
                // inside Config.
                if (!bNamed)
                    writer.writeTextElement(QStringLiteral("Name"), sName);
                bInConfig = false;
            }
            --nDepth;
        }
        writer.writeCurrentToken(reader);
    }
    // An error raised inside readElementText() ends the loop through atEnd() without passing the
    // check above, so it is caught here.
    return reader.hasError() ? QString() : sResult;
}
