/*
 * Produces the HTML for the documents, sections, rows and items of PagrexMarkupLanguageOutput.
 * Markup goes to document() while style rules are gathered apart, through css(), setCssRule() and
 * the style streams; class names built from section and item ids tie the two together. The table
 * strategy decides where tables open and close: 0 puts one around a whole section block, 1 around
 * each row, so the begin and end methods have to test it alike. Pictures are either embedded in
 * the page or saved as numbered files beside it.
 */
#include "report/engine/pagrexhtmloutput.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexsection.h"

#include <QAbstractItemModel>
#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QRegularExpression>

namespace {
// Searched for without regard to case and cut out of the body style, so a template can add rules
// of its own next to the marker.
const QString kDefaultMarker = QStringLiteral("{DEFAULT}");
}

PagrexHtmlOutput::PagrexHtmlOutput(QObject *parent)
    : PagrexMarkupLanguageOutput(parent)
{
    setOutputType(HtmlOutput);
}

PagrexHtmlOutput::~PagrexHtmlOutput() = default;

// Double quotes are escaped too, which lets the result stand in an attribute. Single quotes are
// not, so attributes here have to be written with double quotes.
QString PagrexHtmlOutput::escaped(const QString &text)
{
    return text.toHtmlEscaped();
}

QString PagrexHtmlOutput::sectionName(PagrexSection *section) const
{
    return section ? cssName(section->id()) : QString();
}

// The class pgx picks up the common width and spacing from writeBodyRule(), while the second class
// lets a style sheet address the tables of one section.
QString PagrexHtmlOutput::tableTag(PagrexSection *section) const
{
    return QStringLiteral("<table class=\"pgx section_%1\">").arg(escaped(sectionName(section)));
}

QString PagrexHtmlOutput::cssLink(const QString &href) const
{
    return QStringLiteral("<link rel=\"stylesheet\" type=\"text/css\" href=\"%1\">").arg(escaped(href));
}

void PagrexHtmlOutput::writeDocumentBegin()
{
    const PagrexReportOptions &options = reportOptions();
    QTextStream &doc = document();
    doc << "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Transitional//EN\" "
           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-transitional.dtd\">" << kLineEnd;
    doc << "<html>" << kLineEnd << "<head>" << kLineEnd;
    doc << "<meta charset=\"" << options.encoding() << "\">" << kLineEnd;
    doc << "<title>" << escaped(options.name()) << "</title>" << kLineEnd;
    // Taken as markup and written unescaped, unlike the title above it.
    doc << options.htmlOptions().head;
    const bool inline_ = styleSheetFile().isEmpty();
    if (inline_)
        doc << "<style type=\"text/css\">" << kLineEnd;
    // The rules are still being gathered while the body is written, so only their place is marked
    // here. Without a style sheet file it lies inside a style element; with one it stands directly
    // in the head, where a link element may go.
    doc << kCssPlaceholder << kLineEnd;
    if (inline_)
        doc << "</style>" << kLineEnd;
    doc << "</head>" << kLineEnd << "<body>" << kLineEnd;
    writeBodyRule();
}

void PagrexHtmlOutput::writeBodyRule()
{
    const PagrexReportOptions &options = reportOptions();
    const PagrexUnitConverter &converter = unitConverter();
    // Page width and margins are in millimetres: 210 with margins of 10 and 10 leaves 190 to
    // convert. The body and the section tables share this width.
    const int printableWidth =
        converter.mmToPixel(options.pageWidth() - options.margins().left - options.margins().right);
    QString bodyStyle = options.htmlOptions().bodyStyle;
    QTextStream &rules = css();
    rules << "body{";
    // A style of "{DEFAULT}margin-top:0;" yields the built rules followed by margin-top:0, which
    // wins because it comes later. A style without the marker replaces the built rules altogether.
    if (bodyStyle.contains(kDefaultMarker, Qt::CaseInsensitive)) {
        bodyStyle.remove(kDefaultMarker, Qt::CaseInsensitive);
        const QFont font = options.defaultFont();
        rules << "width:" << printableWidth << "px;"
              << "font-family:" << font.family() << ";"
              << "font-size:" << font.pointSizeF() << "pt;"
              << "margin-left:" << converter.mmToPixel(options.margins().left) << "px;"
              << "margin-right:" << converter.mmToPixel(options.margins().right) << "px;"
              << "margin-top:" << converter.mmToPixel(options.margins().top) << "px;"
              << "margin-bottom:" << converter.mmToPixel(options.margins().bottom) << "px;";
    }
    rules << bodyStyle << "}" << kLineEnd;
    rules << "table.pgx{width:" << printableWidth << "px;" << "border-spacing:3px;}" << kLineEnd;
}

