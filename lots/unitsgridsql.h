#pragma once

#include <QString>

#include "core/schemafeatures.h"

// The statements the two units grids (the units pane and the "Selected
// units" tab) share: the 34-column units statement that ZlcUnitsModel
// addresses by position, the package test of a unit's "Pack #" editor, and
// the lists behind the grids' combo editors.
namespace UnitsGridSql {

// SELECT of the 34 columns over sUnitsTable (Units, or Zap_Units in the
// recycle bin) with the device columns from sDevicesTable, for the units
// that sWhere (a condition of the program's own, after WHERE) keeps. The
// device columns come from the unit's latest audit.
QString unitsStatement(const QString &sWhere, const QString &sUnitsTable = QStringLiteral("Units"),
                       const QString &sDevicesTable = QStringLiteral("Units_Devices"));
// The same columns for the units that sFoundSelect ("SELECT UnitID AS
// FoundID FROM Units WHERE ...") finds, in UnitID order.
QString foundUnitsStatement(const QString &sFoundSelect);
// The same columns, no unit: gives a model its columns before any unit.
QString emptyUnitsStatement();

// Whether the package the unit belongs to is open: true when the unit is in
// no package; false when the status is not 'Open' and when the read fails,
// so that a failure never opens an editor the rule would refuse.
bool isUnitPackageOpen(quint32 nUnitID);
// Whether a lot is open (0) or pending (2); false when it cannot be read.
bool isLotOpen(quint32 nLotID);
// The same for the lot the unit belongs to.
bool isUnitLotOpen(quint32 nUnitID);

// The combo lists: what a cell shows (every value that occurs) and what an
// open editor offers (only what may be chosen now).
constexpr char kAllLotsList[] = "SELECT LotID FROM Lots ORDER BY LotID";
constexpr char kOpenLotsList[] = "SELECT LotID FROM Lots WHERE Status = 0 OR Status = 2 ORDER BY LotID";
constexpr char kPictureList[] = "SELECT ID FROM Clients_Pictures ORDER BY ID";
constexpr char kGradeEditingList[] = "SELECT '' AS Name UNION SELECT Name FROM Clients_Grade";
// The showing lists of product types, manufacturers, grades and users: they
// read what db/upgrade keeps where features (the session's, as a rule) says
// the database has it, else every unit, with the same rows either way.
QString productList(const SchemaFeatures &features);
QString manufacturerList(const SchemaFeatures &features);
QString gradeShowingList(const SchemaFeatures &features);
QString userShowingList(const SchemaFeatures &features);
constexpr char kUserEditingList[] = "SELECT UserName FROM Users ORDER BY UserName";
constexpr char kAllPackagesList[] = "SELECT PackGroupNumber FROM Units_Packaging ORDER BY PackGroupNumber";
constexpr char kOpenPackagesList[] =
    "SELECT PackGroupNumber FROM Units_Packaging WHERE Status = 'Open' ORDER BY PackGroupNumber";

// The grids' columns in statement order: model name, caption, width.
struct ColumnSpec {
    const char *pName;
    const char *pCaption;
    int width;
};

constexpr ColumnSpec kColumns[] = {
    {"UnitID", "Unit ID", 70}, {"LotID", "Lot ID", 70}, {"ProductType", "Product type", 130},
    {"Manufacturer", "Manufacturer", 130}, {"Model", "Model", 130}, {"PartNumber", "Part number", 80},
    {"SerialNumber", "Serial number", 100}, {"Chassis", "Chassis", 80}, {"Exported", "Exported", 80},
    {"PictureID", "Picture ID", 80}, {"AssetTag", "Asset tag", 80}, {"Grade", "Grade", 80},
    {"ObservCodes", "Observations", 120}, {"ObservNotes", "Comments", 120}, {"OSRestored", "OS installed", 80},
    {"RGrade", "Ref. Grade", 80}, {"RObservCodes", "Ref. Observations", 120}, {"RObservNotes", "Ref. Comments", 120},
    {"WarehLocation", "Warehouse loc.", 80}, {"PackGroupType", "Pack type", 80}, {"PackGroupNumber", "Pack #", 80},
    {"User", "User", 80}, {"RUser", "Ref. User", 80}, {"HwID", "Hw ID", 80}, {"Created", "Created", 100},
    {"Audited", "Audited", 100}, {"RAudited", "Ref. Audited", 100}, {"DiskSize", "Disk Size", 100},
    {"RAM", "RAM", 100}, {"Optical", "Optical", 100}, {"Processor", "Processor", 120},
    {"Videocard1", "Videocard 1", 120}, {"Videocard2", "Videocard 2", 120}, {"IMEI", "IMEI", 100},
};

// The fixed lists.
constexpr const char *kChassisItems[] = {"ALL IN ONE", "BLADE", "DESKTOP", "HANDHELD", "LAPTOP",
                                         "MIDI TOWER", "MINI TOWER", "RACK", "SERVER", "SFF",
                                         "TABLET", "TABLET PC", "TINY", "TOWER", "USDT"};

} // namespace UnitsGridSql
