/*
 * Writes a designer document's definition by handing writeReportContent straight to the engine's
 * writer.
 */
#include "report/designer/pxdxmldefwriter.h"

PxdXMLDefWriter::PxdXMLDefWriter() = default;

PxdXMLDefWriter::PxdXMLDefWriter(QString *target)
    : PagrexXMLDefWriter(target)
{
}

PxdXMLDefWriter::~PxdXMLDefWriter() = default;

void PxdXMLDefWriter::writeReportContent()
{
    PagrexXMLDefWriter::writeReportContent();
}
