/*
 * Splits a Type 7 payload into its tag and two parts, and joins them again with lengths wide
 * enough for both.
 */
#include "devices/zlctaggedrecord.h"

#include "devices/zlcdevicecodes.h"
#include "net/fieldcodec.h"

ZlcTaggedRecord ZlcTaggedRecord::read(QByteArray bytes)
{
    ZlcTaggedRecord record;
    record.tag = takeUInt32(bytes);
    const bool bLong = record.tag == ZlcDeviceCodes::kTagLong;
    record.testPart = bLong ? takeBytes32(bytes) : takeBytes16(bytes);
    record.erasurePart = bLong ? takeBytes32(bytes) : takeBytes16(bytes);
    return record;
}

quint32 ZlcTaggedRecord::writtenTag() const
{
    // One oversized part is enough to widen both lengths, since the tag covers the pair; a part
    // exactly at the limit keeps the short form.
    if (testPart.size() > ZlcDeviceCodes::kShortPartLimit
        || erasurePart.size() > ZlcDeviceCodes::kShortPartLimit)
        return ZlcDeviceCodes::kTagLong;
    return tag;
}

QByteArray ZlcTaggedRecord::write() const
{
    const quint32 nTag = writtenTag();
    if (nTag == ZlcDeviceCodes::kTagLong)
        return packUInt32(nTag) + packBytes32(testPart) + packBytes32(erasurePart);
    return packUInt32(nTag) + packBytes16(testPart) + packBytes16(erasurePart);
}
