/*
 * Loads a whole XML table into memory when opened and then serves it through a row cursor. open()
 * clears the old table, feeds the document to a stream reader and parses it into column names and
 * finished rows; an XML error empties the table again. Navigation only moves the cursor's row
 * index, and value() looks the cell up in the stored rows. evaluateSpec() belongs before open(),
 * since it resolves the location that is read there. close() empties the table, while parameters
 * taken from the document stay.
 */
#include "report/engine/pagrexxmldatasource.h"

#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexhttpclient.h"
#include "report/engine/pagrexsourceorigin.h"
#include "report/engine/pagrexxmlreader.h"

#include <QFile>
#include <QXmlStreamReader>

PagrexXMLDataSource::PagrexXMLDataSource(QObject *parent)
    : PagrexDataSource(XmlType, parent)
{
}

PagrexXMLDataSource::~PagrexXMLDataSource() = default;

void PagrexXMLDataSource::evaluateSpec(PagrexEvaluator *evaluator)
{
    QString path = origin().expandedLocation();
    if (evaluator)
        evaluator->replaceTokens(path, PagrexEvaluator::ParameterToken);
    // The resolved text replaces the stored location. The HTTP branch of readInput() uses that
    // field as it is, so tokens in an address have to be replaced here first.
    origin().location = path;
}

void PagrexXMLDataSource::clearTable()
{
    m_columnNames.clear();
    m_rows.clear();
    m_currentRow.clear();
    m_parseState = NoState;
    cursor().row = 0;
}

bool PagrexXMLDataSource::readInput(QXmlStreamReader &reader)
{
    switch (origin().kind) {
    case StaticSource:
    case ParameterSource:
        // Text is already decoded: a declaration inside it must not recode it.
        reader.addData(origin().spec);
        return true;
    case FileSource: {
        const QString path = origin().expandedLocation();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            reportError(tr("Cannot open file %1").arg(path));
            return false;
        }
        reader.addData(file.readAll());
        return true;
    }
    case HttpSource: {
        PagrexHttpClient client;
        client.download(origin().location);
        reader.addData(client.data());
        client.clearData();
        return true;
    }
    default:
        return false;
    }
}

bool PagrexXMLDataSource::open()
{
    if (cursor().opened)
        return false;
    clearTable();
    QXmlStreamReader reader;
    if (!readInput(reader))
        return false;
    parse(reader);
    // Empty or cut-off input ends up here too, because QXmlStreamReader reports a premature end of
    // the document as an error.
    if (reader.hasError()) {
        reportError(tr("%1 at line %2, column %3")
                        .arg(reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
        // A half-read table is no table.
        clearTable();
        return false;
    }
    cursor().opened = true;
    return true;
}

void PagrexXMLDataSource::parse(QXmlStreamReader &reader)
{
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            readStartElement(reader);
        } else if (reader.isEndElement() && reader.name() == QLatin1String("row")) {
            // A row is stored at its end tag, so one without any d element still counts, as an
            // empty list.
            m_rows << m_currentRow;
            m_currentRow.clear();
        }
    }
}

void PagrexXMLDataSource::readStartElement(QXmlStreamReader &reader)
{
    const QStringRef tag = reader.name();
    if (tag == QLatin1String("parameters")) {
        m_parseState = InParameters;
    } else if (tag == QLatin1String("datasources")) {
        m_parseState = InDataSources;
    } else if (tag == QLatin1String("datasource")) {
        // The element of another source is skipped, since the branches for columns and rows below
        // do not check whose table they are in.
        if (reader.attributes().value(QLatin1String("id")) != id())
            skipUnknownElement(&reader);
        else
            m_parseState = InDataSource;
    } else if (tag == QLatin1String("columns")) {
        m_columnNames.clear();
        m_parseState = InColumns;
    } else if (tag == QLatin1String("column")) {
        m_parseState = InColumn;
        m_columnNames << reader.readElementText();
    } else if (tag == QLatin1String("row")) {
        m_parseState = InRow;
        m_currentRow.clear();
    } else if (tag == QLatin1String("d")) {
        // The same tag holds a named parameter or a cell, told apart by the state; in other states
        // it is ignored. The id is taken before readElementText(), which moves the reader to the
        // end tag and raises an error on a nested element.
        if (m_parseState == InParameters) {
            const QString name = reader.attributes().value(QLatin1String("id")).toString();
            parameters().insert(name, reader.readElementText());
        } else if (m_parseState == InRow) {
            m_currentRow << reader.readElementText();
        }
    }
}

