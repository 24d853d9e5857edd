/*
 * Turns the stored payload of a device row into readable erasure and test texts, in two steps with
 * the caller's deciphering between them. The unwrap functions cut out one part and unpack it; the
 * decode functions then read the plain bytes field by field into an info struct and replace
 * numeric codes by names from constant tables. Both steps need the same Type, because an envelope
 * passes the first one unchanged and is opened only in the second.
 */
#include "devices/zlcdevicedecoders.h"

#include <QJsonDocument>
#include <QJsonObject>

#include "bounded/boundedjson.h"
#include "devices/zlcdevicecodes.h"
#include "devices/zlcerasurerecord.h"
#include "devices/zlctaggedrecord.h"
#include "net/fieldcodec.h"
#include "net/hiddenblob.h"

using namespace ZlcDeviceCodes;

namespace {

struct CodeName
{
    quint32 code;
    const char *name;
};

// N is deduced from the table, so a row can be added without touching a count. The scan stops at
// the first match, which means a code entered twice would show only its earlier name.
template<size_t N>
QString lookUp(const CodeName (&table)[N], quint32 nCode)
{
    for (const CodeName &entry : table) {
        if (entry.code == nCode)
            return QString::fromLatin1(entry.name);
    }
    return QString();
}

// Two codes share the text "Erased", so a name cannot be turned back into its code.
const CodeName kErasedNames[] = {
    {kErasedNA, "NA"},          {kErasedNotErased, "Not erased"}, {kErasedFail, "Fail"},
    {kErasedErased, "Erased"},  {kErasedRemoved, "Removed"},      {kErasedDegaussed, "Degaussed"},
    {kErasedDestroyed, "Destroyed"}, {kErasedAbsent, "Absent"},   {kErasedOutside, "Erased"},
};

// Several codes carry the same text on purpose of display: 34, 38 and 43 all read "sanitize
// overwrite". Compare codes, not names, to tell them apart.
const CodeName kMethodNames[] = {
    {1, "Zeros"},  {2, "Random"},   {3, "SE"},       {4, "ESE"},
    {5, "iOS"},    {6, "MDM"},      {7, "iOS CFR"},  {kMethodDegaussed, "Degaussed"},
    {kMethodDestroyed, "Destroyed"}, {31, "overwrite with zeros"}, {32, "security erase"},
    {33, "enhanced security erase"}, {34, "sanitize overwrite"},  {35, "sanitize block erase"},
    {36, "sanitize crypto erase"},   {37, "format unit"},         {38, "sanitize overwrite"},
    {39, "sanitize block erase"},    {40, "sanitize crypto erase"}, {41, "format block erase"},
    {42, "format crypto erase"},     {43, "sanitize overwrite"},  {44, "sanitize block erase"},
    {45, "sanitize crypto erase"},   {46, "cryptographic erase"},
};

const CodeName kStorageKindNames[] = {
    {1, "HDD"}, {2, "SSD"}, {3, "NVME"}, {4, "INTEGRATED FLASH"}, {5, "SSHD"}, {6, "UFS"}, {7, "MMC"},
};

const CodeName kTestedNames[] = {
    {kTestedNA, "N/A"}, {kTestedNotTested, "Not tested"}, {kTestedPass, "Pass"},
    {kTestedFail, "Fail"}, {kTestedNoDriver, "No driver"},
};

const CodeName kPcTestNames[] = {
    {1, "CMOS"},        {2, "SPEAKERS"},    {3, "USB PORTS"}, {4, "LAN PORT"},   {5, "OPTICAL"},
    {6, "LCD"},         {7, "KEYBOARD"},    {8, "TOUCHPAD"},  {9, "WIFI"},       {10, "BATTERY"},
    {11, "WEBCAM"},     {12, "TOUCHSCREEN"}, {13, "MICROPHONE"}, {14, "BLUETOOTH"},
    {15, "HEADPHONES"}, {20, "CUSTOM"},     {30, "HARDDRIVE"},
};

// The numbering is separate from the PC table: code 1 is "BATTERY" here but "CMOS" there, so the
// mobile flag must be right before a lookup.
const CodeName kMobileTestNames[] = {
    {1, "BATTERY"},     {2, "TOUCHSCREEN"}, {3, "TELEPHONY"}, {4, "MICROPHONE"}, {5, "SPEAKERS"},
    {6, "HEADPHONES"},  {7, "BUTTONS"},     {8, "VIBRATION"}, {9, "LCD"},        {10, "FCAMERA"},
    {11, "BCAMERA"},    {12, "FLASHLIGHT"}, {13, "PROXIMITY"}, {14, "ACCELEROM"}, {15, "WIFI"},
    {16, "BLUETOOTH"},  {30, "STORAGE"},
};

const CodeName kMobileTestNamesV2[] = {
    {50, "BUTTONS"},   {51, "FLASHLIGHT"}, {52, "TELEPHONY"},
    {53, "VIBRATION"}, {54, "PROXIMITY"},  {55, "ACCELEROM"},
};

constexpr quint32 kTestCodeCamera = 11;
constexpr quint32 kTestCodeStorage = 30;

// Takes the next text off the front of the buffer; bLong selects the 32-bit or the 16-bit reader.
// Calls must follow the field order of the record.
QString takeText(QByteArray &bytes, bool bLong)
{
    return ZlcErasureRecord::text(bLong ? takeBytes32(bytes) : takeBytes16(bytes));
}

// The binary record an envelope embeds under its key, when "vers" is 1
// and "otpe" announces that record; empty otherwise.
QByteArray envelopeRecord(const QByteArray &json, int nWantedPart, const char *pKey)
{
    const QJsonObject envelope = readBoundedJson(json, JsonCap::kDeviceData).object();
    // A missing or non-numeric version reads as 0 and is refused like any version other than 1.
    if (envelope.isEmpty() || envelope.value(QLatin1String(kKeyVersion)).toInt(0) != 1)
        return QByteArray();
    // An envelope holding both records serves either request; one that announces only the other
    // record gives nothing.
    const int nParts = envelope.value(QLatin1String(kKeyRecords)).toInt(0);
    if (nParts != nWantedPart && nParts != kPartBoth)
        return QByteArray();
    return QByteArray::fromBase64(envelope.value(QLatin1String(pKey)).toString().toUtf8());
}

// Reads the fields that the test record versions have in common, starting right after the
// version-specific ones.
void readTestTail(QByteArray &bytes, bool bLong, ZlcTestInfo &info)
{
    info.comments = takeText(bytes, bLong).replace(QLatin1Char('\n'), QLatin1Char(' ')).simplified();
    // This text and the two after the serial are dropped, but they must still be taken, or the
    // later fields would be read from the wrong place.
    takeText(bytes, bLong);
    info.time = takeText(bytes, bLong);
    info.model = takeText(bytes, bLong);
    info.serial = takeText(bytes, bLong);
    takeText(bytes, bLong);
    takeText(bytes, bLong);
    info.user = takeText(bytes, bLong).simplified();
}

} // namespace

