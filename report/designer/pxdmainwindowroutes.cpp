// The designer window's template routes: new reports and copies named in
// the report library's dialogs and stored at once, templates opened from
// the library or from files, and the database save.

#include "report/designer/pxdmainwindow.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddocument.h"

#include "report/engine/pagrexreportoptions.h"
#include "report/engine/pagrexsource.h"
#include "report/program/zlbnewreportdlg.h"
#include "report/program/zlbprogramdatasource.h"
#include "report/program/zlbreportdbdlg.h"
#include "report/program/zlbreporttemplate.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QStatusBar>

namespace {
// Timeout in milliseconds: the status bar clears these messages by itself after two seconds.
constexpr int kStatusMs = 2000;
}

// Gives the sub-window the maximized or normal state from the options and makes it the active one.
// The callers add the document first; one without a sub-window is only zoomed.
void PxdMainWindow::showDocument(PxdDocument *doc)
{
    if (QMdiSubWindow *window = doc->subWindow()) {
        if (m_options.showmaximized)
            window->showMaximized();
        else
            window->showNormal();
        mdiArea->setActiveSubWindow(window);
    }
    doc->zoom(2);
}

void PxdMainWindow::bindDataSourceTree(PxdDocument *doc)
{
    PxdDataSourceTree *tree = dataSourceTree();
    // The tree gets the address of the error object inside this document's definition, so the
    // pointer is good only as long as that definition lives.
    tree->setErrorObject(&doc->definition()->error());
    PxdDataSourceTree::resetDataSourceFlags(doc->definition());
    doc->updateDataSourceTree(tree, true, true, false, true);
}

// Storing under a name another template has would overwrite that template.
bool PxdMainWindow::refuseTakenName(const QString &name)
{
    QVariantList ids;
    QString error;
    // A failed lookup counts as taken: whether the name is free is then unknown, and going on
    // could overwrite a template. True tells the caller to stop, and the user has already seen the
    // reason.
    if (!findReportTemplates(QLatin1String(ZlbProgramDataSource::kDefaultConnection), name, &ids, &error)) {
        QMessageBox::warning(this, tr(kProductName), error);
        return true;
    }
    if (ids.isEmpty())
        return false;
    QMessageBox::warning(this, tr(kProductName), tr("A report named '%1' already exists.").arg(name));
    return true;
}

void PxdMainWindow::newFile()
{
    ZlbNewReportDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.reportName();
    // Checked before a document exists, so a cancelled dialog or a taken name leaves nothing to
    // clean up.
    if (refuseTakenName(name))
        return;
    PxdDocument *doc = createDocument();
    addDocument(doc);
    doc->newReport(name);
    // Both values must be in the definition before storeInDatabase() below, or the first stored
    // state would lack them.
    doc->definition()->setShowInKind(dialog.showInKind());
    doc->definition()->setDescriptionTransform(dialog.descriptionTransform());
    showDocument(doc);
    bindDataSourceTree(doc);
    // If the store fails, the new document stays open and only this message is left out.
    if (doc->storeInDatabase())
        statusBar()->showMessage(tr("Saved to database..."), kStatusMs);
}

QString PxdMainWindow::firstOpenDir() const
{
    if (PxdDocument *doc = activeDocument()) {
        const QFileInfo file(doc->source()->fileName());
        // An existing file gives its own folder: /reports/a.pgx leads to /reports. A name that is
        // no file on disk, such as a library template's, leads to the report folder of the
        // options.
        return file.exists() ? file.absolutePath() : m_options.reportdir;
    }
    return m_options.reportdir.isEmpty() ? QDir::homePath() : m_options.reportdir;
}

void PxdMainWindow::open(const QString &fileName)
{
    // The start folder is worked out once; after that the folder of the last chosen file is used.
    if (m_sLastOpenDir.isEmpty())
        m_sLastOpenDir = firstOpenDir();
    QString name = fileName;
    if (name.isEmpty()) {
        name = QFileDialog::getOpenFileName(this, tr("Open report file"), m_sLastOpenDir,
                                            tr("Pagrex (*.xml *.pgx)"));
        if (name.isEmpty())
            return;
    }
    // Remembered before loading, so the next dialog starts in this folder even if the file turns
    // out to be unreadable.
    m_sLastOpenDir = QFileInfo(name).absolutePath();
    if (QMdiSubWindow *window = findDocumentWindow(name)) {
        mdiArea->setActiveSubWindow(window);
        return;
    }
    PxdDocument *doc = createDocument();
    // Loaded before it is added to the window, so a file that fails never shows up as a sub-window
    // or among the recent files.
    if (!doc->openFile(name)) {
        deleteDocument(doc);
        return;
    }
    addDocument(doc);
    statusBar()->showMessage(tr("File loaded"), kStatusMs);
    addRecentFile(name);
    showDocument(doc);
}

