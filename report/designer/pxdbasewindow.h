#pragma once

#include <QMainWindow>

class QAction;
class QMdiArea;
class QSignalMapper;
class QUndoGroup;
class PxdActionSet;

// The generic frame of the report designer's window: the MDI area (one
// sub-window per open report), the undo group that follows the active
// report's undo stack, the action set with the menus and tool bars that
// show it, and the status bar. The frame wires the window entries (close,
// tile, cascade, next, previous), Exit and About Qt; PxdMainWindow wires
// the rest and calls the building steps from its constructor:
// createActions, createMenus, createToolBars, createStatusBar.
class PxdBaseWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PxdBaseWindow(QWidget *parent = nullptr);
    ~PxdBaseWindow() override;

    // Makes the MDI sub-window that `window` is the active one; null is ignored.
    void setActiveSubWindow(QWidget *window);
    // Flips the application between left-to-right and right-to-left.
    void switchLayoutDirection();

protected:
    void createActions();
    // The two dock actions go under View.
    void createMenus(QAction *geometryEditor, QAction *dataSourceManager);
    void createToolBars();
    void createStatusBar();

    QMdiArea *mdiArea = nullptr;
    QSignalMapper *windowMapper = nullptr;
    QUndoGroup *undoGroup = nullptr;
    PxdActionSet *actionSet = nullptr;
};
