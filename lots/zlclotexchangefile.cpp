/*
 * Holds both directions of the lot exchange format: the column lists, the conversion between
 * database values and JSON strings, and the ZIP container. The column lists drive encodeRow() on
 * export and insertStatement() with bindValue() on import, so the two sides agree on names and
 * kinds. On reading, read() turns exhausted memory into a result and readDocument() does the work:
 * open, scan against the JSON bounds, inflate, parse, then check the version and the auditing
 * mode. The caller's root receives the document only after the last check.
 */
#include "lots/zlclotexchangefile.h"

#include <QJsonDocument>
#include <QJsonValue>
#include <QSqlField>
#include <QSqlRecord>

#include <cstring>
#include <new>

#include "bounded/boundedinflater.h"
#include "bounded/boundedjson.h"
#include "zip/ziparchive.h"

namespace {

const char kEntryName[] = "Lot.json";
const char kVersion[] = "1.0";
const char kDatePattern[] = "dd-MM-yyyy";
const char kTimePattern[] = "hh:mm:ss";
// "dd-MM-yyyy hh:mm:ss"
const int kDateTimeLength = 19;
// Also the index of the separating space: in "05-03-2024 14:07:09" the date takes characters 0 to
// 9, the space is 10 and the time starts at 11, which makes 19 characters in all.
const int kDateLength = 10;
const int kScanBufferSize = 64 * 1024;

using Kind = ZlcLotExchangeFile::Kind;
using Column = ZlcLotExchangeFile::Column;

// The same list feeds the INSERT text and the bindings, so leaving Refurbished out here leaves it
// out of both.
QVector<Column> pictureColumnsOf(bool bDoubleAuditing)
{
    QVector<Column> columns{{"UnitID", Kind::Integer}, {"HwID", Kind::Text},   {"ObservCode", Kind::Text},
                            {"P1Data", Kind::Text},    {"P2Data", Kind::Text}, {"P3Data", Kind::Text}};
    if (bDoubleAuditing)
        columns.append(Column{"Refurbished", Kind::Integer});
    return columns;
}

// The document scanned as it inflates, before any of it is held: a file
// past the bounds costs no more than one piece of it. What does not open
// here fails when it is read.
bool isWithinJsonBounds(ZipArchive &archive)
{
    const std::unique_ptr<ZipEntryDevice> pEntry = archive.openEntry(QLatin1String(kEntryName));
    if (!pEntry)
        return true;
    // One scanner takes the pieces in turn, since a string or a nesting level may begin in one
    // piece and end in a later one.
    JsonBoundsScanner scanner(JsonCap::kLotExchange);
    char buffer[kScanBufferSize];
    for (;;) {
        // The end of the entry (0) and a read error (-1) both end the scan as "within bounds"; a
        // damaged entry is left to the full read that follows.
        const qint64 nRead = pEntry->read(buffer, sizeof buffer);
        if (nRead <= 0)
            return true;
        // The document ends at its first zero byte.
        const void *pZero = memchr(buffer, '\0', size_t(nRead));
        // With a zero byte at offset 100 of a full 65536-byte piece, nText is 100: the scanner
        // gets those 100 bytes and the loop ends.
        const qint64 nText = pZero ? static_cast<const char *>(pZero) - buffer : nRead;
        if (!scanner.feed(buffer, nText))
            return false;
        if (pZero)
            return true;
    }
}

} // namespace

// The names must be the table's column names, because encodeRow() looks them up in the record and
// insertStatement() writes them into the SQL. A column added here changes the exported object, the
// INSERT and the bindings together.
const QVector<Column> &ZlcLotExchangeFile::lotColumns()
{
    static const QVector<Column> columns{
        {"Number", Kind::Text},  {"Owner", Kind::Text},      {"Customer", Kind::Text},
        {"Description", Kind::Text}, {"Status", Kind::Integer}, {"Params", Kind::Text},
        {"Created", Kind::DateTime}, {"Uploaded", Kind::DateTime}};
    return columns;
}

const QVector<Column> &ZlcLotExchangeFile::unitColumns()
{
    // PackGroupNumber is the one column marked to bind as text: it is written like an integer, "0"
    // for NULL, but goes into the database as the string found in the file. UnitID and LotID are
    // listed for the export; the import binds its own values for them.
    static const QVector<Column> columns{
        {"UnitID", Kind::Integer},       {"LotID", Kind::Integer},         {"ProductType", Kind::Text},
        {"Manufacturer", Kind::Text},    {"Model", Kind::Text},            {"PartNumber", Kind::Text},
        {"SerialNumber", Kind::Text},    {"Chassis", Kind::Text},          {"Exported", Kind::Integer},
        {"PictureID", Kind::Integer},    {"AssetTag", Kind::Text},         {"Grade", Kind::Text},
        {"ObservCodes", Kind::Text},     {"ObservNotes", Kind::Text},      {"OSRestored", Kind::Text},
        {"RGrade", Kind::Text},          {"RObservCodes", Kind::Text},     {"RObservNotes", Kind::Text},
        {"RUser", Kind::Text},           {"RAudited", Kind::DateTime},     {"WarehLocation", Kind::Text},
        {"PackGroupType", Kind::Text},   {"PackGroupNumber", Kind::Integer, true}, {"User", Kind::Text},
        {"HwID", Kind::Text},            {"Created", Kind::DateTime},      {"Audited", Kind::DateTime}};
    return columns;
}

