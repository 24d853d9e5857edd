#pragma once

#include <QList>
#include <QSqlRecord>
#include <QString>
#include <QVector>

#include "core/zlctypes.h"
#include "export/zlcexportcolumns.h"
#include "export/zlcexportpictures.h"

class CsvFileWriter;
class ExcelXmlWriter;
class QSqlQuery;
class XlsxDocument;
class ZlcExportItem;
class ZlcExportRun;
class ZlcExportXMLReader;

// Turns the result of an export format's query into an XLSX workbook, a
// SpreadsheetML file or a CSV file: runs the query, asks for the
// destination, writes the header and one row per record with the plain and
// the computed columns, and in ZIP runs the pictures beside the file. Each
// returns true when the file was written; every failure has been said.
class ZlcExportWriters
{
public:
    explicit ZlcExportWriters(ZlcExportRun &run);

    bool exportXlsx(const ZlcExportXMLReader &reader, const QString &sFormatName, const QString &sQuery,
                    kUsageType usage, const QString &sParams, const QString &sOwner, bool bZip);
    bool exportExcelXml(const ZlcExportXMLReader &reader, const QString &sFormatName, const QString &sQuery,
                        kUsageType usage, const QString &sParams, const QString &sOwner, bool bZip);
    bool exportCsv(const ZlcExportXMLReader &reader, const QString &sFormatName, const QString &sQuery,
                   kUsageType usage, const QString &sParams, const QString &sOwner);

private:
    using Items = QList<ZlcExportItem *>;

    bool runQuery(QSqlQuery &query, const Items &items, const QString &sQuery);
    void computeMaxErasureIndex(const Items &items);
    int writeXlsxLogo(XlsxDocument &document, const ZlcExportXMLReader &reader);
    void writeXlsxHeader(XlsxDocument &document, const ZlcExportXMLReader &reader, int nRow);
    // An XLSX column as every row writes it, worked out once per export.
    struct XlsxColumn {
        // The computed kinds are told apart here, so that no cell asks again
        // which one its column is.
        enum Kind {
            Invalid,
            Unwritten,
            Text,
            CodeText,
            TestText,
            ErasureText,
            Integer,
            Number,
            ValuesTotal,
            Date,
            DateTime
        };
        Kind kind = Invalid;
        const ZlcExportItem *pItem = nullptr;
        int nField = -1;
        int nFormat = -1;
        // Dates: the format of a cell without a date.
        int nBlankFormat = -1;
    };
    static XlsxColumn::Kind stringKind(const ZlcExportItem &item);
    QVector<XlsxColumn> xlsxColumns(XlsxDocument &document, const Items &items);
    void writeXlsxRow(XlsxDocument &document, int nRow, const QSqlQuery &query, const QVector<XlsxColumn> &columns,
                      const QString &sOwner, bool bZip, kUsageType usage);
    void writeExcelXmlHead(ExcelXmlWriter &writer, const ZlcExportXMLReader &reader, bool bZip);
    void writeExcelXmlRow(const QSqlRecord &record, ExcelXmlWriter &writer, const Items &items,
                          const QString &sOwner, bool bZip, kUsageType usage);
    void writeCsvRow(const QSqlRecord &record, CsvFileWriter &writer, const Items &items, const QString &sOwner);
    void addRowPictures(bool bZip, kUsageType usage, XlsxDocument *pDocument, int nRow, int nNextColumn,
                        ExcelXmlWriter *pWriter);

    // The text of a String column: codes, test, erasure or the field itself
    // (or sFixedText in its place when that is not empty).
    QString stringText(const QSqlRecord &record, const ZlcExportItem &item, const QVariant &value,
                       const QString &sOwner, const QString &sFixedText);
    double doubleValue(const QSqlRecord &record, const ZlcExportItem &item, const QVariant &value,
                       const QString &sOwner) const;
    bool isValidColumn(int nItem, const ZlcExportItem &item) const;
    // The query's fields by item, and the current row taken from the query:
    // its unit and package, and the record filled when bFillRecord is set
    // (computed columns read other fields of the row through it).
    void prepareFields(const QSqlQuery &query, const Items &items);
    const QSqlRecord &nextRecord(const QSqlQuery &query, bool bFillRecord = true);
    QVariant fieldValue(const QSqlRecord &record, int nItem) const;
    static bool isValuesTotalColumn(const ZlcExportItem &item);
    static bool isCodeColumn(const ZlcExportItem &item);
    static void showFileError(const QString &sPath);

    ZlcExportRun &m_run;
    ZlcExportColumns m_columns;
    ZlcExportPictures m_pictures;
    QSqlRecord m_record;
    QVector<int> m_fieldIndex;
    int m_nUnitIdField = -1;
    int m_nPackGroupField = -1;
    // Per row: the unit, the package group and the erasure records read so far.
    uint m_nUnitId = 0;
    uint m_nPackGroupNumber = 0;
    // Whether the XLSX rows need the record filled (see xlsxColumns).
    bool m_bXlsxReadsRecord = false;
    ZlcExportColumns::ErasureCache m_erasureCache;
};
