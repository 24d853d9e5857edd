/*
 * Runs one open report template: it owns the definition, the source the definition is read from
 * and written to, the undo stack and the design sections that show the section scenes. Opening or
 * creating a report fills the definition and then calls arrangeSections, which makes missing
 * design sections and stacks them by scene order. Saving passes through writeDefinition, to a file
 * or as XML text for the database, and the modified flag is cleared only after success. Undo
 * commands point into the scenes, so the stack is emptied before a scene goes. The main window can
 * be null, which is why calls to it are guarded.
 */
#include "report/designer/pxddocument.h"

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
#include "report/designer/pxditemarranger.h"
#include "report/designer/pxditemclipboard.h"
#include "report/designer/pxditemtools.h"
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
#include "report/designer/pxdxmldefreader.h"
#include "report/designer/pxdxmldefwriter.h"

#include "report/engine/pagrexdatasource.h"
#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexitem.h"
#include "report/engine/pagrexitemdata.h"
#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsnapgrid.h"
#include "report/engine/pagrexsource.h"
#include "report/program/zlbprogramdatasource.h"
#include "report/program/zlbreporttemplate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QUndoStack>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

// The ruler above the viewport and the widget that stacks the design sections.
struct PxdDocument::Form
{
    PxdRuler *ruler = nullptr;
    // The scroll area owns it after setWidget; its layout holds the design sections from top to
    // bottom.
    QWidget *container = nullptr;
};

// The main window is found by casting the parent, so with any other parent m_mainWindow stays null
// and grid, tools, clipboard and shared tables do nothing.
PxdDocument::PxdDocument(QWidget *parent)
    : QScrollArea(parent)
    , m_form(new Form)
    , m_mainWindow(qobject_cast<PxdMainWindow *>(parent))
{
    m_undoStack = new QUndoStack(this);
    m_arranger = std::make_unique<PxdItemArranger>(m_designSections, m_undoStack);
    // An accepted close deletes the document, so a caller must not go on using the pointer after
    // close() has succeeded.
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundRole(QPalette::Dark);
    m_source = new PagrexSource;
    m_definition = new PxdDef(m_mainWindow, this, this);
    if (m_mainWindow)
        m_definition->programContext().zintPath = m_mainWindow->reportDef()->programContext().zintPath;
    Form &f = *m_form;
    f.ruler = new PxdRuler(PxdRuler::Horizontal, this);
    f.ruler->setZeroOffset(PxdRuler::kThickness);
    f.ruler->move(0, 0);
    // Leaves a strip above the viewport for the ruler. The ruler is a child of the document and
    // not of the container, so it stays in place while the sections scroll; slotHorizontalScroll
    // shifts its scale instead.
    setViewportMargins(0, f.ruler->height() - 2, 0, 0);
    f.container = new QWidget;
    f.container->setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(f.container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setWidget(f.container);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PxdDocument::slotHorizontalScroll);
}

PxdDocument::~PxdDocument()
{
    // The commands point into the scenes that go below.
    m_undoStack->clear();
    // The property managers and the editor belong to the main window and can go on after this
    // document, so they are emptied before the sections and items are deleted.
    if (m_mainWindow) {
        m_mainWindow->setPropertyManagersDocument(nullptr);
        if (m_mainWindow->isPropertyEditorVisible()) {
            PxdPropertyEditor *editor = m_mainWindow->propertyEditor();
            editor->setDocument(nullptr);
            editor->setSection(nullptr);
            editor->setItem(nullptr);
        }
    }
    // The design areas go before the scenes they show.
    qDeleteAll(m_designSections);
    m_designSections.clear();
    delete m_definition;
    m_definition = nullptr;
    delete m_source;
}

// For a template kept in the database this is the template's name, since storeInDatabase stores
// under the source's file name.
QString PxdDocument::documentTitle() const
{
    return m_source->fileName();
}

