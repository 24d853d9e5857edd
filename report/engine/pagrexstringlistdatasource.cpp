/*
 * Serves report rows from a list of strings held in memory. The list comes from the owning
 * definition in readXml() or from setStringList(), and open() refuses to start without rows.
 * Moving about only changes the cursor's row number; a row is split at the delimiter when value()
 * reads a field. close() resets the cursor but keeps the rows, so the source can be opened again.
 */
#include "report/engine/pagrexstringlistdatasource.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"

PagrexStringListDataSource::PagrexStringListDataSource(QObject *parent)
    : PagrexDataSource(ListType, parent)
{
}

PagrexStringListDataSource::~PagrexStringListDataSource() = default;

bool PagrexStringListDataSource::readXml(PagrexXMLReader *reader)
{
    m_columnDelimiter.readXml(reader);
    m_listId = reader->attributeString(QStringLiteral("listID"));
    PagrexDef *definition = reader->ownerDef();
    m_rows = definition ? definition->lookups().stringList(m_listId) : QStringList();
    return !m_rows.isEmpty();
}

bool PagrexStringListDataSource::writeXml(PagrexXMLWriter *writer)
{
    m_columnDelimiter.writeXml(writer);
    // The rows themselves are not written, so the list must be registered under this id again
    // before the XML is read back.
    writer->writeAttribute(QStringLiteral("listID"), m_listId);
    return true;
}

bool PagrexStringListDataSource::open()
{
    if (m_rows.isEmpty()) {
        reportError(tr("No StringList added to datasource"));
        return false;
    }
    cursor().row = 0;
    cursor().opened = true;
    return true;
}

bool PagrexStringListDataSource::close()
{
    cursor().row = 0;
    cursor().opened = false;
    cursor().atEnd = false;
    return true;
}

bool PagrexStringListDataSource::first()
{
    cursor().row = 0;
    return true;
}

bool PagrexStringListDataSource::last()
{
    cursor().row = m_rows.size() - 1;
    return true;
}

bool PagrexStringListDataSource::next()
{
    // With three rows, next() from row 2 fails the test 3 < 3: the cursor stays on the last row
    // and atEnd is set.
    if (cursor().row + 1 < m_rows.size()) {
        ++cursor().row;
        cursor().atBegin = false;
        return true;
    }
    cursor().atEnd = true;
    return false;
}

bool PagrexStringListDataSource::seek(int row)
{
    // Rows outside the list are clamped: with three rows, seek(-4) goes to row 0 and returns true,
    // while seek(5) goes to row 2 and returns false.
    if (row < 0) {
        cursor().row = 0;
        return true;
    }
    if (row >= m_rows.size()) {
        cursor().row = m_rows.size() - 1;
        return false;
    }
    cursor().row = row;
    return true;
}

bool PagrexStringListDataSource::hasNext()
{
    return cursor().row < m_rows.size() - 1;
}

bool PagrexStringListDataSource::isValid()
{
    return !m_rows.isEmpty();
}

int PagrexStringListDataSource::rowCount() const
{
    return m_rows.size();
}

int PagrexStringListDataSource::size()
{
    return m_rows.size();
}

int PagrexStringListDataSource::columnCount() const
{
    // The first row alone decides: "a;b;c" split at semicolons holds two delimiters, hence three
    // columns.
    return m_rows.isEmpty() ? 0 : m_rows.first().count(delimiter()) + 1;
}

int PagrexStringListDataSource::indexOfColumn(const QString &name) const
{
    return pagrexPlainColumnIndex(name);
}

QVariant PagrexStringListDataSource::value(int column, bool *found, int)
{
    if (found)
        *found = !m_rows.isEmpty();
    if (m_rows.isEmpty())
        return QVariant();
    const QString row = m_rows.value(cursor().row);
    // Empty fields are kept so that later columns hold their places; a column past the end of the
    // row gives an empty string.
    return row.split(delimiter(), Qt::KeepEmptyParts).value(column);
}

QVariant PagrexStringListDataSource::value(const QString &column, bool *found, int role)
{
    const int index = indexOfColumn(column);
    if (index < 0) {
        if (found)
            *found = false;
        return QVariant();
    }
    return value(index, found, role);
}
