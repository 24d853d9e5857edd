// The stored Data and Params of a report template.

#include "fuzztarget.h"

#include "report/program/zlbreporttemplate.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    const QByteArray blob = FuzzTarget::bytes(pData, nSize);
    decodeReportDefinition(blob);
    reportDefinitionBytes(blob);
    decodeReportParams(blob);
    return 0;
}