QString PxdDocument::currentLanguage() const
{
    return m_definition->options().languages().current();
}

void PxdDocument::setSubWindow(QMdiSubWindow *subWindow)
{
    m_subWindow = subWindow;
    if (subWindow)
        subWindow->setWindowIcon(QIcon(QStringLiteral(":/designer/images/24x24/pagrextemplate.png")));
}

// --- sections ---------------------------------------------------------------------

void PxdDocument::arrangeSections()
{
    // showSection makes a missing design section as a side effect and returns the scene's order.
    // With orders 50 for a detail, 0 for the page header, 100 for the page footer and -1 for an
    // absent report header, sorting gives -1, 0, 50, 100. The -1 finds no scene as long as no
    // scene has that order, and so adds nothing to the layout.
    QList<int> orders;
    orders << showSection(m_definition->pageHeader()) << showSection(m_definition->reportHeader());
    const QList<PagrexSection *> details = m_definition->details();
    for (PagrexSection *detail : details) {
        const QList<PagrexGroup *> groups = detail->groups();
        for (PagrexGroup *group : groups)
            orders << showSection(group->header()) << showSection(group->footer());
        orders << showSection(detail);
    }
    orders << showSection(m_definition->reportFooter()) << showSection(m_definition->pageFooter());

    // Deleting a layout item does not delete the widget it stands for. The design sections live on
    // and are added again below in their new order.
    QLayout *layout = m_form->container->layout();
    while (layout->count() > 0)
        delete layout->takeAt(0);
    std::sort(orders.begin(), orders.end());
    for (int order : qAsConst(orders)) {
        // The search stops at the first scene with this order, so orders must be unique among the
        // sections for each of them to get its place.
        for (PxdDesignSection *ds : qAsConst(m_designSections)) {
            if (ds->sectionScene() && ds->sectionScene()->order() == order) {
                layout->addWidget(ds);
                break;
            }
        }
    }
    // resizeRuler reads the container's width, so the container has to be sized first.
    m_form->container->adjustSize();
    applyGridOptions();
    resizeRuler();
}

// Returns the scene's order, or -1 for null and for a section that is not a PxdSectionScene. A
// section that already has a design section is only fitted again, so arrangeSections can run after
// any change without making a second widget for it.
int PxdDocument::showSection(PagrexSection *section)
{
    auto *scene = qobject_cast<PxdSectionScene *>(section);
    if (!scene)
        return -1;
    if (PxdDesignSection *ds = designSectionOf(scene)) {
        fitDesignSection(ds);
        return scene->order();
    }
    auto *ds = new PxdDesignSection(m_mainWindow, this, m_form->container);
    ds->setSectionScene(scene);
    ds->show();
    fitDesignSection(ds);
    connect(ds, &PxdDesignSection::sectionResized, this, &PxdDocument::slotSectionResized);
    m_designSections.append(ds);
    return scene->order();
}

// Without the test for null, a null section would match a design section that has no scene yet.
PxdDesignSection *PxdDocument::designSectionOf(const PagrexSection *section) const
{
    for (PxdDesignSection *ds : m_designSections) {
        if (section && ds->sectionScene() == section)
            return ds;
    }
    return nullptr;
}

PxdSectionScene *PxdDocument::currentScene() const
{
    return m_currentScene;
}

void PxdDocument::setCurrentScene(PxdSectionScene *scene)
{
    m_currentScene = scene;
}

// Sets size and title from the scene and the report options. The width is what the margins leave
// of the page: 800 with margins of 40 on both sides gives 720. In a label report the detail takes
// the size of one label instead, while the other sections keep the page width.
void PxdDocument::fitDesignSection(PxdDesignSection *ds)
{
    PxdSectionScene *scene = ds->sectionScene();
    if (!scene)
        return;
    const PagrexReportOptions &options = m_definition->options();
    double width = options.pageWidth() - options.margins().left - options.margins().right;
    double height = scene->height();
    if (options.reportType() == PagrexReportOptions::Label && scene->type() == PagrexSection::Detail) {
        width = options.labelLayout().size.width();
        height = options.labelLayout().size.height();
    }
    ds->setSectionHeight(height);
    ds->setSectionWidth(width);
    ds->setSectionTitle(scene->title());
    // Each refit also drops the selection, so after a zoom or a change of page size nothing stays
    // selected in the scene.
    scene->clearSelection();
}

