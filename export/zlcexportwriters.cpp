/*
 * Runs an export query and writes its rows as XLSX, SpreadsheetML or CSV. The three paths share
 * one order: run the query, find the highest erasure index, ask for the destination, map the items
 * to result fields, then write row after row. nextRecord sets the unit, the package and an empty
 * erasure cache for the current row, and the computed columns and pictures rely on that state, so
 * it has to run before a row's cells. XLSX settles the kind and format of its columns once, while
 * the other two test the item type for each cell.
 */
#include "export/zlcexportwriters.h"

#include "core/zlcglobal.h"
#include "bounded/boundedimage.h"
#include "export/csvfilewriter.h"
#include "export/excelxmlwriter.h"
#include "export/exportnumbers.h"
#include "export/zlcexportitem.h"
#include "export/zlcexportrun.h"
#include "export/zlcexportxmlreader.h"
#include "xlsx/xlsxdocument.h"
#include "platform/zlcsettings.h"

#include <QDateTime>
#include <QImage>
#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cmath>

namespace {

const QString kTitle = QStringLiteral("Stalwen Manager");
// Excel's character width in the designer's width unit.
constexpr double kWidthPerCharacter = 5.3;

// Any value other than Left or Center, an empty one included, aligns to the right.
XlsxFormat::HorizontalAlignment xlsxAlignment(const QString &sAlignment)
{
    if (sAlignment == QLatin1String("Left"))
        return XlsxFormat::AlignLeft;
    if (sAlignment == QLatin1String("Center"))
        return XlsxFormat::AlignHCenter;
    return XlsxFormat::AlignRight;
}

// One format per column, made once: the workbook keeps every format it is
// given, so a format per cell would grow with the rows.
QVector<XlsxFormat> xlsxColumnFormats(const QList<ZlcExportItem *> &items)
{
    QVector<XlsxFormat> formats;
    formats.reserve(items.size());
    for (const ZlcExportItem *pItem : items) {
        XlsxFormat format;
        format.setHorizontalAlignment(xlsxAlignment(pItem->alignment()));
        // The format changes only what is shown, not the stored number: 1234.56 appears as
        // 1,234.56 with decimals and as 1,235 without.
        if (pItem->type() == QLatin1String("Double"))
            format.setNumberFormat(pItem->hasDecimals() == QLatin1String("Yes") ? QStringLiteral("#,##0.00")
                                                                              : QStringLiteral("#,##0"));
        // Appended for every item, so that a format and its item share the same index; xlsxColumns
        // relies on that.
        formats.append(format);
    }
    return formats;
}

} // namespace

// Keeps a reference to the run, so the run has to outlive the writers. The column and picture
// helpers are built on the same run and therefore see its paths and its erasure index.
ZlcExportWriters::ZlcExportWriters(ZlcExportRun &run)
    : m_run(run)
    , m_columns(run)
    , m_pictures(run)
{
}

// Items are checked before the database is touched. A failure is recognised by the trimmed error
// text, which is also what the user gets to see.
bool ZlcExportWriters::runQuery(QSqlQuery &query, const Items &items, const QString &sQuery)
{
    if (items.isEmpty()) {
        QMessageBox::information(m_run.dialogParent(), kTitle, QStringLiteral("The export items are missing"));
        return false;
    }
    query.exec(sQuery);
    const QString sError = query.lastError().text().trimmed();
    if (!sError.isEmpty()) {
        QMessageBox::information(m_run.dialogParent(), kTitle, sError);
        return false;
    }
    return true;
}

// Has to run before the first row, because nextRecord creates each erasure cache with this index.
// Erasure columns with the storage numbers 1, 3 and 2 give 3; without erasure columns it stays 0.
void ZlcExportWriters::computeMaxErasureIndex(const Items &items)
{
    m_run.maxErasureIndex = 0;
    for (const ZlcExportItem *pItem : items) {
        if (pItem->isErasure())
            m_run.maxErasureIndex = qMax(m_run.maxErasureIndex, ZlcExportColumns::storageNumberOf(pItem->name()));
    }
}

