/*
 * Merges an operator's erasure certificate into the data a storage device already holds and
 * returns the new Data text. build() picks one of three paths by device type: a JSON envelope, a
 * tagged record around an existing test payload, or a rewrite of the old erasure record. The paths
 * share the record writers and the key, and each ends in text: Base64 for the envelope,
 * hexadecimal for the rest. An empty result means failure, and m_failure then holds the reason
 * until the next build().
 */
#include "devices/zlccertificatebuilder.h"

#include <QJsonDocument>
#include <QUuid>

#include "bounded/boundedjson.h"
#include "devices/zlcdevicecodes.h"
#include "devices/zlcerasurerecord.h"
#include "devices/zlctaggedrecord.h"
#include "net/blowfishcipher.h"
#include "net/hiddenblob.h"

using namespace ZlcDeviceCodes;

namespace {

// "type" and "otpe" after signing: the erasure joins whatever test part the
// envelope already announced.
int withErasure(int nParts)
{
    // Examples: 1 (test) and 3 (both) give 3, while 0 (key absent) and 2 (erasure) give 2, so
    // signing twice changes nothing.
    return (nParts == kPartTest || nParts == kPartBoth) ? kPartBoth : kPartErasure;
}

} // namespace

ZlcCertificateBuilder::ZlcCertificateBuilder(const QByteArray &cipherKey)
    : m_key(cipherKey)
{
}

QByteArray ZlcCertificateBuilder::build(const Device &device, const Signing &signing)
{
    // Reset first, so that a reason left by an earlier device cannot be taken for this one's.
    m_failure = Failure::None;
    if (m_key.isEmpty())
        return fail(Failure::NoKey);
    switch (device.type) {
    // A device without data gets a new envelope, so its result has the Type 9 form although the
    // device came in as Type 0.
    case kTypeNone:
    case kTypeEnvelope:
        return buildEnvelope(device, signing);
    case kTypeTest:
        // The result is a tagged record, the Type 7 form, and no longer a plain Type 6 value.
        return buildOverTest(device, signing);
    case kTypeErasure:
    case kTypeTagged:
        return buildOverErasure(device, signing);
    default:
        return fail(Failure::UnsupportedType);
    }
}

// Name-based, so the same serial and time give the same identifier again; a change to the
// namespace or to the joined text changes every result.
QString ZlcCertificateBuilder::certificateId(const QString &sSerial, const QString &sLocalTime)
{
    const QUuid ns{QLatin1String(kCertificateNamespace)};
    return QUuid::createUuidV5(ns, sSerial + sLocalTime).toString(QUuid::WithoutBraces);
}

QByteArray ZlcCertificateBuilder::buildEnvelope(const Device &device, const Signing &signing)
{
    QJsonObject envelope;
    // An envelope that cannot be read is refused rather than replaced: an
    // empty one would silently drop the station's test record.
    if (device.type == kTypeEnvelope && !device.payload.isEmpty()) {
        const QByteArray json = BlowfishCipher(m_key).decrypt(device.payload);
        if (json.isEmpty())
            return fail(Failure::Decrypt);
        const QJsonDocument document = readBoundedJson(json, JsonCap::kDeviceData);
        if (!document.isObject())
            return fail(Failure::Unreadable);
        // Starting from the old object keeps the keys that are not overwritten below, the test
        // record among them.
        envelope = document.object();
    }

    // The two part codes are merged separately, each from its own old value; a missing key counts
    // as 0 and becomes 2.
    envelope.insert(QLatin1String(kKeyObjects),
                    withErasure(envelope.value(QLatin1String(kKeyObjects)).toInt(0)));
    envelope.insert(QLatin1String(kKeyRecords),
                    withErasure(envelope.value(QLatin1String(kKeyRecords)).toInt(0)));
    envelope.insert(QLatin1String(kKeyVersion), 1);
    // The record goes in as plain Base64, without packPart(), because the envelope is enciphered
    // as a whole below.
    envelope.insert(QLatin1String(kKeyErasureRecord),
                    QString::fromLatin1(freshRecord(device, signing).toBase64()));
    envelope.insert(QLatin1String(kKeyWipe), wipeObject(device, signing));

    const QByteArray json = QJsonDocument(envelope).toJson(QJsonDocument::Compact);
    return BlowfishCipher(m_key).encrypt(json).toBase64();
}

