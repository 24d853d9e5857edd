#include "report/designer/pxdxmlcopywriter.h"

#include "report/engine/pagrexitem.h"

#include <QGraphicsScene>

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
    if (!m_scene)
        return;
    const QList<QGraphicsItem *> selected = m_scene->selectedItems();
    for (QGraphicsItem *graphicsItem : selected) {
        auto *item = dynamic_cast<PagrexItem *>(graphicsItem);
        if (!item)
            continue;
        item->updateMetricGeometry();
        item->write(this);
    }
}
