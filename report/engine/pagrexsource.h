#pragma once

#include <QCoreApplication>
#include <QMap>
#include <QString>

class QByteArray;
class PagrexDef;
class PagrexXMLDefReader;
class PagrexXMLDefWriter;

// Where a report definition comes from and goes to: a file, a database row
// or XML text held here. Loads hand the document to a definition reader,
// saves let a definition writer write into the target. Failures go to the
// linked definition's error record.
class PagrexSource
{
    Q_DECLARE_TR_FUNCTIONS(PagrexSource)

public:
    // Types 2 to 4 (and any unknown type) load and save nothing and succeed.
    enum Type { FileSource = 0, DatabaseSource = 1, XmlTextSource = 5 };

    PagrexSource();
    virtual ~PagrexSource();

    int sourceType() const { return m_type; }
    void setSourceType(int type) { m_type = type; }
    QString fileName() const { return m_fileName; }
    // Also makes the file's folder the place relative names are looked for.
    void setFileName(const QString &name);
    QString xmlText() const { return m_xmlText; }
    void setXmlText(const QString &text) { m_xmlText = text; }
    PagrexDef *reportDef() const { return m_definition; }
    void setReportDef(PagrexDef *definition) { m_definition = definition; }
    void setParameter(const QString &name, const QString &text);
    const QMap<QString, QString> &parameters() const { return m_parameters; }

    // The row of a database definition. Table and columns must be the
    // program's own fixed names: they go into the statement as written.
    QString connectionName() const { return m_connectionName; }
    void setConnectionName(const QString &name) { m_connectionName = name; }
    QString column() const { return m_column; }
    void setColumn(const QString &column) { m_column = column; }
    QString table() const { return m_table; }
    void setTable(const QString &table) { m_table = table; }
    QString keyColumn() const { return m_keyColumn; }
    void setKeyColumn(const QString &column) { m_keyColumn = column; }
    QString keyValue() const { return m_keyValue; }
    void setKeyValue(const QString &value) { m_keyValue = value; }

    // Everything but the parameter table.
    void copy(const PagrexSource &other);

    virtual bool load(PagrexXMLDefReader *reader);
    virtual bool save(PagrexXMLDefWriter *writer);
    virtual bool loadFile(PagrexXMLDefReader *reader);
    virtual bool loadDatabase(PagrexXMLDefReader *reader);
    virtual bool loadReserved2(PagrexXMLDefReader *reader);
    virtual bool loadReserved3(PagrexXMLDefReader *reader);
    virtual bool loadReserved4(PagrexXMLDefReader *reader);
    virtual bool loadXmlText(PagrexXMLDefReader *reader);
    virtual bool saveFile(PagrexXMLDefWriter *writer);
    virtual bool saveDatabase(PagrexXMLDefWriter *writer);
    virtual bool saveReserved2(PagrexXMLDefWriter *writer);
    virtual bool saveReserved3(PagrexXMLDefWriter *writer);
    virtual bool saveReserved4(PagrexXMLDefWriter *writer);
    virtual bool saveXmlText(PagrexXMLDefWriter *writer);
    // Empty when the row is not fully named; values are bound as :key (and :value).
    virtual QString loadQuery() const;
    virtual QString saveQuery() const;
    virtual void substituteParameters();

private:
    void setError(const QString &message);
    void setParseError(const PagrexXMLDefReader *reader);
    bool hasPlainNames() const;
    // Writes the document with the definition's encoding and gives it back as text.
    bool writeToText(PagrexXMLDefWriter *writer, QString &text);
    bool checkEncoded(const PagrexXMLDefWriter *writer);
    void setWriterCodec(PagrexXMLDefWriter *writer) const;

    int m_type = FileSource;
    PagrexDef *m_definition = nullptr;
    QString m_fileName;
    QString m_xmlText;
    QString m_connectionName;
    QString m_column;
    QString m_table;
    QString m_keyColumn;
    QString m_keyValue;
    QMap<QString, QString> m_parameters;
};
