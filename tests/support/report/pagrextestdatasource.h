#pragma once

#include "report/engine/pagrexdatasource.h"

#include <QList>
#include <QStringList>
#include <QVariant>

#include <functional>

class PagrexDef;

// Rows of values held in memory, for engine tests. Registered by id it is
// created like one of the program's own custom sources. It can also pose
// as a child source (showing only the rows whose key column equals its
// foreign key value), as a source that never ends, or one that fails to open.
class PagrexTestDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    using Rows = QList<QVariantList>;
    using Setup = std::function<void(PagrexTestDataSource *)>;

    // Custom by default, like the program's own sources; tests may pose as another type.
    explicit PagrexTestDataSource(QObject *parent = nullptr, int type = CustomType);
    PagrexTestDataSource(const QStringList &columns, const Rows &rows, QObject *parent = nullptr);

    // Definitions naming a custom source with this id get these rows.
    static void registerSource(const QString &id, const QStringList &columns, const Rows &rows,
                               const Setup &setup = Setup());

    void setData(const QStringList &columns, const Rows &rows);
    // Rows are filtered by this column against the foreign key value on open and update.
    void setForeignKeyColumn(int column) { m_foreignKeyColumn = column; }
    // Every step finds a further row; a row's values are its number.
    void setEndless(bool endless) { m_endless = endless; }
    // open() fails, reporting this message.
    void setOpenError(const QString &message) { m_openError = message; }
    int updateCount() const { return m_updateCount; }
    QStringList foreignKeysSeen() const { return m_foreignKeysSeen; }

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
    bool update() override;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
    // Answers "value|argument", so tests see both arrive.
    QVariant userFunction(const QVariant &value, const QString &argument) override;

private:
    bool moveTo(int row);
    void applyForeignKey();

    QStringList m_columns;
    Rows m_allRows;
    Rows m_rows;
    int m_foreignKeyColumn = -1;
    bool m_endless = false;
    QString m_openError;
    int m_updateCount = 0;
    QStringList m_foreignKeysSeen;
};
