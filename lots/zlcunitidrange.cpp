/*
 * Converts a list of UnitID ranges to and from its stored form: a 32-bit count, then description,
 * start, end, default and hide for each range. Both directions must keep this field order, since
 * the blob carries no field names.
 */
#include "lots/zlcunitidrange.h"

#include "net/fieldcodec.h"

QList<ZlcUnitIdRange> ZlcUnitIdRange::decodeList(QByteArray record)
{
    QList<ZlcUnitIdRange> lRanges;
    const quint32 nCount = takeUInt32(record);
    for (quint32 i = 0; i < nCount && !record.isEmpty(); ++i) {
        ZlcUnitIdRange range;
        range.sDescription = takeString16(record);
        range.nStart = takeUInt32(record);
        range.nEnd = takeUInt32(record);
        range.nDefault = qint32(takeUInt32(record));
        range.nHide = qint32(takeUInt32(record));
        lRanges << range;
    }
    return lRanges;
}

QString ZlcUnitIdRange::encodeList(const QList<ZlcUnitIdRange> &lRanges)
{
    QByteArray record = packUInt32(quint32(lRanges.size()));
    bool bDefaultSeen = false;
    for (int i = 0; i < lRanges.size(); ++i) {
        const ZlcUnitIdRange &range = lRanges.at(i);
        bDefaultSeen = bDefaultSeen || range.nDefault == 1;
        const bool bLast = i == lRanges.size() - 1;
        // Only the written value changes: default flags 0, 0 are stored as 0, 1, while 0, 1, 0 are
        // stored unchanged.
        const quint32 nDefault = (bLast && !bDefaultSeen) ? 1 : quint32(range.nDefault);
        record += packString16(range.sDescription) + packUInt32(range.nStart) + packUInt32(range.nEnd)
                  + packUInt32(nDefault) + packUInt32(quint32(range.nHide));
    }
    return QString::fromLatin1(record.toHex());
}
