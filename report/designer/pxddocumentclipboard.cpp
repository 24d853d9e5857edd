// The document's clipboard of items: copy, cut and paste on the current
// scene through the main window's clipboard text (never the system's).

#include "report/designer/pxddocument.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxdmainwindow.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdxmlcopyreader.h"
#include "report/designer/pxdxmlcopywriter.h"

void PxdDocument::copy()
{
    if (!m_mainWindow || !m_currentScene || m_currentScene->selectedReportItems().isEmpty())
        return;
    QString text;
    PxdXMLCopyWriter writer(m_currentScene, &text);
    writer.writeReport();
    m_mainWindow->setClipboardText(text);
}

void PxdDocument::cut()
{
    if (!m_mainWindow || !m_currentScene || m_currentScene->selectedReportItems().isEmpty())
        return;
    copy();
    m_currentScene->removeItems(nullptr, true);
}

void PxdDocument::paste()
{
    if (!m_mainWindow || !m_currentScene)
        return;
    const QString text = m_mainWindow->clipboardText();
    if (text.isEmpty())
        return;
    PxdXMLCopyReader reader(m_currentScene);
    reader.setDefinition(m_definition);
    reader.read(nullptr, text);
}
