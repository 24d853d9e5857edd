/*
 * Creates, opens and saves report documents for a designer window, from report files or the
 * program database. An opening route first looks for a window that already shows the template,
 * then creates a document through the host, loads it, adds it to the host and shows it; a document
 * that fails to load is deleted before it is ever added. Names for new reports and copies pass
 * refuseTakenName before a document exists. Saving follows the kind of the document, file or
 * database. The last opened folder is the one piece of state kept between calls.
 */
#include "report/designer/pxdtemplateroutes.h"

#include "report/designer/pxddatasourcetree.h"
#include "report/designer/pxddef.h"
#include "report/designer/pxddesigneroptions.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxddocumenthost.h"
#include "report/designer/pxdmainwindow.h"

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
constexpr int kStatusMs = 2000;
}

// Options and context are kept by reference, so a later change to showmaximized or reportdir takes
// effect the next time a route reads it.
PxdTemplateRoutes::PxdTemplateRoutes(PxdDocumentHost &host, QMdiArea *area, const PxdDesignerOptions &options,
                                     PxdDataSourceTree *tree, QStatusBar *statusBar,
                                     std::function<void(const QString &)> fileOpened, QWidget *dialogParent,
                                     const ZlbReportContext &context)
    : m_host(host)
    , m_pArea(area)
    , m_options(options)
    , m_pTree(tree)
    , m_pStatusBar(statusBar)
    , m_fileOpened(std::move(fileOpened))
    , m_pDialogParent(dialogParent)
    , m_context(context)
{
}

// A document without a sub-window is only zoomed. The window is shown before it is activated.
void PxdTemplateRoutes::showDocument(PxdDocument *doc)
{
    if (QMdiSubWindow *window = doc->subWindow()) {
        if (m_options.showmaximized)
            window->showMaximized();
        else
            window->showNormal();
        m_pArea->setActiveSubWindow(window);
    }
    doc->zoom(2);
}

void PxdTemplateRoutes::bindDataSourceTree(PxdDocument *doc)
{
    m_pTree->setErrorObject(&doc->definition()->error());
    PxdDataSourceTree::resetDataSourceFlags(doc->definition());
    doc->updateDataSourceTree(m_pTree, true, true, false, true);
}

// Storing under a name another template has would overwrite that template.
bool PxdTemplateRoutes::refuseTakenName(const QString &name)
{
    // A failed lookup counts as a refusal too: without an answer from the database nothing proves
    // that the name is free.
    QVariantList ids;
    QString error;
    if (!findReportTemplates(QLatin1String(ZlbProgramDataSource::kDefaultConnection), name, &ids, &error)) {
        QMessageBox::warning(m_pDialogParent, tr(PxdMainWindow::kProductName), error);
        return true;
    }
    if (ids.isEmpty())
        return false;
    QMessageBox::warning(m_pDialogParent, tr(PxdMainWindow::kProductName),
                         tr("A report named '%1' already exists.").arg(name));
    return true;
}

// The name is asked for and checked before a document is created, so cancelling or a taken name
// leaves nothing to clean up. Kind and transform are set before storeInDatabase so that they
// belong to the definition when it is stored. If storing fails the document stays open, just
// without the status message.
void PxdTemplateRoutes::newFile()
{
    ZlbNewReportDlg dialog(nullptr);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QString name = dialog.reportName();
    if (refuseTakenName(name))
        return;
    PxdDocument *doc = m_host.createDocument();
    m_host.addDocument(doc);
    doc->newReport(name);
    doc->definition()->setShowInKind(dialog.showInKind());
    doc->definition()->setDescriptionTransform(dialog.descriptionTransform());
    showDocument(doc);
    bindDataSourceTree(doc);
    if (doc->storeInDatabase())
        m_pStatusBar->showMessage(tr("Saved to database..."), kStatusMs);
}

// With an active document the result is the folder of its file, or reportdir when no such file
// exists, as for a database template. Without one it is reportdir, or the home folder when
// reportdir is empty.
QString PxdTemplateRoutes::firstOpenDir() const
{
    if (PxdDocument *doc = m_host.activeDocument()) {
        const QFileInfo file(doc->source()->fileName());
        return file.exists() ? file.absolutePath() : m_options.reportdir;
    }
    return m_options.reportdir.isEmpty() ? QDir::homePath() : m_options.reportdir;
}

