/*
 * Stores the language list and keeps the current code within it.
 */
#include "report/engine/pagrexreportlanguages.h"

void PagrexReportLanguages::setCodes(const QString &codes)
{
    m_codes = codes.isEmpty() ? QStringLiteral("00") : codes;
    if (!m_codes.contains(m_current))
        m_current = m_codes.left(2);
}
