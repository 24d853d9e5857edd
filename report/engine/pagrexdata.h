#pragma once

#include <QString>
#include <QVariant>

// The value record that report variables and the data of report items start
// with: a value, its data type and an id.
class PagrexData
{
public:
    enum DataType { Txt = 0, Num = 1, Date = 2, DateTime = 3, Time = 4, Bool = 5, Img = 6, Cust = 7 };

    PagrexData();
    explicit PagrexData(int dataType);
    PagrexData(const PagrexData &other) = default;
    PagrexData &operator=(const PagrexData &other) = default;
    virtual ~PagrexData();

    QVariant value() const { return m_value; }
    void setValue(const QVariant &value, int dataType);
    int dataType() const { return m_dataType; }
    void setDataType(int dataType) { m_dataType = dataType; }

    QString id() const { return m_id; }
    // "%" asks for a fresh 5-character code of A-Z and 0-9.
    void setId(const QString &id);

    QString dataTypeName() const;
    // Case-insensitive; an unknown name leaves the type unchanged.
    void setDataTypeFromName(const QString &name);

protected:
    QVariant m_value;
    int m_dataType;
    QString m_id;
};
