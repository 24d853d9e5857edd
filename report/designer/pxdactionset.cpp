/*
 * Builds the actions of the report designer window once, then lays the same objects out in menus
 * and tool bars. The constructor runs the create methods, which fill the m_actions array by id,
 * mostly through make; buildMenus and buildToolBars later read that array through list and record
 * what they create in m_menus and m_toolBars. Since the actions are shared, a change of enabled or
 * checked state on one shows wherever it appears. Nothing here connects an action to a handler,
 * except that undo and redo come ready wired from the undo group.
 */
#include "report/designer/pxdactionset.h"

#include "report/designer/pxdicons.h"

#include <QAction>
#include <QActionGroup>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QUndoGroup>

// The tool group has to exist before createToolActions, which adds to it; the other create methods
// do not depend on each other. undoGroup is dereferenced during construction, so it must not be
// null. Once the constructor returns, each id below ActionCount has its action, which list and
// setEnabled rely on.
PxdActionSet::PxdActionSet(QUndoGroup *undoGroup, QObject *parent)
    : QObject(parent)
{
    m_pToolGroup = new QActionGroup(this);
    // Checking one tool unchecks the one before it, so at most one tool is current.
    m_pToolGroup->setExclusive(true);
    createFileActions();
    createReportActions();
    createEditActions(undoGroup);
    createToolActions();
    createAlignActions();
    createWindowActions();
}

// Creates one action as a child of this set, files it under its id and returns it for further
// changes. A null icon, shortcut or status tip leaves that property unset. Calling it twice for
// one id would replace the array entry, while the first action would live on as a child that no id
// reaches.
QAction *PxdActionSet::make(Action id, const char *text, const char *icon, const char *shortcut,
                            const char *statusTip, bool checkable)
{
    // tr uses the English literal as its lookup key, so rewording a text in the create methods
    // also means updating its translations.
    auto *action = new QAction(tr(text), this);
    if (icon)
        action->setIcon(pxdIcon(icon));
    // The shortcut goes through tr too, so a translation can pick another key.
    if (shortcut)
        action->setShortcut(QKeySequence::fromString(tr(shortcut), QKeySequence::NativeText));
    if (statusTip)
        action->setStatusTip(tr(statusTip));
    action->setCheckable(checkable);
    m_actions[id] = action;
    return action;
}

// Turns ids into actions in the order given, not in enum order, and that order is what the user
// sees. {AlignLeft, AlignHCenter, AlignRight} shows the centre entry in the middle although its id
// comes after AlignRight.
QList<QAction *> PxdActionSet::list(std::initializer_list<Action> ids) const
{
    QList<QAction *> actions;
    for (Action id : ids)
        actions << m_actions[id];
    return actions;
}

// Const because only the actions change, not the array of pointers. For Undo and Redo a value set
// here does not last: the undo group sets their enabled state again whenever the active stack's
// ability to undo or redo changes.
void PxdActionSet::setEnabled(std::initializer_list<Action> ids, bool enabled) const
{
    for (Action id : ids)
        m_actions[id]->setEnabled(enabled);
}

// An ampersand marks the letter that picks the entry in the open menu, so "E&xit" answers to X.
// Letters within one menu should differ; the File menu uses N, O, R, S and X.
void PxdActionSet::createFileActions()
{
    make(New, "&New", "new", "Ctrl+N", "Create a new report file");
    make(OpenFile, "&Open file...", "open", "Ctrl+O", "Open an existing report file");
    make(OpenDatabase, "&Report database...", "open", nullptr, "Open an existing report file from database");
    make(Save, "&Save", "save", "Ctrl+S", "Save the report to disk");
    make(Exit, "E&xit", nullptr, "Ctrl+Q", "Exit the application");
    make(Preferences, "Preferences...", nullptr, nullptr, "Program preferences");
    make(CopySource, "Copy source to clipboard", nullptr, nullptr, "Copy XML source to clipboard");
    make(ShowSource, "Show source", nullptr, nullptr, "Show XML source code");
}

