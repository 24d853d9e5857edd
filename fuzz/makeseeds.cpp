// Writes the seed corpus of every fuzz target from stored forms made by the
// program's own writers: packed records, hidden blobs, device payloads,
// templates, export formats, exchange files, workbooks, archives and link
// frames; report definitions and lot parameters come from the test fixtures.
// scripts/fuzz --seeds runs it: fuzz_makeseeds <corpus folder> <source root>.

#include "core/exportformatdata.h"
#include "export/zlcformatexchange.h"
#include "devices/zlcdevicecodes.h"
#include "devices/zlcerasurerecord.h"
#include "devices/zlctaggedrecord.h"
#include "export/exportformatxml.h"
#include "export/zlcexportitem.h"
#include "net/cnsvclient.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"
#include "report/program/zlbreporttemplate.h"
#include "server/zlbconsolemessages.h"
#include "tests/peer/nsvtestpeer.h"
#include "tests/support/hostilepictures.h"
#include "tests/support/testpictures.h"
#include "xlsx/xlsxdocument.h"
#include "zip/ziparchive.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamWriter>

#include <cstdio>

using namespace ZlcDeviceCodes;

namespace {

// The corpus folder; main() sets it from the first argument before any seed is written, and each
// target gets a subfolder of its own below it.
QDir g_root;
// Cleared by a failed read or write and never set again, so one bad seed turns the exit code to 1
// while the remaining seeds are still made.
bool g_bOk = true;

// Puts the data into <corpus folder>/<target>/<name>, making the target's folder if needed. An
// older file of that name is truncated, so two seeds of one target must not share a name: the
// later one would silently replace the earlier one.
void seed(const char *pTarget, const char *pName, const QByteArray &data)
{
    g_root.mkpath(QLatin1String(pTarget));
    QFile file(g_root.filePath(QStringLiteral("%1/%2").arg(QLatin1String(pTarget), QLatin1String(pName))));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(data) != data.size()) {
        fprintf(stderr, "cannot write %s\n", qPrintable(file.fileName()));
        g_bOk = false;
    }
}

// packHiddenBlob() hands back hex text, and this returns the raw bytes behind it. Callers whose
// format holds the blob as hex text, such as the tagged records, have to apply toHex() again.
QByteArray hidden(const QByteArray &data, int n)
{
    return QByteArray::fromHex(packHiddenBlob(data, n));
}

// A complete erasure record with fixed values, so a rerun starts from the same fields. The version
// goes into the record and also into every fieldBytes() call; the two must agree, or the texts
// would be encoded for another layout than the one the record announces.
ZlcErasureRecord erasure(quint32 nVersion)
{
    ZlcErasureRecord record;
    record.version = nVersion;
    record.result = kErasedErased;
    record.thirdCode = kCertificateThirdCode;
    record.methodCode = 1;
    record.methodText = ZlcErasureRecord::fieldBytes(QStringLiteral("Zeros"), nVersion);
    record.passes = 1;
    record.kind = 2;
    record.time = ZlcErasureRecord::fieldBytes(QStringLiteral("2026-11-03 10:15:00"), nVersion);
    record.model = ZlcErasureRecord::fieldBytes(QStringLiteral("Samsung SSD 860"), nVersion);
    record.serial = ZlcErasureRecord::fieldBytes(QStringLiteral("S3Z9NB0K123456"), nVersion);
    record.hostSerial = ZlcErasureRecord::fieldBytes(QStringLiteral("PF2ABC12"), nVersion);
    record.size = ZlcErasureRecord::fieldBytes(QStringLiteral("500 GB"), nVersion);
    record.user = ZlcErasureRecord::fieldBytes(QStringLiteral("tech1"), nVersion);
    return record;
}

