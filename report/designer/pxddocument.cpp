// The document's frame: construction, the design sections, new and opened
// reports, the database store and closing.

#include "report/designer/pxddocument.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddesignarea.h"
#include "report/designer/pxddesignsection.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdruler.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdxmldefreader.h"
#include "report/designer/pxdxmldefwriter.h"

#include "report/engine/pagrexerror.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexreportoptions.h"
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

PxdDocument::PxdDocument(QWidget *parent)
    : QScrollArea(parent)
    , m_mainWindow(qobject_cast<PxdMainWindow *>(parent))
{
    m_undoStack = new QUndoStack(this);
    setAttribute(Qt::WA_DeleteOnClose);
    setBackgroundRole(QPalette::Dark);
    m_source = new PagrexSource;
    m_definition = new PxdDef(m_mainWindow, this, this);
    if (m_mainWindow)
        m_definition->setZintPath(m_mainWindow->zintPath());
    m_ruler = new PxdRuler(PxdRuler::Horizontal, this);
    m_ruler->setZeroOffset(PxdRuler::kThickness);
    m_ruler->move(0, 0);
    setViewportMargins(0, m_ruler->height() - 2, 0, 0);
    m_container = new QWidget;
    m_container->setBackgroundRole(QPalette::Window);
    auto *layout = new QVBoxLayout(m_container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    setWidget(m_container);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, &PxdDocument::slotHorizontalScroll);
}

PxdDocument::~PxdDocument()
{
    // The commands point into the scenes that go below.
    m_undoStack->clear();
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

QString PxdDocument::documentTitle() const
{
    return m_source->fileName();
}

QString PxdDocument::currentLanguage() const
{
    return m_definition->options().currentLanguage();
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

    QLayout *layout = m_container->layout();
    while (layout->count() > 0)
        delete layout->takeAt(0);
    std::sort(orders.begin(), orders.end());
    for (int order : qAsConst(orders)) {
        for (PxdDesignSection *ds : qAsConst(m_designSections)) {
            if (ds->sectionScene() && ds->sectionScene()->order() == order) {
                layout->addWidget(ds);
                break;
            }
        }
    }
    m_container->adjustSize();
    applyGridOptions();
    resizeRuler();
}

int PxdDocument::showSection(PagrexSection *section)
{
    auto *scene = qobject_cast<PxdSectionScene *>(section);
    if (!scene)
        return -1;
    if (PxdDesignSection *ds = designSectionOf(scene)) {
        fitDesignSection(ds);
        return scene->order();
    }
    auto *ds = new PxdDesignSection(m_mainWindow, this, m_container);
    ds->setSectionScene(scene);
    ds->show();
    fitDesignSection(ds);
    connect(ds, &PxdDesignSection::sectionResized, this, &PxdDocument::slotSectionResized);
    m_designSections.append(ds);
    return scene->order();
}

PxdDesignSection *PxdDocument::designSectionOf(const PagrexSection *section) const
{
    for (PxdDesignSection *ds : m_designSections) {
        if (section && ds->sectionScene() == section)
            return ds;
    }
    return nullptr;
}

PxdDesignSection *PxdDocument::currentDesignSection() const
{
    return m_currentDesignSection;
}

PxdSectionScene *PxdDocument::currentScene() const
{
    return m_currentScene;
}

void PxdDocument::setCurrentScene(PxdSectionScene *scene)
{
    m_currentScene = scene;
}

void PxdDocument::fitDesignSection(PxdDesignSection *ds)
{
    PxdSectionScene *scene = ds->sectionScene();
    if (!scene)
        return;
    const PagrexReportOptions &options = m_definition->options();
    double width = options.pageWidth() - options.leftMargin() - options.rightMargin();
    double height = scene->height();
    if (options.reportType() == PagrexReportOptions::Label && scene->type() == PagrexSection::Detail) {
        width = options.labelSize().width();
        height = options.labelSize().height();
    }
    ds->setSectionHeight(height);
    ds->setSectionWidth(width);
    ds->setSectionTitle(scene->title());
    scene->clearSelection();
}

void PxdDocument::applyPageSize()
{
    for (PxdDesignSection *ds : qAsConst(m_designSections))
        fitDesignSection(ds);
    if (m_mainWindow)
        m_mainWindow->setPropertyManagersDocument(this);
}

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
    m_firstSelectedItem = nullptr;
    m_designSections.removeOne(ds);
    delete ds;
}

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
    m_container->adjustSize();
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
        scene->setSnapXEnabled(m_mainWindow->isSnapToGrid());
        scene->setSnapYEnabled(m_mainWindow->isSnapToGrid());
        scene->setGridX(qMax(1, step.width()));
        scene->setGridY(qMax(1, step.height()));
        scene->invalidate(scene->sceneRect());
    }
}

