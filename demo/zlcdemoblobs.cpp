// Turns the demo's report templates and device records into the forms the
// database stores, with the program's own writers: a template is read into
// a report definition and written back by the template writer, then packed
// as a Clients_Formats row; a storage device's erasure and test records are
// packed, enciphered under the demo key and wrapped as its Data text.
//
// Reads one JSON object on standard input:
//   {"templates": [{"kind": n, "transform": n, "xml": "..."}],
//    "storage": [{"erasure": {...} or absent, "test": {...} or absent}]}
// and writes {"templates": [{"params": hex, "data": hex}],
//             "storage": [{"type": n, "data": text}]} in the same order.
// Optional, for the ITAD plug-in's settings and rows: "connections":
// [{"host", "port", "database", "user", "password"}] and "secrets": [text]
// come back as "connections" and "secrets", each the hexadecimal text of a
// hidden blob of the record enciphered under the demo key, as the program
// reads "ITAD/AdminConnection" and ItadClients.MPID; "server" is the ID the
// stand-in server gives, the SID of the demo's ItadClients row.
// Erasure: version, result, method (a code, or a text in version 2),
// passes, kind, time, model, serial, host, size, user. Test: code, result
// (a Tested code), comments, time, model, serial, user.

#include "demo/demodefaults.h"

#include "devices/zlcdevicecodes.h"
#include "devices/zlcerasurerecord.h"
#include "devices/zlctaggedrecord.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexxmldefreader.h"
#include "report/engine/pagrexxmldefwriter.h"
#include "report/items/pagrexitemsregistration.h"
#include "report/program/zlbprogramsources.h"
#include "report/program/zlbreporttemplate.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

namespace {

constexpr quint32 kTestVersion = 2;
constexpr quint32 kUnreadCode = 0;

bool fail(const QString &message)
{
    std::fprintf(stderr, "zlcdemoblobs: %s\n", qPrintable(message));
    return false;
}

// The definition as the template writer writes it.
bool writtenTemplate(const QJsonObject &request, QJsonObject &answer)
{
    PagrexDef definition;
    PagrexXMLDefReader reader(&definition);
    if (!reader.read(nullptr, request.value(QLatin1String("xml")).toString()))
        return fail(QStringLiteral("a template does not read: ") + reader.errorString());
    QString xml;
    PagrexXMLDefWriter writer(&xml);
    writer.setDefinition(&definition);
    if (!writer.writeReport())
        return fail(QStringLiteral("a template does not write"));
    const quint32 kind = quint32(request.value(QLatin1String("kind")).toInt());
    const quint32 transform = quint32(request.value(QLatin1String("transform")).toInt());
    answer.insert(QLatin1String("params"), QString::fromLatin1(encodeReportParams(kind, transform).toHex()));
    answer.insert(QLatin1String("data"), QString::fromLatin1(encodeReportDefinition(xml).toHex()));
    return true;
}

QByteArray text(const QJsonObject &fields, const char *name, quint32 version)
{
    return ZlcErasureRecord::fieldBytes(fields.value(QLatin1String(name)).toString(), version);
}

quint32 number(const QJsonObject &fields, const char *name)
{
    return quint32(fields.value(QLatin1String(name)).toInt());
}

QByteArray erasureRecord(const QJsonObject &fields)
{
    ZlcErasureRecord record;
    record.version = number(fields, "version");
    record.result = number(fields, "result");
    record.thirdCode = ZlcDeviceCodes::kCertificateThirdCode;
    if (ZlcErasureRecord::hasMethodText(record.version))
        record.methodText = text(fields, "method", record.version);
    else
        record.methodCode = number(fields, "method");
    record.passes = number(fields, "passes");
    record.kind = number(fields, "kind");
    record.time = text(fields, "time", record.version);
    record.model = text(fields, "model", record.version);
    record.serial = text(fields, "serial", record.version);
    record.hostSerial = text(fields, "host", record.version);
    record.size = text(fields, "size", record.version);
    record.user = text(fields, "user", record.version);
    return record.write();
}

// A version-2 test record: the result is a Tested code, the texts u16.
QByteArray testRecord(const QJsonObject &fields)
{
    QByteArray bytes = packUInt32(kTestVersion) + packUInt32(kUnreadCode) + packUInt32(number(fields, "code"))
                       + packUInt32(number(fields, "result"));
    for (const char *name : {"comments", "", "time", "model", "serial", "", "", "user"})
        bytes += packBytes16(*name ? text(fields, name, kTestVersion) : QByteArray());
    return bytes;
}

class Packer
{
public:
    explicit Packer(const QByteArray &key) : m_key(key) {}