void PxdDocument::applyPageSize()
{
    for (PxdDesignSection *ds : qAsConst(m_designSections))
        fitDesignSection(ds);
    if (m_mainWindow)
        m_mainWindow->setPropertyManagersDocument(this);
}

// Removes only the design section; taking the section out of the definition is left to the caller.
// Call it while the section still exists, because the property editor is handed its scene. The
// container is not resized here, which is what adjustContainerSize is for.
void PxdDocument::removeDesignSection(PagrexSection *section)
{
    PxdDesignSection *ds = designSectionOf(section);
    if (!ds)
        return;
    // The geometry editor must not keep showing what goes now.
    if (m_mainWindow && m_mainWindow->propertyEditor())
        m_mainWindow->propertyEditor()->releaseSection(ds->sectionScene());
    // Commands of the history may hold the section's scene or its items,
    // which go with the section: nothing may undo into them.
    m_undoStack->clear();
    // The first selected item may belong to this section, so the arranger must not keep it.
    m_arranger->forgetFirstSelected();
    m_designSections.removeOne(ds);
    delete ds;
}

// Call this while the detail still has its groups, as they are read from it. A null header or
// footer is skipped, because removeDesignSection finds no design section for null. The groups
// themselves stay in the definition.
void PxdDocument::removeGroupSections(PagrexSection *detail)
{
    if (!detail)
        return;
    const QList<PagrexGroup *> groups = detail->groups();
    for (PagrexGroup *group : groups) {
        removeDesignSection(group->header());
        removeDesignSection(group->footer());
    }
}

void PxdDocument::adjustContainerSize()
{
    m_form->container->adjustSize();
}

void PxdDocument::applyGridOptions()
{
    if (!m_mainWindow)
        return;
    const QSize step = m_mainWindow->gridSize();
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        PxdSectionScene *scene = ds->sectionScene();
        if (!scene)
            continue;
        scene->setGridVisible(m_mainWindow->isGridVisible());
        scene->snapGrid().snapXEnabled = m_mainWindow->isSnapToGrid();
        scene->snapGrid().snapYEnabled = m_mainWindow->isSnapToGrid();
        // Steps below 1 are raised to 1, so a grid size of 0 by 5 gives a grid of 1 by 5.
        scene->snapGrid().gridX = qMax(1, step.width());
        scene->snapGrid().gridY = qMax(1, step.height());
        scene->invalidate(scene->sceneRect());
    }
}

void PxdDocument::applyCurrentTool()
{
    if (!m_mainWindow)
        return;
    // Mode 0 selects with a rubber band and an arrow cursor, mode 1 turns dragging off and shows a
    // cross. Any other mode leaves the areas as they were.
    const int mode = m_mainWindow->itemTools()->toolMode();
    if (mode != 0 && mode != 1)
        return;
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        PxdDesignArea *area = ds->designArea();
        area->setDragMode(mode == 0 ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag);
        area->viewport()->setCursor(mode == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
    }
}

// Takes the larger width: with narrow sections the ruler still spans the whole view, and with wide
// ones it covers the part that is scrolled into sight later.
void PxdDocument::resizeRuler()
{
    m_form->ruler->resize(qMax(m_form->container->width(), width()), PxdRuler::kThickness);
}

void PxdDocument::resizeEvent(QResizeEvent *event)
{
    resizeRuler();
    QScrollArea::resizeEvent(event);
}

