#pragma once

#include "report/engine/pagrexxmldefwriter.h"

// Writes a designer document's whole definition, byte for byte as the
// engine's definition writer does.
class PxdXMLDefWriter : public PagrexXMLDefWriter
{
public:
    // Into the device given to writeReport.
    PxdXMLDefWriter();
    // Appends the document to the text.
    explicit PxdXMLDefWriter(QString *target);
    ~PxdXMLDefWriter() override;

    void writeReportContent() override;
};
