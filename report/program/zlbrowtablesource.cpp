#include "report/program/zlbrowtablesource.h"

#include "report/program/zlbsourcehelpers.h"

#include <QJsonObject>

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
    if (!isOnRow() || column < 0 || column >= m_rows.at(cursor().row).size())
        return QVariant();
    if (found)
        *found = true;
    const QVariant &value = m_rows.at(cursor().row).at(column);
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

ZlbRowTableSource::Row ZlbRowTableSource::jsonUnitRow(const UnitRow &unit) const
{
    Row row = emptyRow();
    row[JsonServerId] = serverId();
    row[JsonLotId] = unit.lotId;
    row[JsonUnitId] = unit.unitId;
    row[JsonAssetTag] = unit.assetTag;
    row[JsonType] = unit.productType;
    row[JsonType + 1] = unit.manufacturer;
    row[JsonType + 2] = unit.model;
    return row;
}

void ZlbRowTableSource::readJsonHost(const QJsonObject &object, const char *prefix, Row &row)
{
    const QByteArray key(prefix);
    row[JsonVersion] = jsonMember(object, key + "GVer");
    const char *const members[] = {"GType", "GManuf", "GModel", "GSerial"};
    for (int i = 0; i < 4; ++i)
        row[JsonType + i] = textOrFallback(jsonMember(object, key + members[i]), row.at(JsonType + i).toString());
}

void ZlbRowTableSource::readOperator(Row &row, int userColumn)
{
    QString name, email;
    if (lookupUser(row.at(userColumn).toString(), &name, &email)) {
        row[userColumn + 1] = name;
        row[userColumn + 2] = email;
    }
}
