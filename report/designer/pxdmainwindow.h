#pragma once

#include "report/designer/pxdbasewindow.h"
#include "report/designer/pxddesigneroptions.h"
#include "report/designer/pxddocumenthost.h"
#include "report/designer/pxdsqlconnection.h"

#include "report/engine/pagrexdef.h"
#include "report/program/zlbreportcontext.h"

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QVariantMap>

#include <memory>

class QDialog;
class QMdiSubWindow;
class QUndoStack;
class Pagrex;
class PagrexSourceProvider;
class PxdDataSourceTree;
class PxdDataSourceTreeDockWidget;
class PxdDesignerSettings;
class PxdDocument;
class PxdDocumentCommands;
class PxdGraphItemHandler;
class PxdItemClipboard;
class PxdItemTools;
class PxdItemWidgetFactory;
class PxdPropertyEditor;
class PxdPropertyManager;
class PxdReportDialogs;
class PxdReportRuns;
class PxdSqlConnections;
class PxdTemplateRoutes;

// The report designer's top-level window: a shell around its documents (one
// MDI sub-window per report template) and its parts. It owns the geometry
// editor and the data-source tree docks, the text and shape property
// managers, the designer options, and a report definition of its own that
// carries the remembered parameters every new document and every test run
// start from; it wires the actions of its frame to its parts: the item
// tools, the item clipboard, the template routes, the report runs, the
// report dialogs, the commands on the active document, the named SQL
// connections and its settings. Each command slot of the frame hands on to
// the part that does its job. The program hands it its server id, cipher
// key and connection name (setConnectionInfo); the key is only passed on to
// report runs, never stored or shown.
//
// Settings (the program's INI) are read once while the window is built and
// written when its close is accepted; connection passwords go to the
// platform's credential store, never into the settings.
class PxdMainWindow : public PxdBaseWindow, public ZlbReportContext, public PxdDocumentHost
{
    Q_OBJECT

public:
    // The designer's name in titles and message boxes.
    static constexpr char kProductName[] = "Pagrex Designer";

    explicit PxdMainWindow(QWidget *parent = nullptr);
    ~PxdMainWindow() override;

    void setConnectionInfo(const QString &serverId, const QByteArray &codecKey, const QString &connectionName);

    PxdItemTools *itemTools() const { return m_tools.get(); }
    PxdItemClipboard *clipboard() const { return m_clipboard.get(); }
    PxdTemplateRoutes *templateRoutes() const { return m_routes.get(); }
    PxdReportRuns *reportRuns() const { return m_runs.get(); }
    PxdReportDialogs *reportDialogs() const { return m_dialogs.get(); }
    PxdDocumentCommands *documentCommands() const { return m_commands.get(); }
    PxdDesignerSettings *designerSettings() const { return m_settings.get(); }

    // Read by documents, dialogs and the report library's preview.
    PagrexDef *reportDef() const { return m_pReportDef; }
    const QVariantMap &reportParameters() const override { return m_pReportDef->parameters(); }
    // Names removed in a parameter editor since the window opened; their
    // keys are dropped from the settings at close.
    QStringList &parameterValues() { return m_removedParameters; }
    QStringList &removedParameterNames() { return m_removedParameters; }
    QString connectionName() const override { return m_sConnectionName; }
    QString serverId() const override { return m_sServerId; }
    QByteArray codecKey() const override { return m_baCodecKey; }
    QHash<QString, PxdSqlConnection> &sqlConnections();
    // Opens or closes the named designer connection; false for an unknown
    // name or a failed open (after a "Connection error" box).
    bool switchSqlConnection(const QString &name, bool open);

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
    // The report-source provider; none is set, so documents and runs use
    // plain report sources.
    PagrexSourceProvider *sourceProvider() const { return nullptr; }

    PxdDesignerOptions &designerOptions() { return m_options; }
    QFont defaultFont() const;
    bool isGridVisible() const { return m_options.gridvisible; }
    bool isSnapToGrid() const { return m_options.snaptogrid; }
    QSize gridSize() const { return QSize(m_options.gridX, m_options.gridY); }

    // The designer's own clipboard of copied or cut items.
    QString clipboardText() const;
    void setClipboardText(const QString &text);

