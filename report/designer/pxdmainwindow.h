#pragma once

#include "report/designer/pxdbasewindow.h"
#include "report/designer/pxddesigneroptions.h"
#include "report/designer/pxdsqlconnection.h"

#include "report/engine/pagrexdef.h"
#include "report/program/zlbreportcontext.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <functional>
#include <memory>

class QDialog;
class QMdiSubWindow;
class QProgressBar;
class QSettings;
class QToolButton;
class QTreeWidgetItem;
class Pagrex;
class PagrexSource;
class PxdDataSourceTree;
class PxdDataSourceTreeDockWidget;
class PxdDocument;
class PxdGraphItemHandler;
class PxdItemArranger;
class PxdItemClipboard;
class PxdItemWidgetFactory;
class PxdPropertyEditor;
class PxdPropertyManager;
class PxdSectionScene;
class QUndoStack;

// The report designer's top-level window. Around its documents (one MDI
// sub-window per report template) it owns the geometry editor and the
// data-source tree docks, the text and shape property managers, the item
// tools, the designer options, the named SQL connections and a report
// definition of its own that carries the remembered parameters every new
// document and every test run start from. The program hands it its server
// id, cipher key and connection name (setConnectionInfo); the key is only
// passed on to report runs, never stored or shown.
//
// Settings (the program's INI) are read once while the window is built and
// written when its close is accepted; connection passwords go to the
// platform's credential store, never into the settings.
class PxdMainWindow : public PxdBaseWindow, public ZlbReportContext
{
    Q_OBJECT

public:
    // The designer's name in titles and message boxes.
    static constexpr char kProductName[] = "Pagrex Designer";

    // Item tool codes; 0x20001 to 0x2000b are also the report item types.
    enum Tool {
        SelectionTool = 0x20000,
        LabelTool = 0x20001,
        FieldTool = 0x20002,
        TextTool = 0x20003,
        LineTool = 0x20004,
        RectangleTool = 0x20005,
        EllipseTool = 0x20006,
        ImageTool = 0x20007,
        BarcodeTool = 0x20008,
        GraphTool = 0x20009,
        CrossTabTool = 0x2000a,
        TableTool = 0x2000b,
        ChartTool = 0x2000c,
    };

    explicit PxdMainWindow(QWidget *parent = nullptr);
    ~PxdMainWindow() override;

    // open() asks for a file.
    using PxdBaseWindow::open;

    void setConnectionInfo(const QString &serverId, const QByteArray &codecKey, const QString &connectionName);

    // Read by documents, dialogs and the report library's preview.
    PagrexDef *reportDef() const { return m_pReportDef; }
    const QVariantMap &reportParameters() const override { return m_pReportDef->parameters(); }
    QStringList parameterNames() const { return m_pReportDef->parameterNames(); }
    // Names removed in a parameter editor since the window opened; their
    // keys are dropped from the settings at close.
    QStringList &parameterValues() { return m_removedParameters; }
    QStringList &removedParameterNames() { return m_removedParameters; }
    PagrexDef::DataSourceTable dataSources() const { return m_pReportDef->dataSources(); }
    PagrexDef::ObjectTable itemRenderers() const { return m_pReportDef->itemRenderers(); }
    PagrexDef::ItemModelTable itemModels() const { return m_pReportDef->itemModels(); }
    QString zintPath() const { return m_pReportDef->zintPath(); }
    QString connectionName() const override { return m_sConnectionName; }
    QString serverId() const override { return m_sServerId; }
    QByteArray codecKey() const override { return m_baCodecKey; }
    QHash<QString, PxdSqlConnection> &sqlConnections() { return m_sqlConnections; }

    // The manager under "pmtxt" or "pmshape"; null for any other key.
    PxdPropertyManager *propertyManager(const QString &key) const;
    void setPropertyManagersDocument(PxdDocument *document);
    PxdPropertyEditor *propertyEditor() const { return m_pPropertyEditor; }
    bool isPropertyEditorVisible() const;
    PxdDataSourceTree *dataSourceTree() const;
    // Hooks nothing in this program sets.
    // The field dialog's widget factory, null unless one is registered; the
    // window does not own it.
    PxdItemWidgetFactory *itemWidgetFactory() const { return m_pItemWidgetFactory; }
    void setItemWidgetFactory(PxdItemWidgetFactory *factory) { m_pItemWidgetFactory = factory; }
    // The custom graph-item handler, null unless one is registered; the
    // window does not own it.
    PxdGraphItemHandler *graphItemHandler() const { return m_pGraphItemHandler; }
    void setGraphItemHandler(PxdGraphItemHandler *handler) { m_pGraphItemHandler = handler; }
    QObject *sourceProvider() const { return nullptr; }

