#pragma once

#include <QMainWindow>
#include <QMap>
#include <QString>

class QAction;
class QActionGroup;
class QMdiArea;
class QMdiSubWindow;
class QMenu;
class QSignalMapper;
class QToolBar;
class QUndoGroup;

// The generic main window of the report designer: the MDI area (one
// sub-window per open report), the undo group that follows the active
// report's undo stack, every action with its text, icon, shortcut and status
// tip, the menus, the tool bars and the status bar. Every command is a
// virtual slot that does nothing here; PxdMainWindow gives the bodies and
// calls the building steps from its constructor: createActions, (its two
// dock actions), createMenus, createToolBars, createStatusBar.
class PxdBaseWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PxdBaseWindow(QWidget *parent = nullptr);

    // Name registered for a custom item type id; none is registered here.
    QString customTypeName(int typeId) const;

signals:
    void currentToolChanged();
    void aboutToClose();

public slots:
    virtual void updateActions() {}
    virtual void activate_Arrow() {}
    virtual void activate_Label() {}
    virtual void activate_Text() {}
    virtual void activate_Field() {}
    virtual void activate_Line() {}
    virtual void activate_Rect() {}
    virtual void activate_Ellipse() {}
    virtual void activate_Img() {}
    virtual void activate_Barcode() {}
    virtual void activate_Graph() {}
    virtual void activate_CrossTab() {}
    virtual void activate_Chart() {}
    virtual void activate_Table() {}
    virtual void activateCustomAction(int typeID) { Q_UNUSED(typeID) }
    virtual void newFile() {}
    virtual void open(const QString &fileName) { Q_UNUSED(fileName) }
    void open() { open(QString()); }
    virtual void openDB() {}
    virtual bool save() { return false; }
    virtual bool saveAs(const QString &fileName) { Q_UNUSED(fileName) return false; }
    virtual bool saveAs() { return false; }
    virtual void saveClipboard() {}
    virtual void showSource() {}
    virtual void about() {}
    virtual void detailsDialog() {}
    virtual void pageSettingsDialog() {}
    virtual void variablesDialog() {}
    virtual void dataSourcesDialog() {}
    virtual void optionsDialog() {}
    virtual void editItem() {}
    virtual void editSection() {}
    virtual void languageChangeByAction(QAction *action) { Q_UNUSED(action) }
    virtual void cut() {}
    virtual void copy() {}
    virtual void paste() {}
    virtual void undo() {}
    virtual void redo() {}
    virtual void deleteObject() {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void zoomOne() {}
    virtual void lock() {}
    virtual void unlock() {}
    virtual void runReportDialog() {}
    virtual void runReportPrint() {}
    virtual void runReportPreview() {}
    virtual void runReportQtPreview() {}
    virtual void runReportPdf() {}
    virtual void runReportSvg() {}
    virtual void runReportText() {}
    virtual void runReportHtml() {}
    virtual void runReportExcelHtml() {}
    virtual void runReportImage() {}
    virtual void addTestDataSources() {}
    virtual void documentActivated(QMdiSubWindow *subWindow) { Q_UNUSED(subWindow) }
    virtual void updateWindowMenu() {}
    virtual void alignFront() {}
    virtual void alignBack() {}
    virtual void alignForward() {}
    virtual void alignBackward() {}
    virtual void alignLeft() {}
    virtual void alignRight() {}
    virtual void alignHCenter() {}
    virtual void alignTop() {}
    virtual void alignBottom() {}
    virtual void alignVCenter() {}
    virtual void alignSameWidth() {}
    virtual void alignSameHeight() {}
    virtual void showGrid() {}
    virtual void snapToGrid() {}
    virtual void testFunction() {}
    virtual void showPropEdit() {}
    virtual void showDataSourceTree() {}
    virtual void connectDB() {}
    virtual void disconnectDB() {}
    virtual void testDataEditor() {}
    virtual void connectDatabase(bool open) { Q_UNUSED(open) }
    virtual void openRecentFile() {}
    virtual void editParameters() {}
    virtual void editScripts() {}
    virtual void setZones() {}

    // Makes the MDI sub-window that `window` is the active one; null is ignored.
    void setActiveSubWindow(QWidget *window);
    // Flips the application between left-to-right and right-to-left.
    void switchLayoutDirection();
    // Keeps a dock's visibility action checked as its dock is shown.
    void dockWindowVisible(bool visible);

protected:
    virtual void createActions();
    virtual void createMenus();
    virtual void createToolBars();
    virtual void createStatusBar();
    virtual void createDocks() {}
    virtual void readSettings() {}
    virtual void writeSettings() {}
    virtual void updateRecentFileActions() {}

    QMdiArea *mdiArea = nullptr;
    QSignalMapper *windowMapper = nullptr;
    QSignalMapper *customActionMapper = nullptr;
    QUndoGroup *undoGroup = nullptr;

    QMenu *fileMenu = nullptr;
    QMenu *reportMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *viewMenu = nullptr;
    QMenu *insertMenu = nullptr;
    QMenu *formatMenu = nullptr;
    QMenu *alignMenu = nullptr;
    QMenu *helpMenu = nullptr;
    QMenu *windowMenu = nullptr;
    QMenu *runToMenu = nullptr;
    QMenu *toolsMenu = nullptr;

    QToolBar *fileToolBar = nullptr;
    QToolBar *reportToolBar = nullptr;
    QToolBar *editToolBar = nullptr;
    QToolBar *toolsToolBar = nullptr;
    QToolBar *alignToolBar = nullptr;
    QToolBar *textPropertiesToolBar = nullptr;
    QToolBar *shapePropertiesToolBar = nullptr;

    QAction *newAct = nullptr;
    QAction *openFileAct = nullptr;
    QAction *openDBAct = nullptr;
    QAction *saveAct = nullptr;
    QAction *exitAct = nullptr;
    QAction *optionsAct = nullptr;
    QAction *clipboardAct = nullptr;
    QAction *showSourceAct = nullptr;
    QAction *detailsAct = nullptr;
    QAction *pageSettingsAct = nullptr;
    QAction *variablesAct = nullptr;
    QAction *scriptsAct = nullptr;
    QAction *dataSourcesAct = nullptr;
    QAction *editItemAct = nullptr;
    QAction *editSectionAct = nullptr;
    QAction *parametersAct = nullptr;
    QAction *runReportAct = nullptr;
    QAction *runPrintAct = nullptr;
    QAction *runPreviewAct = nullptr;
    QAction *runQtPreviewAct = nullptr;
    QAction *runPdfAct = nullptr;
    QAction *runSvgAct = nullptr;
    QAction *runTextAct = nullptr;
    QAction *runHtmlAct = nullptr;
    QAction *runExcelAct = nullptr;
    QAction *runImageAct = nullptr;
    QAction *testDataAct = nullptr;
    QAction *connectionsAct = nullptr;
    QAction *undoAct = nullptr;
    QAction *redoAct = nullptr;
    QAction *cutAct = nullptr;
    QAction *copyAct = nullptr;
    QAction *pasteAct = nullptr;
    QAction *lockAct = nullptr;
    QAction *unlockAct = nullptr;
    QAction *setZonesAct = nullptr;
    QAction *showGridAct = nullptr;
    QAction *snapGridAct = nullptr;
    QAction *zoomInAct = nullptr;
    QAction *zoomOutAct = nullptr;
    QAction *zoomOneAct = nullptr;
    QAction *arrowAct = nullptr;
    QAction *labelAct = nullptr;
    QAction *textAct = nullptr;
    QAction *fieldAct = nullptr;
    QAction *lineAct = nullptr;
    QAction *rectAct = nullptr;
    QAction *ellipseAct = nullptr;
    QAction *imageAct = nullptr;
    QAction *barcodeAct = nullptr;
    QAction *graphAct = nullptr;
    QAction *crossTabAct = nullptr;
    QAction *chartAct = nullptr;
    QAction *tableAct = nullptr;
    QAction *backAct = nullptr;
    QAction *frontAct = nullptr;
    QAction *backwardsAct = nullptr;
    QAction *forwardsAct = nullptr;
    QAction *alignLeftAct = nullptr;
    QAction *alignRightAct = nullptr;
    QAction *alignHCenterAct = nullptr;
    QAction *alignVCenterAct = nullptr;
    QAction *alignTopAct = nullptr;
    QAction *alignBottomAct = nullptr;
    QAction *sameWidthAct = nullptr;
    QAction *sameHeightAct = nullptr;
    QAction *closeAct = nullptr;
    QAction *closeAllAct = nullptr;
    QAction *tileAct = nullptr;
    QAction *cascadeAct = nullptr;
    QAction *nextAct = nullptr;
    QAction *previousAct = nullptr;
    QAction *aboutAct = nullptr;
    QAction *aboutQtAct = nullptr;
    QAction *separatorAct = nullptr;
    QAction *testFunctionAct = nullptr;
    // Supplied by the subclass between createActions and createMenus.
    QAction *geometryEditorAct = nullptr;
    QAction *dataSourceManagerAct = nullptr;

    QActionGroup *toolGroup = nullptr;
    QMap<int, QString> customTypeNames;

private:
    QAction *makeAction(const char *text, const char *icon, const char *shortcut, const char *statusTip,
                        bool checkable = false);
    void createFileActions();
    void createReportActions();
    void createEditActions();
    void createToolActions();
    void createAlignActions();
    void createWindowActions();
    QToolBar *makeToolBar(const char *title, const char *objectName);
};
