#pragma once

#include "report/engine/pagrexdatasource.h"

#include <QList>
#include <QStringList>

class QXmlStreamReader;

// A table of rows, and optionally report parameters, read whole from a
// small XML document when the source opens: the element's own text, a
// report parameter, a file or an HTTP download. One document may carry
// the tables of several sources, each under its source's id.
class PagrexXMLDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    enum ParseState { NoState = 0, InParameters = 1, InDataSources = 3, InDataSource = 4,
                      InColumns = 5, InColumn = 6, InRow = 7 };

    explicit PagrexXMLDataSource(QObject *parent = nullptr);
    ~PagrexXMLDataSource() override;

    int rowCount() const override;
    int columnCount() const override;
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
    void evaluateSpec(PagrexEvaluator *evaluator) override;
    QStringList qualifiedColumnNames() const override;
    QStringList columnNames() const override;
    QString columnName(int column) const override;
    int indexOfColumn(const QString &name) const override;

private:
    // Hands the document to the reader; false when there is no input.
    bool readInput(QXmlStreamReader &reader);
    void parse(QXmlStreamReader &reader);
    void readStartElement(QXmlStreamReader &reader);
    void clearTable();

    int m_parseState = NoState;
    QStringList m_columnNames;
    QList<QStringList> m_rows;
    QStringList m_currentRow;
};
