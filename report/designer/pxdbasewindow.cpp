#include "report/designer/pxdbasewindow.h"

#include "report/designer/pxdicons.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSignalMapper>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoGroup>

PxdBaseWindow::PxdBaseWindow(QWidget *parent)
    : QMainWindow(parent)
{
    mdiArea = new QMdiArea(this);
    setCentralWidget(mdiArea);
    connect(mdiArea, &QMdiArea::subWindowActivated, this, &PxdBaseWindow::documentActivated);
    windowMapper = new QSignalMapper(this);
    connect(windowMapper, &QSignalMapper::mappedWidget, this, &PxdBaseWindow::setActiveSubWindow);
    customActionMapper = new QSignalMapper(this);
    connect(customActionMapper, &QSignalMapper::mappedInt, this, &PxdBaseWindow::activateCustomAction);
    toolGroup = new QActionGroup(this);
    toolGroup->setExclusive(true);
}

QString PxdBaseWindow::customTypeName(int typeId) const
{
    return customTypeNames.value(typeId);
}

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

void PxdBaseWindow::dockWindowVisible(bool visible)
{
    QAction *action = qobject_cast<QAction *>(sender());
    if (action && (action == geometryEditorAct || action == dataSourceManagerAct))
        action->setChecked(visible);
}

QAction *PxdBaseWindow::makeAction(const char *text, const char *icon, const char *shortcut,
                                   const char *statusTip, bool checkable)
{
    auto *action = new QAction(tr(text), this);
    if (icon)
        action->setIcon(pxdIcon(icon));
    if (shortcut)
        action->setShortcut(QKeySequence::fromString(tr(shortcut), QKeySequence::NativeText));
    if (statusTip)
        action->setStatusTip(tr(statusTip));
    action->setCheckable(checkable);
    return action;
}

// Connects an action to a virtual slot of this window (bool results dropped).
#define PXD_ON(action, call) connect(action, &QAction::triggered, this, [this] { call; })

void PxdBaseWindow::createActions()
{
    createFileActions();
    createReportActions();
    createEditActions();
    createToolActions();
    createAlignActions();
    createWindowActions();
}

void PxdBaseWindow::createFileActions()
{
    newAct = makeAction("&New", "new", "Ctrl+N", "Create a new report file");
    PXD_ON(newAct, newFile());
    openFileAct = makeAction("&Open file...", "open", "Ctrl+O", "Open an existing report file");
    PXD_ON(openFileAct, open());
    openDBAct = makeAction("&Report database...", "open", nullptr, "Open an existing report file from database");
    PXD_ON(openDBAct, openDB());
    saveAct = makeAction("&Save", "save", "Ctrl+S", "Save the report to disk");
    PXD_ON(saveAct, save());
    exitAct = makeAction("E&xit", nullptr, "Ctrl+Q", "Exit the application");
    connect(exitAct, &QAction::triggered, this, &QWidget::close);
    optionsAct = makeAction("Preferences...", nullptr, nullptr, "Program preferences");
    PXD_ON(optionsAct, optionsDialog());
    clipboardAct = makeAction("Copy source to clipboard", nullptr, nullptr, "Copy XML source to clipboard");
    PXD_ON(clipboardAct, saveClipboard());
    showSourceAct = makeAction("Show source", nullptr, nullptr, "Show XML source code");
    PXD_ON(showSourceAct, showSource());
}

