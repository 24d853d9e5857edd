#include "xlsx/xlsxsheetparser_p.h"

#include "xlsx/xlsxpartparser_p.h"

#include <QXmlStreamReader>

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;

} // namespace

XlsxSheetParser::XlsxSheetParser(const QStringList &sharedStrings,
                                 const QVector<XlsxSerialDate::Kind> &styleKinds, bool bDate1904)
    : m_sharedStrings(sharedStrings)
    , m_styleKinds(styleKinds)
    , m_bDate1904(bDate1904)
{
}

bool XlsxSheetParser::parse(const QByteArray &data, QString *pError)
{
    m_cells.clear();
    m_firstRow = m_lastRow = m_firstColumn = m_lastColumn = 0;
    QXmlStreamReader xml(data);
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
    return true;
}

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
    const QXmlStreamAttributes attributes = xml.attributes();
    int column = *pPreviousColumn + 1;
    bool bPlaced = true;
    if (attributes.hasAttribute(QLatin1String("r")))
        bPlaced = parseReference(attributes.value(QLatin1String("r")), &row, &column);
    if (bPlaced)
        *pPreviousColumn = column;
    const QStringRef type = attributes.value(QLatin1String("t"));
    const int style = attributes.value(QLatin1String("s")).toInt();

    QString sValue;
    QString sInline;
    bool bHasValue = false;
    bool bHasInline = false;
    while (xml.readNextStartElement()) {
        if (xml.name() == QLatin1String("v")) {
            sValue = xml.readElementText(QXmlStreamReader::SkipChildElements);
            bHasValue = true;
        } else if (xml.name() == QLatin1String("is")) {
            sInline = XlsxPartParser::readRichText(xml);
            bHasInline = true;
        } else {
            xml.skipCurrentElement();
        }
    }
    if (!bPlaced || column > kMaxColumn || (!bHasValue && !bHasInline))
        return;
    const QVariant value = cellValue(type, style, sValue, sInline, bHasInline);
    if (value.isValid())
        store(row, column, value);
}

QVariant XlsxSheetParser::cellValue(const QStringRef &type, int style, const QString &sValue,
                                    const QString &sInline, bool bHasInline) const
{
    if (type == QLatin1String("s")) {
        bool ok = false;
        const int index = sValue.trimmed().toInt(&ok);
        if (!ok || index < 0 || index >= m_sharedStrings.size())
            return QVariant();
        return m_sharedStrings.at(index);
    }
    if (type == QLatin1String("inlineStr"))
        return bHasInline ? QVariant(sInline) : QVariant(XlsxPartParser::decodeEscapes(sValue));
    if (type == QLatin1String("str") || type == QLatin1String("e"))
        return XlsxPartParser::decodeEscapes(sValue);
    if (type == QLatin1String("b"))
        return QVariant(sValue.trimmed() == QLatin1String("1") || sValue.trimmed() == QLatin1String("true"));
    if (type == QLatin1String("d")) {
        const QDateTime dateTime = QDateTime::fromString(sValue.trimmed(), Qt::ISODateWithMs);
        if (dateTime.isValid())
            return dateTime;
        const QDate date = QDate::fromString(sValue.trimmed(), Qt::ISODate);
        return date.isValid() ? QVariant(date) : QVariant(sValue);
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
        const QVariant date = XlsxSerialDate::toVariant(number, kind, m_bDate1904);
        if (date.isValid())
            return date;
    }
    return number;
}

void XlsxSheetParser::store(int row, int column, const QVariant &value)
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
    m_cells.insert(key(row, column), value);
}
