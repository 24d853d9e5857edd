#pragma once

// Device payloads for the tests, built layer by layer with the program's
// own field codec, cipher and packing, the way the stations store them.

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>
#include <QVariant>

#include "devices/zlcdevicedecoders.h"
#include "net/blowfishcipher.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"
#include "secrets/zlcsecrets.h"

namespace Fixture {

inline QByteArray key()
{
    return QByteArrayLiteral("station-key-for-tests");
}

inline QByteArray str(const QString &text, bool bLong)
{
    return bLong ? packString32(text) : packBytes16(text.toUtf8());
}

// Six strings: time, model, serial, host serial, size, user. The method is
// a code (uint) or a text (QString); versions without a method skip it.
inline QByteArray erasureRecord(quint32 version, quint32 result, const QVariant &method,
                                quint32 passes, quint32 kind, const QStringList &strings)
{
    QByteArray bytes = packUInt32(version) + packUInt32(result) + packUInt32(31);
    if (version == 1 || version == 3)
        bytes += packUInt32(method.toUInt());
    else if (version == 2)
        bytes += packBytes16(method.toString().toUtf8());
    bytes += packUInt32(passes) + packUInt32(kind);
    for (const QString &text : strings)
        bytes += str(text, version == 3);
    return bytes;
}

// Eight tail strings: comments, -, time, model, serial, -, -, user. The
// result is a text (versions 1, 3) or a Tested code (version 2).
inline QByteArray testRecord(quint32 version, quint32 code, const QVariant &result,
                             const QStringList &tail)
{
    QByteArray bytes = packUInt32(version) + packUInt32(77);
    const bool bLong = version == 3;
    if (version == 1 || version == 3)
        bytes += packUInt32(code) + str(result.toString(), bLong);
    else if (version == 2)
        bytes += packUInt32(code) + packUInt32(result.toUInt());
    for (const QString &text : tail)
        bytes += str(text, bLong);
    return bytes;
}

inline QByteArray encipher(const QByteArray &plain)
{
    return BlowfishCipher(key()).encrypt(plain);
}

// A packed part: the hexadecimal text a Type 5 or 6 Data column holds.
inline QByteArray packedPart(const QByteArray &plain)
{
    return packHiddenBlob(encipher(plain), ZlcSecrets::kDeviceBlobCount);
}

// A Type 7 record (bytes, not yet hexadecimal).
inline QByteArray tagged(quint32 tag, const QByteArray &testHex, const QByteArray &erasureHex)
{
    if (tag == 3)
        return packUInt32(tag) + packBytes32(testHex) + packBytes32(erasureHex);
    return packUInt32(tag) + packBytes16(testHex) + packBytes16(erasureHex);
}

// A Type 9 Data text.
inline QByteArray envelopeText(const QJsonObject &envelope)
{
    return encipher(QJsonDocument(envelope).toJson(QJsonDocument::Compact)).toBase64();
}

inline QByteArray payloadOf(int type, const QByteArray &dataText)
{
    return type == 9 ? QByteArray::fromBase64(dataText) : QByteArray::fromHex(dataText);
}

// What the export columns do with a stored row.
inline ZlcErasureInfo readErasure(int type, const QByteArray &dataText)
{
    const QByteArray part = unwrapErasureData(type, payloadOf(type, dataText));
    if (part.isEmpty())
        return ZlcErasureInfo();
    return decodeErasureData(type, BlowfishCipher(key()).decrypt(part));
}

inline ZlcTestInfo readTest(int type, const QByteArray &dataText, bool bMobile, int index)
{
    const QByteArray part = unwrapTestData(type, payloadOf(type, dataText));
    if (part.isEmpty())
        return ZlcTestInfo();
    return decodeTestData(type, BlowfishCipher(key()).decrypt(part), bMobile, index);
}

inline QStringList fields(const ZlcErasureInfo &i)
{
    return {i.index, i.kind,   i.model,  i.size, i.serial,     i.result,
            i.time,  i.method, i.passes, i.user, i.hostSerial, i.uid};
}

inline QStringList fields(const ZlcTestInfo &i)
{
    return {i.testName, i.model, i.serial, i.result, i.time, i.comments, i.user};
}

} // namespace Fixture
