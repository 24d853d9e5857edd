// Every reader of outside data that builds a tree or writes files, against
// small inputs built to expand: JSON nested deep or holding too many values,
// workbooks of too many cells or strings or one endless text, update
// archives of too many entries or bytes. Each is refused while the peak
// memory of this process grows by less than 200 MiB and the read takes less
// than two seconds; an input just inside the same bound still reads.
#include "bounded/boundedjson.h"
#include "devices/zlccertificatebuilder.h"
#include "devices/zlcdevicecodes.h"
#include "lots/lotparams.h"
#include "lots/zlclotexchangefile.h"
#include "net/blowfishcipher.h"
#include "report/program/zlbsourcehelpers.h"
#include "report/program/zlcersdatadds.h"
#include "server/zlcupdatedlg.h"
#include "xlsx/xlsxreader.h"
#include "zip/ziparchive.h"

#include "net/hostilestreams.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSqlField>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

#include <malloc.h>

namespace {

// In kB, the unit of HostileStreams::peakKb(); 200 * 1024 kB are 200 MiB.
constexpr qint64 kPeakLimitKb = 200 * 1024;
constexpr qint64 kTimeLimitMs = 2000;
// Keeps the hostile inputs small, so that what is tested is their expansion and not their own
// size.
constexpr qint64 kMostInputBytes = 2 * 1024 * 1024;
// Nested half a million deep in a megabyte; and a device's bound of values
// passed in just under 2 MB.
constexpr qint64 kDeep = 500 * 1000;
constexpr qint64 kDeviceWide = JsonCap::kDeviceData.nMaxValues + 100;
// The helpers encrypt with this key and hand the same one to the reader, so a refusal comes from
// the JSON and not from a wrong key.
const QByteArray kKey = QByteArrayLiteral("bounded-readers-key");

// A hostile input and the reader it goes to: the input's path or bytes,
// made before the measuring starts, and the read, which says what it gave.
struct Case {
    // Returns empty when the input could not be made, which the test treats as a failure of its
    // own and not as a refusal.
    std::function<QByteArray(const QString &sFolder)> make;
    // Gets the same folder as make and returns a short text that the test compares whole, so an
    // unexpected outcome shows up in the failure message.
    std::function<QString(const QString &sFolder, const QByteArray &input)> read;
};

// Pieces written one after another, so that a large text is never held.
bool writePieces(const QString &sPath, qint64 nCount, const std::function<QByteArray(qint64)> &piece,
                 const QByteArray &head = QByteArray(), const QByteArray &tail = QByteArray())
{
    // The file closes when this function returns, so callers may read or pack it straight
    // afterwards. A count of 0 writes just the head and the tail.
    QFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(head) != head.size())
        return false;
    QByteArray buffer;
    for (qint64 i = 0; i < nCount; ++i) {
        buffer += piece(i);
        // Small pieces are gathered into writes of about 1 MiB; the second condition flushes what
        // remains after the last piece.
        if (buffer.size() >= (1 << 20) || i + 1 == nCount) {
            if (file.write(buffer) != buffer.size())
                return false;
            buffer.clear();
        }
    }
    return file.write(tail) == tail.size();
}

QByteArray repeated(const char *pPiece, qint64 nCount, const QByteArray &head = QByteArray(),
                    const QByteArray &tail = QByteArray())
{
    QByteArray text = head;
    const QByteArray piece(pPiece);
    // Reserving the full size once avoids repeated copying while the text grows. The casts to int
    // mean that the total must stay below 2 GiB.
    text.reserve(int(head.size() + piece.size() * nCount + tail.size()));
    for (qint64 i = 0; i < nCount; ++i)
        text += piece;
    return text + tail;
}

QByteArray deepJson(qint64 nDepth)
{
    // A depth of 3 gives "[[[]]]", so the text is twice as many bytes as it is deep: kDeep makes
    // one million bytes.
    return QByteArray(int(nDepth), '[') + QByteArray(int(nDepth), ']');
}

