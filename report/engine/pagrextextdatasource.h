#pragma once

#include "report/engine/pagrexcolumndelimiter.h"
#include "report/engine/pagrexdatasource.h"

#include <QCoreApplication>

#include <memory>

class QFile;
class QTextStream;

// Rows of delimited text, one row a line, read line by line as the report
// advances: the element's own text, a report parameter, a file or an HTTP
// download.
class PagrexTextDataSource : public PagrexDataSource
{
    Q_OBJECT

public:
    enum DelimiterKind { Tab = 0, Comma, Semicolon, Space, VerticalBar, Custom };

    explicit PagrexTextDataSource(QObject *parent = nullptr);
    ~PagrexTextDataSource() override;

    // Keywords of the columnDelimiter attribute; unknown names give -1.
    static QString delimiterKindName(int kind);
    static int delimiterKindFromName(const QString &name);
    // The separator of kinds 0 to 4; a null character for the others.
    static QChar delimiterOfKind(int kind);

    int delimiterType() const { return m_columnDelimiter.kind(); }
    // Kinds 0 to 4 bring their own separator; a custom kind keeps the current one.
    void setDelimiterType(int kind) { m_columnDelimiter.setKind(kind); }
    QChar delimiter() const { return m_columnDelimiter.character(); }
    void setDelimiter(QChar delimiter) { m_columnDelimiter.setCharacter(delimiter); }
    bool hasColumnHeader() const { return m_hasColumnHeader; }
    void setHasColumnHeader(bool on) { m_hasColumnHeader = on; }

    int rowCount() const override;
    int columnCount() const override;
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
    void evaluateSpec(PagrexEvaluator *evaluator) override;
    QStringList qualifiedColumnNames() const override;
    QStringList columnNames() const override;
    QString columnName(int column) const override;
    int indexOfColumn(const QString &name) const override;

private:
    bool openInput();
    void readHeader();
    void releaseInput();
    // Column names for the designer while the source is closed.
    void readColumnNamesClosed();
    bool atStreamEnd() const;

    PagrexColumnDelimiter m_columnDelimiter;
    bool m_hasColumnHeader = false;
    std::unique_ptr<QFile> m_file;
    std::unique_ptr<QTextStream> m_stream;
    QString m_inputText;
    QStringList m_columnNames;
    QStringList m_lines;
};

// Column index of a name without a header: "col2" and "2" are the third
// column, any other text is the number it spells (0 when none).
int pagrexPlainColumnIndex(const QString &name);
