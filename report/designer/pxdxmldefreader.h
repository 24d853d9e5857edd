#pragma once

#include "report/engine/pagrexxmldefreader.h"

// Reads a whole definition into a designer document: every item stands on
// its section scene at its stored millimetre place with that geometry
// recorded, and a custom source nothing in the program serves becomes a
// placeholder that keeps its definition.
class PxdXMLDefReader : public PagrexXMLDefReader
{
public:
    explicit PxdXMLDefReader(PagrexDef *definition);
    ~PxdXMLDefReader() override;

    void afterItemRead(PagrexItem *item) override;
    PagrexDataSource *createCustomDataSource(const QString &id) override;
};
