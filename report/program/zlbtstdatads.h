#pragma once

#include "report/program/zlbdevicebatchsource.h"

// The report source "TestData": for every unit the source query selects,
// one row per device of the audit with a readable test record (Types 6, 7
// and 9), with the host's identity, the device's own columns and the
// record's test. With PrintNotTested every device with a Tested state is
// listed, readable record or not; a unit without such devices still gives
// one row with its own columns.
class ZLBTstDataDs : public ZlbDeviceBatchSource
{
    Q_OBJECT

public:
    enum Column {
        ColServerID = 0, ColUnitID, ColLotID, ColAssetTag, ColProductType, ColSerialNumber,
        ColManufacturer, ColModel, ColDeviceCategory, ColDeviceSize, ColDeviceSpeed, ColDeviceInfo1,
        ColDeviceInfo2, ColDeviceInfo3, ColDeviceTested, ColDeviceDidx, ColDeviceRefurb, ColTestDevice,
        ColTestModel, ColTestSerial, ColTestResult, ColTestTime, ColTestComments, ColTestUser,
        ColTestFullUser,
        ColumnCount
    };

    static constexpr char kId[] = "TestData";

    explicit ZLBTstDataDs(PagrexDef *definition);

    bool printNotTested() const { return optionValue() != 0; }

    // A unit is mobile when its product type is exactly one of these.
    static bool isMobileProduct(const QString &productType);
    static QString testResultName(uint code);
    static QString pcTestName(uint code);
    static QString mobileTestName(uint code);
    static QString unifiedTestName(uint code, bool mobile, int deviceIndex);

protected:
    const ColumnInfo *columnTable() const override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;
    const char *deviceStatement() const override;

private:
    // Appends the unit's device rows; true when the unit has devices the
    // statement lists, whether or not they gave rows.
    bool loadUnitTests(uint unitId, const Row &unitRow, bool mobile);
    // Decodes one stored payload into a copy of the row and appends it.
    bool readTestData(int type, const QByteArray &payload, Row row, bool mobile);
};
