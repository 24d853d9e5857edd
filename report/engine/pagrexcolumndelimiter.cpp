/*
 * Keeps a delimiter kind and its character together and stores them in the definition's XML under
 * the names PagrexTextDataSource gives the kinds. The character is written just for the custom
 * kind, since setKind() derives it for the others on reading.
 */
#include "report/engine/pagrexcolumndelimiter.h"

#include "report/engine/pagrextextdatasource.h"
#include "report/engine/pagrexxmlreader.h"
#include "report/engine/pagrexxmlwriter.h"

void PagrexColumnDelimiter::setKind(int kind)
{
    m_kind = kind;
    if (kind >= PagrexTextDataSource::Tab && kind < PagrexTextDataSource::Custom)
        m_character = PagrexTextDataSource::delimiterOfKind(kind);
}

void PagrexColumnDelimiter::readXml(PagrexXMLReader *reader)
{
    const int kind = PagrexTextDataSource::delimiterKindFromName(
        reader->attributeString(QStringLiteral("columnDelimiter")));
    if (kind >= 0)
        setKind(kind);
    if (kind == PagrexTextDataSource::Custom && reader->hasAttribute(QStringLiteral("customDelimChar"))) {
        // Just the first Latin-1 character counts, so ";|" gives ";"; an empty attribute keeps the
        // character already set.
        const QByteArray latin1 = reader->attributeString(QStringLiteral("customDelimChar")).toLatin1();
        if (!latin1.isEmpty())
            m_character = QChar::fromLatin1(latin1.at(0));
    }
}

void PagrexColumnDelimiter::writeXml(PagrexXMLWriter *writer) const
{
    writer->writeAttribute(QStringLiteral("columnDelimiter"), PagrexTextDataSource::delimiterKindName(m_kind));
    if (m_kind == PagrexTextDataSource::Custom)
        writer->writeAttribute(QStringLiteral("customDelimChar"), QString(m_character));
}
