#include "report/designer/pxdbasewindow.h"

#include "report/designer/pxdactionset.h"

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QSignalMapper>
#include <QStatusBar>
#include <QUndoGroup>

PxdBaseWindow::PxdBaseWindow(QWidget *parent)
    : QMainWindow(parent)
{
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    windowMapper = new QSignalMapper(this);
    connect(windowMapper, &QSignalMapper::mappedWidget, this, &PxdBaseWindow::setActiveSubWindow);
}

PxdBaseWindow::~PxdBaseWindow() = default;

void PxdBaseWindow::setActiveSubWindow(QWidget *window)
{
    if (!window)
        return;
    mdiArea->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(window));
}

void PxdBaseWindow::switchLayoutDirection()
{
    QApplication::setLayoutDirection(layoutDirection() == Qt::LeftToRight ? Qt::RightToLeft : Qt::LeftToRight);
}

void PxdBaseWindow::createActions()
{
    undoGroup = new QUndoGroup(this);
    actionSet = new PxdActionSet(undoGroup, this);
    const auto act = [this](PxdActionSet::Action id) { return actionSet->action(id); };
    connect(act(PxdActionSet::Exit), &QAction::triggered, this, &QWidget::close);
    connect(act(PxdActionSet::CloseWindow), &QAction::triggered, mdiArea, &QMdiArea::closeActiveSubWindow);
    connect(act(PxdActionSet::CloseAll), &QAction::triggered, mdiArea, &QMdiArea::closeAllSubWindows);
    connect(act(PxdActionSet::Tile), &QAction::triggered, mdiArea, &QMdiArea::tileSubWindows);
    connect(act(PxdActionSet::Cascade), &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    connect(act(PxdActionSet::NextWindow), &QAction::triggered, mdiArea, &QMdiArea::activateNextSubWindow);
    connect(act(PxdActionSet::PreviousWindow), &QAction::triggered, mdiArea, &QMdiArea::activatePreviousSubWindow);
    connect(act(PxdActionSet::AboutQt), &QAction::triggered, qApp, &QApplication::aboutQt);
}

void PxdBaseWindow::createMenus(QAction *geometryEditor, QAction *dataSourceManager)
{
    actionSet->buildMenus(this, geometryEditor, dataSourceManager);
}

void PxdBaseWindow::createToolBars()
{
    actionSet->buildToolBars(this);
}

void PxdBaseWindow::createStatusBar()
{
    statusBar()->showMessage(tr("Ready"));
}
