#pragma once

#include "report/engine/pagrexcolumndelimiter.h"
#include "report/engine/pagrexdatasource.h"

#include <QStringList>

// Rows from a list of delimited lines that the caller registers with the
// definition under a list id (or sets directly) before the run.
class PagrexStringListDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    explicit PagrexStringListDataSource(QObject *parent = nullptr);
    ~PagrexStringListDataSource() override;

    int delimiterType() const { return m_columnDelimiter.kind(); }
    void setDelimiterType(int kind) { m_columnDelimiter.setKind(kind); }
    QChar delimiter() const { return m_columnDelimiter.character(); }
    void setDelimiter(QChar delimiter) { m_columnDelimiter.setCharacter(delimiter); }
    QString listId() const { return m_listId; }
    void setListId(const QString &id) { m_listId = id; }
    QStringList stringList() const { return m_rows; }
    void setStringList(const QStringList &rows) { m_rows = rows; }

    int rowCount() const override;
    int columnCount() const override;
    // True when the definition holds the list named by listID.
    bool readXml(PagrexXMLReader *reader) override;
    bool writeXml(PagrexXMLWriter *writer) override;
    bool open() override;
    bool close() override;
    bool first() override;
    bool last() override;
    bool next() override;
    bool hasNext() override;
    bool seek(int row) override;
    int size() override;
    QVariant value(int column, bool *found = nullptr, int role = -1) override;
    QVariant value(const QString &column, bool *found = nullptr, int role = -1) override;
    bool isValid() override;
    int indexOfColumn(const QString &name) const override;

private:
    PagrexColumnDelimiter m_columnDelimiter;
    QString m_listId;
    QStringList m_rows;
};
