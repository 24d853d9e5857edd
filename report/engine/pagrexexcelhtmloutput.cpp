/*
 * Writes a report as HTML that Excel reads as a sheet. The document head comes first, then for a
 * section block its name as a comment and, depending on the table strategy, one table for the
 * whole block or one for each row. A cell takes several calls: writeItemBegin opens the td with
 * its inline style, writeLabel or writeText supplies the content, and writeItemEnd closes it. It
 * all goes to the stream that document() returns, so the order of the calls is the order of the
 * markup.
 */
#include "report/engine/pagrexexcelhtmloutput.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexmarkupcontent.h"
#include "report/engine/pagrexsection.h"

#include <QLocale>

PagrexExcelHtmlOutput::PagrexExcelHtmlOutput(QObject *parent)
    : PagrexHtmlOutput(parent)
{
    setOutputType(ExcelHtmlOutput);
    setImagesToFiles(1);
    // Strategy 0 opens one table per section block, strategy 1 one per row; the write methods
    // below compare against these two numbers.
    setTableStrategy(0);
}

PagrexExcelHtmlOutput::~PagrexExcelHtmlOutput() = default;

QString PagrexExcelHtmlOutput::numberText(double value)
{
    // QString::number uses the C locale, so the decimal separator is a dot whatever the user's
    // settings; 0.1 stays "0.1", without padding digits.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void PagrexExcelHtmlOutput::writeDocumentBegin()
{
    const PagrexReportOptions &options = reportOptions();
    QTextStream &doc = document();
    doc << "<html xmlns:o=\"urn:schemas-microsoft-com:office:office\" "
           "xmlns:x=\"urn:schemas-microsoft-com:office:excel\" "
           "xmlns=\"http://www.w3.org/TR/REC-html40\">" << kLineEnd;
    doc << "<head>" << kLineEnd;
    doc << "<title>" << escaped(options.name()) << "</title>" << kLineEnd;
    doc << "<meta content='application/vnd.ms-excel;charset=" << options.encoding()
        << "' http-equiv=Content-type />" << kLineEnd;
    doc << "<meta name=ProgId content=Excel.Sheet />" << kLineEnd;
    doc << "<meta name=Generator content=\"Microsoft Excel 11\">" << kLineEnd;
    // The workbook XML sits in a conditional comment: Office reads it and takes the sheet's name
    // from it, while a browser skips it as an ordinary comment. The last two entries close the
    // head and open the body, so section blocks can only follow this call.
    for (const char *line : {"<style type=\"text/css\">", "<!--table", "@page{}", "-->", "</style>",
                             "<!--[if gte mso 9]><xml>",
                             "  <x:ExcelWorkbook><x:ExcelWorksheets><x:ExcelWorksheet>",
                             "    <x:Name>Sheet1</x:Name>", "    <x:WorksheetOptions><x:Panes>",
                             "    </x:Panes></x:WorksheetOptions>", "    </x:ExcelWorksheet></x:ExcelWorksheets>",
                             "  </x:ExcelWorkbook>", "</xml>", "<![endif]-->", "</head>", "<body>"})
        doc << line << kLineEnd;
}

void PagrexExcelHtmlOutput::writeSectionBlockBegin(PagrexSection *section)
{
    const QString name = escaped(sectionName(section));
    document() << "<!-- SECTION: " << name << " -->" << kLineEnd;
    if (tableStrategy() == 0)
        document() << "<table class=\"" << name << "\">" << kLineEnd;
}

void PagrexExcelHtmlOutput::writeSectionBlockEnd(PagrexSection *)
{
    // Has to test the same strategy as writeSectionBlockBegin; if the strategy changed between the
    // two calls, the table tags would no longer pair up.
    if (tableStrategy() == 0)
        document() << "</table>" << kLineEnd;
}

void PagrexExcelHtmlOutput::writeRowBegin(PagrexSection *section)
{
    // With strategy 1 the section's class goes on a table opened here for the single row, as
    // writeSectionBlockBegin has opened none.
    if (tableStrategy() == 1)
        document() << "<table class=\"" << escaped(sectionName(section)) << "\">" << kLineEnd;
    document() << "<tr>" << kLineEnd;
}

void PagrexExcelHtmlOutput::writeItemBegin(PagrexItem *item, const PagrexMarkupContent &content,
                                           PagrexStyleStream &)
{
    QTextStream &doc = document();
    doc << "<td";
    QString style;
    // Wrapping, alignment, colours and number format are for text only; a cell of another kind
    // gets no style beyond the item's own htmlOptions.
    if (content.kind == PagrexMarkupContent::TextContent) {
        if (!content.wordWrap)
            doc << " nowrap=\"nowrap\"";
        QString align;
        // The flags are tested one by one because the value may also carry vertical flags, which
        // play no part here; the first horizontal match wins.
        if (content.alignment & Qt::AlignLeft)
            align = QStringLiteral("left");
        else if (content.alignment & Qt::AlignHCenter)
            align = QStringLiteral("center");
        else if (content.alignment & Qt::AlignRight)
            align = QStringLiteral("right");
        else if (content.alignment & Qt::AlignJustify)
            align = QStringLiteral("justify");
        doc << " align=\"" << align << "\"";
        style = inlineStyle(content);
    }
    const QString options = item->itemData()->htmlOptions;
    if (!options.isEmpty())
        style += QLatin1Char(' ') + options;
    // ";color:#ff0000;background-color:#ffff00" becomes "color:#ff0000;background-color:#ffff00";
    // separators further on stay.
    if (style.startsWith(QLatin1Char(';')))
        style.remove(0, 1);
    if (!style.isEmpty())
        doc << " style=\"" << escaped(style) << "\"";
    doc << ">";
}

// Each part introduced by ";", the first one's removed by the caller.
QString PagrexExcelHtmlOutput::inlineStyle(const PagrexMarkupContent &content)
{
    QString style;
    // Black text and a white background count as the defaults and are left out, which keeps plain
    // cells free of a style. name() gives "#rrggbb", so an alpha value is not carried over.
    if (content.foreColor != QColor(Qt::black))
        style += QStringLiteral(";color:") + content.foreColor.name();
    if (content.filled && content.backColor != QColor(Qt::white))
        style += QStringLiteral(";background-color:") + content.backColor.name();
    // The format only governs how the cell displays; the number itself is written by writeLabel.
    // With fixed decimals and a precision of 2 this gives "#,##0.00", with a precision of 0 just
    // "#,##0".
    if (content.numeric) {
        style += QStringLiteral(";vnd.ms-excel.numberformat:#,##0");
        if (content.fixedDecimals && content.precision > 0)
            style += QLatin1Char('.') + QString(content.precision, QLatin1Char('0'));
    }
    return style;
}

void PagrexExcelHtmlOutput::writeItemEnd(PagrexItem *)
{
    document() << "</td>" << kLineEnd;
}

void PagrexExcelHtmlOutput::writeLabel(PagrexItem *, const PagrexMarkupContent &content, PagrexStyleStream &)
{
    const QFont &font = content.font;
    // HTML has only bold or not, so DemiBold and anything heavier becomes bold; likewise an
    // oblique font counts as italic.
    const bool bold = font.weight() > QFont::Medium;
    const bool italic = font.style() != QFont::StyleNormal;
    QTextStream &doc = document();
    if (bold)
        doc << "<b>";
    if (italic)
        doc << "<i>";
    if (font.underline())
        doc << "<u>";
    if (font.strikeOut())
        doc << "<s>";
    bool isNumber = false;
    const double number = content.numeric ? content.value.toDouble(&isNumber) : 0;
    // A numeric field without a number in it shows its text.
    doc << (isNumber ? numberText(number) : escaped(content.text.trimmed()));
    // Closed in the reverse order of opening, so that the tags nest properly.
    if (font.strikeOut())
        doc << "</s>";
    if (font.underline())
        doc << "</u>";
    if (italic)
        doc << "</i>";
    if (bold)
        doc << "</b>";
}

// A gap between items becomes a cell of its own, as only cells can hold the following ones in
// their columns; the non-breaking space gives it content.
void PagrexExcelHtmlOutput::writeSpacer(PagrexSection *, int, int widthPixels)
{
    document() << "<td width=\"" << widthPixels << "\">&nbsp;</td>" << kLineEnd;
}

void PagrexExcelHtmlOutput::writeText(PagrexItem *item, const PagrexMarkupContent &content)
{
    // A copy, because stripDocumentWrapper edits its argument in place. The text is already markup
    // and therefore goes out unescaped, unlike a label's.
    QString html = content.text;
    stripDocumentWrapper(html);
    document() << "<div width=\"" << item->paintRect().width() << "\">" << kLineEnd << html << kLineEnd << "</div>"
               << kLineEnd;
}
