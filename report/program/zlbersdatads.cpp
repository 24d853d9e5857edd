#include "report/program/zlbersdatads.h"

#include "core/sqlerrortext.h"
#include "devices/zlcdevicecodes.h"
#include "devices/zlcdevicedecoders.h"
#include "net/blowfishcipher.h"
#include "report/program/zlbsourcehelpers.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

const ZlbProgramDataSource::ColumnInfo kColumns[] = {
    {"ServerID", "Main Server ID"},
    {"UnitID", "Unit ID of the host machine"},
    {"LotID", "Lot ID of the host machine"},
    {"AssetTag", "Asset tag of the host machine"},
    {"ProductType", "Product type of the host machine"},
    {"SerialNumber", "Serial number of the host machine"},
    {"Manufacturer", "Manufacturer of the host machine"},
    {"Model", "Model of the host machine"},
    {"ecStorIndex", "Index of storage device"},
    {"ecStorType", "Type of storage device"},
    {"ecStorModel", "Model of storage device"},
    {"ecStorSize", "Size of storage device "},
    {"ecStorSerial", "Serial number of storage device"},
    {"ecStorResult", "Erasure result"},
    {"ecStorTime", "Erasure timestamp"},
    {"ecStorMethod", "Erasure method"},
    {"ecStorPass", "Number of passes"},
    {"ecStorUser", "Erasure operator"},
    {"ecStorUID", "Unique Erasure ID"},
    {"ecStorFullUser", "Erasure operator full user name"},
    {nullptr, nullptr},
};

// The erased states a certificate lists: erased, removed, degaussed,
// destroyed and erased by an outside tool; absent devices are left out.
const char kUnitDevicesStatement[] =
    "SELECT Didx, Type, Data FROM Units_Devices WHERE UnitID=:UnitID AND Refurbished=:Refurbished "
    "AND Erased IN (3,4,5,6,8) AND Type IN ( 5, 7, 9)";

} // namespace

ZLBErsDataDs::ZLBErsDataDs(PagrexDef *definition)
    : ZlbProgramDataSource(definition)
{
}

ZLBErsDataDs::~ZLBErsDataDs()
{
    clearRows();
}

const ZlbProgramDataSource::ColumnInfo *ZLBErsDataDs::columnTable() const
{
    return kColumns;
}

int ZLBErsDataDs::rowCount() const
{
    return m_rows.size();
}

// The engine's evaluator takes a value only when the source says it found
// one, so a delivered value sets the flag; a miss leaves it as it was.
QVariant ZLBErsDataDs::value(int column, bool *found, int)
{
    if (!isOnRow() || column < 0 || column >= ColumnCount)
        return QVariant();
    if (found)
        *found = true;
    const ErsDataRow *row = m_rows.at(cursor().row);
    switch (column) {
    case ColServerID:
        return row->serverId;
    case ColUnitID:
        return row->unitId;
    case ColLotID:
        return row->lotId;
    default:
        return row->texts[column - ColAssetTag];
    }
}

void ZLBErsDataDs::clearRows()
{
    qDeleteAll(m_rows);
    m_rows.clear();
}

bool ZLBErsDataDs::loadUnit(const UnitRow &unit, QString *error)
{
    ErsDataRow row;
    row.serverId = serverId();
    row.unitId = unit.unitId;
    row.lotId = unit.lotId;
    text(row, ColAssetTag) = unit.assetTag;
    text(row, ColProductType) = unit.productType;
    text(row, ColManufacturer) = unit.manufacturer;
    text(row, ColModel) = unit.model;
    return loadUnitErasures(unit.unitId, row, error);
}

QString ZLBErsDataDs::emptyResultMessage() const
{
    return erasureCertificateMessage();
}

bool ZLBErsDataDs::loadUnitErasures(uint unitId, const ErsDataRow &templateRow, QString *error)
{
    QSqlQuery query(QSqlDatabase::database(connectionName()));
    query.setForwardOnly(true);
    query.prepare(QLatin1String(kUnitDevicesStatement));
    query.bindValue(QStringLiteral(":UnitID"), unitId);
    query.bindValue(QStringLiteral(":Refurbished"), auditNumber());
    if (!query.exec()) {
        if (error)
            *error = sqlErrorText(query.lastError());
        return false;
    }
    while (query.next()) {
        ErsDataRow row = templateRow;
        text(row, ColStorIndex) = query.value(0).toString();
        const int type = query.value(1).toInt();
        const QByteArray blob = ZlcDeviceCodes::payloadFromText(type, query.value(2).toByteArray());
        readErasureData(type, blob, row);
    }
    return true;
}

// The record is read with the same decoders as the exports, so that a
// certificate and an export of one device show the same texts and ID.
bool ZLBErsDataDs::readErasureData(int type, const QByteArray &blob, ErsDataRow row)
{
    using namespace ZlcDeviceCodes;
    if (blob.isEmpty() || codecKey().isEmpty())
        return false;
    if (type != kTypeErasure && type != kTypeTagged && type != kTypeEnvelope)
        return false;
    const QByteArray part = unwrapErasureData(type, blob);
    if (part.isEmpty())
        return false;
    const QByteArray plain = BlowfishCipher(codecKey()).decrypt(part);
    const ZlcErasureInfo info = decodeErasureData(type, plain);
    if (info.isEmpty())
        return false;

    text(row, ColStorResult) = info.result;
    text(row, ColStorMethod) = info.method;
    text(row, ColStorPass) = info.passes;
    text(row, ColStorType) = info.kind;
    text(row, ColStorTime) = info.time;
    text(row, ColStorModel) = info.model;
    text(row, ColStorSerial) = info.serial;
    text(row, ColSerialNumber) = info.hostSerial;
    text(row, ColStorSize) = info.size;
    const QString user = info.user.simplified();
    text(row, ColStorUser) = user;
    QString fullName;
    if (lookupUserNameAndEmail(connectionName(), user, &fullName, nullptr))
        text(row, ColStorFullUser) = fullName;
    text(row, ColStorUID) = info.uid;
    m_rows.append(new ErsDataRow(row));
    return true;
}

QString ZLBErsDataDs::storageKindName(uint code)
{
    return ::storageKindName(code);
}

QString ZLBErsDataDs::methodName(uint code)
{
    return erasureMethodName(code);
}

QString ZLBErsDataDs::resultName(uint code)
{
    return erasureResultName(code);
}

uint ZLBErsDataDs::crc32OfText(const QByteArray &bytes)
{
    return erasureIdChecksum(bytes);
}