void PagrexHtmlOutput::writeDocumentEnd()
{
    document() << "</body>" << kLineEnd << "</html>";
}

void PagrexHtmlOutput::writeSectionBlockBegin(PagrexSection *section)
{
    const QString name = sectionName(section);
    QTextStream &doc = document();
    doc << "<!-- SECTION: " << escaped(name) << " -->" << kLineEnd;
    doc << "<div class=\"" << escaped(name) << "\">" << kLineEnd;
    if (tableStrategy() == 0)
        doc << tableTag(section) << kLineEnd;
    // The selector takes the name unescaped, since CSS does not read HTML entities; the escaped
    // class attribute reads back as the same name.
    if (!section->htmlOpt().isEmpty())
        setCssRule(QLatin1Char('.') + name, section->htmlOpt());
}

void PagrexHtmlOutput::writeSectionBlockEnd(PagrexSection *)
{
    if (tableStrategy() == 0)
        document() << "</table>" << kLineEnd;
    document() << "</div>" << kLineEnd;
}

void PagrexHtmlOutput::writeRowBegin(PagrexSection *section)
{
    // A table of its own lets each row lay out its columns independently; in the shared table of
    // strategy 0 the rows have to agree on column widths.
    if (tableStrategy() == 1)
        document() << tableTag(section) << kLineEnd;
    // The first, third … rendering in a row is "odd".
    const QString parity = repeatCount() % 2 == 0 ? QStringLiteral("odd") : QStringLiteral("even");
    document() << "<tr class=\"" << escaped(QStringLiteral("r_%1_%2").arg(sectionName(section), parity)) << "\">";
}

void PagrexHtmlOutput::writeRowEnd(PagrexSection *)
{
    document() << "</tr>";
    if (tableStrategy() == 1)
        document() << "</table>";
    document() << kLineEnd;
}

void PagrexHtmlOutput::writeItemBegin(PagrexItem *item, const PagrexMarkupContent &content, PagrexStyleStream &style)
{
    const QString id = itemId(item, content);
    attachStyleStream(style, QStringLiteral("td.") + id);
    // The item's options and width are written only if the stream was attached to a rule.
    if (style.isAttached()) {
        const QString options = item->itemData()->htmlOptions;
        if (!options.isEmpty()) {
            style << options;
            // Without the semicolon, options such as "color:red" would run into the width that
            // follows, and both declarations would be lost.
            if (!options.endsWith(QLatin1Char(';')))
                style << QStringLiteral(";");
        }
        // Written after the item's own options, so this width wins over one given there.
        style << QStringLiteral("width:") + QString::number(item->paintRect().width()) + QStringLiteral("px;");
    }
    document() << "<td class=\"" << escaped(id) << "\">";
}

void PagrexHtmlOutput::writeItemEnd(PagrexItem *)
{
    document() << "</td>";
}

void PagrexHtmlOutput::writeSpacer(PagrexSection *section, int row, int widthPixels)
{
    // Section name and row number make the class: name d1 and row 2 give d1_spc_row2, so spacers
    // in different rows can differ in width.
    const QString id = QStringLiteral("%1_spc_row%2").arg(sectionName(section)).arg(row);
    PagrexStyleStream style;
    attachStyleStream(style, QStringLiteral("td.") + id);
    style << QStringLiteral("width:%1px;").arg(widthPixels);
    // The non-breaking space gives the cell content, as an ordinary blank would count as empty.
    document() << "<td class=\"" << escaped(id) << "\">&nbsp;</td>";
}

