#pragma once

#include <QList>
#include <QString>

#include "lots/zlcunitidrange.h"

class QWidget;

// The stored list of UnitID ranges on the shared connection: reading it,
// rewriting it whole, storing a first one detected from the UnitIDs in use,
// and the next free UnitID of a range. Nothing is cached: every caller
// reads its own copy.
class ZlcUnitIdRanges
{
public:
    enum ReadResult { ReadFailed, NotStored, Stored };

    // The first "UnitIDRanges" row, or with bEveryRow each one appended in
    // turn. lRanges is replaced only when a row was read.
    static ReadResult read(QList<ZlcUnitIdRange> &lRanges, bool bEveryRow = false);
    // The write and the first store show the database's text themselves
    // and answer false when it refused them.
    static bool write(const QList<ZlcUnitIdRange> &lRanges, QWidget *pParent);
    static bool storeFirst(const QList<ZlcUnitIdRange> &lRanges, QWidget *pParent);
    // Runs of UnitIDs less than 1000 apart become ranges; the last run is
    // open to the top. False when the UnitIDs could not be read.
    static bool detect(QList<ZlcUnitIdRange> &lRanges);
    // The highest UnitID inside the range plus one (wrapping past the top),
    // the start when the range holds none, 0 when the statement failed.
    static quint32 nextFreeUnitId(quint32 nStart, quint32 nEnd);

private:
    static bool runStore(const QString &sStatement, const QList<ZlcUnitIdRange> &lRanges, QWidget *pParent);
};