const QVector<Column> &ZlcLotExchangeFile::deviceColumns()
{
    static const QVector<Column> columns{
        {"UnitID", Kind::Integer}, {"Category", Kind::Text},   {"Manufacturer", Kind::Text},
        {"Model", Kind::Text},     {"Serial", Kind::Text},     {"Size", Kind::Text},
        {"Speed", Kind::Text},     {"Info1", Kind::Text},      {"Info2", Kind::Text},
        {"Info3", Kind::Text},     {"Didx", Kind::Integer},    {"Refurbished", Kind::Integer},
        {"Erased", Kind::Integer}, {"Tested", Kind::Integer},  {"Type", Kind::Integer},
        {"Data", Kind::Text}};
    return columns;
}

const QVector<Column> &ZlcLotExchangeFile::pictureColumns(bool bDoubleAuditing)
{
    // Two lists, because a static local is built just once: a single one would keep the flag of
    // the first call for the rest of the program.
    static const QVector<Column> single = pictureColumnsOf(false);
    static const QVector<Column> both = pictureColumnsOf(true);
    return bDoubleAuditing ? both : single;
}

QString ZlcLotExchangeFile::fileFilter()
{
    return QStringLiteral("Kelvaro Stalwen Data Exchange(*.bsdx)");
}

QString ZlcLotExchangeFile::insertStatement(const char *pTable, const QStringList &leading,
                                            const QVector<Column> &columns)
{
    // Leading names come first and a repeated one is skipped, since a column may appear only once
    // in an INSERT. Leading {UnitID} with the list UnitID, Category gives "(UnitID, Category)
    // VALUES (:UnitID, :Category)". Names are compared with case and written unquoted, so they
    // have to be plain identifiers.
    QStringList names = leading;
    for (const Column &column : columns)
        if (!names.contains(QLatin1String(column.pName)))
            names << QLatin1String(column.pName);
    QStringList placeholders;
    for (const QString &sName : qAsConst(names))
        placeholders << QLatin1Char(':') + sName;
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(QLatin1String(pTable), names.join(QStringLiteral(", ")), placeholders.join(QStringLiteral(", ")));
}

// ---- values ---------------------------------------------------------------

QString ZlcLotExchangeFile::encode(const QVariant &value, Kind kind)
{
    // NULL does not survive alike for each kind: an integer leaves as "0" and comes back as 0,
    // while a date-time leaves as "" and comes back as a null date-time.
    if (value.isNull())
        return kind == Kind::Integer ? QStringLiteral("0") : QString();
    switch (kind) {
    case Kind::Integer:
        return QString::number(value.toUInt());
    case Kind::DateTime: {
        const QDateTime dateTime = value.toDateTime();
        if (!dateTime.isValid())
            return QString();
        return dateTime.toString(QLatin1String(kDatePattern) + QLatin1Char(' ') + QLatin1String(kTimePattern));
    }
    case Kind::Text:
        break;
    }
    return value.toString();
}

QJsonObject ZlcLotExchangeFile::encodeRow(const QSqlRecord &record, const QVector<Column> &columns)
{
    QJsonObject object;
    for (const Column &column : columns) {
        const QLatin1String name(column.pName);
        // A column the record lacks gives an invalid QVariant, which encode() treats as NULL, so
        // each listed name is a key of the object.
        object.insert(name, encode(record.value(name), column.kind));
    }
    return object;
}

QString ZlcLotExchangeFile::text(const QJsonObject &object, const char *pKey)
{
    // A missing key gives an undefined value, whose toString() is empty, so it reads the same as a
    // value of another JSON type.
    return object.value(QLatin1String(pKey)).toString();
}

quint32 ZlcLotExchangeFile::integer(const QJsonObject &object, const char *pKey)
{
    bool bOk = false;
    // "4294967295" is the largest value that parses; "", "-1", "12a" and "4294967296" all give 0.
    const quint32 nValue = text(object, pKey).toUInt(&bOk);
    return bOk ? nValue : 0;
}