// A test record in the layout the decoders read: version, a word, the test
// code, the result, then the texts of its tail.
QByteArray testRecord(quint32 nVersion)
{
    // The version alone decides how a text is packed, so the one list of texts below serves all
    // three layouts: packBytes32() for version 3, packBytes16() for 1 and 2.
    const auto text = [&](const char *pText) {
        return nVersion == 3 ? packBytes32(pText) : packBytes16(pText);
    };
    QByteArray out = packUInt32(nVersion) + packUInt32(0) + packUInt32(6);
    // Version 2 stores the result as a number, versions 1 and 3 as the text "Pass", packed like
    // the texts that follow.
    out += nVersion == 2 ? packUInt32(kTestedPass) : text("Pass");
    // Nothing in the record names these texts, only their order tells them apart. The empty ones
    // must therefore be packed too; leaving one out would shift all that follow.
    for (const char *pText : {"no dead pixels", "", "2026-11-03 10:20:00", "Latitude 5490", "PF2ABC12", "", "",
                              "tech1"})
        out += text(pText);
    return out;
}

// Puts the two header bytes, type and flags, before the payload. Each is cut to one byte, so
// values above 255 would not survive.
QByteArray device(int nType, int nFlags, const QByteArray &payload)
{
    return QByteArray(1, char(nType)) + QByteArray(1, char(nFlags)) + payload;
}

// An export format of two items that differ in what they set: the first has a description and a
// width, the second a transform and neither of those. formatSeeds() packs the result,
// archiveSeeds() stores it as an archive entry.
QByteArray exportXml()
{
    ZlcExportItem serial;
    serial.setName(QStringLiteral("Serial"));
    serial.setDesc(QStringLiteral("Serial number"));
    serial.setType(QStringLiteral("String"));
    serial.setWidth(QStringLiteral("20"));
    ZlcExportItem grade;
    grade.setName(QStringLiteral("Grade"));
    grade.setType(QStringLiteral("Integer"));
    grade.setTransform(QStringLiteral("1"));
    QByteArray out;
    // The writer puts its output straight into this array, as UTF-8 unless told otherwise;
    // formatSeeds() relies on that when it turns the bytes back into text with fromUtf8().
    QXmlStreamWriter writer(&out);
    writeExportFormatXml(writer, QStringLiteral("1"), QStringLiteral("Units"),
                         QStringLiteral("SELECT UnitID, Serial FROM Units WHERE LotID = :LotID"), true,
                         QStringLiteral("#C0C0C0"), false, {&serial, &grade});
    return out;
}

// A file that cannot be opened gives an empty array and clears g_bOk. The callers do not check:
// they go on to write a seed without that content, and only the exit code tells. A file that is
// merely empty also gives an empty array but counts as success.
QByteArray fileBytes(const QString &sPath)
{
    QFile file(sPath);
    if (!file.open(QIODevice::ReadOnly)) {
        fprintf(stderr, "cannot read %s\n", qPrintable(sPath));
        g_bOk = false;
        return QByteArray();
    }
    return file.readAll();
}

// The root of the source tree, from the second argument. fixture() puts it before its paths, so
// main() must set it before fixtureSeeds() and formatSeeds() run.
QString g_sSource;
// The position in this list gives the seed its name: the first path becomes fixture-1, the seventh
// fixture-7. The numbers also keep the two roundtrip.xml files apart. A path inserted in the
// middle renames the seeds after it, so add new ones at the end to keep the names stable.
const char *const kReportFixtures[] = {
    "tests/report/engine/data/unitlist.xml",      "tests/report/engine/data/director/report.xml",
    "tests/report/engine/data/director/groups.xml", "tests/report/engine/data/director/labels.xml",
    "tests/report/items/data/roundtrip.xml",      "tests/report/engine/sources/data/roundtrip.xml",
    "tests/report/items/data/tables.xml",
};

// Takes a path relative to the source root; failure is handled as in fileBytes().
QByteArray fixture(const char *pPath)
{
    return fileBytes(g_sSource + QLatin1Char('/') + QLatin1String(pPath));
}

