/*
 * Streams a worksheet to disk as XML text while the caller supplies its rows. Styles and column
 * widths are collected in memory first, because open() writes them out with the head; those added
 * later do not reach that file. Row and cell calls then pass through writeLine(), which does
 * nothing unless a file is open, and close() adds the end tags. Caller texts go through
 * cleanText() before they are placed in the markup.
 */
#include "export/excelxmlwriter.h"

#include <QDateTime>
#include <QFile>
#include <QMessageBox>

namespace {

// Turns style numbers into the ids that writeStyles() defines: 42 + 21 gives "s63" and 44 + 21
// gives "s65".
constexpr int kStyleIdOffset = 21;
// Room for the link cells that ZIP runs append after the format's columns.
constexpr int kSpareColumns = 100;
constexpr int kMaxSheetName = 31;

} // namespace

ExcelXmlWriter::ExcelXmlWriter() = default;

void ExcelXmlWriter::addColumn(double width)
{
    // An empty entry stands for automatic width when the columns are written; a width of 72.5 is
    // kept as "72.50".
    m_columnWidths.append(width != 0.0 ? QString::number(width, 'f', 2) : QString());
}

int ExcelXmlWriter::addStyle(int nKind, const QString &sParameter)
{
    m_styleKinds.append(nKind);
    // For a kind not registered before, this is the end of both lists, so kind and parameter share
    // one index, as writeStyles() expects.
    const int nPosition = m_styleKinds.indexOf(nKind);
    m_styleParameters.insert(nPosition, sParameter);
    return nPosition;
}

QString ExcelXmlWriter::cleanText(const QString &sText, bool bAttribute)
{
    static const char *const kEntities[] = {"&ouml;", "&auml;", "&uuml;", "&Ouml;",
                                            "&Auml;", "&Uuml;", "&szlig;"};
    QString sClean = sText;
    // This has to come before the ampersands are escaped: "&ouml;" would by then read "&amp;ouml;"
    // and no longer match.
    for (const char *pEntity : kEntities)
        sClean.remove(QLatin1String(pEntity));
    // The ampersand goes first, so that "<" ends as "&lt;"; in the reverse order its own ampersand
    // would be escaped again, giving "&amp;lt;".
    sClean.replace(QLatin1Char('&'), QLatin1String("&amp;"));
    sClean.replace(QLatin1Char('<'), QLatin1String("&lt;"));
    sClean.replace(QLatin1Char('>'), QLatin1String("&gt;"));
    if (bAttribute)
        sClean.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return sClean;
}

QString ExcelXmlWriter::validSheetName(const QString &sName)
{
    QString sValid = sName;
    for (const QChar c : {QChar('\\'), QChar('/'), QChar('?'), QChar('*'), QChar('['), QChar(']'), QChar(':')})
        sValid.replace(c, QLatin1Char('-'));
    return sValid.left(kMaxSheetName);
}

bool ExcelXmlWriter::open(uint nRowCount, const QString &sSheetName, const QString &sPath)
{
    auto pFile = std::make_shared<QFile>(sPath);
    if (!pFile->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        QMessageBox::critical(nullptr, QStringLiteral("Stalwen Manager"),
                              QStringLiteral("Unable to open file: %1 \nPlease check that it is not opened by "
                                             "other application")
                                  .arg(sPath));
        return false;
    }
    // Set only once the file is open. After a failed open() a fresh writer still has no file, and
    // its row and cell calls write nothing.
    m_pFile = pFile;
    writeHead(nRowCount, sSheetName);
    return true;
}

void ExcelXmlWriter::writeHead(uint nRowCount, const QString &sSheetName)
{
    writeLine(0, QStringLiteral("<?xml version=\"1.0\"?>"));
    writeLine(0, QStringLiteral("<?mso-application progid=\"Excel.Sheet\"?>"));
    writeLine(0, QStringLiteral("<Workbook xmlns=\"urn:schemas-microsoft-com:office:spreadsheet\""));
    writeLine(1, QStringLiteral("xmlns:o=\"urn:schemas-microsoft-com:office:office\""));
    writeLine(1, QStringLiteral("xmlns:x=\"urn:schemas-microsoft-com:office:excel\""));
    writeLine(1, QStringLiteral("xmlns:ss=\"urn:schemas-microsoft-com:office:spreadsheet\">"));
    writeStyles();
    // The name is shortened before it is escaped, so the 31 characters count as Excel shows them
    // and no escape is cut in half.
    writeLine(1, QStringLiteral("<Worksheet ss:Name=\"%1\">").arg(cleanText(validSheetName(sSheetName), true)));
    // The row count is written before any row exists and is not compared with the rows that
    // follow, so the caller must know it beforehand. Five columns are declared as 105.
    writeLine(2, QStringLiteral("<Table ss:ExpandedColumnCount=\"%1\" ss:ExpandedRowCount=\"%2\">")
                     .arg(m_columnWidths.size() + kSpareColumns)
                     .arg(nRowCount));
    for (const QString &sWidth : qAsConst(m_columnWidths)) {
        if (sWidth.isEmpty())
            writeLine(3, QStringLiteral("<Column ss:AutoFitWidth=\"1\"/>"));
        else
            writeLine(3, QStringLiteral("<Column ss:Width=\"%1\"/>").arg(sWidth));
    }
}