QByteArray ZlcCertificateBuilder::buildOverTest(const Device &device, const Signing &signing)
{
    ZlcTaggedRecord tagged;
    tagged.tag = kTagShort;
    // The test payload is carried over as hexadecimal text without being deciphered. The finished
    // record is converted once more, so a payload byte 0xAB is held as "ab" and stored as "6162".
    tagged.testPart = device.payload.toHex();
    tagged.erasurePart = packPart(freshRecord(device, signing));
    return tagged.write().toHex();
}

QByteArray ZlcCertificateBuilder::buildOverErasure(const Device &device, const Signing &signing)
{
    ZlcTaggedRecord tagged;
    QByteArray packed = device.payload;
    if (device.type == kTypeTagged) {
        tagged = ZlcTaggedRecord::read(device.payload);
        // A part is hexadecimal text inside the tagged record, whereas a Type 5 payload is already
        // bytes; from here both are handled alike.
        packed = QByteArray::fromHex(tagged.erasurePart);
    }

    QByteArray record;
    if (device.type == kTypeTagged && packed.isEmpty()) {
        // A tagged record may carry a test part only; it gets its first
        // erasure record like a Type 6 device.
        record = freshRecord(device, signing);
    } else {
        // Undoes packPart() in reverse order: unpack with the same header count, then decipher.
        // Each step has its own failure reason.
        const QByteArray unpacked = unpackHiddenBlob(packed, kDeviceHeaderCount, InflateCap::kDeviceData);
        if (unpacked.isEmpty())
            return fail(Failure::Uncompress);
        const QByteArray plain = BlowfishCipher(m_key).decrypt(unpacked);
        if (plain.isEmpty())
            return fail(Failure::Decrypt);
        record = resignedRecord(plain, device, signing);
    }

    const QByteArray newPart = packPart(record);
    // packPart() already returns text, so a Type 5 result needs no further conversion.
    if (device.type == kTypeErasure)
        return newPart;
    // Only the erasure part is replaced; the tag and the test part go back as they were read.
    tagged.erasurePart = newPart;
    return tagged.write().toHex();
}

QByteArray ZlcCertificateBuilder::freshRecord(const Device &device, const Signing &signing) const
{
    ZlcErasureRecord record;
    // The version is set before anything else because writeMethod() and fieldBytes() both take it
    // to encode the texts.
    record.version = signing.erasedCode == kErasedOutside ? 2 : 1;
    record.result = signing.erasedCode;
    record.thirdCode = kCertificateThirdCode;
    writeMethod(record, signing);
    record.passes = 0;
    record.kind = 0;
    record.time = ZlcErasureRecord::fieldBytes(signing.serverTime, record.version);
    record.model = ZlcErasureRecord::fieldBytes(device.model, record.version);
    record.serial = ZlcErasureRecord::fieldBytes(device.serial, record.version);
    record.hostSerial = ZlcErasureRecord::fieldBytes(device.hostSerial, record.version);
    record.size = ZlcErasureRecord::fieldBytes(device.size, record.version);
    record.user = ZlcErasureRecord::fieldBytes(signing.userName, record.version);
    return record.write();
}

// The old record is read in its own layout and written in the layout of
// the version it then claims: code 8 needs the method text of version 2;
// degaussing and destruction keep version 1 or 3, which both carry a code.
QByteArray ZlcCertificateBuilder::resignedRecord(const QByteArray &oldRecord, const Device &device,
                                                 const Signing &signing) const
{
    ZlcErasureRecord record = ZlcErasureRecord::read(oldRecord);
    // Examples: a version 3 record signed with code 5 stays 3, a version 2 record signed with code
    // 6 becomes 1, and code 8 makes any record version 2.
    if (signing.erasedCode == kErasedOutside)
        record.version = 2;
    else if (record.version != 1 && record.version != 3)
        record.version = 1;
    record.result = signing.erasedCode;
    writeMethod(record, signing);
    record.time = ZlcErasureRecord::fieldBytes(signing.serverTime, record.version);
    // The model and serial of the old record win, and the device's values only fill blanks. Time,
    // user, result and method are replaced each time; passes, kind, host serial and size are left
    // as read.
    if (ZlcErasureRecord::text(record.model).isEmpty())
        record.model = ZlcErasureRecord::fieldBytes(device.model, record.version);
    if (ZlcErasureRecord::text(record.serial).isEmpty())
        record.serial = ZlcErasureRecord::fieldBytes(device.serial, record.version);
    record.user = ZlcErasureRecord::fieldBytes(signing.userName, record.version);
    return record.write();
}