// An array of nValues zeros: two bytes a value.
QByteArray wideJson(qint64 nValues)
{
    // The last zero comes from the tail because JSON allows no trailing comma: 3 values become two
    // "0," and "0]", thus "[0,0,0]". The count must be at least 1. The bounds scan counts the
    // array as a value too, so this example is priced as 4.
    QByteArray text = repeated("0,", nValues - 1, "[", "0]");
    return text;
}

// ---- lot exchange --------------------------------------------------------

QString lotExchangeFile(const QString &sFolder, const QString &sDocument)
{
    // An empty path reports a failed write, which ends up as an empty input and stops the test
    // before anything is read.
    const QString sPath = QDir(sFolder).filePath(QStringLiteral("lot.bsdx"));
    return ZlcLotExchangeFile::writeFromFile(sPath, sDocument) ? sPath : QString();
}

QString readLotExchange(const QString &, const QByteArray &input)
{
    QJsonObject root;
    // NoDocument is the outcome expected for a document over its bounds. All remaining outcomes
    // become "other", so a file that fails for a different reason cannot pass as refused.
    switch (ZlcLotExchangeFile::read(QString::fromUtf8(input), false, root)) {
    case ZlcLotExchangeFile::Read:
        // Missing or mistyped keys turn into empty objects and arrays here, so a document without
        // units reads as "read 0 units".
        return QStringLiteral("read %1 units")
            .arg(root.value(QLatin1String("Lot")).toObject().value(QLatin1String("Units")).toArray().size());
    case ZlcLotExchangeFile::NoDocument:
        return QStringLiteral("refused");
    default:
        return QStringLiteral("other");
    }
}

// A column of the exchange file's lists, with a value of its kind.
QSqlRecord recordOf(const QVector<ZlcLotExchangeFile::Column> &columns, const std::function<QVariant(int)> &value)
{
    QSqlRecord record;
    for (int i = 0; i < columns.size(); ++i) {
        // The callback is given the column's position, which lets callers single out one column by
        // index and fill the others alike.
        QSqlField field(QLatin1String(columns.at(i).pName));
        field.setValue(value(i));
        record.append(field);
    }
    return record;
}

// The document as the export writes it (indented, a unit at a time): units
// of 15 devices and 3 pictures of 20 KB text each.
QByteArray realLot(const QString &sFolder, int nUnits)
{
    using File = ZlcLotExchangeFile;
    // One unit carries 3 * 20,480 characters of pictures and 15 * 400 of device text, about 67 KB.
    // A thousand units therefore come to some 67 MB, which is why they are written in pieces and
    // never held together.
    const QString sDocument = QDir(sFolder).filePath(QStringLiteral("Lot.json"));
    const QString sPicture(20 * 1024, QLatin1Char('A'));
    const auto unit = [&](qint64 nUnit) {
        // The same column list builds the record and encodes it, so that the positions tested in
        // the callback and the encoded columns agree. The device and picture rows below keep to
        // this as well.
        QJsonObject object = File::encodeRow(recordOf(File::unitColumns(), [&](int i) -> QVariant {
                                                 // Column 0 gets a number of its own for each unit,
                                                 // 1000 for the first, 1001 for the next; the other
                                                 // columns get text.
                                                 return i == 0 ? QVariant(uint(1000 + nUnit)) : QVariant(QStringLiteral("text %1").arg(i));
                                             }),
                                             File::unitColumns());
        QJsonArray devices;
        for (int d = 0; d < 15; ++d)
            devices.append(File::encodeRow(recordOf(File::deviceColumns(), [&](int i) -> QVariant {
                                               // Column 15 carries the long text of 400 digits; the
                                               // others hold just the device's index.
                                               return i == 15 ? QVariant(QString(400, QLatin1Char('9'))) : QVariant(d);
                                           }),
                                           File::deviceColumns()));
        QJsonArray pictures;
        for (int p = 0; p < 3; ++p)
            pictures.append(File::encodeRow(recordOf(File::pictureColumns(false), [&](int i) -> QVariant {
                                                // Column 3 carries the picture text, which makes up
                                                // most of the document's size.
                                                return i == 3 ? QVariant(sPicture) : QVariant(p);
                                            }),
                                            File::pictureColumns(false)));
        object.insert(QStringLiteral("Units_Devices"), devices);
        object.insert(QStringLiteral("Units_Pictures"), pictures);
        QByteArray text = QJsonDocument(object).toJson(QJsonDocument::Indented);
        // The comma goes in front of every unit except the first, so the list ends without one.
        // trimmed() removes the line break that toJson() leaves at the end.
        return (nUnit ? QByteArray(",\n") : QByteArray()) + text.trimmed();
    };
    // The head leaves the Units array open for the pieces, and the tail closes it and adds the
    // metadata; together they must form one valid document.
    if (!writePieces(sDocument, nUnits, unit, "{\n    \"Lot\": {\"Number\": \"L1\", \"Units\": [\n",
                     "\n]},\n    \"Metadata\": {\"Version\": \"1.0\", \"DoubleAuditing\": false}\n}\n"))
        return QByteArray();
    return lotExchangeFile(sFolder, sDocument).toUtf8();
}