void ZlcExportWriters::showFileError(const QString &sPath)
{
    QMessageBox::critical(nullptr, kTitle,
                          QStringLiteral("Unable to create file: %1 \nPlease check that it is not opened by other "
                                         "application")
                              .arg(sPath));
}

// A column can be filled from a field of the result or by computation. An item whose name is not
// in the result is therefore still valid when it has a transform or is a test or erasure column.
bool ZlcExportWriters::isValidColumn(int nItem, const ZlcExportItem &item) const
{
    return m_fieldIndex.value(nItem, -1) >= 0 || !item.transform().isEmpty() || item.isTest() || item.isErasure();
}

// Needs an executed query, since the field names come from its record. Entry i of m_fieldIndex
// belongs to item i, so the row writers have to be given the same list in the same order; -1 marks
// an item without a field.
void ZlcExportWriters::prepareFields(const QSqlQuery &query, const Items &items)
{
    // Field positions are looked up once per run, not once per cell.
    m_record = query.record();
    m_fieldIndex.clear();
    for (const ZlcExportItem *pItem : items)
        m_fieldIndex.append(m_record.indexOf(pItem->name()));
    // Looked up apart from the items, because pictures and computed columns need the unit and the
    // package even when no column shows them.
    m_nUnitIdField = m_record.indexOf(QStringLiteral("UnitID"));
    m_nPackGroupField = m_record.indexOf(QStringLiteral("PackGroupNumber"));
}

// Call it once after each successful query.next(). The returned reference is to m_record, which
// the next call may overwrite, so it is good for the current row only. With bFillRecord off, the
// record does not hold the values of this row.
const QSqlRecord &ZlcExportWriters::nextRecord(const QSqlQuery &query, bool bFillRecord)
{
    if (bFillRecord) {
        for (int c = 0; c < m_record.count(); ++c)
            m_record.setValue(c, query.value(c));
    }
    // A missing field and a NULL both give 0, which addRowPictures takes as no unit or no package.
    m_nUnitId = m_nUnitIdField >= 0 ? query.value(m_nUnitIdField).toUInt() : 0;
    m_nPackGroupNumber = m_nPackGroupField >= 0 ? query.value(m_nPackGroupField).toUInt() : 0;
    // Replaced for every row, since records cached for the previous unit would otherwise show up
    // under this one.
    m_erasureCache = ZlcExportColumns::ErasureCache(m_run.maxErasureIndex);
    return m_record;
}

// An item without a field gives an invalid QVariant, which later converts to an empty text or to
// 0.
QVariant ZlcExportWriters::fieldValue(const QSqlRecord &record, int nItem) const
{
    const int nField = m_fieldIndex.value(nItem, -1);
    return nField >= 0 ? record.value(nField) : QVariant();
}

// The type matters as much as the name: an item called "Values total" also starts with "Values",
// but as a Double it belongs to isValuesTotalColumn. Without a transform the item is an ordinary
// field.
bool ZlcExportWriters::isCodeColumn(const ZlcExportItem &item)
{
    const QString sName = item.name();
    return item.type() == QLatin1String("String") && !item.transform().isEmpty()
           && (sName == QLatin1String("observcodes") || sName == QLatin1String("robservcodes")
               || sName.startsWith(QLatin1String("Values")));
}

// Without a transform, a Double of this name is read from its field like any other number.
bool ZlcExportWriters::isValuesTotalColumn(const ZlcExportItem &item)
{
    return item.type() == QLatin1String("Double") && !item.transform().isEmpty()
           && item.name().startsWith(QLatin1String("Values total"));
}

