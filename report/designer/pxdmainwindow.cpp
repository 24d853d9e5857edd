/*
 * Runs the designer's main window: it builds docks, actions, menus and tool bars, then creates the
 * helper objects that handle tools, clipboard, connections, settings, templates, runs and dialogs.
 * Documents are widgets inside MDI subwindows, and both the document list and the active document
 * are read from the MDI area on demand rather than cached. When a subwindow is activated, the
 * actions, the undo group's active stack and the data source tree are brought in line with its
 * document. The construction order matters, because later steps use the docks, actions and helpers
 * made by earlier ones.
 */
#include "report/designer/pxdmainwindow.h"

#include "report/designer/pxdactionset.h"
#include "report/designer/pxdconnectiondialog.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddatasourcetreedockwidget.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddesignersettings.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxddocumentcommands.h"
#include "report/designer/pxditemclipboard.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdpreferencesdialog.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/designer/pxdreportruns.h"
#include "report/designer/pxdrunnerdialog.h"
#include "report/designer/pxdshapepropertymanager.h"
#include "report/designer/pxdsqlconnections.h"
#include "report/designer/pxdtemplateroutes.h"
#include "report/designer/pxdtestdatawindow.h"
#include "report/designer/pxdtextpropertymanager.h"

#include "report/engine/pagrexexpressionnames.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "platform/zlcsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalMapper>
#include <QStatusBar>
#include <QUndoGroup>

namespace {

// Shown in the window title and in the About box.
const char kProductVersion[] = "2.20.1";

} // namespace

PxdMainWindow::PxdMainWindow(QWidget *parent)
    : PxdBaseWindow(parent)
{
    // Created first because createParts hands it to the settings, the runs and the dialogs.
    m_pReportDef = new PagrexDef(this);
    m_propertyManagers.insert(QStringLiteral("pmtxt"), new PxdTextPropertyManager(this));
    m_propertyManagers.insert(QStringLiteral("pmshape"), new PxdShapePropertyManager(this));
    setWindowTitle(QStringLiteral("%1 %2 %3").arg(tr(kProductName), QLatin1String(kProductVersion), QString()));
    // The docks must exist before createMenus, which takes their toggle actions, and before
    // createParts, which passes on the data source tree.
    createDocks();
    createActions();
    actionSet->action(PxdActionSet::ShowGrid)->setChecked(m_options.gridvisible);
    QAction *geometryEditor = m_pPropertyEditor->toggleViewAction();
    geometryEditor->setText(tr("Geometry editor"));
    geometryEditor->setStatusTip(tr("Show geometry editor"));
    QAction *dataSourceManager = m_pDataSourceDock->toggleViewAction();
    dataSourceManager->setText(tr("Datasource manager"));
    dataSourceManager->setStatusTip(tr("Enable/Disable Datasource manager"));
    createMenus(geometryEditor, dataSourceManager);
    // Filled once now and again whenever the menu is about to open, so titles and check marks
    // match the documents at that moment.
    updateWindowMenu();
    connect(actionSet->menu(PxdActionSet::WindowMenu), &QMenu::aboutToShow, this, &PxdMainWindow::updateWindowMenu);
    if (PxdPropertyManager *text = propertyManager(QStringLiteral("pmtxt")))
        text->addToMenu(actionSet->menu(PxdActionSet::FormatMenu));
    createToolBars();
    if (PxdPropertyManager *text = propertyManager(QStringLiteral("pmtxt")))
        text->buildToolBar(actionSet->toolBar(PxdActionSet::TextPropertiesBar));
    if (PxdPropertyManager *shape = propertyManager(QStringLiteral("pmshape")))
        shape->buildToolBar(actionSet->toolBar(PxdActionSet::ShapePropertiesBar));
    createStatusBar();
    // Needs the selection action, the data source tree and the status bar, so it follows the steps
    // that build them.
    createParts();
    updateActions();
    readSettings();
    // Sets ShowGrid a second time, now from the options as they stand after readSettings, and
    // SnapGrid with it.
    applyGridActions();
    applyOptionsToDocuments();
    dataSourceTree()->updateParameters(m_pReportDef);
    // The tool is already the selection: only the action is switched on.
    QAction *selection = actionSet->action(PxdActionSet::Selection);
    if (!selection->isChecked())
        selection->setChecked(true);
}