// Clears both method fields before filling one, so a re-signed record keeps no trace of its former
// method. Code 5 gives 20 and code 6 gives 21. The record's version must already be final.
void ZlcCertificateBuilder::writeMethod(ZlcErasureRecord &record, const Signing &signing)
{
    record.methodCode = 0;
    record.methodText.clear();
    if (signing.erasedCode == kErasedOutside)
        record.methodText = ZlcErasureRecord::fieldBytes(signing.methodText, record.version);
    else
        record.methodCode =
            signing.erasedCode == kErasedDegaussed ? kMethodDegaussed : kMethodDestroyed;
}

QJsonObject ZlcCertificateBuilder::wipeObject(const Device &device, const Signing &signing) const
{
    QString sType = device.info1;
    QString sTransport;
    // "SATA SSD" gives transport "SATA" and type "SSD"; a text without an inner space is the type
    // alone, with an empty transport. Trimming applies to the test only, so a trailing space does
    // not cause a split.
    if (device.info1.trimmed().contains(QLatin1Char(' '))) {
        const QStringList parts = device.info1.split(QLatin1Char(' '));
        sTransport = parts.value(0);
        sType = parts.value(1);
    }
    // "SMART: OK" becomes "OK"; the copy is needed because remove() edits in place and the device
    // is const.
    const QString sSmart = QString(device.info2).remove(QStringLiteral("SMART: "));

    QJsonObject wipe;
    wipe.insert(QStringLiteral("fwrGVer"), signing.productVersion);
    wipe.insert(QStringLiteral("fwrGSID"), signing.serverId);
    wipe.insert(QStringLiteral("fwrGAssetTag"), device.hostAssetTag);
    wipe.insert(QStringLiteral("fwrGType"), device.hostProductType);
    wipe.insert(QStringLiteral("fwrGManuf"), device.hostManufacturer);
    wipe.insert(QStringLiteral("fwrGModel"), device.hostModel);
    wipe.insert(QStringLiteral("fwrGSerial"), device.hostSerial);
    wipe.insert(QStringLiteral("fwrSIndex"), device.index);
    wipe.insert(QStringLiteral("fwrSManuf"), device.manufacturer);
    wipe.insert(QStringLiteral("fwrSModel"), device.model);
    wipe.insert(QStringLiteral("fwrSSerial"), device.serial);
    wipe.insert(QStringLiteral("fwrSType"), sType);
    wipe.insert(QStringLiteral("fwrSSize"), device.size);
    wipe.insert(QStringLiteral("fwrSSpeed"), sSmart);
    wipe.insert(QStringLiteral("fwrSTrasnport"), sTransport);
    wipe.insert(QStringLiteral("fwrSSMart"), sSmart);
    wipe.insert(QStringLiteral("fwrSSolid"), device.speed.trimmed().isEmpty());
    // Uses the same local time as the start and end fields, so the identifier can be derived again
    // from the stored object.
    wipe.insert(QStringLiteral("fwrWUUID"), certificateId(device.serial, signing.localTime));
    wipe.insert(QStringLiteral("fwrWMethod"), signing.wipeMethod);
    wipe.insert(QStringLiteral("fwrWStart"), signing.localTime);
    wipe.insert(QStringLiteral("fwrWEnd"), signing.localTime);
    wipe.insert(QStringLiteral("fwrWDuration"), QStringLiteral("00:00:00"));
    wipe.insert(QStringLiteral("fwrWSize"), device.size);
    wipe.insert(QStringLiteral("fwrWResult"), QStringLiteral("Erased"));
    wipe.insert(QStringLiteral("fwrUUser"), signing.userName);
    return wipe;
}

// Enciphers first and packs second; buildOverErasure() relies on this order and on the header
// count when it reads the part back.
QByteArray ZlcCertificateBuilder::packPart(const QByteArray &record)
{
    return packHiddenBlob(BlowfishCipher(m_key).encrypt(record), kDeviceHeaderCount);
}

// Records the reason and returns the empty array that callers test for, so a path can stop with a
// single return.
QByteArray ZlcCertificateBuilder::fail(Failure failure)
{
    m_failure = failure;
    return QByteArray();
}