QByteArray hostileLot(const QString &sFolder, const QByteArray &document)
{
    const QString sDocument = QDir(sFolder).filePath(QStringLiteral("Lot.json"));
    QFile file(sDocument);
    if (!file.open(QIODevice::WriteOnly) || file.write(document) != document.size())
        return QByteArray();
    // The exchange file is made from the path, so the document has to be flushed to disk before
    // that call.
    file.close();
    return lotExchangeFile(sFolder, sDocument).toUtf8();
}

// ---- JSON held in device data and lot rows -------------------------------

QString readLotParams(const QString &, const QByteArray &input)
{
    // Only the verdict matters here; the entries are dropped.
    QJsonArray entries;
    return lotParamsFromJson(input, entries) ? QStringLiteral("read") : QStringLiteral("refused");
}

QString buildCertificate(const QString &, const QByteArray &input)
{
    // Apart from its payload the device is filled in the same way for every case, so differing
    // results come from the JSON alone.
    ZlcCertificateBuilder::Device device;
    device.type = ZlcDeviceCodes::kTypeEnvelope;
    device.payload = BlowfishCipher(kKey).encrypt(input);
    device.serial = QStringLiteral("SN-1");
    ZlcCertificateBuilder::Signing signing;
    signing.erasedCode = 5;
    ZlcCertificateBuilder builder(kKey);
    const QByteArray data = builder.build(device, signing);
    if (!data.isEmpty())
        return QStringLiteral("read");
    // Only an unreadable payload counts as a refusal. A build that fails for another reason gives
    // "other" and fails the test.
    return builder.failure() == ZlcCertificateBuilder::Failure::Unreadable ? QStringLiteral("refused")
                                                                           : QStringLiteral("other");
}

QString readEnvelopePart(const QString &, const QByteArray &input)
{
    // An empty object is the sign of a refusal, so an accepted input must hold a part with
    // content, which envelopeWith() provides.
    const QJsonObject part =
        envelopePart(kKey, BlowfishCipher(kKey).encrypt(input), ZlcDeviceCodes::kPartBoth, ZlcDeviceCodes::kKeyWipe);
    return part.isEmpty() ? QStringLiteral("refused") : QStringLiteral("read");
}

QString readWipeReport(const QString &, const QByteArray &input)
{
    ZLCErsDatadDs::Row row(ZLCErsDatadDs::ColumnCount);
    // This reader takes the JSON unencrypted and returns no verdict. The row's product column
    // tells: it is filled from an accepted report and stays empty after a refusal.
    ZLCErsDatadDs::readWipeDriveReport(input, QStringLiteral("DRV-1"), row);
    return row.value(ZLCErsDatadDs::ColProduct).toString().isEmpty() ? QStringLiteral("refused")
                                                                      : QStringLiteral("read");
}

// Values in an envelope that the builder and the sources accept.
QByteArray envelopeWith(const QByteArray &filler)
{
    // The filler sits one level inside the object, so it may be only nMaxDepth - 1 deep. The
    // surrounding keys and values count as 16 towards the value bound, which the near-bound cases
    // leave room for.
    return "{\"vers\":1,\"otpe\":3,\"type\":3,\"wipe\":{\"fwrWMethod\":\"Clear\"},\"Product\":\"Eraser\",\"Jobs\":[],"
           "\"fill\":" + filler + "}";
}

// ---- workbooks -----------------------------------------------------------