void PxdTemplateRoutes::open(const QString &fileName)
{
    // The starting folder is worked out once; after that the folder of the last chosen file is
    // used, even if that file then failed to open.
    if (m_sLastOpenDir.isEmpty())
        m_sLastOpenDir = firstOpenDir();
    QString name = fileName;
    if (name.isEmpty()) {
        name = QFileDialog::getOpenFileName(m_pDialogParent, tr("Open report file"), m_sLastOpenDir,
                                            tr("Pagrex (*.xml *.pgx)"));
        if (name.isEmpty())
            return;
    }
    m_sLastOpenDir = QFileInfo(name).absolutePath();
    if (QMdiSubWindow *window = findDocumentWindow(name)) {
        m_pArea->setActiveSubWindow(window);
        return;
    }
    PxdDocument *doc = m_host.createDocument();
    if (!doc->openFile(name)) {
        // The document has not been added to the host yet, so it has to be deleted here.
        m_host.deleteDocument(doc);
        return;
    }
    m_host.addDocument(doc);
    m_pStatusBar->showMessage(tr("File loaded"), kStatusMs);
    m_fileOpened(name);
    showDocument(doc);
}

void PxdTemplateRoutes::openDB()
{
    openDBType();
}

bool PxdTemplateRoutes::openDBType()
{
    ZlbReportDbDlg library(m_pDialogParent);
    library.setReportContext(&m_context);
    if (library.exec() != QDialog::Accepted)
        return false;
    PagrexSource source = library.reportSource();
    if (!library.isEditCopy()) {
        openReportFromDatabase(source, library.showInKind(), library.descriptionTransform(), false);
        return true;
    }
    // A copy keeps the definition text of the chosen template and changes its name. The new name
    // is set on the source because openReportFromDatabase takes the name to store under from
    // there.
    ZlbNewReportDlg copy(nullptr);
    copy.prepareCopy(source.fileName(), library.showInKind(), library.descriptionTransform());
    if (copy.exec() != QDialog::Accepted)
        return false;
    if (refuseTakenName(copy.reportName()))
        return false;
    source.setFileName(copy.reportName());
    if (openReportFromDatabase(source, copy.showInKind(), copy.descriptionTransform(), true))
        m_pStatusBar->showMessage(tr("Saved to database..."), kStatusMs);
    return true;
}

bool PxdTemplateRoutes::openReportFromDatabase(const PagrexSource &source, int showInKind,
                                               int descriptionTransform, bool saveCopy)
{
    // openFromSource takes a pointer to a modifiable source, hence the local copy.
    PagrexSource from = source;
    const QString name = from.fileName();
    if (name.isEmpty())
        return false;
    if (QMdiSubWindow *window = findDocumentWindow(name, true)) {
        m_pArea->setActiveSubWindow(window);
        return false;
    }
    PxdDocument *doc = m_host.createDocument();
    if (!doc->openFromSource(&from)) {
        m_host.deleteDocument(doc);
        return false;
    }
    // A negative value keeps what the loaded definition says; 0 is a real value and replaces it.
    if (showInKind >= 0)
        doc->definition()->setShowInKind(showInKind);
    if (descriptionTransform >= 0)
        doc->definition()->setDescriptionTransform(descriptionTransform);
    m_host.addDocument(doc);
    m_pStatusBar->showMessage(tr("Report loaded..."), kStatusMs);
    // A plain open stores nothing and so reports success. A copy that could not be stored is still
    // shown, but the result is false.
    bool stored = true;
    if (saveCopy) {
        doc->definition()->options().setName(name);
        stored = doc->storeInDatabase();
    }
    showDocument(doc);
    return stored;
}

QMdiSubWindow *PxdTemplateRoutes::findDocumentWindow(const QString &name, bool databaseNames) const
{
    // The canonical path resolves links and relative parts, so two spellings of one file match. It
    // is empty for a path that does not exist, and two missing files must not count as equal,
    // hence the isEmpty check below.
    const QString canonical = QFileInfo(name).canonicalFilePath();
    const QList<QMdiSubWindow *> windows = m_pArea->subWindowList();
    for (QMdiSubWindow *window : windows) {
        auto *doc = qobject_cast<PxdDocument *>(window->widget());
        if (!doc)
            continue;
        const QString open = doc->source()->fileName();
        if (!canonical.isEmpty() && QFileInfo(open).canonicalFilePath() == canonical)
            return window;
        // Two windows of one template would overwrite each other's saves.
        if (databaseNames && doc->source()->sourceType() == PagrexSource::XmlTextSource && open == name)
            return window;
    }
    return nullptr;
}

bool PxdTemplateRoutes::save()
{
    return saveDocument(m_host.activeDocument());
}

bool PxdTemplateRoutes::saveDocument(PxdDocument *doc)
{
    if (!doc)
        return false;
    // The kind of document decides the route, and each route shows its message only after its own
    // store succeeded.
    if (!doc->isFileDocument())
        return saveToDatabase(doc);
    if (!doc->save())
        return false;
    m_pStatusBar->showMessage(tr("File saved"), kStatusMs);
    return true;
}

bool PxdTemplateRoutes::saveToDatabase(PxdDocument *doc)
{
    if (!doc || !doc->storeInDatabase())
        return false;
    m_pStatusBar->showMessage(tr("Saved to database..."), kStatusMs);
    return true;
}