void PxdBaseWindow::createReportActions()
{
    detailsAct = makeAction("Details and grouping...", "detailsgroups", nullptr, nullptr);
    PXD_ON(detailsAct, detailsDialog());
    pageSettingsAct = makeAction("Report and page settings...", "pagesettings", nullptr, "Report and page settings");
    PXD_ON(pageSettingsAct, pageSettingsDialog());
    variablesAct = makeAction("Variables...", "variable", nullptr, "Set report variables");
    PXD_ON(variablesAct, variablesDialog());
    scriptsAct = makeAction("Scripts...", "script", nullptr, "Edit user defined scripts");
    PXD_ON(scriptsAct, editScripts());
    dataSourcesAct = makeAction("Data sources...", "datasource2", nullptr, "Report data source settings");
    PXD_ON(dataSourcesAct, dataSourcesDialog());
    editItemAct = makeAction("Edit selected item...", nullptr, "Ctrl+1", nullptr);
    PXD_ON(editItemAct, editItem());
    editSectionAct = makeAction("Edit selected section...", nullptr, "Ctrl+2", nullptr);
    PXD_ON(editSectionAct, editSection());
    parametersAct = makeAction("Parameters...", "parameter", nullptr, nullptr);
    PXD_ON(parametersAct, editParameters());
    runReportAct = makeAction("Run report...", "runreport", "Ctrl+R", nullptr);
    PXD_ON(runReportAct, runReportDialog());
    runPrintAct = makeAction("Printer...", "printer", nullptr, "Run report to printer");
    PXD_ON(runPrintAct, runReportPrint());
    runPreviewAct = makeAction("Preview", "viewpage", "Ctrl+P", nullptr);
    PXD_ON(runPreviewAct, runReportPreview());
    runQtPreviewAct = makeAction("Qt preview", "qtpreview", nullptr, nullptr);
    PXD_ON(runQtPreviewAct, runReportQtPreview());
    runPdfAct = makeAction("PDF file...", "pdf", nullptr, nullptr);
    PXD_ON(runPdfAct, runReportPdf());
    runSvgAct = makeAction("SVG file...", "svg", nullptr, nullptr);
    PXD_ON(runSvgAct, runReportSvg());
    runTextAct = makeAction("Text file...", nullptr, nullptr, nullptr);
    PXD_ON(runTextAct, runReportText());
    runHtmlAct = makeAction("HTML file...", nullptr, nullptr, nullptr);
    PXD_ON(runHtmlAct, runReportHtml());
    runExcelAct = makeAction("Excel file...", nullptr, nullptr, nullptr);
    PXD_ON(runExcelAct, runReportExcelHtml());
    runImageAct = makeAction("Image file...", nullptr, nullptr, nullptr);
    PXD_ON(runImageAct, runReportImage());
    testDataAct = makeAction("Test data editor...", "tableedit", "Ctrl+T", nullptr);
    PXD_ON(testDataAct, testDataEditor());
    connectionsAct = makeAction("Database connections...", nullptr, nullptr, "Edit the designer's SQL connections");
    PXD_ON(connectionsAct, connectDB());
}

void PxdBaseWindow::createEditActions()
{
    undoGroup = new QUndoGroup(this);
    undoAct = undoGroup->createUndoAction(this, QString());
    undoAct->setText(tr("Undo"));
    undoAct->setIcon(pxdIcon("undo"));
    undoAct->setShortcut(QKeySequence::fromString(tr("Ctrl+Z"), QKeySequence::NativeText));
    undoAct->setStatusTip(tr("Undo the last action"));
    redoAct = undoGroup->createRedoAction(this, QString());
    redoAct->setText(tr("Redo"));
    redoAct->setIcon(pxdIcon("redo"));
    redoAct->setShortcut(QKeySequence::fromString(tr("Ctrl+Y"), QKeySequence::NativeText));
    redoAct->setStatusTip(tr("Redo the last undo action"));

    cutAct = makeAction("Cu&t", "cut", "Ctrl+X", "Cut the current selection's contents to the clipboard");
    PXD_ON(cutAct, cut());
    copyAct = makeAction("&Copy", "copy", "Ctrl+C", "Copy the current selection's contents to the clipboard");
    PXD_ON(copyAct, copy());
    pasteAct = makeAction("&Paste", "paste", "Ctrl+V", "Paste the clipboard's contents into the current selection");
    PXD_ON(pasteAct, paste());
    lockAct = makeAction("&Lock items", "lock", "Ctrl+L", "Lock selected items in all sections");
    PXD_ON(lockAct, lock());
    unlockAct = makeAction("&Unlock items", "unlock", nullptr, "Unlock selected items in all sections");
    unlockAct->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));
    PXD_ON(unlockAct, unlock());
    setZonesAct = makeAction("Set zone ID...", nullptr, nullptr, "Sets the same zone ID to all selected items");
    PXD_ON(setZonesAct, setZones());
    showGridAct = makeAction("Show grid", nullptr, nullptr, "Show the grid points", true);
    PXD_ON(showGridAct, showGrid());
    snapGridAct = makeAction("Snap to grid", nullptr, nullptr, "Snap to the grid points", true);
    PXD_ON(snapGridAct, snapToGrid());
    zoomInAct = makeAction("Zoom in", "zoomin", "Ctrl++", "Zoom in the current view");
    PXD_ON(zoomInAct, zoomIn());
    zoomOutAct = makeAction("Zoom out", "zoomout", "Ctrl+-", "Zoom out the current view");
    PXD_ON(zoomOutAct, zoomOut());
    zoomOneAct = makeAction("Zoom one", "zoomone", "Ctrl+0", "Reset zoom in the current view");
    PXD_ON(zoomOneAct, zoomOne());
}

