/*
 * Builds one SQL batch that fills a database for the detached devices tests, and offers small
 * readers for it. The column builders turn a golden file or a list of values into the text of a
 * lot's Params; lots() pairs those texts with fixed LotIDs, and fillDatabase() writes them beside
 * the units, devices and choice tables. fillDatabase() reaches its database by name through
 * rootExec(), whereas scalar() and exec() use the shared connection, so a test has to open that
 * connection on the same database before it calls them.
 */
#pragma once

// What the detached devices tests share: open lots whose parameters are in
// every layout the tab reads (the golden tagged record, tagged variants,
// flat records, empty, a later JSON version, text that is no hex), a closed
// lot, an owner with its own codes; 101 hand audits and other units, a
// saved audit with two video cards, an optical drive, no LCD and
// custom-field rows; custom fields of all four kinds for "HWX-DET" and the
// choice tables.

#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include "lots/lotparams.h"
#include "net/fieldcodec.h"
#include "support/testdb.h"
#include "support/testenv.h"

namespace DetachedFixture {

// The last turn of the loop in fillDatabase() makes this unit (5000 + 100). It is the only unit
// that gets device rows there, so expectations on copied devices and custom fields hang on this
// number.
constexpr quint32 kCopySource = 5100; // the newest hand audit
// Its ProductType is O'NEIL, so SQL built from that value works only if the apostrophe is escaped.
constexpr quint32 kQuoteUnit = 5200;

inline QVariant scalar(const QString &sSql) { return TestDb::scalar(sSql, TestDb::sharedConnection()); }
inline bool exec(const QString &sSql) { return TestDb::exec(sSql, TestDb::sharedConnection()); }

// Trims the file so that a closing line break gets into neither the hex nor the JSON. A file that
// cannot be opened gives an empty array without a message, and the mistake then shows only later
// as missing parameters.
inline QByteArray golden(const char *pName)
{
    QFile file(TestEnv::sourcePath(QStringLiteral("tests/lots/data/") + QLatin1String(pName)));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}

// The golden document with the four requirement boxes set as given.
inline QString taggedColumn(bool bObservs, bool bPicture, bool bPackgel, bool bAssettag, int nVersion = 1)
{
    // Filled in the order of the golden entries. A box that the golden document lacks is not
    // added, because the loop below runs over the golden entries and not over the flags.
    QJsonArray entries;
    QJsonArray source;
    lotParamsFromJson(golden("lotparams_reference.json"), source);
    const QHash<QString, bool> flags = {{"chk_EObservs", bObservs},
                                        {"chk_EPicture", bPicture},
                                        {"chk_EPackgel", bPackgel},
                                        {"chk_EAssettag", bAssettag}};
    for (const QJsonValue &entry : source) {
        const QString sName = entry.toObject().value(QStringLiteral("name")).toString();
        // The value comes from the flags only for the four boxes; every other entry keeps its
        // golden data, so two tagged lots differ in nothing but these boxes and the version.
        appendLotParam(entries, sName, flags.contains(sName) ? QJsonValue(flags.value(sName))
                                                              : entry.toObject().value(QStringLiteral("data")));
    }
    QByteArray document = lotParamsToJson(entries);
    // Works on the JSON text, so it has to come before toColumn(). It matches the bytes
    // "version":1 without a space: with nVersion 2 they become "version":2 and the entries stay as
    // they are.
    if (nVersion != 1)
        document.replace("\"version\":1", QByteArray("\"version\":") + QByteArray::number(nVersion));
    return LotParams::toColumn(document);
}

// A flat record: 41 values (value n at position n, counting from 1), then
// the six texts.
inline QString flatColumn(const QHash<int, quint32> &values)
{
    // The record carries no names, so order and count are all that tell its fields apart.
    QByteArray record;
    // Positions that the hash leaves out become 0. For {{3, 2}, {4, 1}, {26, 1}} the third value
    // is 2, the fourth and the 26th are 1 and the other 38 are 0. Keys outside 1 to 41 are
    // ignored.
    for (int n = 1; n <= 41; ++n)
        record += packUInt32(values.value(n, 0));
    for (int n = 0; n < 6; ++n)
        record += packString16(QString());
    return QString::fromLatin1(record.toHex());
}

// pCustomer points at a string literal in lots(), so copies of a Lot stay valid without owning the
// text.
struct Lot {
    quint32 id;
    const char *pCustomer;
    QString sParams;
};

// Builds the list anew, golden files included, on each call. The LotIDs are fixed because the
// units in fillDatabase() refer to 1001 by number.
inline QList<Lot> lots()
{
    return {
        {1001, "Golden", QString::fromLatin1(golden("lotparams_reference.hex"))},
        {1002, "Tagged all", taggedColumn(true, true, true, true)},
        {1003, "Tagged observs", taggedColumn(true, false, false, false)},
        {1004, "Flat one", flatColumn({{1, 1}, {3, 1}, {5, 1}})},
        {1005, "Flat two", flatColumn({{3, 2}, {4, 1}, {26, 1}})},
        {1006, "Empty", QString()},
        {1007, "Version two", taggedColumn(true, true, true, true, 2)},
        {1008, "Not hex", QStringLiteral("zz-no-hex-here")},
    };
}

inline QString quoted(const QString &sText)
{
    // A copy, since replace() changes the string in place. O'NEIL comes out as 'O''NEIL' and an
    // empty text as two quotes, a valid empty SQL string.
    QString s = sText;
    return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// Meant for one run per database: the IDs are fixed, and the CREATE TABLE near the end fails when
// the table is already there.
inline bool fillDatabase(const QString &sName)
{
    // The template puts quotes round the customer but not round %3, because quoted() brings its
    // own. Both texts go into one arg() call, so a percent sign in the first is not taken for a
    // place marker.
    QStringList lLots;
    for (const Lot &lot : lots())
        lLots << QStringLiteral("(%1, 'N%1', 'SHARED', '%2', 0, %3, NOW())")
                     .arg(lot.id)
                     .arg(QLatin1String(lot.pCustomer), quoted(lot.sParams));
    // Status 1 makes this the closed lot; the others are written with 0.
    lLots << QStringLiteral("(1009, 'N1009', 'SHARED', 'Closed one', 1, '', NOW())");
    // The owner ACME has Common 0 and a table Clients_Errors_ACME of its own, unlike SHARED with
    // Common 1.
    lLots << QStringLiteral("(1010, 'N1010', 'ACME', 'Own codes', 0, '', NOW())");
    // Turn n is audited n minutes after midnight, so the order of the audits is the order of the
    // UnitIDs. Type and manufacturer repeat every three and every two units: 5006 is an HP LAPTOP,
    // 5007 a DELL DESKTOP.
    QStringList lUnits;
    for (int n = 0; n <= 100; ++n)
        lUnits << QStringLiteral("(%1, 1001, '%2', '%3', 'M%1', 'P%1', 'S%1', 'DT2024010100%4000', "
                                 "DATE_ADD('2024-01-01 00:00:00', INTERVAL %5 MINUTE))")
                      .arg(5000 + n)
                      .arg(n % 3 == 0 ? QStringLiteral("LAPTOP") : QStringLiteral("DESKTOP"))
                      .arg(n % 2 == 0 ? QStringLiteral("HP") : QStringLiteral("DELL"))
                      .arg(n, 4, 10, QLatin1Char('0'))
                      .arg(n);
    // Audited in 2020, before the units of the loop, so by date it comes last among the units
    // whose HwID starts with DT.
    lUnits << QStringLiteral("(5200, 1001, 'O''NEIL', 'ACME', 'Q1', 'PQ', 'SQ', 'DT20200101000000000', "
                             "'2020-01-01 00:00:00')");
    // Audited in 2030, later than 5100, but with a HwID that does not start with DT. A choice of
    // the newest unit by date alone would land here or on 6000.
    lUnits << QStringLiteral("(5201, 1001, 'O''NEIL', 'ACME', 'Q2', 'PQ2', 'SQ2', 'STATION-9', "
                             "'2030-01-01 00:00:00')");
    lUnits << QStringLiteral("(6000, 1001, 'LAPTOP', 'HP', 'X', 'PX', 'SX', 'ABCDEF', '2030-01-01 00:00:00')");
    // The statements depend on their order: the UPDATE of 5100 needs the unit inserted, and the
    // ACME codes need their table. In the custom fields StoreIn 2 goes with a value in Model, 3
    // with Serial and 6 with Info1. Values held by 5100 differ from the defaults (NEW against
    // USED, N against Y, BLK against WHT), so a copied value can be told from a default. The NEVER
    // row has text in each column while its field has StoreIn 0.
    const QString sql =
        QStringLiteral("INSERT INTO Lots_Owners (ID, Name, Common) VALUES (1, 'ACME', 0), (2, 'SHARED', 1);"
                       "INSERT INTO Lots (LotID, Number, Owner, Customer, Status, Params, Created) VALUES ")
        + lLots.join(QStringLiteral(", "))
        + QStringLiteral(";INSERT INTO Units (UnitID, LotID, ProductType, Manufacturer, Model, PartNumber, "
                         "SerialNumber, HwID, Audited) VALUES ")
        + lUnits.join(QStringLiteral(", "))
        + QStringLiteral(
            ";UPDATE Units SET ProductType = 'LAPTOP', Manufacturer = 'DELL', Model = 'Latitude 5420',"
            " PartNumber = 'PN-5420', Chassis = 'LAPTOP', SerialNumber = 'SER-1', AssetTag = 'AT-1', Grade = 'B',"
            " ObservCodes = 'DZ1', ObservNotes = 'old notes', PictureID = 7 WHERE UnitID = 5100;"
            "INSERT INTO Units_Devices (UnitID, Category, Didx, Manufacturer, Model, Serial, Size, Info1) VALUES"
            " (5100, 'KEYBOARD', 0, '', '', '', '', 'ES'),"
            " (5100, 'WEBCAM', 0, '', '', '', '', ''),"
            " (5100, 'CPU', 0, 'Intel', 'i5-1145G7', '', '', ''),"
            " (5100, 'BOARD', 0, 'DELL', 'Latitude 5420', '', '16 GB', ''),"
            " (5100, 'STORAGE', 0, 'WD', 'SN530', 'HD-SERIAL', '512 GB', ''),"
            " (5100, 'VIDEO', 0, 'Intel', 'Iris Xe', '', '', ''),"
            " (5100, 'VIDEO', 1, 'NVIDIA', 'MX450', '', '', ''),"
            " (5100, 'OPTICAL', 0, '', '', '', '', 'DVD/RW'),"
            " (5100, 'COA', 0, '', 'Windows 11 Pro', '', '', ''),"
            " (5100, 'BINLOC', 0, '', '', '', '', 'B-1'),"
            " (5100, 'BINLOC', 1, '', '', '', '', 'B-2'),"
            " (5100, 'COND', 0, '', 'NEW', '', '', ''),"
            " (5100, 'SEALED', 0, '', '', '', '', 'N'),"
            " (5100, 'COLOUR', 0, '', '', 'BLK', '', ''),"
            " (5100, 'NEVER', 0, 'never', 'never', 'never', 'never', 'never');"
            "INSERT INTO Clients_Custom (FieldID, Clients, Label, Type, Position, Length, Mandatory, Category,"
            " StoreIn, Laptop, Desktop, AllInOne, Workstation, TabletPC, Server) VALUES"
            " (1, 'HWX-DET', 'Bin', 1, 1, 20, 0, 'BINLOC', 6, 0, 0, 0, 0, 0, 0),"
            " (2, 'HWX-DET', 'Condition', 2, 2, 15, 0, 'COND', 2, 0, 0, 0, 0, 0, 0),"
            " (3, 'HWX-DET', 'Sealed', 3, 3, 10, 0, 'SEALED', 6, 0, 0, 0, 0, 0, 0),"
            " (4, 'HWX-DET', 'Colour', 4, 4, 10, 0, 'COLOUR', 3, 0, 0, 0, 0, 0, 0),"
            " (5, 'HWX-DET', 'Never', 1, 5, 10, 0, 'NEVER', 0, 0, 0, 0, 0, 0, 0),"
            " (6, 'PCX', 'Other kind', 1, 1, 10, 0, 'OTHER', 6, 1, 1, 1, 1, 1, 1);"
            "INSERT INTO Clients_CustomData (FieldID, VLabel, Value, Def) VALUES"
            " (2, 'Like new', 'NEW', 0), (2, 'Used', 'USED', 1),"
            " (3, '(Checked)', 'Y', 1), (3, '(Unchecked)', 'N', 0),"
            " (4, 'Black', 'BLK', 0), (4, 'White', 'WHT', 1);"
            "INSERT INTO Clients_Manufacturers (Name, Frequent) VALUES ('DELL', 1), ('HP', 1), ('ACME', 1),"
            " ('RARE', 0);"
            "UPDATE Clients_Products SET Clients = 'PCX,HWX' WHERE Name IN ('DESKTOP', 'LAPTOP', 'TABLET PC');"
            "INSERT INTO Clients_Localizations (Name, Code, Frequent) VALUES ('Spanish', 'ES', 1),"
            " ('English', 'US', 1), ('Klingon', 'KL', 0);"
            "INSERT INTO Clients_Os (Name) VALUES ('Windows 10 Pro'), ('Windows 11 Pro');"
            "INSERT INTO Clients_Grade (Name) VALUES ('A'), ('B'), ('C');"
            "INSERT INTO Clients_Errors (Clients, Area, AreaName, Type, TypeName, Grade, Description) VALUES"
            " ('HWX-DET', 'D', 'Detached', 'Z', 'Zed', 1, 'detached one'),"
            " ('HWX-DET', 'B', 'Base', 'Y', 'Why', 3, 'base three'),"
            " ('PCX', 'A', 'Alpha', 'X', 'Ex', 1, 'pc one');"
            "CREATE TABLE Clients_Errors_ACME LIKE Clients_Errors;"
            "INSERT INTO Clients_Errors_ACME (Clients, Area, AreaName, Type, TypeName, Grade, Description)"
            " VALUES ('HWX-DET', 'K', 'Acme', 'Z', 'Zed', 2, 'acme detached');");
    return TestDb::rootExec(sql, sName);
}

} // namespace DetachedFixture
