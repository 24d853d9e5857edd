#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// One UnitID range of the Clients_Params row "UnitIDRanges", and the blob
// the whole list is stored as.
struct ZlcUnitIdRange {
    quint32 nStart = 0;
    quint32 nEnd = 0; // inclusive
    QString sDescription;
    qint32 nDefault = 0;
    qint32 nHide = 0;

    // Ranges are told apart by their start alone: removing or finding a
    // range matches the start, whatever the other fields say.
    bool operator==(const ZlcUnitIdRange &other) const { return nStart == other.nStart; }
    bool contains(quint32 nUnitId) const { return nUnitId >= nStart && nUnitId <= nEnd; }

    // The blob (not its hex text). A blob shorter than its count claims
    // gives the ranges it holds.
    static QList<ZlcUnitIdRange> decodeList(QByteArray record);
    // The lower-case hex text to store. The last range is written as the
    // default when no range up to it is one, so that a stored list always
    // names a default; the ranges given keep their own flags.
    static QString encodeList(const QList<ZlcUnitIdRange> &lRanges);
};
