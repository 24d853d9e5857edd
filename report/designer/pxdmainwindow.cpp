#include "report/designer/pxdmainwindow.h"

#include "report/designer/pxdconnectiondialog.h"
#include "report/designer/pxddatasourcedialog.h"
#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddatasourcetreedockwidget.h"
#include "report/designer/pxddetaildialog.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxdgroupdialog.h"
#include "report/designer/pxditemarranger.h"
#include "report/designer/pxditemclipboard.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdpagedialog.h"
#include "report/designer/pxdparametereditor.h"
#include "report/designer/pxdpreferencesdialog.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdrunnerdialog.h"
#include "report/designer/pxdscriptdialog.h"
#include "report/designer/pxdsetzonedialog.h"
#include "report/designer/pxdshapepropertymanager.h"
#include "report/designer/pxdtestdatawindow.h"
#include "report/designer/pxdtextpropertymanager.h"
#include "report/designer/pxdvariabledialog.h"

#include "report/engine/pagrex.h"
#include "report/engine/pagrexevaluator.h"
#include "report/engine/pagrexgroup.h"
#include "report/engine/pagrexpreviewwindow.h"
#include "platform/zlcsettings.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QDialog>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMessageBox>
#include <QSettings>
#include <QSignalMapper>
#include <QTreeWidgetItem>
#include <QUndoGroup>

namespace {

const char kProductVersion[] = "2.20.1";

// Tree item types of the data-source tree that open a dialog.
constexpr int kTreeDataSource = 1;
constexpr int kTreeVariable = 5;
constexpr int kTreeParameter = 9;

// The first custom type id that chooses the field tool, and the end of the range.
constexpr int kCustomFieldTypeFirst = 1000;
constexpr int kCustomTypeEnd = 2000;

} // namespace

PxdMainWindow::PxdMainWindow(QWidget *parent)
    : PxdBaseWindow(parent)
    , m_clipboard(std::make_unique<PxdItemClipboard>())
{
    m_pReportDef = new PagrexDef(this);
    m_propertyManagers.insert(QStringLiteral("pmtxt"), new PxdTextPropertyManager(this));
    m_propertyManagers.insert(QStringLiteral("pmshape"), new PxdShapePropertyManager(this));
    setWindowTitle(QStringLiteral("%1 %2 %3").arg(tr(kProductName), QLatin1String(kProductVersion), QString()));
    createDocks();
    createActions();
    createMenus();
    createToolBars();
    createStatusBar();
    updateActions();
    readSettings();
    dataSourceTree()->updateParameters(m_pReportDef);
    // The tool is already the selection: only the action is switched on.
    m_nToolMode = 0;
    m_nCurrentTool = SelectionTool;
    m_nCustomTypeId = 0;
    if (!arrowAct->isChecked())
        arrowAct->setChecked(true);
}

PxdMainWindow::~PxdMainWindow()
{
    // An open preview goes with the window's children, after this part of
    // the window: its end must not reach back into it.
    const QList<PagrexPreviewWindow *> previews = findChildren<PagrexPreviewWindow *>();
    for (PagrexPreviewWindow *preview : previews)
        disconnect(preview, nullptr, this, nullptr);
    // Documents detach from the property managers as they go: they must go
    // while the managers' table still exists.
    qDeleteAll(mdiArea->subWindowList());
}

void PxdMainWindow::setConnectionInfo(const QString &serverId, const QByteArray &codecKey,
                                      const QString &connectionName)
{
    m_sServerId = serverId;
    m_baCodecKey = codecKey;
    m_sConnectionName = connectionName;
}

// --- accessors ---------------------------------------------------------------

PxdPropertyManager *PxdMainWindow::propertyManager(const QString &key) const
{
    return m_propertyManagers.value(key, nullptr);
}

void PxdMainWindow::setPropertyManagersDocument(PxdDocument *document)
{
    for (PxdPropertyManager *manager : qAsConst(m_propertyManagers)) {
        if (!manager)
            continue;
        manager->setDocument(document);
        manager->resetToDefaults();
    }
}

bool PxdMainWindow::isPropertyEditorVisible() const
{
    return m_pPropertyEditor && m_pPropertyEditor->isVisible();
}

PxdDataSourceTree *PxdMainWindow::dataSourceTree() const
{
    return m_pDataSourceDock->tree();
}

QFont PxdMainWindow::defaultFont() const
{
    return QFont(m_options.defaultfontfamily, m_options.defaultfontpointsize);
}

