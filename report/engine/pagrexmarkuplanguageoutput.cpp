/*
 * Turns the rendered sections into one text document and a set of style rules. sectionBegin()
 * opens a block or continues the current one, renderItem() queues the items by position, and
 * sectionEnd() sorts them into rows and passes them to the write functions that derived outputs
 * implement. Those write to the document stream and fill the rule map. The order is setup(),
 * begin(), the sections, then end(), which closes the last block, writes out the rules and saves
 * the files.
 */
#include "report/engine/pagrexmarkuplanguageoutput.h"

#include "report/engine/pagrexdirector.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexsection.h"

#include <QDir>
#include <QFileInfo>
#include <QTextCodec>
#include <QUrl>

const QString PagrexMarkupLanguageOutput::kLineEnd = QStringLiteral("\n");
const QString PagrexMarkupLanguageOutput::kCssPlaceholder = QStringLiteral("<!-- ##CSS## -->");

PagrexMarkupLanguageOutput::PagrexMarkupLanguageOutput(QObject *parent)
    : PagrexOutput(parent)
{
    // paintsItems() is false for this type, so items are recorded here rather than drawn with a
    // painter.
    setOutputType(NullOutput);
    setLayoutMode(ContinuousLayout);
    setRendersSectionsItself(false);
}

PagrexMarkupLanguageOutput::~PagrexMarkupLanguageOutput() = default;

void PagrexMarkupLanguageOutput::setCssRule(const QString &selector, const QString &declarations)
{
    m_cssRules[selector] = declarations;
}

void PagrexMarkupLanguageOutput::attachStyleStream(PagrexStyleStream &stream, const QString &selector)
{
    // Detached first, so that a stream used before cannot go on adding to its former rule. A rule
    // made by setCssRule() counts as existing too.
    stream.m_target = nullptr;
    if (m_cssRules.count(selector) != 0)
        return;
    // Nodes of the map stay where they are while the item is written.
    stream.m_target = &m_cssRules[selector];
}

QString PagrexMarkupLanguageOutput::cssRule(const QString &selector) const
{
    const auto found = m_cssRules.find(selector);
    return found == m_cssRules.end() ? QString() : found->second;
}

// Hundredths of a millimetre hold 21 km in 32 bits; wider pages than A3
// landscape do not wrap round.
PagrexMarkupLanguageOutput::PositionKey PagrexMarkupLanguageOutput::positionKey(const PagrexItem *item)
{
    const QPointF pos = item->itemData()->pos;
    // Vertical position first, because pairs sort by their first member: an item at x 12.5 mm, y
    // 30.25 mm gets (3025, 1250). Fractions below a hundredth are cut off.
    return PositionKey(qint32(pos.y() * 100), qint32(pos.x() * 100));
}

QString PagrexMarkupLanguageOutput::cssName(const QString &text) const
{
    QString name = text;
    return name.replace(QLatin1Char(' '), QLatin1Char('_'));
}

QString PagrexMarkupLanguageOutput::itemId(PagrexItem *item, const PagrexMarkupContent &content) const
{
    const PagrexItemData *data = item->itemData();
    const QString section = data->section ? data->section->id() : QString();
    // Item "Net Sum" in section "Detail 1" becomes "Detail_1_item_Net_Sum". With a style per row
    // the row counter is added, as in "_row7", so a selector made from the id is new on each row
    // and gets a rule of its own.
    QString id = QStringLiteral("%1_item_%2").arg(cssName(section), cssName(data->id()));
    if (content.styledPerRow && data->director)
        id += QStringLiteral("_row%1").arg(data->director->rowCounter());
    return id;
}

QString PagrexMarkupLanguageOutput::cssLink(const QString &) const
{
    return QString();
}

bool PagrexMarkupLanguageOutput::setup()
{
    m_blockClosed = true;
    m_repeatCount = 0;
    m_imageCounter = 0;
    return true;
}

void PagrexMarkupLanguageOutput::cleanup()
{
}

void PagrexMarkupLanguageOutput::begin()
{
    // Rules set before this point are lost; writeDocumentBegin() below is the earliest step of a
    // run whose rules last.
    m_cssRules.clear();
    m_documentStream.setString(&m_documentText, QIODevice::WriteOnly | QIODevice::Append);
    m_cssStream.setString(&m_cssText, QIODevice::WriteOnly | QIODevice::Append);
    m_blockClosed = true;
    // A name no section is expected to have, so that the first section opens a block instead of
    // counting as a repeat.
    m_lastSectionName = QStringLiteral("#####");
    writeDocumentBegin();
}

void PagrexMarkupLanguageOutput::newPage()
{
}

void PagrexMarkupLanguageOutput::end()
{
    // A block is otherwise closed when a different section begins, so the last one is still open
    // here.
    if (!m_blockClosed)
        writeSectionBlockEnd(m_openSection);
    m_blockClosed = true;
    writeDocumentEnd();
    // Rules can grow until the last item is written, so their text is made only now. writeFiles()
    // then puts it, or a link, where the placeholder stands.
    for (const auto &rule : m_cssRules)
        m_cssStream << rule.first << '{' << rule.second << '}' << kLineEnd;
    m_documentStream.flush();
    m_cssStream.flush();
    writeFiles();
}

