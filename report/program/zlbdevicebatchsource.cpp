#include "report/program/zlbdevicebatchsource.h"

#include "core/sqlerrortext.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

// Where the unit id stands in the devices' statement.
const int kUnitIdColumn = 11;

} // namespace

ZlbDeviceBatchSource::ZlbDeviceBatchSource(PagrexDef *definition)
    : ZlbRowTableSource(definition)
{
}

ZlbDeviceBatchSource::~ZlbDeviceBatchSource() = default;

const QVector<UnitDeviceRow> &ZlbDeviceBatchSource::unitDevices(uint unitId) const
{
    static const QVector<UnitDeviceRow> none;
    const auto devices = m_devices.constFind(unitId);
    return devices == m_devices.constEnd() ? none : *devices;
}

bool ZlbDeviceBatchSource::loadUnitBatch(const QVector<UnitRow> &units, QString *error)
{
    m_devices.clear();
    QSqlQuery &query = unitBatchQuery(deviceStatement(), units);
    query.bindValue(kUnitBatch, auditNumber());
    if (!query.exec()) {
        *error = sqlErrorText(query.lastError());
        return false;
    }
    while (query.next())
        m_devices[query.value(kUnitIdColumn).toUInt()].append(UnitDeviceRow::read(query));
    query.finish();
    return true;
}

void ZlbDeviceBatchSource::loadFinished()
{
    m_devices.clear();
}
