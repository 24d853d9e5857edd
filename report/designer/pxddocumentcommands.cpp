/*
 * Forwards each designer command to the document the host names as active at the moment of the
 * call, so no document pointer is kept between commands. Commands without arguments go through two
 * helpers that take a member-function pointer, one calling the document and one its arranger.
 * Commands that pass an argument look the document up themselves.
 */
#include "report/designer/pxddocumentcommands.h"

#include "report/designer/pxddocument.h"
#include "report/designer/pxddocumenthost.h"
#include "report/designer/pxditemarranger.h"

#include <QApplication>
#include <QClipboard>

PxdDocumentCommands::PxdDocumentCommands(PxdDocumentHost &host)
    : m_host(host)
{
}

void PxdDocumentCommands::onDocument(void (PxdDocument::*step)())
{
    if (PxdDocument *doc = m_host.activeDocument())
        (doc->*step)();
}

// The arranger is called unchecked, so an active document must have one.
void PxdDocumentCommands::onArranger(void (PxdItemArranger::*step)())
{
    if (PxdDocument *doc = m_host.activeDocument())
        (doc->arranger()->*step)();
}

void PxdDocumentCommands::cut() { onDocument(&PxdDocument::cut); }
void PxdDocumentCommands::copy() { onDocument(&PxdDocument::copy); }
void PxdDocumentCommands::paste() { onDocument(&PxdDocument::paste); }

// The numbers passed by the zoom commands must match the switch in PxdDocument::zoom().
void PxdDocumentCommands::zoomIn()
{
    if (PxdDocument *doc = m_host.activeDocument())
        doc->zoom(0);
}

void PxdDocumentCommands::zoomOut()
{
    if (PxdDocument *doc = m_host.activeDocument())
        doc->zoom(1);
}

void PxdDocumentCommands::zoomOne()
{
    if (PxdDocument *doc = m_host.activeDocument())
        doc->zoom(2);
}

void PxdDocumentCommands::lock()
{
    if (PxdDocument *doc = m_host.activeDocument())
        doc->arranger()->setSelectedItemsLocked(true);
}

void PxdDocumentCommands::unlock()
{
    if (PxdDocument *doc = m_host.activeDocument())
        doc->arranger()->setSelectedItemsLocked(false);
}

void PxdDocumentCommands::bringToFront() { onArranger(&PxdItemArranger::bringToFront); }
void PxdDocumentCommands::sendToBack() { onArranger(&PxdItemArranger::sendToBack); }
void PxdDocumentCommands::alignLeft() { onArranger(&PxdItemArranger::alignLeft); }
void PxdDocumentCommands::alignRight() { onArranger(&PxdItemArranger::alignRight); }
void PxdDocumentCommands::alignHCenter() { onArranger(&PxdItemArranger::alignHCenter); }
void PxdDocumentCommands::alignVCenter() { onArranger(&PxdItemArranger::alignVCenter); }
void PxdDocumentCommands::alignTop() { onArranger(&PxdItemArranger::alignTop); }
void PxdDocumentCommands::alignBottom() { onArranger(&PxdItemArranger::alignBottom); }
void PxdDocumentCommands::alignSameWidth() { onArranger(&PxdItemArranger::alignSameWidth); }
void PxdDocumentCommands::alignSameHeight() { onArranger(&PxdItemArranger::alignSameHeight); }

void PxdDocumentCommands::saveClipboard()
{
    // This puts the whole definition on the system clipboard, while copy() puts the selected items
    // on the main window's own.
    if (PxdDocument *doc = m_host.activeDocument())
        QApplication::clipboard()->setText(doc->definitionXml());
}

void PxdDocumentCommands::editItem()
{
    // With nothing selected the item may be null, which itemEdit() ignores.
    if (PxdDocument *doc = m_host.activeDocument())
        doc->itemEdit(doc->arranger()->firstSelectedItem());
}

void PxdDocumentCommands::editSection()
{
    // A null current scene makes editSection() fall back to the document's current design section.
    if (PxdDocument *doc = m_host.activeDocument())
        doc->editSection(doc->currentScene());
}