void PxdDocument::applyCurrentTool()
{
    if (!m_mainWindow)
        return;
    const int mode = m_mainWindow->toolMode();
    if (mode != 0 && mode != 1)
        return;
    for (PxdDesignSection *ds : qAsConst(m_designSections)) {
        PxdDesignArea *area = ds->designArea();
        area->setDragMode(mode == 0 ? QGraphicsView::RubberBandDrag : QGraphicsView::NoDrag);
        area->viewport()->setCursor(mode == 0 ? Qt::ArrowCursor : Qt::CrossCursor);
    }
}

void PxdDocument::resizeRuler()
{
    m_ruler->resize(qMax(m_container->width(), width()), PxdRuler::kThickness);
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
    m_definition->setItemModels(m_mainWindow->itemModels());
    m_definition->setItemRenderers(m_mainWindow->itemRenderers());
    m_definition->setDataSources(m_mainWindow->dataSources());
}

void PxdDocument::markUnmodified()
{
    setModified(false);
}

void PxdDocument::newReport(const QString &name)
{
    takeSharedTables();
    m_source->setFileName(name);
    setWindowTitle(m_source->fileName() + QStringLiteral("[*]"));
    m_definition->options().setName(name);
    m_definition->createPageHeader();
    m_definition->addDetail();
    m_definition->createPageFooter();
    if (m_mainWindow) {
        m_definition->options().setDefaultFont(m_mainWindow->defaultFont());
        m_mainWindow->setPropertyManagersDocument(this);
    }
    markUnmodified();
    arrangeSections();
}

bool PxdDocument::loadThrough(const QString &)
{
    m_source->setReportDef(m_definition);
    PxdXMLDefReader reader(m_definition);
    return m_source->load(&reader);
}

void PxdDocument::finishLoad(const QString &title)
{
    // A loaded template starts a history of its own.
    m_undoStack->clear();
    arrangeSections();
    if (m_mainWindow)
        m_mainWindow->setPropertyManagersDocument(this);
    markUnmodified();
    QApplication::restoreOverrideCursor();
    setReportFileName(title);
}

bool PxdDocument::openFile(const QString &fileName)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    takeSharedTables();
    m_source->setSourceType(PagrexSource::FileSource);
    m_source->setFileName(fileName);
    if (!loadThrough(fileName)) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, tr(PxdMainWindow::kProductName), m_definition->error().message(), QMessageBox::Ok);
        return false;
    }
    m_fromFile = true;
    finishLoad(fileName);
    return true;
}

bool PxdDocument::openFromSource(PagrexSource *from)
{
    if (!from)
        return false;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    takeSharedTables();
    m_source->setFileName(from->fileName());
    m_source->setSourceType(PagrexSource::XmlTextSource);
    m_source->setXmlText(from->xmlText());
    if (!loadThrough(from->fileName())) {
        QApplication::restoreOverrideCursor();
        QMessageBox::warning(this, tr(PxdMainWindow::kProductName), m_definition->error().message(), QMessageBox::Ok);
        return false;
    }
    finishLoad(m_source->fileName());
    return true;
}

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

bool PxdDocument::storeInDatabase(PagrexSource *source)
{
    if (!source)
        return false;
    QApplication::setOverrideCursor(Qt::BusyCursor);
    const QString name = source->fileName();
    // A half-written text must not replace the stored template.
    if (!writeDefinition(source, PagrexSource::XmlTextSource))
        return false;
    QString error;
    const bool stored = storeReportTemplate(QLatin1String(ZlbProgramDataSource::kDefaultConnection), name,
                                            quint32(m_definition->showInKind()),
                                            quint32(m_definition->descriptionTransform()), source->xmlText(), &error);
    QApplication::restoreOverrideCursor();
    if (!stored) {
        QMessageBox::warning(this, tr(PxdMainWindow::kProductName), error);
        return false;
    }
    setReportFileName(name);
    return true;
}

bool PxdDocument::storeInDatabase()
{
    return storeInDatabase(m_source);
}

bool PxdDocument::saveToDatabase(const QString &)
{
    return storeInDatabase();
}

bool PxdDocument::save()
{
    return m_fromFile ? saveToFile() : storeInDatabase();
}

bool PxdDocument::saveToFile()
{
    QApplication::setOverrideCursor(Qt::BusyCursor);
    if (!writeDefinition(m_source, PagrexSource::FileSource))
        return false;
    QApplication::restoreOverrideCursor();
    setReportFileName(m_source->fileName());
    return true;
}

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

QString PxdDocument::definitionXml() const
{
    QString text;
    PxdXMLDefWriter writer(&text);
    writer.setDefinition(m_definition);
    writer.writeReport();
    return text;
}

// --- modified flag -------------------------------------------------------------------

void PxdDocument::setDocumentModified()
{
    setModified(true);
}

void PxdDocument::sceneContentModified(const QList<QRectF> &)
{
}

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
    if (m_mainWindow) {
        m_mainWindow->detachUndoStack(m_undoStack);
        m_mainWindow->dataSourceTree()->clearDataSources();
        m_mainWindow->dataSourceTree()->clearVariables();
        m_mainWindow->documentClosed();
    }
    event->accept();
}