QByteArray unpackDeviceBlob(const QByteArray &packed)
{
    const QByteArray unpacked = unpackHiddenBlob(packed, kDeviceHeaderCount, InflateCap::kDeviceData);
    // An empty result counts as "was not packed", so the input itself is returned.
    return unpacked.isEmpty() ? packed : unpacked;
}

QByteArray unwrapErasureData(int nType, const QByteArray &payload)
{
    if (nType == kTypeErasure)
        return unpackDeviceBlob(payload);
    // A tagged payload stores its parts as hex text, which has to become bytes before unpacking.
    if (nType == kTypeTagged)
        return unpackDeviceBlob(QByteArray::fromHex(ZlcTaggedRecord::read(payload).erasurePart));
    return payload;
}

QByteArray unwrapTestData(int nType, const QByteArray &payload)
{
    if (nType == kTypeTest)
        return unpackDeviceBlob(payload);
    if (nType == kTypeTagged)
        return unpackDeviceBlob(QByteArray::fromHex(ZlcTaggedRecord::read(payload).testPart));
    return payload;
}

// Opens the envelope if there is one, then copies the record's fields as texts. With no bytes to
// read, the info comes back with its defaults.
ZlcErasureInfo decodeErasureData(int nType, const QByteArray &plain)
{
    ZlcErasureInfo info;
    const QByteArray bytes =
        nType == kTypeEnvelope ? envelopeRecord(plain, kPartErasure, kKeyErasureRecord) : plain;
    if (bytes.isEmpty())
        return info;

    const ZlcErasureRecord record = ZlcErasureRecord::read(bytes);
    info.result = erasureResultName(record.result);
    // The record version decides whether the method is a code to look up or a text of its own; for
    // versions with neither, the method stays empty.
    if (ZlcErasureRecord::hasMethodCode(record.version))
        info.method = erasureMethodName(record.methodCode);
    else if (ZlcErasureRecord::hasMethodText(record.version))
        info.method = ZlcErasureRecord::text(record.methodText);
    info.passes = QString::number(record.passes);
    info.kind = storageKindName(record.kind);
    info.time = ZlcErasureRecord::text(record.time);
    info.model = ZlcErasureRecord::text(record.model);
    info.serial = ZlcErasureRecord::text(record.serial);
    info.hostSerial = ZlcErasureRecord::text(record.hostSerial);
    info.size = ZlcErasureRecord::text(record.size);
    info.user = ZlcErasureRecord::text(record.user);
    // Must come after serial and time are filled in, since the identifier is computed from these
    // decoded texts.
    info.uid = erasureIdentifier(info.serial, info.time);
    return info;
}

