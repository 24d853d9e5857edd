#pragma once

#include "report/program/zlbrowtablesource.h"

class QJsonObject;

// The report source "ErasureDataNew": for every unit the source query
// selects, one row per erased device of the audit whose Type 9 record holds
// an erasure (the JSON "wipe" object), with the unit, the storage device,
// the erasure and its operator.
class NvxWipeDataDs : public ZlbRowTableSource
{
    Q_OBJECT

public:
    enum Column {
        ColGVer = 0, ColGSID, ColGLotID, ColGUnitID, ColGAssetTag, ColGType, ColGManuf, ColGModel,
        ColGSerial, ColGIndex, ColSIndex, ColSManuf, ColSModel, ColSSerial, ColSType, ColSSize,
        ColSSpeed, ColSTransport, ColSSmart, ColSSmartWarn, ColSSolid, ColSRefurb, ColWUUID, ColWMethod,
        ColWFunction, ColWPasses, ColWStart, ColWEnd, ColWDuration, ColWSize, ColWResult, ColUUser,
        ColUName, ColUEmail,
        ColumnCount
    };

    static constexpr char kId[] = "ErasureDataNew";

    explicit NvxWipeDataDs(PagrexDef *definition);

protected:
    const ColumnInfo *columnTable() const override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;

private:
    // Fills a copy of the unit's row from one record and appends it; false
    // when the record holds no erasure.
    bool readWipeRecord(int recordType, const QByteArray &payload, Row row);
    static void readWipe(const QJsonObject &wipe, Row &row);
};
