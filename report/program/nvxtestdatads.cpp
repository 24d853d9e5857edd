#include "report/program/nvxtestdatads.h"

#include "devices/zlcdevicecodes.h"
#include "devices/zlcdevicedecoders.h"
#include "report/program/zlbsourcehelpers.h"

#include <QJsonObject>

namespace {

const ZlbProgramDataSource::ColumnInfo kColumns[] = {
    {"ftrGVer", "Software Version"},
    {"ftrGSID", "Main server ID"},
    {"ftrGLotID", "Lot ID of the host machine"},
    {"ftrGUnitID", "Unit ID of the host machine"},
    {"ftrGAssetTag", "Asset tag of the host machine"},
    {"ftrGType", "Product type of the host machine"},
    {"ftrGManuf", "Manufacturer of the host machine"},
    {"ftrGModel", "Model of the host machine"},
    {"ftrGSerial", "Serial of the host machine"},
    {"ftrGIndex", "Index of the device"},
    {"ftrDIndex", "Device index"},
    {"ftrDCategory", "Category of the device"},
    {"ftrDManuf", "Manufacturer of the device"},
    {"ftrDModel", "Model of the device"},
    {"ftrDSerial", "Serial of the device"},
    {"ftrDType", "Type of the device"},
    {"ftrDSize", "Size  of the device"},
    {"ftrDSpeed", "Speed of the device"},
    {"ftrDInfo1", "Info1 of the device"},
    {"ftrDInfo2", "Info2 of the device"},
    {"ftrDInfo3", "Info3 of the device"},
    {"ftrDMobile", "Is mobile device"},
    {"ftrDRefurb", "Device is refurbished"},
    {"ftrTComment", "User comment of the test"},
    {"ftrTExtra", "Extra test info"},
    {"ftrTTime", "Time of test"},
    {"ftrTResult", "Test result"},
    {"ftrUUser", "Testing operator user name"},
    {"ftrUName", "Testing operator full name"},
    {"ftrUEmail", "Testing operator e-mail"},
    {nullptr, nullptr},
};

// One batch of units at a time, each unit's devices in the order they were
// stored; the unit id comes last.
const char kTestRecordsStatement[] =
    "SELECT Category, Size, Speed, Info1, Info2, Info3, Tested, Didx, Refurbished, Type, Data, UnitID "
    "FROM Units_Devices WHERE UnitID IN (%1) AND Refurbished=? AND Type=9 "
    "ORDER BY UnitID, ID";
// Devices of every Type come back; only Type 9 records give rows.
const char kTestedDevicesStatement[] =
    "SELECT Category, Size, Speed, Info1, Info2, Info3, Tested, Didx, Refurbished, Type, Data, UnitID "
    "FROM Units_Devices WHERE UnitID IN (%1) AND Refurbished=? AND Tested <> 0 "
    "ORDER BY UnitID, ID";

} // namespace

NvxTestDataDs::NvxTestDataDs(PagrexDef *definition)
    : ZlbDeviceBatchSource(definition)
{
}

const ZlbProgramDataSource::ColumnInfo *NvxTestDataDs::columnTable() const
{
    return kColumns;
}

QString NvxTestDataDs::emptyResultMessage() const
{
    return noDataMessage();
}

bool NvxTestDataDs::loadUnit(const UnitRow &unit, QString *error)
{
    Row row = jsonUnitRow(unit);
    row[ColGIndex] = 0;
    row[ColDIndex] = 0;
    row[ColDMobile] = false;
    row[ColDRefurb] = 0;
    Q_UNUSED(error)
    loadUnitTests(unit.unitId, row);
    return true;
}

const char *NvxTestDataDs::deviceStatement() const
{
    return printNotTested() ? kTestedDevicesStatement : kTestRecordsStatement;
}

void NvxTestDataDs::loadUnitTests(uint unitId, const Row &unitRow)
{
    // Every record starts from the unit's own values, never from the
    // previous device's: a certificate shows only what its record says.
    for (const UnitDeviceRow &device : unitDevices(unitId))
        readTestRecord(device, unitRow);
}

bool NvxTestDataDs::readTestRecord(const UnitDeviceRow &device, Row row)
{
    if (device.type != ZlcDeviceCodes::kTypeEnvelope)
        return false;
    const QJsonObject test =
        envelopePart(codecKey(), device.payload, ZlcDeviceCodes::kPartTest, ZlcDeviceCodes::kKeyTest);
    if (test.isEmpty())
        return false;
    row[ColGIndex] = device.didx;
    row[ColDCategory] = device.category;
    row[ColDSize] = device.size;
    row[ColDSpeed] = device.speed;
    row[ColDInfo1] = device.info1;
    row[ColDInfo2] = device.info2;
    row[ColDInfo3] = device.info3;
    row[ColDRefurb] = device.refurbished;
    row[ColTResult] = testedStateName(device.tested);
    readJsonHost(test, "ftr", row);
    readTest(test, row);
    readOperator(row, ColUUser);
    appendRow(row);
    return true;
}

void NvxTestDataDs::readTest(const QJsonObject &test, Row &row)
{
    // Where the record is silent the unit's or the device row's value stays.
    const auto orKept = [&](int column, const char *key) {
        row[column] = textOrFallback(jsonMember(test, key), row.at(column).toString());
    };
    row[ColDIndex] = test.value(QLatin1String("ftrDIndex")).toInt();
    orKept(ColDCategory, "ftrDCategory");
    row[ColDManuf] = jsonMember(test, "ftrDManuf");
    row[ColDModel] = jsonMember(test, "ftrDModel");
    row[ColDSerial] = jsonMember(test, "ftrDSerial");
    row[ColDType] = jsonMember(test, "ftrDType");
    orKept(ColDSize, "ftrDSize");
    orKept(ColDSpeed, "ftrDSpeed");
    orKept(ColDInfo1, "ftrDInfo1");
    orKept(ColDInfo2, "ftrDInfo2");
    orKept(ColDInfo3, "ftrDInfo3");
    row[ColDMobile] = test.value(QLatin1String("ftrDMobile")).toBool();
    row[ColTComment] = jsonMember(test, "ftrTComment");
    row[ColTExtra] = jsonMember(test, "ftrTExtra");
    row[ColTTime] = jsonMember(test, "ftrTTime");
    orKept(ColTResult, "ftrTResult");
    row[ColUUser] = jsonMember(test, "ftrUUser");
}
