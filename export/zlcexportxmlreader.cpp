/*
 * Parses an export format definition with the pull interface of QXmlStreamReader. read() feeds the
 * stream and looks for the root; from there each level hands its child elements to a lambda
 * through readChildren(), down to the single items. All of them share the one stream position, so
 * a handler has to use up its own element before it returns. The results gather in the members,
 * which the getters hand out after read().
 */
#include "export/zlcexportxmlreader.h"

#include "export/zlcexportitem.h"
#include "report/engine/pagrexxmlreader.h"

namespace {

const QString kMinimumVersion = QStringLiteral("1.0");

bool isTrueFlag(const QStringRef &value)
{
    return value == QLatin1String("true") || value == QLatin1String("1");
}

// A missing attribute and an empty one look alike here, so an empty Alignment also becomes "Left".
QString valueOr(const QXmlStreamAttributes &attributes, const QString &sName, const QString &sDefault)
{
    const QString sValue = attributes.value(sName).toString();
    return sValue.isEmpty() ? sDefault : sValue;
}

} // namespace

ZlcExportXMLReader::ZlcExportXMLReader()
    : m_sRootName(QStringLiteral("TovikExport"))
{
}

ZlcExportXMLReader::~ZlcExportXMLReader() = default;

// Without a device or a text the stream has no data, which the parser reports as a premature end,
// so the result is false.
bool ZlcExportXMLReader::read(QIODevice *pDevice, const QString &sText)
{
    if (pDevice)
        setDevice(pDevice);
    else if (!sText.isNull())
        addData(sText);

    // raiseError() also ends this loop, since atEnd() is true once an error is set. A missing
    // version is an empty string and sorts below "1.0", while "1.5" and "2.0" pass.
    while (!atEnd()) {
        readNext();
        if (!isStartElement())
            continue;
        // A plain string comparison, as old definitions were checked.
        if (QXmlStreamReader::name() == m_sRootName && attributes().value(QLatin1String("version")).toString() >= kMinimumVersion)
            readRoot();
        else
            raiseError(QStringLiteral("Uncompatible %1 Version.").arg(m_sRootName));
    }
    return error() == NoError;
}

// Expects the stream on the parent's start tag. An end tag seen here is taken for the parent's, so
// a readChild that stopped short of its child's end tag would end the loop one level too early.
void ZlcExportXMLReader::readChildren(const std::function<void()> &readChild)
{
    while (!atEnd()) {
        readNext();
        if (isEndElement())
            break;
        if (isStartElement())
            readChild();
    }
}

void ZlcExportXMLReader::readRoot()
{
    readChildren([this] {
        // Qualified, because this class's own name() returns the format's name and not the
        // element's.
        if (QXmlStreamReader::name() == QLatin1String("Config"))
            readConfig();
        else if (QXmlStreamReader::name() == QLatin1String("Items"))
            readItems();
        else
            skipUnknownElement(this);
    });
}

void ZlcExportXMLReader::readConfig()
{
    readChildren([this] {
        // The reference is good only until the next token, so each branch reads its text after the
        // last comparison.
        const QStringRef element = QXmlStreamReader::name();
        if (element == QLatin1String("Name"))
            m_sName = readElementText();
        else if (element == QLatin1String("Query"))
            m_sQuery = readElementText();
        else if (element == QLatin1String("HeaderColor"))
            m_sHeaderColor = readElementText();
        else if (element == QLatin1String("HeaderVisible"))
            m_bHeaderVisible = readElementText() == QLatin1String("true");
        else if (element == QLatin1String("ShowCompanyLogo"))
            m_bShowCompanyLogo = readElementText() == QLatin1String("true");
        else
            skipUnknownElement(this);
    });
}

void ZlcExportXMLReader::readItems()
{
    readChildren([this] {
        if (QXmlStreamReader::name() == QLatin1String("Item"))
            readItem();
        else
            skipUnknownElement(this);
    });
}

void ZlcExportXMLReader::readItem()
{
    // Taken before readElementText() moves the stream off the start tag.
    const QXmlStreamAttributes attrs = attributes();
    auto *pItem = new ZlcExportItem;
    pItem->setName(attrs.value(QLatin1String("Name")).toString());
    pItem->setDesc(attrs.value(QLatin1String("Desc")).toString());
    pItem->setType(attrs.value(QLatin1String("Type")).toString());
    pItem->setWidth(attrs.value(QLatin1String("Width")).toString());
    pItem->setAlignment(valueOr(attrs, QStringLiteral("Alignment"), QStringLiteral("Left")));
    pItem->setHasDecimals(valueOr(attrs, QStringLiteral("HasDecimals"), QStringLiteral("No")));
    pItem->setTransform(attrs.value(QLatin1String("Transform")).toString());
    pItem->setLinkedList(attrs.value(QLatin1String("LinkedList")).toString());
    pItem->setLinkedListSeparator(attrs.value(QLatin1String("LinkedListSeparator")).toString());
    pItem->setIsTest(isTrueFlag(attrs.value(QLatin1String("IsTest"))));
    pItem->setIsErasure(isTrueFlag(attrs.value(QLatin1String("IsErasure"))));
    const QString sText = readElementText();
    if (error() != NoError) {
        // Only complete items are kept after a broken document.
        delete pItem;
        return;
    }
    pItem->setText(sText.trimmed());
    m_items.append(pItem);
}
