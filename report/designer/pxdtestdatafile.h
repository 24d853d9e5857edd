#pragma once

#include <QCoreApplication>
#include <QFile>
#include <QString>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

class QStandardItemModel;
class PagrexDef;

// The test data of the designer: named tables of text that a report run
// registers as string lists, item models or string parameters. A table
// model row is one table: 0 its id, 1 its type (an int in the edit role),
// 2 "true"/"false" for enabled, 3 its content (lines ended by "\n", cells
// joined by a tab).
enum PxdTestDataType { PxdTestStringList = 0, PxdTestItemModel = 1, PxdTestStringParameter = 2 };

// One table as the editor appends it to a table model.
struct PxdTestDataTable
{
    QString id;
    int type = PxdTestStringList;
    bool enabled = false;
    QString content;
};

// Appends one row for the table at the end of the model.
void pxdAppendTestDataRow(QStandardItemModel *model, const PxdTestDataTable &table);

// Reads a "PagrexTestData" file into a table model (rows are appended). A
// file that cannot be opened reads as one without tables. After a failed
// read the stream reader's errorString, lineNumber and columnNumber tell why.
class PxdTestDataReader : public QXmlStreamReader
{
    Q_DECLARE_TR_FUNCTIONS(PxdTestDataReader)

public:
    PxdTestDataReader() = default;

    static QString rootTagName() { return QStringLiteral("PagrexTestData"); }

    void setModel(QStandardItemModel *model) { m_pModel = model; }
    bool read(const QString &fileName);

private:
    void readRoot();
    void readData();
    void skipElement();

    QStandardItemModel *m_pModel = nullptr;
    // The stream reader keeps its errors after the read; the file stays
    // with it.
    QFile m_file;
};

// Writes a table model as a "PagrexTestData" file, indented by four spaces.
class PxdTestDataWriter : public QXmlStreamWriter
{
public:
    PxdTestDataWriter();

    void setModel(QStandardItemModel *model) { m_pModel = model; }
    // False when the file cannot be opened for writing.
    bool write(const QString &fileName);

private:
    void writeTables();

    QStandardItemModel *m_pModel = nullptr;
};

// Registers the enabled tables of the test-data file with the definition:
// lists through addStringList, models through addItemModel (the models are
// children of the definition and go with it; a model this replaces for a
// later run of the same definition is freed), parameters through
// addParameter. Registers nothing and returns false when the file does not
// read.
bool loadTestDataSources(const QString &fileName, PagrexDef *definition);
