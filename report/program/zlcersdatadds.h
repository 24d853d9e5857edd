#pragma once

#include "report/program/zlbrowtablesource.h"

class QJsonObject;

// The report source "WDErasureData": for every unit the source query
// selects, one row per stored Type 8 record of the audit, which wraps the
// JSON report of the outside WipeDrive eraser: the unit, the host as the
// eraser saw it, and the erase operation it ran on the record's drive.
class ZLCErsDatadDs : public ZlbRowTableSource
{
    Q_OBJECT

public:
    enum Column {
        ColServerID = 0, ColUnitID, ColLotID, ColIndex, ColProduct, ColAssetTag, ColChassisType,
        ColComputerManufacturer, ColComputerModel, ColComputerSerial, ColFirstOperation,
        ColumnCount = 58
    };

    static constexpr char kId[] = "WDErasureData";

    explicit ZLCErsDatadDs(PagrexDef *definition);

    // Rows are loaded at open only; a re-query through the engine keeps them.
    bool update() override;

    // A report member as text: strings as they are, true and false as "Yes"
    // and "No", numbers with six significant digits, anything else empty.
    static QString jsonText(const QJsonObject &object, const QString &key);

    // A deciphered Type 8 record: its drive serial and the eraser's report;
    // false unless it is of version 1. Never reads past the record's end.
    static bool readPlainRecord(QByteArray record, QString *driveSerial, QByteArray *report);
    // Sets the report's product and host columns and, from the first
    // operation on the drive, the operation columns; false without one.
    static bool readWipeDriveReport(const QByteArray &report, const QString &driveSerial, Row &row);

protected:
    const ColumnInfo *columnTable() const override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;
    bool honoursAllowEmpty() const override { return false; }
    PagrexBoundQuery::Tokens boundTokens() const override { return PagrexBoundQuery::ParameterTokens; }

private:
    static bool readMatchingOperation(const QJsonObject &job, const QString &driveSerial, Row &row);
};