void PxdBaseWindow::createToolActions()
{
    arrowAct = makeAction("Selection", "mousecursor", nullptr, "Set to selection mode", true);
    PXD_ON(arrowAct, activate_Arrow());
    labelAct = makeAction("Label", "plaintext", nullptr, "Insert label object", true);
    PXD_ON(labelAct, activate_Label());
    textAct = makeAction("Text", "htmltext", nullptr, "Insert text object", true);
    PXD_ON(textAct, activate_Text());
    fieldAct = makeAction("Field", "datafield", nullptr, "Insert field object", true);
    PXD_ON(fieldAct, activate_Field());
    lineAct = makeAction("Line", "line", nullptr, "Insert line object", true);
    PXD_ON(lineAct, activate_Line());
    rectAct = makeAction("Rectangle", "rectangle", nullptr, "Insert rectangle object", true);
    PXD_ON(rectAct, activate_Rect());
    ellipseAct = makeAction("Ellipse", "ellipse", nullptr, "Insert ellipse object", true);
    PXD_ON(ellipseAct, activate_Ellipse());
    imageAct = makeAction("Image", "image", nullptr, "Insert image object", true);
    PXD_ON(imageAct, activate_Img());
    barcodeAct = makeAction("Barcode", "barcode", nullptr, "Insert barcode object", true);
    PXD_ON(barcodeAct, activate_Barcode());
    graphAct = makeAction("Graph", "customdrawing", nullptr, "Insert graph/custom drawing object", true);
    PXD_ON(graphAct, activate_Graph());
    crossTabAct = makeAction("Cross tab", "crosstab", nullptr, "Insert cross table object", true);
    PXD_ON(crossTabAct, activate_CrossTab());
    chartAct = makeAction("Chart", "chart", nullptr, "Insert Chart object", true);
    PXD_ON(chartAct, activate_Chart());
    tableAct = makeAction("Table View", "tableview", nullptr, "Insert Qt Table View object", true);
    PXD_ON(tableAct, activate_Table());
    for (QAction *tool : {arrowAct, labelAct, textAct, fieldAct, lineAct, rectAct, ellipseAct, imageAct,
                          barcodeAct, graphAct, crossTabAct, chartAct, tableAct})
        toolGroup->addAction(tool);
}

void PxdBaseWindow::createAlignActions()
{
    backAct = makeAction("Move to Back", "back", nullptr, "Move to back");
    PXD_ON(backAct, alignBack());
    frontAct = makeAction("Bring to Front", "front", nullptr, "Move to front");
    PXD_ON(frontAct, alignFront());
    backwardsAct = makeAction("Move backwards", "backwards", nullptr, "Move backwards");
    PXD_ON(backwardsAct, alignBackward());
    forwardsAct = makeAction("Move forwards", "forwards", nullptr, "Move forwards");
    PXD_ON(forwardsAct, alignForward());
    alignLeftAct = makeAction("Align left", "alignleft", nullptr, "Align left");
    PXD_ON(alignLeftAct, alignLeft());
    alignRightAct = makeAction("Align right", "alignright", nullptr, "Align right");
    PXD_ON(alignRightAct, alignRight());
    alignHCenterAct = makeAction("Center horizontally", "alignhcenter", nullptr, "Center horizontally");
    PXD_ON(alignHCenterAct, alignHCenter());
    alignVCenterAct = makeAction("Center vertically", "aligncenter", nullptr, "Center vertically");
    PXD_ON(alignVCenterAct, alignVCenter());
    alignTopAct = makeAction("Align top", "aligntop", nullptr, "Align to top");
    PXD_ON(alignTopAct, alignTop());
    alignBottomAct = makeAction("Align bottom", "alignbottom", nullptr, "Align to bottom");
    PXD_ON(alignBottomAct, alignBottom());
    sameWidthAct = makeAction("Set widths the same", "alignwidth", nullptr, "Set widths the same");
    PXD_ON(sameWidthAct, alignSameWidth());
    sameHeightAct = makeAction("Set heights the same", "alignheight", nullptr, "Set heights the same");
    PXD_ON(sameHeightAct, alignSameHeight());
}