QList<PxdDocument *> PxdMainWindow::documents() const
{
    QList<PxdDocument *> list;
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    for (QMdiSubWindow *window : windows)
        list << qobject_cast<PxdDocument *>(window->widget());
    return list;
}

PxdDocument *PxdMainWindow::activeDocument() const
{
    QMdiSubWindow *window = mdiArea->activeSubWindow();
    return window ? qobject_cast<PxdDocument *>(window->widget()) : nullptr;
}

// --- building ------------------------------------------------------------------

void PxdMainWindow::createDocks()
{
    m_pPropertyEditor = new PxdPropertyEditor(this);
    addDockWidget(Qt::RightDockWidgetArea, m_pPropertyEditor);
    m_pDataSourceDock = new PxdDataSourceTreeDockWidget(this);
    addDockWidget(Qt::RightDockWidgetArea, m_pDataSourceDock);
    const QStringList names = PagrexEvaluator::systemVariableNames();
    for (const QString &name : names)
        dataSourceTree()->addSystemVariable(name);
    connect(dataSourceTree(), &QTreeWidget::itemDoubleClicked, this, &PxdMainWindow::dataSourceTreeDoubleClick);
}

void PxdMainWindow::createActions()
{
    PxdBaseWindow::createActions();
    showGridAct->setChecked(m_options.gridvisible);
    geometryEditorAct = m_pPropertyEditor->toggleViewAction();
    geometryEditorAct->setText(tr("Geometry editor"));
    geometryEditorAct->setStatusTip(tr("Show geometry editor"));
    dataSourceManagerAct = m_pDataSourceDock->toggleViewAction();
    dataSourceManagerAct->setText(tr("Datasource manager"));
    dataSourceManagerAct->setStatusTip(tr("Enable/Disable Datasource manager"));
}

void PxdMainWindow::createMenus()
{
    PxdBaseWindow::createMenus();
    if (PxdPropertyManager *text = propertyManager(QStringLiteral("pmtxt")))
        text->addToMenu(formatMenu);
}

void PxdMainWindow::createToolBars()
{
    PxdBaseWindow::createToolBars();
    if (PxdPropertyManager *text = propertyManager(QStringLiteral("pmtxt")))
        text->buildToolBar(textPropertiesToolBar);
    if (PxdPropertyManager *shape = propertyManager(QStringLiteral("pmshape")))
        shape->buildToolBar(shapePropertiesToolBar);
}

// --- tools -----------------------------------------------------------------------

void PxdMainWindow::selectTool(int tool, int mode)
{
    m_nToolMode = mode;
    m_nCurrentTool = tool;
    m_nCustomTypeId = 0;
    toolChanged();
}

void PxdMainWindow::toolChanged()
{
    updateEditActions();
    if (PxdDocument *doc = activeDocument())
        doc->applyCurrentTool();
    if (m_nCurrentTool != m_nPreviousTool)
        emit currentToolChanged();
    m_nPreviousTool = m_nCurrentTool;
    m_nPreviousToolMode = m_nToolMode;
}

void PxdMainWindow::activate_Arrow()
{
    m_nToolMode = 0;
    m_nCurrentTool = SelectionTool;
    m_nCustomTypeId = 0;
    if (!arrowAct->isChecked())
        arrowAct->setChecked(true);
    toolChanged();
}

void PxdMainWindow::activate_Label() { selectTool(LabelTool, 1); }
void PxdMainWindow::activate_Text() { selectTool(TextTool, 1); }
void PxdMainWindow::activate_Field() { selectTool(FieldTool, 1); }
void PxdMainWindow::activate_Line() { selectTool(LineTool, 1); }
void PxdMainWindow::activate_Rect() { selectTool(RectangleTool, 1); }
void PxdMainWindow::activate_Ellipse() { selectTool(EllipseTool, 1); }
void PxdMainWindow::activate_Img() { selectTool(ImageTool, 1); }
void PxdMainWindow::activate_Barcode() { selectTool(BarcodeTool, 1); }
void PxdMainWindow::activate_Graph() { selectTool(GraphTool, 1); }
void PxdMainWindow::activate_CrossTab() { selectTool(CrossTabTool, 1); }
void PxdMainWindow::activate_Chart() { selectTool(ChartTool, 1); }
void PxdMainWindow::activate_Table() { selectTool(TableTool, 1); }

void PxdMainWindow::activateCustomAction(int typeID)
{
    if (typeID >= kCustomTypeEnd)
        return;
    m_nCurrentTool = typeID < kCustomFieldTypeFirst ? GraphTool : FieldTool;
    m_nToolMode = 1;
    m_nCustomTypeId = typeID;
    toolChanged();
}

