#include "report/engine/pagrexdatasourcefactory.h"

namespace {
// Built during static initialisation, before main, and kept to the end.
PagrexDummyDataSourceFactory g_sharedDummyFactory;
}

PagrexDataSourceFactory::~PagrexDataSourceFactory() = default;

PagrexDataSource *PagrexDummyDataSourceFactory::create(const QString &)
{
    return nullptr;
}

PagrexDummyDataSourceFactory *PagrexDummyDataSourceFactory::sharedInstance()
{
    return &g_sharedDummyFactory;
}