void PxdBaseWindow::createWindowActions()
{
    closeAct = makeAction("Cl&ose", nullptr, "Ctrl+F4", "Close the active window");
    connect(closeAct, &QAction::triggered, mdiArea, &QMdiArea::closeActiveSubWindow);
    closeAllAct = makeAction("Close &All", nullptr, nullptr, "Close all the windows");
    connect(closeAllAct, &QAction::triggered, mdiArea, &QMdiArea::closeAllSubWindows);
    tileAct = makeAction("&Tile", nullptr, nullptr, "Tile the windows");
    connect(tileAct, &QAction::triggered, mdiArea, &QMdiArea::tileSubWindows);
    cascadeAct = makeAction("&Cascade", nullptr, nullptr, "Cascade the windows");
    connect(cascadeAct, &QAction::triggered, mdiArea, &QMdiArea::cascadeSubWindows);
    nextAct = makeAction("Ne&xt", nullptr, nullptr, "Move the focus to the next window");
    connect(nextAct, &QAction::triggered, mdiArea, &QMdiArea::activateNextSubWindow);
    previousAct = makeAction("Pre&vious", nullptr, nullptr, "Move the focus to the previous window");
    connect(previousAct, &QAction::triggered, mdiArea, &QMdiArea::activatePreviousSubWindow);
    aboutAct = makeAction("&About", nullptr, nullptr, "Show the application's About box");
    PXD_ON(aboutAct, about());
    aboutQtAct = makeAction("About &Qt", nullptr, nullptr, "Show the Qt library's About box");
    connect(aboutQtAct, &QAction::triggered, qApp, &QApplication::aboutQt);
    separatorAct = new QAction(this);
    separatorAct->setSeparator(true);
    testFunctionAct = makeAction("Execute test function", nullptr, nullptr, nullptr);
    PXD_ON(testFunctionAct, testFunction());
}

#undef PXD_ON

