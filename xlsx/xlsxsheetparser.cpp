/*
 * Streams one worksheet's XML and turns it into a vector of keyed values that find() can search by
 * halving. parse() looks for row elements; readRow() and readCell() work out each cell's place and
 * collect its text, cellValue() makes a QVariant from type and style, and store() appends it and
 * widens the used area. Key order is restored once, at the end of parse(), so the cells are ready
 * only after it has returned true. A refusal by the budget is raised as an error of the XML
 * reader, which ends the nested loops and makes parse() fail with nothing kept.
 */
#include "xlsx/xlsxsheetparser_p.h"

#include "xlsx/xlsxbudget_p.h"
#include "xlsx/xlsxpartparser_p.h"

#include <QXmlStreamReader>

#include <algorithm>

namespace {

constexpr int kMaxRow = 1048576;
// The last column is XFD: 24 * 676 + 6 * 26 + 4 = 16384.
constexpr int kMaxColumn = 16384;

} // namespace

// Both tables are held by reference and the budget by plain pointer, so the caller must keep all
// three alive for as long as it calls parse().
XlsxSheetParser::XlsxSheetParser(const QStringList &sharedStrings,
                                 const QVector<XlsxSerialDate::Kind> &styleKinds, bool bDate1904,
                                 XlsxBudget *pBudget)
    : m_sharedStrings(sharedStrings)
    , m_styleKinds(styleKinds)
    , m_bDate1904(bDate1904)
    , m_pBudget(pBudget)
{
}

bool XlsxSheetParser::parse(QIODevice *pData, QString *pError)
{
    m_cells.clear();
    m_bInKeyOrder = true;
    m_firstRow = m_lastRow = m_firstColumn = m_lastColumn = 0;
    QXmlStreamReader xml(pData);
    int previousRow = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == QLatin1String("row"))
            readRow(xml, &previousRow);
    }
    if (xml.hasError()) {
        *pError = XlsxPartParser::xmlError(xml);
        m_cells.clear();
        m_firstRow = m_lastRow = m_firstColumn = m_lastColumn = 0;
        return false;
    }
    putInKeyOrder();
    return true;
}

// Needs cells in ascending key order. The row fills the upper 32 bits of a key, so the order is by
// row, then by column.
QVariant XlsxSheetParser::find(const Cells &cells, quint64 key)
{
    const auto it =
        std::lower_bound(cells.cbegin(), cells.cend(), key, [](const Cell &cell, quint64 k) { return cell.key < k; });
    return it != cells.cend() && it->key == key ? it->value : QVariant();
}

// Workbooks write their cells row by row, left to right, so the store is
// usually in order already; otherwise sort it, keeping the last of equal keys.
void XlsxSheetParser::putInKeyOrder()
{
    if (m_bInKeyOrder)
        return;
    // The sort must be stable: equal keys then keep their order from the XML, and the loop below
    // lets each later value overwrite the earlier one. A1=5, B1=6, A1=7 ends as A1=7, B1=6.
    std::stable_sort(m_cells.begin(), m_cells.end(), [](const Cell &a, const Cell &b) { return a.key < b.key; });
    Cells unique;
    unique.reserve(m_cells.size());
    for (Cell &cell : m_cells) {
        if (!unique.isEmpty() && unique.last().key == cell.key)
            unique.last().value = std::move(cell.value);
        else
            unique.append(std::move(cell));
    }
    m_cells = std::move(unique);
    m_bInKeyOrder = true;
}

// Letters count in base 26 without a zero: "AB" is 1 * 26 + 2 = 28. At most three letters and
// seven digits are taken, which keeps both sums small; a fourth letter or a lower-case one fails
// the digit test. The outputs are written only on success.
bool XlsxSheetParser::parseReference(const QStringRef &reference, int *pRow, int *pColumn)
{
    int i = 0;
    qint64 column = 0;
    while (i < reference.size() && i < 3) {
        const ushort c = reference.at(i).unicode();
        if (c < 'A' || c > 'Z')
            break;
        column = column * 26 + (c - 'A' + 1);
        ++i;
    }
    if (i == 0 || i == reference.size())
        return false;
    qint64 row = 0;
    for (int k = i; k < reference.size(); ++k) {
        const ushort c = reference.at(k).unicode();
        if (c < '0' || c > '9' || k - i >= 7)
            return false;
        row = row * 10 + (c - '0');
    }
    if (row < 1 || row > kMaxRow || column < 1 || column > kMaxColumn)
        return false;
    *pRow = int(row);
    *pColumn = int(column);
    return true;
}

// Rows and cells may leave out their "r" attribute; they then follow the
// previous one.
void XlsxSheetParser::readRow(QXmlStreamReader &xml, int *pPreviousRow)
{
    bool ok = false;
    int row = xml.attributes().value(QLatin1String("r")).toInt(&ok);
    if (!ok)
        row = *pPreviousRow + 1;
    *pPreviousRow = row;
    // The number was remembered before this test, so later rows without "r" go on counting from
    // it. A row outside the grid is skipped with all its cells, even those whose own reference
    // would be valid.
    if (row < 1 || row > kMaxRow) {
        xml.skipCurrentElement();
        return;
    }
    int previousColumn = 0;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("c"))
            readCell(xml, row, &previousColumn);
        else
            xml.skipCurrentElement();
    }
}

