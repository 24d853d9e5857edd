#pragma once

#include <QMap>
#include <QString>
#include <QStringList>

class PagrexDataSource;
class PagrexDataSourceFactory;

// The data sources of a definition by id, which it owns, and the factory that
// makes the custom ones a load asks for.
class PagrexDataSources
{
public:
    using DataSourceTable = QMap<QString, PagrexDataSource *>;

    PagrexDataSources();

    void addDataSource(PagrexDataSource *source);
    PagrexDataSource *dataSource(const QString &id) const { return m_dataSources.value(id); }
    const DataSourceTable &dataSources() const { return m_dataSources; }
    // Ids of the enabled sources.
    QStringList dataSourceIds() const;
    void setDataSources(const DataSourceTable &sources);
    void removeDataSource(PagrexDataSource *source);
    void clearDataSources();
    PagrexDataSourceFactory *dataSourceFactory() const;
    // Null goes back to the shared factory that creates nothing.
    void setDataSourceFactory(PagrexDataSourceFactory *factory);

    // Custom sources can outlive a load: the caller filled them for the next one.
    void deleteDataSources(bool keepCustom);

private:
    DataSourceTable m_dataSources;
    PagrexDataSourceFactory *m_dataSourceFactory;
};
