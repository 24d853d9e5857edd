// The designer window's command slots: each hands its action's job on to
// the part of the window that does it.

#include "report/designer/pxdmainwindow.h"

#include "report/designer/pxdactionset.h"
#include "report/designer/pxddocument.h"
#include "report/designer/pxddocumentcommands.h"
#include "report/designer/pxddesignersettings.h"
#include "report/designer/pxditemclipboard.h"
#include "report/designer/pxditemtools.h"
#include "report/designer/pxdpropertyeditor.h"
#include "report/designer/pxdreportdialogs.h"
#include "report/designer/pxdreportruns.h"
#include "report/designer/pxdtemplateroutes.h"

#include "report/engine/pagrex.h"

#include <QAction>

// Passes the frame's commands to the window's parts and holds no logic beyond a few small choices.
// Item tools, template routes, report dialogs and document commands are plain forwards to parts
// that are used without a null check, so those parts must exist before a slot can fire. The output
// slots all meet in runReport(), which gets just the kind and therefore works on the active
// document. The grid slots copy their action's state into the shared options and then hand these
// to the documents.
QString PxdMainWindow::clipboardText() const
{
    return m_clipboard->text();
}

void PxdMainWindow::setClipboardText(const QString &text)
{
    m_clipboard->setText(text);
}

// --- item tools -------------------------------------------------------------------

void PxdMainWindow::activate_Arrow() { m_tools->activateSelection(); }
// The item slots differ only in the tool constant they pass; the arrow above goes through
// activateSelection() instead of a constant.
void PxdMainWindow::activate_Label() { m_tools->activate(PxdItemTools::LabelTool); }
void PxdMainWindow::activate_Text() { m_tools->activate(PxdItemTools::TextTool); }
void PxdMainWindow::activate_Field() { m_tools->activate(PxdItemTools::FieldTool); }
void PxdMainWindow::activate_Line() { m_tools->activate(PxdItemTools::LineTool); }
void PxdMainWindow::activate_Rect() { m_tools->activate(PxdItemTools::RectangleTool); }
void PxdMainWindow::activate_Ellipse() { m_tools->activate(PxdItemTools::EllipseTool); }
void PxdMainWindow::activate_Img() { m_tools->activate(PxdItemTools::ImageTool); }
void PxdMainWindow::activate_Barcode() { m_tools->activate(PxdItemTools::BarcodeTool); }
void PxdMainWindow::activate_Graph() { m_tools->activate(PxdItemTools::GraphTool); }
void PxdMainWindow::activate_CrossTab() { m_tools->activate(PxdItemTools::CrossTabTool); }
void PxdMainWindow::activate_Chart() { m_tools->activate(PxdItemTools::ChartTool); }
void PxdMainWindow::activate_Table() { m_tools->activate(PxdItemTools::TableTool); }

// The id is passed on unchanged and not checked here, so an unknown id is for the item tools to
// deal with.
void PxdMainWindow::activateCustomAction(int typeID)
{
    m_tools->activateCustom(typeID);
}

// --- template routes --------------------------------------------------------------

void PxdMainWindow::newFile() { m_routes->newFile(); }
void PxdMainWindow::open(const QString &fileName) { m_routes->open(fileName); }
void PxdMainWindow::openDB() { m_routes->openDB(); }
bool PxdMainWindow::save() { return m_routes->save(); }
// Goes through save() and not straight to the routes part, so a subclass that overrides save()
// changes this command too.
bool PxdMainWindow::saveAs() { return save(); }

// --- report dialogs ---------------------------------------------------------------

void PxdMainWindow::detailsDialog() { m_dialogs->detailsDialog(); }
void PxdMainWindow::pageSettingsDialog() { m_dialogs->pageSettingsDialog(); }
void PxdMainWindow::variablesDialog() { m_dialogs->variablesDialog(); }
void PxdMainWindow::dataSourcesDialog() { m_dialogs->dataSourcesDialog(); }
void PxdMainWindow::editParameters() { m_dialogs->editParameters(); }
void PxdMainWindow::editScripts() { m_dialogs->editScripts(); }
void PxdMainWindow::setZones() { m_dialogs->setZones(); }

// --- the active document ------------------------------------------------------------

