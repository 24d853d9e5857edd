/*
 * Reads and stores the UnitID ranges kept as hex text in Clients_Params, and works out ranges and
 * free numbers from the Units table. write() and storeFirst() differ only in their statement and
 * share runStore() for encoding, binding and the error message. detect() only fills the caller's
 * list, so keeping its result takes a separate store.
 */
#include "lots/zlcunitidranges.h"

#include <QMessageBox>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "core/zlcglobal.h"

namespace {

const quint32 kRunGap = 1000;
const quint32 kTopUnitId = 4294967295u;
const int kParamType = 4;

} // namespace

ZlcUnitIdRanges::ReadResult ZlcUnitIdRanges::read(QList<ZlcUnitIdRange> &lRanges, bool bEveryRow)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT Data FROM Clients_Params WHERE Name = 'UnitIDRanges'")))
        return ReadFailed;
    // A missing row is told apart from a failed query, so a caller can store a first list in the
    // one case and not in the other.
    if (!query.next())
        return NotStored;
    lRanges.clear();
    do {
        lRanges += ZlcUnitIdRange::decodeList(QByteArray::fromHex(query.value(0).toString().toLatin1()));
    } while (bEveryRow && query.next());
    return Stored;
}

bool ZlcUnitIdRanges::write(const QList<ZlcUnitIdRange> &lRanges, QWidget *pParent)
{
    return runStore(QStringLiteral("UPDATE Clients_Params SET Data = :data WHERE Name = 'UnitIDRanges'"), lRanges,
                    pParent);
}

bool ZlcUnitIdRanges::storeFirst(const QList<ZlcUnitIdRange> &lRanges, QWidget *pParent)
{
    return runStore(QStringLiteral("INSERT INTO Clients_Params (Name, Type, Data, Clients) VALUES "
                                   "('UnitIDRanges', :type, :data, 'PCX')"),
                    lRanges, pParent);
}

bool ZlcUnitIdRanges::runStore(const QString &sStatement, const QList<ZlcUnitIdRange> &lRanges,
                               QWidget *pParent)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(sStatement);
    // Only the INSERT of storeFirst has this placeholder; the UPDATE leaves the stored Type as it
    // is.
    if (sStatement.contains(QLatin1String(":type")))
        query.bindValue(QStringLiteral(":type"), kParamType);
    query.bindValue(QStringLiteral(":data"), ZlcUnitIdRange::encodeList(lRanges));
    if (query.exec())
        return true;
    QMessageBox::critical(pParent, QStringLiteral("Stalwen Manager"),
                          query.lastError().databaseText());
    return false;
}

// Walks the UnitIDs in ascending order and closes a run at the first gap of 1000 or more. UnitIDs
// 5, 7 and 1500 give the range 5 to 7, since 1500 is at least 1007, and then 1500 to 4294967295.
// The sum is taken in 64 bits because near the top it would wrap in 32. An empty table gives true
// and an empty list.
bool ZlcUnitIdRanges::detect(QList<ZlcUnitIdRange> &lRanges)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    if (!query.exec(QStringLiteral("SELECT UnitID FROM Units ORDER BY UnitID ASC")))
        return false;
    lRanges.clear();
    quint32 nRunStart = 0;
    quint32 nPrevious = 0;
    bool bRunOpen = false;
    while (query.next()) {
        const quint32 nUnitId = query.value(0).toUInt();
        // A previous UnitID of 0 counts as none, so UnitID 0 opens no run.
        if (nPrevious != 0 && quint64(nUnitId) >= quint64(nPrevious) + kRunGap) {
            ZlcUnitIdRange range;
            range.sDescription = QStringLiteral("Detected range");
            range.nStart = nRunStart;
            range.nEnd = nPrevious;
            lRanges << range;
            bRunOpen = false;
        }
        // Runs in the same pass that closed the previous run, so the UnitID after a gap starts the
        // next one.
        if (!bRunOpen && nUnitId != 0) {
            nRunStart = nUnitId;
            bRunOpen = true;
        }
        nPrevious = nUnitId;
    }
    if (bRunOpen) {
        ZlcUnitIdRange range;
        range.sDescription = QStringLiteral("Default range");
        range.nStart = nRunStart;
        range.nEnd = kTopUnitId;
        lRanges << range;
    }
    return true;
}

quint32 ZlcUnitIdRanges::nextFreeUnitId(quint32 nStart, quint32 nEnd)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT MAX(UnitID) AS MaxID FROM Units WHERE UnitID >= :start AND UnitID <= :end "));
    query.bindValue(QStringLiteral(":start"), nStart);
    query.bindValue(QStringLiteral(":end"), nEnd);
    if (!query.exec() || !query.next())
        return 0;
    // MAX over no rows still returns one row, holding NULL, which reads as 0 and selects the
    // start. For the range 100 to 200, a highest UnitID of 150 gives 151, but 200 gives 201: the
    // result is not held to nEnd, so the caller has to compare.
    const quint32 nHighest = query.value(0).toUInt();
    return nHighest != 0 ? nHighest + 1 : nStart;
}
