// The document's editing: item and section dialogs, arranging, locking,
// keys, zoom, languages, completion lists and the data-source tree.

#include "report/designer/pxddocument.h"

#include "report/designer/pxdalignitemcommand.h"
#include "report/designer/pxdbarcodepropdialog.h"
#include "report/designer/pxdcrosstabdialog.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxdfieldpropdialog.h"
#include "report/designer/pxdgraphitemhandler.h"
#include "report/designer/pxdgraphpropdialog.h"
#include "report/designer/pxdimagepropdialog.h"
#include "report/designer/pxditemwidgetfactory.h"
#include "report/designer/pxdlabelpropdialog.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdruler.h"
#include "report/designer/pxdsectiondialog.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdshapepropdialog.h"
#include "report/designer/pxdtableitemdialog.h"
#include "report/designer/pxdtextpropdialog.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"

#include <QApplication>
#include <QUndoStack>

#include <memory>

// --- dialogs -------------------------------------------------------------------------

void PxdDocument::itemEdit(PagrexItem *item)
{
    if (!item)
        return;
    // The pointer owns the dialog although the document is its Qt parent: deleting it on return
    // also detaches it from the parent, so closed dialogs do not pile up on the document.
    std::unique_ptr<QDialog> dialog;
    switch (item->itemData()->itemType) {
    case PagrexLabelItemType: dialog.reset(new PxdLabelPropDialog(item, this)); break;
    case PagrexFieldItemType: dialog.reset(new PxdFieldPropDialog(item, this)); break;
    case PagrexTextItemType: dialog.reset(new PxdTextPropDialog(item, this)); break;
    case PagrexLineItemType:
    case PagrexRectItemType:
    case PagrexEllipseItemType: dialog.reset(new PxdShapePropDialog(item, this)); break;
    case PagrexImageItemType: dialog.reset(new PxdImagePropDialog(item, this)); break;
    case PagrexBarcodeItemType: dialog.reset(new PxdBarcodePropDialog(item, this)); break;
    case PagrexGraphItemType:
        // A registered handler takes over completely. The return skips the shared code below,
        // because editWithGraphHandler() runs its own editor and does its own follow-up.
        if (PxdGraphItemHandler *handler = m_mainWindow ? m_mainWindow->graphItemHandler() : nullptr) {
            editWithGraphHandler(handler, item);
            return;
        }
        dialog.reset(new PxdGraphPropDialog(item, this));
        break;
    case PagrexCrossTabItemType: dialog.reset(new PxdCrossTabDialog(item, this)); break;
    case PagrexTableItemType: dialog.reset(new PxdTableItemDialog(item, this)); break;
    // Item types without a dialog end here, so the exec() below is not reached with a null dialog.
    default: return;
    }
    const bool accepted = dialog->exec() == QDialog::Accepted;
    // Only an accepted field item goes on to the widget factory: its widgets are applied first,
    // then the factory is told of the edit. The other dialogs need no step here after closing.
    PxdItemWidgetFactory *factory = m_mainWindow ? m_mainWindow->itemWidgetFactory() : nullptr;
    if (accepted && factory && item->itemData()->itemType == PagrexFieldItemType) {
        applyFieldItemWidgets(factory, item);
        factory->itemEdited(item);
    }
}

// The handler's own editor replaces the graph dialog. A handler that gives
// no editor ends the edit before anything is prepared.
void PxdDocument::editWithGraphHandler(PxdGraphItemHandler *handler, PagrexItem *item)
{
    std::unique_ptr<QDialog> editor(handler->createEditor(item, this));
    if (!editor)
        return;
    // The handler fills the editor before it is shown and reads it back only on acceptance.
    // Cancelling therefore skips the apply step, the edit notice and the modified flag.
    handler->prepareGraphItemEditor(editor.get(), item);
    if (editor->exec() != QDialog::Accepted)
        return;
    handler->applyGraphItemEditor(editor.get(), item);
    handler->itemEdited(item);
    setDocumentModified();
}