// --- new, open, store ---------------------------------------------------------------

void PxdDocument::takeSharedTables()
{
    if (!m_mainWindow)
        return;
    // The document works with the item models, renderers and data sources of the main window's own
    // definition. The open methods call this before they read, so the tables are in place when the
    // template is loaded.
    const PagrexDef *shared = m_mainWindow->reportDef();
    m_definition->lookups().setItemModels(shared->lookups().itemModels());
    m_definition->lookups().setItemRenderers(shared->lookups().itemRenderers());
    m_definition->sources().setDataSources(shared->sources().dataSources());
}

// A new report starts with a page header, one detail and a page footer; the design sections for
// them are made by arrangeSections at the end.
void PxdDocument::newReport(const QString &name)
{
    takeSharedTables();
    m_source->setFileName(name);
    // Qt shows its modified mark in place of [*] while setWindowModified is on, and hides the
    // placeholder otherwise.
    setWindowTitle(m_source->fileName() + QStringLiteral("[*]"));
    m_definition->options().setName(name);
    m_definition->createPageHeader();
    m_definition->addDetail();
    m_definition->createPageFooter();
    if (m_mainWindow) {
        m_definition->options().setDefaultFont(m_mainWindow->defaultFont());
        m_mainWindow->setPropertyManagersDocument(this);
    }
    setModified(false);
    arrangeSections();
}

// Expects the caller to have set an override cursor and takes it back on both paths, on failure
// before the message box opens. Override cursors stack, so each set needs exactly one restore. On
// failure the definition's error is shown and the title is left alone.
bool PxdDocument::loadSource(const QString &title)
{
    m_source->setReportDef(m_definition);
    PxdXMLDefReader reader(m_definition);
    if (!m_source->load(&reader)) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, tr(PxdMainWindow::kProductName), m_definition->error().message(), QMessageBox::Ok);
        return false;
    }
    // A loaded template starts a history of its own.
    m_undoStack->clear();
    arrangeSections();
    if (m_mainWindow)
        m_mainWindow->setPropertyManagersDocument(this);
    setModified(false);
    QApplication::restoreOverrideCursor();
    setReportFileName(title);
    return true;
}

bool PxdDocument::openFile(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    takeSharedTables();
    m_source->setSourceType(PagrexSource::FileSource);
    m_source->setFileName(fileName);
    if (!loadSource(fileName))
        return false;
    // Marked only after a successful load; from then on save() writes back to the file and not to
    // the database.
    m_fromFile = true;
    return true;
}

// Takes over the name and the XML text and reads the template from that text, so the document
// keeps no pointer to the given source.
bool PxdDocument::openFromSource(PagrexSource *from)
{
    if (!from)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    takeSharedTables();
    m_source->setFileName(from->fileName());
    m_source->setSourceType(PagrexSource::XmlTextSource);
    m_source->setXmlText(from->xmlText());
    return loadSource(m_source->fileName());
}

// Only a file source is renamed. For XML text just the window title changes, and the source keeps
// the name under which the template is stored. In both cases the document counts as unmodified
// afterwards, so call this only when the contents have been loaded or stored.
void PxdDocument::setReportFileName(const QString &name)
{
    if (m_source->sourceType() == PagrexSource::FileSource) {
        m_source->setFileName(name);
        setWindowTitle(m_source->fileName() + QStringLiteral("[*]"));
    } else {
        setWindowTitle(name + QStringLiteral("[*]"));
    }
    setModified(false);
}

