/*
 * Counts what reading a workbook makes the program hold and refuses it once a bound is passed.
 * Each take method returns true to go on, or leaves its reason through refuse() and returns false.
 * A later take that fits still returns true, so a caller must stop at the first false or ask
 * isRefused().
 */
#include "xlsx/xlsxbudget_p.h"

#include "xlsx/xlsxreader.h"

bool XlsxBudget::refuse(const QString &sReason)
{
    // The first reason stays; later refusals do not replace it.
    if (m_sReason.isEmpty())
        m_sReason = sReason;
    return false;
}

bool XlsxBudget::takeString(qint64 nChars)
{
    // A string too long by itself is refused before it is added to the running total.
    if (nChars > XlsxReader::kMaxStringChars)
        return refuse(QStringLiteral("one of its texts is longer than %L1 characters").arg(XlsxReader::kMaxStringChars));
    m_nTextChars += nChars;
    if (m_nTextChars > XlsxReader::kMaxTextChars)
        return refuse(QStringLiteral("its texts hold more than %L1 characters").arg(XlsxReader::kMaxTextChars));
    return true;
}

bool XlsxBudget::takeSharedString()
{
    // Counted before the comparison, so exactly kMaxSharedStrings are accepted and the next is
    // refused.
    if (++m_nSharedStrings > XlsxReader::kMaxSharedStrings)
        return refuse(QStringLiteral("it holds more than %L1 shared strings").arg(XlsxReader::kMaxSharedStrings));
    return true;
}

bool XlsxBudget::takeCell()
{
    if (++m_nCells > XlsxReader::kMaxCells)
        return refuse(QStringLiteral("its sheet holds more than %L1 cells").arg(XlsxReader::kMaxCells));
    return true;
}

bool XlsxBudget::takePart(qint64 nBytes, const QString &sPart)
{
    if (nBytes > XlsxReader::kMaxSmallPartBytes)
        return refuse(QStringLiteral("its part %1 is larger than %L2 bytes").arg(sPart).arg(XlsxReader::kMaxSmallPartBytes));
    return true;
}

bool XlsxBudget::takeRun(qint64 nChars)
{
    // Markup and entities take more bytes than the text they give, so a run
    // gets several times one string's room before it is refused.
    if (nChars > kRunFactor * XlsxReader::kMaxStringChars)
        return refuse(QStringLiteral("one of its texts is longer than %L1 characters").arg(XlsxReader::kMaxStringChars));
    return true;
}
