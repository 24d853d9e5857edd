/*
 * Turns the eraser reports stored with a unit's devices into certificate rows. For each record
 * loadUnit decodes and deciphers the payload, readPlainRecord splits off the drive serial and the
 * JSON report, and readWipeDriveReport fills the row with the host's data and the operation whose
 * serial equals the record's. Columns and JSON keys are tied together by position, so the key
 * arrays, the Column enum and the column table have to change together. Records that cannot be
 * read are skipped without an error; a failed query ends the load.
 */
#include "report/program/zlcersdatadds.h"

#include "core/sqlerrortext.h"
#include "bounded/boundedjson.h"
#include "devices/zlcdevicecodes.h"
#include "devices/zlcerasurerecord.h"
#include "net/fieldcodec.h"
#include "report/program/zlbsourcehelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The eraser's operation keys, columns 10 to 57 in this order.
const char *const kOperationKeys[] = {
    "SecurityCode", "UUID", "Method", "MethodFullName", "MethodValue", "StartTime", "StartTimeUTC",
    "Duration", "ActionResultIndex", "ActionResult", "DirtySectors", "DriveErrorsDetected",
    "SecurityLocked", "SecurityFrozen", "SecurityFrozenRemoved", "DCOLocked", "DCOLockRemoved",
    "DCOLockedMessage", "DCOFound", "DCORemoved", "HPAFound", "HPARemoved", "AMAXFound", "AMAXRemoved",
    "FailureReason", "Passes", "SecureErasePasses", "SanitizeDeviceCryptoErasePasses",
    "SanitizeDeviceBlockErasePasses", "SanitizeDeviceOverwritePasses", "OPALCryptoErasePasses",
    "TrimPasses", "SectorsOverwritten", "SectorsNotOverwritten", "SectorsVerified", "NISTMethodType",
    "NISTRequiredMethodType", "NISTMethodTypeReason", "Manufacturer", "Model", "Serial", "Gigabytes",
    "Bytes", "IsSSD", "SSDPercentageOfLifeUsed", "DriveMediaType", "PreWipeSMARTStatus",
    "PostWipeSMARTStatus",
};
// There are 48 keys and the first operation column is 10, which makes 58, the value of
// ColumnCount. Adding a key without raising ColumnCount stops the build at the assertion below.
constexpr int kOperationCount = int(sizeof(kOperationKeys) / sizeof(kOperationKeys[0]));
static_assert(ZLCErsDatadDs::ColFirstOperation + kOperationCount == ZLCErsDatadDs::ColumnCount,
              "one column per operation key");

// The "Hardware" members, columns 5 to 9.
const char *const kHardwareKeys[] = {"AssetTag", "ChassisType", "ComputerManufacturer", "ComputerModel",
                                     "ComputerSerial"};

// The fixed part of the table; the operation columns are named after their
// keys ("wd" + key), and so are their descriptions, but for StartTimeUTC.
struct ColumnTable
{
    // The names array owns the built texts and the column entries point into them, so the entries
    // are valid only while this object lives. columnTable keeps it in a static for that reason.
    ColumnTable()
    {
        static const ZlbProgramDataSource::ColumnInfo fixed[] = {
            {"zlbServerID", "Main server ID"},
            {"zlbUnitID", "Unit ID of the host machine"},
            {"zlbLotID", "Lot ID of the host machine"},
            {"zlbIndex", "Index of storage device"},
            {"wdProduct", "WipeDrive product version"},
            {"wdAssettag", "Asset tag of the host machine"},
            {"wdChassisType", "Chassis type of the host machine"},
            {"wdComputerManufacturer", "Manufacturer of the host machine"},
            {"wdComputerModel", "Model of the host machine"},
            {"wdComputerSerial", "Serial number of the host machine"},
        };
        int column = 0;
        for (const auto &info : fixed)
            columns[column++] = info;
        // The key at i lands in column 10 + i: i = 0 gives column 10, named "wdSecurityCode" and
        // described as "SecurityCode".
        for (int i = 0; i < kOperationCount; ++i, ++column) {
            names[i] = QByteArray("wd") + kOperationKeys[i];
            // StartTimeUTC, at i = 6 and so in column 16, is described by its full column name
            // "wdStartTimeUTC" instead of the bare key.
            const bool startUtc = qstrcmp(kOperationKeys[i], "StartTimeUTC") == 0;
            columns[column] = {names[i].constData(), startUtc ? names[i].constData() : kOperationKeys[i]};
        }
        // After the loop the index is 58, the extra last entry of the array, which holds the null
        // pair that ends the table.
        columns[column] = {nullptr, nullptr};
    }

    QByteArray names[kOperationCount];
    ZlbProgramDataSource::ColumnInfo columns[ZLCErsDatadDs::ColumnCount + 1];
};

// loadUnit reads these three columns by position. No order is requested, so the rows follow
// whatever order the database returns.
const char kUnitDevicesStatement[] =
    "SELECT Didx, Type, Data FROM Units_Devices WHERE UnitID=:UnitID AND Refurbished=:Refurbished "
    "AND Type=8 ";

constexpr quint32 kRecordVersion = 1;

} // namespace

ZLCErsDatadDs::ZLCErsDatadDs(PagrexDef *definition)
    : ZlbRowTableSource(definition)
{
}

const ZlbProgramDataSource::ColumnInfo *ZLCErsDatadDs::columnTable() const
{
    static const ColumnTable table;
    return table.columns;
}

