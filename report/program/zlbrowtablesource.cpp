#include "report/program/zlbrowtablesource.h"

ZlbRowTableSource::ZlbRowTableSource(PagrexDef *definition)
    : ZlbProgramDataSource(definition)
{
}

ZlbRowTableSource::~ZlbRowTableSource() = default;

int ZlbRowTableSource::rowCount() const
{
    return m_rows.size();
}

// The engine's evaluator takes a value only when the source says it found
// one, so a delivered value sets the flag; a miss leaves it as it was.
QVariant ZlbRowTableSource::value(int column, bool *found, int)
{
    if (!isOnRow() || column < 0 || column >= m_rows.at(currentRow()).size())
        return QVariant();
    if (found)
        *found = true;
    const QVariant &value = m_rows.at(currentRow()).at(column);
    // An empty text is a value: only a miss reads as null.
    if (value.type() == QVariant::String && value.isNull())
        return QString(QLatin1String(""));
    return value;
}

void ZlbRowTableSource::clearRows()
{
    m_rows.clear();
}

ZlbRowTableSource::Row ZlbRowTableSource::emptyRow() const
{
    return Row(columnCount(), QVariant(QString()));
}
