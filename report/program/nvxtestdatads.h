#pragma once

#include "report/program/zlbdevicebatchsource.h"

class QJsonObject;

// The report source "TestDataNew": for every unit the source query selects,
// one row per device of the audit whose Type 9 record holds a test (the
// JSON "test" object), with the unit, the device and its operator. With
// PrintNotTested only devices with a Tested state other than 0 are read.
class NvxTestDataDs : public ZlbDeviceBatchSource
{
    Q_OBJECT

public:
    enum Column {
        ColGVer = 0, ColGSID, ColGLotID, ColGUnitID, ColGAssetTag, ColGType, ColGManuf, ColGModel,
        ColGSerial, ColGIndex, ColDIndex, ColDCategory, ColDManuf, ColDModel, ColDSerial, ColDType,
        ColDSize, ColDSpeed, ColDInfo1, ColDInfo2, ColDInfo3, ColDMobile, ColDRefurb, ColTComment,
        ColTExtra, ColTTime, ColTResult, ColUUser, ColUName, ColUEmail,
        ColumnCount
    };

    static constexpr char kId[] = "TestDataNew";

    explicit NvxTestDataDs(PagrexDef *definition);

    bool printNotTested() const { return optionValue() != 0; }

protected:
    const ColumnInfo *columnTable() const override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;
    bool honoursAllowEmpty() const override { return false; }
    const char *deviceStatement() const override;

private:
    void loadUnitTests(uint unitId, const Row &unitRow);
    // Fills a copy of the unit's row from the device row and its record and
    // appends it; false when the record holds no test.
    bool readTestRecord(const UnitDeviceRow &device, Row row);
    void readTest(const QJsonObject &test, Row &row);
};
