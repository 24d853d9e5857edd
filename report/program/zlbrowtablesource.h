#pragma once

#include "report/program/zlbprogramdatasource.h"

#include <QVariant>
#include <QVector>

// A program source whose rows are kept as ready column values, one typed
// value per column in column order, so that reading a value is a lookup.
class QJsonObject;

class ZlbRowTableSource : public ZlbProgramDataSource
{
    Q_OBJECT

public:
    using Row = QVector<QVariant>;

    explicit ZlbRowTableSource(PagrexDef *definition);
    ~ZlbRowTableSource() override;

    int rowCount() const override;
    using ZlbProgramDataSource::value;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;

protected:
    void clearRows() override;
    void appendRow(const Row &row) { m_rows.append(row); }
    // A row of the source's width, every value an empty text.
    Row emptyRow() const;

    // The JSON certificate sources begin alike: 0 the record's version,
    // 1 server ID, 2 lot, 3 unit, 4 asset tag, 5 to 7 product type, maker
    // and model of the unit, 8 the host serial (the record's only).
    enum JsonHostColumn { JsonVersion = 0, JsonServerId, JsonLotId, JsonUnitId, JsonAssetTag, JsonType };
    Row jsonUnitRow(const UnitRow &unit) const;
    // Columns 0 and 5 to 8 from the record's members of that prefix ("fwr",
    // "ftr"); an empty member leaves the unit's value.
    static void readJsonHost(const QJsonObject &object, const char *prefix, Row &row);
    // The operator's full name and e-mail into the two columns after the
    // user name's, when the row names one.
    void readOperator(Row &row, int userColumn);

private:
    QVector<Row> m_rows;
};