QString ZLCErsDatadDs::emptyResultMessage() const
{
    return erasureCertificateMessage();
}

bool ZLCErsDatadDs::update()
{
    // The qualified call goes straight to the engine's base class and passes over any override in
    // the classes between, which keeps the loaded rows.
    return PagrexDataSource::update();
}

bool ZLCErsDatadDs::loadUnit(const UnitRow &unit, QString *error)
{
    Row unitRow = emptyRow();
    unitRow[ColServerID] = serverId();
    unitRow[ColUnitID] = unit.unitId;
    unitRow[ColLotID] = unit.lotId;

    // One statement serves the units in turn; both values are bound again before each run.
    QSqlQuery &query = unitQuery(kUnitDevicesStatement);
    query.bindValue(QStringLiteral(":UnitID"), unit.unitId);
    query.bindValue(QStringLiteral(":Refurbished"), auditNumber());
    if (!query.exec()) {
        *error = sqlErrorText(query.lastError());
        return false;
    }
    while (query.next()) {
        const int type = query.value(1).toInt();
        if (type != ZlcDeviceCodes::kTypeOutside)
            continue;
        QString driveSerial;
        QByteArray report;
        // The text form is decoded first; the bytes are then unpacked and deciphered, as the true
        // argument asks. A blob that fails there comes back empty, which readPlainRecord refuses,
        // so the record gives no row.
        const QByteArray payload = ZlcDeviceCodes::payloadFromText(type, query.value(2).toByteArray());
        if (payload.isEmpty() || !readPlainRecord(decipherDeviceBlob(codecKey(), payload, true), &driveSerial, &report))
            continue;
        // Each record starts from the unit's own columns, so that a report
        // without an operation for its drive never shows another drive's.
        Row row = unitRow;
        row[ColIndex] = query.value(0).toString();
        // The result is left unused on purpose of the row: a record with an unreadable report, or
        // with no operation for its drive, is still listed with its unit and index.
        readWipeDriveReport(report, driveSerial, row);
        appendRow(row);
    }
    // Releases the result set while the statement stays ready for the next unit's values.
    query.finish();
    return true;
}

// Version, a skipped text, the drive serial, a text, two numbers, a text, a
// number, then the report; the codec never reads past the record's end.
bool ZLCErsDatadDs::readPlainRecord(QByteArray record, QString *driveSerial, QByteArray *report)
{
    // The record is a copy because each take call removes its field from the front. The version
    // must be taken first; once it fits, nothing further is checked and the result is true
    // whatever the report holds.
    if (record.isEmpty() || takeUInt32(record) != kRecordVersion)
        return false;
    // Values that are not needed must still be taken, in this order, or the fields after them
    // would be read from the wrong position.
    takeBytes16(record);
    *driveSerial = ZlcErasureRecord::text(takeBytes16(record));
    takeBytes16(record);
    takeUInt32(record);
    takeUInt32(record);
    takeBytes16(record);
    takeUInt32(record);
    *report = takeBytes16(record);
    return true;
}

bool ZLCErsDatadDs::readWipeDriveReport(const QByteArray &report, const QString &driveSerial, Row &row)
{
    const QJsonDocument document = readBoundedJson(report, JsonCap::kDeviceData);
    if (document.isEmpty() || document.isNull())
        return false;
    const QJsonObject root = document.object();
    // Product and host columns are set before any operation is looked for, so they are filled even
    // when the method returns false.
    if (!root.isEmpty())
        row[ColProduct] = jsonText(root, QStringLiteral("Product"));
    const QJsonObject hardware = root.value(QLatin1String("Hardware")).toObject();
    if (!hardware.isEmpty()) {
        // The five keys match the five neighbouring columns from ColAssetTag on: i = 2 puts
        // "ComputerManufacturer" into column 7. A member that is not a string gives an empty text.
        for (int i = 0; i < 5; ++i)
            row[ColAssetTag + i] = hardware.value(QLatin1String(kHardwareKeys[i])).toString();
    }
    const QJsonArray jobs = root.value(QLatin1String("Jobs")).toArray();
    // The search ends at the first job with a matching operation; later jobs for the same drive do
    // not change the row.
    for (const QJsonValue &job : jobs) {
        if (readMatchingOperation(job.toObject(), driveSerial, row))
            return true;
    }
    return false;
}

bool ZLCErsDatadDs::readMatchingOperation(const QJsonObject &job, const QString &driveSerial, Row &row)
{
    const QJsonArray operations = job.value(QLatin1String("Operations")).toArray();
    for (const QJsonValue &value : operations) {
        const QJsonObject operation = value.toObject();
        // The serial goes through jsonText and must then equal the record's serial exactly, letter
        // case included.
        if (jsonText(operation, QStringLiteral("Serial")) != driveSerial)
            continue;
        // Each operation column is written, so a key the operation lacks becomes an empty text.
        for (int i = 0; i < kOperationCount; ++i)
            row[ColFirstOperation + i] = jsonText(operation, QLatin1String(kOperationKeys[i]));
        return true;
    }
    return false;
}

QString ZLCErsDatadDs::jsonText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("Yes") : QStringLiteral("No");
    case QJsonValue::Double:
        // The 'g' format switches to an exponent when six digits do not suffice: 12.5 gives
        // "12.5", while 1234567 gives "1.23457e+06".
        return QString::number(value.toDouble(), 'g', 6);
    case QJsonValue::String:
        return value.toString();
    // Null, arrays, objects and missing members end here.
    default:
        return QString();
    }
}
