#pragma once

#include "report/engine/pagrexxmlreader.h"

class QGraphicsScene;
class PxdSectionScene;

// Reads the designer's clipboard text into one section scene. Every item of
// the "copy" element gets a new random id, stands at its copied place with
// its copied z-value, is inserted as one undo step on the scene document's
// stack and is selected. Any other element is passed over with its
// children; a text that is no "Pagrex" document of version 2.0 or later
// inserts nothing.
class PxdXMLCopyReader : public PagrexXMLReader
{
public:
    explicit PxdXMLCopyReader(QGraphicsScene *scene);
    ~PxdXMLCopyReader() override;

    // The definition new items belong to.
    void setDefinition(PagrexDef *definition) { m_owner = definition; }

    // There is no definition to prepare.
    void resetTarget() override;
    void readStructure() override;
    void afterItemRead(PagrexItem *item) override;
    void addItemToSection(PagrexItem *item, PagrexSection *section) override;
    void itemAdded(PagrexItem *item) override;

private:
    PxdSectionScene *m_scene;
};
