#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QMdiArea;
class QMdiSubWindow;
class QStatusBar;
class QWidget;
class PagrexSource;
class PxdDataSourceTree;
class PxdDocument;
class PxdDocumentHost;
struct PxdDesignerOptions;
class ZlbReportContext;

// The designer window's template routes: new reports and copies named in
// the report library's dialogs and stored in the program database at once,
// templates opened from the library or from report files, and the way back
// of a document to its file or the database. Each route reports in the
// window's status bar; a template that is open already is only brought to
// the front, since two windows of one template would overwrite each
// other's saves.
class PxdTemplateRoutes : public QObject
{
    Q_OBJECT

public:
    // Opened files go to fileOpened (the recent files). None of the
    // pointers is owned; all outlive the routes.
    PxdTemplateRoutes(PxdDocumentHost &host, QMdiArea *area, const PxdDesignerOptions &options,
                      PxdDataSourceTree *tree, QStatusBar *statusBar,
                      std::function<void(const QString &)> fileOpened, QWidget *dialogParent,
                      const ZlbReportContext &context);

    // Opens the template the source holds as definition text (database
    // route). A kind or transform of 0 or more replaces the definition's
    // own; with saveCopy the document is stored under the source's name at
    // once. An open window of that template is activated instead.
    // False when nothing was opened or the copy was not stored.
    bool openReportFromDatabase(const PagrexSource &source, int showInKind, int descriptionTransform,
                                bool saveCopy);
    // The document back to where it came from (its file or the database),
    // with the status message of that place; false for null.
    bool saveDocument(PxdDocument *doc);
    // The document's database store and "Saved to database...".
    bool saveToDatabase(PxdDocument *doc);
    // The sub-window of the report file (same canonical path) or, with
    // databaseNames, of the database template of exactly that name; null
    // when none shows it.
    QMdiSubWindow *findDocumentWindow(const QString &name, bool databaseNames = false) const;
    QString lastOpenDir() const { return m_sLastOpenDir; }

public slots:
    void newFile();
    // An empty name asks for a file.
    void open(const QString &fileName = QString());
    void openDB();
    // True when a template was handed to openReportFromDatabase.
    bool openDBType();
    bool save();

private:
    void showDocument(PxdDocument *doc);
    void bindDataSourceTree(PxdDocument *doc);
    bool refuseTakenName(const QString &name);
    QString firstOpenDir() const;

    PxdDocumentHost &m_host;
    QMdiArea *m_pArea;
    const PxdDesignerOptions &m_options;
    PxdDataSourceTree *m_pTree;
    QStatusBar *m_pStatusBar;
    std::function<void(const QString &)> m_fileOpened;
    QWidget *m_pDialogParent;
    // What the report library's previews run with.
    const ZlbReportContext &m_context;
    QString m_sLastOpenDir;
};
