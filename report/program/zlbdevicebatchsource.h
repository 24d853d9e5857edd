#pragma once

#include "report/program/zlbrowtablesource.h"
#include "report/program/zlbsourcehelpers.h"

#include <QHash>
#include <QVector>

// A source that lists the devices of the units its query selects. The
// devices are read for a whole batch of units in one statement, not one
// statement per unit, and kept by unit until the next batch.
class ZlbDeviceBatchSource : public ZlbRowTableSource
{
    Q_OBJECT

public:
    explicit ZlbDeviceBatchSource(PagrexDef *definition);
    ~ZlbDeviceBatchSource() override;

protected:
    // The devices' statement: the columns UnitDeviceRow reads, then UnitID,
    // FROM Units_Devices WHERE UnitID IN (%1) AND Refurbished=? AND the
    // source's own condition, ordered by UnitID and then as the source
    // lists a unit's devices.
    virtual const char *deviceStatement() const = 0;
    // The devices of a unit of the current batch, in the statement's order;
    // empty for a unit the statement found none for.
    const QVector<UnitDeviceRow> &unitDevices(uint unitId) const;

    bool loadUnitBatch(const QVector<UnitRow> &units, QString *error) override;
    void loadFinished() override;

private:
    QHash<uint, QVector<UnitDeviceRow>> m_devices;
};
