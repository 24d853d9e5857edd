#pragma once

#include <QString>

// One stored format the logged-in user may use, as loaded by ZlcFormats,
// which creates and owns it.
class FormatEntry
{
public:
    int id() const { return m_nId; }
    QString name() const { return m_sName; }
    int type() const { return m_nType; }           // 1 report, 2 export, 3 third kind; 0 other
    int usageKind() const { return m_nUsageKind; } // kUsageType value 0..6

private:
    friend class ZlcFormats;
    FormatEntry() = default;

    int m_nId = 0;
    QString m_sName;
    int m_nType = 0;
    int m_nUsageKind = 0;
};
