/*
 * Implements the value record's id and the mapping between data type numbers and their names. Both
 * directions go through one name list; a number it does not cover reads as "cust", and an unknown
 * name leaves the type alone.
 */
#include "report/engine/pagrexdata.h"

#include "report/engine/pagrexutils.h"

#include <QStringList>

namespace {
// The order must match DataType, as the position is the type: "date" at index 2 is Date.
const QStringList &dataTypeNames()
{
    static const QStringList kNames = {
        QStringLiteral("txt"), QStringLiteral("num"), QStringLiteral("date"),
        QStringLiteral("datetime"), QStringLiteral("time"), QStringLiteral("bool"),
        QStringLiteral("img"), QStringLiteral("cust")};
    return kNames;
}
constexpr int kGeneratedIdLength = 5;
}

PagrexData::PagrexData()
    : PagrexData(Cust)
{
}

PagrexData::PagrexData(int dataType)
    : m_dataType(dataType)
    , m_id(QStringLiteral("0"))
{
}

PagrexData::~PagrexData() = default;

void PagrexData::setValue(const QVariant &value, int dataType)
{
    m_value = value;
    m_dataType = dataType;
}

void PagrexData::setId(const QString &id)
{
    m_id = id == QLatin1String("%") ? PagrexUtils::randomCode(kGeneratedIdLength) : id;
}

QString PagrexData::dataTypeName() const
{
    // The setters store a number without a range check, so it is tested before it serves as an
    // index.
    if (m_dataType >= Txt && m_dataType < Cust)
        return dataTypeNames().at(m_dataType);
    return QStringLiteral("cust");
}

void PagrexData::setDataTypeFromName(const QString &name)
{
    const int index = dataTypeNames().indexOf(name.toLower());
    if (index >= 0)
        m_dataType = index;
}
