/*
 * Turns a scene's selected items into text held in one string and back: copy replaces the string,
 * and paste reads it without emptying it, so the same items can be pasted again.
 */
#include "report/designer/pxditemclipboard.h"

#include "report/designer/pxddef.h"
#include "report/designer/pxdsectionscene.h"
#include "report/designer/pxdxmlcopyreader.h"
#include "report/designer/pxdxmlcopywriter.h"

void PxdItemClipboard::copy(PxdSectionScene *scene)
{
    if (!scene || scene->selectedReportItems().isEmpty())
        return;
    QString text;
    PxdXMLCopyWriter writer(scene, &text);
    writer.writeReport();
    m_sText = text;
}

void PxdItemClipboard::cut(PxdSectionScene *scene)
{
    if (!scene || scene->selectedReportItems().isEmpty())
        return;
    // The copy comes first, because after the removal there would be no selection left to write.
    copy(scene);
    scene->removeItems(nullptr, true);
}

void PxdItemClipboard::paste(PxdSectionScene *scene, PxdDef *definition)
{
    const QString text = m_sText;
    if (!scene || text.isEmpty())
        return;
    PxdXMLCopyReader reader(scene);
    reader.setDefinition(definition);
    reader.read(nullptr, text);
}