void PxdDocument::editSection(PxdSectionScene *scene)
{
    // A given scene is looked up among the design sections, and one that is not found ends the
    // call. Only a null scene selects the current section, whose QPointer turns null once that
    // section is deleted.
    PxdDesignSection *ds = scene ? designSectionOf(scene) : m_currentDesignSection.data();
    if (!ds)
        return;
    PxdSectionDialog dialog(this, ds, this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
}

// --- arranging ---------------------------------------------------------------------

QList<PagrexItem *> PxdDocument::selectedItemsInOrder() const
{
    // Collects the selection of all sections, in the order of m_designSections and then in each
    // scene's own order. A section without a scene is skipped. The first entry matters to callers:
    // its scene goes to the undo command, and arrange() may take it as the reference item.
    QList<PagrexItem *> list;
    for (PxdDesignSection *ds : m_designSections) {
        if (ds->sectionScene())
            list << ds->sectionScene()->selectedReportItems();
    }
    return list;
}

// Shared frame of the align commands: it picks the reference item, lets the step record a change
// for every other selected item in one command, and pushes that command, so a whole alignment is
// undone at once. The reference itself is left out and keeps its geometry.
template <typename Step>
void PxdDocument::arrange(Step step)
{
    const QList<PagrexItem *> items = selectedItemsInOrder();
    if (items.isEmpty())
        return;
    // The remembered first item counts only while it is still selected: a
    // deleted or cut one is no reference.
    PagrexItem *reference = items.contains(m_firstSelectedItem) ? m_firstSelectedItem : items.first();
    auto *command = new PxdAlignItemCommand(qobject_cast<PxdSectionScene *>(items.first()->scene()));
    for (PagrexItem *item : items) {
        if (item != reference)
            step(command, reference, item);
    }
    // The stack takes ownership of the command and runs its redo() during push(), so the steps
    // only need to record old and new values and must not move the items themselves.
    m_undoStack->push(command);
}

void PxdDocument::alignLeft()
{
    // Positions are relative to an item's own scene or parent. Items selected in different
    // sections thus end up at the same offset within their sections.
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addMove(item, item->pos(), QPointF(ref->pos().x(), item->pos().y()));
    });
}

void PxdDocument::alignRight()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        // Makes the right edges meet. With a reference at x 10 and 50 wide, an item 20 wide goes
        // to 10 + 50 - 20 = 40, and both end at 60.
        const double x = ref->pos().x() + ref->boundingRect().width() - item->boundingRect().width();
        c->addMove(item, item->pos(), QPointF(x, item->pos().y()));
    });
}

void PxdDocument::alignTop()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addMove(item, item->pos(), QPointF(item->pos().x(), ref->pos().y()));
    });
}

void PxdDocument::alignBottom()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        // The same sum on the vertical axis: a reference at y 5 and 30 high sends an item 10 high
        // to 25, so both end at 35.
        const double y = ref->pos().y() + ref->boundingRect().height() - item->boundingRect().height();
        c->addMove(item, item->pos(), QPointF(item->pos().x(), y));
    });
}

// Changes y only, putting the items' middles on one horizontal line. For a reference at y 10 and
// 40 high, an item 20 high goes to 10 + 20 - 10 = 20, and both middles lie at 30.
void PxdDocument::alignHCenter()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        const double y = ref->pos().y() + ref->boundingRect().height() / 2 - item->boundingRect().height() / 2;
        c->addMove(item, item->pos(), QPointF(item->pos().x(), y));
    });
}

// Changes x only, putting the middles on one vertical line. For a reference at x 100 and 60 wide,
// an item 20 wide goes to 100 + 30 - 10 = 120, and both middles lie at 130.
void PxdDocument::alignVCenter()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        const double x = ref->pos().x() + ref->boundingRect().width() / 2 - item->boundingRect().width() / 2;
        c->addMove(item, item->pos(), QPointF(x, item->pos().y()));
    });
}

void PxdDocument::alignSameWidth()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        // Only the width is taken over: a reference of 80 by 20 turns an item of 50 by 30 into 80
        // by 30. The sizes come from sceneSize(), not from the bounding rectangle used for
        // aligning.
        c->addResize(item, item->sceneSize(), QSizeF(ref->sceneSize().width(), item->sceneSize().height()));
    });
}

void PxdDocument::alignSameHeight()
{
    arrange([](PxdAlignItemCommand *c, PagrexItem *ref, PagrexItem *item) {
        c->addResize(item, item->sceneSize(), QSizeF(item->sceneSize().width(), ref->sceneSize().height()));
    });
}