// The first matching kind wins, so sFixedText can replace only a plain field and never a computed
// text. nextRecord must have run for this row, because the test and erasure lookups use m_nUnitId
// and m_erasureCache.
QString ZlcExportWriters::stringText(const QSqlRecord &record, const ZlcExportItem &item, const QVariant &value,
                                     const QString &sOwner, const QString &sFixedText)
{
    QString sText;
    if (isCodeColumn(item))
        sText = m_columns.expandedCodes(record, item, sOwner);
    else if (item.isTest())
        sText = m_columns.testColumnValue(m_nUnitId, item);
    else if (item.isErasure())
        sText = m_columns.erasureColumnValue(m_nUnitId, item, m_erasureCache);
    else
        sText = sFixedText.isEmpty() ? value.toString() : sFixedText;
    // Applied to the computed texts as well as to the fields, since XML 1.0 forbids most control
    // characters and one of them can make a whole file unreadable.
    return ZlcExportColumns::stripControlCharacters(sText);
}

double ZlcExportWriters::doubleValue(const QSqlRecord &record, const ZlcExportItem &item, const QVariant &value,
                                     const QString &sOwner) const
{
    if (isValuesTotalColumn(item))
        return m_columns.valuesTotal(record, item, sOwner);
    return value.toDouble();
}

// One of pDocument and pWriter has to be set: without a document the writer is dereferenced. nRow
// and nNextColumn serve only the XLSX document.
void ZlcExportWriters::addRowPictures(bool bZip, kUsageType usage, XlsxDocument *pDocument, int nRow,
                                      int nNextColumn, ExcelXmlWriter *pWriter)
{
    if (!bZip)
        return;
    // These rows get links to the pictures of their unit, while Packages rows below only have
    // their pictures exported and gain no cell. Any other usage adds nothing, even in a ZIP run.
    if ((usage == kUsageType::Lots || usage == kUsageType::SelectedUnits) && m_nUnitId != 0) {
        if (pDocument)
            m_pictures.addDefectPictureLinksXlsx(*pDocument, m_nUnitId, nRow, nNextColumn);
        else
            m_pictures.addDefectPictureLinksXml(m_nUnitId, *pWriter);
        return;
    }
    if (usage == kUsageType::Packages && m_nPackGroupNumber != 0)
        m_pictures.exportPackagePictures(m_nPackGroupNumber);
}

// ---------------------------------------------------------------------------
// XLSX

bool ZlcExportWriters::exportXlsx(const ZlcExportXMLReader &reader, const QString &sFormatName,
                                  const QString &sQuery, kUsageType usage, const QString &sParams,
                                  const QString &sOwner, bool bZip)
{
    const Items items = reader.items();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    // The rows are read once from first to last, so Qt need not cache them for going back.
    query.setForwardOnly(true);
    if (!runQuery(query, items, sQuery))
        return false;

    // Rows go to disk in order, so that large exports need no more memory
    // than one row.
    XlsxDocument document(XlsxDocument::ConstantMemory);
    // The logo comes first because its height decides the header row, and ConstantMemory needs the
    // rows written from top to bottom.
    const int nLogoRows = writeXlsxLogo(document, reader);
    if (reader.headerVisible())
        writeXlsxHeader(document, reader, nLogoRows + 1);

    computeMaxErasureIndex(items);
    // The query has already run, so its errors are reported before the user is asked for a file.
    // Cancelling here is harmless to the target, as save names it only after the last row.
    if (!m_run.chooseExportDestination(sFormatName, usage, sParams, bZip, kExpFileType::ExcelWorkbook)
        || m_run.exportFile.isEmpty())
        return false;

    // xlsxColumns reads the field positions, so they have to be looked up before it is called.
    prepareFields(query, items);
    const QVector<XlsxColumn> columns = xlsxColumns(document, items);
    for (int k = 0; query.next(); ++k)
        writeXlsxRow(document, nLogoRows + 2 + k, query, columns, sOwner, bZip, usage);

    if (!document.save(m_run.exportFile)) {
        showFileError(m_run.exportFile);
        return false;
    }
    return true;
}