void fixtureSeeds()
{
    int n = 0;
    for (const char *pPath : kReportFixtures)
        seed("reportxml", qPrintable(QStringLiteral("fixture-%1").arg(++n)), fixture(pPath));
    // Trimming drops a line break at the end of the fixture, which would otherwise become part of
    // the seed. The .hex files stay hex text and are not decoded here.
    seed("lotparams", "reference", fixture("tests/lots/data/lotparams_reference.hex").trimmed());
    seed("lotparams", "legacy", fixture("tests/lots/data/lotparams_legacy.hex").trimmed());
    seed("lotparams", "document", fixture("tests/lots/data/lotparams_reference.json").trimmed());
}

void fieldCodecSeeds()
{
    const QByteArray record = packUInt32(3) + packString32(QStringLiteral("COMMON")) + packUInt8(1)
                              + packBytes16("abc") + packString16(QStringLiteral("Grade A")) + packBytes32("xyz");
    // The length is given because the fourth of the seven bytes is zero: without it the array
    // would end there and hold three bytes.
    seed("fieldcodec", "record", QByteArray("\x05\x01\x05\x00\x02\x04\x03", 7) + record);
    // Both names contain an umlaut, so the string readers also meet text outside ASCII.
    seed("fieldcodec", "strings", QByteArray("\x01\x05\x04", 3) + packString32(QStringLiteral("Zürich"))
                                      + packString16(QStringLiteral("München")));
}

void hiddenBlobSeeds()
{
    const QByteArray settings = packString32(QStringLiteral("smtp.example.com")) + packUInt32(587);
    // Only compressed, without going through packHiddenBlob(). The next seed holds the same
    // settings in hidden form, and the third hides an erasure record with the count used for
    // devices.
    seed("hiddenblob", "whole", qCompress(settings));
    seed("hiddenblob", "settings", hidden(settings, ZlcSecrets::kBlobCount));
    seed("hiddenblob", "device", hidden(erasure(1).write(), ZlcSecrets::kDeviceBlobCount));
}

