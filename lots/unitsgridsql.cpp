#include "lots/unitsgridsql.h"

#include <QSqlQuery>

#include "core/zlcglobal.h"

namespace {

const char kUnitsColumns[] =
    " SELECT UnitID, LotID, ProductType, upper(Manufacturer) as Manufacturer, Model, PartNumber, SerialNumber, "
    " Chassis, Exported, PictureID, AssetTag, Grade, ObservCodes, ObservNotes, OSRestored, RGrade, RObservCodes, "
    "RObservNotes,  WarehLocation, PackGroupType, PackGroupNumber, User, RUser, HwID, Created, Audited, RAudited, ";

} // namespace

namespace UnitsGridSql {

// The product types and manufacturers that occur come from the units' keys
// of the column alone where the database has them, which list each spelling
// the collation merges as the lowest UnitID holding it has it, as a read of
// every unit does. Grades and users are listed byte by byte, each spelling
// once; the byte copies db/upgrade keeps of them (Units_Exact) give the same
// list as binary() over the units, from their indexes.
namespace {

// A showing list in its two forms: over what db/upgrade adds, and over the
// units alone; pHas is the record's answer to whether the first may run.
struct ShowingList {
    bool SchemaFeatures::*pHas;
    const char *pOverKept;
    const char *pOverUnits;
};

const ShowingList kProducts = {
    &SchemaFeatures::bProductKey,
    "SELECT Name FROM Clients_Products union select distinct ProductType as Name from Units FORCE INDEX "
    "(ix_units_product) ORDER BY Name",
    "SELECT Name FROM Clients_Products union select distinct ProductType as Name from Units ORDER BY Name"};
const ShowingList kManufacturers = {
    &SchemaFeatures::bMakerKey,
    "SELECT Name FROM Clients_Manufacturers union select distinct Manufacturer as Name from Units FORCE INDEX "
    "(ix_units_maker) ORDER BY Name",
    "SELECT Name FROM Clients_Manufacturers union select distinct Manufacturer as Name from Units ORDER BY Name"};
const ShowingList kGrades = {
    &SchemaFeatures::bUnitsExact,
    "SELECT '' AS Name UNION SELECT Name FROM Clients_Grade union select distinct Grade as Name from Units_Exact "
    "union select distinct RGrade as Name from Units_Exact ORDER BY Name",
    "SELECT '' AS Name UNION SELECT Name FROM Clients_Grade  union select distinct binary(Grade) as Name from Units "
    " union select distinct binary(RGrade) as Name from Units ORDER BY Name "};
const ShowingList kUsers = {
    &SchemaFeatures::bUnitsExact,
    "select UserName from Users union select distinct User as UserName from Units_Exact union select distinct "
    "RUser from Units_Exact ORDER BY UserName",
    "select UserName from Users union select distinct binary(User) as UserName from Units  union select distinct "
    "binary(RUser) from Units as UserName ORDER BY UserName"};

QString chosen(const ShowingList &list, const SchemaFeatures &features)
{
    return QLatin1String(features.*list.pHas ? list.pOverKept : list.pOverUnits);
}

} // namespace

QString productList(const SchemaFeatures &features)
{
    return chosen(kProducts, features);
}

QString manufacturerList(const SchemaFeatures &features)
{
    return chosen(kManufacturers, features);
}

QString gradeShowingList(const SchemaFeatures &features)
{
    return chosen(kGrades, features);
}

QString userShowingList(const SchemaFeatures &features)
{
    return chosen(kUsers, features);
}

namespace {

// The 34 columns, up to FROM.
QString selectList(const QString &sUnitsTable, const QString &sDevicesTable)
{
    const QString sAudit = QStringLiteral("and Refurbished = if(%1.RAudited = '2001-01-01 00:00:00', 0, 1) limit 1)");
    const QString sDevices =
        QStringLiteral(" (SELECT Size FROM %2 WHERE UnitID = %1.UnitID AND Category = 'STORAGE' AND Didx = '0' ")
        + sAudit + QStringLiteral(" AS DiskSize, ")
        + QStringLiteral(" (SELECT Size FROM %2 WHERE UnitID = %1.UnitID AND Category = 'BOARD' AND Didx = '0' ") + sAudit
        + QStringLiteral(" AS RAM, ")
        + QStringLiteral(" (SELECT Info1 FROM %2 WHERE UnitID = %1.UnitID AND Category = 'OPTICAL' AND Didx = '0' ")
        + sAudit + QStringLiteral(" AS Optical, ")
        + QStringLiteral(" (SELECT Model FROM %2 WHERE UnitID = %1.UnitID AND Category = 'CPU' AND Didx = '0' ") + sAudit
        + QStringLiteral(" AS Processor, ")
        + QStringLiteral(" (SELECT Model FROM %2 WHERE UnitID = %1.UnitID AND Category = 'VIDEO' AND Didx = '0' ")
        + sAudit + QStringLiteral(" AS Videocard1, ")
        + QStringLiteral(" (SELECT Model FROM %2 WHERE UnitID = %1.UnitID AND Category = 'VIDEO' AND Didx = '1' ")
        + sAudit + QStringLiteral(" AS Videocard2, ")
        + QStringLiteral(" (SELECT Info2 FROM %2 WHERE UnitID = %1.UnitID AND %1.ProductType in ('SMARTPHONE', "
                         "'TABLET') AND Category = 'BOARD' AND Didx = '0' ")
        + sAudit + QStringLiteral(" AS IMEI  FROM ");
    // The tables are ours.
    return (QLatin1String(kUnitsColumns) + sDevices).arg(sUnitsTable, sDevicesTable);
}

} // namespace

QString unitsStatement(const QString &sWhere, const QString &sUnitsTable, const QString &sDevicesTable)
{
    // The condition is the caller's own text.
    return selectList(sUnitsTable, sDevicesTable) + sUnitsTable + QStringLiteral(" WHERE ") + sWhere;
}

QString foundUnitsStatement(const QString &sFoundSelect)
{
    // The search reads the narrow columns of every unit it looks at; only
    // the units it finds are read whole, joined in this order.
    return selectList(QStringLiteral("Units"), QStringLiteral("Units_Devices"))
           + QStringLiteral("(%1) AS Found STRAIGHT_JOIN Units ON Units.UnitID = Found.FoundID ORDER BY Units.UnitID")
                 .arg(sFoundSelect);
}

QString emptyUnitsStatement()
{
    return QLatin1String(kUnitsColumns)
           + QStringLiteral(" '' AS DiskSize, '' AS RAM, '' AS Optical, '' AS Processor, "
                            "'' AS Videocard1, '' AS Videocard2, '' as IMEI FROM Units WHERE UnitID IS NULL");
}

bool isUnitPackageOpen(quint32 nUnitID)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Status FROM Units_Packaging INNER JOIN Units ON "
                                 "Units_Packaging.PackGroupNumber = Units.PackGroupNumber WHERE Units.UnitID = :unit"));
    query.bindValue(QStringLiteral(":unit"), nUnitID);
    if (!query.exec())
        return false;
    QString sStatus;
    bool bFound = false;
    // Should several packages carry the number, the last one read counts.
    while (query.next()) {
        bFound = true;
        sStatus = query.value(0).toString();
    }
    return !bFound || sStatus == QLatin1String("Open");
}

namespace {

bool lotStatusIsOpen(QSqlQuery &query)
{
    if (!query.exec() || !query.next())
        return false;
    const int status = query.value(0).toInt();
    return status == 0 || status == 2;
}

} // namespace

bool isLotOpen(quint32 nLotID)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Status FROM Lots WHERE LotID = :lot"));
    query.bindValue(QStringLiteral(":lot"), nLotID);
    return lotStatusIsOpen(query);
}

bool isUnitLotOpen(quint32 nUnitID)
{
    QSqlQuery query(ZlcGlobal::sharedDatabase());
    query.prepare(QStringLiteral("SELECT Status FROM Lots WHERE LotID = (SELECT LotID FROM Units WHERE UnitID = :unit)"));
    query.bindValue(QStringLiteral(":unit"), nUnitID);
    return lotStatusIsOpen(query);
}

} // namespace UnitsGridSql