void PagrexMarkupLanguageOutput::writeFiles()
{
    QString text = m_documentText;
    if (m_styleSheetFile.isEmpty()) {
        text.replace(kCssPlaceholder, m_cssText);
    } else {
        const QString file = styleSheetPath();
        // A relative name stays as it is in the link but is resolved against the output's folder
        // for writing: with output /out/list.html, "css/a.css" is linked as such and written to
        // /out/css/a.css. An absolute name is linked as a file URL.
        const QString href = QDir::isAbsolutePath(file) ? QUrl::fromLocalFile(file).toString() : file;
        text.replace(kCssPlaceholder, cssLink(href));
        const QString target = QDir::isAbsolutePath(file) ? file : QFileInfo(files().fileName()).dir().filePath(file);
        // The style sheet is UTF-8 whatever encoding the report options name; that encoding
        // applies to the document below.
        files().writeOutputFile(target, m_cssText.toUtf8());
    }
    m_cssText.clear();
    QTextCodec *codec = QTextCodec::codecForName(reportOptions().encoding().toLatin1());
    if (!codec)
        codec = QTextCodec::codecForName("UTF-8");
    files().writeOutputFile(files().fileName(), codec->fromUnicode(text));
}

// "@" is the output's own name with ".css", in the output's folder.
QString PagrexMarkupLanguageOutput::styleSheetPath() const
{
    if (m_styleSheetFile != QLatin1String("@"))
        return m_styleSheetFile;
    // baseName() stops at the first dot, so "list.2.html" gives "list.css".
    const QFileInfo output(files().fileName());
    return output.absolutePath() + QLatin1Char('/') + output.baseName() + QStringLiteral(".css");
}

void PagrexMarkupLanguageOutput::renderItem(PagrexItem *item, const QRectF &rect)
{
    // Base, line, rectangle, ellipse and cross-tab items get no cell in the markup.
    switch (item->itemData()->itemType) {
    case PagrexBaseItemType:
    case PagrexLineItemType:
    case PagrexRectItemType:
    case PagrexEllipseItemType:
    case PagrexCrossTabItemType:
        return;
    default:
        break;
    }
    item->setPaintRect(rect);
    // Only the pointer is queued, so the item must stay alive until sectionEnd() writes it. A
    // multi-map keeps items that share a position.
    m_items.insert(positionKey(item), item);
}

void PagrexMarkupLanguageOutput::sectionBegin(PagrexSection *section, PagrexEvaluator *)
{
    const QString name = cssName(section->id());
    // Only renderings directly after one another count as repeats: three in a row give repeat
    // counts 0, 1 and 2, and another section in between starts again at 0.
    if (name == m_lastSectionName) {
        ++m_repeatCount;
    } else {
        if (!m_blockClosed)
            writeSectionBlockEnd(m_openSection);
        writeSectionBlockBegin(section);
        m_repeatCount = 0;
    }
    // Opens the first row; sectionEnd() closes it, so a section without items still yields one
    // empty row.
    writeRowBegin(section);
    m_items.clear();
    m_lastSectionName = name;
    m_openSection = section;
    m_blockClosed = false;
}

void PagrexMarkupLanguageOutput::sectionEnd(PagrexSection *section, PagrexEvaluator *)
{
    int rowIndex = 0;
    qint32 previousRow = -32000;
    bool first = true;
    for (auto it = m_items.cbegin(); it != m_items.cend(); ++it) {
        const qint32 row = it.key().first;
        const qint32 column = it.key().second;
        // The map is sorted by row, so a larger key means the next row: items at 500, 500 and 1200
        // make two rows. Positions must match to the hundredth to share one.
        const bool newRow = !first && row > previousRow;
        if (newRow) {
            writeRowEnd(section);
            writeRowBegin(section);
            ++rowIndex;
        }
        // Only the first item of a row gets a spacer, from the section's left edge. The division
        // is between integers: column 1250 counts as 12 mm.
        if ((first || newRow) && column > 0)
            writeSpacer(section, rowIndex, unitConverter().mmToPixel(column / 100));
        writeItem(it.value());
        previousRow = row;
        first = false;
    }
    m_items.clear();
    writeRowEnd(section);
}

void PagrexMarkupLanguageOutput::writeItem(PagrexItem *item)
{
    PagrexMarkupContent content;
    // The description comes first because the opening markup already depends on it. The same style
    // stream then goes to writeItemBegin() and writeLabel(), so both add to one rule.
    item->markupContent(content);
    PagrexStyleStream style;
    writeItemBegin(item, content, style);
    switch (content.kind) {
    case PagrexMarkupContent::TextContent:
        writeLabel(item, content, style);
        break;
    case PagrexMarkupContent::PictureContent:
        if (content.sizedPicture)
            writeImage(item, content);
        else
            writeBarcode(item, content);
        break;
    case PagrexMarkupContent::TableContent:
        writeTable(item, content);
        break;
    case PagrexMarkupContent::RichTextContent:
        writeText(item, content);
        break;
    // Items without content still get their begin and end markup, hence an empty cell.
    default:
        break;
    }
    writeItemEnd(item);
}

void PagrexMarkupLanguageOutput::writeLabel(PagrexItem *, const PagrexMarkupContent &, PagrexStyleStream &)
{
}

void PagrexMarkupLanguageOutput::writeImage(PagrexItem *, const PagrexMarkupContent &)
{
}

void PagrexMarkupLanguageOutput::writeText(PagrexItem *, const PagrexMarkupContent &)
{
}

void PagrexMarkupLanguageOutput::writeBarcode(PagrexItem *, const PagrexMarkupContent &)
{
}

void PagrexMarkupLanguageOutput::writeTable(PagrexItem *, const PagrexMarkupContent &)
{
}
