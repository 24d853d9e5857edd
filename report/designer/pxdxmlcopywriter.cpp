/*
 * Turns the selected items of a scene into clipboard text, wrapped in the "copy" element that
 * PxdXMLCopyReader looks for.
 */
#include "report/designer/pxdxmlcopywriter.h"

#include "report/designer/pxdsectionscene.h"
#include "report/engine/pagrexitem.h"

PxdXMLCopyWriter::PxdXMLCopyWriter(QGraphicsScene *scene, QString *target)
    : PagrexXMLWriter(target)
    , m_scene(scene)
{
}

PxdXMLCopyWriter::~PxdXMLCopyWriter() = default;

void PxdXMLCopyWriter::writeReportContent()
{
    writeStartElement(QStringLiteral("copy"));
    writeItems(nullptr);
    writeEndElement();
}

void PxdXMLCopyWriter::writeItems(PagrexSection *)
{
    auto *scene = qobject_cast<PxdSectionScene *>(m_scene);
    // Any other kind of scene leaves the "copy" element empty.
    if (!scene)
        return;
    const QList<PagrexItem *> selected = scene->selectedReportItems();
    for (PagrexItem *item : selected) {
        // Has to come before write, so that the item writes its current geometry.
        item->updateMetricGeometry();
        item->write(this);
    }
}