    PxdDesignerOptions &designerOptions() { return m_options; }
    QFont defaultFont() const;
    bool isGridVisible() const { return m_options.gridvisible; }
    bool isSnapToGrid() const { return m_options.snaptogrid; }
    QSize gridSize() const { return QSize(m_options.gridX, m_options.gridY); }

    int currentTool() const { return m_nCurrentTool; }
    int toolMode() const { return m_nToolMode; }
    int customItemTypeId() const { return m_nCustomTypeId; }

    PxdItemClipboard *clipboard() const { return m_clipboard.get(); }

    // One entry per sub-window in creation order; null where a sub-window
    // holds no document.
    QList<PxdDocument *> documents() const;
    PxdDocument *activeDocument() const;
    void addDocument(PxdDocument *doc);
    void deleteDocument(PxdDocument *doc);
    void updateSaveAction(PxdDocument *doc);
    // A closing document's stack leaves the undo group.
    void detachUndoStack(QUndoStack *stack);
    // The detail dialog for one detail; the group dialog for the detail of a group section.
    void openDetailDialog(PxdDocument *doc, PxdSectionScene *detail);
    void openGroupDialog(PxdDocument *doc, PxdSectionScene *groupSection);
    void documentClosed();
    // The common run of every output kind (0 preview, 1 Qt preview,
    // 2 printer, 3 PDF, 5 SVG, 6 images, 7 text, 9 HTML, 11 Excel HTML) for
    // the document (the active one when null), the batch of report sources
    // (empty for the document's own) and the page range. A modified
    // document is stored first; a failed store, a cancelled file, template
    // or parameter question runs nothing.
    virtual void runReport(int outputKind, PxdDocument *document = nullptr,
                           const QStringList &batchFiles = QStringList(), const QString &pageRange = QString());
    // "report_result_<counter>.<extension>" in lastOutputDir (else the
    // option outputdir); the counter goes up by one first.
    QString outputFileName(const QString &extension);
    // The report object of the running run, or of the open preview.
    Pagrex *reportObject() const;
    QString lastOutputDir() const { return m_sLastOutputDir; }

    // Opens the template the source holds as definition text (database
    // route). A kind or transform of 0 or more replaces the definition's
    // own; with saveCopy the document is stored under the source's name at
    // once. An open window of that template is activated instead.
    // False when nothing was opened or the copy was not stored.
    bool openReportFromDatabase(const PagrexSource &source, int showInKind, int descriptionTransform,
                                bool saveCopy);
    // The document's database store and "Saved to database...".
    bool saveToDatabase(PxdDocument *doc, const QString &name);
    // The sub-window of the report file (same canonical path) or, with
    // databaseNames, of the database template of exactly that name; null
    // when none shows it.
    QMdiSubWindow *findDocumentWindow(const QString &name, bool databaseNames = false) const;
    QString lastOpenDir() const { return m_sLastOpenDir; }
    void updateEditActions();
    void applyOptionsToDocuments();

    // Opens or closes the named designer connection; false for an unknown
    // name or a failed open (after a "Connection error" box).
    bool switchSqlConnection(const QString &name, bool open);
    // Puts a report file at the head of "recentFileList" (at most five).
    void addRecentFile(const QString &fileName);

    // The key under which a connection's password is kept in the credential
    // store: the settings scope and the connection name.
    static QString passwordKey(const QSettings &settings, const QString &connectionName);

signals:
    void currentToolChanged();
    void aboutToClose();
    void connectClicked(const QString &name);

public slots:
    void newFile() override;
    void open(const QString &fileName) override;
    void openDB() override;
    // True when a template was handed to openReportFromDatabase.
    bool openDBType();
    bool save() override;
    bool saveAs() override;
    bool saveAs(const QString &fileName) override;
    void runReportPrint() override;
    void runReportPreview() override;
    void runReportQtPreview() override;
    void runReportPdf() override;
    void runReportSvg() override;
    void runReportText() override;
    void runReportHtml() override;
    void runReportExcelHtml() override;
    void runReportImage() override;
    void showReportProgress();
    void hideReportProgress();
    void deleteReport();
    void errorMessageZintNotFound();
    void updateActions() override;
    void activate_Arrow() override;
    void activate_Label() override;
    void activate_Text() override;
    void activate_Field() override;
    void activate_Line() override;
    void activate_Rect() override;
    void activate_Ellipse() override;
    void activate_Img() override;
    void activate_Barcode() override;
    void activate_Graph() override;
    void activate_CrossTab() override;
    void activate_Chart() override;
    void activate_Table() override;
    void activateCustomAction(int typeID) override;
    void about() override;
    void saveClipboard() override;
    void detailsDialog() override;
    void pageSettingsDialog() override;
    void variablesDialog() override;
    void dataSourcesDialog() override;
    void editItem() override;
    void editSection() override;
    void languageChangeByAction(QAction *action) override;
    void cut() override;
    void copy() override;
    void paste() override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomOne() override;
    void lock() override;
    void unlock() override;
    void alignFront() override;
    void alignBack() override;
    void alignLeft() override;
    void alignRight() override;
    void alignHCenter() override;
    void alignTop() override;
    void alignBottom() override;
    void alignVCenter() override;
    void alignSameWidth() override;
    void alignSameHeight() override;
    void optionsDialog() override;
    void setZones() override;
    void documentActivated(QMdiSubWindow *subWindow) override;
    void updateWindowMenu() override;
    void showGrid() override;
    void snapToGrid() override;
    void testFunction() override {}
    void showPropEdit() override;
    void connectDB() override;
    void testDataEditor() override;
    void connectDatabase(bool open) override;
    void editParameters() override;
    void editScripts() override;
    void runReportDialog() override;
    void dataSourceTreeDoubleClick(QTreeWidgetItem *item, int column);

protected:
    void createActions() override;
    void createMenus() override;
    void createToolBars() override;
    void createDocks() override;
    void readSettings() override;
    void writeSettings() override;
    void closeEvent(QCloseEvent *event) override;