PxdMainWindow::~PxdMainWindow()
{
    // An open preview goes with the window's children, after this part of
    // the window: its end must not reach back into the runs.
    const QList<PagrexPreviewWindow *> previews = findChildren<PagrexPreviewWindow *>();
    // The two null arguments are wildcards: all connections from the preview to the runs object
    // are cut, and its other connections stay.
    for (PagrexPreviewWindow *preview : previews)
        disconnect(preview, nullptr, m_runs.get(), nullptr);
    // Documents detach from the property managers as they go: they must go
    // while the managers' table still exists.
    qDeleteAll(mdiArea->subWindowList());
}

void PxdMainWindow::setConnectionInfo(const QString &serverId, const QByteArray &codecKey,
                                      const QString &connectionName)
{
    // Only keeps the values; no connection is opened here.
    m_sServerId = serverId;
    m_baCodecKey = codecKey;
    m_sConnectionName = connectionName;
}

// --- building ------------------------------------------------------------------

void PxdMainWindow::createDocks()
{
    m_pPropertyEditor = new PxdPropertyEditor(this);
    addDockWidget(Qt::RightDockWidgetArea, m_pPropertyEditor);
    m_pDataSourceDock = new PxdDataSourceTreeDockWidget(this);
    addDockWidget(Qt::RightDockWidgetArea, m_pDataSourceDock);
    const QStringList names = PagrexExpressionNames::systemVariableNames();
    for (const QString &name : names)
        dataSourceTree()->addSystemVariable(name);
}

void PxdMainWindow::createParts()
{
    // The order below follows the dependencies: the settings take the connections, the routes call
    // the settings, and the runs save through the routes.
    m_tools = std::make_unique<PxdItemTools>(actionSet->action(PxdActionSet::Selection));
    // The edit actions are refreshed even without an active document; the tool is applied only
    // when there is one.
    connect(m_tools.get(), &PxdItemTools::toolApplied, this, [this] {
        updateEditActions();
        if (PxdDocument *doc = activeDocument())
            doc->applyCurrentTool();
    });
    connect(m_tools.get(), &PxdItemTools::currentToolChanged, this, &PxdMainWindow::currentToolChanged);
    m_clipboard = std::make_unique<PxdItemClipboard>();
    m_connections = std::make_unique<PxdSqlConnections>();
    m_settings = std::make_unique<PxdDesignerSettings>(this, m_options, m_pReportDef, m_removedParameters,
                                                       dataSourceTree(), *m_connections);
    // The callbacks capture plain pointers to the settings and, further down, to the routes, so
    // these two objects must live as long as the callbacks can be called.
    PxdDesignerSettings *settings = m_settings.get();
    m_routes = std::make_unique<PxdTemplateRoutes>(
        *this, mdiArea, m_options, dataSourceTree(), statusBar(),
        [this, settings](const QString &fileName) {
            settings->addRecentFile(fileName);
            updateRecentFileActions();
        },
        this, *this);
    PxdTemplateRoutes *routes = m_routes.get();
    m_runs = std::make_unique<PxdReportRuns>(
        this, statusBar(), *this, m_pReportDef, m_options,
        [routes](PxdDocument *doc) { return routes->saveDocument(doc); }, [this] { return createReport(); });
    m_dialogs = std::make_unique<PxdReportDialogs>(*this, this, m_pReportDef, m_removedParameters, dataSourceTree());
    connect(dataSourceTree(), &QTreeWidget::itemDoubleClicked, m_dialogs.get(),
            &PxdReportDialogs::dataSourceTreeDoubleClick);
    m_commands = std::make_unique<PxdDocumentCommands>(*this);
}

// --- accessors ---------------------------------------------------------------

QHash<QString, PxdSqlConnection> &PxdMainWindow::sqlConnections()
{
    // Returns a reference, so a caller that edits the hash edits the shared table. It can be used
    // only after createParts has made m_connections.
    return m_connections->table();
}

bool PxdMainWindow::switchSqlConnection(const QString &name, bool open)
{
    return m_connections->switchConnection(name, open, this);
}

PxdPropertyManager *PxdMainWindow::propertyManager(const QString &key) const
{
    // An unknown key gives a null pointer, which is why the callers test the result.
    return m_propertyManagers.value(key, nullptr);
}

