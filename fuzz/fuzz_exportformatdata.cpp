// The stored Data of an export format.

#include "fuzztarget.h"

#include "core/exportformatdata.h"

FUZZ_TARGET_APPLICATION

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t nSize)
{
    unpackExportFormatData(FuzzTarget::bytes(pData, nSize));
    return 0;
}
