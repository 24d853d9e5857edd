#pragma once

#include <QString>

class PagrexDataSource;

// Creates custom data sources by id for a definition.
class PagrexDataSourceFactory
{
public:
    virtual ~PagrexDataSourceFactory();
    // A new source, or null when the factory knows no source of that id.
    virtual PagrexDataSource *create(const QString &id) = 0;
};

// The factory every definition starts with: it creates nothing.
class PagrexDummyDataSourceFactory : public PagrexDataSourceFactory
{
public:
    PagrexDataSource *create(const QString &id) override;

    // The one program-wide instance.
    static PagrexDummyDataSourceFactory *sharedInstance();
};