// Writes the definition as XML text into the source, then stores that text under the source's file
// name. If writing fails, writeDefinition has already restored the cursor and shown the error, so
// the early return does neither. After either failure the modified flag stays as it was, because
// only setReportFileName at the end clears it.
bool PxdDocument::storeInDatabase()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const QString name = m_source->fileName();
    // A half-written text must not replace the stored template.
    if (!writeDefinition(m_source, PagrexSource::XmlTextSource))
        return false;
    QString error;
    const bool stored = storeReportTemplate(QLatin1String(ZlbProgramDataSource::kDefaultConnection), name,
                                            quint32(m_definition->programContext().showInKind),
                                            quint32(m_definition->programContext().descriptionTransform), m_source->xmlText(),
                                            &error);
    QApplication::restoreOverrideCursor();
    if (!stored) {
        QMessageBox::warning(this, tr(PxdMainWindow::kProductName), error);
        return false;
    }
    setReportFileName(name);
    return true;
}

// The result matters to closeEvent, which keeps the document open when saving fails.
bool PxdDocument::save()
{
    return m_fromFile ? saveToFile() : storeInDatabase();
}

// The cursor follows the same rule as in storeInDatabase: restored here on success, by
// writeDefinition on failure.
bool PxdDocument::saveToFile()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!writeDefinition(m_source, PagrexSource::FileSource))
        return false;
    QApplication::restoreOverrideCursor();
    setReportFileName(m_source->fileName());
    return true;
}

// Also switches the source to the given type, which setReportFileName looks at later. The caller
// must have set an override cursor: it is restored here only on failure, before the message box,
// and on success that is left to the caller.
bool PxdDocument::writeDefinition(PagrexSource *source, int sourceType)
{
    source->setSourceType(sourceType);
    source->setReportDef(m_definition);
    PxdXMLDefWriter writer;
    writer.setDefinition(m_definition);
    if (source->save(&writer))
        return true;
    QApplication::restoreOverrideCursor();
    QMessageBox::warning(this, tr(PxdMainWindow::kProductName), m_definition->error().message());
    return false;
}

// Writes into a string of its own and not through the source, so the source's type and text and
// the modified flag stay untouched.
QString PxdDocument::definitionXml() const
{
    QString text;
    PxdXMLDefWriter writer(&text);
    writer.setDefinition(m_definition);
    writer.writeReport();
    return text;
}

// --- dialogs -------------------------------------------------------------------------

void PxdDocument::itemEdit(PagrexItem *item)
{
    if (!item)
        return;
    std::unique_ptr<QDialog> dialog;
    // Item types without a dialog end the call. A graph item goes to the main window's graph
    // handler when there is one, and to the built-in dialog otherwise.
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
        if (PxdGraphItemHandler *handler = m_mainWindow ? m_mainWindow->graphItemHandler() : nullptr) {
            editWithGraphHandler(handler, item);
            return;
        }
        dialog.reset(new PxdGraphPropDialog(item, this));
        break;
    case PagrexCrossTabItemType: dialog.reset(new PxdCrossTabDialog(item, this)); break;
    case PagrexTableItemType: dialog.reset(new PxdTableItemDialog(item, this)); break;
    default: return;
    }
    // The dialogs get the item itself, so no values are copied back here. Only an accepted edit of
    // a field is passed on, to let the widget factory follow the change.
    const bool accepted = dialog->exec() == QDialog::Accepted;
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
    // The editor belongs to this pointer and is deleted on every way out, so the handler must not
    // keep or delete it.
    std::unique_ptr<QDialog> editor(handler->createEditor(item, this));
    if (!editor)
        return;
    handler->prepareGraphItemEditor(editor.get(), item);
    if (editor->exec() != QDialog::Accepted)
        return;
    // The order matters: the editor's values go into the item first, then the handler is told, and
    // only an accepted edit marks the document as modified.
    handler->applyGraphItemEditor(editor.get(), item);
    handler->itemEdited(item);
    setDocumentModified();
}

// A null scene stands for the current design section. A scene without a design section ends the
// call and does not fall back to the current one.
void PxdDocument::editSection(PxdSectionScene *scene)
{
    PxdDesignSection *ds = scene ? designSectionOf(scene) : m_currentDesignSection.data();
    if (!ds)
        return;
    PxdSectionDialog dialog(this, ds, this);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
}