void PxdMainWindow::openDB()
{
    openDBType();
}

// True means that the user completed the dialogs; it does not tell whether the report was opened
// or stored.
bool PxdMainWindow::openDBType()
{
    ZlbReportDbDlg library(this);
    if (library.exec() != QDialog::Accepted)
        return false;
    PagrexSource source = library.reportSource();
    if (!library.isEditCopy()) {
        openReportFromDatabase(source, library.showInKind(), library.descriptionTransform(), false);
        return true;
    }
    ZlbNewReportDlg copy(nullptr);
    copy.prepareCopy(source.fileName(), library.showInKind(), library.descriptionTransform());
    if (copy.exec() != QDialog::Accepted)
        return false;
    if (refuseTakenName(copy.reportName()))
        return false;
    // Renamed before opening, so both the search for an open window and the store use the copy's
    // name and the original template is left alone.
    source.setFileName(copy.reportName());
    if (openReportFromDatabase(source, copy.showInKind(), copy.descriptionTransform(), true))
        statusBar()->showMessage(tr("Saved to database..."), kStatusMs);
    return true;
}

bool PxdMainWindow::openReportFromDatabase(const PagrexSource &source, int showInKind, int descriptionTransform,
                                           bool saveCopy)
{
    // A local copy, because openFromSource() takes a non-const pointer and the caller's source is
    // const.
    PagrexSource from = source;
    const QString name = from.fileName();
    if (name.isEmpty())
        return false;
    if (QMdiSubWindow *window = findDocumentWindow(name, true)) {
        mdiArea->setActiveSubWindow(window);
        return false;
    }
    PxdDocument *doc = createDocument();
    if (!doc->openFromSource(&from)) {
        deleteDocument(doc);
        return false;
    }
    // A negative value keeps what the template itself says: -1 changes nothing, while 0 is set
    // like any other value. The same holds for the description transform below.
    if (showInKind >= 0)
        doc->definition()->setShowInKind(showInKind);
    if (descriptionTransform >= 0)
        doc->definition()->setDescriptionTransform(descriptionTransform);
    addDocument(doc);
    statusBar()->showMessage(tr("Report loaded..."), kStatusMs);
    // Stays true for a plain open, so false means that nothing was opened or that the copy could
    // not be stored.
    bool stored = true;
    if (saveCopy) {
        doc->definition()->options().setName(name);
        stored = doc->storeInDatabase();
    }
    showDocument(doc);
    return stored;
}

QMdiSubWindow *PxdMainWindow::findDocumentWindow(const QString &name, bool databaseNames) const
{
    const QString canonical = QFileInfo(name).canonicalFilePath();
    const QList<QMdiSubWindow *> windows = mdiArea->subWindowList();
    for (QMdiSubWindow *window : windows) {
        auto *doc = qobject_cast<PxdDocument *>(window->widget());
        if (!doc)
            continue;
        const QString open = doc->source()->fileName();
        // canonicalFilePath() resolves links and relative parts, so two spellings of one file
        // match. It is empty for a file that does not exist; without the check, two names that are
        // not files would count as equal.
        if (!canonical.isEmpty() && QFileInfo(open).canonicalFilePath() == canonical)
            return window;
        // Two windows of one template would overwrite each other's saves.
        if (databaseNames && doc->source()->sourceType() == PagrexSource::XmlTextSource && open == name)
            return window;
    }
    return nullptr;
}

bool PxdMainWindow::save()
{
    return saveDocument(activeDocument());
}

// The document's origin picks the target: a file document is written to its file, any other goes
// to the database. Report runs use this too and stop when it returns false, which is also the
// answer for a null document.
bool PxdMainWindow::saveDocument(PxdDocument *doc)
{
    if (!doc)
        return false;
    if (!doc->isFileDocument())
        return saveToDatabase(doc, doc->source()->fileName());
    if (!doc->save())
        return false;
    statusBar()->showMessage(tr("File saved"), kStatusMs);
    return true;
}

bool PxdMainWindow::saveAs()
{
    return save();
}

// The given name is ignored; the template is saved to where it came from.
bool PxdMainWindow::saveAs(const QString &)
{
    return save();
}

bool PxdMainWindow::saveToDatabase(PxdDocument *doc, const QString &name)
{
    Q_UNUSED(name)
    if (!doc || !doc->storeInDatabase())
        return false;
    statusBar()->showMessage(tr("Saved to database..."), kStatusMs);
    return true;
}