void PxdMainWindow::saveClipboard() { m_commands->saveClipboard(); }
void PxdMainWindow::editItem() { m_commands->editItem(); }
void PxdMainWindow::editSection() { m_commands->editSection(); }
void PxdMainWindow::cut() { m_commands->cut(); }
void PxdMainWindow::copy() { m_commands->copy(); }
void PxdMainWindow::paste() { m_commands->paste(); }
void PxdMainWindow::zoomIn() { m_commands->zoomIn(); }
void PxdMainWindow::zoomOut() { m_commands->zoomOut(); }
void PxdMainWindow::zoomOne() { m_commands->zoomOne(); }
void PxdMainWindow::lock() { m_commands->lock(); }
void PxdMainWindow::unlock() { m_commands->unlock(); }
// Despite the shared prefix, these two map to bringToFront() and sendToBack(), not to an edge or
// size alignment like the ones below.
void PxdMainWindow::alignFront() { m_commands->bringToFront(); }
void PxdMainWindow::alignBack() { m_commands->sendToBack(); }
void PxdMainWindow::alignLeft() { m_commands->alignLeft(); }
void PxdMainWindow::alignRight() { m_commands->alignRight(); }
void PxdMainWindow::alignHCenter() { m_commands->alignHCenter(); }
void PxdMainWindow::alignTop() { m_commands->alignTop(); }
void PxdMainWindow::alignBottom() { m_commands->alignBottom(); }
void PxdMainWindow::alignVCenter() { m_commands->alignVCenter(); }
void PxdMainWindow::alignSameWidth() { m_commands->alignSameWidth(); }
void PxdMainWindow::alignSameHeight() { m_commands->alignSameHeight(); }

void PxdMainWindow::languageChangeByAction(QAction *action)
{
    PxdDocument *doc = activeDocument();
    // Without a document or an action nothing happens. An action that carries no data still gets
    // through and passes an empty string.
    if (doc && action)
        doc->setLanguage(action->data().toString());
}

// --- report runs --------------------------------------------------------------------

void PxdMainWindow::runReportPrint() { runReport(PxdReportRuns::PrinterKind); }
// runReport() is virtual, so a subclass that overrides it catches every output slot here.
void PxdMainWindow::runReportPreview() { runReport(PxdReportRuns::PreviewKind); }
void PxdMainWindow::runReportQtPreview() { runReport(PxdReportRuns::QtPreviewKind); }
void PxdMainWindow::runReportPdf() { runReport(PxdReportRuns::PdfKind); }
void PxdMainWindow::runReportSvg() { runReport(PxdReportRuns::SvgKind); }
void PxdMainWindow::runReportText() { runReport(PxdReportRuns::TextKind); }
void PxdMainWindow::runReportHtml() { runReport(PxdReportRuns::HtmlKind); }
void PxdMainWindow::runReportExcelHtml() { runReport(PxdReportRuns::ExcelKind); }
void PxdMainWindow::runReportImage() { runReport(PxdReportRuns::ImageKind); }

// The window is the report's parent, so a report still alive when the window goes is destroyed
// with it; deleting it earlier is fine, as a QObject then leaves its parent. Subclasses can return
// their own report type.
Pagrex *PxdMainWindow::createReport()
{
    return new Pagrex(this);
}

// --- view and settings ------------------------------------------------------------------

void PxdMainWindow::showGrid()
{
    // Takes over the action's checked state, which Qt has already changed when a click arrives,
    // instead of flipping the flag. Calling the slot twice therefore leaves the same value.
    m_options.gridvisible = actionSet->action(PxdActionSet::ShowGrid)->isChecked();
    applyOptionsToDocuments();
}

void PxdMainWindow::snapToGrid()
{
    m_options.snaptogrid = actionSet->action(PxdActionSet::SnapGrid)->isChecked();
    applyOptionsToDocuments();
}

void PxdMainWindow::showPropEdit()
{
    if (m_pPropertyEditor->isVisible()) {
        m_pPropertyEditor->hide();
        return;
    }
    m_pPropertyEditor->show();
    // Filled only after it is shown. With no active document the editor simply appears without
    // being given anything new.
    if (PxdDocument *doc = activeDocument())
        doc->showInPropertyEditor();
}

void PxdMainWindow::connectDatabase(bool open)
{
    // sender() is set only while a signal is being delivered, so a direct call, or a signal from
    // something other than an action, gives null and switches nothing.
    auto *action = qobject_cast<QAction *>(sender());
    if (action && !switchSqlConnection(action->text(), open))
        action->setChecked(false);
}

void PxdMainWindow::readSettings()
{
    m_settings->read();
}

void PxdMainWindow::writeSettings()
{
    m_settings->write();
}