void PxdMainWindow::setPropertyManagersDocument(PxdDocument *document)
{
    for (PxdPropertyManager *manager : qAsConst(m_propertyManagers)) {
        if (!manager)
            continue;
        // The document is set first, so the reset to defaults happens with the new document
        // already in place.
        manager->setDocument(document);
        manager->resetToDefaults();
    }
}

bool PxdMainWindow::isPropertyEditorVisible() const
{
    // A docked panel counts as not visible while the main window is hidden, so this is false
    // before the window is first shown.
    return m_pPropertyEditor && m_pPropertyEditor->isVisible();
}

PxdDataSourceTree *PxdMainWindow::dataSourceTree() const
{
    // The tree is reached through the dock, so this works only once createDocks has run.
    return m_pDataSourceDock->tree();
}

QFont PxdMainWindow::defaultFont() const
{
    return QFont(m_options.defaultfontfamily, m_options.defaultfontpointsize);
}

// --- documents -------------------------------------------------------------------

QList<PxdDocument *> PxdMainWindow::documents() const
{
    // The list follows creation order, not stacking order. A subwindow whose widget is not a
    // document leaves a null entry, so callers must test the entries.
    QList<PxdDocument *> list;
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows)
        list << qobject_cast<PxdDocument *>(window->widget());
    return list;
}

PxdDocument *PxdMainWindow::activeDocument() const
{
    // The result is null both when no subwindow is active and when the active one holds something
    // other than a document, so one test covers both cases.
    QMdiSubWindow *window = mdiArea->activeSubWindow();
    return window ? qobject_cast<PxdDocument *>(window->widget()) : nullptr;
}

PxdDocument *PxdMainWindow::createDocument()
{
    // The new document has no subwindow yet and is not in the undo group; addDocument does both.
    auto *doc = new PxdDocument(this);
    doc->definition()->setContextText(m_options.templatedir);
    return doc;
}

void PxdMainWindow::addDocument(PxdDocument *doc)
{
    undoGroup->addStack(doc->undoStack());
    // addSubWindow wraps the document in a new subwindow, which becomes its parent; setSubWindow
    // then gives the document the way back to it.
    QMdiSubWindow *window = mdiArea->addSubWindow(doc);
    doc->setSubWindow(window);
    // A document counts as unmodified once added, whatever was done to fill it before.
    doc->setModified(false);
    window->resize(700, 500);
    updateEditActions();
}

void PxdMainWindow::deleteDocument(PxdDocument *doc)
{
    if (!doc)
        return;
    // The stack is fetched through the document, so it has to leave the group before the document
    // is deleted.
    undoGroup->removeStack(doc->undoStack());
    // subWindowList returns a list of its own, so taking a window out of the area does not disturb
    // the loop.
    for (QMdiSubWindow *window : mdiArea->subWindowList()) {
        if (window->widget() == doc) {
            // removeSubWindow takes the window out of the area but does not delete it, hence
            // deleteLater. The document is still the window's child at this point; deleting it
            // directly below detaches it, so the later deletion of the window does not free it
            // twice.
            mdiArea->removeSubWindow(window);
            window->deleteLater();
        }
    }
    delete doc;
}

void PxdMainWindow::detachUndoStack(QUndoStack *stack)
{
    // Unlike deleteDocument, this leaves the document and its subwindow alone.
    undoGroup->removeStack(stack);
}

void PxdMainWindow::documentClosed()
{
    // The flags are reset only when no subwindow is left, so the closed window must already be out
    // of the list when this is called.
    if (mdiArea->subWindowList().isEmpty())
        PxdDataSourceTree::resetDataSourceFlags(m_pReportDef);
}

void PxdMainWindow::documentActivated(QMdiSubWindow *subWindow)
{
    // Qt passes null when no subwindow is active any more, for example after the last one has
    // closed. The tree then loses its definition, and updateActions switches off what needs a
    // document.
    if (!subWindow) {
        PxdDataSourceTree::resetDataSourceFlags(m_pReportDef);
        dataSourceTree()->setDefinition(nullptr);
        updateActions();
        return;
    }
    if (PxdDocument *doc = qobject_cast<PxdDocument *>(subWindow->widget())) {
        updateActions();
        doc->updateDataSourceTree(dataSourceTree(), true, true, false, false);
    }
}