const qint64 kCellsPerRow = 1000;
const char kMainNs[] = "http://schemas.openxmlformats.org/spreadsheetml/2006/main";

// A workbook of one sheet whose parts are written by the given pieces:
// pieces of sheetData, and optionally the shared strings and the styles.
struct WorkbookParts {
    // The number of pieces passed to writePieces(); left at 0, the sheet has no rows.
    qint64 nRows = 0;
    std::function<QByteArray(qint64)> row;
    // Counts pieces, not strings: endlessString() spreads a single string over many of them.
    // Without a string function the workbook gets no shared strings part at all.
    qint64 nStrings = 0;
    std::function<QByteArray(qint64)> string;
    QByteArray styles;
};

QByteArray workbookFile(const QString &sFolder, const WorkbookParts &parts)
{
    const QDir folder(sFolder);
    const QString sSheet = folder.filePath(QStringLiteral("sheet1.xml"));
    const QString sStrings = folder.filePath(QStringLiteral("sharedStrings.xml"));
    const QByteArray ns = QByteArray("xmlns=\"") + kMainNs + "\"";
    if (!writePieces(sSheet, parts.nRows, parts.row ? parts.row : [](qint64) { return QByteArray(); },
                     "<worksheet " + ns + "><sheetData>", "</sheetData></worksheet>"))
        return QByteArray();
    // The rId1 given here must match the r:id of the sheet in workbook.xml below, since that is
    // how the sheet's part is found.
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                      "<Relationship Id=\"rId1\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                      "relationships/worksheet\" Target=\"worksheets/sheet1.xml\"/>";
    // The strings and styles parts are listed only when they are also packed, so that no
    // relationship points to an entry that is not in the archive.
    if (parts.string) {
        if (!writePieces(sStrings, parts.nStrings, parts.string, "<sst " + ns + ">", "</sst>"))
            return QByteArray();
        rels += "<Relationship Id=\"rId2\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/sharedStrings\" Target=\"sharedStrings.xml\"/>";
    }
    if (!parts.styles.isEmpty())
        rels += "<Relationship Id=\"rId3\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                "relationships/styles\" Target=\"styles.xml\"/>";
    rels += "</Relationships>";
    const QString sPath = folder.filePath(QStringLiteral("book.xlsx"));
    ZipArchive zip;
    // The chain stops at the first failure. close() belongs to the result because a zip archive is
    // complete only once its directory is written at the end.
    const bool bWritten =
        zip.open(sPath, ZipArchive::New)
        && zip.addData(QStringLiteral("xl/workbook.xml"),
                       "<workbook " + ns + " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                           "relationships\"><sheets><sheet name=\"Sheet1\" sheetId=\"1\" "
                                           "r:id=\"rId1\"/></sheets></workbook>")
        && zip.addData(QStringLiteral("xl/_rels/workbook.xml.rels"), rels)
        && zip.addFile(QStringLiteral("xl/worksheets/sheet1.xml"), sSheet)
        && (!parts.string || zip.addFile(QStringLiteral("xl/sharedStrings.xml"), sStrings))
        && (parts.styles.isEmpty() || zip.addData(QStringLiteral("xl/styles.xml"), parts.styles)) && zip.close();
    return bWritten ? sPath.toUtf8() : QByteArray();
}

// Rows of kCellsPerRow number cells without references.
WorkbookParts numberCells(qint64 nCells)
{
    WorkbookParts parts;
    // Rounded up so that a remainder gets a row of its own: 2,500 cells make (2500 + 999) / 1000 =
    // 3 rows.
    parts.nRows = (nCells + kCellsPerRow - 1) / kCellsPerRow;
    parts.row = [nCells](qint64 nRow) {
        // The last row takes only what is left: of 2,500 cells, row 2 gets min(1000, 2500 - 2000)
        // = 500.
        const qint64 nHere = std::min(kCellsPerRow, nCells - nRow * kCellsPerRow);
        return repeated("<c><v>1</v></c>", nHere, "<row>", "</row>");
    };
    return parts;
}

