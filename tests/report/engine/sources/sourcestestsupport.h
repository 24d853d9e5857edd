#pragma once

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexsection.h"

#include "support/report/pagrextesttextitem.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QStringList>

class PagrexDataSource;

// The texts of every row of an open source, from its first row on; none
// when the source has no valid first row.
QList<QStringList> allRows(PagrexDataSource *source);

// The test text item with a writer of its own (tag "wtext"): id, zValue,
// box and text, so that definitions with items can make a round trip.
class PagrexWritableTestItem : public PagrexTestTextItem
{
public:
    static const QString kWritableTag;

    explicit PagrexWritableTestItem(PagrexDef *definition);
    static void registerKind();

    bool read(PagrexXMLReader *reader) override;
    bool write(PagrexXMLWriter *writer) override;
};

// A section that keeps its items in its scene, placed at screen
// resolution from their millimetres, as the designer's sections do.
class PagrexSceneTestSection : public PagrexSection
{
public:
    using PagrexSection::PagrexSection;
    void addSceneItem(PagrexItem *item, bool fromDefinition) override;
};

class PagrexSceneTestDef : public PagrexDef
{
public:
    using PagrexDef::PagrexDef;
    PagrexSection *createSection() override;
};
