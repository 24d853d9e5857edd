#pragma once

class QSqlDatabase;

// What of the kept counts, byte copies and keys that db/upgrade adds a
// database has. A shop's database made from the original schema has none of
// them until db/upgrade ran on it, and the program works on both: the
// statements that can read these take the record and read the units
// themselves where it says no, with the same rows. The triggers that keep
// the copies cannot be seen by the program's account; db/upgrade makes them
// in the same run as the tables.
struct SchemaFeatures {
    bool bLotsCounts = false; // Lots_Counts: each lot's total and pending units
    bool bUnitsExact = false; // Units_Exact: each unit's grades and users as bytes
    bool bProductKey = false; // Units' key ix_units_product (ProductType)
    bool bMakerKey = false;   // Units' key ix_units_maker (Manufacturer)

    // Asks the database of the open connection db in one statement. pOk
    // (when given) tells whether the question could be asked; the record
    // is then all false.
    static SchemaFeatures probe(const QSqlDatabase &db, bool *pOk = nullptr);

    bool operator==(const SchemaFeatures &other) const
    {
        return bLotsCounts == other.bLotsCounts && bUnitsExact == other.bUnitsExact
               && bProductKey == other.bProductKey && bMakerKey == other.bMakerKey;
    }
    bool operator!=(const SchemaFeatures &other) const { return !(*this == other); }
};