// Returns the number of rows the logo covers. It is 0 when no logo is wanted, the image cannot be
// loaded or inserting it fails, and the header then goes to row 1.
int ZlcExportWriters::writeXlsxLogo(XlsxDocument &document, const ZlcExportXMLReader &reader)
{
    if (!reader.showCompanyLogo())
        return 0;
    const QImage logo =
        boundedImageFile(ZlcSettings::value(QStringLiteral("parameters/CompanyLogo"), QString()).toString());
    if (logo.isNull() || !document.insertImage(1, 1, logo))
        return 0;
    // A logo 80 high over a default row height of 20 covers 4 rows, which puts the header in row 5
    // and the first record in row 6.
    return int(std::lround(logo.height() / document.defaultRowHeight()));
}

void ZlcExportWriters::writeXlsxHeader(XlsxDocument &document, const ZlcExportXMLReader &reader, int nRow)
{
    XlsxFormat format;
    format.setPatternBackgroundColor(QColor(reader.headerColor()));
    const Items items = reader.items();
    for (int i = 0; i < items.size(); ++i) {
        // Sheet columns count from 1 and items from 0. A designer width of 53 becomes 53 / 5.3 =
        // 10 characters. Widths are set only here, so a workbook without a header keeps the
        // default ones.
        document.setColumnWidth(i + 1, items.at(i)->width().toDouble() / kWidthPerCharacter);
        document.write(nRow, i + 1, items.at(i)->desc(), format);
    }
}

// Keep this in step with stringText. If the order differed, a column matching two tests would get
// one text in XLSX and another in SpreadsheetML or CSV.
ZlcExportWriters::XlsxColumn::Kind ZlcExportWriters::stringKind(const ZlcExportItem &item)
{
    // In the order stringText asks.
    if (isCodeColumn(item))
        return XlsxColumn::CodeText;
    if (item.isTest())
        return XlsxColumn::TestText;
    if (item.isErasure())
        return XlsxColumn::ErasureText;
    return XlsxColumn::Text;
}

// Moves the choices that depend only on the item out of the row loop, leaving writeXlsxRow a
// single switch per cell. The columns point to the items, which have to stay alive until the last
// row is written.
QVector<ZlcExportWriters::XlsxColumn> ZlcExportWriters::xlsxColumns(XlsxDocument &document, const Items &items)
{
    const QVector<XlsxFormat> formats = xlsxColumnFormats(items);
    QVector<XlsxColumn> columns(items.size());
    // Cleared first, so that an earlier export with the same writers does not decide for this one.
    m_bXlsxReadsRecord = false;
    for (int i = 0; i < items.size(); ++i) {
        const ZlcExportItem &item = *items.at(i);
        XlsxColumn &column = columns[i];
        column.pItem = &item;
        column.nField = m_fieldIndex.value(i, -1);
        // The kind stays Invalid and the format ids stay -1. The item is already set, because
        // writeXlsxRow names it in its message.
        if (!isValidColumn(i, item))
            continue;
        const QString sType = item.type();
        const bool bDate = sType == QLatin1String("Date");
        if (sType == QLatin1String("String"))
            column.kind = stringKind(item);
        else if (sType == QLatin1String("Int"))
            column.kind = XlsxColumn::Integer;
        else if (sType == QLatin1String("Double"))
            column.kind = isValuesTotalColumn(item) ? XlsxColumn::ValuesTotal : XlsxColumn::Number;
        else if (bDate || sType == QLatin1String("Datetime"))
            column.kind = bDate ? XlsxColumn::Date : XlsxColumn::DateTime;
        else
            column.kind = XlsxColumn::Unwritten;
        // Date kinds ask for a format id by value type, so that a date and a date with time can
        // differ; the other kinds take the column format as it is.
        column.nFormat = column.kind == XlsxColumn::Date || column.kind == XlsxColumn::DateTime
                             ? document.dateFormatId(formats.at(i), bDate ? QMetaType::QDate : QMetaType::QDateTime)
                             : document.formatId(formats.at(i));
        // The plain column format, without the date type, for cells whose date is missing or
        // invalid.
        column.nBlankFormat = document.formatId(formats.at(i));
        // Only code columns and values totals read other fields of the row.
        m_bXlsxReadsRecord =
            m_bXlsxReadsRecord || column.kind == XlsxColumn::CodeText || column.kind == XlsxColumn::ValuesTotal;
    }
    return columns;
}

