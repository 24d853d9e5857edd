/*
 * Sets up the window frame in stages and routes actions to slots. The constructor makes the MDI
 * area and the signal mappers, so the later stages can connect to them. createActions then makes
 * the undo group and the action set, which createMenus and createToolBars dereference, so it has
 * to run before both. From then on a triggered action calls a virtual slot on this object, or goes
 * straight to the MDI area, the window or the application. createMenus also stores the two dock
 * actions that dockWindowVisible compares its sender with.
 */
#include "report/designer/pxdbasewindow.h"

#include "report/designer/pxdactionset.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalMapper>
#include <QStatusBar>
#include <QUndoGroup>

// The area and the mappers get this window as parent, so Qt deletes them with it.
PxdBaseWindow::PxdBaseWindow(QWidget *parent)
    : QMainWindow(parent)
{
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    // documentActivated is virtual, and a connection made through a member pointer still reaches
    // the override. Qt also emits this signal with a null sub-window when the last active one is
    // deactivated, so an override must accept null.
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &PxdBaseWindow::documentActivated);
    // A mapper passes on the value registered for the signalling object: here a widget, which goes
    // to setActiveSubWindow.
    windowMapper = new QSignalMapper(this);
    connect(windowMapper, &QSignalMapper::mappedWidget, this, &PxdBaseWindow::setActiveSubWindow);
    customActionMapper = new QSignalMapper(this);
    connect(customActionMapper, &QSignalMapper::mappedInt, this, &PxdBaseWindow::activateCustomAction);
}

PxdBaseWindow::~PxdBaseWindow() = default;

QString PxdBaseWindow::customTypeName(int typeId) const
{
    return customTypeNames.value(typeId);
}

void PxdBaseWindow::setActiveSubWindow(QWidget *window)
{
    if (!window)
        return;
    // The cast yields null for a widget that is not a QMdiSubWindow, and the MDI area answers null
    // by deactivating the current sub-window.
    mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window));
}

