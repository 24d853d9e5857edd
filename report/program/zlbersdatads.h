#pragma once

#include "report/program/zlbprogramdatasource.h"

#include <QList>
#include <QString>
#include <QtGlobal>

// One erased storage device of a unit, as an erasure certificate prints it.
struct ErsDataRow
{
    QString serverId;
    uint unitId = 0;
    uint lotId = 0;
    // Columns 3 to 19, in column order.
    QString texts[17];
};

// The report source "ErasureData": for every unit the source query selects,
// one row per storage device that holds an erasure record for the audit the
// connection is set to, with the host's identity and the record's facts.
class ZLBErsDataDs : public ZlbProgramDataSource
{
    Q_OBJECT

public:
    // Column numbers, in the order of the column table.
    enum Column {
        ColServerID = 0, ColUnitID, ColLotID, ColAssetTag, ColProductType, ColSerialNumber,
        ColManufacturer, ColModel, ColStorIndex, ColStorType, ColStorModel, ColStorSize,
        ColStorSerial, ColStorResult, ColStorTime, ColStorMethod, ColStorPass, ColStorUser,
        ColStorUID, ColStorFullUser,
        ColumnCount
    };

    static constexpr char kId[] = "ErasureData";

    explicit ZLBErsDataDs(PagrexDef *definition);
    ~ZLBErsDataDs() override;

    int rowCount() const override;
    using ZlbProgramDataSource::value;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;

    // Appends the rows of one unit's erased devices.
    bool loadUnitErasures(uint unitId, const ErsDataRow &templateRow, QString *error = nullptr);
    // Decodes one stored payload (Data already decoded from its text form)
    // into a copy of the row and appends it; false when nothing was appended.
    bool readErasureData(int type, const QByteArray &blob, ErsDataRow row);

    static QString storageKindName(uint code);
    static QString methodName(uint code);
    static QString resultName(uint code);
    static uint crc32OfText(const QByteArray &bytes);

protected:
    const ColumnInfo *columnTable() const override;
    void clearRows() override;
    bool loadUnit(const UnitRow &unit, QString *error) override;
    QString emptyResultMessage() const override;

private:
    static QString &text(ErsDataRow &row, int column) { return row.texts[column - ColAssetTag]; }

    QList<ErsDataRow *> m_rows;
};
