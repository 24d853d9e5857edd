#pragma once

#include <QObject>

#include <array>
#include <initializer_list>

class QAction;
class QActionGroup;
class QMainWindow;
class QMenu;
class QToolBar;
class QUndoGroup;

// The report designer window's actions, each named by an id, with their
// texts, icons, shortcuts and status tips: the undo and redo of the active
// report's history, the exclusive group of the item tools, and the menus
// and tool bars that show them. The set owns the actions; what an action
// does is wired by the window that shows them. Show source, Move forwards,
// Move backwards, Chart and Execute test function are in no menu or bar.
class PxdActionSet : public QObject
{
    Q_OBJECT

public:
    enum Action {
        // File
        New,
        OpenFile,
        OpenDatabase,
        Save,
        Exit,
        Preferences,
        CopySource,
        ShowSource,
        // Report
        Details,
        PageSettings,
        Variables,
        Scripts,
        DataSources,
        EditItem,
        EditSection,
        Parameters,
        RunReport,
        RunPrinter,
        RunPreview,
        RunQtPreview,
        RunPdf,
        RunSvg,
        RunText,
        RunHtml,
        RunExcel,
        RunImage,
        TestData,
        Connections,
        // Edit and view
        Undo,
        Redo,
        Cut,
        Copy,
        Paste,
        Lock,
        Unlock,
        SetZones,
        ShowGrid,
        SnapGrid,
        ZoomIn,
        ZoomOut,
        ZoomOne,
        // Item tools, the exclusive group
        Selection,
        InsertLabel,
        InsertText,
        InsertField,
        InsertLine,
        InsertRectangle,
        InsertEllipse,
        InsertImage,
        InsertBarcode,
        InsertGraph,
        InsertCrossTab,
        InsertChart,
        InsertTable,
        // Align
        MoveToBack,
        BringToFront,
        MoveBackwards,
        MoveForwards,
        AlignLeft,
        AlignRight,
        AlignHCenter,
        AlignVCenter,
        AlignTop,
        AlignBottom,
        SameWidth,
        SameHeight,
        // Window and help
        CloseWindow,
        CloseAll,
        Tile,
        Cascade,
        NextWindow,
        PreviousWindow,
        About,
        AboutQt,
        WindowSeparator,
        TestFunction,
        ActionCount
    };

    enum Menu {
        FileMenu,
        ReportMenu,
        RunToMenu,
        EditMenu,
        ViewMenu,
        InsertMenu,
        FormatMenu,
        AlignMenu,
        ToolsMenu,
        WindowMenu,
        HelpMenu,
        MenuCount
    };

    enum ToolBar {
        FileBar,
        EditBar,
        ReportBar,
        ToolsBar,
        AlignBar,
        TextPropertiesBar,
        ShapePropertiesBar,
        ToolBarCount
    };

    // Undo and redo come from the group, so that they follow its active stack.
    PxdActionSet(QUndoGroup *undoGroup, QObject *parent);

    QAction *action(Action id) const { return m_actions[id]; }
    QActionGroup *toolGroup() const { return m_pToolGroup; }
    // Null until buildMenus and buildToolBars have run.
    QMenu *menu(Menu id) const { return m_menus[id]; }
    QToolBar *toolBar(ToolBar id) const { return m_toolBars[id]; }
    void setEnabled(std::initializer_list<Action> ids, bool enabled) const;

    // The menu bar's menus, with the two dock actions under View; the Window
    // menu stays empty for the window to fill. The window holds Open file...,
    // the runs, the test data editor and the connections as well, so that
    // their shortcuts work wherever the focus is in it.
    void buildMenus(QMainWindow *window, QAction *geometryEditor, QAction *dataSourceManager);
    // The property bars stay empty for their managers to fill.
    void buildToolBars(QMainWindow *window);

private:
    QAction *make(Action id, const char *text, const char *icon, const char *shortcut, const char *statusTip,
                  bool checkable = false);
    void createFileActions();
    void createReportActions();
    void createEditActions(QUndoGroup *undoGroup);
    void createToolActions();
    void createAlignActions();
    void createWindowActions();
    QList<QAction *> list(std::initializer_list<Action> ids) const;
    QToolBar *makeToolBar(QMainWindow *window, ToolBar id, const char *title, const char *objectName);

    std::array<QAction *, ActionCount> m_actions{};
    std::array<QMenu *, MenuCount> m_menus{};
    std::array<QToolBar *, ToolBarCount> m_toolBars{};
    QActionGroup *m_pToolGroup = nullptr;
};
