/*
 * Builds the rows of a test certificate from units and their stored device records. loadUnit fills
 * a base row with the unit's values, loadUnitTests copies it for each device, and readTestData
 * deciphers the device's payload and appends the finished copy. The PrintNotTested option acts in
 * two places that belong together: it picks the statement that selects the devices, and it decides
 * whether a device without a readable record is still listed. The name functions at the end pass
 * on to the shared device decoders.
 */
#include "report/program/zlbtstdatads.h"

#include "devices/zlcdevicecodes.h"
#include "devices/zlcdevicedecoders.h"
#include "net/blowfishcipher.h"
#include "report/program/zlbsourcehelpers.h"

namespace {

// Rows are indexed by the Column enum, so the entries must keep the enum's order, and the null
// pair ends the table. The entry etDeviceType sits at position 17, ColTestDevice, and therefore
// shows the name of the test.
const ZlbProgramDataSource::ColumnInfo kColumns[] = {
    {"ServerID", "Main Server ID"},
    {"UnitID", "Unit ID of the host machine"},
    {"LotID", "Lot ID of the host machine"},
    {"AssetTag", "Asset tag of the host machine"},
    {"ProductType", "Product type of the host machine"},
    {"SerialNumber", "Serial number of the host machine"},
    {"Manufacturer", "Manufacturer of the host machine"},
    {"Model", "Model of the host machine"},
    {"edDeviceCategory", "Device category"},
    {"edDeviceSize", "Device size"},
    {"edDeviceSpeed", "Device speed"},
    {"edDeviceInfo1", "Device info1"},
    {"edDeviceInfo2", "Device info2"},
    {"edDeviceInfo3", "Device info3"},
    {"edDeviceTested", "Device tested"},
    {"edDeviceDidx", "Device didx"},
    {"edDeviceRefurb", "Device refurbished"},
    {"etDeviceType", "Device type"},
    {"etDeviceModel", "Device model"},
    {"etDeviceSerial", "Serial number of the device"},
    {"etTestResult", "Test result"},
    {"etTestTime", "Timestamp of the test"},
    {"etTestComments", "User comments for the test"},
    {"etTestUser", "Operator who performed the test"},
    {"etTestFullUser", "Full name of operator who performed the test"},
    {nullptr, nullptr},
};

// Without the option only devices that can hold a test record are read;
// with it, every device that has a Tested state. One batch of units at a
// time, the unit id last; each unit's devices by category and index, the
// order in which a read of one unit's devices through the devices' index
// has always listed them on these certificates.
const char kTestRecordsStatement[] =
    "SELECT Category, Size, Speed, Info1, Info2, Info3, Tested, Didx, Refurbished, Type, Data, UnitID "
    "FROM Units_Devices WHERE UnitID IN (%1) AND Refurbished=? AND Type IN ( 6, 7, 9) "
    "ORDER BY UnitID, Category, Didx, ID";
// There is no filter on Type here, so devices may arrive whose payload readTestData refuses. The
// first eleven columns keep the order UnitDeviceRow::read expects. A device with Tested = 0 is
// left out even if it holds a record.
const char kTestedDevicesStatement[] =
    "SELECT Category, Size, Speed, Info1, Info2, Info3, Tested, Didx, Refurbished, Type, Data, UnitID "
    "FROM Units_Devices WHERE UnitID IN (%1) AND Refurbished=? AND Tested <> 0 "
    "ORDER BY UnitID, Category, Didx, ID";

} // namespace

ZLBTstDataDs::ZLBTstDataDs(PagrexDef *definition)
    : ZlbDeviceBatchSource(definition)
{
}

const ZlbProgramDataSource::ColumnInfo *ZLBTstDataDs::columnTable() const
{
    return kColumns;
}

QString ZLBTstDataDs::emptyResultMessage() const
{
    return translated(noDataMessage());
}

bool ZLBTstDataDs::isMobileProduct(const QString &productType)
{
    // The comparison respects letter case, so "Tablet" does not count as mobile.
    return productType == QLatin1String("SMARTPHONE") || productType == QLatin1String("TABLET");
}