// nStrings shared strings of the text, and one cell that uses the last.
WorkbookParts sharedStrings(qint64 nStrings, const QByteArray &text)
{
    WorkbookParts parts;
    parts.nRows = 1;
    parts.row = [nStrings](qint64) {
        // Shared strings are numbered from 0, so the last is nStrings - 1. Using the last one
        // shows that the reader kept the whole table and not just its start.
        return "<row r=\"1\"><c r=\"A1\" t=\"s\"><v>" + QByteArray::number(nStrings - 1) + "</v></c></row>";
    };
    parts.nStrings = nStrings;
    // The text is captured by value because the function is called after this one has returned.
    parts.string = [text](qint64) { return "<si><t>" + text + "</t></si>"; };
    return parts;
}

// One shared string of nMiB MiB, written a MiB at a time.
WorkbookParts endlessString(qint64 nMiB)
{
    // Borrows the row whose cell uses string 0, then replaces the pieces. The cell stays right
    // because all pieces together still form one string.
    WorkbookParts parts = sharedStrings(1, QByteArray());
    parts.nStrings = nMiB;
    parts.string = [nMiB](qint64 i) {
        const QByteArray piece(1 << 20, 'a');
        // Only the first piece opens the element and only the last closes it; with a single MiB
        // the same piece does both.
        return (i == 0 ? "<si><t>" + piece : piece) + (i + 1 == nMiB ? QByteArray("</t></si>") : QByteArray());
    };
    return parts;
}

QString readWorkbook(const QString &, const QByteArray &input)
{
    XlsxReader reader;
    // wasRefused() separates a bound that was hit from a workbook that is broken. The error text
    // goes into the result, so a fault in the built file is seen in the test's message.
    if (!reader.open(QString::fromUtf8(input)))
        return reader.wasRefused() ? QStringLiteral("refused") : QStringLiteral("failed: ") + reader.errorString();
    const XlsxReader::Range range = reader.dimension();
    // The size and the length of A1 together show that an accepted workbook was read to its end
    // and not cut short.
    return QStringLiteral("read %1 x %2, A1 %3 chars")
        .arg(range.lastRow)
        .arg(range.lastColumn)
        .arg(reader.read(1, 1).toString().size());
}

// ---- update archives -----------------------------------------------------

QByteArray updateArchive(const QString &sFolder, int nEntries, qint64 nEntryBytes)
{
    const QDir folder(sFolder);
    const QString sContent = folder.filePath(QStringLiteral("content"));
    // The byte count is rounded up to whole MiB pieces and the last one is shortened: 2.5 MiB
    // gives pieces of 1, 1 and 0.5 MiB. A size of 0 gives no pieces.
    if (!writePieces(sContent, (nEntryBytes + (1 << 20) - 1) >> 20,
                     [nEntryBytes](qint64 i) { return QByteArray(int(std::min<qint64>(1 << 20, nEntryBytes - (i << 20))), '\0'); }))
        return QByteArray();
    const QString sPath = folder.filePath(QStringLiteral("update.zip"));
    ZipArchive zip;
    // The folder is an entry of its own, so the archive holds nEntries + 1 entries.
    if (!zip.open(sPath, ZipArchive::New) || !zip.addFolder(QStringLiteral("pkg/")))
        return QByteArray();
    for (int i = 0; i < nEntries; ++i) {
        const QString sName = QStringLiteral("pkg/%1").arg(i);
        // All entries are packed from the same content file, so the full size lies on disk only
        // once. Its zero bytes deflate to very little, which keeps a hostile archive within
        // kMostInputBytes.
        if (!(nEntryBytes > 0 ? zip.addFile(sName, sContent) : zip.addData(sName, QByteArray())))
            return QByteArray();
    }
    return zip.close() ? sPath.toUtf8() : QByteArray();
}

QString extractUpdate(const QString &sFolder, const QByteArray &input)
{
    const QString sDestination = QDir(sFolder).filePath(QStringLiteral("dest"));
    QDir().mkpath(sDestination);
    const bool bExtracted = ZlcUpdateDlg::extractArchive(sDestination, QString::fromUtf8(input));
    // A refused archive must leave nothing behind in the destination. Leftover names are added to
    // the result, which then no longer equals "refused".
    const QStringList left = QDir(sDestination).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    if (!bExtracted)
        return left.isEmpty() ? QStringLiteral("refused") : QStringLiteral("refused, left %1").arg(left.join(' '));
    // Only files are counted, so the pkg folder itself is not part of the number.
    return QStringLiteral("read %1 entries")
        .arg(QDir(QDir(sDestination).filePath(QStringLiteral("pkg"))).entryList(QDir::Files).size());
}