void ZlcExportWriters::writeXlsxRow(XlsxDocument &document, int nRow, const QSqlQuery &query,
                                    const QVector<XlsxColumn> &columns, const QString &sOwner, bool bZip,
                                    kUsageType usage)
{
    // The record is filled only if some column is CodeText or ValuesTotal, and only those two
    // cases below read it. A new kind that reads the record also has to set m_bXlsxReadsRecord in
    // xlsxColumns.
    const QSqlRecord &record = nextRecord(query, m_bXlsxReadsRecord);
    for (int i = 0; i < columns.size(); ++i) {
        const XlsxColumn &column = columns.at(i);
        const int nColumn = i + 1;
        // Taken straight from the query, so it is right even when the record was not filled.
        const QVariant value = column.nField >= 0 ? query.value(column.nField) : QVariant();
        switch (column.kind) {
        case XlsxColumn::Invalid:
            // Keeps the message from returning with every record: without a logo the first record
            // is in row 2, so an invalid column is reported there and no longer from row 3 on.
            if (nRow < 3)
                QMessageBox::information(nullptr, QStringLiteral("Excel export"),
                                         QStringLiteral("Field %1 not valid").arg(column.pItem->name()));
            break;
        case XlsxColumn::Unwritten:
            break;
        case XlsxColumn::Text:
            document.writeText(nRow, nColumn, ZlcExportColumns::stripControlCharacters(value.toString()),
                               column.nFormat);
            break;
        case XlsxColumn::CodeText:
            document.writeText(nRow, nColumn,
                               ZlcExportColumns::stripControlCharacters(
                                   m_columns.expandedCodes(record, *column.pItem, sOwner)),
                               column.nFormat);
            break;
        case XlsxColumn::TestText:
            document.writeText(nRow, nColumn,
                               ZlcExportColumns::stripControlCharacters(
                                   m_columns.testColumnValue(m_nUnitId, *column.pItem)),
                               column.nFormat);
            break;
        case XlsxColumn::ErasureText:
            document.writeText(nRow, nColumn,
                               ZlcExportColumns::stripControlCharacters(
                                   m_columns.erasureColumnValue(m_nUnitId, *column.pItem, m_erasureCache)),
                               column.nFormat);
            break;
        case XlsxColumn::Integer:
            // Going through a 64-bit integer keeps values beyond the 32-bit range, such as
            // 3000000000. The sheet stores doubles, which are exact for whole numbers up to 2^53.
            document.writeNumber(nRow, nColumn, double(value.toLongLong()), column.nFormat);
            break;
        case XlsxColumn::Number:
            document.writeNumber(nRow, nColumn, value.toDouble(), column.nFormat);
            break;
        case XlsxColumn::ValuesTotal:
            document.writeNumber(nRow, nColumn, m_columns.valuesTotal(record, *column.pItem, sOwner),
                                 column.nFormat);
            break;
        case XlsxColumn::Date: {
            const QDate date = value.toDate();
            // A NULL date is not valid, so the cell stays empty but keeps the column's format.
            if (date.isValid())
                document.writeDate(nRow, nColumn, date, column.nFormat);
            else
                document.writeBlank(nRow, nColumn, column.nBlankFormat);
            break;
        }
        case XlsxColumn::DateTime: {
            const QDateTime dateTime = value.toDateTime();
            if (dateTime.isValid())
                document.writeDateTime(nRow, nColumn, dateTime, column.nFormat);
            else
                document.writeBlank(nRow, nColumn, column.nBlankFormat);
            break;
        }
        }
    }
    // Links start right after the last item column: with 5 columns the first free one is 6.
    addRowPictures(bZip, usage, &document, nRow, columns.size() + 1, nullptr);
}