void PxdMainWindow::applyOptionsToDocuments()
{
    const QList<PxdDocument *> docs = documents();
    for (PxdDocument *doc : docs) {
        if (doc)
            doc->applyGridOptions();
    }
}

void PxdMainWindow::runReport(int outputKind, PxdDocument *document, const QStringList &batchFiles,
                              const QString &pageRange)
{
    // A null document stands for the active one; if there is none either, null is passed on to
    // run.
    m_runs->run(outputKind, document ? document : activeDocument(), batchFiles, pageRange);
}

// --- actions -------------------------------------------------------------------

void PxdMainWindow::updateActions()
{
    PxdDocument *doc = activeDocument();
    const bool hasDoc = doc != nullptr;
    actionSet->action(PxdActionSet::Save)->setEnabled(hasDoc && doc->isModified());
    actionSet->setEnabled({PxdActionSet::PageSettings, PxdActionSet::DataSources, PxdActionSet::Details,
                           PxdActionSet::Variables, PxdActionSet::Scripts, PxdActionSet::RunReport,
                           PxdActionSet::RunPreview, PxdActionSet::RunPrinter, PxdActionSet::EditItem,
                           PxdActionSet::EditSection, PxdActionSet::Paste, PxdActionSet::RunQtPreview,
                           PxdActionSet::RunPdf, PxdActionSet::RunSvg, PxdActionSet::RunImage, PxdActionSet::RunText,
                           PxdActionSet::RunHtml, PxdActionSet::RunExcel},
                          hasDoc);
    // The submenu is greyed through its menuAction, the entry that stands for it in the parent
    // menu.
    actionSet->menu(PxdActionSet::RunToMenu)->menuAction()->setEnabled(hasDoc);
    actionSet->setEnabled({PxdActionSet::Cut, PxdActionSet::Copy}, false);
    actionSet->setEnabled({PxdActionSet::CloseWindow, PxdActionSet::CloseAll, PxdActionSet::Tile,
                           PxdActionSet::Cascade, PxdActionSet::NextWindow, PxdActionSet::PreviousWindow},
                          hasDoc);
    actionSet->action(PxdActionSet::WindowSeparator)->setVisible(hasDoc);
    // Runs last, so it has the final say on Cut, Copy and Paste, which it enables whenever a
    // document is active.
    updateEditActions();
}

void PxdMainWindow::updateEditActions()
{
    PxdDocument *doc = activeDocument();
    const bool hasDoc = doc != nullptr;
    // Undo and redo follow the active document. With a null stack the group has nothing to act on.
    undoGroup->setActiveStack(hasDoc ? doc->undoStack() : nullptr);
    actionSet->setEnabled({PxdActionSet::ZoomIn, PxdActionSet::ZoomOut, PxdActionSet::ZoomOne,
                           PxdActionSet::BringToFront, PxdActionSet::MoveToBack, PxdActionSet::MoveForwards,
                           PxdActionSet::MoveBackwards, PxdActionSet::AlignLeft, PxdActionSet::AlignRight,
                           PxdActionSet::AlignHCenter, PxdActionSet::AlignVCenter, PxdActionSet::AlignTop,
                           PxdActionSet::AlignBottom, PxdActionSet::SameWidth, PxdActionSet::SameHeight,
                           PxdActionSet::Copy, PxdActionSet::Paste, PxdActionSet::Cut, PxdActionSet::Lock,
                           PxdActionSet::Unlock},
                          hasDoc);
    // Disabling the group disables the tool actions in it in one step.
    actionSet->toolGroup()->setEnabled(hasDoc);
    if (PxdPropertyManager *text = propertyManager(QStringLiteral("pmtxt")))
        text->setEnabled(hasDoc);
}

void PxdMainWindow::updateSaveAction(PxdDocument *doc)
{
    // Goes by the document passed in, not the active one; null switches Save off.
    actionSet->action(PxdActionSet::Save)->setEnabled(doc && doc->isModified());
}

