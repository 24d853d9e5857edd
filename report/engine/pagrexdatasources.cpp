/*
 * Keeps a definition's data sources in a table sorted by id, together with the factory for custom
 * ones. No destructor here deletes the sources, so the definition has to call deleteDataSources,
 * as its reset does; setDataSources and clearDataSources swap or empty the table without deleting
 * a source.
 */
#include "report/engine/pagrexdatasources.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexdatasourcefactory.h"

PagrexDataSources::PagrexDataSources()
    : m_dataSourceFactory(PagrexDummyDataSourceFactory::sharedInstance())
{
}

void PagrexDataSources::addDataSource(PagrexDataSource *source)
{
    if (source)
        m_dataSources.insert(source->id(), source);
}

QStringList PagrexDataSources::dataSourceIds() const
{
    QStringList ids;
    for (auto it = m_dataSources.cbegin(); it != m_dataSources.cend(); ++it) {
        if (it.value() && it.value()->isEnabled())
            ids << it.key();
    }
    return ids;
}

void PagrexDataSources::setDataSources(const DataSourceTable &sources)
{
    m_dataSources = sources;
}

// The table entry is the object the definition owns; a different object that
// merely carries the same id stays with its caller.
void PagrexDataSources::removeDataSource(PagrexDataSource *source)
{
    if (!source || !m_dataSources.contains(source->id()))
        return;
    delete m_dataSources.take(source->id());
}

void PagrexDataSources::clearDataSources()
{
    m_dataSources.clear();
}

PagrexDataSourceFactory *PagrexDataSources::dataSourceFactory() const
{
    return m_dataSourceFactory;
}

// The factory stays with its caller and is not deleted here.
void PagrexDataSources::setDataSourceFactory(PagrexDataSourceFactory *factory)
{
    m_dataSourceFactory = factory ? factory : PagrexDummyDataSourceFactory::sharedInstance();
}

void PagrexDataSources::deleteDataSources(bool keepCustom)
{
    DataSourceTable kept;
    // Only the sources are deleted while the loop runs; the table itself is replaced afterwards.
    // With keepCustom, a table of one SQL and one custom source ends up with just the custom one.
    for (auto it = m_dataSources.begin(); it != m_dataSources.end(); ++it) {
        PagrexDataSource *source = it.value();
        if (keepCustom && source && source->type() == PagrexDataSource::CustomType)
            kept.insert(it.key(), source);
        else
            delete source;
    }
    m_dataSources = kept;
}
