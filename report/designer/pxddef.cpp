/*
 * Overrides the engine's section factory, so that each section created through it is a scene tied
 * to this definition.
 */
#include "report/designer/pxddef.h"

#include "report/designer/pxdsectionscene.h"

PxdDef::PxdDef(PxdMainWindow *mainWindow, PxdDocument *document, QObject *parent)
    : PagrexDef(parent)
    , m_mainWindow(mainWindow)
    , m_document(document)
{
}

PagrexSection *PxdDef::createSection()
{
    return new PxdSectionScene(m_mainWindow, m_document, this);
}