void PagrexHtmlOutput::writeLabel(PagrexItem *, const PagrexMarkupContent &content, PagrexStyleStream &style)
{
    const int align = content.alignment;
    // Left alignment writes nothing, because table cells are aligned left by default.
    if (align & Qt::AlignHCenter)
        style << QStringLiteral("text-align:center;");
    else if (align & Qt::AlignRight)
        style << QStringLiteral("text-align:right;");
    else if (align & Qt::AlignJustify)
        style << QStringLiteral("text-align:justify;");
    // Cells are centred vertically by default, so top has to be written out, also when no vertical
    // flag is set.
    if (align & Qt::AlignTop)
        style << QStringLiteral("vertical-align:top;");
    else if (align & Qt::AlignVCenter)
        style << QStringLiteral("vertical-align:middle;");
    else if (align & Qt::AlignBottom)
        style << QStringLiteral("vertical-align:bottom;");
    else
        style << QStringLiteral("vertical-align:top;");
    // From here on only what differs from black text and the report's default font is written,
    // which keeps the rules short.
    if (content.foreColor != QColor(Qt::black))
        style << QStringLiteral("color:") + content.foreColor.name() + QLatin1Char(';');
    if (content.filled)
        style << QStringLiteral("background-color:") + content.backColor.name() + QLatin1Char(';');
    const QFont &font = content.font;
    const QFont standard = reportOptions().defaultFont();
    if (font.family() != standard.family())
        style << QStringLiteral("font-family:") + font.family() + QLatin1Char(';');
    if (font.pointSizeF() != standard.pointSizeF())
        style << QStringLiteral("font-size:") + QString::number(font.pointSizeF()) + QStringLiteral("pt;");
    // Normal and Medium stay plain; DemiBold and anything heavier becomes bold.
    if (font.weight() > QFont::Medium)
        style << QStringLiteral("font-weight:bold;");
    if (font.style() != QFont::StyleNormal)
        style << QStringLiteral("font-style:italic;");
    if (font.underline())
        style << QStringLiteral("text-decoration:underline;");
    if (font.letterSpacing() != 0)
        style << QStringLiteral("letter-spacing:") + QString::number(font.letterSpacing()) + QStringLiteral("px;");
    if (font.strikeOut())
        style << QStringLiteral("text-decoration:line-through;");
    if (font.capitalization() == QFont::SmallCaps)
        style << QStringLiteral("font-variant:small-caps;");
    document() << escaped(content.text.trimmed());
}

void PagrexHtmlOutput::writeImage(PagrexItem *item, const PagrexMarkupContent &content)
{
    // toSize() rounds to whole pixels, so a width of 99.6 is written as 100.
    document() << imageTag(content.picture, item->paintRect().size().toSize());
}

void PagrexHtmlOutput::writeText(PagrexItem *item, const PagrexMarkupContent &content)
{
    const QString cls = QStringLiteral("text") + cssName(item->itemData()->id());
    PagrexStyleStream style;
    attachStyleStream(style, QStringLiteral("div.") + cls);
    style << QStringLiteral("width:") + QString::number(item->paintRect().width()) + QStringLiteral("px;");
    if (content.foreColor != QColor(Qt::black))
        style << QStringLiteral("color:") + content.foreColor.name() + QLatin1Char(';');
    const QFont standard = reportOptions().defaultFont();
    if (!content.useFont && content.font.family() != standard.family())
        style << QStringLiteral("font-family:") + content.font.family() + QLatin1Char(';');
    if (content.font.pointSizeF() != standard.pointSizeF())
        style << QStringLiteral("font-size:") + QString::number(content.font.pointSizeF()) + QStringLiteral("pt;");
    // The text is markup already and is not escaped. Its document wrapper has to go first, since a
    // whole document cannot be nested inside the div.
    QString html = content.text;
    stripDocumentWrapper(html);
    document() << "<div class=\"" << escaped(cls) << "\">" << kLineEnd << html << kLineEnd << "</div>" << kLineEnd;
}

