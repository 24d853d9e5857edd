#pragma once

#include <QString>

// A column of a data source with its description, as the program's own
// sources list them for the designer.
class PagrexDataFieldInfo
{
public:
    PagrexDataFieldInfo() = default;
    PagrexDataFieldInfo(const QString &name, const QString &description,
                        const QString &extra = QString())
        : m_name(name), m_description(description), m_extra(extra) {}
    PagrexDataFieldInfo(const PagrexDataFieldInfo &) = default;
    PagrexDataFieldInfo &operator=(const PagrexDataFieldInfo &) = default;
    virtual ~PagrexDataFieldInfo() = default;

    QString name() const { return m_name; }
    QString description() const { return m_description; }
    // A third text that the program leaves empty.
    QString extra() const { return m_extra; }

private:
    QString m_name;
    QString m_description;
    QString m_extra;
};