// --- actions -------------------------------------------------------------------

void PxdMainWindow::updateActions()
{
    PxdDocument *doc = activeDocument();
    const bool hasDoc = doc != nullptr;
    saveAct->setEnabled(hasDoc && doc->isModified());
    for (QAction *action : {pageSettingsAct, dataSourcesAct, detailsAct, variablesAct, scriptsAct, runReportAct,
                            runPreviewAct, runPrintAct, editItemAct, editSectionAct, pasteAct, runQtPreviewAct,
                            runPdfAct, runSvgAct, runImageAct, runTextAct, runHtmlAct, runExcelAct,
                            runToMenu->menuAction()})
        action->setEnabled(hasDoc);
    cutAct->setEnabled(false);
    copyAct->setEnabled(false);
    for (QAction *action : {closeAct, closeAllAct, tileAct, cascadeAct, nextAct, previousAct})
        action->setEnabled(hasDoc);
    separatorAct->setVisible(hasDoc);
    updateEditActions();
}

void PxdMainWindow::updateEditActions()
{
    PxdDocument *doc = activeDocument();
    const bool hasDoc = doc != nullptr;
    undoGroup->setActiveStack(hasDoc ? doc->undoStack() : nullptr);
    for (QAction *action : {zoomInAct, zoomOutAct, zoomOneAct, frontAct, backAct, forwardsAct, backwardsAct,
                            alignLeftAct, alignRightAct, alignHCenterAct, alignVCenterAct, alignTopAct,
                            alignBottomAct, sameWidthAct, sameHeightAct, copyAct, pasteAct, cutAct, lockAct,
                            unlockAct})
        action->setEnabled(hasDoc);
    toolGroup->setEnabled(hasDoc);
    if (PxdPropertyManager *text = propertyManager(QStringLiteral("pmtxt")))
        text->setEnabled(hasDoc);
}

void PxdMainWindow::updateSaveAction(PxdDocument *doc)
{
    saveAct->setEnabled(doc && doc->isModified());
}