    // A packed text, as a Type 5 or 6 Data value or a part of a Type 7 one.
    QByteArray part(const QByteArray &record) const
    {
        return packHiddenBlob(BlowfishCipher(m_key).encrypt(record), ZlcDeviceCodes::kDeviceHeaderCount);
    }

    // Type 7 when the device has both records, else the Type of the one it has.
    QJsonObject storage(const QJsonObject &request) const
    {
        using namespace ZlcDeviceCodes;
        const bool hasErasure = request.contains(QLatin1String("erasure"));
        const bool hasTest = request.contains(QLatin1String("test"));
        const QByteArray erasure =
            hasErasure ? part(erasureRecord(request.value(QLatin1String("erasure")).toObject())) : QByteArray();
        const QByteArray test =
            hasTest ? part(testRecord(request.value(QLatin1String("test")).toObject())) : QByteArray();
        int type = kTypeNone;
        QByteArray data;
        if (hasErasure && hasTest) {
            ZlcTaggedRecord tagged;
            tagged.tag = kTagShort;
            tagged.testPart = test;
            tagged.erasurePart = erasure;
            type = kTypeTagged;
            data = textFromPayload(type, tagged.write());
        } else if (hasErasure || hasTest) {
            type = hasErasure ? kTypeErasure : kTypeTest;
            data = hasErasure ? erasure : test;
        }
        return QJsonObject{{QLatin1String("type"), type}, {QLatin1String("data"), QString::fromLatin1(data)}};
    }

    // A record of the program's own blobs (settings, ITAD rows) as hex text.
    QString setting(const QByteArray &record) const
    {
        return QString::fromLatin1(packHiddenBlob(BlowfishCipher(m_key).encrypt(record), ZlcSecrets::kBlobCount));
    }

    QString connection(const QJsonObject &fields) const
    {
        const auto text = [&fields](const char *name) {
            return packString16(fields.value(QLatin1String(name)).toString());
        };
        return setting(text("host") + packUInt32(number(fields, "port")) + text("database") + text("user")
                       + text("password"));
    }

private:
    QByteArray m_key;
};

} // namespace

int main(int argc, char *argv[])
{
    // Reading a template makes its items, which need a GUI application.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Stored forms of the demo's templates and device records"));
    parser.addHelpOption();
    const QCommandLineOption key(QStringLiteral("key"), QStringLiteral("Key the device records are enciphered with."),
                                 QStringLiteral("key"), QLatin1String(ZlcDemo::kCipherKey));
    parser.addOption(key);
    parser.process(app);

    registerPagrexItems();
    registerProgramDataSources();

    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 1;
    QJsonParseError error;
    const QJsonObject request = QJsonDocument::fromJson(input.readAll(), &error).object();
    if (error.error != QJsonParseError::NoError) {
        fail(QStringLiteral("the request is not JSON: ") + error.errorString());
        return 1;
    }

    QJsonArray templates;
    for (const QJsonValue &entry : request.value(QLatin1String("templates")).toArray()) {
        QJsonObject answer;
        if (!writtenTemplate(entry.toObject(), answer))
            return 1;
        templates.append(answer);
    }
    const Packer packer(parser.value(key).toUtf8());
    QJsonArray storage;
    for (const QJsonValue &entry : request.value(QLatin1String("storage")).toArray())
        storage.append(packer.storage(entry.toObject()));

    QJsonArray connections;
    for (const QJsonValue &entry : request.value(QLatin1String("connections")).toArray())
        connections.append(packer.connection(entry.toObject()));
    QJsonArray secrets;
    for (const QJsonValue &entry : request.value(QLatin1String("secrets")).toArray())
        secrets.append(packer.setting(packString16(entry.toString())));

    QFile output;
    if (!output.open(stdout, QIODevice::WriteOnly))
        return 1;
    output.write(QJsonDocument(QJsonObject{{QLatin1String("templates"), templates},
                                           {QLatin1String("storage"), storage},
                                           {QLatin1String("connections"), connections},
                                           {QLatin1String("secrets"), secrets},
                                           {QLatin1String("server"), QLatin1String(ZlcDemo::kServerId)}})
                     .toJson(QJsonDocument::Compact));
    output.write("\n");
    return 0;
}