// --- zones, keys and property changes ------------------------------------------------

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
    // The key goes to every scene and not just the current one, because a click with Ctrl leaves
    // items selected in several sections at once.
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
    // The editor gets the document and the current section but no item, so an item shown before
    // does not linger.
    PxdPropertyEditor *editor = m_mainWindow->propertyEditor();
    editor->setDocument(this);
    editor->setSection(m_currentDesignSection);
    editor->setItem(nullptr);
}

void PxdDocument::setCurrentDesignSection(PxdDesignSection *designSection)
{
    // Remembered even while the property editor is hidden; showInPropertyEditor hands it over once
    // the editor is visible.
    m_currentDesignSection = designSection;
    if (m_mainWindow && m_mainWindow->isPropertyEditorVisible()) {
        m_mainWindow->propertyEditor()->setDocument(this);
        m_mainWindow->propertyEditor()->setSection(designSection);
    }
}

// Keeps the selection of the clicked area's scene and clears the others, unless Ctrl alone is
// held. The modifiers are compared as a whole, so Ctrl with Shift still clears. The clicked area
// is taken from sender(); for a sender of another type no scene is kept.
void PxdDocument::slotSectionClickFocus()
{
    if (QApplication::keyboardModifiers() == Qt::ControlModifier)
        return;
    auto *area = qobject_cast<PxdDesignArea *>(sender());
    QGraphicsScene *keep = area ? area->scene() : nullptr;
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        if (ds->sectionScene() && ds->sectionScene() != keep)
            ds->sectionScene()->clearSelection();
    }
}

// Needs to run as a slot of the design section, since sender() tells which one was resized.
// Setting the section again lets the property editor take up the new size.
void PxdDocument::slotSectionResized(const QSize &)
{
    auto *ds = qobject_cast<PxdDesignSection *>(sender());
    if (ds && m_mainWindow && m_mainWindow->isPropertyEditorVisible())
        m_mainWindow->propertyEditor()->setSection(ds);
}

void PxdDocument::slotSectionFirstItemSelected(PagrexItem *item)
{
    m_arranger->itemSelected(item);
}

// The sign is turned so that the scale moves with the sections: scrolled 120 to the right, the
// ruler gets the offset -120.
void PxdDocument::slotHorizontalScroll(int value)
{
    m_form->ruler->setScrollOffset(-value);
    m_form->ruler->update();
}

// --- zoom -----------------------------------------------------------------------------

void PxdDocument::zoom(int step)
{
    // Refitting the sections can set the modified flag although zooming changes nothing in the
    // template. An unmodified document is therefore set back at the end, and a modified one stays
    // modified.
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
        // The horizontal ruler has one scale for all sections and takes that of the last area
        // handled.
        m_zoomScale = area->zoomScale();
        ds->ruler()->setZoomScale(m_zoomScale);
        fitDesignSection(ds);
        area->ensureVisible(0, 0, 0, 0, 0, 0);
    }
    m_form->container->adjustSize();
    m_form->ruler->setZoomScale(m_zoomScale);
    resizeRuler();
    QApplication::restoreOverrideCursor();
    if (!wasModified)
        setModified(false);
}

// --- languages and completion ----------------------------------------------------------

void PxdDocument::setLanguage(const QString &code)
{
    PagrexReportOptions &options = m_definition->options();
    // The languages are changed in a copy and set back as a whole; without setLanguages the new
    // current language would not reach the options.
    PagrexReportLanguages languages = options.languages();
    languages.setCurrent(code);
    options.setLanguages(languages);
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        if (!ds->sectionScene())
            continue;
        const QList<PagrexItem *> items = ds->sectionScene()->allReportItems();
        for (PagrexItem *item : items) {
            // Only labels and fields are repainted for the new language.
            const int type = item->itemData()->itemType;
            if (type == PagrexLabelItemType || type == PagrexFieldItemType)
                item->update();
        }
    }
}