bool ZLBTstDataDs::loadUnit(const UnitRow &unit, QString *)
{
    Row row = emptyRow();
    row[ColServerID] = serverId();
    row[ColUnitID] = unit.unitId;
    row[ColLotID] = unit.lotId;
    row[ColAssetTag] = unit.assetTag;
    row[ColProductType] = unit.productType;
    row[ColSerialNumber] = unit.serialNumber;
    row[ColManufacturer] = unit.manufacturer;
    row[ColModel] = unit.model;
    // The other device columns stay empty texts, but these two hold numbers and get 0 for a unit
    // without devices.
    row[ColDeviceDidx] = 0;
    row[ColDeviceRefurb] = 0;
    // A unit without listed devices still shows on the certificate.
    if (!loadUnitTests(unit.unitId, row, isMobileProduct(unit.productType)))
        appendRow(row);
    return true;
}

const char *ZLBTstDataDs::deviceStatement() const
{
    return printNotTested() ? kTestedDevicesStatement : kTestRecordsStatement;
}

bool ZLBTstDataDs::loadUnitTests(uint unitId, const Row &unitRow, bool mobile)
{
    const QVector<UnitDeviceRow> &devices = unitDevices(unitId);
    for (const UnitDeviceRow &device : devices) {
        // Each device starts from a fresh copy of the unit's row, so no value carries over from
        // the device before it.
        Row row = unitRow;
        row[ColDeviceCategory] = device.category;
        row[ColDeviceSize] = device.size;
        row[ColDeviceSpeed] = device.speed;
        row[ColDeviceInfo1] = device.info1;
        row[ColDeviceInfo2] = device.info2;
        row[ColDeviceInfo3] = device.info3;
        row[ColDeviceTested] = testResultName(device.tested);
        row[ColDeviceDidx] = device.didx;
        row[ColDeviceRefurb] = device.refurbished;
        // readTestData must stand first in the condition: it appends the row itself when it
        // succeeds, with or without the option. The append here covers the devices it refused,
        // whose test columns stay empty.
        if (!readTestData(device.type, device.payload, row, mobile) && printNotTested())
            appendRow(row);
    }
    return !devices.isEmpty();
}

// Read with the decoders the exports use, so that a certificate and an
// export of one device show the same test.
bool ZLBTstDataDs::readTestData(int type, const QByteArray &payload, Row row, bool mobile)
{
    using namespace ZlcDeviceCodes;
    // The row is a copy, so a refusal at any of these checks leaves the caller's row as it was,
    // ready to be listed without a test.
    if (payload.isEmpty() || codecKey().isEmpty())
        return false;
    // This check matters with PrintNotTested, whose statement also returns devices of other types.
    if (type != kTypeTest && type != kTypeTagged && type != kTypeEnvelope)
        return false;
    // The stored payload is unwrapped according to its type before it is deciphered; the cipher
    // gets the unwrapped part alone.
    const QByteArray part = unwrapTestData(type, payload);
    if (part.isEmpty())
        return false;
    // The device index is read back from the row, so loadUnitTests has to set ColDeviceDidx before
    // it calls this method.
    const ZlcTestInfo info =
        decodeTestData(type, BlowfishCipher(codecKey()).decrypt(part), mobile, row.at(ColDeviceDidx).toInt());
    if (info.isEmpty())
        return false;
    row[ColTestDevice] = info.testName;
    row[ColTestModel] = info.model;
    row[ColTestSerial] = info.serial;
    row[ColTestResult] = info.result;
    row[ColTestTime] = info.time;
    row[ColTestComments] = info.comments;
    row[ColTestUser] = info.user;
    QString fullName;
    // When the lookup fails the column keeps the empty text from the base row, and the user name
    // alone is shown.
    if (lookupUser(info.user, &fullName, nullptr))
        row[ColTestFullUser] = fullName;
    appendRow(row);
    return true;
}

QString ZLBTstDataDs::testResultName(uint code)
{
    return testedStateName(code);
}

QString ZLBTstDataDs::pcTestName(uint code)
{
    // The leading :: is required: without it the name would mean this member itself, and the call
    // would recurse without end.
    return ::pcTestName(code);
}

QString ZLBTstDataDs::mobileTestName(uint code)
{
    // Qualified for the same reason as in pcTestName.
    return ::mobileTestName(code);
}

QString ZLBTstDataDs::unifiedTestName(uint code, bool mobile, int deviceIndex)
{
    return testNameV2(code, mobile, deviceIndex);
}
