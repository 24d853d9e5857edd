/*
 * Pastes copied items into a section scene. readStructure passes "copy" elements to the inherited
 * readItems, and the item overrides give each pasted item a new id, insert it through the
 * document's undo stack and select it.
 */
#include "report/designer/pxdxmlcopyreader.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxdinsertitemcommand.h"
#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"

#include <QUndoStack>

PxdXMLCopyReader::PxdXMLCopyReader(QGraphicsScene *scene)
    : m_scene(qobject_cast<PxdSectionScene *>(scene))
{
    m_rootName = QStringLiteral("Pagrex");
}

PxdXMLCopyReader::~PxdXMLCopyReader() = default;

void PxdXMLCopyReader::resetTarget()
{
}

void PxdXMLCopyReader::readStructure()
{
    // Items are selected as they are added, so the old selection has to go first for the pasted
    // ones to stand alone.
    if (m_scene)
        m_scene->clearSelection();
    while (nextChildElement()) {
        // The constructor's cast leaves m_scene null for any other kind of scene; then "copy" is
        // skipped as well.
        if (name() == QLatin1String("copy") && m_scene)
            readItems(m_scene);
        else
            skipUnknownElement(this);
    }
}

void PxdXMLCopyReader::afterItemRead(PagrexItem *item)
{
    // A pasted item never shares its id with the one it was copied from.
    item->itemData()->setId(QStringLiteral("%"));
    item->updateSceneSize();
    item->updateScenePos();
}

void PxdXMLCopyReader::addItemToSection(PagrexItem *item, PagrexSection *)
{
    PxdDocument *document = m_scene ? m_scene->document() : nullptr;
    if (!document) {
        m_scene->addSceneItem(item, false);
        return;
    }
    auto *command = new PxdInsertItemCommand(item, m_scene, item->itemData()->itemType, item->itemData()->typeId,
                                             item->pos());
    command->setAssignZValue(false);
    // push runs the command's redo at once, and the stack owns the command from then on.
    document->undoStack()->push(command);
}

void PxdXMLCopyReader::itemAdded(PagrexItem *item)
{
    // A section scene's origin is (0, 0): the item stays where it was read.
    if (!item->scene())
        return;
    item->setSelected(true);
    item->storeGeometry();
}