void PxdBaseWindow::switchLayoutDirection()
{
    // The direction is read from this window but set on the application. The window follows the
    // application as long as no direction was set on the window itself.
    QApplication::setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void PxdBaseWindow::dockWindowVisible(bool visible)
{
    // sender() is null when the slot is called directly instead of by a signal. Both stored
    // actions are null until createMenus has run, so testing the sender first keeps null from
    // matching null.
    auto *action = qobject_cast<QAction *>(sender());
    if (action && (action == m_pGeometryEditorAction || action == m_pDataSourceManagerAction))
        action->setChecked(visible);
}

void PxdBaseWindow::createActions()
{
    // The undo group comes first because the action set takes it in its constructor.
    undoGroup = new QUndoGroup(this);
    actionSet = new PxdActionSet(undoGroup, this);
    const auto act = [this](PxdActionSet::Action id) { return actionSet->action(id); };
    // triggered carries a checked flag that Qt drops for slots without parameters.
    connect(act(PxdActionSet::Exit), &QAction::triggered, this, &QWidget::close);
    connect(act(PxdActionSet::CloseWindow), &QAction::triggered, mdiArea, &QMdiArea::closeActiveSubWindow);
    connect(act(PxdActionSet::CloseAll), &QAction::triggered, mdiArea, &QMdiArea::closeAllSubWindows);
    connect(act(PxdActionSet::Tile), &QAction::triggered, mdiArea, &QMdiArea::tileSubWindows);
    connect(act(PxdActionSet::Cascade), &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    connect(act(PxdActionSet::NextWindow), &QAction::triggered, mdiArea, &QMdiArea::activateNextSubWindow);
    connect(act(PxdActionSet::PreviousWindow), &QAction::triggered, mdiArea, &QMdiArea::activatePreviousSubWindow);
    connect(act(PxdActionSet::AboutQt), &QAction::triggered, qApp, &QApplication::aboutQt);
    connectCommands();
}

// Wires the designer's commands from one table, so a further plain command needs one row here
// besides its action id and its slot.
void PxdBaseWindow::connectCommands()
{
    using B = PxdBaseWindow;
    // Undo and redo are the undo group's own actions, Exit and the window
    // entries are wired above.
    const struct
    {
        // The pointer type admits slots that return void and take no arguments. That is why open
        // needs qOverload to pick its empty overload, and why save, which returns bool, is
        // connected separately through a lambda.
        PxdActionSet::Action action;
        void (PxdBaseWindow::*command)();
    } commands[] = {
        {PxdActionSet::New, &B::newFile},
        {PxdActionSet::OpenFile, qOverload<>(&B::open)},
        {PxdActionSet::OpenDatabase, &B::openDB},
        {PxdActionSet::Preferences, &B::optionsDialog},
        {PxdActionSet::CopySource, &B::saveClipboard},
        {PxdActionSet::ShowSource, &B::showSource},
        {PxdActionSet::Details, &B::detailsDialog},
        {PxdActionSet::PageSettings, &B::pageSettingsDialog},
        {PxdActionSet::Variables, &B::variablesDialog},
        {PxdActionSet::Scripts, &B::editScripts},
        {PxdActionSet::DataSources, &B::dataSourcesDialog},
        {PxdActionSet::EditItem, &B::editItem},
        {PxdActionSet::EditSection, &B::editSection},
        {PxdActionSet::Parameters, &B::editParameters},
        {PxdActionSet::RunReport, &B::runReportDialog},
        {PxdActionSet::RunPrinter, &B::runReportPrint},
        {PxdActionSet::RunPreview, &B::runReportPreview},
        {PxdActionSet::RunQtPreview, &B::runReportQtPreview},
        {PxdActionSet::RunPdf, &B::runReportPdf},
        {PxdActionSet::RunSvg, &B::runReportSvg},
        {PxdActionSet::RunText, &B::runReportText},
        {PxdActionSet::RunHtml, &B::runReportHtml},
        {PxdActionSet::RunExcel, &B::runReportExcelHtml},
        {PxdActionSet::RunImage, &B::runReportImage},
        {PxdActionSet::TestData, &B::testDataEditor},
        {PxdActionSet::Connections, &B::connectDB},
        {PxdActionSet::Cut, &B::cut},
        {PxdActionSet::Copy, &B::copy},
        {PxdActionSet::Paste, &B::paste},
        {PxdActionSet::Lock, &B::lock},
        {PxdActionSet::Unlock, &B::unlock},
        {PxdActionSet::SetZones, &B::setZones},
        {PxdActionSet::ShowGrid, &B::showGrid},
        {PxdActionSet::SnapGrid, &B::snapToGrid},
        {PxdActionSet::ZoomIn, &B::zoomIn},
        {PxdActionSet::ZoomOut, &B::zoomOut},
        {PxdActionSet::ZoomOne, &B::zoomOne},
        {PxdActionSet::Selection, &B::activate_Arrow},
        {PxdActionSet::InsertLabel, &B::activate_Label},
        {PxdActionSet::InsertText, &B::activate_Text},
        {PxdActionSet::InsertField, &B::activate_Field},
        {PxdActionSet::InsertLine, &B::activate_Line},
        {PxdActionSet::InsertRectangle, &B::activate_Rect},
        {PxdActionSet::InsertEllipse, &B::activate_Ellipse},
        {PxdActionSet::InsertImage, &B::activate_Img},
        {PxdActionSet::InsertBarcode, &B::activate_Barcode},
        {PxdActionSet::InsertGraph, &B::activate_Graph},
        {PxdActionSet::InsertCrossTab, &B::activate_CrossTab},
        {PxdActionSet::InsertChart, &B::activate_Chart},
        {PxdActionSet::InsertTable, &B::activate_Table},
        {PxdActionSet::MoveToBack, &B::alignBack},
        {PxdActionSet::BringToFront, &B::alignFront},
        {PxdActionSet::MoveBackwards, &B::alignBackward},
        {PxdActionSet::MoveForwards, &B::alignForward},
        {PxdActionSet::AlignLeft, &B::alignLeft},
        {PxdActionSet::AlignRight, &B::alignRight},
        {PxdActionSet::AlignHCenter, &B::alignHCenter},
        {PxdActionSet::AlignVCenter, &B::alignVCenter},
        {PxdActionSet::AlignTop, &B::alignTop},
        {PxdActionSet::AlignBottom, &B::alignBottom},
        {PxdActionSet::SameWidth, &B::alignSameWidth},
        {PxdActionSet::SameHeight, &B::alignSameHeight},
        {PxdActionSet::About, &B::about},
        {PxdActionSet::TestFunction, &B::testFunction},
    };
    // The pointers name base-class slots, yet the call is dispatched on the real object:
    // triggering InsertLabel runs the derived window's activate_Label if it overrides it, and the
    // empty body here otherwise.
    for (const auto &entry : commands)
        connect(actionSet->action(entry.action), &QAction::triggered, this, entry.command);
    // Save answers whether it stored the report; the action has no use for it.
    connect(actionSet->action(PxdActionSet::Save), &QAction::triggered, this, [this] { save(); });
}

void PxdBaseWindow::createMenus(QAction *geometryEditor, QAction *dataSourceManager)
{
    // Stored before the menus are built, so that dockWindowVisible can recognise these actions as
    // soon as they can send signals.
    m_pGeometryEditorAction = geometryEditor;
    m_pDataSourceManagerAction = dataSourceManager;
    actionSet->buildMenus(this, geometryEditor, dataSourceManager);
}

void PxdBaseWindow::createToolBars()
{
    actionSet->buildToolBars(this);
}

void PxdBaseWindow::createStatusBar()
{
    // statusBar() creates the bar on its first call. Without a timeout the message stays until
    // another one replaces it or it is cleared.
    statusBar()->showMessage(tr("Ready"));
}