void deviceSeeds()
{
    for (const quint32 nVersion : {1u, 2u, 3u}) {
        const QByteArray record = erasure(nVersion).write();
        const QByteArray name = "erasure-v" + QByteArray::number(nVersion);
        // One erasure record becomes three seeds: hidden behind the device header, plain behind
        // the same header, and bare for the records target, which gets no header bytes.
        seed("devicedata", name.constData(), device(kTypeErasure, 0, hidden(record, kDeviceHeaderCount)));
        // The joined name is a temporary that lives until the end of the statement, so the pointer
        // is still good while seed() runs. Keeping the pointer for a later statement would leave
        // it dangling.
        seed("devicedata", (name + "-plain").constData(), device(kTypeErasure, 0, record));
        seed("records", name.constData(), record);
        const QByteArray test = testRecord(nVersion);
        const QByteArray testName = "test-v" + QByteArray::number(nVersion);
        // The flags byte goes with the version: 1 for version 2, and 2 for versions 1 and 3.
        seed("devicedata", testName.constData(), device(kTypeTest, nVersion == 2 ? 1 : 2, hidden(test, kDeviceHeaderCount)));
    }
    for (const quint32 nTag : {kTagShort, kTagLong}) {
        ZlcTaggedRecord tagged;
        tagged.tag = nTag;
        // Both parts are set as hex text, so the raw bytes from hidden() are turned back into hex.
        tagged.testPart = hidden(testRecord(1), kDeviceHeaderCount).toHex();
        tagged.erasurePart = hidden(erasure(1).write(), kDeviceHeaderCount).toHex();
        // The tag's number in the name keeps the seeds of the two tags from overwriting each
        // other.
        const QByteArray name = "tagged-" + QByteArray::number(nTag);
        seed("devicedata", name.constData(), device(kTypeTagged, 0, tagged.write()));
        seed("records", name.constData(), tagged.write());
    }
    QJsonObject envelope;
    envelope.insert(QLatin1String(kKeyVersion), 1);
    envelope.insert(QLatin1String(kKeyRecords), kPartBoth);
    // JSON strings cannot carry arbitrary bytes, so the binary records go in as Base64.
    envelope.insert(QLatin1String(kKeyErasureRecord), QString::fromLatin1(erasure(3).write().toBase64()));
    envelope.insert(QLatin1String(kKeyTestRecord), QString::fromLatin1(testRecord(3).toBase64()));
    seed("devicedata", "envelope", device(kTypeEnvelope, 0, QJsonDocument(envelope).toJson(QJsonDocument::Compact)));
    // The same JSON as the device seed before it, but without the type and flags bytes.
    seed("certificates", "envelope", QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    QJsonObject wipe;
    wipe.insert(QStringLiteral("fwrWMethod"), QStringLiteral("Clear"));
    wipe.insert(QStringLiteral("fwrWStart"), QStringLiteral("2026-11-03 10:15:00"));
    // The envelope is extended only after the two seeds above were written from it. Moving these
    // inserts up would put the wipe data into those as well and leave no seed without it.
    envelope.insert(QLatin1String(kKeyObjects), kPartBoth);
    envelope.insert(QLatin1String(kKeyWipe), wipe);
    seed("certificates", "envelope-wipe", QJsonDocument(envelope).toJson(QJsonDocument::Compact));
}

void formatSeeds()
{
    const QByteArray xml = exportXml();
    seed("exportxml", "units", xml);
    QByteArray data;
    // A failure is only noted here; the seed is still written with whatever data holds.
    if (!packExportFormatData(QString::fromUtf8(xml), data))
        g_bOk = false;
    seed("exportformatdata", "packed", data);
    // Packs the same XML again with a head whose packing flag is 0, so the target gets a seed for
    // either setting.
    ExportFormatDataHead plain;
    plain.packingFlag = 0;
    QByteArray plainData;
    packExportFormatData(QString::fromUtf8(xml), plainData, plain);
    seed("exportformatdata", "plain", plainData);

    // Comes from the same fixture as the reportxml seed fixture-1, here in encoded form. The
    // report record below carries it too.
    const QByteArray definition =
        encodeReportDefinition(QString::fromUtf8(fixture("tests/report/engine/data/unitlist.xml")));
    seed("reportdefinition", "definition", definition);
    seed("reportdefinition", "params", encodeReportParams(1, 2));

    ZlcFormatRecord report;
    report.tag = QStringLiteral("COMMON");
    report.type = 1;
    report.storedName = QStringLiteral("Unit report");
    report.params = encodeReportParams(1, 0);
    report.data = definition;
    seed("formatexchange", "report", ZlcFormatExchange::encodeFile(report));
    // Starts as a copy of the report, so a field not set again below keeps the report's value, as
    // the tag "COMMON" does. A field added to the report above shows up here too.
    ZlcFormatRecord exportFormat = report;
    exportFormat.type = 2;
    exportFormat.storedName = QStringLiteral("Units");
    exportFormat.params = packExportFormatParams(kUsageType(0));
    // The packed form from the start of this function, not the plain one.
    exportFormat.data = data;
    seed("formatexchange", "export", ZlcFormatExchange::encodeFile(exportFormat));
}

// Both files are first saved in the scratch folder, which must exist, and then read back, so the
// seeds are what the program's own writers put on disk.
void archiveSeeds(const QString &sScratch)
{
    const QString sBook = sScratch + QStringLiteral("/units.xlsx");
    {
        // The document has a block of its own, so it is gone before its file is read back. Its
        // cells hold text, a whole number, a fraction and a date with time, and the third row
        // lacks its last cell, which leaves a gap for the reader.
        XlsxDocument book;
        book.write(1, 1, QStringLiteral("Serial"));
        book.write(1, 2, QStringLiteral("Grade"));
        book.write(1, 3, QStringLiteral("Checked"));
        book.write(2, 1, QStringLiteral("PF2ABC12"));
        book.write(2, 2, 3);
        book.write(2, 3, QDateTime(QDate(2026, 11, 3), QTime(10, 15)));
        book.write(3, 1, QStringLiteral("5CG9123XYZ"));
        book.write(3, 2, 1.5);
        if (!book.save(sBook))
            g_bOk = false;
    }
    seed("xlsx", "units", fileBytes(sBook));
    // A workbook is itself a zip file, so the same bytes serve the archive reader as well.
    seed("zip", "workbook", fileBytes(sBook));

    const QString sArchive = sScratch + QStringLiteral("/lot.zip");
    ZipArchive archive;
    // The chain stops at the first step that fails. close() has to come before the file is read
    // back, because a zip file keeps its central directory at its end.
    if (!archive.open(sArchive, ZipArchive::New) || !archive.addData(QStringLiteral("lot.xml"), exportXml())
        || !archive.addData(QStringLiteral("pictures/1001.jpg"), QByteArray(300, 'x')) || !archive.close())
        g_bOk = false;
    seed("zip", "entries", fileBytes(sArchive));
}

void linkSeeds()
{
    const NsvTestPeer peer;
    const auto packet = [](quint32 nFamily, quint32 nCode, const QByteArray &body) {
        return NsvTestPeer::packet(nFamily, nCode, body);
    };
    const QByteArray notice = packet(CNSVClient::FamilyItem, CNSVClient::CodeNotification,
                                     packString32(QStringLiteral("Lots")) + packString32(QStringLiteral("Lot 1004 closed"))
                                         + packUInt32(1));
    const QByteArray info = packet(CNSVClient::FamilyLink, CNSVClient::CodeConnectionInfo,
                                   NsvTestPeer::connectionInfoBody(NsvConnectionInfo()));
    const QByteArray inUse = packet(CNSVClient::FamilyItem, CNSVClient::CodeInUseAnswer,
                                    packUInt32(1) + packUInt32(1004) + packUInt32(0));
    // Two frames in a row behind a first byte of 1, so the reader must find where the first ends.
    // The "packets" seed below starts with 0 and holds bare packets instead.
    seed("linkframes", "wire", QByteArray(1, '\x01') + peer.frame(info) + peer.frame(notice));
    QByteArray packets(1, '\0');
    for (const QByteArray &one : {info, notice, inUse}) {
        // Each packet follows its length in two bytes, low byte first: 300 bytes (0x012C) give
        // 0x2C, 0x01. A packet above 65535 bytes would not fit, and its length would be cut.
        packets += char(one.size() & 0xFF);
        packets += char(one.size() >> 8);
        packets += one;
    }
    seed("linkframes", "packets", packets);
}

// The console's packets as the server sends them, behind the byte that
// picks the reader (0 status, 1 function).
void consoleSeeds()
{
    const QByteArray png = TestPictures::encodedImage(Qt::darkCyan, "PNG", 8, 8);
    // The fields have no names or markers between them, so their order here must be the one the
    // status reader expects.
    QByteArray full = packUInt32(1) + packString32(QStringLiteral("srv")) + packString32(QStringLiteral("2.1"));
    for (const char *state : {"Running", "Stopped", "Running", "Not running"})
        full += packString32(QLatin1String(state));
    full += packUInt32(3) + packBytes32(qCompress(png)) + QByteArray(16, '\x01') + QByteArray(3, '\x00');
    seed("consolepackets", "fullstatus", QByteArray(1, '\0') + full);
    seed("consolepackets", "services", QByteArray(1, '\0') + packUInt32(3) + packString32(QStringLiteral("Running"))
                                           + packString32(QStringLiteral("Running")) + packString32(QStringLiteral("x"))
                                           + packString32(QStringLiteral("y")));
    seed("consolepackets", "picture", QByteArray(1, '\0') + packUInt32(5) + packBytes32(qCompress(png)));
    // The only seed here for the function reader; the others start with 0 and go to the status
    // reader.
    seed("consolepackets", "imagechanged", QByteArray(1, '\1') + packUInt32(2) + packUInt32(4));
    // At four bytes a pixel a picture of 20000 by 20000 takes 1.6 GB, far beyond the 384 MB that
    // replay.cpp allows for a single allocation.
    seed("consolepackets", "pictureclaiminghuge",
         QByteArray(1, '\0') + packUInt32(5) + packBytes32(qCompress(HostilePictures::claimingPng(20000, 20000))));
    seed("consolepackets", "picturehuge",
         QByteArray(1, '\0') + packUInt32(5) + packBytes32(qCompress(HostilePictures::blankPng(20000, 20000, 1))));
    // Laid out like the "services" seed, the number 3 and four strings, but with texts of 4096 and
    // 300 characters and an empty last one.
    seed("consolepackets", "longstates", QByteArray(1, '\0') + packUInt32(3) + packString32(QString(4096, 'R'))
                                             + packString32(QStringLiteral("Running")) + packString32(QString(300, 'x'))
                                             + packString32(QString()));
}

// Pictures behind the byte that picks the way in (0 bytes, 1 stored form,
// 2 a file).
void pictureSeeds()
{
    const QByteArray png = TestPictures::encodedImage(Qt::darkCyan, "PNG", 8, 8);
    const QByteArray jpeg = TestPictures::encodedImage(Qt::darkRed, "JPG", 12, 8);
    const QByteArray claiming = HostilePictures::claimingPng(20000, 20000);
    const QByteArray huge = HostilePictures::blankPng(20000, 20000, 1);
    // Formats whose decoders build more than the size their readers report.
    namespace H = HostilePictures;
    // Built once, before the loop, and reused for each way in. With the four pictures above these
    // nine make 13 per way, 39 seeds in all.
    const QList<QPair<const char *, QByteArray>> canvases = {
        {"gifscreen", H::gif(16000, 16000)},
        {"gifrestored", H::gif(64, 64, 64, 64, 3, 3)},
        {"jpegprogressive", H::jpeg(7999, 8000, 3, true)},
        {"bmprle8", H::bmp(7999, 8000, 8, 1)},
        {"icopng", H::ico({H::blankPng(16, 16, 8, 6), H::claimingPng(20000, 20000)}, 16)},
        {"icobmp", H::ico({H::icoBmp(16, 16, 32, QByteArray(16 * 16 * 4 + 64, '\0'))}, 16)},
        {"svgnested", H::svgNestedUses(100, 3, 30)},
        {"svgpicture", H::svgWithPicture(H::gif(16000, 16000))},
        {"pbm", H::anymap("P4", 20000, 20000, QByteArray())},
    };
    for (char way : {'\0', '\1', '\2'}) {
        // Only way 1 changes the picture, into its stored text form. Ways 0 and 2 carry the same
        // raw bytes and differ in the first byte alone.
        const auto form = [way](const QByteArray &file) {
            return QByteArray(1, way) + (way == '\1' ? TestPictures::stored(file).toLatin1() : file);
        };
        // The way is a character of value 0 to 2, not a digit, so its number is written out for
        // the name: "0png", "1png", "2png".
        const QByteArray prefix = QByteArray::number(int(way));
        seed("pictures", (prefix + "png").constData(), form(png));
        seed("pictures", (prefix + "jpeg").constData(), form(jpeg));
        seed("pictures", (prefix + "claiminghuge").constData(), form(claiming));
        seed("pictures", (prefix + "huge").constData(), form(huge));
        for (const auto &canvas : canvases)
            seed("pictures", (prefix + canvas.first).constData(), form(canvas.second));
    }
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which chooses its platform plug-in while it is
    // constructed; with "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after the QApplication was made, because that removes the options Qt itself
    // understands from argc and argv.
    if (argc != 3) {
        fprintf(stderr, "usage: fuzz_makeseeds <corpus folder> <source root>\n");
        return 2;
    }
    g_root = QDir(QString::fromLocal8Bit(argv[1]));
    g_sSource = QString::fromLocal8Bit(argv[2]);
    fixtureSeeds();
    // Deleted with its files when main() returns, so it has to outlive archiveSeeds().
    QTemporaryDir scratch;
    fieldCodecSeeds();
    hiddenBlobSeeds();
    deviceSeeds();
    formatSeeds();
    archiveSeeds(scratch.path());
    linkSeeds();
    consoleSeeds();
    pictureSeeds();
    // 0 when no failure was noted, 1 when at least one was; 2 is kept for a wrong command line.
    return g_bOk ? 0 : 1;
}