void PagrexHtmlOutput::stripDocumentWrapper(QString &html)
{
    // Matches the document type that Qt's rich text writes at the head of its HTML, with or
    // without the address of the DTD.
    static const QRegularExpression kDocType(
        QStringLiteral("<!DOCTYPE\\s+HTML\\s+PUBLIC\\s+\"-//W3C//DTD HTML 4\\.0//EN\"(\\s+\"[^\"]*\")?\\s*>"),
        QRegularExpression::CaseInsensitiveOption);
    html.remove(kDocType);
    // Only the tags go; what the head holds, such as a style element, stays in the text.
    for (const char *tag : {"<html>", "</html>", "<head>", "</head>"})
        html.remove(QLatin1String(tag), Qt::CaseInsensitive);
    // The tag is matched without its closing bracket so that its attributes survive: a body tag
    // with a font style becomes a div with the same style.
    html.replace(QLatin1String("<body"), QLatin1String("<div"), Qt::CaseInsensitive);
    html.replace(QLatin1String("</body>"), QLatin1String("</div>"), Qt::CaseInsensitive);
}

void PagrexHtmlOutput::writeBarcode(PagrexItem *, const PagrexMarkupContent &content)
{
    // Unlike writeImage(), this does not pass the item's rectangle, so the bars are not scaled to
    // it.
    document() << imageTag(content.picture);
}

// Texts are escaped like every other text the document gets: a cell must
// not be able to add markup of its own.
void PagrexHtmlOutput::writeTable(PagrexItem *item, const PagrexMarkupContent &content)
{
    QTextStream &doc = document();
    doc << kLineEnd << "<table class=\"" << escaped(item->itemData()->id()) << "\">" << kLineEnd;
    const QAbstractItemModel *model = content.model;
    // Without a model both counts are 0 and an empty table is written.
    const int rows = model ? model->rowCount() : 0;
    const int columns = model ? model->columnCount() : 0;
    if (model && content.showHeader) {
        doc << "<tr>" << kLineEnd;
        for (int column = 0; column < columns; ++column) {
            // Hidden columns are given by model index and skipped here just as in the rows below,
            // which keeps titles above their cells: with column 1 of three hidden, both write 0
            // and 2.
            if (!content.hiddenColumns.contains(column))
                doc << "<th>" << escaped(model->headerData(column, Qt::Horizontal).toString()) << "</th>" << kLineEnd;
        }
        doc << "</tr>" << kLineEnd;
    }
    for (int row = 0; row < rows; ++row) {
        if (content.hiddenRows.contains(row))
            continue;
        doc << "<tr>" << kLineEnd;
        for (int column = 0; column < columns; ++column) {
            if (!content.hiddenColumns.contains(column))
                doc << "<td>" << escaped(model->index(row, column).data().toString()) << "</td>" << kLineEnd;
        }
        doc << "</tr>" << kLineEnd;
    }
    doc << "</table> <!-- END TABLE ITEM -->" << kLineEnd;
}

QString PagrexHtmlOutput::imageTag(const QPixmap &picture, const QSize &size)
{
    QString tag = QStringLiteral("<img ");
    // Without a valid size the attributes are left out and the browser shows the picture at its
    // own size. QSize counts 0 by 0 as valid, so that would be written.
    if (size.isValid())
        tag += QStringLiteral("width=\"%1\" height=\"%2\" ").arg(size.width()).arg(size.height());
    return tag + QStringLiteral("src=\"") + escaped(pictureSource(picture)) + QStringLiteral("\"/>");
}

QString PagrexHtmlOutput::pictureSource(const QPixmap &picture)
{
    // The picture travels inside the page as a data URI, so no file is written and no image number
    // is used up.
    if (imagesToFiles() == 0) {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(png.toBase64());
    }
    // For an output file out.html and image number 7 this gives out.html_files/image0007.png.
    // Numbers above 9999 simply get longer.
    const QString file =
        files().fileName() + QStringLiteral("_files/image%1.png").arg(nextImageNumber(), 4, 10, QLatin1Char('0'));
    // If the folder cannot be made, saving is not tried. Either failure is recorded and the name
    // is returned all the same, so the document is still written to its end.
    if (!QDir().mkpath(QFileInfo(file).absolutePath()) || !picture.save(file, "PNG"))
        files().recordUnwritable(file);
    return file;
}
