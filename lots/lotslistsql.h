#pragma once

#include <QString>

#include "core/schemafeatures.h"

// The statement of the lots list: the lots that sCondition (a condition of
// the program's own, after WHERE) keeps, with their total and pending units.
namespace LotsListSql {

// bBin: the recycle bin's lots and units (Zap_Lots, Zap_Units), else the
// live ones. features: what the database keeps (the session's, as a rule).
inline QString statement(const QString &sCondition, bool bBin, const SchemaFeatures &features)
{
    if (!bBin && features.bLotsCounts) {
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
    // The bin's units have no kept counts, nor has a database that db/upgrade
    // has not reached: the units are counted as they are read. The table
    // names are the program's own two pairs.
    const QString sLots = bBin ? QStringLiteral("Zap_Lots") : QStringLiteral("Lots");
    const QString sUnits = bBin ? QStringLiteral("Zap_Units") : QStringLiteral("Units");
    return QStringLiteral(
               " SELECT LotID, Number, Owner, Customer, Description, Status, Created, Uploaded, TotalUnits, "
               "PendingUnits FROM %2 LEFT OUTER JOIN     (SELECT LotID AS uLotID, COUNT(*) AS TotalUnits, "
               "SUM(CASE WHEN Audited = '2001-01-01 00:00:00' THEN 1 ELSE 0 END) PendingUnits      FROM %3 "
               "GROUP BY uLotID) b  ON b.uLotID = %2.LotID WHERE %1")
        .arg(sCondition, sLots, sUnits);
}

} // namespace LotsListSql
