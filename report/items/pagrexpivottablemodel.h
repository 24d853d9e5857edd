#pragma once

#include <QAbstractItemModel>
#include <QHash>
#include <QList>
#include <QVariant>

// A flat table that aggregates values by a pair of keys: each distinct row
// value becomes a row, each distinct column value a column, and a cell
// holds the count, sum, average, standard deviation, minimum or maximum of
// the values added for its pair. Headers keep the order in which their
// values first came; a pair that never got a value reads 0.
//
// Values are found through an index by text, then compared as variants, so
// that large pivots are built in linear time.
class PagrexPivotTableModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    enum Aggregation {
        Count = 0, Sum = 1, Average = 2, StandardDeviation = 3, Minimum = 4, Maximum = 5
    };

    explicit PagrexPivotTableModel(QObject *parent = nullptr);
    ~PagrexPivotTableModel() override;

    // Any value but 0 and 2 to 5 aggregates as a sum.
    void setAggregation(int aggregation) { m_aggregation = aggregation; }
    int aggregation() const { return m_aggregation; }

    // Adds x to the cell of the pair; new row and column values are
    // appended to the headers. No model signals: the model is filled
    // before anybody reads it.
    bool addValue(const QVariant &rowValue, const QVariant &columnValue, double x);

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Replaces the cell's value; its count becomes 0.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Appends the value to the row (vertical) or column (horizontal)
    // headers unless it is there already; the section is not used.
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value,
                       int role = Qt::EditRole) override;

private:
    struct Cell {
        double value = 0;
        double squares = 0; // sum of the squares of the values added
        qint32 count = 0;
    };
    struct Headers {
        QList<QVariant> values;
        QHash<QString, QList<int>> positions; // by the value's text
        // The position of the value, appended when absent.
        int positionOf(const QVariant &value, bool append);
    };

    static quint64 cellKey(int row, int column) { return (quint64(quint32(row)) << 32) | quint32(column); }
    bool inRange(const QModelIndex &index) const;

    int m_aggregation = Sum;
    Headers m_rows;
    Headers m_columns;
    QHash<quint64, Cell> m_cells;
};