// A shortcut must not clash with one from another create method: when two enabled actions in a
// window share a key, Qt triggers neither. Ctrl+P is taken by the preview, not by Printer.
void PxdActionSet::createReportActions()
{
    make(Details, "Details and grouping...", "detailsgroups", nullptr, nullptr);
    make(PageSettings, "Report and page settings...", "pagesettings", nullptr, "Report and page settings");
    make(Variables, "Variables...", "variable", nullptr, "Set report variables");
    make(Scripts, "Scripts...", "script", nullptr, "Edit user defined scripts");
    make(DataSources, "Data sources...", "datasource2", nullptr, "Report data source settings");
    make(EditItem, "Edit selected item...", nullptr, "Ctrl+1", nullptr);
    make(EditSection, "Edit selected section...", nullptr, "Ctrl+2", nullptr);
    make(Parameters, "Parameters...", "parameter", nullptr, nullptr);
    make(RunReport, "Run report...", "runreport", "Ctrl+R", nullptr);
    make(RunPrinter, "Printer...", "printer", nullptr, "Run report to printer");
    make(RunPreview, "Preview", "viewpage", "Ctrl+P", nullptr);
    make(RunQtPreview, "Qt preview", "qtpreview", nullptr, nullptr);
    make(RunPdf, "PDF file...", "pdf", nullptr, nullptr);
    make(RunSvg, "SVG file...", "svg", nullptr, nullptr);
    make(RunText, "Text file...", nullptr, nullptr, nullptr);
    make(RunHtml, "HTML file...", nullptr, nullptr, nullptr);
    make(RunExcel, "Excel file...", nullptr, nullptr, nullptr);
    make(RunImage, "Image file...", nullptr, nullptr, nullptr);
    make(TestData, "Test data editor...", "tableedit", "Ctrl+T", nullptr);
    make(Connections, "Database connections...", nullptr, nullptr, "Edit the designer's SQL connections");
}

// Undo and redo bypass make because the group has to create them: triggering either acts on
// whichever stack is active at that moment. They get this set as parent, so they are owned like
// the other actions, and are filed in m_actions by hand so that list finds them.
void PxdActionSet::createEditActions(QUndoGroup *undoGroup)
{
    QAction *undo = undoGroup->createUndoAction(this, QString());
    // Only a starting label: the group rewrites the text from the pending command when the active
    // stack's undo text changes.
    undo->setText(tr("Undo"));
    undo->setIcon(pxdIcon("undo"));
    undo->setShortcut(QKeySequence::fromString(tr("Ctrl+Z"), QKeySequence::NativeText));
    undo->setStatusTip(tr("Undo the last action"));
    m_actions[Undo] = undo;
    QAction *redo = undoGroup->createRedoAction(this, QString());
    redo->setText(tr("Redo"));
    redo->setIcon(pxdIcon("redo"));
    redo->setShortcut(QKeySequence::fromString(tr("Ctrl+Y"), QKeySequence::NativeText));
    redo->setStatusTip(tr("Redo the last undo action"));
    m_actions[Redo] = redo;

    make(Cut, "Cu&t", "cut", "Ctrl+X", "Cut the current selection's contents to the clipboard");
    make(Copy, "&Copy", "copy", "Ctrl+C", "Copy the current selection's contents to the clipboard");
    make(Paste, "&Paste", "paste", "Ctrl+V", "Paste the clipboard's contents into the current selection");
    make(Lock, "&Lock items", "lock", "Ctrl+L", "Lock selected items in all sections");
    // make returns the action, so the shortcut can be added afterwards from key codes. This
    // bypasses tr, so Ctrl+Shift+L stays the key in each language.
    make(Unlock, "&Unlock items", "unlock", nullptr, "Unlock selected items in all sections")
        ->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    make(SetZones, "Set zone ID...", nullptr, nullptr, "Sets the same zone ID to all selected items");
    // The two grid entries keep an on/off state but are not in the tool group, so both can be on
    // together.
    make(ShowGrid, "Show grid", nullptr, nullptr, "Show the grid points", true);
    make(SnapGrid, "Snap to grid", nullptr, nullptr, "Snap to the grid points", true);
    make(ZoomIn, "Zoom in", "zoomin", "Ctrl++", "Zoom in the current view");
    make(ZoomOut, "Zoom out", "zoomout", "Ctrl+-", "Zoom out the current view");
    make(ZoomOne, "Zoom one", "zoomone", "Ctrl+0", "Reset zoom in the current view");
}

// Each tool is checkable because an exclusive group tracks its choice through the checked state.
// None is checked here, so no tool is current until something checks one.
void PxdActionSet::createToolActions()
{
    make(Selection, "Selection", "mousecursor", nullptr, "Set to selection mode", true);
    make(InsertLabel, "Label", "plaintext", nullptr, "Insert label object", true);
    make(InsertText, "Text", "htmltext", nullptr, "Insert text object", true);
    make(InsertField, "Field", "datafield", nullptr, "Insert field object", true);
    make(InsertLine, "Line", "line", nullptr, "Insert line object", true);
    make(InsertRectangle, "Rectangle", "rectangle", nullptr, "Insert rectangle object", true);
    make(InsertEllipse, "Ellipse", "ellipse", nullptr, "Insert ellipse object", true);
    make(InsertImage, "Image", "image", nullptr, "Insert image object", true);
    make(InsertBarcode, "Barcode", "barcode", nullptr, "Insert barcode object", true);
    make(InsertGraph, "Graph", "customdrawing", nullptr, "Insert graph/custom drawing object", true);
    make(InsertCrossTab, "Cross tab", "crosstab", nullptr, "Insert cross table object", true);
    make(InsertChart, "Chart", "chart", nullptr, "Insert Chart object", true);
    make(InsertTable, "Table View", "tableview", nullptr, "Insert Qt Table View object", true);
    // Relies on the enum keeping the tools in one unbroken run from Selection to InsertTable, 13
    // ids. A new tool belongs inside that run and needs its make call above, or the loop would
    // hand the group a null pointer; one placed after InsertTable would stay outside the exclusive
    // group.
    for (int id = Selection; id <= InsertTable; ++id)
        m_pToolGroup->addAction(m_actions[id]);
}