// ---------------------------------------------------------------------------
// SpreadsheetML

bool ZlcExportWriters::exportExcelXml(const ZlcExportXMLReader &reader, const QString &sFormatName,
                                      const QString &sQuery, kUsageType usage, const QString &sParams,
                                      const QString &sOwner, bool bZip)
{
    const Items items = reader.items();
    // Not forward-only: the table head states the row count.
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!runQuery(query, items, sQuery))
        return false;

    ExcelXmlWriter writer;
    // Styles precede the worksheet in SpreadsheetML, so the writer receives them before open
    // passes it the sheet name.
    writeExcelXmlHead(writer, reader, bZip);
    computeMaxErasureIndex(items);
    if (!m_run.chooseExportDestination(sFormatName, usage, sParams, bZip, kExpFileType::ExcelXml)
        || m_run.exportFile.isEmpty())
        return false;

    // Read only after the destination was chosen, because that step sets exportBaseName. Excel
    // does not allow a slash in a sheet name, so 12/34 becomes 12-34.
    QString sSheetName = m_run.exportBaseName;
    sSheetName.replace(QLatin1Char('/'), QLatin1Char('-'));
    // size() is -1 when the driver cannot tell the number of rows, and qMax turns that into 0
    // before the conversion to unsigned. One is added for the header: 250 records give 251.
    if (!writer.open(uint(qMax(query.size(), 0)) + 1, sSheetName, m_run.exportFile))
        return false;

    if (reader.headerVisible()) {
        // The condition has to match writeExcelXmlHead, which defines the header style only when a
        // colour is set; -1 stands for no style.
        writer.beginRow(reader.headerColor().isEmpty() ? -1 : ExcelXmlWriter::kHeaderStyle, 0);
        for (const ZlcExportItem *pItem : items)
            writer.addStringCell(pItem->desc(), -1);
        writer.endRow();
    }
    prepareFields(query, items);
    while (query.next())
        writeExcelXmlRow(nextRecord(query), writer, items, sOwner, bZip, usage);
    writer.close();
    return true;
}

void ZlcExportWriters::writeExcelXmlHead(ExcelXmlWriter &writer, const ZlcExportXMLReader &reader, bool bZip)
{
    // Only ZIP runs write picture links, so only they need the link style.
    if (bZip)
        writer.addStyle(ExcelXmlWriter::kLinkStyle, QStringLiteral("#0563C1"));
    if (!reader.headerVisible())
        return;
    const Items items = reader.items();
    // Widths are passed on as the designer gives them, not divided as for XLSX, and only when the
    // header is visible.
    for (const ZlcExportItem *pItem : items)
        writer.addColumn(pItem->width().toDouble());
    if (!reader.headerColor().isEmpty())
        writer.addStyle(ExcelXmlWriter::kHeaderStyle, reader.headerColor());
}