// Z-values go straight to the items; the pushed command only marks the step.
void PxdDocument::stack(int sign)
{
    const QList<PagrexItem *> items = selectedItemsInOrder();
    if (items.isEmpty())
        return;
    for (PagrexItem *item : items) {
        // Each item takes its number from its own scene, and the sign decides the direction: a
        // number of 7 gives a Z-value of 7 for the front and -7 for the back.
        if (auto *section = qobject_cast<PxdSectionScene *>(item->scene()))
            item->setZValue(sign * section->nextItemNumber());
    }
    m_undoStack->push(new PxdAlignItemCommand(qobject_cast<PxdSectionScene *>(items.first()->scene())));
}

void PxdDocument::bringToFront()
{
    stack(1);
}

void PxdDocument::sendToBack()
{
    stack(-1);
}

void PxdDocument::setSelectedItemsLocked(bool locked)
{
    const QList<PagrexItem *> items = selectedItemsInOrder();
    for (PagrexItem *item : items) {
        item->itemData()->locked = locked;
        item->update();
    }
}

// Works on the current scene's selection alone, unlike locking and aligning, which cover all
// sections. No undo command is pushed, so the document is marked modified directly.
void PxdDocument::setZoneOfSelectedItems(int zoneId)
{
    if (!m_currentScene)
        return;
    const QList<PagrexItem *> items = m_currentScene->selectedReportItems();
    for (PagrexItem *item : items)
        item->itemData()->zoneId = zoneId;
    setDocumentModified();
}

void PxdDocument::handleKeyPress(QKeyEvent *event)
{
    // The event is offered to every section's scene, not just the current one, since items can be
    // selected in several sections at once.
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        if (ds->sectionScene())
            ds->sectionScene()->handleKey(event);
    }
}

void PxdDocument::refreshSelection()
{
    if (m_currentScene)
        m_currentScene->slotSelectionChanged();
}

void PxdDocument::actionManagerChanged(int property)
{
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        if (ds->sectionScene())
            ds->sectionScene()->actionManagerChanged(property);
    }
}

// --- focus, selection, geometry editor ----------------------------------------------

void PxdDocument::showInPropertyEditor()
{
    if (!m_mainWindow || !m_mainWindow->isPropertyEditorVisible())
        return;
    PxdPropertyEditor *editor = m_mainWindow->propertyEditor();
    editor->setDocument(this);
    editor->setSection(m_currentDesignSection);
    // Clearing the item last leaves the editor on the section rather than on an item shown before.
    editor->setItem(nullptr);
}

void PxdDocument::setCurrentDesignSection(PxdDesignSection *designSection)
{
    // The section is stored even while the editor is hidden, so that showInPropertyEditor() can
    // pass it on later.
    m_currentDesignSection = designSection;
    if (m_mainWindow && m_mainWindow->isPropertyEditorVisible()) {
        m_mainWindow->propertyEditor()->setDocument(this);
        m_mainWindow->propertyEditor()->setSection(designSection);
    }
}

void PxdDocument::slotSectionResized(const QSize &)
{
    // The section is found through sender(), so this works only when invoked by a signal; a direct
    // call finds no section and does nothing. The current design section is not changed.
    auto *ds = qobject_cast<PxdDesignSection *>(sender());
    if (ds && m_mainWindow && m_mainWindow->isPropertyEditorVisible())
        m_mainWindow->propertyEditor()->setSection(ds);
}

void PxdDocument::slotSectionClickFocus()
{
    // Holding Ctrl alone keeps the selection in the other sections, which is how a selection can
    // span several. The test is for equality, so Ctrl together with Shift clears them like a plain
    // click.
    if (QApplication::keyboardModifiers() == Qt::ControlModifier)
        return;
    auto *area = qobject_cast<PxdDesignArea *>(sender());
    // The clicked area's scene keeps its selection. If the sender is not a design area, nothing is
    // kept and all sections are cleared.
    QGraphicsScene *keep = area ? area->scene() : nullptr;
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        if (ds->sectionScene() && ds->sectionScene() != keep)
            ds->sectionScene()->clearSelection();
    }
}

void PxdDocument::slotSectionFirstItemSelected(PagrexItem *item)
{
    if (!item) {
        m_firstSelectedItem = nullptr;
        return;
    }
    // An item becomes the reference only while it is the sole selection in the whole document.
    // After A is selected, adding B makes the count 2 and A stays the reference for aligning. The
    // pointer may outlive its item, so arrange() compares it with the selection before using it.
    if (selectedItemsInOrder().size() == 1)
        m_firstSelectedItem = item;
}