bool PagrexXMLDataSource::close()
{
    if (!cursor().opened)
        return false;
    cursor().opened = false;
    cursor().atEnd = false;
    clearTable();
    return true;
}

// Navigation.

bool PagrexXMLDataSource::first()
{
    cursor().row = 0;
    return true;
}

bool PagrexXMLDataSource::last()
{
    // For an empty table size - 1 would be -1; the cursor stays at 0 instead.
    cursor().row = qMax(0, m_rows.size() - 1);
    return true;
}

bool PagrexXMLDataSource::next()
{
    if (cursor().row >= m_rows.size() - 1)
        return false;
    ++cursor().row;
    return true;
}

bool PagrexXMLDataSource::seek(int row)
{
    if (!cursor().opened)
        return false;
    // A negative row leaves the cursor where it is and still succeeds. With 3 rows, seek(5) moves
    // to row 2 and returns false.
    if (row <= -1)
        return true;
    if (row >= m_rows.size()) {
        cursor().row = qMax(0, m_rows.size() - 1);
        return false;
    }
    cursor().row = row;
    return true;
}

bool PagrexXMLDataSource::hasNext()
{
    return cursor().row < m_rows.size() - 1;
}

bool PagrexXMLDataSource::isValid()
{
    return !m_rows.isEmpty() && cursor().row >= 0 && cursor().row < m_rows.size();
}

int PagrexXMLDataSource::rowCount() const
{
    return m_rows.size();
}

int PagrexXMLDataSource::size()
{
    return m_rows.size();
}

// Columns and values.

int PagrexXMLDataSource::columnCount() const
{
    return m_columnNames.size();
}

QString PagrexXMLDataSource::columnName(int column) const
{
    return m_columnNames.value(column);
}

QStringList PagrexXMLDataSource::columnNames() const
{
    return m_columnNames;
}

QStringList PagrexXMLDataSource::qualifiedColumnNames() const
{
    QStringList names;
    // Each column appears twice, so positions here are not column indexes: columns a and b of
    // source ds give a, ds.a, b, ds.b.
    for (const QString &name : m_columnNames)
        names << name << id() + QLatin1Char('.') + name;
    return names;
}

int PagrexXMLDataSource::indexOfColumn(const QString &name) const
{
    const int index = m_columnNames.indexOf(name);
    if (index >= 0)
        return index;
    // A declared name wins; otherwise the number after "col" is a zero-based index, so col2 gives
    // 2. The upper limit is checked in value(), not here.
    if (name.startsWith(QLatin1String("col")))
        return name.mid(3).toInt();
    return -1;
}

QVariant PagrexXMLDataSource::value(int column, bool *found, int)
{
    if (found)
        *found = true;
    if (isValid()) {
        const QStringList &row = m_rows.at(cursor().row);
        // A row may be shorter than the column list, and cells beyond the declared columns are not
        // served: with 2 names and 3 cells, column 2 is not found.
        if (column >= 0 && column < m_columnNames.size() && column < row.size())
            return row.at(column);
    }
    if (found)
        *found = false;
    return QVariant();
}

QVariant PagrexXMLDataSource::value(const QString &column, bool *found, int role)
{
    const int index = indexOfColumn(column);
    if (index < 0) {
        if (found)
            *found = false;
        return QVariant();
    }
    const QVariant result = value(index, nullptr, role);
    // Here found means that the name gave an index; a cell missing from the row comes back as an
    // invalid QVariant.
    if (found)
        *found = true;
    return result;
}
