#pragma once

// Readers of the Type and Data of a Units_Devices row for the exports: cut
// the erasure or test part out of a payload and unpack it, and turn a
// deciphered part into readable texts. The caller deciphers in between
// (BlowfishCipher under the cipher key). Nothing is reported: whatever
// cannot be read gives empty texts.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include "devices/zlcerasureinfo.h"
#include "devices/zlctestinfo.h"

// The erasure part of a payload (Types 5 and 7), unpacked but still
// enciphered; other Types give the payload unchanged.
QByteArray unwrapErasureData(int nType, const QByteArray &payload);
// The test part of a payload (Types 6 and 7), likewise.
QByteArray unwrapTestData(int nType, const QByteArray &payload);

ZlcErasureInfo decodeErasureData(int nType, const QByteArray &plain);
// The mobile flag and the device index choose among the test name tables.
ZlcTestInfo decodeTestData(int nType, const QByteArray &plain, bool bMobile, int nDeviceIndex);

// Unpacks a device payload part; data that do not unpack pass through as
// they are (parts stored without packing).
QByteArray unpackDeviceBlob(const QByteArray &packed);

// Name lookups: empty for a code the table does not hold.
QString erasureResultName(quint32 nCode);
QString erasureMethodName(quint32 nCode);
QString storageKindName(quint32 nCode);
QString pcTestName(quint32 nCode);
QString mobileTestName(quint32 nCode);
QString testNameV2(quint32 nCode, bool bMobile, int nDeviceIndex);
// The name of a Tested state, also the result of a version-2 test record.
QString testedStateName(quint32 nCode);

// CRC-32 (zlib, IEEE 802.3) of the bytes up to the first zero byte.
quint32 erasureIdChecksum(const QByteArray &bytes);
// The erasure identifier of a record: the checksum of the UTF-8 bytes of
// "serial time", in decimal. Every reader derives it through this one call,
// so that a serial outside ASCII gets one identifier everywhere.
QString erasureIdentifier(const QString &sSerial, const QString &sTime);
