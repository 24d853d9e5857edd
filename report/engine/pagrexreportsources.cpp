/*
 * Keeps the one definition source a run loads and points it at plain XML or at batch entries. Its
 * mutators go through source(), so the same object is reused and refilled.
 */
#include "report/engine/pagrexreportsources.h"

#include "report/engine/pagrexsourceprovider.h"
#include "report/engine/pagrexsource.h"

PagrexReportSources::~PagrexReportSources()
{
    delete m_source;
}

PagrexSource *PagrexReportSources::source()
{
    // A provider set after this first call no longer matters.
    if (!m_source)
        m_source = m_provider ? m_provider->createSource() : new PagrexSource;
    return m_source;
}

void PagrexReportSources::setXml(const QString &xml, const QVariantMap &parameters)
{
    PagrexSource *own = source();
    own->setSourceType(PagrexSource::XmlTextSource);
    own->setXmlText(xml);
    for (auto it = parameters.cbegin(); it != parameters.cend(); ++it)
        own->setParameter(it.key(), it.value().toString());
}

void PagrexReportSources::selectBatchEntry(int index)
{
    PagrexSource *own = source();
    const QString &entry = m_batch.at(index);
    // The match is case-sensitive: "a.xml" is opened as a file, "A.XML" is taken as text.
    if (entry.endsWith(QLatin1String(".xml")) || entry.endsWith(QLatin1String(".pgx"))) {
        own->setSourceType(PagrexSource::FileSource);
        own->setFileName(entry);
    } else {
        own->setSourceType(PagrexSource::XmlTextSource);
        own->setXmlText(entry);
    }
}
