#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class QSqlRecord;

// The lot data-exchange file (".bsdx") that carries one lot from one site's
// database to another's: a ZIP archive whose entry "Lot.json" holds the lot
// row, its units and each unit's devices and defect pictures as JSON.
//
// Every value in the document is a string, except "Metadata"."DoubleAuditing",
// a boolean: integers in decimal ("0" for NULL), texts as stored, date-times
// as "dd-MM-yyyy hh:mm:ss" ("" for NULL). A reader takes any other JSON type
// as an empty string, so a number where an integer belongs reads as 0.
class ZlcLotExchangeFile
{
public:
    enum class Kind { Integer, Text, DateTime };
    struct Column {
        const char *pName;
        Kind kind;
        // Reaches the database as the file's text, not as the number parsed.
        bool bBindsText = false;
    };

    // The columns each object carries, in the order the import binds them.
    // The lot's LotID and the ID of devices and pictures are not among them:
    // the writer adds them, the reader never uses them.
    static const QVector<Column> &lotColumns();
    static const QVector<Column> &unitColumns();
    static const QVector<Column> &deviceColumns();
    // Refurbished is the last column; only a double-auditing site has it.
    static const QVector<Column> &pictureColumns(bool bDoubleAuditing);

    static QString fileFilter();
    // "INSERT INTO <table> (a, b, ...) VALUES (:a, :b, ...)": the leading
    // columns, then those of the list not among them, each bound by name.
    static QString insertStatement(const char *pTable, const QStringList &leading, const QVector<Column> &columns);

    // ---- values ---------------------------------------------------------

    // One column value as the file writes it.
    static QString encode(const QVariant &value, Kind kind);
    // A table row as the object the file holds, keyed by column name.
    static QJsonObject encodeRow(const QSqlRecord &record, const QVector<Column> &columns);

    // A value of the file, as the import binds it: a text as it stands, an
    // integer parsed as unsigned decimal (0 when it does not parse), a
    // date-time parsed with the file's pattern (a null one when it does not).
    static QString text(const QJsonObject &object, const char *pKey);
    static quint32 integer(const QJsonObject &object, const char *pKey);
    static QVariant dateTime(const QJsonObject &object, const char *pKey);
    static QVariant bindValue(const QJsonObject &object, const Column &column);

    // ---- the container --------------------------------------------------

    // A new archive at sPath (replacing a file of that name) whose one entry
    // is the document in the file at sDocumentPath, read while the archive is
    // written so that it never needs to be in memory; false when it cannot be
    // written.
    static bool writeFromFile(const QString &sPath, const QString &sDocumentPath);

    enum ReadResult {
        Read,
        NotAnArchive,   // does not open as a ZIP archive
        NoDocument,     // "Lot.json" missing, empty, damaged, too large or past the JSON bounds
        WrongVersion,   // not JSON, no "Metadata" or not version "1.0"
        FromDoubleAudit // double-audited data at a site without double auditing
    };

    // Opens the archive and checks its document in the file's order; the
    // root object is set only when the result is Read. "Lot.json" is read
    // under nMaxDocumentBytes, whatever size the archive claims for it, and
    // parsed under JsonCap::kLotExchange; running out of memory on the way
    // reads as NoDocument.
    static ReadResult read(const QString &sPath, bool bDoubleAuditingSite, QJsonObject &root,
                           qint64 nMaxDocumentBytes = maxDocumentBytes());
    static qint64 maxDocumentBytes();

private:
    static ReadResult readDocument(const QString &sPath, bool bDoubleAuditingSite, QJsonObject &root,
                                   qint64 nMaxDocumentBytes);
};