void PxdMainWindow::updateWindowMenu()
{
    QMenu *menu = actionSet->menu(PxdActionSet::WindowMenu);
    QAction *separator = actionSet->action(PxdActionSet::WindowSeparator);
    // clear deletes the actions the menu owns and shows nowhere else, such as the window entries
    // of the last fill, and the signal mapper forgets a deleted action by itself. The actions of
    // the action set are used again, so they are added back below.
    menu->clear();
    menu->addActions({actionSet->action(PxdActionSet::CloseWindow), actionSet->action(PxdActionSet::CloseAll)});
    menu->addSeparator();
    menu->addActions({actionSet->action(PxdActionSet::Tile), actionSet->action(PxdActionSet::Cascade)});
    menu->addSeparator();
    menu->addActions(
        {actionSet->action(PxdActionSet::NextWindow), actionSet->action(PxdActionSet::PreviousWindow), separator});
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    // Hidden when no window entries follow it, so the menu does not end in a stray line.
    separator->setVisible(!windows.isEmpty());
    for (int i = 0; i < windows.size(); ++i) {
        auto *doc = qobject_cast<PxdDocument *>(windows.at(i)->widget());
        const QString title = doc ? doc->documentTitle() : windows.at(i)->windowTitle();
        // The first nine entries get a mnemonic, which is a single character: a title "Bill" at
        // index 0 reads "&1 Bill", at index 9 "10 Bill". The number is filled in before the title,
        // so a placeholder inside a title is not replaced.
        const QString text = i < 9 ? tr("&%1 %2").arg(i + 1).arg(title) : tr("%1 %2").arg(i + 1).arg(title);
        QAction *action = menu->addAction(text);
        action->setCheckable(true);
        // The test of doc keeps a window without a document unchecked when no document is active,
        // as both pointers would then be null and equal.
        action->setChecked(doc && doc == activeDocument());
        // The mapper turns a click on any of these entries into one signal that carries the
        // subwindow. qOverload picks the map slot without arguments, since there is a second one.
        connect(action, &QAction::triggered, windowMapper, qOverload<>(&QSignalMapper::map));
        windowMapper->setMapping(action, windows.at(i));
    }
}

void PxdMainWindow::applyGridActions()
{
    // setChecked emits toggled on a change but not triggered, so handlers of triggered do not run
    // from here.
    actionSet->action(PxdActionSet::ShowGrid)->setChecked(m_options.gridvisible);
    actionSet->action(PxdActionSet::SnapGrid)->setChecked(m_options.snaptogrid);
}

// --- window dialogs --------------------------------------------------------------

void PxdMainWindow::optionsDialog()
{
    PxdPreferencesDialog dialog(this);
    dialog.loadOptions(m_options);
    prepareDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Reached only after OK. The new options go to the grid actions and the open documents first
    // and are then saved at once, not just when the window closes.
    dialog.storeOptions(m_options);
    applyGridActions();
    applyOptionsToDocuments();
    QSettings settings = ZlcSettings::store();
    m_options.save(settings);
}

void PxdMainWindow::runReportDialog()
{
    PxdDocument *doc = activeDocument();
    if (!doc)
        return;
    // An unmodified document goes straight to the dialog. For a modified one, a save that returns
    // false ends the action before the dialog is made.
    if (doc->isModified() && !m_routes->save())
        return;
    PxdRunnerDialog dialog(this, doc, this);
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.readSelection();
}

void PxdMainWindow::connectDB()
{
    PxdConnectionDialog dialog(this, this);
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
}

void PxdMainWindow::testDataEditor()
{
    // Without a parent and with no pointer kept, the window must delete itself on close. It does
    // not block, and a further call opens another one.
    auto *window = new PxdTestDataWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void PxdMainWindow::about()
{
    // Passing the four texts in one arg call replaces the markers in a single pass, so a marker
    // inside a translated text is left as it is.
    QMessageBox::about(this, tr("About"),
                       QStringLiteral("<h3>%1 %2 </h3><p>%3</p><p>%4</p>")
                           .arg(tr(kProductName), QLatin1String(kProductVersion),
                                tr("Application for designing Pagrex files"),
                                tr("Part of Stalwen Manager by Kelvaro.")));
}

// --- closing -------------------------------------------------------------------

void PxdMainWindow::closeEvent(QCloseEvent *event)
{
    mdiArea->closeAllSubWindows();
    // A document whose close was refused keeps the window open.
    if (!mdiArea->subWindowList().isEmpty()) {
        event->ignore();
        return;
    }
    // The settings are written only once no document window is left, and aboutToClose goes out
    // last, after the event has been accepted.
    writeSettings();
    event->accept();
    emit aboutToClose();
}
