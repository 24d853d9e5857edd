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

protected:
    const ColumnInfo *columnTable() const override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;
    bool honoursAllowEmpty() const override { return false; }
    PagrexBoundQuery::Tokens boundTokens() const override { return PagrexBoundQuery::ParameterTokens; }

private:
    // The record's drive serial and WipeDrive report; false for a record
    // that does not decipher or is not of version 1.
    bool readRecord(const QByteArray &payload, QString *driveSerial, QByteArray *report) const;
    static bool readWipeDriveReport(const QByteArray &report, const QString &driveSerial, Row &row);
    static bool readMatchingOperation(const QJsonObject &job, const QString &driveSerial, Row &row);
};