// The keys must equal the names in hostileInputs_data(). A name without a case gives an empty
// make, which the test checks for first.
QMap<QString, Case> cases()
{
    QMap<QString, Case> all;
    // Wraps data that is ready already. Such inputs are built each time cases() is called, while
    // the file inputs are built only when their make runs.
    const auto bytes = [](QByteArray data) { return [data](const QString &) { return data; }; };

    // 16,777,216 levels are 32 MiB of brackets, but such a uniform text packs small enough for the
    // hostile input limit.
    all.insert("lot exchange: deep", {[](const QString &s) { return hostileLot(s, deepJson(1 << 24)); }, readLotExchange});
    all.insert("lot exchange: wide",
               {[](const QString &s) { return hostileLot(s, wideJson(JsonCap::kLotExchange.nMaxValues + 1)); },
                readLotExchange});
    all.insert("lot exchange: endless white space",
               {[](const QString &s) {
                    // Valid JSON holding one empty object: its depth and values are harmless, and
                    // only the count of other bytes goes over.
                    return hostileLot(s, "{" + QByteArray(int(JsonCap::kLotExchange.nMaxOtherBytes) + 1, ' ') + "}");
                },
                readLotExchange});
    all.insert("lot exchange: 1,000 units of 15 devices and 3 pictures",
               {[](const QString &s) { return realLot(s, 1000); }, readLotExchange});

    all.insert("lot params: deep", {bytes(deepJson(kDeep)), readLotParams});
    all.insert("lot params: wide",
               {bytes("{\"version\":1,\"lotprms\":" + wideJson(2 * JsonCap::kLotParams.nMaxValues) + "}"),
                readLotParams});
    // Ten fewer zeros than the bound leave room for the wrapper: the object, two keys, the version
    // and the array count as 5, so the total is 5 below the limit.
    all.insert("lot params: near the bound",
               {bytes("{\"version\":1,\"lotprms\":" + wideJson(JsonCap::kLotParams.nMaxValues - 10) + "}"),
                readLotParams});

    all.insert("certificate: deep", {bytes(envelopeWith(deepJson(kDeep))), buildCertificate});
    all.insert("certificate: wide", {bytes(envelopeWith(wideJson(kDeviceWide))), buildCertificate});
    // With the envelope's 16 and the array itself, the total comes to 83 values below the bound.
    all.insert("certificate: near the bound",
               {bytes(envelopeWith(wideJson(JsonCap::kDeviceData.nMaxValues - 100))), buildCertificate});
    all.insert("envelope part: deep", {bytes(envelopeWith(deepJson(kDeep))), readEnvelopePart});
    // The envelope's own object adds the missing level, so this text is exactly as deep as
    // allowed.
    all.insert("envelope part: near the depth",
               {bytes(envelopeWith(deepJson(JsonCap::kDeviceData.nMaxDepth - 1))), readEnvelopePart});
    all.insert("wipe report: wide", {bytes(envelopeWith(wideJson(kDeviceWide))), readWipeReport});
    all.insert("wipe report: near the bound",
               {bytes(envelopeWith(wideJson(JsonCap::kDeviceData.nMaxValues - 100))), readWipeReport});

    all.insert("workbook: many cells",
               {[](const QString &s) { return workbookFile(s, numberCells(3 * XlsxReader::kMaxCells)); }, readWorkbook});
    // One full row of cells below the bound.
    all.insert("workbook: cells near the bound",
               {[](const QString &s) { return workbookFile(s, numberCells(XlsxReader::kMaxCells - 1000)); }, readWorkbook});
    all.insert("workbook: many shared strings",
               {[](const QString &s) { return workbookFile(s, sharedStrings(3 * XlsxReader::kMaxSharedStrings, "a")); },
                readWorkbook});
    // Exactly at the bound, which must still be accepted.
    all.insert("workbook: shared strings near the bound",
               {[](const QString &s) { return workbookFile(s, sharedStrings(XlsxReader::kMaxSharedStrings, "a")); },
                readWorkbook});
    all.insert("workbook: one endless string",
               {[](const QString &s) { return workbookFile(s, endlessString(128)); }, readWorkbook});
    all.insert("workbook: one string of many runs",
               {[](const QString &s) {
                    // Each repeat closes one text run and opens the next, so no run is longer than
                    // two characters. Only their sum, twice the bound, is too much, so a check of
                    // single runs would miss it.
                    return workbookFile(s, sharedStrings(1, repeated("x</t><t>x", XlsxReader::kMaxStringChars)));
                },
                readWorkbook});
    all.insert("workbook: a string near the bound",
               {[](const QString &s) {
                    // Past what the program's writer takes (Excel's 32,767).
                    return workbookFile(s, sharedStrings(1, QByteArray(int(XlsxReader::kMaxStringChars) - 1, 'z')));
                },
                readWorkbook});
    all.insert("workbook: too much text",
               {[](const QString &s) {
                    // Half the bound for a single string, so that each string passes by itself and
                    // only the total of all texts can be refused.
                    const qint64 nLength = XlsxReader::kMaxStringChars / 2;
                    return workbookFile(s, sharedStrings(XlsxReader::kMaxTextChars / nLength + 10, QByteArray(int(nLength), 'q')));
                },
                readWorkbook});
    all.insert("workbook: text near the bound",
               {[](const QString &s) {
                    const qint64 nLength = XlsxReader::kMaxStringChars / 2;
                    // Ten strings fewer than would fill the total, against ten more in the case
                    // above.
                    return workbookFile(s, sharedStrings(XlsxReader::kMaxTextChars / nLength - 10, QByteArray(int(nLength), 'q')));
                },
                readWorkbook});
    all.insert("workbook: endless styles",
               {[](const QString &s) {
                    WorkbookParts parts = numberCells(1);
                    // The spaces alone fill the bound for small parts, and the tags around them
                    // push the part past it. The sheet has a single cell, so nothing else can
                    // cause the refusal.
                    parts.styles = "<styleSheet>" + QByteArray(int(XlsxReader::kMaxSmallPartBytes), ' ') + "</styleSheet>";
                    return workbookFile(s, parts);
                },
                readWorkbook});

    all.insert("update archive: many entries",
               {[](const QString &s) { return updateArchive(s, ZlcUpdateDlg::kMaxArchiveEntries + 1, 0); }, extractUpdate});
    all.insert("update archive: entries near the bound",
               {[](const QString &s) { return updateArchive(s, ZlcUpdateDlg::kMaxArchiveEntries - 2, 0); }, extractUpdate});
    all.insert("update archive: too many bytes",
               {[](const QString &s) {
                    // Each entry stays within the total and only the two together exceed it: for a
                    // bound of 100 they hold 51 bytes each, 102 in all.
                    return updateArchive(s, 2, ZlcUpdateDlg::kMaxExtractedBytes / 2 + 1);
                },
                extractUpdate});
    return all;
}

} // namespace

