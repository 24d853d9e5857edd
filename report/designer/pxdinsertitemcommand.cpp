/*
 * Runs one insertion in two ways. The first redo builds an item from the type code, checks that
 * the section takes it, gives it its size, position and look, and adds it to the scene; later runs
 * put the same item back. The line or rectangle for the new item must be set before that first
 * redo, because applyFirstGeometry reads it then and not again. Undo takes the item out but keeps
 * the pointer for the next redo.
 */
#include "report/designer/pxdinsertitemcommand.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdpropertymanager.h"
#include "report/designer/pxdsectionscene.h"

#include "report/engine/pagrexdef.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemcreators.h"
#include "report/engine/pagrexitemdata.h"
#include "report/items/pagrexlineitem.h"

#include <QCoreApplication>

namespace {
constexpr int kFallbackFieldWidth = 120;
constexpr int kFallbackFieldHeight = 18;
}

PxdInsertItemCommand::PxdInsertItemCommand(PagrexItem *item, PxdSectionScene *scene, int typeCode,
                                           int customTypeId, const QPointF &pos)
    : PxdCommand(scene, item)
    , m_typeCode(typeCode)
    , m_customTypeId(customTypeId)
    , m_pos(pos)
{
}

// The tags double as keys for PagrexItemCreators; an unknown code gives an empty tag, which
// createItem turns into no item.
QString PxdInsertItemCommand::tagOfType(int typeCode)
{
    switch (typeCode) {
    case PagrexLabelItemType: return QStringLiteral("label");
    case PagrexFieldItemType: return QStringLiteral("field");
    case PagrexTextItemType: return QStringLiteral("text");
    case PagrexLineItemType: return QStringLiteral("line");
    case PagrexRectItemType: return QStringLiteral("rectangle");
    case PagrexEllipseItemType: return QStringLiteral("ellipse");
    case PagrexImageItemType: return QStringLiteral("image");
    case PagrexBarcodeItemType: return QStringLiteral("barcode");
    case PagrexGraphItemType: return QStringLiteral("graph");
    case PagrexCrossTabItemType: return QStringLiteral("crosstab");
    case PagrexTableItemType: return QStringLiteral("table");
    default: return QString();
    }
}

void PxdInsertItemCommand::redo()
{
    // With an item already at hand, passed in or made by an earlier redo, nothing is created and
    // its geometry is left alone.
    if (m_item) {
        m_scene->addSceneItem(m_item, m_assignZValue);
        return;
    }
    PagrexItem *item = createItem();
    if (!item)
        return;
    item->itemData()->typeId = m_customTypeId;
    if (!item->isSupportedInSection(m_scene->type())) {
        // m_item is still null here and the item is in no scene, so it is deleted at once and a
        // later undo finds nothing to remove.
        m_ok = false;
        m_errorMessage = QCoreApplication::translate("PxdInsertItemCommand",
                                                     "This report item is not supported in this section.");
        delete item;
        return;
    }
    applyFirstGeometry(item);
    m_item = item;
    m_scene->addSceneItem(item, true);
    item->setSelected(true);
    item->storeGeometry();
}

void PxdInsertItemCommand::undo()
{
    // Without an item, or with one that sits in another scene, there is nothing to undo;
    // removeItem expects an item of its own scene.
    if (m_item && m_item->scene() == m_scene)
        m_scene->removeItem(m_item);
}

PagrexItem *PxdInsertItemCommand::createItem()
{
    const QString tag = tagOfType(m_typeCode);
    if (tag.isEmpty() || !PagrexItemCreators::hasCreator(tag))
        return nullptr;
    PagrexDef *definition = m_scene->document() ? m_scene->document()->definition() : nullptr;
    return PagrexItemCreators::create(tag, definition);
}

void PxdInsertItemCommand::applyFirstGeometry(PagrexItem *item)
{
    PxdMainWindow *window = m_scene->mainWindow();
    PxdPropertyManager *text = window ? window->propertyManager(QStringLiteral("pmtxt")) : nullptr;
    PxdPropertyManager *shape = window ? window->propertyManager(QStringLiteral("pmshape")) : nullptr;
    // A rectangle may come with negative sizes: one at (100, 80) sized -60 x -30 becomes (40, 50)
    // sized 60 x 30, so its top left corner can serve as the position.
    const QRectF rect = m_rect.normalized();
    switch (m_typeCode) {
    case PagrexLabelItemType:
    case PagrexTextItemType:
        // Defaults go first, so that what the text manager applies lands on top of them; without a
        // window there is no manager and the defaults stand.
        item->setDefaultForEditor();
        if (text)
            text->applyToItem(item, 0);
        item->setPos(m_pos);
        break;
    case PagrexFieldItemType: {
        const PxdDesignerOptions *options = window ? &window->designerOptions() : nullptr;
        // An option below 1 counts as unset: a width of 0 and a height of 25 give a field of 120 x
        // 25.
        const int w = options && options->defaultFieldWidth >= 1 ? options->defaultFieldWidth : kFallbackFieldWidth;
        const int h = options && options->defaultFieldHeight >= 1 ? options->defaultFieldHeight
                                                                 : kFallbackFieldHeight;
        item->setSceneSize(QSizeF(w, h));
        const QString sample = options && !options->defaultFieldText.isEmpty()
            ? options->defaultFieldText
            : QCoreApplication::translate("PxdInsertItemCommand", "Field");
        item->setText(sample, QString());
        if (text)
            text->applyToItem(item, 0);
        item->setPos(m_pos);
        break;
    }
    case PagrexLineItemType:
        if (auto *line = dynamic_cast<PagrexLineItem *>(item))
            line->setLine(m_line);
        if (shape) {
            shape->applyToItem(item, 0);
            shape->setEnabled(true);
        }
        break;
    case PagrexRectItemType:
    case PagrexEllipseItemType:
        item->setDefaultForEditor();
        item->setSceneSize(rect.size());
        item->setPos(rect.topLeft());
        if (shape) {
            shape->applyToItem(item, 0);
            shape->setEnabled(true);
        }
        break;
    case PagrexImageItemType:
    case PagrexGraphItemType:
        item->setDefaultForEditor();
        item->setSceneSize(rect.size());
        item->setPos(rect.topLeft());
        break;
    // Barcodes, cross tabs and tables take just the position; no size is set here. Codes without a
    // tag do not get this far, since createItem returned null for them.
    default:
        item->setDefaultForEditor();
        item->setPos(m_pos);
        break;
    }
}