void PxdBaseWindow::createMenus()
{
    fileMenu = menuBar()->addMenu(tr("&File"));
    fileMenu->addActions({newAct, openFileAct, openDBAct, saveAct});
    fileMenu->addSeparator();
    fileMenu->addActions({clipboardAct, optionsAct});
    fileMenu->addSeparator();
    fileMenu->addAction(exitAct);

    reportMenu = menuBar()->addMenu(tr("&Report"));
    reportMenu->addActions({pageSettingsAct, dataSourcesAct, detailsAct, variablesAct, scriptsAct});
    reportMenu->addSeparator();
    reportMenu->addActions({editItemAct, editSectionAct});
    reportMenu->addSeparator();
    reportMenu->addAction(parametersAct);
    reportMenu->addSeparator();
    reportMenu->addActions({runReportAct, runPreviewAct, runQtPreviewAct, runPrintAct});
    runToMenu = reportMenu->addMenu(tr("Run to"));
    runToMenu->addActions({runPdfAct, runSvgAct, runImageAct, runTextAct, runHtmlAct, runExcelAct});

    editMenu = menuBar()->addMenu(tr("&Edit"));
    editMenu->addActions({undoAct, redoAct, lockAct, unlockAct, setZonesAct});
    editMenu->addSeparator();
    editMenu->addActions({cutAct, copyAct, pasteAct});

    viewMenu = menuBar()->addMenu(tr("&View"));
    viewMenu->addActions({zoomInAct, zoomOutAct, zoomOneAct});
    viewMenu->addSeparator();
    viewMenu->addActions({showGridAct, snapGridAct});
    viewMenu->addSeparator();
    if (geometryEditorAct)
        viewMenu->addAction(geometryEditorAct);
    if (dataSourceManagerAct)
        viewMenu->addAction(dataSourceManagerAct);

    insertMenu = menuBar()->addMenu(tr("&Insert"));
    insertMenu->addAction(arrowAct);
    insertMenu->addSeparator();
    insertMenu->addActions({labelAct, textAct, fieldAct, lineAct, rectAct, ellipseAct, imageAct, barcodeAct,
                            graphAct, crossTabAct, tableAct});

    formatMenu = menuBar()->addMenu(tr("F&ormat"));

    alignMenu = menuBar()->addMenu(tr("&Align"));
    alignMenu->addActions({frontAct, backAct});
    alignMenu->addSeparator();
    alignMenu->addActions({alignLeftAct, alignHCenterAct, alignRightAct, alignTopAct, alignVCenterAct,
                           alignBottomAct});
    alignMenu->addSeparator();
    alignMenu->addActions({sameWidthAct, sameHeightAct});

    toolsMenu = menuBar()->addMenu(tr("&Tools"));
    toolsMenu->addActions({testDataAct, connectionsAct});

    windowMenu = menuBar()->addMenu(tr("&Window"));
    updateWindowMenu();
    connect(windowMenu, &QMenu::aboutToShow, this, &PxdBaseWindow::updateWindowMenu);

    menuBar()->addSeparator();
    helpMenu = menuBar()->addMenu(tr("&Help"));
    helpMenu->addActions({aboutAct, aboutQtAct});

    // Held by the window as well, so that their shortcuts work wherever the
    // focus is in it.
    addActions({openFileAct, runReportAct, runPreviewAct, runQtPreviewAct, runPrintAct, runPdfAct, runSvgAct,
                runImageAct, runTextAct, runHtmlAct, runExcelAct, testDataAct, connectionsAct});
}

QToolBar *PxdBaseWindow::makeToolBar(const char *title, const char *objectName)
{
    QToolBar *bar = addToolBar(tr(title));
    bar->setObjectName(QLatin1String(objectName));
    return bar;
}

void PxdBaseWindow::createToolBars()
{
    fileToolBar = makeToolBar("File", "tbFile");
    fileToolBar->addActions({newAct, saveAct});
    fileToolBar->addSeparator();
    fileToolBar->addActions({runPrintAct, runPreviewAct});
    fileToolBar->addSeparator();
    fileToolBar->addAction(parametersAct);

    editToolBar = makeToolBar("Edit", "tbEdit");
    editToolBar->addActions({undoAct, redoAct, lockAct, unlockAct});
    editToolBar->addSeparator();
    editToolBar->addActions({cutAct, copyAct, pasteAct});

    reportToolBar = makeToolBar("Report", "tbReport");
    reportToolBar->addActions({pageSettingsAct, dataSourcesAct, detailsAct, variablesAct, scriptsAct,
                               parametersAct});

    addToolBarBreak(Qt::TopToolBarArea);
    toolsToolBar = makeToolBar("Tools", "tbTools");
    toolsToolBar->addActions({arrowAct, labelAct, textAct, fieldAct, lineAct, rectAct, ellipseAct, imageAct,
                              barcodeAct, graphAct, crossTabAct, tableAct});

    alignToolBar = makeToolBar("Align", "tbAlign");
    alignToolBar->addActions({frontAct, backAct});
    alignToolBar->addSeparator();
    alignToolBar->addActions({alignLeftAct, alignHCenterAct, alignRightAct, alignTopAct, alignVCenterAct,
                              alignBottomAct});
    alignToolBar->addSeparator();
    alignToolBar->addActions({sameWidthAct, sameHeightAct});

    addToolBarBreak(Qt::TopToolBarArea);
    textPropertiesToolBar = makeToolBar("Text properties", "tbTextProps");
    shapePropertiesToolBar = makeToolBar("Shape properties", "tbShapeProps");
}

void PxdBaseWindow::createStatusBar()
{
    statusBar()->showMessage(tr("Ready"));
}