void PxdActionSet::createAlignActions()
{
    make(MoveToBack, "Move to Back", "back", nullptr, "Move to back");
    make(BringToFront, "Bring to Front", "front", nullptr, "Move to front");
    make(MoveBackwards, "Move backwards", "backwards", nullptr, "Move backwards");
    make(MoveForwards, "Move forwards", "forwards", nullptr, "Move forwards");
    make(AlignLeft, "Align left", "alignleft", nullptr, "Align left");
    make(AlignRight, "Align right", "alignright", nullptr, "Align right");
    make(AlignHCenter, "Center horizontally", "alignhcenter", nullptr, "Center horizontally");
    make(AlignVCenter, "Center vertically", "aligncenter", nullptr, "Center vertically");
    make(AlignTop, "Align top", "aligntop", nullptr, "Align to top");
    make(AlignBottom, "Align bottom", "alignbottom", nullptr, "Align to bottom");
    make(SameWidth, "Set widths the same", "alignwidth", nullptr, "Set widths the same");
    make(SameHeight, "Set heights the same", "alignheight", nullptr, "Set heights the same");
}

void PxdActionSet::createWindowActions()
{
    make(CloseWindow, "Cl&ose", nullptr, "Ctrl+F4", "Close the active window");
    make(CloseAll, "Close &All", nullptr, nullptr, "Close all the windows");
    make(Tile, "&Tile", nullptr, nullptr, "Tile the windows");
    make(Cascade, "&Cascade", nullptr, nullptr, "Cascade the windows");
    make(NextWindow, "Ne&xt", nullptr, nullptr, "Move the focus to the next window");
    make(PreviousWindow, "Pre&vious", nullptr, nullptr, "Move the focus to the previous window");
    make(About, "&About", nullptr, nullptr, "Show the application's About box");
    make(AboutQt, "About &Qt", nullptr, nullptr, "Show the Qt library's About box");
    // Built without make, as a separator needs no text, icon or key. Its id lets the window fetch
    // it through action and place it; buildMenus does not.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    m_actions[WindowSeparator] = separator;
    make(TestFunction, "Execute test function", nullptr, nullptr, nullptr);
}

