#pragma once

#include "report/engine/pagrexdatasource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

class PagrexDef;

// Rows of values held in memory, for engine tests. Registered by id it is
// created like one of the program's own custom sources.
class PagrexTestDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    using Rows = QList<QVariantList>;

    // Custom by default, like the program's own sources; tests may pose as another type.
    explicit PagrexTestDataSource(QObject *parent = nullptr, int type = CustomType);
    PagrexTestDataSource(const QStringList &columns, const Rows &rows, QObject *parent = nullptr);

    // Definitions naming a custom source with this id get these rows.
    static void registerSource(const QString &id, const QStringList &columns, const Rows &rows);

    void setData(const QStringList &columns, const Rows &rows);

    int rowCount() const override;
    int columnCount() const override;
    QString columnName(int column) const override;
    bool open() override;
    bool close() override;
    bool first() override;
    bool last() override;
    bool next() override;
    bool previous() override;
    bool hasNext() override;
    bool seek(int row) override;
    int size() override;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
    // Answers "value|argument", so tests see both arrive.
    QVariant userFunction(const QVariant &value, const QString &argument) override;

private:
    bool moveTo(int row);

    QStringList m_columns;
    Rows m_rows;
};
