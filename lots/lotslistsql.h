#pragma once

#include <QString>

// The statement of the lots list: the lots that sCondition (a condition of
// the program's own, after WHERE) keeps, with their total and pending units.
namespace LotsListSql {

// bBin: the recycle bin's lots and units (Zap_Lots, Zap_Units), else the
// live ones.
inline QString statement(const QString &sCondition, bool bBin)
{
    if (!bBin) {
        // The live units' counts are kept per lot by the schema's triggers,
        // so a reload reads one row per lot shown. They are given the types
        // and the NULLs of a count over the units: no row, or a count of 0,
        // is a lot without units.
        return QStringLiteral(
                   " SELECT LotID, Number, Owner, Customer, Description, Status, Created, Uploaded, TotalUnits, "
                   "PendingUnits FROM Lots LEFT OUTER JOIN (SELECT LotID AS uLotID, "
                   "CAST(NULLIF(TotalUnits, 0) AS SIGNED) AS TotalUnits, "
                   "CAST(IF(TotalUnits = 0, NULL, PendingUnits) AS DECIMAL(23,0)) AS PendingUnits "
                   "FROM Lots_Counts) b ON b.uLotID = Lots.LotID WHERE %1")
            .arg(sCondition);
    }
    // The bin's units have no kept counts: the bin is counted as it is read.
    return QStringLiteral(
               " SELECT LotID, Number, Owner, Customer, Description, Status, Created, Uploaded, TotalUnits, "
               "PendingUnits FROM Zap_Lots LEFT OUTER JOIN     (SELECT LotID AS uLotID, COUNT(*) AS TotalUnits, "
               "SUM(CASE WHEN Audited = '2001-01-01 00:00:00' THEN 1 ELSE 0 END) PendingUnits      FROM Zap_Units "
               "GROUP BY uLotID) b  ON b.uLotID = Zap_Lots.LotID WHERE %1")
        .arg(sCondition);
}

} // namespace LotsListSql