void ExcelXmlWriter::writeStyles()
{
    writeLine(1, QStringLiteral("<Styles>"));
    writeLine(2, QStringLiteral("<Style ss:ID=\"Default\" ss:Name=\"Normal\">"));
    writeLine(3, QStringLiteral("<Alignment ss:Vertical=\"Bottom\"/>"));
    writeLine(2, QStringLiteral("</Style>"));
    for (int i = 0; i < m_styleKinds.size(); ++i) {
        const QString sParameter = cleanText(m_styleParameters.value(i), true);
        if (m_styleKinds.at(i) == kHeaderStyle) {
            writeLine(2, QStringLiteral("<Style ss:ID=\"s63\">"));
            writeLine(3, QStringLiteral("<Interior ss:Color=\"%1\" ss:Pattern=\"Solid\"/>").arg(sParameter));
            writeLine(2, QStringLiteral("</Style>"));
        } else if (m_styleKinds.at(i) == kLinkStyle) {
            writeLine(2, QStringLiteral("<Style ss:ID=\"s65\">"));
            writeLine(3, QStringLiteral("<Font ss:FontName=\"Calibri\" ss:Size=\"11\" ss:Color=\"%1\" "
                                        "ss:Underline=\"Single\"/>")
                             .arg(sParameter));
            writeLine(2, QStringLiteral("</Style>"));
        }
    }
    writeLine(1, QStringLiteral("</Styles>"));
}

bool ExcelXmlWriter::close()
{
    // A second close() returns false and writes no further end tags. As copies share the file,
    // closing one ends writing for all of them.
    if (!m_pFile || !m_pFile->isOpen())
        return false;
    writeLine(2, QStringLiteral("</Table>"));
    writeLine(1, QStringLiteral("</Worksheet>"));
    writeLine(0, QStringLiteral("</Workbook>"));
    m_pFile->close();
    return true;
}

QString ExcelXmlWriter::styleAttribute(int nStyle)
{
    return nStyle >= 0 ? QStringLiteral(" ss:StyleID=\"s%1\"").arg(nStyle + kStyleIdOffset) : QString();
}

void ExcelXmlWriter::beginRow(int nStyle, float height)
{
    QString sRow = QStringLiteral("<Row") + styleAttribute(nStyle);
    if (height != 0.0f)
        sRow += QStringLiteral(" ss:Height=\"%1\"").arg(QString::number(double(height), 'f', 2));
    writeLine(3, sRow + QLatin1Char('>'));
}

void ExcelXmlWriter::endRow()
{
    writeLine(3, QStringLiteral("</Row>"));
}

void ExcelXmlWriter::writeDataCell(const char *pType, const QString &sValue, int nStyle)
{
    // The value goes into the markup as it is, so callers with free text must escape it first, as
    // addStringCell() does.
    writeLine(4, QStringLiteral("<Cell%1><Data ss:Type=\"%2\">%3</Data></Cell>")
                     .arg(styleAttribute(nStyle), QLatin1String(pType), sValue));
}

void ExcelXmlWriter::addIntCell(int nValue, int nStyle)
{
    writeDataCell("Number", QString::number(nValue), nStyle);
}

void ExcelXmlWriter::addNumberCell(double value, int nStyle)
{
    // QString::number ignores LC_NUMERIC, which printf would follow.
    writeDataCell("Number", QString::number(value, 'f', 2), nStyle);
}

void ExcelXmlWriter::addDateCell(const QDate &date, int nStyle)
{
    // Dates are stored as text cells, so they show in this form whatever the reader's locale; an
    // invalid date gives an empty cell.
    writeDataCell("String", date.toString(QStringLiteral("yyyy-MM-dd")), nStyle);
}

void ExcelXmlWriter::addDateTimeCell(const QDateTime &dateTime, int nStyle)
{
    writeDataCell("String", dateTime.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")), nStyle);
}

void ExcelXmlWriter::addStringCell(const QString &sText, int nStyle)
{
    writeDataCell("String", cleanText(sText), nStyle);
}

void ExcelXmlWriter::addLinkCell(const QString &sTarget, const QString &sText, int nStyle)
{
    // One arg() call fills all three places in a single pass. With chained calls, a "%20" inside
    // the target could be taken for a placeholder.
    writeLine(4, QStringLiteral("<Cell%1 ss:HRef=\"%2\"><Data ss:Type=\"String\">%3</Data></Cell>")
                     .arg(styleAttribute(nStyle), cleanText(sTarget, true), cleanText(sText)));
}

void ExcelXmlWriter::writeLine(int nIndent, const QString &sText)
{
    if (!m_pFile || !m_pFile->isOpen())
        return;
    // The XML declaration names no encoding, which means UTF-8 to a reader, so the text must be
    // written as UTF-8.
    m_pFile->write(QByteArray(nIndent, ' ') + sText.toUtf8() + "\r\n");
}