void PxdMainWindow::documentActivated(QMdiSubWindow *subWindow)
{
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

void PxdMainWindow::documentClosed()
{
    if (mdiArea->subWindowList().isEmpty())
        PxdDataSourceTree::resetDataSourceFlags(m_pReportDef);
}

PxdDocument *PxdMainWindow::createDocument()
{
    auto *doc = new PxdDocument(this);
    doc->definition()->setContextText(m_options.templatedir);
    return doc;
}

Pagrex *PxdMainWindow::createReport()
{
    return new Pagrex(this);
}

void PxdMainWindow::addDocument(PxdDocument *doc)
{
    undoGroup->addStack(doc->undoStack());
    QMdiSubWindow *window = mdiArea->addSubWindow(doc);
    doc->setSubWindow(window);
    doc->setModified(false);
    window->resize(700, 500);
    updateEditActions();
}

void PxdMainWindow::detachUndoStack(QUndoStack *stack)
{
    undoGroup->removeStack(stack);
}

void PxdMainWindow::deleteDocument(PxdDocument *doc)
{
    if (!doc)
        return;
    undoGroup->removeStack(doc->undoStack());
    for (QMdiSubWindow *window : mdiArea->subWindowList()) {
        if (window->widget() == doc) {
            mdiArea->removeSubWindow(window);
            window->deleteLater();
        }
    }
    delete doc;
}

void PxdMainWindow::updateWindowMenu()
{
    windowMenu->clear();
    windowMenu->addActions({closeAct, closeAllAct});
    windowMenu->addSeparator();
    windowMenu->addActions({tileAct, cascadeAct});
    windowMenu->addSeparator();
    windowMenu->addActions({nextAct, previousAct, separatorAct});
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList(QMdiArea::CreationOrder);
    separatorAct->setVisible(!windows.isEmpty());
    for (int i = 0; i < windows.size(); ++i) {
        auto *doc = qobject_cast<PxdDocument *>(windows.at(i)->widget());
        const QString title = doc ? doc->documentTitle() : windows.at(i)->windowTitle();
        const QString text = i < 9 ? tr("&%1 %2").arg(i + 1).arg(title) : tr("%1 %2").arg(i + 1).arg(title);
        QAction *action = windowMenu->addAction(text);
        action->setCheckable(true);
        action->setChecked(doc && doc == activeDocument());
        connect(action, &QAction::triggered, windowMapper, qOverload<>(&QSignalMapper::map));
        windowMapper->setMapping(action, windows.at(i));
    }
}

void PxdMainWindow::applyGridActions()
{
    showGridAct->setChecked(m_options.gridvisible);
    snapGridAct->setChecked(m_options.snaptogrid);
}

void PxdMainWindow::applyOptionsToDocuments()
{
    const QList<PxdDocument *> docs = documents();
    for (PxdDocument *doc : docs) {
        if (doc)
            doc->applyGridOptions();
    }
}

void PxdMainWindow::showGrid()
{
    if (showGridAct->isChecked() != m_options.gridvisible)
        m_options.gridvisible = showGridAct->isChecked();
    applyOptionsToDocuments();
}

void PxdMainWindow::snapToGrid()
{
    if (snapGridAct->isChecked() != m_options.snaptogrid)
        m_options.snaptogrid = snapGridAct->isChecked();
    applyOptionsToDocuments();
}

void PxdMainWindow::showPropEdit()
{
    if (m_pPropertyEditor->isVisible()) {
        m_pPropertyEditor->hide();
        return;
    }
    m_pPropertyEditor->show();
    if (PxdDocument *doc = activeDocument())
        doc->showInPropertyEditor();
}

void PxdMainWindow::testDataEditor()
{
    auto *window = new PxdTestDataWindow(nullptr);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

void PxdMainWindow::about()
{
    QMessageBox::about(this, tr("About"),
                       QStringLiteral("<h3>%1 %2 </h3><p>%3</p><p>%4</p>")
                           .arg(tr(kProductName), QLatin1String(kProductVersion),
                                tr("Application for designing Pagrex files"),
                                tr("Part of Stalwen Manager by Kelvaro.")));
}

// --- document commands -----------------------------------------------------------

void PxdMainWindow::onDocument(void (PxdDocument::*step)())
{
    if (PxdDocument *doc = activeDocument())
        (doc->*step)();
}

void PxdMainWindow::saveClipboard()
{
    if (PxdDocument *doc = activeDocument())
        QApplication::clipboard()->setText(doc->definitionXml());
}

void PxdMainWindow::editItem()
{
    if (PxdDocument *doc = activeDocument())
        doc->itemEdit(doc->arranger()->firstSelectedItem());
}

void PxdMainWindow::editSection()
{
    if (PxdDocument *doc = activeDocument())
        doc->editSection(doc->currentScene());
}

void PxdMainWindow::languageChangeByAction(QAction *action)
{
    PxdDocument *doc = activeDocument();
    if (doc && action)
        doc->setLanguage(action->data().toString());
}

void PxdMainWindow::cut() { onDocument(&PxdDocument::cut); }
void PxdMainWindow::copy() { onDocument(&PxdDocument::copy); }
void PxdMainWindow::paste() { onDocument(&PxdDocument::paste); }

void PxdMainWindow::zoomIn()
{
    if (PxdDocument *doc = activeDocument())
        doc->zoom(0);
}

void PxdMainWindow::zoomOut()
{
    if (PxdDocument *doc = activeDocument())
        doc->zoom(1);
}

void PxdMainWindow::zoomOne()
{
    if (PxdDocument *doc = activeDocument())
        doc->zoom(2);
}

void PxdMainWindow::onArranger(void (PxdItemArranger::*step)())
{
    if (PxdDocument *doc = activeDocument())
        (doc->arranger()->*step)();
}

void PxdMainWindow::lock()
{
    if (PxdDocument *doc = activeDocument())
        doc->arranger()->setSelectedItemsLocked(true);
}

void PxdMainWindow::unlock()
{
    if (PxdDocument *doc = activeDocument())
        doc->arranger()->setSelectedItemsLocked(false);
}

void PxdMainWindow::alignFront() { onArranger(&PxdItemArranger::bringToFront); }
void PxdMainWindow::alignBack() { onArranger(&PxdItemArranger::sendToBack); }
void PxdMainWindow::alignLeft() { onArranger(&PxdItemArranger::alignLeft); }
void PxdMainWindow::alignRight() { onArranger(&PxdItemArranger::alignRight); }
void PxdMainWindow::alignHCenter() { onArranger(&PxdItemArranger::alignHCenter); }
void PxdMainWindow::alignTop() { onArranger(&PxdItemArranger::alignTop); }
void PxdMainWindow::alignBottom() { onArranger(&PxdItemArranger::alignBottom); }
void PxdMainWindow::alignVCenter() { onArranger(&PxdItemArranger::alignVCenter); }
void PxdMainWindow::alignSameWidth() { onArranger(&PxdItemArranger::alignSameWidth); }
void PxdMainWindow::alignSameHeight() { onArranger(&PxdItemArranger::alignSameHeight); }

// --- dialogs -------------------------------------------------------------------

// A report dialog for the active document, built on the stack, applied only
// when accepted.
template <typename Dialog>
void PxdMainWindow::runDocumentDialog(const std::function<void(Dialog &)> &before,
                                      const std::function<void(Dialog &)> &onRejected)
{
    PxdDocument *doc = activeDocument();
    if (!doc)
        return;
    Dialog dialog(doc, this);
    if (before)
        before(dialog);
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
    else if (onRejected)
        onRejected(dialog);
}

void PxdMainWindow::detailsDialog()
{
    runDocumentDialog<PxdDetailDialog>({}, {});
}

void PxdMainWindow::pageSettingsDialog()
{
    runDocumentDialog<PxdPageDialog>({}, {});
}

void PxdMainWindow::variablesDialog()
{
    runDocumentDialog<PxdVariableDialog>(
        [this](PxdVariableDialog &dialog) { dialog.selectVariable(m_sCurrentVariableId); },
        [](PxdVariableDialog &dialog) { dialog.deleteTemporaryVariables(); });
}

void PxdMainWindow::dataSourcesDialog()
{
    runDocumentDialog<PxdDataSourceDialog>(
        [this](PxdDataSourceDialog &dialog) { dialog.selectDataSource(m_sCurrentDataSourceId); },
        [](PxdDataSourceDialog &dialog) { dialog.deleteTemporarySources(); });
}

void PxdMainWindow::openDetailDialog(PxdDocument *doc, PxdSectionScene *detail)
{
    if (!doc)
        return;
    PxdDetailDialog dialog(doc, detail, this);
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
}

void PxdMainWindow::openGroupDialog(PxdDocument *doc, PxdSectionScene *groupSection)
{
    if (!doc || !groupSection || !groupSection->group())
        return;
    PxdGroupDialog dialog(doc, groupSection->group()->detail(), this);
    dialog.selectGroup(groupSection->group());
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
    else
        dialog.deleteTemporaryGroups();
}

void PxdMainWindow::optionsDialog()
{
    PxdPreferencesDialog dialog(this);
    dialog.loadOptions(m_options);
    prepareDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    dialog.storeOptions(m_options);
    applyGridActions();
    applyOptionsToDocuments();
    QSettings settings = ZlcSettings::store();
    m_options.save(settings);
}

void PxdMainWindow::setZones()
{
    PxdDocument *doc = activeDocument();
    if (!doc || !doc->currentScene() || doc->currentScene()->selectedReportItems().isEmpty())
        return;
    PxdSetZoneDialog dialog(this);
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        doc->setZoneOfSelectedItems(dialog.zoneId());
}

void PxdMainWindow::editParameters()
{
    QDialog dialog(this);
    dialog.setObjectName(QStringLiteral("PxdParameterDialogUI"));
    dialog.setWindowTitle(tr("Parameters"));
    dialog.resize(559, 300);
    auto *layout = new QHBoxLayout(&dialog);
    layout->setObjectName(QStringLiteral("horizontalLayout"));
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Vertical, &dialog);
    buttons->setObjectName(QStringLiteral("buttonBox"));
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto *editor = new PxdParameterEditor(m_pReportDef, &m_removedParameters, &dialog);
    layout->insertWidget(0, editor, 1);
    editor->setParameters();
    editor->selectParameter(m_sCurrentParameterName);
    prepareDialog(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return;
    editor->storeParameters();
    dataSourceTree()->updateParameters(m_pReportDef);
}

void PxdMainWindow::editScripts()
{
    PxdDocument *doc = activeDocument();
    if (!doc)
        return;
    PxdScriptDialog dialog(doc, this);
    prepareDialog(&dialog);
    if (dialog.exec() == QDialog::Accepted)
        dialog.applyChanges();
}

void PxdMainWindow::runReportDialog()
{
    PxdDocument *doc = activeDocument();
    if (!doc)
        return;
    if (doc->isModified() && !save())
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

void PxdMainWindow::dataSourceTreeDoubleClick(QTreeWidgetItem *item, int column)
{
    if (!item || column != 0)
        return;
    switch (item->type()) {
    case kTreeDataSource:
        m_sCurrentDataSourceId = item->text(0);
        dataSourcesDialog();
        break;
    case kTreeVariable:
        m_sCurrentVariableId = item->text(0);
        variablesDialog();
        break;
    case kTreeParameter:
        m_sCurrentParameterName = item->text(0);
        editParameters();
        break;
    default:
        break;
    }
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
    writeSettings();
    event->accept();
    emit aboutToClose();
}
