#include "report/program/nvxwipedatads.h"

#include "core/sqlerrortext.h"
#include "devices/zlcdevicecodes.h"
#include "report/program/zlbsourcehelpers.h"

#include <QJsonObject>
#include <QSqlError>
#include <QSqlQuery>

#include <iterator>

namespace {

const ZlbProgramDataSource::ColumnInfo kColumns[] = {
    {"fwrGVer", "Software Version"},
    {"fwrGSID", "Main server ID"},
    {"fwrGLotID", "Lot ID of the host machine"},
    {"fwrGUnitID", "Unit ID of the host machine"},
    {"fwrGAssetTag", "Asset tag of the host machine"},
    {"fwrGType", "Product type of the host machine"},
    {"fwrGManuf", "Manufacturer of the host machine"},
    {"fwrGModel", "Model of the host machine"},
    {"fwrGSerial", "Serial of the host machine"},
    {"fwrGIndex", "Index of the device"},
    {"fwrSIndex", "Index of the storage device"},
    {"fwrSManuf", "Manufacturer of the storage"},
    {"fwrSModel", "Model of the storage"},
    {"fwrSSerial", "Serial of the storage"},
    {"fwrSType", "Type of the storage"},
    {"fwrSSize", "Size in gigabytes of the storage"},
    {"fwrSSpeed", "Speed of the storage"},
    {"fwrSTrasnport", "Transport type of the storage"},
    {"fwrSSMart", "SMART status of the storage"},
    {"fwrSSMartWarn", "SMART warnings or erros"},
    {"fwrSSolid", "Storage is sold media"},
    {"fwrSRefurb", "Storage refurbished"},
    {"fwrWUUID", "Unique erasure ID"},
    {"fwrWMethod", "Method name of the erasure"},
    {"fwrWFunction", "Function name of the erasure"},
    {"fwrWPasses", "Total passes of the erasure"},
    {"fwrWStart", "Start time of the erasure"},
    {"fwrWEnd", "End time of the erasure"},
    {"fwrWDuration", "Duration of the erasure"},
    {"fwrWSize", "Size in bytes of the erasure"},
    {"fwrWResult", "Result of the erasure"},
    {"fwrUUser", "Erasure operator user name"},
    {"fwrUName", "Erasure operator full name"},
    {"fwrUEmail", "Erasure operator e-mail"},
    {nullptr, nullptr},
};

// The erased states a certificate lists: erased, removed, degaussed,
// destroyed and erased by an outside tool.
const char kUnitDevicesStatement[] =
    "SELECT Didx, Refurbished, Type, Data FROM Units_Devices WHERE UnitID=:UnitID "
    "AND Refurbished=:Refurbished AND Erased IN (3,4,5,6,8) AND Type=9";

// The members a record gives as plain texts, from column 11 on.
const char *const kStorageTexts[] = {"fwrSManuf", "fwrSModel", "fwrSSerial", "fwrSType", "fwrSSize",
                                     "fwrSSpeed", "fwrSTrasnport", "fwrSSMart", "fwrSSMartWarn"};
// ... and from column 22 on.
const char *const kErasureTexts[] = {"fwrWUUID", "fwrWMethod", "fwrWFunction", "fwrWPasses", "fwrWStart",
                                     "fwrWEnd", "fwrWDuration", "fwrWSize", "fwrWResult", "fwrUUser"};

} // namespace

NvxWipeDataDs::NvxWipeDataDs(PagrexDef *definition)
    : ZlbRowTableSource(definition)
{
}

const ZlbProgramDataSource::ColumnInfo *NvxWipeDataDs::columnTable() const
{
    return kColumns;
}

QString NvxWipeDataDs::emptyResultMessage() const
{
    return erasureCertificateMessage();
}

bool NvxWipeDataDs::loadUnit(const UnitRow &unit, QString *error)
{
    Row unitRow = jsonUnitRow(unit);
    unitRow[ColSIndex] = 0;
    unitRow[ColSSolid] = false;

    QSqlQuery &query = unitQuery(kUnitDevicesStatement);
    query.bindValue(QStringLiteral(":UnitID"), unit.unitId);
    query.bindValue(QStringLiteral(":Refurbished"), auditNumber());
    if (!query.exec()) {
        *error = sqlErrorText(query.lastError());
        return false;
    }
    // Every record starts from the unit's own values, never from the
    // previous drive's: a certificate shows only what its record says.
    while (query.next()) {
        Row row = unitRow;
        row[ColGIndex] = query.value(0).toInt();
        row[ColSRefurb] = query.value(1).toInt();
        const int type = query.value(2).toInt();
        readWipeRecord(type, ZlcDeviceCodes::payloadFromText(type, query.value(3).toByteArray()), row);
    }
    query.finish();
    return true;
}

bool NvxWipeDataDs::readWipeRecord(int recordType, const QByteArray &payload, Row row)
{
    if (recordType != ZlcDeviceCodes::kTypeEnvelope)
        return false;
    const QJsonObject wipe =
        envelopePart(codecKey(), payload, ZlcDeviceCodes::kPartErasure, ZlcDeviceCodes::kKeyWipe);
    if (wipe.isEmpty())
        return false;
    readJsonHost(wipe, "fwr", row);
    readWipe(wipe, row);
    readOperator(row, ColUUser);
    appendRow(row);
    return true;
}

void NvxWipeDataDs::readWipe(const QJsonObject &wipe, Row &row)
{
    row[ColSIndex] = wipe.value(QLatin1String("fwrSIndex")).toInt();
    for (int i = 0; i < int(std::size(kStorageTexts)); ++i)
        row[ColSManuf + i] = jsonMember(wipe, kStorageTexts[i]);
    row[ColSSolid] = wipe.value(QLatin1String("fwrSSolid")).toBool();
    for (int i = 0; i < int(std::size(kErasureTexts)); ++i)
        row[ColWUUID + i] = jsonMember(wipe, kErasureTexts[i]);
}
