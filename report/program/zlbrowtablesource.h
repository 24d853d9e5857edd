#pragma once

#include "report/program/zlbprogramdatasource.h"

#include <QVariant>
#include <QVector>

// A program source whose rows are kept as ready column values, one typed
// value per column in column order, so that reading a value is a lookup.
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

private:
    QVector<Row> m_rows;
};
