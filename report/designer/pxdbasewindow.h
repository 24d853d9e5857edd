#pragma once

#include <QMainWindow>
#include <QMap>
#include <QString>

class QAction;
class QMdiArea;
class QMdiSubWindow;
class QSignalMapper;
class QUndoGroup;
class PxdActionSet;

// The generic frame of the report designer's window: the MDI area (one
// sub-window per open report), the undo group that follows the active
// report's undo stack, the action set with the menus and tool bars that
// show it, and the status bar. Every command of the designer is a virtual
// slot that does nothing here and that its action triggers; PxdMainWindow
// gives the bodies it has, handing each command on to the part of the
// window that does the job, and calls the building steps from its
// constructor: createActions, createMenus, createToolBars, createStatusBar.
// The frame wires the window entries (close, tile, cascade, next,
// previous), Exit and About Qt itself.
class PxdBaseWindow : public QMainWindow
{
    Q_OBJECT

public:
    explicit PxdBaseWindow(QWidget *parent = nullptr);
    ~PxdBaseWindow() override;

    // Name registered for a custom item type id; none is registered in this
    // program, so every id gives an empty name.
    QString customTypeName(int typeId) const;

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
    virtual bool saveAs(const QString &fileName)
    {
        Q_UNUSED(fileName)
        return false;
    }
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
    // Undo and redo run through the undo group's own actions.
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
    // Keeps a dock's visibility action checked as its dock is shown; a
    // sender that is not one of the two dock actions changes nothing.
    void dockWindowVisible(bool visible);

protected:
    // Makes the actions and connects each to its command.
    void createActions();
    // The two dock actions go under View.
    void createMenus(QAction *geometryEditor, QAction *dataSourceManager);
    void createToolBars();
    void createStatusBar();
    virtual void createDocks() {}
    virtual void readSettings() {}
    virtual void writeSettings() {}
    // Called after every change of the recent report files; this window
    // shows no list of them.
    virtual void updateRecentFileActions() {}

    QMdiArea *mdiArea = nullptr;
    QSignalMapper *windowMapper = nullptr;
    // Maps an action registered with an item type id to activateCustomAction;
    // nothing registers one in this program.
    QSignalMapper *customActionMapper = nullptr;
    QUndoGroup *undoGroup = nullptr;
    PxdActionSet *actionSet = nullptr;
    QMap<int, QString> customTypeNames;

private:
    void connectCommands();

    QAction *m_pGeometryEditorAction = nullptr;
    QAction *m_pDataSourceManagerAction = nullptr;
};
