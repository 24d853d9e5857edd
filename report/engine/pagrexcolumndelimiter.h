#pragma once

#include <QChar>

class PagrexXMLReader;
class PagrexXMLWriter;

// The column separator of the sources that split delimited lines: one of
// PagrexTextDataSource's delimiter kinds and the character it stands for,
// read from and written to the definition's columnDelimiter and
// customDelimChar attributes.
class PagrexColumnDelimiter
{
public:
    int kind() const { return m_kind; }
    // Kinds 0 to 4 bring their own separator; a custom kind keeps the current one.
    void setKind(int kind);
    QChar character() const { return m_character; }
    void setCharacter(QChar character) { m_character = character; }

    // An unknown kind name leaves the delimiter as it was.
    void readXml(PagrexXMLReader *reader);
    void writeXml(PagrexXMLWriter *writer) const;

private:
    int m_kind = 0;
    QChar m_character = QLatin1Char('\t');
};