// Meant to be called once: a second call would add a second set of menus and leave m_menus
// pointing at the newer ones. The menus belong to the window's menu bar while the actions stay
// with this set, so the pointers in m_menus are valid only as long as that bar lives.
void PxdActionSet::buildMenus(QMainWindow *window, QAction *geometryEditor, QAction *dataSourceManager)
{
    QMenuBar *bar = window->menuBar();
    QMenu *file = m_menus[FileMenu] = bar->addMenu(tr("&File"));
    file->addActions(list({New, OpenFile, OpenDatabase, Save}));
    file->addSeparator();
    file->addActions(list({CopySource, Preferences}));
    file->addSeparator();
    file->addAction(m_actions[Exit]);

    QMenu *report = m_menus[ReportMenu] = bar->addMenu(tr("&Report"));
    report->addActions(list({PageSettings, DataSources, Details, Variables, Scripts}));
    report->addSeparator();
    report->addActions(list({EditItem, EditSection}));
    report->addSeparator();
    report->addAction(m_actions[Parameters]);
    report->addSeparator();
    report->addActions(list({RunReport, RunPreview, RunQtPreview, RunPrinter}));
    // A submenu of Report rather than a menu of the bar, though it has its own id.
    m_menus[RunToMenu] = report->addMenu(tr("Run to"));
    m_menus[RunToMenu]->addActions(list({RunPdf, RunSvg, RunImage, RunText, RunHtml, RunExcel}));

    QMenu *edit = m_menus[EditMenu] = bar->addMenu(tr("&Edit"));
    edit->addActions(list({Undo, Redo, Lock, Unlock, SetZones}));
    edit->addSeparator();
    edit->addActions(list({Cut, Copy, Paste}));

    QMenu *view = m_menus[ViewMenu] = bar->addMenu(tr("&View"));
    view->addActions(list({ZoomIn, ZoomOut, ZoomOne}));
    view->addSeparator();
    view->addActions(list({ShowGrid, SnapGrid}));
    view->addSeparator();
    // Either dock action may be null and is then left out. If both are, the separator above ends
    // the menu, and QMenu hides a trailing separator by default.
    if (geometryEditor)
        view->addAction(geometryEditor);
    if (dataSourceManager)
        view->addAction(dataSourceManager);

    QMenu *insert = m_menus[InsertMenu] = bar->addMenu(tr("&Insert"));
    insert->addAction(m_actions[Selection]);
    insert->addSeparator();
    insert->addActions(list({InsertLabel, InsertText, InsertField, InsertLine, InsertRectangle, InsertEllipse,
                             InsertImage, InsertBarcode, InsertGraph, InsertCrossTab, InsertTable}));

    m_menus[FormatMenu] = bar->addMenu(tr("F&ormat"));

    QMenu *align = m_menus[AlignMenu] = bar->addMenu(tr("&Align"));
    align->addActions(list({BringToFront, MoveToBack}));
    align->addSeparator();
    align->addActions(list({AlignLeft, AlignHCenter, AlignRight, AlignTop, AlignVCenter, AlignBottom}));
    align->addSeparator();
    align->addActions(list({SameWidth, SameHeight}));

    m_menus[ToolsMenu] = bar->addMenu(tr("&Tools"));
    m_menus[ToolsMenu]->addActions(list({TestData, Connections}));

    m_menus[WindowMenu] = bar->addMenu(tr("&Window"));

    bar->addSeparator();
    m_menus[HelpMenu] = bar->addMenu(tr("&Help"));
    m_menus[HelpMenu]->addActions(list({About, AboutQt}));

    window->addActions(list({OpenFile, RunReport, RunPreview, RunQtPreview, RunPrinter, RunPdf, RunSvg, RunImage,
                             RunText, RunHtml, RunExcel, TestData, Connections}));
}

// QMainWindow's saveState and restoreState recognise a tool bar by its object name, so each name
// must be unique, and renaming one makes an earlier saved layout lose track of that bar. The title
// is translated but the object name is not, which keeps it the same in all languages.
QToolBar *PxdActionSet::makeToolBar(QMainWindow *window, ToolBar id, const char *title, const char *objectName)
{
    QToolBar *bar = window->addToolBar(tr(title));
    bar->setObjectName(QLatin1String(objectName));
    m_toolBars[id] = bar;
    return bar;
}

// addToolBar puts each bar in the top area, in the order of creation. The two breaks give three
// rows: File, Edit and Report, then Tools and Align, then the two property bars.
void PxdActionSet::buildToolBars(QMainWindow *window)
{
    QToolBar *file = makeToolBar(window, FileBar, "File", "tbFile");
    file->addActions(list({New, Save}));
    file->addSeparator();
    file->addActions(list({RunPrinter, RunPreview}));
    file->addSeparator();
    file->addAction(m_actions[Parameters]);

    QToolBar *edit = makeToolBar(window, EditBar, "Edit", "tbEdit");
    edit->addActions(list({Undo, Redo, Lock, Unlock}));
    edit->addSeparator();
    edit->addActions(list({Cut, Copy, Paste}));

    makeToolBar(window, ReportBar, "Report", "tbReport")
        ->addActions(list({PageSettings, DataSources, Details, Variables, Scripts, Parameters}));

    // A break affects the bars added after it, so it has to come before the Tools bar is made.
    window->addToolBarBreak(Qt::TopToolBarArea);
    makeToolBar(window, ToolsBar, "Tools", "tbTools")
        ->addActions(list({Selection, InsertLabel, InsertText, InsertField, InsertLine, InsertRectangle,
                           InsertEllipse, InsertImage, InsertBarcode, InsertGraph, InsertCrossTab, InsertTable}));

    QToolBar *align = makeToolBar(window, AlignBar, "Align", "tbAlign");
    // Same order and grouping as the Align menu in buildMenus; keep the two in step.
    align->addActions(list({BringToFront, MoveToBack}));
    align->addSeparator();
    align->addActions(list({AlignLeft, AlignHCenter, AlignRight, AlignTop, AlignVCenter, AlignBottom}));
    align->addSeparator();
    align->addActions(list({SameWidth, SameHeight}));

    window->addToolBarBreak(Qt::TopToolBarArea);
    makeToolBar(window, TextPropertiesBar, "Text properties", "tbTextProps");
    makeToolBar(window, ShapePropertiesBar, "Shape properties", "tbShapeProps");
}