// The order of the tests matters. String columns and values totals come before the fixed text
// because their value may be computed; for the other known types a fixed text replaces the field.
void ZlcExportWriters::writeExcelXmlRow(const QSqlRecord &record, ExcelXmlWriter &writer, const Items &items,
                                        const QString &sOwner, bool bZip, kUsageType usage)
{
    writer.beginRow(-1, 0);
    for (int i = 0; i < items.size(); ++i) {
        const ZlcExportItem &item = *items.at(i);
        const QString sFixed = item.text();
        const QString sType = item.type();
        const QVariant value = fieldValue(record, i);
        // A column that cannot be filled still gets a cell, with its fixed text or empty, so the
        // cells after it stay under their headings.
        if (!isValidColumn(i, item))
            writer.addStringCell(sFixed, -1);
        else if (sType == QLatin1String("String"))
            writer.addStringCell(stringText(record, item, value, sOwner, sFixed), -1);
        else if (sType == QLatin1String("Double") && isValuesTotalColumn(item))
            writer.addStringCell(exportNumberText(m_columns.valuesTotal(record, item, sOwner), 2), -1);
        else if (!sFixed.isEmpty() && (sType == QLatin1String("Int") || sType == QLatin1String("Double")
                                       || sType == QLatin1String("Datetime") || sType == QLatin1String("Date")))
            writer.addStringCell(sFixed, -1);
        else if (sType == QLatin1String("Int"))
            writer.addIntCell(value.toInt(), -1);
        else if (sType == QLatin1String("Double"))
            writer.addNumberCell(value.toDouble(), -1);
        else if (sType == QLatin1String("Datetime"))
            writer.addDateTimeCell(value.toDateTime(), -1);
        else if (sType == QLatin1String("Date"))
            writer.addDateCell(value.toDate(), -1);
    }
    // Has to come before endRow, so that the links become the last cells of this row. The row and
    // column arguments are 0 because the writer appends.
    addRowPictures(bZip, usage, nullptr, 0, 0, &writer);
    writer.endRow();
}

// ---------------------------------------------------------------------------
// CSV

bool ZlcExportWriters::exportCsv(const ZlcExportXMLReader &reader, const QString &sFormatName,
                                 const QString &sQuery, kUsageType usage, const QString &sParams,
                                 const QString &sOwner)
{
    const Items items = reader.items();
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.setForwardOnly(true);
    if (!runQuery(query, items, sQuery))
        return false;

    CsvFileWriter writer(QLatin1Char(','));
    computeMaxErasureIndex(items);
    // CSV has no ZIP form. Passing false selects the plain file dialog and is also stored under
    // LastExpDir/DefectPics.
    if (!m_run.chooseExportDestination(sFormatName, usage, sParams, false, kExpFileType::Csv)
        || m_run.exportFile.isEmpty())
        return false;

    if (reader.headerVisible()) {
        for (const ZlcExportItem *pItem : items)
            writer.addField(pItem->desc());
        writer.endLine();
    }
    prepareFields(query, items);
    while (query.next())
        writeCsvRow(nextRecord(query), writer, items, sOwner);

    // The path reaches the writer only now, after the last row, so a failed query or a cancelled
    // dialog leaves an existing file untouched.
    if (!writer.writeToFile(m_run.exportFile)) {
        showFileError(m_run.exportFile);
        return false;
    }
    return true;
}

// The fixed text of an item plays no part here, as stringText is given an empty one. Decimals
// follow hasDecimals, with 2 for Yes and otherwise 0, and values totals obey this too, unlike in
// SpreadsheetML, where they always get 2. An invalid date formats to an empty text and so gives an
// empty field.
void ZlcExportWriters::writeCsvRow(const QSqlRecord &record, CsvFileWriter &writer, const Items &items,
                                   const QString &sOwner)
{
    for (int i = 0; i < items.size(); ++i) {
        const ZlcExportItem &item = *items.at(i);
        const QString sType = item.type();
        const QVariant value = fieldValue(record, i);
        // Every line keeps as many fields as the header: a column that
        // cannot be filled gets an empty one.
        QString sField;
        if (!isValidColumn(i, item))
            sField.clear();
        else if (sType == QLatin1String("String"))
            sField = stringText(record, item, value, sOwner, QString());
        else if (sType == QLatin1String("Int"))
            sField = QString::number(value.toLongLong());
        else if (sType == QLatin1String("Double"))
            sField = exportNumberText(doubleValue(record, item, value, sOwner),
                                      item.hasDecimals() == QLatin1String("Yes") ? 2 : 0);
        else if (sType == QLatin1String("Datetime"))
            sField = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        else if (sType == QLatin1String("Date"))
            sField = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        writer.addField(sField);
    }
    writer.endLine();
}