    // One entry per sub-window in creation order; null where a sub-window
    // holds no document.
    QList<PxdDocument *> documents() const;
    PxdDocument *activeDocument() const override;
    PxdDocument *createDocument() override;
    void addDocument(PxdDocument *doc) override;
    void deleteDocument(PxdDocument *doc) override;
    void updateSaveAction(PxdDocument *doc);
    // A closing document's stack leaves the undo group.
    void detachUndoStack(QUndoStack *stack);
    void documentClosed();
    void updateEditActions();
    void applyOptionsToDocuments();

    // The common run of every output kind (PxdReportRuns::OutputKind) for
    // the document (the active one when null), the batch of report sources
    // (empty for the document's own) and the page range. A modified
    // document is stored first; a failed store, a cancelled file, template
    // or parameter question runs nothing.
    virtual void runReport(int outputKind, PxdDocument *document = nullptr,
                           const QStringList &batchFiles = QStringList(), const QString &pageRange = QString());

    // Called with every report dialog right before it runs; nothing to do here.
    void prepareDialog(QDialog *dialog) override { Q_UNUSED(dialog) }

signals:
    void currentToolChanged();
    void aboutToClose();
    // Declared for connection tools; nothing sends it.
    void connectClicked(const QString &name);

public:
    // The overriding open(QString) would hide the one without a name.
    using PxdBaseWindow::open;

public slots:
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
    void newFile() override;
    void open(const QString &fileName) override;
    void openDB() override;
    bool save() override;
    // As save: the template goes back where it came from.
    bool saveAs() override;
    void saveClipboard() override;
    void about() override;
    void detailsDialog() override;
    void pageSettingsDialog() override;
    void variablesDialog() override;
    void dataSourcesDialog() override;
    void optionsDialog() override;
    void editItem() override;
    void editSection() override;
    // The language code is the action's data.
    void languageChangeByAction(QAction *action) override;
    void cut() override;
    void copy() override;
    void paste() override;
    void zoomIn() override;
    void zoomOut() override;
    void zoomOne() override;
    void lock() override;
    void unlock() override;
    // "Run report": a modified document is stored first.
    void runReportDialog() override;
    void runReportPrint() override;
    void runReportPreview() override;
    void runReportQtPreview() override;
    void runReportPdf() override;
    void runReportSvg() override;
    void runReportText() override;
    void runReportHtml() override;
    void runReportExcelHtml() override;
    void runReportImage() override;
    void documentActivated(QMdiSubWindow *subWindow) override;
    void updateWindowMenu() override;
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
    // Take the on/off state of their actions into the options.
    void showGrid() override;
    void snapToGrid() override;
    // No visible effect.
    void testFunction() override {}
    void showPropEdit() override;
    void connectDB() override;
    void testDataEditor() override;
    // Switches the connection that the sending action's text names; a
    // failed switch turns the action off.
    void connectDatabase(bool open) override;
    void editParameters() override;
    void editScripts() override;
    void setZones() override;

protected:
    void closeEvent(QCloseEvent *event) override;
    void createDocks() override;
    void readSettings() override;
    void writeSettings() override;
    // The report object of a run; a new one parented to the window.
    virtual Pagrex *createReport();

private:
    void createParts();
    void applyGridActions();

    PxdPropertyEditor *m_pPropertyEditor = nullptr;
    PxdDataSourceTreeDockWidget *m_pDataSourceDock = nullptr;
    PagrexDef *m_pReportDef = nullptr;
    PxdDesignerOptions m_options;
    QHash<QString, PxdPropertyManager *> m_propertyManagers;
    QStringList m_removedParameters;
    PxdGraphItemHandler *m_pGraphItemHandler = nullptr;
    PxdItemWidgetFactory *m_pItemWidgetFactory = nullptr;
    QString m_sServerId;
    QByteArray m_baCodecKey;
    QString m_sConnectionName;
    std::unique_ptr<PxdItemTools> m_tools;
    std::unique_ptr<PxdItemClipboard> m_clipboard;
    std::unique_ptr<PxdSqlConnections> m_connections;
    std::unique_ptr<PxdDesignerSettings> m_settings;
    std::unique_ptr<PxdTemplateRoutes> m_routes;
    std::unique_ptr<PxdReportRuns> m_runs;
    std::unique_ptr<PxdReportDialogs> m_dialogs;
    std::unique_ptr<PxdDocumentCommands> m_commands;
};
