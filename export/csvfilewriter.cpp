/*
 * Builds quoted CSV lines in memory and saves the closed ones together.
 */
#include "export/csvfilewriter.h"

#include <QSaveFile>

CsvFileWriter::CsvFileWriter(QChar separator)
    : m_separator(separator)
    , m_sQuote(QStringLiteral("\""))
    , m_sDoubleQuote(QStringLiteral("\"\""))
{
}

void CsvFileWriter::addField(const QString &sText)
{
    // A quoted field is at least two characters, so even after an empty first field the line is
    // not empty and gets its separator.
    if (!m_sLine.isEmpty())
        m_sLine += m_separator;
    QString sField = sText;
    sField.replace(m_sQuote, m_sDoubleQuote);
    m_sLine += m_sQuote + sField + m_sQuote;
}

void CsvFileWriter::endLine()
{
    m_sLine += QLatin1String("\r\n");
    m_lines.append(m_sLine);
    m_sLine.clear();
}

bool CsvFileWriter::writeToFile(const QString &sPath)
{
    QSaveFile file(sPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    for (const QString &sLine : qAsConst(m_lines))
        file.write(sLine.toUtf8());
    // A write() that failed above makes commit() return false as well.
    return file.commit();
}
