#pragma once

// The codes and payload kinds of a Units_Devices row, defined once for the
// whole program: the auditing stations, the certificate builder, the
// decoders, the report sources and the upload plug-in all read and write
// these same values.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "secrets/zlcsecrets.h"

namespace ZlcDeviceCodes {

// Erased column, and the result field of a binary erasure record.
enum ErasedCode : quint32 {
    kErasedNA = 0,
    kErasedNotErased = 1,
    kErasedFail = 2,
    kErasedErased = 3,
    kErasedRemoved = 4,
    kErasedDegaussed = 5,
    kErasedDestroyed = 6,
    kErasedAbsent = 7,
    kErasedOutside = 8, // outside product or power wash
};

// Tested column, and the result field of a version-2 test record.
enum TestedCode : quint32 {
    kTestedNA = 0,
    kTestedNotTested = 1,
    kTestedPass = 2,
    kTestedFail = 3,
    kTestedNoDriver = 4,
};

// Type column: what Data holds.
enum DataType : int {
    kTypeNone = 0,
    kTypeErasure = 5,  // packed, enciphered erasure record
    kTypeTest = 6,     // packed, enciphered test record
    kTypeTagged = 7,   // tagged record of a test part and an erasure part
    kTypeOutside = 8,  // packed, enciphered outside-eraser record
    kTypeEnvelope = 9, // Base64 of the enciphered JSON envelope
};

// Tag of a Type 7 record: tag 3 has u32 part lengths, every other tag u16.
constexpr quint32 kTagShort = 1;
constexpr quint32 kTagLong = 3;
constexpr int kShortPartLimit = 0xFFFF;

// Method codes that certificates write.
constexpr quint32 kMethodDegaussed = 20;
constexpr quint32 kMethodDestroyed = 21;
// The third code of an erasure record; no reader interprets it.
constexpr quint32 kCertificateThirdCode = 31;

// Header bytes that device payloads hide when packed. Every reader and
// writer of device payloads uses this one count.
constexpr int kDeviceHeaderCount = ZlcSecrets::kDeviceBlobCount;

// Keys of the JSON envelope.
inline constexpr char kKeyVersion[] = "vers";
inline constexpr char kKeyRecords[] = "otpe";
inline constexpr char kKeyErasureRecord[] = "oers";
inline constexpr char kKeyTestRecord[] = "otst";
inline constexpr char kKeyObjects[] = "type";
inline constexpr char kKeyWipe[] = "wipe";
inline constexpr char kKeyTest[] = "test";
// Values of "otpe" and "type": which parts an envelope carries.
constexpr int kPartTest = 1;
constexpr int kPartErasure = 2;
constexpr int kPartBoth = 3;

// Data column text to payload bytes: Base64 for Type 9, hexadecimal (either
// case) for every other Type.
QByteArray payloadFromText(int nType, const QByteArray &text);
// Payload bytes to Data column text: Base64 for Type 9, lower-case
// hexadecimal otherwise.
QByteArray textFromPayload(int nType, const QByteArray &payload);

} // namespace ZlcDeviceCodes