void PxdDocument::slotHorizontalScroll(int value)
{
    // The offset is the negated scroll value: scrolling 30 to the right shifts the ruler by -30.
    m_ruler->setScrollOffset(-value);
    m_ruler->update();
}

// --- zoom -----------------------------------------------------------------------------

void PxdDocument::zoom(int step)
{
    // Zooming is a change of view, not of the template. The state is remembered because the
    // refitting below may raise the modified flag, and a document that was already modified must
    // stay so.
    const bool wasModified = m_modified;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        PxdDesignArea *area = ds->designArea();
        switch (step) {
        case 0: area->zoomIn(); break;
        case 1: area->zoomOut(); break;
        case 2: area->zoomOne(); break;
        case 3: area->zoomFull(); break;
        case 4: area->zoomFit(); break;
        default: break;
        }
        // The scale is read back from the area, which decides the result of each step. The
        // document keeps the value of the last section, and the top ruler uses it after the loop.
        m_zoomScale = area->zoomScale();
        ds->ruler()->setZoomScale(m_zoomScale);
        fitDesignSection(ds);
        area->ensureVisible(0, 0, 0, 0, 0, 0);
    }
    m_container->adjustSize();
    m_ruler->setZoomScale(m_zoomScale);
    resizeRuler();
    QApplication::restoreOverrideCursor();
    if (!wasModified)
        setModified(false);
}

// --- languages and completion ----------------------------------------------------------

void PxdDocument::setLanguage(const QString &code)
{
    // The language must be set before the repaint requests, as the items are to be drawn with the
    // new one. Only labels and fields are repainted; other item types are passed over.
    m_definition->options().setCurrentLanguage(code);
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        if (!ds->sectionScene())
            continue;
        const QList<PagrexItem *> items = ds->sectionScene()->allReportItems();
        for (PagrexItem *item : items) {
            const int type = item->itemData()->itemType;
            if (type == PagrexLabelItemType || type == PagrexFieldItemType)
                item->update();
        }
    }
}

// Appends to the caller's list without clearing it or dropping duplicates, which lets
// completionList() gather several kinds of names in one list.
void PxdDocument::collectColumnNames(QStringList &list, PagrexDataSource *source) const
{
    if (source) {
        list << source->qualifiedColumnNames();
        return;
    }
    const auto &sources = m_definition->dataSources();
    for (PagrexDataSource *each : sources) {
        if (each)
            list << each->qualifiedColumnNames();
    }
}

QStringList PxdDocument::completionList(int kind) const
{
    QStringList list;
    switch (kind) {
    case PagrexDataSourceResource:
        collectColumnNames(list, nullptr);
        break;
    case PagrexParameterResource:
        // Parameter names come from the main window here, and the list stays empty without one.
        // The expression and template kinds below take them from the definition instead.
        if (m_mainWindow)
            list = m_mainWindow->parameterNames();
        break;
    case PagrexVariableResource:
        list = m_definition->variableIds();
        break;
    case PagrexSystemVariableResource:
        list = PagrexEvaluator::systemVariableNames();
        break;
    case PagrexExpressionResource:
    case PagrexTemplateResource:
        collectColumnNames(list, nullptr);
        list << m_definition->parameterNames() << m_definition->variableIds()
             << PagrexEvaluator::systemVariableNames();
        break;
    default:
        break;
    }
    return list;
}

void PxdDocument::updateDataSourceTree(PxdDataSourceTree *tree, bool dataSources, bool variables,
                                       bool parameters, bool force)
{
    if (!tree)
        return;
    // The error object is set before the visibility test, so even a hidden tree refers to this
    // document's definition.
    tree->setErrorObject(&m_definition->error());
    // A visible tree that already shows this definition is refilled only when forced. Forcing does
    // not override hiding: a hidden tree is left unfilled either way.
    if (!tree->isVisible() || (!force && tree->definition() == m_definition))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (dataSources)
        tree->updateDataSources(m_definition);
    if (variables)
        tree->updateVariables(m_definition);
    if (parameters)
        tree->updateParameters(m_definition);
    // Recording the definition after filling is what lets the test above skip the next unforced
    // call.
    tree->setDefinition(m_definition);
    QApplication::restoreOverrideCursor();
}