class tst_BoundedReaders : public QObject
{
    Q_OBJECT

private slots:
    void hostileInputs_data();
    void hostileInputs();
};

void tst_BoundedReaders::hostileInputs_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("hostile"); // input at most 2 MB, memory and time checked

    const auto row = [](const char *pName, const QString &sExpected, bool bHostile) {
        // One literal serves as the row's title and as the key into cases(), so the two cannot
        // drift apart.
        QTest::newRow(pName) << QString::fromLatin1(pName) << sExpected << bHostile;
    };
    const QString sRefused = QStringLiteral("refused");
    const QString sRead = QStringLiteral("read");
    row("lot exchange: deep", sRefused, true);
    row("lot exchange: wide", sRefused, true);
    row("lot exchange: endless white space", sRefused, true);
    // Not marked hostile: this is a large but ordinary lot, for which only the result is checked.
    row("lot exchange: 1,000 units of 15 devices and 3 pictures", QStringLiteral("read 1000 units"), false);
    row("lot params: deep", sRefused, true);
    row("lot params: wide", sRefused, true);
    row("lot params: near the bound", sRead, false);
    row("certificate: deep", sRefused, true);
    row("certificate: wide", sRefused, true);
    row("certificate: near the bound", sRead, false);
    row("envelope part: deep", sRefused, true);
    row("envelope part: near the depth", sRead, false);
    row("wipe report: wide", sRefused, true);
    row("wipe report: near the bound", sRead, false);
    row("workbook: many cells", sRefused, true);
    // numberCells() rounds the rows up and this division rounds down, so the two agree only while
    // kMaxCells is a multiple of 1000.
    row("workbook: cells near the bound", QStringLiteral("read %1 x 1000, A1 1 chars").arg((XlsxReader::kMaxCells - 1000) / 1000), false);
    row("workbook: many shared strings", sRefused, true);
    row("workbook: shared strings near the bound", QStringLiteral("read 1 x 1, A1 1 chars"), false);
    row("workbook: one endless string", sRefused, true);
    row("workbook: one string of many runs", sRefused, true);
    row("workbook: a string near the bound", QStringLiteral("read 1 x 1, A1 %1 chars").arg(XlsxReader::kMaxStringChars - 1), false);
    row("workbook: too much text", sRefused, true);
    // A1 uses the last string, whose length is half the bound for one string.
    row("workbook: text near the bound", QStringLiteral("read 1 x 1, A1 %1 chars").arg(XlsxReader::kMaxStringChars / 2), false);
    row("workbook: endless styles", sRefused, true);
    row("update archive: many entries", sRefused, true);
    row("update archive: entries near the bound", QStringLiteral("read %1 entries").arg(ZlcUpdateDlg::kMaxArchiveEntries - 2), false);
    row("update archive: too many bytes", sRefused, true);
}

