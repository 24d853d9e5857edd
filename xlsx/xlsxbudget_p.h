#pragma once

// Internal to XlsxReader: what the parts of one workbook may make the
// reader build. Every cell kept, every shared string and every character of
// text held is taken from the budget; the first take past a bound refuses
// the workbook with the reason why.

#include <QString>

class XlsxBudget
{
public:
    // Starts with nHeldChars of text already held (the shared strings,
    // while a sheet is read).
    explicit XlsxBudget(qint64 nHeldChars = 0) : m_nTextChars(nHeldChars) {}

    // One string of nChars kept, or one that grows to nChars while read.
    bool takeString(qint64 nChars);
    bool takeSharedString();
    bool takeCell();
    // A part of nBytes read whole.
    bool takePart(qint64 nBytes, const QString &sPart);
    // A text or tag of nChars that the XML reader would have to hold whole.
    bool takeRun(qint64 nChars);

    bool isRefused() const { return !m_sReason.isEmpty(); }
    QString reason() const { return m_sReason; }
    qint64 textChars() const { return m_nTextChars; }

private:
    static constexpr int kRunFactor = 8;
    bool refuse(const QString &sReason);

    qint64 m_nTextChars;
    qint64 m_nCells = 0;
    qint64 m_nSharedStrings = 0;
    QString m_sReason;
};