// Parsed as plain fields: the file's times are the database's, with no
// zone, and a local time that a clock change skips is still a valid row.
QVariant ZlcLotExchangeFile::dateTime(const QJsonObject &object, const char *pKey)
{
    const QString sText = text(object, pKey);
    // The length is tested first because at() needs an index inside the string.
    if (sText.size() == kDateTimeLength && sText.at(kDateLength) == QLatin1Char(' ')) {
        const QDate date = QDate::fromString(sText.left(kDateLength), QLatin1String(kDatePattern));
        const QTime time = QTime::fromString(sText.mid(kDateLength + 1), QLatin1String(kTimePattern));
        if (date.isValid() && time.isValid())
            return QDateTime(date, time, Qt::UTC);
    }
    // A null that still has the date-time type, so the column is bound as NULL and not as an empty
    // text.
    return QVariant(QVariant::DateTime);
}

QVariant ZlcLotExchangeFile::bindValue(const QJsonObject &object, const Column &column)
{
    // Comes before the switch so that the flag overrides the kind: "007" in such a column is bound
    // as "007" and not as 7, and an empty string stays empty.
    if (column.bBindsText)
        return text(object, column.pName);
    switch (column.kind) {
    case Kind::Integer:
        return integer(object, column.pName);
    case Kind::DateTime:
        return dateTime(object, column.pName);
    case Kind::Text:
        break;
    }
    return text(object, column.pName);
}

// ---- the container --------------------------------------------------------

bool ZlcLotExchangeFile::writeFromFile(const QString &sPath, const QString &sDocumentPath)
{
    // The steps stop at the first failure. close() counts towards the result because a ZIP
    // archive's central directory stands at its end, and without it the file cannot be opened.
    ZipArchive archive;
    return archive.open(sPath, ZipArchive::New) && archive.addFile(QLatin1String(kEntryName), sDocumentPath)
           && archive.close();
}

qint64 ZlcLotExchangeFile::maxDocumentBytes()
{
    return InflateCap::kLotExchange;
}

ZlcLotExchangeFile::ReadResult ZlcLotExchangeFile::read(const QString &sPath, bool bDoubleAuditingSite,
                                                        QJsonObject &root, qint64 nMaxDocumentBytes)
{
    // The document may be as large as its cap; memory that runs out on the
    // way is a file that cannot be read, not the end of the program.
    try {
        return readDocument(sPath, bDoubleAuditingSite, root, nMaxDocumentBytes);
    } catch (const std::bad_alloc &) {
        // Root is emptied here, whereas the failures that readDocument() returns leave it as the
        // caller passed it.
        root = QJsonObject();
        return NoDocument;
    }
}

ZlcLotExchangeFile::ReadResult ZlcLotExchangeFile::readDocument(const QString &sPath, bool bDoubleAuditingSite,
                                                                QJsonObject &root, qint64 nMaxDocumentBytes)
{
    QByteArray baText;
    {
        // The inner block closes the archive before the parse, so it is not held in memory beside
        // the text and the JSON tree.
        ZipArchive archive;
        if (sPath.isEmpty() || !archive.open(sPath, ZipArchive::ReadOnly))
            return NotAnArchive;
        archive.setMaxEntrySize(nMaxDocumentBytes);
        if (!isWithinJsonBounds(archive))
            return NoDocument;
        baText = archive.readEntry(QLatin1String(kEntryName));
    }
    // Cut at the first zero byte, just as the scan stopped there; otherwise the parser would be
    // given bytes that the scan had left out.
    const int nZero = baText.indexOf('\0');
    if (nZero >= 0)
        baText.truncate(nZero);
    if (baText.isEmpty())
        return NoDocument;

    // Scanned once more: the entry read now need not be the one scanned.
    JsonRead parsed = JsonRead::Read;
    QJsonObject document = readBoundedJson(baText, JsonCap::kLotExchange, &parsed).object();
    baText.clear();
    baText.squeeze();
    // Tested before the version, so that a document past the bounds is reported as NoDocument and
    // not as WrongVersion for want of usable metadata.
    if (parsed == JsonRead::OverBounds)
        return NoDocument;
    // Text that is not a JSON object arrives here as an empty object, has no version string and so
    // ends as WrongVersion.
    const QJsonObject metadata = document.value(QLatin1String("Metadata")).toObject();
    if (metadata.value(QLatin1String("Version")).toString() != QLatin1String(kVersion))
        return WrongVersion;
    // Only one direction is refused: a double-auditing site takes files of both sorts, and a file
    // without the flag counts as single auditing.
    if (!bDoubleAuditingSite && metadata.value(QLatin1String("DoubleAuditing")).toBool())
        return FromDoubleAudit;
    root = document;
    return Read;
}
