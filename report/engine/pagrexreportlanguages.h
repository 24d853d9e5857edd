#pragma once

#include <QString>

// The languages a report is written in ("00" is the neutral one), the one
// shown now, and whether a label without a text in it falls back to the
// first language (role 0) or stays empty (role 1).
class PagrexReportLanguages
{
public:
    // A comma-separated list of two-letter codes; "00" when empty. The
    // current language stays one of them.
    void setCodes(const QString &codes);
    QString codes() const { return m_codes; }
    QString first() const { return m_codes.left(2); }

    QString current() const { return m_current; }
    void setCurrent(const QString &code) { m_current = code; }

    int role() const { return m_role; }
    void setRole(int role) { m_role = role; }

    bool operator==(const PagrexReportLanguages &other) const
    {
        return m_codes == other.m_codes && m_current == other.m_current && m_role == other.m_role;
    }

private:
    QString m_codes = QStringLiteral("00");
    QString m_current = QStringLiteral("00");
    int m_role = 0;
};