void tst_BoundedReaders::hostileInputs()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    QFETCH(bool, hostile);

    // The map is a temporary, so the other cases' inputs are already released when the measuring
    // starts.
    const Case testCase = cases().value(name);
    QVERIFY(testCase.make);
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    // Built before the base is taken, so the cost of making the input is not charged to the
    // reader.
    const QByteArray input = testCase.make(folder.path());
    QVERIFY(!input.isEmpty());
    // The input is a file's path or the bytes themselves.
    const QFileInfo file(QString::fromUtf8(input));
    // A short input that names a file is measured by that file's size, anything else by its own
    // bytes. The length check comes first, so that megabytes of JSON are not looked up as a path.
    const qint64 nInputBytes = input.size() < 4096 && file.isFile() ? file.size() : input.size();
    if (hostile)
        QVERIFY2(nInputBytes <= kMostInputBytes, qPrintable(QStringLiteral("%1 bytes").arg(nInputBytes)));

    // Heap that earlier rows freed but kept would hide growth in the base.
    malloc_trim(0);
    // Must come right before the read: the growth below is the new peak less this base.
    const qint64 nBaseKb = HostileStreams::resetPeak();
    // Processor time is used instead of elapsed time, so a busy machine does not make a row fail.
    const qint64 nStart = HostileStreams::threadCpuMs();
    const QString sResult = testCase.read(folder.path(), input);
    const qint64 nSpentMs = HostileStreams::threadCpuMs() - nStart;
    const qint64 nGrowthKb = HostileStreams::peakKb() - nBaseKb;
    // Printed before the checks and for every row, so the figures are there even when a check
    // below fails.
    qInfo("%s: %lld ms, peak memory %lld kB higher", qPrintable(name), nSpentMs, nGrowthKb);
    QCOMPARE(sResult, expected);
    // Inputs near a bound may be large and slow to read; they only have to give the right result.
    if (!hostile)
        return;
    QVERIFY2(nSpentMs < kTimeLimitMs, qPrintable(QStringLiteral("%1 ms").arg(nSpentMs)));
    QVERIFY(nBaseKb >= 0);
    QVERIFY2(nGrowthKb < kPeakLimitKb, qPrintable(QStringLiteral("%1 kB over %2 kB").arg(nGrowthKb).arg(nBaseKb)));
}

QTEST_MAIN(tst_BoundedReaders)
#include "tst_boundedreaders.moc"