    virtual PxdDocument *createDocument();
    virtual Pagrex *createReport();
    virtual void prepareDialog(QDialog *dialog) { Q_UNUSED(dialog) }

private:
    // Template routes (pxdmainwindowroutes.cpp).
    void showDocument(PxdDocument *doc);
    void bindDataSourceTree(PxdDocument *doc);
    bool refuseTakenName(const QString &name);
    // The document back to where it came from (its file or the database),
    // with the status message of that place.
    bool saveDocument(PxdDocument *doc);
    QString firstOpenDir() const;
    // Report runs (pxdmainwindowruns.cpp).
    bool chooseOutputFile(int outputKind, QString *fileName);
    bool chooseTextTemplate(QString *templateFile);
    bool prepareReportObject(PxdDocument *doc, const QStringList &batchFiles, const QString &pageRange);
    bool takeParameters();
    void startRun(int outputKind, const QString &fileName, const QString &templateFile);
    void finishRun(int outputKind);
    // Runs one step of the active document; nothing without one.
    void onDocument(void (PxdDocument::*step)());
    void onArranger(void (PxdItemArranger::*step)());
    template <typename Dialog>
    void runDocumentDialog(const std::function<void(Dialog &)> &before,
                           const std::function<void(Dialog &)> &onRejected);
    void selectTool(int tool, int mode);
    void toolChanged();
    void readConnections(QSettings &settings);
    QString readPassword(QSettings &settings, const QString &name);
    void writeConnections(QSettings &settings);
    void readParameters(QSettings &settings);
    void writeParameters(QSettings &settings);
    void applyGridActions();

    int m_nCurrentTool = SelectionTool;
    int m_nPreviousTool = SelectionTool;
    int m_nToolMode = 0;
    int m_nPreviousToolMode = 0;
    int m_nCustomTypeId = 0;
    QProgressBar *m_pProgressBar = nullptr;
    QToolButton *m_pCancelButton = nullptr;
    PxdPropertyEditor *m_pPropertyEditor = nullptr;
    PxdDataSourceTreeDockWidget *m_pDataSourceDock = nullptr;
    QPointer<Pagrex> m_pReportObject;
    PagrexDef *m_pReportDef = nullptr;
    PxdDesignerOptions m_options;
    QHash<QString, PxdPropertyManager *> m_propertyManagers;
    QHash<QString, PxdSqlConnection> m_sqlConnections;
    // Passwords older settings kept as "pwd", by connection name: written
    // back unchanged while no credential store is reachable.
    QHash<QString, QString> m_legacyPasswords;
    // Connections read at start, so that the secrets of deleted ones go too.
    QStringList m_readConnectionNames;
    QStringList m_removedParameters;
    QString m_sDataViewConnectionId;
    QString m_sDataViewTable;
    QString m_sDataViewColumn;
    QString m_sDataViewKeyColumn;
    QString m_sDataViewKeyValue;
    std::unique_ptr<PxdItemClipboard> m_clipboard;
    PxdGraphItemHandler *m_pGraphItemHandler = nullptr;
    PxdItemWidgetFactory *m_pItemWidgetFactory = nullptr;
    QString m_sLastOpenDir;
    QString m_sLastOutputDir;
    QString m_sCurrentDataSourceId;
    QString m_sCurrentVariableId;
    QString m_sCurrentParameterName;
    QString m_sServerId;
    QByteArray m_baCodecKey;
    QString m_sConnectionName;
};
