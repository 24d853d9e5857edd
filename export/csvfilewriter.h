#pragma once

#include <QChar>
#include <QString>
#include <QStringList>

// Collects the lines of a CSV file and writes them in one go. Every field
// is quoted, quotes inside doubled. Lines end in "\r\n" as the sites' other
// tools expect; the file is UTF-8 without byte-order mark.
class CsvFileWriter
{
public:
    explicit CsvFileWriter(QChar separator);

    void addField(const QString &sText);
    void endLine();
    // Writes the closed lines; false when the file cannot be opened or
    // written (nothing is then left half-written under the name).
    bool writeToFile(const QString &sPath);

private:
    QString m_sLine;
    QStringList m_lines;
    QChar m_separator;
    QString m_sQuote;
    QString m_sDoubleQuote;
};