ZlcTestInfo decodeTestData(int nType, const QByteArray &plain, bool bMobile, int nDeviceIndex)
{
    ZlcTestInfo info;
    QByteArray bytes =
        nType == kTypeEnvelope ? envelopeRecord(plain, kPartTest, kKeyTestRecord) : plain;
    if (bytes.isEmpty())
        return info;

    const quint32 nVersion = takeUInt32(bytes);
    // The second number is not used, but taking it moves the buffer on to the version-specific
    // fields.
    takeUInt32(bytes);
    switch (nVersion) {
    // Versions 1 and 3 have the same layout and differ only in the text reader. The result is
    // stored as text here, whereas version 2 stores it as a code.
    case 1:
    case 3: {
        const quint32 nCode = takeUInt32(bytes);
        info.testName = bMobile ? mobileTestName(nCode) : pcTestName(nCode);
        info.result = takeText(bytes, nVersion == 3);
        readTestTail(bytes, nVersion == 3, info);
        break;
    }
    case 2: {
        const quint32 nCode = takeUInt32(bytes);
        info.testName = testNameV2(nCode, bMobile, nDeviceIndex);
        info.result = testedStateName(takeUInt32(bytes));
        readTestTail(bytes, false, info);
        break;
    }
    // For an unknown version only the common tail is read, so the test name and result stay empty.
    default:
        readTestTail(bytes, false, info);
        break;
    }
    return info;
}

QString erasureResultName(quint32 nCode)
{
    return lookUp(kErasedNames, nCode);
}

QString erasureMethodName(quint32 nCode)
{
    return lookUp(kMethodNames, nCode);
}

QString storageKindName(quint32 nCode)
{
    return lookUp(kStorageKindNames, nCode);
}

QString pcTestName(quint32 nCode)
{
    return lookUp(kPcTestNames, nCode);
}

QString mobileTestName(quint32 nCode)
{
    return lookUp(kMobileTestNames, nCode);
}

QString testedStateName(quint32 nCode)
{
    return lookUp(kTestedNames, nCode);
}

// The camera and storage codes depend on the kind of device and are settled first. Code 11 on a
// mobile gives "FCAMERA" for index 0 and "BCAMERA" for index 1. Other codes ignore the mobile
// flag: 2 is "SPEAKERS" from the PC table and 51 is "FLASHLIGHT".
QString testNameV2(quint32 nCode, bool bMobile, int nDeviceIndex)
{
    if (nCode == kTestCodeCamera) {
        if (!bMobile)
            return QStringLiteral("WEBCAM");
        return nDeviceIndex == 0 ? QStringLiteral("FCAMERA") : QStringLiteral("BCAMERA");
    }
    if (nCode == kTestCodeStorage)
        return bMobile ? QStringLiteral("STORAGE") : QStringLiteral("HARDDRIVE");
    if (nCode >= 50)
        return lookUp(kMobileTestNamesV2, nCode);
    return lookUp(kPcTestNames, nCode);
}

// Bitwise form of the checksum. The text "123456789" gives 0xCBF43926, and empty input gives 0.
quint32 erasureIdChecksum(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        if (byte == '\0')
            break;
        // The cast keeps bytes above 0x7F from being sign-extended into the upper bits where char
        // is signed.
        crc ^= quint8(byte);
        // When the low bit is 1, 0 - 1 wraps to all ones and the polynomial is applied; when it is
        // 0, the mask is 0 and only the shift remains.
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QString erasureIdentifier(const QString &sSerial, const QString &sTime)
{
    // The two-argument arg() fills both places in one pass, so a "%2" inside the serial is not
    // replaced by the time.
    return QString::number(erasureIdChecksum(QStringLiteral("%1 %2").arg(sSerial, sTime).toUtf8()));
}