// A null source means all data sources of the definition, and null entries among them are skipped.
// Names are appended, so what the list already holds stays.
void PxdDocument::collectColumnNames(QStringList &list, PagrexDataSource *source) const
{
    if (source) {
        list << source->qualifiedColumnNames();
        return;
    }
    const auto &sources = m_definition->sources().dataSources();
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
        if (m_mainWindow)
            list = m_mainWindow->reportDef()->parameterNames();
        break;
    case PagrexVariableResource:
        list = m_definition->variableIds();
        break;
    case PagrexSystemVariableResource:
        list = PagrexExpressionNames::systemVariableNames();
        break;
    case PagrexExpressionResource:
    // Expressions and templates can use all four kinds of names, so their list joins columns,
    // parameters, variables and system variables in this order. An unknown kind gives an empty
    // list.
    case PagrexTemplateResource:
        collectColumnNames(list, nullptr);
        list << m_definition->parameterNames() << m_definition->variableIds()
             << PagrexExpressionNames::systemVariableNames();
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
    // Set before the early return, so the tree reports to this document's error object even when
    // it is not refilled.
    tree->setErrorObject(&m_definition->error());
    // A hidden tree is not filled, and a tree that already shows this definition is refilled only
    // on force. That check relies on setDefinition below, which records whose contents the tree
    // holds.
    if (!tree->isVisible() || (!force && tree->definition() == m_definition))
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    if (dataSources)
        tree->updateDataSources(m_definition);
    if (variables)
        tree->updateVariables(m_definition);
    if (parameters)
        tree->updateParameters(m_definition);
    tree->setDefinition(m_definition);
    QApplication::restoreOverrideCursor();
}

// --- clipboard ------------------------------------------------------------------------

void PxdDocument::copy()
{
    if (m_mainWindow && m_currentScene)
        m_mainWindow->clipboard()->copy(m_currentScene);
}

void PxdDocument::cut()
{
    if (m_mainWindow && m_currentScene)
        m_mainWindow->clipboard()->cut(m_currentScene);
}

void PxdDocument::paste()
{
    if (m_mainWindow && m_currentScene)
        m_mainWindow->clipboard()->paste(m_currentScene, m_definition);
}

// --- modified flag -------------------------------------------------------------------

void PxdDocument::setDocumentModified()
{
    setModified(true);
}

void PxdDocument::sceneContentModified(const QList<QRectF> &)
{
}

// Keeps the flag, the mark in the window title and the main window's save action in step, so
// change m_modified only through here.
void PxdDocument::setModified(bool modified)
{
    m_modified = modified;
    setWindowModified(modified);
    if (m_mainWindow)
        m_mainWindow->updateSaveAction(this);
}

// --- closing -----------------------------------------------------------------------

void PxdDocument::closeEvent(QCloseEvent *event)
{
    // Discard goes on to the closing part below, while Cancel ignores the event and leaves
    // everything as it is.
    if (m_modified) {
        const QMessageBox::StandardButton answer = QMessageBox::warning(
            this, tr(PxdMainWindow::kProductName),
            tr("'%1' has been modified.\nDo you want to save your changes?").arg(documentTitle()),
            QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::NoButton);
        if (answer == QMessageBox::Cancel) {
            event->ignore();
            return;
        }
        // A store that failed keeps the document open with its changes.
        if (answer == QMessageBox::Save && !save()) {
            event->ignore();
            return;
        }
    }
    // The main window has to let go of the undo stack and of the names in the tree now, because
    // the accepted event leads to the deletion of the document and its stack.
    if (m_mainWindow) {
        m_mainWindow->detachUndoStack(m_undoStack);
        m_mainWindow->dataSourceTree()->clearDataSources();
        m_mainWindow->dataSourceTree()->clearVariables();
        m_mainWindow->documentClosed();
    }
    event->accept();
}