void XlsxSheetParser::readCell(QXmlStreamReader &xml, int row, int *pPreviousColumn)
{
    int column = *pPreviousColumn + 1;
    bool bPlaced = true;
    Type type = Type::Number;
    int style = 0;
    {
        // Taken out before reading on: a copy of the attributes still held
        // would make the reader copy its own at the next token.
        const QXmlStreamAttributes attributes = xml.attributes();
        for (const QXmlStreamAttribute &attribute : attributes) {
            const QStringRef name = attribute.qualifiedName();
            // The cell's own reference wins over the row and column counted so far, but only for
            // this cell, since row is a local copy.
            if (name == QLatin1String("r"))
                bPlaced = parseReference(attribute.value(), &row, &column);
            else if (name == QLatin1String("t"))
                type = cellType(attribute.value());
            else if (name == QLatin1String("s"))
                style = attribute.value().toInt();
        }
    }
    // A cell with a bad reference does not move the count: after B1 and such a cell, one without
    // "r" lands in C1.
    if (bPlaced)
        *pPreviousColumn = column;

    QString sValue;
    QString sInline;
    bool bHasValue = false;
    bool bHasInline = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            // Child elements are skipped because the default behaviour of readElementText() would
            // make them an error for the whole sheet.
            sValue = xml.readElementText(QXmlStreamReader::SkipChildElements);
            bHasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            sInline = XlsxPartParser::readRichText(xml, m_pBudget);
            bHasInline = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    // This waits until the children have been read, so that the reader stands at the end of the
    // cell and readRow() can go on. A counted column has not passed parseReference(), hence the
    // second test.
    if (!bPlaced || column > kMaxColumn || (!bHasValue && !bHasInline))
        return;
    const QVariant value = cellValue(type, style, sValue, sInline, bHasInline);
    if (!value.isValid())
        return;
    // A shared string is the table's, already paid for; any other text is
    // this cell's own.
    const bool bOwnText = type != Type::Shared && value.type() == QVariant::String;
    // After raiseError() the reader yields no further elements and reports its end, so readRow()
    // and parse() stop by themselves.
    if ((bOwnText && !m_pBudget->takeString(value.toString().size())) || !store(row, column, value))
        xml.raiseError(m_pBudget->reason());
}

XlsxSheetParser::Type XlsxSheetParser::cellType(const QStringRef &type)
{
    if (type.isEmpty() || type == QLatin1String("n"))
        return Type::Number;
    if (type == QLatin1String("s"))
        return Type::Shared;
    if (type == QLatin1String("inlineStr"))
        return Type::Inline;
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return Type::Text;
    if (type == QLatin1String("b"))
        return Type::Boolean;
    if (type == QLatin1String("d"))
        return Type::Date;
    return Type::Unknown;
}

QVariant XlsxSheetParser::cellValue(Type type, int style, const QString &sValue, const QString &sInline,
                                    bool bHasInline) const
{
    switch (type) {
    case Type::Shared: {
        bool ok = false;
        const int index = sValue.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            return QVariant();
        return m_sharedStrings.at(index);
    }
    case Type::Inline:
        return bHasInline ? QVariant(sInline) : QVariant(XlsxPartParser::decodeEscapes(sValue));
    case Type::Text:
        return XlsxPartParser::decodeEscapes(sValue);
    case Type::Boolean:
        return QVariant(sValue.trimmed() == QLatin1String("1") || sValue.trimmed() == QLatin1String("true"));
    case Type::Date: {
        const QDateTime dateTime = QDateTime::fromString(sValue.trimmed(), Qt::ISODateWithMs);
        if (dateTime.isValid())
            return dateTime;
        const QDate date = QDate::fromString(sValue.trimmed(), Qt::ISODate);
        // Text that is neither a date with time nor a date is kept as it stands rather than lost.
        return date.isValid() ? QVariant(date) : QVariant(sValue);
    }
    case Type::Number:
    // An unknown type is tried as a number, so "12" still gives 12 and other text gives no cell.
    case Type::Unknown:
        break;
    }
    return numberValue(sValue, style);
}

QVariant XlsxSheetParser::numberValue(const QString &sValue, int style) const
{
    bool ok = false;
    const double number = sValue.trimmed().toDouble(&ok);
    if (!ok)
        return QVariant();
    const XlsxSerialDate::Kind kind =
        style >= 0 && style < m_styleKinds.size() ? m_styleKinds.at(style) : XlsxSerialDate::NotDate;
    if (kind != XlsxSerialDate::NotDate) {
        // With a date and time format in the 1900 system, 61.25 becomes 1900-03-01 06:00. A serial
        // without a date, such as -1, falls through and stays a number.
        const QVariant date = XlsxSerialDate::toVariant(number, kind, m_bDate1904);
        if (date.isValid())
            return date;
    }
    return number;
}

bool XlsxSheetParser::store(int row, int column, const QVariant &value)
{
    if (m_cells.isEmpty()) {
        m_firstRow = m_lastRow = row;
        m_firstColumn = m_lastColumn = column;
    } else {
        m_firstRow = qMin(m_firstRow, row);
        m_lastRow = qMax(m_lastRow, row);
        m_firstColumn = qMin(m_firstColumn, column);
        m_lastColumn = qMax(m_lastColumn, column);
    }
    const quint64 cellKey = key(row, column);
    // Comparing with the last cell alone is enough: as long as each key exceeds the one before,
    // the whole store is in order. A repeat right after its first takes no further cell from the
    // budget; a repeat further back is appended and merged in putInKeyOrder().
    if (!m_cells.isEmpty() && m_cells.constLast().key >= cellKey) {
        if (m_cells.constLast().key == cellKey) {
            m_cells.last().value = value;
            return true;
        }
        m_bInKeyOrder = false;
    }
    if (!m_pBudget->takeCell())
        return false;
    m_cells.append({cellKey, value});
    return true;
}
