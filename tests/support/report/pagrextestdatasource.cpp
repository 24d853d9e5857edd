/*
 * Serves rows from memory through the engine's data source interface. m_allRows keeps the full set
 * and m_rows the ones currently shown, which open() and update() rebuild when a foreign key column
 * is set. Both leave the cursor before the first row, so next() must succeed before value() finds
 * anything. The stepping methods all go through moveTo(), which alone checks the range.
 */
#include "support/report/pagrextestdatasource.h"

#include "report/engine/pagrexcustomsourcecreators.h"
#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsourcelink.h"

PagrexTestDataSource::PagrexTestDataSource(QObject *parent, int type)
    : PagrexDataSource(type, parent)
{
}

PagrexTestDataSource::PagrexTestDataSource(const QStringList &columns, const Rows &rows,
                                           QObject *parent)
    : PagrexDataSource(parent)
{
    setData(columns, rows);
}

void PagrexTestDataSource::registerSource(const QString &id, const QStringList &columns,
                                          const Rows &rows, const Setup &setup)
{
    // The creator holds its own copies of the rows and setup, so each definition gets a separate
    // source, parented to it. Setup runs last and can override the id and rows.
    PagrexCustomSourceCreators::registerCreator(id, [id, columns, rows, setup](PagrexDef *definition) {
        auto *source = new PagrexTestDataSource(columns, rows, definition);
        source->setId(id);
        if (setup)
            setup(source);
        return static_cast<PagrexDataSource *>(source);
    });
}

void PagrexTestDataSource::setData(const QStringList &columns, const Rows &rows)
{
    m_columns = columns;
    m_allRows = rows;
    m_rows = rows;
}

int PagrexTestDataSource::rowCount() const
{
    return m_endless ? 1 : m_rows.size();
}

int PagrexTestDataSource::columnCount() const
{
    return m_columns.size();
}

QString PagrexTestDataSource::columnName(int column) const
{
    return m_columns.value(column);
}

bool PagrexTestDataSource::open()
{
    // Without an error sink the open fails silently; a set error message is reported before
    // failing.
    if (!errorSink())
        return false;
    if (!m_openError.isEmpty()) {
        reportError(m_openError);
        return false;
    }
    applyForeignKey();
    cursor().opened = true;
    cursor().row = -1;
    return true;
}

bool PagrexTestDataSource::update()
{
    // Counted on every call, even when no foreign key column is set and the rows stay as they are.
    ++m_updateCount;
    applyForeignKey();
    cursor().row = -1;
    return true;
}

void PagrexTestDataSource::applyForeignKey()
{
    if (m_foreignKeyColumn < 0)
        return;
    m_foreignKeysSeen.append(link().foreignKeyValue);
    m_rows.clear();
    // Filtering starts from the full set, so an earlier key never narrows a later one. With key
    // column 0 and value 1, the rows (1,a), (2,b), (1,c) leave (1,a) and (1,c).
    for (const QVariantList &row : qAsConst(m_allRows)) {
        if (row.value(m_foreignKeyColumn).toString() == link().foreignKeyValue)
            m_rows.append(row);
    }
}

bool PagrexTestDataSource::close()
{
    cursor().opened = false;
    return true;
}

bool PagrexTestDataSource::first()
{
    return moveTo(0);
}

bool PagrexTestDataSource::last()
{
    // With no rows this asks for row -1, which moveTo() refuses.
    return moveTo(m_rows.size() - 1);
}

bool PagrexTestDataSource::next()
{
    return moveTo(cursor().row + 1);
}

bool PagrexTestDataSource::previous()
{
    // From row 0 this fails and stays there; only seek(-1), open() or update() put the cursor
    // before the first row.
    return moveTo(cursor().row - 1);
}

bool PagrexTestDataSource::hasNext()
{
    return m_endless || cursor().row + 1 < m_rows.size();
}

// -1 stands before the first row, so that next() reaches it.
bool PagrexTestDataSource::seek(int row)
{
    if (row == -1) {
        cursor().row = -1;
        cursor().atBegin = true;
        cursor().atEnd = m_rows.isEmpty();
        return true;
    }
    return moveTo(row);
}

int PagrexTestDataSource::size()
{
    return m_rows.size();
}

QVariant PagrexTestDataSource::value(int column, bool *found, int)
{
    if (m_endless) {
        const bool ok = cursor().opened && column >= 0 && column < m_columns.size();
        if (found)
            *found = ok;
        return ok ? QVariant(cursor().row) : QVariant();
    }
    // Checked against the row's own length, not the column list, so a short row reports its absent
    // values as not found.
    const bool ok = isValid() && column >= 0 && column < m_rows.at(cursor().row).size();
    if (found)
        *found = ok;
    return ok ? m_rows.at(cursor().row).at(column) : QVariant();
}

QVariant PagrexTestDataSource::value(const QString &column, bool *found, int role)
{
    return value(indexOfColumn(column), found, role);
}

bool PagrexTestDataSource::isValid()
{
    return cursor().opened && cursor().row >= 0 && (m_endless || cursor().row < m_rows.size());
}

QVariant PagrexTestDataSource::userFunction(const QVariant &value, const QString &argument)
{
    // Both arguments go into one arg() call, so a %2 inside the value is not replaced.
    return QStringLiteral("%1|%2").arg(value.toString(), argument);
}

// Navigation past either end fails and stays on the first or last row.
bool PagrexTestDataSource::moveTo(int row)
{
    if (!cursor().opened || row < 0 || (!m_endless && row >= m_rows.size()))
        return false;
    cursor().row = row;
    // With a single row both flags are true at row 0.
    cursor().atBegin = row == 0;
    cursor().atEnd = row == m_rows.size() - 1;
    return true;
}
