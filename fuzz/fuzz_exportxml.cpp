// An export format's definition document.

#include "fuzztarget.h"

#include "export/zlcexportitem.h"
#include "export/zlcexportxmlreader.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    ZlcExportXMLReader reader;
    reader.read(nullptr, QString::fromUtf8(FuzzTarget::bytes(pData, nSize)));
    // The result of read is ignored, so items made before a failed read stopped are freed here
    // too.
    qDeleteAll(reader.items());
    return 0;
}
